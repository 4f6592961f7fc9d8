#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace melvort {

// What Melvort remembers between starts outside any project: the window's place and size,
// the folder of the last file dialog, the projects used last and the language of the
// interface. Kept with QSettings in the
// user's configuration. The names are fixed here, not taken from the application, whose name
// follows the window title.
class TDesktopSettings {
  public:
    static constexpr int kMaxRecent = 8;

    TDesktopSettings();
    TDesktopSettings(const TDesktopSettings&) = delete;
    TDesktopSettings& operator=(const TDesktopSettings&) = delete;

    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

    // The projects opened or saved last, the latest first.
    QStringList RecentProjects() const;
    void AddRecentProject(const QString& fileName);
    // `list` with `fileName` in front as an absolute path: once only, at most kMaxRecent
    // names.
    static QStringList WithRecent(const QStringList& list, const QString& fileName);

    // The code of the language the user chose ("de", "en"); empty when never chosen, which
    // means German.
    QString Language() const;
    void SetLanguage(const QString& code);

    // The user's answer whether a file recorder of the project `projectFile` may write to
    // `path` outside the project's folder; nothing when never asked. Kept here, never in the
    // project file, so that a shared project cannot bring its own consent.
    std::optional<bool> RecorderAnswer(const QString& projectFile, const QString& path) const;
    void SetRecorderAnswer(const QString& projectFile, const QString& path, bool allowed);

    // Forgets everything (tests start from nothing).
    void Clear();

  private:
    QSettings settings_;
};

}  // namespace melvort
