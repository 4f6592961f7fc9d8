#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <string>

namespace melvort {

// Where a stored picture file name points. The file picker stores a picture inside the
// project's folder without its folder, so a relative name is looked for there first; projects
// of older versions named pictures relative to the working directory, so that comes second.
// An absolute name, or a relative one found in neither place, is returned as stored.
QString ResolvePictureFile(const QString& name, const QString& projectDir);

// Reads the picture `name` names, resolved against the current project's folder; a null image
// when the name is empty or the file cannot be read. Only a regular file is opened: a FIFO or
// a device is refused without blocking, and PictureFileRefused is told why, naming the file.
QImage LoadPictureFile(const std::string& name);

// "Bilddatei „<path>“ nicht gelesen: <reason>." The main window shows it; tests listen.
extern std::function<void(const QString& message)> PictureFileRefused;

}  // namespace melvort
