/*
 * Decides in a fixed order: a file picked in the dialog wins, then a remembered answer, then the
 * question. Named projects look up and store through the desktop settings, unnamed ones in a hash
 * that lives with this object. The question goes through a replaceable hook, which the constructor
 * points at the message box.
 */
#include "RecorderPermission.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "persistence/DesktopSettings.h"

namespace melvort {
namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP calls: those only mark the text for
// extraction, and the lookup happens here.
QString Translated(const char* source) {
    return QCoreApplication::translate("melvort::TRecorderPermission", source);
}

}  // namespace

TRecorderPermission::TRecorderPermission(TDesktopSettings& settings, QWidget* dialogParent)
    : settings_(settings), dialogParent_(dialogParent) {
    AskWriteOutside = [this](const QString& name, const QString& path) {
        return RunQuestion(name, path);
    };
}

QString TRecorderPermission::QuestionText(const QString& recorderName, const QString& path) {
    return Translated(QT_TRANSLATE_NOOP("melvort::TRecorderPermission",
                                        "Der Dateirekorder „%1“ schreibt nach „%2“. Zulassen?"))
        .arg(recorderName, QDir::toNativeSeparators(path));
}

bool TRecorderPermission::RunQuestion(const QString& recorderName, const QString& path) {
    QMessageBox box(QMessageBox::Warning,
                    Translated(QT_TRANSLATE_NOOP("melvort::TRecorderPermission", "Dateirekorder")),
                    QuestionText(recorderName, path), QMessageBox::NoButton, dialogParent_);
    QPushButton* allow =
        box.addButton(Translated(QT_TRANSLATE_NOOP("melvort::TRecorderPermission", "Zulassen")),
                      QMessageBox::YesRole);
    QPushButton* refuse = box.addButton(
        Translated(QT_TRANSLATE_NOOP("melvort::TRecorderPermission", "Nicht zulassen")),
        QMessageBox::NoRole);
    // Writing over a file cannot be undone; Enter alone must not allow it.
    box.setDefaultButton(refuse);
    // Escape or closing the box makes clickedButton() return this button, so both count as a
    // refusal.
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == allow;
}

bool TRecorderPermission::MayWrite(const QString& projectFile, const QString& recorderName,
                                   const QString& path, bool picked) {
    const bool named = !projectFile.isEmpty();
    // A pick skips the lookup, so it also replaces an earlier refusal: with false stored for a
    // path, picking that path stores true.
    if (!picked) {
        if (named) {
            if (const std::optional<bool> known = settings_.RecorderAnswer(projectFile, path)) {
                return *known;
            }
        } else if (const auto it = unnamedAnswers_.constFind(path);
                   it != unnamedAnswers_.constEnd()) {
            return *it;
        }
    }
    // Without a hook the answer is no, and that is remembered too.
    const bool allowed = picked || (AskWriteOutside && AskWriteOutside(recorderName, path));
    if (named) {
        settings_.SetRecorderAnswer(projectFile, path, allowed);
    } else {
        unnamedAnswers_.insert(path, allowed);
    }
    return allowed;
}

}  // namespace melvort
