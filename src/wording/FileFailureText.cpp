/*
 * Turns a file failure into German source text passed through Qt's translator, in two forms: a
 * phrase to stand after a file's name, and whole sentences for a project that could not be read.
 * Both switch over the fault code and give an empty string for no fault. A code without wording of
 * its own falls back on the system's error text in the phrase form, and on one general sentence in
 * the other. Port failures that stem from a file reuse the phrase form.
 */
#include "FileFailureText.h"

#include <QCoreApplication>

#include <cstring>

#include "core/ReadProjectFile.h"

namespace melvort {
namespace {

// The wording comes from the C library, not from the program's translations. Its bytes are decoded
// in the local encoding and copied into the QString at once, so a later strerror call that reuses
// the buffer cannot change the result.
QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QString FileReasonText(const TFileFailure& failure) {
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // fault is added.
    switch (failure.Fault) {
        case TFileFault::None:
            return {};
        case TFileFault::Missing:
            return QCoreApplication::translate("FileFailure", "Datei oder Ordner existiert nicht");
        case TFileFault::NoPermission:
            return QCoreApplication::translate("FileFailure", "keine Berechtigung");
        case TFileFault::ReadOnlyMedium:
            return QCoreApplication::translate("FileFailure", "Datenträger ist schreibgeschützt");
        case TFileFault::MediumFull:
            return QCoreApplication::translate("FileFailure", "Datenträger voll");
        case TFileFault::FileTooBig:
        case TFileFault::LargerThanLimit:
            return QCoreApplication::translate("FileFailure", "Datei zu groß");
        case TFileFault::Folder:
            return QCoreApplication::translate("FileFailure", "ein Ordner, keine Datei");
        case TFileFault::NotRegular:
            return QCoreApplication::translate("FileFailure",
                                               "keine gewöhnliche Datei (Gerät, Pipe oder Socket)");
        case TFileFault::DanglingLink:
            return QCoreApplication::translate("FileFailure",
                                               "ein symbolischer Link, der auf keine Datei zeigt");
        case TFileFault::OtherError:
            return SystemReason(failure.Errno);
        case TFileFault::ReadFailed:
            return QCoreApplication::translate("FileFailure", "Lesefehler");
        case TFileFault::OutOfMemory:
            return QCoreApplication::translate("FileFailure", "nicht genug Speicher");
        case TFileFault::NotAProject:
            return QCoreApplication::translate("FileFailure", "kein Melvort-Projekt");
        case TFileFault::NotARecording:
            return QCoreApplication::translate("FileFailure", "keine Mitschnitt-Datei");
    }
    // Reached only by a value that matches no case; without it the function would end without a
    // result.
    return SystemReason(failure.Errno);
}

QString ProjectReadText(const TFileFailure& failure) {
    switch (failure.Fault) {
        case TFileFault::None:
            return {};
        case TFileFault::Missing:
            return QCoreApplication::translate("FileFailure", "Die Datei existiert nicht.");
        case TFileFault::NoPermission:
            return QCoreApplication::translate("FileFailure",
                                               "Keine Berechtigung, die Datei zu lesen.");
        case TFileFault::Folder:
            return QCoreApplication::translate("FileFailure", "Das ist ein Ordner, keine Datei.");
        case TFileFault::NotRegular:
            return QCoreApplication::translate(
                "FileFailure", "Das ist keine gewöhnliche Datei (Gerät, Pipe oder Socket).");
        case TFileFault::LargerThanLimit:
            // The limit is shown in units of 1024 * 1024 bytes: one of 8388608 bytes reads as 8
            // MB.
            return QCoreApplication::translate("FileFailure", "Die Datei ist größer als %1 MB.")
                .arg(kMaxProjectFileBytes / (1024 * 1024));
        case TFileFault::ReadFailed:
            return QCoreApplication::translate("FileFailure",
                                               "Die Datei kann nicht gelesen werden.");
        case TFileFault::OutOfMemory:
            return QCoreApplication::translate("FileFailure",
                                               "Nicht genug Speicher, um die Datei zu lesen.");
        case TFileFault::NotAProject:
            return QCoreApplication::translate("FileFailure",
                                               "Die Datei ist kein Melvort-Projekt.");
        // Takes the faults without a sentence here, such as DanglingLink, MediumFull, FileTooBig
        // and OtherError; the errno is not shown.
        default:
            return QCoreApplication::translate("FileFailure",
                                               "Die Datei kann nicht geöffnet werden.");
    }
}

}  // namespace melvort
