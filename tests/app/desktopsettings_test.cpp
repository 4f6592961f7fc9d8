/*
 * Checks what the main window remembers from one run to the next: the list of recently opened
 * projects, the window's place and the folder of the file dialogs. The list rules are tested
 * directly on TDesktopSettings::WithRecent, which takes a list and a name and returns the new
 * list. The fixture tests drive a real form, opening and saving small project files in the test's
 * own folder and reaching the menu through a context menu event on the open button. A restart is
 * played by destroying the form and making a new one, which has to read its state from the stored
 * settings. Those settings must lie in a temporary place, and one test guards that.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>

#include "MainFormFixture.h"
#include "app/RecentMenu.h"
#include "elements/IconButton.h"

namespace melvort {
namespace {

using testing::MainFormTest;

TEST(RecentList, LatestFirstOnceOnlyAtMostEight) {
    const QString d = QDir::tempPath() + "/";
    // Turns short names into absolute paths under the temporary folder. The list holds absolute
    // names, so before, added and after are all written in that form. The files need not exist,
    // since only names are compared.
    auto names = [&](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list) {
            out << d + n;
        }
        return out;
    };
    const struct {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    } cases[] = {
        {"into an empty list", {}, d + "a.melv", names({"a.melv"})},
        {"a new one goes first", names({"a.melv", "b.melv"}), d + "c.melv",
         names({"c.melv", "a.melv", "b.melv"})},
        {"one already there moves to the front", names({"a.melv", "b.melv", "c.melv"}),
         d + "c.melv", names({"c.melv", "a.melv", "b.melv"})},
        {"another spelling of the same file counts as the same", names({"a.melv", "b.melv"}),
         d + "x/../b.melv", names({"b.melv", "a.melv"})},
        {"the ninth drops the oldest",
         names({"1.melv", "2.melv", "3.melv", "4.melv", "5.melv", "6.melv", "7.melv", "8.melv"}),
         d + "9.melv",
         names({"9.melv", "1.melv", "2.melv", "3.melv", "4.melv", "5.melv", "6.melv", "7.melv"})},
        {"a full list with the added one in it keeps all others",
         names({"1.melv", "2.melv", "3.melv", "4.melv", "5.melv", "6.melv", "7.melv", "8.melv"}),
         d + "8.melv",
         names({"8.melv", "1.melv", "2.melv", "3.melv", "4.melv", "5.melv", "6.melv", "7.melv"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the spelling case, x/../b.melv has to be reduced to b.melv before it is compared, or
        // the list would end up with b.melv in it twice. In the case of the ninth, eight names
        // plus one makes nine, so 8.melv at the end falls out.
        EXPECT_EQ(TDesktopSettings::WithRecent(c.before, c.added), c.after);
    }
}

TEST(RecentList, ARelativeNameIsStoredAbsolute) {
    // A name relative to the working folder would point elsewhere after a start from another
    // folder, so it is made absolute before it is stored.
    EXPECT_EQ(TDesktopSettings::WithRecent({}, "anlage.melv"),
              QStringList{QDir::current().absoluteFilePath("anlage.melv")});
}

class DesktopSettingsTest : public MainFormTest {
  protected:
    // Writes the smallest project these tests need, with CRLF line ends, and returns its full
    // path. The sheet name is what the tests later read as the caption of the first tab, so it
    // tells which project is open.
    QString MakeProject(const QString& name, const QString& sheet) {
        const QString path = Path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KXGENERAL\r\nKXSHEET\r\nname \"" + sheet.toUtf8() + "\"\r\n");
        return path;
    }
    // The menu as the user gets it: a right click on the open button.
    QMenu& RightClickOpenButton() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form->OpenButton->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers the event before it returns, so the menu has been filled when the
        // reference to it is handed out. The same RecentMenu object serves each call, so an
        // earlier reference shows the new contents too.
        QApplication::sendEvent(form->OpenButton, &event);
        return *form->RecentMenu;
    }
    // Only entries that stand for a project carry their file as action data. The heading has none
    // and is skipped here, which lets a test compare the result with a plain list of paths.
    static QStringList EntryFiles(const QMenu& menu) {
        QStringList files;
        for (QAction* a : menu.actions()) {
            if (a->data().isValid()) {
                files << a->data().toString();
            }
        }
        return files;
    }
    // Returns null when no entry has this file. The tests use the result at once, so they may only
    // ask for files that the menu lists.
    static QAction* EntryFor(const QMenu& menu, const QString& file) {
        for (QAction* a : menu.actions()) {
            if (a->data().toString() == file) {
                return a;
            }
        }
        return nullptr;
    }
};

// The tests open and save projects: their list of recent ones must not be the user's.
TEST(DesktopSettingsOfTests, LieOutsideTheUsersHome) {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Melvort"),
                             QStringLiteral("Melvort"));
    // The slash at the end keeps a folder that merely begins with the same letters from counting
    // as the home folder: /home/ab is not inside /home/a.
    EXPECT_FALSE(settings.fileName().startsWith(QDir::homePath() + QLatin1Char('/')))
        << settings.fileName().toStdString();
    EXPECT_TRUE(settings.fileName().startsWith(QDir::tempPath()))
        << settings.fileName().toStdString();
}

TEST_F(DesktopSettingsTest, OpenedAndSavedProjectsAreListedAndSurviveARestart) {
    const QString a = MakeProject("a.melv", "A");
    const QString b = Path("b.melv");
    Open(a);
    SaveAs(b);
    Open(a);
    // Failed opens are not listed.
    Open(Path("fehlt.melv"));
    QFile text(Path("kein.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Kein Projekt\n");
    text.close();
    Open(Path("kein.txt"));
    // One message for the file that does not exist and one for the text that is not a project.
    // Neither may reach the list, which keeps a in front because it was opened again after b was
    // saved.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(form->Desktop().RecentProjects(), (QStringList{a, b}));

    form.reset();
    form = std::make_unique<TMainForm>();
    // The hook belonged to the form that was destroyed, so the new one needs its own before
    // anything can report through it.
    form->ShowMessage = [this](const QString& text) { messages << text; };
    EXPECT_EQ(form->Desktop().RecentProjects(), (QStringList{a, b}));
}

TEST_F(DesktopSettingsTest, TheContextMenuListsTheProjectsUnderItsHeading) {
    QMenu& empty = RightClickOpenButton();
    EXPECT_TRUE(empty.isVisible());
    ASSERT_FALSE(empty.actions().isEmpty());
    EXPECT_EQ(empty.actions().first()->text(), "Zuletzt geöffnet");
    EXPECT_TRUE(EntryFiles(empty).isEmpty());
    empty.hide();

    QStringList opened;
    for (int i = 1; i <= 9; ++i) {
        const QString file = MakeProject(QStringLiteral("p%1.melv").arg(i), "S");
        Open(file);
        // Prepending gives the expected order, latest first: p9 down to p1. The menu holds eight,
        // so mid(0, 8) is p9 to p2 and p1 has dropped out.
        opened.prepend(file);
    }
    // Removed only after it was opened, so it is in the list although the file is gone.
    QFile::remove(Path("p5.melv"));
    QMenu& menu = RightClickOpenButton();
    EXPECT_EQ(menu.title(), "Zuletzt geöffnet");
    EXPECT_EQ(EntryFiles(menu), opened.mid(0, 8));
    EXPECT_EQ(EntryFor(menu, Path("p9.melv"))->text(), "&1  " + Path("p9.melv"));
    // The file that is gone is shown greyed out; the others can be chosen.
    for (const QString& file : EntryFiles(menu)) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(EntryFor(menu, file)->isEnabled(), file != Path("p5.melv"));
    }
    menu.hide();
}

TEST_F(DesktopSettingsTest, ChoosingAnEntryOpensItAfterTheQuestion) {
    const QString a = MakeProject("a.melv", "A");
    const QString b = MakeProject("b.melv", "B");
    Open(a);
    Open(b);
    ASSERT_EQ(form->TabStrip->GetCaption(0), "B");

    // The flag plays the unsaved changes. It is cleared when a project is reset, as loading one
    // does, so the newly opened project does not count as changed.
    bool modified = true;
    QStringList asked;
    TSaveChoice answer = TSaveChoice::Cancel;
    form->Files().IsModified = [&] { return modified; };
    QObject::connect(&form->Files(), &TFileHandling::ProjectReset, [&] { modified = false; });
    // The answer is captured by reference, so the later assignment to Discard changes what the
    // same hook returns.
    form->Files().AskSaveChanges = [&](const QString& name) {
        asked << name;
        return answer;
    };

    EntryFor(RightClickOpenButton(), a)->trigger();
    // The question names the project by its file name without the extension. Cancel must leave B
    // open, and the next choice asks again.
    EXPECT_EQ(asked, QStringList{"b"});
    EXPECT_EQ(form->TabStrip->GetCaption(0), "B");

    answer = TSaveChoice::Discard;
    EntryFor(RightClickOpenButton(), a)->trigger();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(form->TabStrip->GetCaption(0), "A");
    EXPECT_EQ(form->windowTitle(), "a - Melvort");
    EXPECT_EQ(form->Desktop().RecentProjects(), (QStringList{a, b}));
    EXPECT_TRUE(messages.isEmpty());
    form->RecentMenu->hide();
}

// The right button opens the menu, which takes the release; the button must not stay drawn
// as held.
TEST_F(DesktopSettingsTest, ARightPressDoesNotHoldTheOpenButton) {
    // Both buttons are pressed at the same point, so the left press proves that the colour test on
    // the right press can fail at all.
    QTest::mousePress(form->OpenButton, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_NE(form->OpenButton->Background(), TIconButton::PressedColor);
    QTest::mousePress(form->OpenButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->OpenButton->Background(), TIconButton::PressedColor);
    // The release completes a click and so asks for a file. The empty name stands for a dialog
    // that was cancelled and keeps a real one from opening.
    form->Files().AskOpenFile = [] { return QString(); };
    QTest::mouseRelease(form->OpenButton, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(DesktopSettingsTest, AnAmpersandInThePathIsShownAsSuch) {
    // The index counts from 0 and the shown number from 1, so 2 gives &3. In a menu text a single
    // & marks the shortcut letter, and && is drawn as one ampersand.
    EXPECT_EQ(TRecentMenu::EntryText(2, "/daten/A&B/x.melv"), "&3  /daten/A&&B/x.melv");
}

TEST_F(DesktopSettingsTest, WindowPlaceAndDialogFolderAreRememberedOnClose) {
    form->setGeometry(70, 80, 1010, 620);
    // Read back rather than taken from the numbers above, because the window may not accept them
    // exactly. The new form has to match what was really shown.
    const QRect placed = form->geometry();
    QDir(dir.path()).mkdir("projekte");
    SaveAs(Path("projekte/anlage.melv"));
    EXPECT_EQ(form->Files().DialogFolder(), Path("projekte"));
    ASSERT_TRUE(form->close());

    // One window at a time: the sheets live in one shared workspace.
    form.reset();
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->size(), placed.size());
    EXPECT_EQ(form->geometry(), placed);
    EXPECT_EQ(form->Files().DialogFolder(), Path("projekte"));

    // A remembered folder that is gone leaves the dialogs at the working folder.
    QDir(Path("projekte")).removeRecursively();
    form.reset();
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->Files().DialogFolder(), QDir::currentPath());
}

// Stored lists edited by hand are cleaned when read.
TEST_F(DesktopSettingsTest, AStoredListIsCleanedWhenRead) {
    const QString a = Path("a.melv");
    {
        // The inner block ends the life of this object before the settings are read, and QSettings
        // writes its pending changes when it is destroyed.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, "Melvort", "Melvort");
        raw.setValue("projects/recent", QStringList{a, "", a, Path("b.melv")});
    }
    TDesktopSettings settings;
    // The empty entry and the second a are dropped, the order of the rest stays: {a, "", a, b}
    // becomes {a, b}.
    EXPECT_EQ(settings.RecentProjects(), (QStringList{a, Path("b.melv")}));
}

}  // namespace
}  // namespace melvort
