// The window on the screen: the band shows every button whole at the default size, scrolls
// when the window is narrower, and the first window fits the screen at every scale.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdlib>
#include <string>

#include "MainFormFixture.h"
#include "ports/PortClass.h"
#include "support/ChildProgram.h"

namespace melvort::testing {
namespace {

QRect InBandOf(const QWidget& band, const QWidget* w) {
    return QRect(w->mapTo(&band, QPoint(0, 0)), w->size());
}

// The width a control needs for its text in its font: a push button its caption with room
// to both edges, a check box or label its size hint.
int NeededWidth(const QWidget* w) {
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        return b->fontMetrics().horizontalAdvance(b->text()) + 12;
    }
    if (auto* box = qobject_cast<const QCheckBox*>(w)) {
        return box->sizeHint().width();
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->fontMetrics().horizontalAdvance(label->text());
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->minimumSizeHint().width();
    }
    return 0;
}

QString TextOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text().isEmpty() ? b->toolTip() : b->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    return w->objectName();
}

class ScreenFitTest : public MainFormTest {
  protected:
    // Every labelled control of the shown band page, as the user sees it.
    std::vector<QWidget*> ShownControls() const {
        std::vector<QWidget*> shown;
        QWidget* page = form->Band->currentWidget();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            const bool labelled = qobject_cast<QAbstractButton*>(w) != nullptr ||
                                  qobject_cast<QLabel*>(w) != nullptr ||
                                  qobject_cast<QComboBox*>(w) != nullptr;
            if (labelled && w->isVisibleTo(page) && !TextOf(w).isEmpty()) {
                shown.push_back(w);
            }
        }
        return shown;
    }
    // The control's bounds in the band.
    QRect InBand(const QWidget* w) const {
        return QRect(w->mapTo(form->Band, QPoint(0, 0)), w->size());
    }
};

// At 954 x 509 nothing of any page is cut: every control lies wholly in the band and in
// its group, and is as wide as its measured text needs.
TEST_F(ScreenFitTest, AtTheDefaultSizeEveryButtonShowsWhole) {
    form->resize(954, 509);
    QApplication::processEvents();
    const QRect band = form->Band->rect();
    for (int page = 0; page < form->Band->count(); ++page) {
        SCOPED_TRACE(page);
        form->ModeBar->SelectTab(page);
        QApplication::processEvents();
        EXPECT_FALSE(form->Band->scrollLeft->isVisible());
        EXPECT_FALSE(form->Band->scrollRight->isVisible());
        int seen = 0;
        for (QWidget* w : ShownControls()) {
            SCOPED_TRACE(TextOf(w).toStdString());
            ++seen;
            EXPECT_TRUE(band.contains(InBand(w))) << InBand(w).x() << "+" << w->width();
            EXPECT_GE(w->width(), NeededWidth(w));
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
        }
        EXPECT_GT(seen, 3);
    }
    // The ones that were cut before.
    form->ModeBar->SelectTab(TPageBand::kEdit);
    for (QPushButton* b : {form->Band->channelList, form->Band->background}) {
        EXPECT_TRUE(band.contains(InBand(b))) << b->text().toStdString();
    }
    bool multi = false;
    for (QPushButton* b : form->Band->addButtons) {
        multi = multi || b->text() == QStringLiteral("Mehrfachzeitdiagramm");
    }
    EXPECT_TRUE(multi);
}

// Six port kinds, the registered ones and test-only ones up to six with captions as long as
// those planned: at the default size every add button is on the band, clear of the others,
// and its caption fits the room the button's style leaves for the label.
TEST_F(ScreenFitTest, SixPortKindsShowWholeAtTheDefaultSize) {
    TPortClasses six;
    RegisterPortClasses(six);
    const char* planned[] = {"Wiedergabe", "TCP-Verbindung", "Weitere Schnittstelle"};
    for (int i = 0; six.All().size() < 6; ++i) {
        six.Register(static_cast<TPortKind>(100 + i), "KXTEST" + std::to_string(i)).AddCaption =
            planned[i];
    }
    QStringList captions;
    for (const auto& portClass : six.All()) {
        captions << QString::fromStdString(portClass->AddCaption);
    }
    ASSERT_EQ(captions.size(), 6);
    form->resize(954, 509);
    form->Band->SetPortCaptions(captions);
    form->ModeBar->SelectTab(TPageBand::kInterface);
    QApplication::processEvents();
    EXPECT_FALSE(form->Band->scrollLeft->isVisible());
    EXPECT_FALSE(form->Band->scrollRight->isVisible());
    const QRect band = form->Band->rect();
    const std::vector<QPushButton*>& buttons = form->Band->portAddButtons;
    ASSERT_EQ(buttons.size(), 6u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = buttons[i];
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(band.contains(InBand(b))) << InBand(b).x() << "+" << b->width();
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()));
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect label = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_GE(label.width(), b->fontMetrics().horizontalAdvance(b->text()));
        EXPECT_GE(label.height(), b->fontMetrics().height());
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(b->geometry().intersects(buttons[j]->geometry())) << j;
        }
    }
}

// The add buttons keep today's least width and lie in two rows that do not overlap.
TEST_F(ScreenFitTest, AddButtonsInTwoRowsAtLeastTheirFormerWidth) {
    const auto& buttons = form->Band->addButtons;
    ASSERT_EQ(buttons.size(), 14u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->text().toStdString());
        EXPECT_GE(buttons[i]->width(), TPageBand::kAddButtonWidth);
        EXPECT_TRUE(buttons[i]->y() == buttons.front()->y() ||
                    buttons[i]->y() == buttons.back()->y());
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()));
        }
    }
}

// On every page that is wider than a narrow window the right arrow shows, whatever page was
// shown when the window became narrow.
TEST_F(ScreenFitTest, EveryPageTooWideForTheWindowShowsItsArrow) {
    TPageBand& band = *form->Band;
    form->ModeBar->SelectTab(TPageBand::kEdit);
    form->resize(700, 509);
    QApplication::processEvents();
    for (int page = 0; page < band.count(); ++page) {
        SCOPED_TRACE(page);
        form->ModeBar->SelectTab(page);
        QApplication::processEvents();
        const bool wide = TPageBand::ContentWidth(band.currentWidget()) > band.width();
        EXPECT_EQ(band.scrollRight->isVisible(), wide)
            << TPageBand::ContentWidth(band.currentWidget()) << " in " << band.width();
    }
}

// A narrow window scrolls the band: the arrows appear, and scrolled to its end the page shows
// its last control whole; back at the start the first one.
TEST_F(ScreenFitTest, ANarrowWindowScrollsTheBand) {
    form->resize(600, 509);
    form->ModeBar->SelectTab(TPageBand::kEdit);
    QApplication::processEvents();
    TPageBand& band = *form->Band;
    EXPECT_FALSE(band.scrollLeft->isVisible());
    ASSERT_TRUE(band.scrollRight->isVisible());
    for (int i = 0; i < 50 && band.scrollRight->isVisible(); ++i) {
        QTest::mouseClick(band.scrollRight, Qt::LeftButton);
    }
    EXPECT_FALSE(band.scrollRight->isVisible());
    EXPECT_TRUE(band.scrollLeft->isVisible());
    EXPECT_GT(band.Offset(), 0);
    const QRect background = InBandOf(band, band.background);
    EXPECT_TRUE(band.rect().contains(background));
    EXPECT_GT(band.background->width(), 0);
    // Wider again, nothing stays scrolled away.
    form->resize(1400, 509);
    QApplication::processEvents();
    EXPECT_EQ(band.Offset(), 0);
    EXPECT_FALSE(band.scrollLeft->isVisible());
    EXPECT_TRUE(band.rect().contains(InBandOf(band, band.editRemove)));
}

TEST(WindowFit, FittedSizeKeepsWhatFitsAndCutsWhatDoesNot) {
    const QSize frame = TMainForm::kFrameAllowance;
    struct Case {
        QSize wanted;
        QSize available;
        QSize expected;
    } cases[] = {
        {{954, 509}, {1920, 1040}, {954, 509}},
        {{954, 509}, {800, 470}, QSize(800, 470) - frame},  // 1600 x 1000 at scale 2, less a panel
        {{954, 509}, {954, 1000}, {954 - frame.width(), 509}},
        {{2000, 300}, {1280, 1000}, {1280 - frame.width(), 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMainForm::FittedSize(c.wanted, c.available), c.expected);
    }
}

// Run in a child test program at scale 2 on a 1600 x 1000 screen (see below); skipped
// otherwise.
TEST(WindowFit, ChildFirstWindowWithinTheScreen) {
    if (qEnvironmentVariable("MELVORT_SCALE_CHILD") != QStringLiteral("1")) {
        GTEST_SKIP() << "runs in the child program of FirstWindowAtScaleTwoFitsTheScreen";
    }
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    EXPECT_EQ(form.screen()->devicePixelRatio(), 2.0);
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " in "
        << available.width() << "x" << available.height();
    std::printf("WINDOW %dx%d\n", form.width(), form.height());
}

#ifdef MELVORT_SIM_PATH
TEST(WindowFit, FirstWindowAtScaleTwoFitsTheScreen) {
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath("screen.json");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1600, "height": 1000,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("MELVORT_SCALE_CHILD", "1");
    TChildProgram child;
    const bool started = child.Start(QCoreApplication::applicationFilePath(),
                                     {"--gtest_filter=WindowFit.ChildFirstWindowWithinTheScreen"});
    qputenv("QT_QPA_PLATFORM", platform);
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("MELVORT_SCALE_CHILD");
    ASSERT_TRUE(started);
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while ((child.Running() || output.isEmpty()) && waited.elapsed() < 60000) {
        output += child.ReadOutput(200);
    }
    output += child.ReadOutput(200);
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(output.contains("WINDOW ")) << output.toStdString();
}
#endif

}  // namespace
}  // namespace melvort::testing
