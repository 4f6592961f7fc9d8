#include "FileHandling.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "core/FileLoad.h"
#include "elements/RunSheet.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

// Every element placed on a shown sheet costs Qt a walk over all its siblings, so reading a
// large panel into shown sheets takes time that grows with the square of its size. The run
// page form that holds the sheets stays hidden while the project is read and is shown once
// afterwards.
class SheetsHiddenWhileLoading {
  public:
    SheetsHiddenWhileLoading() : host_(HasWorkspace() ? WS().RunSheet : nullptr) {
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
    QPointer<QWidget> host_;
};

}  // namespace

TFileHandling::TFileHandling(TFileLoad& fileLoad, TProjectHost& host, QWidget* dialogParent)
    : fileLoad_(fileLoad),
      host_(host),
      dialogParent_(dialogParent),
      startDir_(QDir::currentPath()) {
    AskOpenFile = [this] { return RunOpenDialog(); };
    AskSaveFile = [this] { return RunSaveDialog(); };
}

QString TFileHandling::RunOpenDialog() {
    QFileDialog dialog(dialogParent_, QStringLiteral("Öffnen"), startDir_,
                       QStringLiteral("Melvort Projekt (*.melv)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString TFileHandling::RunSaveDialog() {
    QFileDialog dialog(dialogParent_, QStringLiteral("Speichern unter"), startDir_,
                       QStringLiteral("Melvort Projekt (*.melv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("melv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString TFileHandling::OpenErrorText(const QString& fileName, const std::string& reason) {
    QString text = QString::fromUtf8(kOpenError) + u'\n' + QDir::toNativeSeparators(fileName);
    if (!reason.empty()) {
        text += u'\n' + QString::fromStdString(reason);
    }
    return text;
}

void TFileHandling::NewProject() {
    host_.DisconnectPorts();
    host_.ClearProject();
    paths_.SetFileName({});
    host_.SelectEditPage();
    if (ProjectReset) {
        ProjectReset();
    }
    UpdateTitle(false);
}

void TFileHandling::OpenProject() {
    const QString chosen = AskOpenFile();
    if (chosen.isEmpty()) {
        return;
    }
    OpenFile(chosen);
}

void TFileHandling::OpenFile(const QString& fileName) {
    NewProject();
    paths_.SetFileName(fileName);
    host_.ShowBusy(true);
    bool ok = false;
    {
        SheetsHiddenWhileLoading hidden;
        ok = fileLoad_.LoadFile(fileName.toStdString());
    }
    if (!ok) {
        host_.ShowError(OpenErrorText(fileName, fileLoad_.LoadError()));
    }
    host_.ShowBusy(false);
    host_.SelectEditPage();
    host_.SelectFirstSheet();
    if (ProjectReset) {
        ProjectReset();
    }
    UpdateTitle(true);
}

void TFileHandling::OpenFromCommandLine(const QString& fileName) {
    if (QFileInfo::exists(fileName)) {
        OpenFile(fileName);
        return;
    }
    NewProject();
    paths_.SetFileName(fileName);
    UpdateTitle(true);
    host_.ShowError(QStringLiteral("Die Datei „%1“ existiert noch nicht. Beim Speichern wird sie "
                                   "angelegt.")
                        .arg(QDir::toNativeSeparators(fileName)));
}

bool TFileHandling::Save() {
    const bool ok = fileLoad_.SaveFile(paths_.FileName().toStdString(),
                                       [this](TFileLoad& fl) { host_.WriteProject(fl); });
    if (ok && ProjectSaved) {
        ProjectSaved();
    }
    return ok;
}

void TFileHandling::SaveProject() {
    if (paths_.FileName().isEmpty()) {
        SaveProjectAs();
        return;
    }
    // Hiding the panel applies a field still being edited, so the file gets that value too.
    host_.HidePanel();
    if (!Save()) {
        host_.ShowError(QString::fromUtf8(kSaveError));
    }
    RefreshTitle();
}

void TFileHandling::SaveProjectAs() {
    host_.HidePanel();
    const QString chosen = AskSaveFile();
    if (!chosen.isEmpty()) {
        paths_.SetFileName(chosen);
        const bool ok = Save();
        UpdateTitle(true);
        if (!ok) {
            host_.ShowError(QString::fromUtf8(kSaveError));
        }
    }
}

void TFileHandling::UpdateTitle(bool withFile) {
    titleWithFile_ = withFile;
    RefreshTitle();
}

void TFileHandling::RefreshTitle() {
    QString title = paths_.Title(titleWithFile_);
    if (IsModified && IsModified()) {
        const qsizetype dash = title.lastIndexOf(QStringLiteral(" - "));
        title.insert(dash < 0 ? title.size() : dash, u'*');
    }
    host_.SetTitle(title);
}

}  // namespace melvort
