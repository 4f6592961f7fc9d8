#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "core/FileFailure.h"
#include "persistence/OpenProgress.h"
#include "persistence/ProjectPaths.h"

class QWidget;

namespace melvort {

class TFileLoad;

// What the project commands need from the rest of the program; the main window implements it.
class TProjectHost {
  public:
    virtual ~TProjectHost() = default;
    virtual void DisconnectPorts() = 0;
    // Unmarks, hides the property panel, frees the ports and all sheets but a cleared first
    // one, resets the tabs and the first sheet's background; the next sheet section read
    // fills the first sheet.
    virtual void ClearProject() = 0;
    virtual void SelectEditPage() = 0;
    virtual void SelectFirstSheet() = 0;
    virtual void HidePanel() = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void ShowBusy(bool busy) = 0;
    // Writes every section of the project in file order.
    virtual void WriteProject(TFileLoad& fileLoad) = 0;
    virtual void ShowError(const QString& message) = 0;
    // The caption of the sheet at `index` in the sheet list.
    virtual QString SheetCaption(size_t index) const = 0;
    // Before an open clears the project: keeps what it is, with the page, the sheet and the
    // marks shown. After a cancelled open: makes the project that again.
    virtual void SetProjectAside() = 0;
    virtual void PutProjectBack() = 0;
    // The open went on to its end: what was kept is let go.
    virtual void DropProjectAside() = 0;
};

// The answer to the question whether unsaved changes are to be saved.
enum class TSaveChoice { Save, Discard, Cancel };

// The four project commands (new, open, save, save as) and the name of the project file.
class TFileHandling : public QObject {
    Q_OBJECT
  public:
    TFileHandling(TFileLoad& fileLoad, TProjectHost& host, QWidget* dialogParent);

    // New and open ask first whether unsaved changes are to be saved (MayDiscardChanges).
    void NewProject();
    void OpenProject();
    // Opens `fileName` after that question (a recently used project).
    void OpenRecent(const QString& fileName);
    // Opens `fileName` without asking (the command line). A file that cannot be read or is no
    // project is refused with a message; the current project and its name then stay. While
    // the file is read its progress is shown; cancelling it gives the former project back.
    void OpenFile(const QString& fileName);
    // The project named on the command line. A file that does not exist yet gives an empty
    // project carrying its name, so that saving creates it, and a message saying so.
    void OpenFromCommandLine(const QString& fileName);
    // True when the project was written; false when the user cancelled or saving failed.
    bool SaveProject();
    bool SaveProjectAs();
    // Whether the current project may go: true when it has no unsaved changes, or the user
    // saved them or chose to discard them; false when they cancelled or saving failed.
    bool MayDiscardChanges();
    // The project's name in questions: the file name without folder and extension, or
    // "Unbenannt".
    QString ProjectName() const;
    void UpdateTitle(bool withFile);
    // Shows the title again; a "*" follows the project name while it has unsaved changes.
    void RefreshTitle();
    // The open-error message: the fixed sentence, the file and why it could not be read.
    static QString OpenErrorText(const QString& fileName, const TFileFailure& failure);
    // The message of a save that failed.
    static QString SaveErrorText();
    // The message after a file was read only in part, because the panel would have grown
    // beyond its bounds: the file and what was left out, line by line.
    static QString LeftOutText(const QString& fileName, const QStringList& leftOut);

    const TProjectPaths& Paths() const { return paths_; }
    QString ToRelative(const QString& name) const { return paths_.ToRelative(name); }
    QString ToAbsolute(const QString& name) const { return paths_.ToAbsolute(name); }

    // Whether the project changed since it was created, opened or saved. The edit history
    // answers; without it the project counts as unchanged.
    std::function<bool()> IsModified;
    // The file dialogs start here.
    const QString& DialogFolder() const { return startDir_; }
    void SetDialogFolder(const QString& folder) { startDir_ = folder; }

    // The file dialogs and questions; tests replace them. An empty file name means cancelled.
    std::function<QString()> AskOpenFile;
    std::function<QString()> AskSaveFile;
    // "Änderungen an „<Name>“ speichern?" with Speichern, Verwerfen and Abbrechen.
    std::function<TSaveChoice(const QString& projectName)> AskSaveChanges;
    // Whether the existing file `fileName` may be replaced.
    std::function<bool(const QString& fileName)> AskOverwrite;
    // What shows the progress of reading `fileName` and may cancel it (TOpenProgressDialog).
    std::function<std::unique_ptr<TOpenProgress>(const QString& fileName)> ShowOpenProgress;

  signals:
    // A new or opened project became the unchanged state; a save succeeded.
    void ProjectReset();
    void ProjectSaved();
    // A project file was opened or saved successfully, with its name.
    void FileUsed(const QString& fileName);
    // A file dialog returned a file, with the file's folder.
    void DialogFolderChosen(const QString& folder);

  private:
    bool Save();
    void ClearToNewProject();
    void RememberDialogFolder(const QString& chosen);
    QString RunOpenDialog();
    QString RunSaveDialog();
    TSaveChoice RunSaveChangesQuestion(const QString& projectName);
    bool RunOverwriteQuestion(const QString& fileName);

    TFileLoad& fileLoad_;
    TProjectHost& host_;
    QWidget* dialogParent_;
    TProjectPaths paths_;
    QString startDir_;
    bool titleWithFile_ = false;
};

}  // namespace melvort
