/*
 * Finds the file a stored picture name stands for and decodes it into an image, with the project
 * folder tried first.
 */
#include "PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "properties/PropertyEditor.h"
#include "properties/QtConvert.h"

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

QImage LoadPictureFile(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    QImageReader reader(ResolvePictureFile(Q(name), TPropertyEditor::ProjectDir()));
    // Set before read(), so that orientation data in the file, such as a photo's EXIF rotation, is
    // applied.
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace melvort
