/*
 * Carries out the project commands by steering three partners: the host, which clears, shows and
 * writes the project, the file loader, which reads and saves it, and paths_, which holds the
 * project's file name. New, open and open recent first settle unsaved changes through
 * MayDiscardChanges; OpenFile and OpenFromCommandLine go ahead without asking. Dialogs and
 * questions run through replaceable function members, and an empty file name from them ends the
 * command. The title depends on paths_, titleWithFile_ and IsModified together, so it is refreshed
 * after these have settled.
 */
#include "FileHandling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "core/FileLoad.h"
#include "elements/RunSheet.h"
#include "elements/Workspace.h"
#include "wording/FileFailureText.h"

namespace melvort {
namespace {

// The context must be the one named in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing
// and the German source text is shown.
QString Translated(const char* source) {
    return QCoreApplication::translate("FileHandling", source);
}

QString ProjectFilter() {
    return Translated(QT_TRANSLATE_NOOP("FileHandling", "Melvort Projekt (*.melv)"));
}

// Every element placed on a shown sheet costs Qt a walk over all its siblings, so reading a
// large panel into shown sheets takes time that grows with the square of its size. The run
// page form that holds the sheets stays hidden while the project is read and is shown once
// afterwards.
class SheetsHiddenWhileLoading {
  public:
    SheetsHiddenWhileLoading() : host_(HasWorkspace() ? WS().RunSheet : nullptr) {
        // isHidden tells whether the form itself was hidden, not whether it can be seen now. A
        // form that was hidden already is dropped from host_, so the destructor doesn't show what
        // someone else hid.
        if (host_ != nullptr && !host_->isHidden()) {
            host_->hide();
        } else {
            host_ = nullptr;
        }
    }
    ~SheetsHiddenWhileLoading() {
        if (host_ != nullptr) {
            host_->show();
        }
    }
    SheetsHiddenWhileLoading(const SheetsHiddenWhileLoading&) = delete;
    SheetsHiddenWhileLoading& operator=(const SheetsHiddenWhileLoading&) = delete;

  private:
    // Turns null by itself if the form is destroyed during the read, which the destructor then
    // notices.
    QPointer<QWidget> host_;
};

}  // namespace

TFileHandling::TFileHandling(TFileLoad& fileLoad, TProjectHost& host, QWidget* dialogParent)
    : fileLoad_(fileLoad),
      host_(host),
      dialogParent_(dialogParent),
      startDir_(QDir::currentPath()) {
    // The defaults can be replaced after construction. They read startDir_ only when called, so a
    // folder set later with SetDialogFolder still counts.
    AskOpenFile = [this] { return RunOpenDialog(); };
    AskSaveFile = [this] { return RunSaveDialog(); };
    AskSaveChanges = [this](const QString& name) { return RunSaveChangesQuestion(name); };
    AskOverwrite = [this](const QString& name) { return RunOverwriteQuestion(name); };
    ShowOpenProgress = [this](const QString& name) -> std::unique_ptr<TOpenProgress> {
        return std::make_unique<TOpenProgressDialog>(dialogParent_, name);
    };
}

QString TFileHandling::RunOpenDialog() {
    QFileDialog dialog(dialogParent_, Translated(QT_TRANSLATE_NOOP("FileHandling", "Öffnen")),
                       startDir_, ProjectFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString TFileHandling::RunSaveDialog() {
    QFileDialog dialog(dialogParent_,
                       Translated(QT_TRANSLATE_NOOP("FileHandling", "Speichern unter")), startDir_,
                       ProjectFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one before the dialog returns it: "plan" comes
    // back as "plan.melv", so the check for an existing file in SaveProjectAs sees the final name.
    dialog.setDefaultSuffix(QStringLiteral("melv"));
    // SaveProjectAs asks through AskOverwrite; with the dialog's own question the user would be
    // asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString TFileHandling::OpenErrorText(const QString& fileName, const TFileFailure& failure) {
    QString text = QCoreApplication::translate("FileHandling", "Fehler beim Öffnen der Datei.") +
                   u'\n' + QDir::toNativeSeparators(fileName);
    // Without a recorded failure the message ends after the file name.
    if (failure.Failed()) {
        text += u'\n' + ProjectReadText(failure);
    }
    return text;
}

QString TFileHandling::SaveErrorText() {
    return QCoreApplication::translate("FileHandling",
                                       "Fehler beim Speichern: Datei kann nicht geöffnet werden.");
}

QString TFileHandling::LeftOutText(const QString& fileName, const QStringList& leftOut) {
    return Translated(QT_TRANSLATE_NOOP("FileHandling",
                                        "Die Datei „%1“ ist zu groß für ein Projekt und wurde "
                                        "nur zum Teil geladen:"))
               .arg(QDir::toNativeSeparators(fileName)) +
           u'\n' + leftOut.join(u'\n') + u'\n' +
           Translated(QT_TRANSLATE_NOOP("FileHandling",
                                        "Das Projekt trägt darum keinen Dateinamen, damit "
                                        "Speichern die Datei nicht kürzt."));
}

TSaveChoice TFileHandling::RunSaveChangesQuestion(const QString& projectName) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Melvort"),
                    Translated(QT_TRANSLATE_NOOP("FileHandling", "Änderungen an „%1“ speichern?"))
                        .arg(projectName),
                    QMessageBox::NoButton, dialogParent_);
    QPushButton* save = box.addButton(Translated(QT_TRANSLATE_NOOP("FileHandling", "Speichern")),
                                      QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Translated(QT_TRANSLATE_NOOP("FileHandling", "Verwerfen")),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(Translated(QT_TRANSLATE_NOOP("FileHandling", "Abbrechen")),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and closing the box count as Abbrechen, so neither can throw changes away.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return TSaveChoice::Save;
    }
    return box.clickedButton() == discard ? TSaveChoice::Discard : TSaveChoice::Cancel;
}

bool TFileHandling::RunOverwriteQuestion(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning,
                    Translated(QT_TRANSLATE_NOOP("FileHandling", "Speichern unter")),
                    Translated(QT_TRANSLATE_NOOP("FileHandling",
                                                 "Die Datei „%1“ existiert bereits.\nSoll sie "
                                                 "überschrieben werden?"))
                        .arg(QDir::toNativeSeparators(fileName)),
                    QMessageBox::NoButton, dialogParent_);
    QPushButton* yes =
        box.addButton(Translated(QT_TRANSLATE_NOOP("FileHandling", "Ja")), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(Translated(QT_TRANSLATE_NOOP("FileHandling", "Nein")), QMessageBox::NoRole);
    // Replacing a file cannot be undone; Enter alone must not do it.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString TFileHandling::ProjectName() const {
    const QString file = QFileInfo(paths_.FileName()).fileName();
    if (file.isEmpty()) {
        return QStringLiteral("Unbenannt");
    }
    const QString name = TProjectPaths::StripExtension(file);
    // A file name that is nothing but an extension would leave an empty name, so the whole file
    // name stands in for it.
    return name.isEmpty() ? file : name;
}

bool TFileHandling::MayDiscardChanges() {
    if (!IsModified || !IsModified()) {
        return true;
    }
    // The recording header keeps "Unbenannt" as data; the question says it in the language.
    const QString shownName = paths_.FileName().isEmpty()
                                  ? Translated(QT_TRANSLATE_NOOP("FileHandling", "Unbenannt"))
                                  : ProjectName();
    switch (AskSaveChanges(shownName)) {
        case TSaveChoice::Save:
            // The result of the save decides: a failed save, or a save-as dialog the user
            // cancelled, also stops the command that asked.
            return SaveProject();
        case TSaveChoice::Discard:
            return true;
        case TSaveChoice::Cancel:
            break;
    }
    return false;
}

// Called as soon as a dialog returns a file, so the folder is remembered even if the open or save
// then fails.
void TFileHandling::RememberDialogFolder(const QString& chosen) {
    startDir_ = QFileInfo(chosen).absolutePath();
    emit DialogFolderChosen(startDir_);
}

void TFileHandling::NewProject() {
    if (MayDiscardChanges()) {
        ClearToNewProject();
    }
}

// The ports are disconnected before ClearProject frees them. ProjectReset goes out before the
// title is set, because RefreshTitle asks IsModified and the receivers must first have taken the
// empty project as the unchanged state; otherwise the title could keep its "*".
void TFileHandling::ClearToNewProject() {
    host_.DisconnectPorts();
    host_.ClearProject();
    paths_.SetFileName({});
    host_.SelectEditPage();
    emit ProjectReset();
    UpdateTitle(false);
}

void TFileHandling::OpenProject() {
    if (!MayDiscardChanges()) {
        return;
    }
    const QString chosen = AskOpenFile();
    if (chosen.isEmpty()) {
        return;
    }
    RememberDialogFolder(chosen);
    OpenFile(chosen);
}

void TFileHandling::OpenRecent(const QString& fileName) {
    if (MayDiscardChanges()) {
        OpenFile(fileName);
    }
}

// After the checks there are three ways out. A cancelled read restores the former project, a
// failed or partial read keeps what was loaded but without a file name, and a complete read keeps
// the name and reports it with FileUsed.
void TFileHandling::OpenFile(const QString& fileName) {
    // The file is read and checked before the current project is cleared: a file that cannot
    // be read or is no project leaves the project and its name as they were, so a later save
    // can never overwrite that file.
    std::string text;
    if (!fileLoad_.ReadProject(fileName.toStdString(), text)) {
        host_.ShowError(OpenErrorText(fileName, fileLoad_.LoadError()));
        return;
    }
    // The former project is kept until the new one is read whole, so that cancelling the read
    // gives it back as it was, its name, its title and its edit history included.
    const QString formerName = paths_.FileName();
    const bool formerTitle = titleWithFile_;
    // Must come before SelectEditPage and ClearProject, since it also keeps the page, the sheet
    // and the marks shown at this moment.
    host_.SetProjectAside();
    host_.SelectEditPage();
    host_.DisconnectPorts();
    host_.ClearProject();
    // Set before the read, so that Paths, ToRelative and ToAbsolute already answer for the new
    // file while its sections are applied.
    paths_.SetFileName(fileName);
    host_.ShowBusy(true);
    bool ok = false;
    {
        // The block ends the lifetime of both objects before the project is put back or a message
        // appears. They go in reverse order: first the progress display closes, then the sheets
        // are shown again.
        SheetsHiddenWhileLoading hidden;
        std::unique_ptr<TOpenProgress> progress =
            ShowOpenProgress ? ShowOpenProgress(fileName) : nullptr;
        // Without a progress object the read simply runs on. The function refers to the local
        // `progress`, so it is valid only inside this block.
        const TFileLoad::ProgressFn step = [&progress](size_t done, size_t total) {
            return progress == nullptr || progress->Step(done, total);
        };
        ok = fileLoad_.ApplyProject(text, step);
    }
    host_.ShowBusy(false);
    // Asked before `ok` is looked at, since a cancel is not an error and gets no message.
    // ProjectReset is not emitted: a user who chose to discard changes and then cancelled still
    // has them, and they must go on counting as unsaved.
    if (fileLoad_.LoadCancelled()) {
        host_.PutProjectBack();
        paths_.SetFileName(formerName);
        UpdateTitle(formerTitle);
        return;
    }
    host_.DropProjectAside();
    host_.SelectEditPage();
    host_.SelectFirstSheet();
    const TPanelBounds& bounds = WS().Bounds;
    // A read can succeed and still leave things out because of the panel's bounds. With ok true
    // and something left out, `whole` is false: the name is cleared, LeftOutText is shown and
    // FileUsed is not sent. With ok false only the open error is shown.
    const bool whole = ok && !bounds.LeftOutAny();
    if (!whole) {
        // Only part of the file was read; saving that under the file's name would cut the
        // file short, so the project goes on without a name.
        paths_.SetFileName({});
    }
    emit ProjectReset();
    UpdateTitle(whole);
    if (!ok) {
        host_.ShowError(OpenErrorText(fileName, fileLoad_.LoadError()));
    } else if (!whole) {
        host_.ShowError(LeftOutText(
            fileName, bounds.LeftOutLines([this](size_t i) { return host_.SheetCaption(i); })));
    } else
        emit FileUsed(fileName);
}

void TFileHandling::OpenFromCommandLine(const QString& fileName) {
    if (QFileInfo::exists(fileName)) {
        OpenFile(fileName);
        return;
    }
    ClearToNewProject();
    // Must follow ClearToNewProject, which empties the name.
    paths_.SetFileName(fileName);
    UpdateTitle(true);
    host_.ShowError(Translated(QT_TRANSLATE_NOOP("FileHandling",
                                                 "Die Datei „%1“ existiert noch nicht. Beim "
                                                 "Speichern wird sie angelegt."))
                        .arg(QDir::toNativeSeparators(fileName)));
}

// Writes to the name held in paths_ and sends both signals only on success. It shows no message
// and leaves the title alone; the callers do both afterwards, when ProjectSaved has had its effect
// on IsModified.
bool TFileHandling::Save() {
    const bool ok = fileLoad_.SaveFile(paths_.FileName().toStdString(),
                                       [this](TFileLoad& fl) { host_.WriteProject(fl); });
    if (ok) {
        emit ProjectSaved();
    }
    if (ok) {
        emit FileUsed(paths_.FileName());
    }
    return ok;
}

bool TFileHandling::SaveProject() {
    // This also catches a project that lost its name after a partial read, so the user has to
    // choose a file for it.
    if (paths_.FileName().isEmpty()) {
        return SaveProjectAs();
    }
    // Hiding the panel applies a field still being edited, so the file gets that value too.
    host_.HidePanel();
    const bool ok = Save();
    if (!ok) {
        host_.ShowError(SaveErrorText());
    }
    // Keeps the title's form and only works out the "*" anew: it goes after a successful save and
    // stays after a failed one.
    RefreshTitle();
    return ok;
}

bool TFileHandling::SaveProjectAs() {
    // Applies a field still being edited, as in SaveProject; that value stays applied even if the
    // dialog is cancelled.
    host_.HidePanel();
    const QString chosen = AskSaveFile();
    if (chosen.isEmpty()) {
        return false;
    }
    RememberDialogFolder(chosen);
    const QFileInfo target(chosen);
    // A folder of that name is not asked about: saving fails on it and says so.
    if (target.exists() && !target.isDir() && !AskOverwrite(chosen)) {
        return false;
    }
    // Save takes its target from paths_, so the new name has to be in place first.
    paths_.SetFileName(chosen);
    const bool ok = Save();
    UpdateTitle(true);
    if (!ok) {
        host_.ShowError(SaveErrorText());
    }
    return ok;
}

// The choice is stored so that RefreshTitle can later rebuild the same title when only the
// modified state has changed.
void TFileHandling::UpdateTitle(bool withFile) {
    titleWithFile_ = withFile;
    RefreshTitle();
}

void TFileHandling::RefreshTitle() {
    QString title = paths_.Title(titleWithFile_);
    if (IsModified && IsModified()) {
        // The last dash is taken because a project name may hold one itself: "a - b - Melvort"
        // becomes "a - b* - Melvort". A title without a dash gets the "*" at its end.
        const qsizetype dash = title.lastIndexOf(QStringLiteral(" - "));
        title.insert(dash < 0 ? title.size() : dash, u'*');
    }
    host_.SetTitle(title);
}

}  // namespace melvort
