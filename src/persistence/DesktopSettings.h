#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace melvort {

// What Melvort remembers between starts outside any project: the window's place and size,
// the folder of the last file dialog and the projects used last. Kept with QSettings in the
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

    // Forgets everything (tests start from nothing).
    void Clear();

  private:
    QSettings settings_;
};

}  // namespace melvort
