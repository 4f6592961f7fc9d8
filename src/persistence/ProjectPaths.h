#pragma once

#include <QString>

namespace melvort {

// File names of a project: where the project file lies, and names relative to it. Both "/" and
// "\" count as separators, so names written on other systems are understood too.
class TProjectPaths {
  public:
    // The directory part of `name`, with its trailing separator. Empty when the name has no
    // extension dot, or when its first dot lies before the last separator (a dotted folder).
    static QString DirectoryOf(const QString& name);
    // `name` without its extension (up to, not including, the last ".").
    static QString StripExtension(const QString& name);

    // The project file and its directory (DirectoryOf the file name).
    void SetFileName(const QString& fileName);
    const QString& FileName() const { return fileName_; }
    const QString& ProjectDir() const { return projectDir_; }

    // The name without the project directory when it lies directly in it; else unchanged.
    QString ToRelative(const QString& name) const;
    // A bare name is taken to lie in the project directory; names with a directory stay.
    QString ToAbsolute(const QString& name) const;
    // "Melvort", or the project's name (without directory and extension, at most 32
    // characters) followed by " - Melvort".
    QString Title(bool withFile) const;

  private:
    QString fileName_;
    QString projectDir_;
};

}  // namespace melvort
