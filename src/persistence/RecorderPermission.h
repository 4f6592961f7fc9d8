#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace melvort {

class TDesktopSettings;

// Whether a file recorder may write outside its project's folder. A project can name any
// path, so a shared project could otherwise truncate the user's own files at "Verbinden".
// The user is asked once per project and path; the answer is kept in the desktop settings
// (never in the project file). A project without a file name keeps its answers until the
// program ends.
class TRecorderPermission {
  public:
    TRecorderPermission(TDesktopSettings& settings, QWidget* dialogParent);

    // The remembered answer for `path` in `projectFile`, or else the user's answer to
    // AskWriteOutside, then remembered. `picked`: the user chose that file in the file
    // dialog, which is consent and is remembered without asking.
    bool MayWrite(const QString& projectFile, const QString& recorderName, const QString& path,
                  bool picked);

    // "Der Dateirekorder „<Name>“ schreibt nach „<voller Pfad>“. Zulassen?" with Zulassen and
    // Nicht zulassen; tests replace it.
    std::function<bool(const QString& recorderName, const QString& path)> AskWriteOutside;

    static QString QuestionText(const QString& recorderName, const QString& path);
    // A new or other project: the answers of a project without a file name go.
    void ForgetUnnamed() { unnamedAnswers_.clear(); }

  private:
    bool RunQuestion(const QString& recorderName, const QString& path);

    TDesktopSettings& settings_;
    QWidget* dialogParent_;
    QHash<QString, bool> unnamedAnswers_;  // path -> answer, for a project not yet saved
};

}  // namespace melvort
