/*
 * Keeps a handful of values in one per-user INI file through a single QSettings member. A key that
 * was never written comes back from its getter as an empty value, so callers need no separate
 * check. The list of recent projects passes through WithRecent both when read and when added to,
 * so one set of rules on duplicates and length holds either way. The recorder answers share one
 * map under one key, which is read, changed and written back whole.
 */
#include "DesktopSettings.h"

#include <QFileInfo>
#include <QVariantMap>

namespace melvort {
namespace {

constexpr char kGeometryKey[] = "window/geometry";
constexpr char kFolderKey[] = "dialogs/lastFolder";
constexpr char kRecentKey[] = "projects/recent";
constexpr char kRecorderKey[] = "recorders/outsideProject";
constexpr char kLanguageKey[] = "interface/language";

// Works on the name alone, so the file need not exist; a relative name is resolved against the
// current directory at the time of the call.
QString AbsoluteName(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

// One answer per project and path; a line break is in neither name.
QString RecorderAnswerKey(const QString& projectFile, const QString& path) {
    // Only the project's name is made absolute; `path` goes in as given, so another spelling of it
    // counts as another question.
    return AbsoluteName(projectFile) + u'\n' + path;
}

}  // namespace

TDesktopSettings::TDesktopSettings()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Melvort"),
                QStringLiteral("Melvort")) {}

QByteArray TDesktopSettings::WindowGeometry() const {
    return settings_.value(kGeometryKey).toByteArray();
}

void TDesktopSettings::SetWindowGeometry(const QByteArray& geometry) {
    settings_.setValue(kGeometryKey, geometry);
}

QString TDesktopSettings::LastFolder() const {
    return settings_.value(kFolderKey).toString();
}

void TDesktopSettings::SetLastFolder(const QString& folder) {
    settings_.setValue(kFolderKey, folder);
}

QStringList TDesktopSettings::RecentProjects() const {
    // A hand-edited file may hold anything; it is cleaned as if each name were added anew.
    const QStringList stored = settings_.value(kRecentKey).toStringList();
    QStringList list;
    // WithRecent puts each name in front, so the walk runs from oldest to latest to keep the
    // order. Stored A, B, A becomes [A], [B, A], then [A, B].
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (!it->isEmpty()) {
            list = WithRecent(list, *it);
        }
    }
    return list;
}

void TDesktopSettings::AddRecentProject(const QString& fileName) {
    settings_.setValue(kRecentKey, WithRecent(RecentProjects(), fileName));
}

QStringList TDesktopSettings::WithRecent(const QStringList& list, const QString& fileName) {
    const QString added = AbsoluteName(fileName);
    QStringList result{added};
    for (const QString& name : list) {
        if (result.size() >= kMaxRecent) {
            break;
        }
        // Adding d to the eight names a to h gives d, a, b, c, e, f, g, h: a name already listed
        // only moves to the front, while a new one pushes out h.
        if (AbsoluteName(name) != added) {
            result << name;
        }
    }
    return result;
}

QString TDesktopSettings::Language() const {
    return settings_.value(kLanguageKey).toString();
}

void TDesktopSettings::SetLanguage(const QString& code) {
    settings_.setValue(kLanguageKey, code);
}

std::optional<bool> TDesktopSettings::RecorderAnswer(const QString& projectFile,
                                                     const QString& path) const {
    const QVariantMap answers = settings_.value(kRecorderKey).toMap();
    const auto it = answers.constFind(RecorderAnswerKey(projectFile, path));
    if (it == answers.constEnd()) {
        return std::nullopt;
    }
    return it->toBool();
}

void TDesktopSettings::SetRecorderAnswer(const QString& projectFile, const QString& path,
                                         bool allowed) {
    QVariantMap answers = settings_.value(kRecorderKey).toMap();
    answers.insert(RecorderAnswerKey(projectFile, path), allowed);
    settings_.setValue(kRecorderKey, answers);
}

void TDesktopSettings::Clear() {
    settings_.clear();
}

}  // namespace melvort
