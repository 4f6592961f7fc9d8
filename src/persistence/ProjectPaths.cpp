/*
 * Splits project file names into directory and bare name by plain text search, without touching
 * the disk. SetFileName stores a name and derives the project directory from it; ToRelative,
 * ToAbsolute and Title then work from that pair.
 */
#include "ProjectPaths.h"

namespace melvort {
namespace {

constexpr int kMaxTitleNameLength = 32;

qsizetype LastSeparator(const QString& name) {
    return std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
}

}  // namespace

// The first dot decides: "/a/b.kx" has its dot at 4 and its last separator at 2, giving "/a/",
// while a trailing dot as in "/a/b." gives nothing.
QString TProjectPaths::DirectoryOf(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0 || dot == name.size() - 1) {
        return {};
    }
    const qsizetype separator = LastSeparator(name);
    if (separator < 0 || separator > dot) {
        return {};
    }
    return name.left(separator + 1);
}

QString TProjectPaths::StripExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

void TProjectPaths::SetFileName(const QString& fileName) {
    fileName_ = fileName;
    projectDir_ = DirectoryOf(fileName);
}

QString TProjectPaths::ToRelative(const QString& name) const {
    // Two empty directories match too, and the name then comes back whole.
    if (DirectoryOf(name) == projectDir_) {
        return name.mid(projectDir_.size());
    }
    return name;
}

QString TProjectPaths::ToAbsolute(const QString& name) const {
    if (name.isEmpty() || !DirectoryOf(name).isEmpty()) {
        return name;
    }
    return projectDir_ + name;
}

QString TProjectPaths::Title(bool withFile) const {
    if (!withFile) {
        return QStringLiteral("Melvort");
    }
    QString n = StripExtension(ToRelative(fileName_));
    if (n.size() > kMaxTitleNameLength) {
        n.truncate(kMaxTitleNameLength);
    }
    return n + QStringLiteral(" - Melvort");
}

}  // namespace melvort
