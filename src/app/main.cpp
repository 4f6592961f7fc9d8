#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/MainForm.h"
#include "core/NumberText.h"
#include "persistence/DesktopSettings.h"

namespace {

// German unless the command line or, without one there, the user's choice in the about box
// names another language; never the system's locale, as the program is German by design.
melvort::TLanguage ChosenLanguage(const melvort::TCommandLine& commandLine) {
    if (auto given = melvort::LanguageFromCode(commandLine.Language)) {
        return *given;
    }
    return melvort::LanguageFromCode(melvort::TDesktopSettings().Language())
        .value_or(melvort::TLanguage::German);
}

// Applies the chosen language; a translation that is missing is said, and the program stays
// German.
void ApplyChosenLanguage(const melvort::TCommandLine& commandLine) {
    const melvort::TLanguage language = ChosenLanguage(commandLine);
    if (!melvort::ApplyLanguage(language)) {
        std::fprintf(stderr, "melvort: Übersetzung „%s“ nicht gefunden in %s\n",
                     qUtf8Printable(melvort::LanguageCode(language)),
                     qUtf8Printable(melvort::TranslationFolders().join(QStringLiteral(", "))));
    }
}

// The command line is read once for the language, then again in that language, so that
// "--help" and the messages speak it.
melvort::TCommandLine ReadCommandLine() {
    ApplyChosenLanguage(melvort::ParseCommandLine(QCoreApplication::arguments()));
    return melvort::ParseCommandLine(QCoreApplication::arguments());
}

// "--help" and "--version" answer without a window, so they work without a display too.
bool AnswerCommandLine(int& argc, char** argv, melvort::TCommandLine& commandLine) {
    QCoreApplication core(argc, argv);
    commandLine = ReadCommandLine();
    if (!commandLine.Exit) {
        return false;
    }
    std::fputs(commandLine.Out.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.Err.toLocal8Bit().constData(), stderr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    melvort::TCommandLine commandLine;
    if (AnswerCommandLine(argc, argv, commandLine)) {
        return commandLine.ExitCode;
    }
    QApplication app(argc, argv);
    QIcon icon;
    for (int size : {16, 32, 64, 256}) {
        icon.addFile(QStringLiteral(":/icons/melvort-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
    // Numbers are shown with the decimal separator of the user's locale, whatever the
    // language of the texts.
    const QString point = QLocale::system().decimalPoint();
    melvort::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
    // A missing translation was said while the command line was read.
    melvort::ApplyLanguage(ChosenLanguage(commandLine));

    melvort::TMainForm window;
    window.show();
    if (!commandLine.ProjectFile.isEmpty()) {
        window.Files().OpenFromCommandLine(commandLine.ProjectFile);
    }
    return app.exec();
}
