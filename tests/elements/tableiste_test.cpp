// Sheet tab strip: tab operations, their signals, arranging and scrolling, mouse, painting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "elements/TabLeiste.h"
#include "properties/QtConvert.h"

using namespace melvort;

namespace {

// A strip on screen (the offscreen platform), 400 x 20, recording its signals.
class TabLeisteTest : public ::testing::Test {
  protected:
    // The signals are connected after the strip has made its first tab, so the log starts empty.
    // One log for the four signals keeps their order to each other, which the delete cases
    // compare.
    void SetUp() override {
        Strip = std::make_unique<TTabLeiste>();
        Strip->resize(400, 20);
        Strip->show();
        QObject::connect(Strip.get(), &TTabLeiste::OnChange,
                         [this](int i) { Log.push_back("change " + std::to_string(i)); });
        QObject::connect(Strip.get(), &TTabLeiste::OnAdd, [this] { Log.push_back("add"); });
        QObject::connect(Strip.get(), &TTabLeiste::OnDelete,
                         [this](int i) { Log.push_back("delete " + std::to_string(i)); });
        QObject::connect(Strip.get(), &TTabLeiste::OnMove, [this](int a, int b) {
            Log.push_back("move " + std::to_string(a) + " " + std::to_string(b));
        });
    }

    // Tabs up to the count, the log cleared.
    void Tabs(int count) {
        // Adds tabs only; a strip with more has to be reset before. AddTab reports "add", hence
        // the clearing.
        while (Strip->TabCount() < count) {
            Strip->AddTab();
        }
        Log.clear();
    }

    std::vector<QString> Captions() const {
        std::vector<QString> out;
        for (int i = 0; i < Strip->TabCount(); ++i) {
            out.push_back(Strip->GetCaption(i));
        }
        return out;
    }

    QAction* MenuAction(const QString& text) const {
        for (QAction* a : Strip->Menu()->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }

    // Exactly the tab at ActiveIndex is marked, it lies over its left neighbour, and the
    // shown tabs follow each other without gaps.
    void ExpectConsistent() const {
        const TTabLeiste& s = *Strip;
        for (int i = 0; i < s.TabCount(); ++i) {
            EXPECT_EQ(s.Tab(i)->Active(), i == s.ActiveIndex()) << "tab " << i;
        }
        const int a = s.ActiveIndex();
        if (a > 0) {
            // Qt keeps child widgets in stacking order, so a later place in the list means on top.
            // Otherwise the left neighbour would cover the overlapping part of the selected tab.
            const QObjectList& z = s.children();
            EXPECT_GT(z.indexOf(s.Tab(a)), z.indexOf(s.Tab(a - 1)));
        }
        const int hh = s.HalfHeight();
        int x = s.LeftArrow()->width() + s.DummyWidth();
        // LastVisible is the last tab that fits. The one after it is shown too, partly under the
        // right arrow: with ten tabs and LastVisible 3, tabs 0 to 4 are shown. min stops this at
        // the last tab.
        const int lastShown = std::min(s.LastVisible() + 1, s.TabCount() - 1);
        for (int i = 0; i < s.TabCount(); ++i) {
            const TTab* t = s.Tab(i);
            const bool shown = i >= s.FirstVisible() && i <= lastShown;
            EXPECT_EQ(t->isVisibleTo(&s), shown) << "tab " << i;
            if (!shown) {
                continue;
            }
            // x is where an unselected tab would start. The selected one starts hh further left
            // and is hh wider, so its right edge does not move: at x = 121 with hh = 10 and a
            // short caption it covers 111 to 200, and the next starts at 201.
            EXPECT_EQ(t->x(), t->Active() ? x - hh : x) << "tab " << i;
            EXPECT_EQ(t->width(), s.TabWidth(i)) << "tab " << i;
            x = t->geometry().right() + 1;
        }
    }

    std::unique_ptr<TTabLeiste> Strip;
    std::vector<std::string> Log;
};

using Events = std::vector<std::string>;

TEST_F(TabLeisteTest, StartsWithOneSelectedTab) {
    EXPECT_EQ(Strip->TabCount(), 1);
    EXPECT_EQ(Strip->GetCaption(0), "Blatt 1");
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    EXPECT_EQ(Strip->TabColor(), 0xD2EAECu);
    EXPECT_FALSE(Strip->LeftArrow()->Active());
    EXPECT_FALSE(Strip->RightArrow()->Active());
    EXPECT_TRUE(Strip->Dummy()->AtStart());
    ExpectConsistent();
}

TEST_F(TabLeisteTest, MenuItems) {
    QStringList texts;
    for (QAction* a : Strip->Menu()->actions()) {
        // Separators get a mark of their own, so the comparison covers the grouping too.
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(texts, QStringList({"Neues Blatt", "Blatt Löschen", "-", "Nach Links", "Nach Rechts",
                                  "-", "Umbenennen"}));
}

TEST_F(TabLeisteTest, AddTabNamesByCountAndKeepsSelection) {
    Tabs(3);
    // The renamed tab 0 shows that a new name comes from the number of tabs and not from the
    // captions present.
    Strip->SetCaption(0, "Motor");
    Strip->SelectTab(1);
    Log.clear();

    MenuAction("Neues Blatt")->trigger();
    EXPECT_EQ(Log, Events({"add"}));
    EXPECT_EQ(Captions(), std::vector<QString>({"Motor", "Blatt 2", "Blatt 3", "Blatt 4"}));
    EXPECT_EQ(Strip->ActiveIndex(), 1);
    ExpectConsistent();

    // Deleting a middle tab leaves the other captions alone; the next name counts again.
    Strip->SetMenuTab(2);
    Strip->TabDelete();
    EXPECT_EQ(Captions(), std::vector<QString>({"Motor", "Blatt 2", "Blatt 4"}));
    Strip->AddTab();
    // Three tabs were left, so the fourth is called "Blatt 4", although a tab with that name
    // exists. Captions need not be unique; tabs are addressed by index.
    EXPECT_EQ(Strip->GetCaption(3), "Blatt 4");
}

TEST_F(TabLeisteTest, CaptionOutOfRange) {
    Tabs(2);
    // With two tabs, 2 is the first index past the end. Reading gives "-" and writing does
    // nothing.
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(Strip->GetCaption(index), "-") << index;
        Strip->SetCaption(index, "x");
    }
    EXPECT_EQ(Captions(), std::vector<QString>({"Blatt 1", "Blatt 2"}));
}

TEST_F(TabLeisteTest, SelectTab) {
    Tabs(3);
    struct Case {
        int index;
        bool changes;
    };
    // The selection carries over from case to case: it is 0 until the fourth case, then 2, then 1,
    // and PrevIndex must name the tab just left.
    for (const Case& c :
         {Case{0, false}, Case{-1, false}, Case{3, false}, Case{2, true}, Case{1, true}}) {
        const int before = Strip->ActiveIndex();
        Log.clear();
        Strip->SelectTab(c.index);
        if (c.changes) {
            EXPECT_EQ(Log, Events({"change " + std::to_string(c.index)}));
            EXPECT_EQ(Strip->ActiveIndex(), c.index);
            EXPECT_EQ(Strip->PrevIndex(), before);
        } else {
            EXPECT_TRUE(Log.empty()) << c.index;
            EXPECT_EQ(Strip->ActiveIndex(), before);
        }
        ExpectConsistent();
    }
}

TEST_F(TabLeisteTest, SelectedTabIsWiderAndOverlapsItsLeftNeighbour) {
    Tabs(3);
    const QRect before1 = Strip->Tab(1)->geometry();
    Strip->SelectTab(1);
    const int hh = Strip->HalfHeight();
    const QRect r0 = Strip->Tab(0)->geometry();
    const QRect r1 = Strip->Tab(1)->geometry();
    EXPECT_EQ(hh, 10);
    EXPECT_EQ(r1.left(), before1.left() - hh);
    EXPECT_EQ(r1.right(), before1.right());
    EXPECT_EQ(r0.right() + 1 - r1.left(), hh);
    // Both short captions give the minimum width, so the difference is hh alone: 80 and 90.
    EXPECT_EQ(r0.width(), r1.width() - hh);
}

TEST_F(TabLeisteTest, TabWidthFollowsBoldCaptionWithinLimits) {
    Tabs(2);
    const int hh = Strip->HalfHeight();
    // Widths are measured in bold for unselected tabs too, as for tab 1 here, so selecting a tab
    // adds hh and nothing for the font.
    QFont bold = Strip->font();
    bold.setBold(true);
    const QString mid = "Messwerte Motor";
    const int midWidth = QFontMetrics(bold).horizontalAdvance(mid) + hh + 6;
    // The middle caption has to lie between the limits of 80 and 200 with the font at hand,
    // otherwise its case would test a limit again.
    ASSERT_GT(midWidth, 80);
    ASSERT_LT(midWidth, 200);
    struct Case {
        QString caption;
        int width;
    };
    for (const Case& c :
         {Case{"", 80}, Case{"B", 80}, Case{mid, midWidth}, Case{QString(100, 'W'), 200}}) {
        Strip->SetCaption(1, c.caption);
        EXPECT_EQ(Strip->TabWidth(1), c.width) << c.caption.toStdString();
        EXPECT_EQ(Strip->TabWidth(0), 80 + hh);  // selected
        ExpectConsistent();
    }
}

TEST_F(TabLeisteTest, DeleteTab) {
    struct Case {
        int active;
        int menu;
        Events log;
        int activeAfter;
        std::vector<QString> captions;
    };
    // Deleting the selected tab first selects a neighbour, the left one, or the right one for tab
    // 0, and then reports the deletion. The "change" still counts with the old indices: deleting
    // tab 0 logs "change 1", after which that tab moves to 0. Deleting another tab to the left, as
    // with active 2 and menu 0, moves ActiveIndex from 2 to 1 without a "change", because the same
    // tab stays selected.
    const Case cases[] = {
        // The selected first tab: the second becomes current, then has index 0.
        {0, 0, {"change 1", "delete 0"}, 0, {"Blatt 2", "Blatt 3"}},
        {2, 2, {"change 1", "delete 2"}, 1, {"Blatt 1", "Blatt 2"}},
        {1, 1, {"change 0", "delete 1"}, 0, {"Blatt 1", "Blatt 3"}},
        {2, 0, {"delete 0"}, 1, {"Blatt 2", "Blatt 3"}},
        {0, 2, {"delete 2"}, 0, {"Blatt 1", "Blatt 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " menu " << c.menu);
        // Back to one tab first, so that each case has "Blatt 1" to "Blatt 3" whatever the last
        // one deleted.
        Strip->ResetTabs();
        Tabs(3);
        Strip->SelectTab(c.active);
        Strip->SetMenuTab(c.menu);
        Log.clear();
        MenuAction("Blatt Löschen")->trigger();
        EXPECT_EQ(Log, c.log);
        EXPECT_EQ(Strip->ActiveIndex(), c.activeAfter);
        EXPECT_EQ(Captions(), c.captions);
        // The menu tab no longer exists after the deletion, so the strip must not keep it.
        EXPECT_EQ(Strip->MenuTab(), nullptr);
        ExpectConsistent();
    }
}

TEST_F(TabLeisteTest, LastTabCannotBeDeleted) {
    Strip->SetMenuTab(0);
    Strip->TabDelete();
    EXPECT_EQ(Strip->TabCount(), 1);
    EXPECT_TRUE(Log.empty());
}

TEST_F(TabLeisteTest, MoveTab) {
    struct Case {
        int active;
        int menu;
        bool left;
        Events log;
        int activeAfter;
        std::vector<QString> captions;
    };
    // The log names the two places that were exchanged, the smaller first, so tab 1 to the left
    // and tab 0 to the right both give "move 0 1". ActiveIndex follows the selected tab: with
    // active 1 and menu 0 moved right it becomes 0. No "change" is sent for that, so a receiver
    // has to work it out from the move.
    const Case cases[] = {
        // The selected tab moves and stays selected.
        {1, 1, true, {"move 0 1"}, 0, {"Blatt 2", "Blatt 1", "Blatt 3"}},
        {1, 1, false, {"move 1 2"}, 2, {"Blatt 1", "Blatt 3", "Blatt 2"}},
        // The selected neighbour makes room.
        {0, 1, true, {"move 0 1"}, 1, {"Blatt 2", "Blatt 1", "Blatt 3"}},
        {1, 0, false, {"move 0 1"}, 0, {"Blatt 2", "Blatt 1", "Blatt 3"}},
        // Other tabs keep their index.
        {0, 2, true, {"move 1 2"}, 0, {"Blatt 1", "Blatt 3", "Blatt 2"}},
        // Nothing beyond the ends.
        {1, 0, true, {}, 1, {"Blatt 1", "Blatt 2", "Blatt 3"}},
        {1, 2, false, {}, 1, {"Blatt 1", "Blatt 2", "Blatt 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " menu " << c.menu
                                        << (c.left ? " left" : " right"));
        Strip->ResetTabs();
        Tabs(3);
        Strip->SelectTab(c.active);
        Strip->SetMenuTab(c.menu);
        Log.clear();
        MenuAction(c.left ? "Nach Links" : "Nach Rechts")->trigger();
        EXPECT_EQ(Log, c.log);
        EXPECT_EQ(Strip->ActiveIndex(), c.activeAfter);
        EXPECT_EQ(Captions(), c.captions);
        ExpectConsistent();
    }
}

TEST_F(TabLeisteTest, MoveWithOneTabDoesNothing) {
    Strip->SetMenuTab(0);
    Strip->MoveTabLeft();
    Strip->MoveTabRight();
    EXPECT_TRUE(Log.empty());
}

TEST_F(TabLeisteTest, RenameThroughTheEdit) {
    Tabs(3);
    Strip->SetMenuTab(1);
    MenuAction("Umbenennen")->trigger();
    QLineEdit* edit = Strip->RenameEdit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "Blatt 2");
    EXPECT_EQ(edit->geometry(), Strip->Tab(1)->geometry());
    EXPECT_FALSE(edit->hasFrame());

    edit->setText("Motorwerte");
    // Return takes the text over and closes the edit. A rename has no signal here, so the log
    // stays empty.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Captions(), std::vector<QString>({"Blatt 1", "Motorwerte", "Blatt 3"}));
    ExpectConsistent();
    EXPECT_TRUE(Log.empty());
}

TEST_F(TabLeisteTest, PressingATabEndsTheRename) {
    Tabs(2);
    Strip->SetMenuTab(0);
    Strip->RenameTab();
    Strip->RenameEdit()->setText("Neu");
    // One click does two things: it ends the edit on tab 0 with the text kept, and it selects tab
    // 1.
    QTest::mousePress(Strip->Tab(1), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseRelease(Strip->Tab(1), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(Strip->RenameEdit()->isVisible());
    EXPECT_EQ(Strip->GetCaption(0), "Neu");
    EXPECT_EQ(Strip->ActiveIndex(), 1);
}

TEST_F(TabLeisteTest, ResetTabs) {
    Tabs(4);
    Strip->SelectTab(2);
    Strip->SetCaption(0, "Motor");
    Log.clear();
    Strip->ResetTabs();
    EXPECT_EQ(Captions(), std::vector<QString>({"Blatt 1"}));
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    // A reset is silent, both for the deleted tabs and for the selection going from 2 to 0.
    EXPECT_TRUE(Log.empty());
    ExpectConsistent();
    Strip->AddTab();
    EXPECT_EQ(Strip->GetCaption(1), "Blatt 2");
}

TEST_F(TabLeisteTest, MouseClickSelectsUnlessMoved) {
    struct Case {
        QPoint move;
        bool selects;
    };
    // The limit of 10 px holds for each axis by itself: (10, -10) still counts as a click, 11
    // along one axis does not, nor does (-15, 3).
    for (const Case& c : {Case{{0, 0}, true}, Case{{10, -10}, true}, Case{{11, 0}, false},
                          Case{{0, 11}, false}, Case{{-15, 3}, false}}) {
        SCOPED_TRACE(testing::Message() << "move " << c.move.x() << "," << c.move.y());
        Strip->ResetTabs();
        Tabs(2);
        TTab* tab = Strip->Tab(1);
        const QPoint down(40, 10);
        QTest::mousePress(tab, Qt::LeftButton, {}, down);
        QTest::mouseMove(tab, down + c.move);
        QTest::mouseRelease(tab, Qt::LeftButton, {}, down + c.move);
        EXPECT_EQ(Strip->ActiveIndex(), c.selects ? 1 : 0);
        EXPECT_EQ(Log, c.selects ? Events({"change 1"}) : Events());
    }
}

TEST_F(TabLeisteTest, RightClickOpensTheMenuOnThatTab) {
    Tabs(3);
    QTest::mouseClick(Strip->Tab(2), Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(Strip->MenuTabIndex(), 2);
    EXPECT_TRUE(Strip->Menu()->isVisible());
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    // An open menu takes the mouse as a popup and would also upset the visibility check at the
    // end.
    Strip->Menu()->hide();

    // A right press moved away opens nothing.
    Strip->SetMenuTab(-1);
    QTest::mousePress(Strip->Tab(1), Qt::RightButton, {}, QPoint(40, 10));
    QTest::mouseMove(Strip->Tab(1), QPoint(60, 10));
    QTest::mouseRelease(Strip->Tab(1), Qt::RightButton, {}, QPoint(60, 10));
    EXPECT_EQ(Strip->MenuTab(), nullptr);
    EXPECT_FALSE(Strip->Menu()->isVisible());
}

// With the short captions every unselected tab is 80 wide: in 400 px four tabs fit after
// the left arrow (21) and the dummy (20), the fifth reaches under the right arrow.
TEST_F(TabLeisteTest, ScrollingThroughMoreTabsThanFit) {
    Tabs(10);
    for (int i = 1; i < 10; ++i) {
        ASSERT_EQ(Strip->TabWidth(i), 80) << "tab " << i;
    }
    struct View {
        int first;
        int last;
        bool left;
        bool right;
    };
    auto expectView = [this](const View& v) {
        EXPECT_EQ(Strip->FirstVisible(), v.first);
        EXPECT_EQ(Strip->LastVisible(), v.last);
        EXPECT_EQ(Strip->LeftArrow()->Active(), v.left);
        EXPECT_EQ(Strip->RightArrow()->Active(), v.right);
        EXPECT_EQ(Strip->Dummy()->AtStart(), v.first == 0);
        ExpectConsistent();
    };
    // 41 px for arrow and dummy and four tabs of 80 reach up to 361, a fifth up to 441, beyond the
    // 400.
    expectView({0, 3, false, true});

    // A page to the right, then up to the last tab.
    QTest::mouseClick(Strip->RightArrow(), Qt::LeftButton);
    expectView({4, 7, true, true});
    QTest::mouseClick(Strip->RightArrow(), Qt::LeftButton);
    // A full page would start at 8. The strip stops at 6, so that the last tab ends the view and
    // no empty room is left.
    expectView({6, 9, true, false});
    Strip->ScrollRight();
    expectView({6, 9, true, false});

    // The tab before the first shown one becomes the last shown one.
    QTest::mouseClick(Strip->LeftArrow(), Qt::LeftButton);
    // Tab 5 lies before the first shown tab 6, and as the last of four shown it gives 2 to 5.
    expectView({2, 5, true, true});
    Strip->ScrollLeft();
    expectView({0, 3, false, true});
    Strip->ScrollLeft();
    expectView({0, 3, false, true});
    EXPECT_TRUE(Log.empty());
}

// At 375 px four tabs still fit exactly as at 400 (the arranging allows 10 px under the
// right arrow, and the search for the first tab counts with the same allowance).
TEST_F(TabLeisteTest, SelectingAHiddenTabBringsItIn) {
    for (int width : {400, 375}) {
        SCOPED_TRACE(width);
        Strip->ResetTabs();
        Strip->resize(width, 20);
        Tabs(10);
        Strip->SelectTab(8);
        // Tab 8 becomes the last one that fits, with three before it: 8 - 3 = 5.
        EXPECT_EQ(Strip->FirstVisible(), 5);
        EXPECT_EQ(Strip->LastVisible(), 8);
        ExpectConsistent();

        // The dummy stands for the tabs on the left: a click selects the one before.
        Log.clear();
        QTest::mouseClick(Strip->Dummy(), Qt::LeftButton);
        // Tab 5 was the first shown, so tab 4 gets selected and becomes the first shown.
        EXPECT_EQ(Log, Events({"change 4"}));
        EXPECT_EQ(Strip->FirstVisible(), 4);
        ExpectConsistent();
    }
}

// Opening a project selects the last tab for every sheet it reads and then the first one:
// a tab left of the shown ones is brought in as well, as the first shown tab.
TEST_F(TabLeisteTest, SelectingATabLeftOfTheShownOnesBringsItIn) {
    const struct {
        int selected;
        int first;
    } cases[] = {{0, 0}, {2, 2}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        Strip->ResetTabs();
        Tabs(10);
        Strip->SelectTab(9);
        ASSERT_EQ(Strip->FirstVisible(), 6);
        Strip->SelectTab(c.selected);
        EXPECT_EQ(Strip->FirstVisible(), c.first);
        EXPECT_TRUE(Strip->Tab(c.selected)->isVisibleTo(Strip.get()));
        ExpectConsistent();
    }
}

TEST_F(TabLeisteTest, WideningShowsAllTabsAgain) {
    Tabs(6);
    Strip->ScrollRight();
    // Makes sure that tabs are hidden on the left, or the widening would prove nothing.
    ASSERT_GT(Strip->FirstVisible(), 0);
    Strip->resize(800, 20);
    // At 800 px all six fit (41 + 6 * 80 = 521), so the resize has to take back the scrolling as
    // well as show more on the right.
    EXPECT_EQ(Strip->FirstVisible(), 0);
    EXPECT_EQ(Strip->LastVisible(), 5);
    EXPECT_FALSE(Strip->RightArrow()->Active());
    ExpectConsistent();
}

TEST_F(TabLeisteTest, Painting) {
    Tabs(3);
    Strip->SelectTab(1);
    const TColor sheet = Rgb(200, 220, 240);
    // The selected tab takes this colour, to look like part of the sheet it joins; the unselected
    // ones stay 0xC0C0C0.
    Strip->SetTabColor(sheet);
    const QImage img = Strip->grab().toImage();
    const int h = Strip->height();
    auto colorAt = [&img](QPoint p) { return FromQColor(img.pixelColor(p)); };
    // The samples are taken close to the right end in row 3, below the top line, and close to the
    // left end in row h - 3, where the tab's edge leaves a part of its rectangle uncovered.
    const QRect t1 = Strip->Tab(1)->geometry();
    const QRect t2 = Strip->Tab(2)->geometry();

    EXPECT_EQ(colorAt({t1.right() - 3, 3}), sheet);
    EXPECT_EQ(colorAt({t2.right() - 3, 3}), 0xC0C0C0u);
    // Left of the selected tab's edge the neighbour shows through.
    EXPECT_EQ(colorAt({t1.left() + 2, h - 3}), 0xC0C0C0u);
    // Below the edge of an unselected tab lies the strip.
    EXPECT_EQ(colorAt({t2.left() + 1, h - 3}), 0xE4E4E4u);
    // The grey line along the top, except where the selected tab joins the sheet.
    EXPECT_EQ(colorAt({t2.right() - 3, 0}), 0x808080u);
    EXPECT_EQ(colorAt({t1.right() - 3, 0}), sheet);
}

}  // namespace
