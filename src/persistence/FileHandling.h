#pragma once

#include <QString>
#include <functional>
#include <string>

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
};

// The four project commands (new, open, save, save as) and the name of the project file.
class TFileHandling {
  public:
    static constexpr char kOpenError[] = "Fehler beim Öffnen der Datei.";
    static constexpr char kSaveError[] = "Fehler beim Speichern: Datei kann nicht geöffnet werden.";

    TFileHandling(TFileLoad& fileLoad, TProjectHost& host, QWidget* dialogParent);

    void NewProject();
    void OpenProject();
    // Opens `fileName` without asking (the command line).
    void OpenFile(const QString& fileName);
    // The project named on the command line. A file that does not exist yet gives an empty
    // project carrying its name, so that saving creates it, and a message saying so.
    void OpenFromCommandLine(const QString& fileName);
    void SaveProject();
    void SaveProjectAs();
    void UpdateTitle(bool withFile);
    // Shows the title again; a "*" follows the project name while it has unsaved changes.
    void RefreshTitle();
    // The open-error message: the fixed sentence, the file and why it could not be read.
    static QString OpenErrorText(const QString& fileName, const std::string& reason);

    const TProjectPaths& Paths() const { return paths_; }
    QString ToRelative(const QString& name) const { return paths_.ToRelative(name); }
    QString ToAbsolute(const QString& name) const { return paths_.ToAbsolute(name); }

    // Whether the project changed since it was created, opened or saved. The edit history
    // answers; without it the project counts as unchanged.
    std::function<bool()> IsModified;
    // Run when a new or opened project becomes the unchanged state, and after each
    // successful save.
    std::function<void()> ProjectReset;
    std::function<void()> ProjectSaved;

    // The file dialogs; tests replace them. An empty result means cancelled.
    std::function<QString()> AskOpenFile;
    std::function<QString()> AskSaveFile;

  private:
    bool Save();
    QString RunOpenDialog();
    QString RunSaveDialog();

    TFileLoad& fileLoad_;
    TProjectHost& host_;
    QWidget* dialogParent_;
    TProjectPaths paths_;
    QString startDir_;
    bool titleWithFile_ = false;
};

}  // namespace melvort
