// Title strip widgets: the mode tab bar and the icon buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "elements/IconButton.h"
#include "elements/TabBar.h"
#include "properties/QtConvert.h"

using namespace melvort;

namespace {

// Five tabs of 100 px in a bar of 700 px: the last one ends at 505, which leaves bare bar on the
// right for the painting test. The first tab added is selected without a call of SelectTab.
class TabBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Bar = std::make_unique<TTabBar>();
        Bar->resize(700, 30);
        for (const char* caption :
             {"Ausführen", "Bearbeiten", "Konsole", "Terminal", "Schnittstelle"}) {
            Bar->AddTab(QString::fromUtf8(caption), 100);
        }
        Bar->show();
    }

    std::unique_ptr<TTabBar> Bar;
};

TEST_F(TabBarTest, TabsLieSideBySideFromTwo) {
    ASSERT_EQ(Bar->TabCount(), 5);
    EXPECT_EQ(Bar->ActiveIndex(), 0);
    for (int i = 0; i < 5; ++i) {
        // A step is the 100 px of a tab and a gap of 1 px. TabLeft gives the place without the
        // widening: for the selected tab 0 it is 2, while the widget starts at 0.
        EXPECT_EQ(Bar->TabLeft(i), 2 + 101 * i);
        EXPECT_EQ(Bar->Tab(i)->Index(), i);
        EXPECT_EQ(Bar->Tab(i)->Active(), i == 0);
    }
    EXPECT_EQ(Bar->Caption(0), QString::fromUtf8("Ausführen"));
    // Selected: 2 px wider on each side and up to the top; the others 4 px lower.
    EXPECT_EQ(Bar->Tab(0)->geometry(), QRect(0, 0, 104, 30));
    EXPECT_EQ(Bar->Tab(3)->geometry(), QRect(305, 4, 100, 26));
}

TEST_F(TabBarTest, SelectTab) {
    // The cases run on one bar and each starts from the tab the previous one left, so their order
    // matters: index 1 changes the first time and is ignored the second.
    struct Case {
        int index;
        bool changes;
    };
    // Starts on tab 0.
    for (const Case& c : {Case{0, false}, Case{-1, false}, Case{5, false}, Case{1, true},
                          Case{1, false}, Case{4, true}}) {
        SCOPED_TRACE(c.index);
        const int before = Bar->ActiveIndex();
        QSignalSpy spy(Bar.get(), &TTabBar::OnChange);
        Bar->SelectTab(c.index);
        const int now = c.changes ? c.index : before;
        EXPECT_EQ(spy.count(), c.changes ? 1 : 0);
        if (c.changes) {
            EXPECT_EQ(spy.front().front().toInt(), c.index);
        }
        EXPECT_EQ(Bar->ActiveIndex(), now);
        for (int i = 0; i < Bar->TabCount(); ++i) {
            EXPECT_EQ(Bar->Tab(i)->Active(), i == now) << "tab " << i;
            EXPECT_EQ(Bar->Tab(i)->y(), i == now ? 0 : 4) << "tab " << i;
        }
    }
}

TEST_F(TabBarTest, MousePressSelects) {
    QSignalSpy spy(Bar.get(), &TTabBar::OnChange);
    QTest::mousePress(Bar->Tab(3), Qt::LeftButton);
    QTest::mouseRelease(Bar->Tab(3), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().front().toInt(), 3);
    EXPECT_EQ(Bar->ActiveIndex(), 3);

    // The spy still holds the first signal, so a count of 1 means the press on the selected tab
    // sent nothing.
    QTest::mousePress(Bar->Tab(3), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(TabBarTest, TabPictures) {
    // Picture draws the size and state it is given, not the tab's own, so the unselected tab 1 can
    // be drawn selected below.
    const TTabElement* tab = Bar->Tab(1);
    const QImage normal = tab->Picture(QSize(100, 26), false);
    auto level = [&normal](int y) { return qRed(normal.pixel(3, y)); };
    // Rows below the top border: 9 rows from $F5 in steps of 3, then darker from $DC.
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(level(1 + r), 0xF5 - 3 * r) << "row " << r;
    }
    // The last of the nine rows is 0xF5 - 24 = 0xDD, so the second part continues one step darker.
    EXPECT_EQ(level(10), 0xDC);
    for (int y = 11; y < 25; ++y) {
        EXPECT_LT(level(y), level(y - 1)) << "row " << y;
    }
    EXPECT_EQ(normal.pixel(3, 5), normal.pixel(96, 5));  // grey, the same across
    for (QPoint border : {QPoint(0, 10), QPoint(50, 0), QPoint(99, 10), QPoint(3, 25)}) {
        EXPECT_EQ(FromQColor(normal.pixelColor(border)), 0x8F8F8Fu);
    }

    const QImage selected = tab->Picture(QSize(104, 30), true);
    EXPECT_EQ(selected.pixelColor(3, 5), QColor(Qt::white));
    EXPECT_EQ(selected.pixelColor(3, 29), QColor(Qt::white));  // open at the bottom
    // The side borders run down to the last row; only the stretch between them is open.
    for (QPoint border : {QPoint(0, 29), QPoint(50, 0), QPoint(103, 29)}) {
        EXPECT_EQ(FromQColor(selected.pixelColor(border)), 0x8F8F8Fu);
    }
}

TEST_F(TabBarTest, BarLineStopsUnderTheSelectedTab) {
    // grab draws the bar with its tabs. Column 650 is right of the last tab, column 5 under the
    // selected tab 0, and column 304 is the gap between tab 2, which ends at 303, and tab 3, which
    // starts at 305.
    const QImage img = Bar->grab().toImage();
    EXPECT_EQ(FromQColor(img.pixelColor(650, 29)), 0x8F8F8Fu);
    EXPECT_EQ(FromQColor(img.pixelColor(650, 10)), 0xC0C0C0u);
    EXPECT_EQ(img.pixelColor(5, 29), QColor(Qt::white));
    // Between two unselected tabs the bar shows.
    EXPECT_EQ(FromQColor(img.pixelColor(304, 10)), 0xC0C0C0u);
}

// ---------------------------------------------------------------------------------------

TEST(IconButtonTest, BackgroundFollowsTheMouse) {
    TIconButton button;
    button.SetColor(Rgb(1, 2, 3));
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    const QPoint at(10, 10);
    // No real pointer enters the button here, so the event is built by hand, with the same point
    // in button, window and screen coordinates. sendEvent delivers it before returning.
    QEnterEvent enter(at, button.mapTo(button.window(), at), button.mapToGlobal(at));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.Background(), Rgb(210, 237, 251));
    QTest::mousePress(&button, Qt::LeftButton, {}, at);
    EXPECT_EQ(button.Background(), Rgb(194, 231, 250));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    // After the release the pointer is still over the button, so the hover colour returns and the
    // set colour follows only on leaving.
    EXPECT_EQ(button.Background(), Rgb(210, 237, 251));
    EXPECT_EQ(clicked.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.Background(), Rgb(1, 2, 3));

    const QImage img = button.grab().toImage();
    EXPECT_EQ(FromQColor(img.pixelColor(15, 15)), Rgb(1, 2, 3));
}

TEST(IconButtonTest, TransparentColourIsCutFromThePicture) {
    TIconButton button;
    button.SetColor(Rgb(10, 20, 30));
    // RGB32 has no transparency of its own; the button cuts out the pixels that equal 192, 192,
    // 192 exactly, so the grey of 221 stays.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    picture.setPixelColor(1, 1, QColor(255, 0, 0));
    picture.setPixelColor(2, 2, QColor(221, 221, 221));
    button.SetPicture(picture);

    EXPECT_EQ(qAlpha(button.ShownPicture().pixel(0, 0)), 0);
    EXPECT_EQ(button.ShownPicture().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(button.ShownPicture().pixel(2, 2), qRgb(221, 221, 221));

    // Drawn at (1, 1): the silver pixels show the background.
    QImage img = button.grab().toImage();
    EXPECT_EQ(FromQColor(img.pixelColor(1, 1)), Rgb(10, 20, 30));
    EXPECT_EQ(FromQColor(img.pixelColor(2, 2)), Rgb(255, 0, 0));
    EXPECT_EQ(FromQColor(img.pixelColor(3, 3)), Rgb(221, 221, 221));

    // A new transparent colour is applied to the picture as it was set: the silver cut out before
    // is opaque again, so the button has to keep the original picture.
    button.SetAlpha(Rgb(221, 221, 221));
    EXPECT_EQ(qAlpha(button.ShownPicture().pixel(2, 2)), 0);
    EXPECT_EQ(button.ShownPicture().pixel(0, 0), qRgb(192, 192, 192));
}

// The caption serves the tool tip; the face shows the picture only, so nothing is drawn
// beside or instead of it.
TEST(IconButtonTest, FaceShowsThePictureOnly) {
    QImage blank(27, 27, QImage::Format_RGB32);
    blank.fill(QColor(192, 192, 192));  // all transparent
    // A fully cut-out picture and no picture at all must both leave the plain background, whatever
    // the caption.
    for (const QImage& picture : {blank, QImage()}) {
        for (const char* caption :
             {"Neu", "Öffnen", "Speichern unter", "Speichern", "Über Melvort"}) {
            SCOPED_TRACE(caption);
            TIconButton button;
            button.SetColor(Rgb(10, 20, 30));
            button.SetPicture(picture);
            button.SetCaption(QString::fromUtf8(caption));
            const QImage img = button.grab().toImage();
            int specks = 0;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    specks += FromQColor(img.pixelColor(x, y)) != Rgb(10, 20, 30);
                }
            }
            EXPECT_EQ(specks, 0) << "picture " << !picture.isNull();
        }
    }
}

}  // namespace
