#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace melvort {

// The open button's context menu: the heading "Zuletzt geöffnet" and the projects used last,
// the latest first, in the language of the moment it opens. A project whose file is gone stays in
// the list but is greyed out, since its drive may come back.
class TRecentMenu {
  public:
    static constexpr char kHeading[] =
        QT_TRANSLATE_NOOP("melvort::TRecentMenu", "Zuletzt geöffnet");

    // Refills `menu` with `files`; choosing one calls `open` with its name.
    static void Fill(QMenu& menu, const QStringList& files,
                     const std::function<void(const QString&)>& open);
    // A menu entry's text: its place in the list as the shortcut, then the path.
    static QString EntryText(int index, const QString& fileName);
};

}  // namespace melvort
