#include "PictureFile.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/RegularFile.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"
#include "properties/QtConvert.h"
#include "wording/FileFailureText.h"

namespace melvort {

QString ResolvePictureFile(const QString& name, const QString& projectDir) {
    if (name.isEmpty() || !QFileInfo(name).isRelative()) {
        // Empty and absolute names skip the search.
        return name;
    }
    if (!projectDir.isEmpty()) {
        const QString inProject = QDir(projectDir).filePath(name);
        if (QFileInfo(inProject).isFile()) {
            return inProject;
        }
    }
    return name;
}

std::function<void(const QString&)> PictureFileRefused;

namespace {

// Relative names are of the project's folder; without a workspace (single pictures in
// tests) none is known.
QString ProjectDir() {
    return HasWorkspace() ? WS().Panel.ProjectDir() : QString();
}

}  // namespace

QImage LoadPictureFile(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const QString path = ResolvePictureFile(Q(name), ProjectDir());
    TFileFailure reason;
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString(), false, false, reason);
    if (fd < 0) {
        // A missing file is common when a project moved and says nothing, as before; a FIFO
        // or a device is no picture, and the user is told which file it is.
        const QFileInfo info(path);
        if (info.exists() && !info.isFile() && PictureFileRefused) {
            PictureFileRefused(QCoreApplication::translate("melvort::PictureFile",
                                                           "Bilddatei „%1“ nicht gelesen: %2.")
                                   .arg(QDir::toNativeSeparators(path), FileReasonText(reason)));
        }
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace melvort
