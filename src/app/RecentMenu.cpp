#include "RecentMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMenu>

namespace melvort {
namespace {

QString Tr(const char* source) {
    return QCoreApplication::translate("melvort::TRecentMenu", source);
}

}  // namespace

QString TRecentMenu::EntryText(int index, const QString& fileName) {
    QString path = QDir::toNativeSeparators(fileName);
    // A "&" in the path is shown as such, not taken for a shortcut.
    path.replace(u'&', QStringLiteral("&&"));
    // The index counts from 0, the label from 1, so index 0 gives "&1". The path is filled in
    // last, so a "%1" inside it is not replaced.
    return QStringLiteral("&%1  %2").arg(index + 1).arg(path);
}

void TRecentMenu::Fill(QMenu& menu, const QStringList& files,
                       const std::function<void(const QString&)>& open) {
    menu.clear();
    const QString title = Tr(kHeading);
    menu.setTitle(title);
    QAction* heading = menu.addAction(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setEnabled(false);
    menu.addSeparator();
    if (files.isEmpty()) {
        menu.addAction(Tr(QT_TRANSLATE_NOOP("melvort::TRecentMenu", "(noch keine)")))
            ->setEnabled(false);
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        QAction* entry = menu.addAction(EntryText(i, file));
        entry->setData(file);
        const QFileInfo info(file);
        if (!info.isFile()) {
            entry->setEnabled(false);
            entry->setToolTip(
                Tr(QT_TRANSLATE_NOOP("melvort::TRecentMenu", "Die Datei existiert nicht mehr.")));
            continue;
        }
        QObject::connect(entry, &QAction::triggered, &menu, [open, file] { open(file); });
    }
}

}  // namespace melvort
