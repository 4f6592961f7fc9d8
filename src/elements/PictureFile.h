#pragma once

#include <QImage>
#include <QString>
#include <string>

namespace melvort {

// Where a stored picture file name points. The file picker stores a picture inside the
// project's folder without its folder, so a relative name is looked for there first; projects
// of older versions named pictures relative to the working directory, so that comes second.
// An absolute name, or a relative one found in neither place, is returned as stored.
QString ResolvePictureFile(const QString& name, const QString& projectDir);

// Reads the picture `name` names, resolved against the current project's folder; a null image
// when the name is empty or the file cannot be read.
QImage LoadPictureFile(const std::string& name);

}  // namespace melvort
