// The time chart and the multi time chart: sampling into the hand-over, the flush with
// paging, zoom and unzoom, the reset, the properties and their section, and the csv export.
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>
#include <limits>

#include "core/ReplayTimeline.h"
#include "elements/ElementsFixture.h"
#include "instruments/ChartPlot.h"
#include "instruments/MultiTimeChart.h"
#include "instruments/TimeChart.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

class TimeChart : public ElementsTest {
  protected:
    void SetUp() override {
        ElementsTest::SetUp();
        askedFile = {};
        TChartElement::AskCsvFile = [this](QWidget*, const QString& proposed) {
            proposedFile = proposed;
            return askedFile;
        };
        TChartElement::ShowError = [this](QWidget*, const QString& text) { Messages << text; };
    }

    template <class T>
    T* Add() {
        return static_cast<T*>(Ws->Classes.Find(T::SectionName)->ElemCreate());
    }

    // Samples at every `periodMs` from `fromMs` up to `toMs`, as the sampling thread would.
    static void SampleRange(TChartElement* chart, uint64_t fromMs, uint64_t toMs,
                            uint64_t periodMs = 200) {
        for (uint64_t e = fromMs; e <= toMs; e += periodMs) {
            chart->Sample(e);
        }
    }

    static QCPRange TimeSpan(TChartElement* chart) { return chart->Plot()->xAxis->range(); }

    static QStringList MenuTexts(TChartElement* chart) {
        std::unique_ptr<QMenu> menu(chart->CreateContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions()) {
            texts << a->text();
        }
        return texts;
    }

    static void Trigger(TChartElement* chart, const QString& text) {
        std::unique_ptr<QMenu> menu(chart->CreateContextMenu());
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }

    static std::string ReadFile(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }

    QString askedFile;
    QString proposedFile;
    QTemporaryDir dir;
};

TEST_F(TimeChart, NewChartIsIdleWithItsDefaults) {
    auto* c = Add<TKXTimeChart>();
    EXPECT_EQ(c->GetWidth(), 300);
    EXPECT_EQ(c->GetHeight(), 200);
    EXPECT_EQ(c->GetPeriod(), 0.2);
    EXPECT_EQ(c->GetTMin(), 0);
    EXPECT_EQ(c->GetTMax(), 20);
    EXPECT_EQ(c->GetYMin(), 0);
    EXPECT_EQ(c->GetYMax(), 10);
    EXPECT_EQ(c->GetBckGndColor(), 0xF0F0F0u);
    EXPECT_EQ(c->GetCurveColor(0), 0x1C46F0u);
    EXPECT_TRUE(c->Streaming);
    EXPECT_TRUE(c->InDisplayList);
    EXPECT_FALSE(c->Timer().Active());
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));
    EXPECT_EQ(c->Plot()->geometry(), QRect(6, 6, 288, 188));
}

// A chart takes its sampling thread and the room for its samples when it first records, and
// the pictures of its plot only where it is seen: not on a hidden sheet, not under another
// chart.
TEST_F(TimeChart, TakesItsMemoryWhenItRecordsOrIsSeen) {
    auto* below = Add<TKXTimeChart>();
    auto* above = Add<TKXTimeChart>();
    TSheet* other = AddSheet();
    Ws->CurrentSheet = other;
    auto* hidden = Add<TKXMultiTimeChart>();
    Ws->CurrentSheet = First;
    QApplication::processEvents();
    Window->grab();
    for (TChartElement* c : std::initializer_list<TChartElement*>{below, above, hidden}) {
        EXPECT_EQ(c->Exchange().MemoryBytes(), 0u);
        EXPECT_FALSE(c->Timer().HasThread());
    }
    EXPECT_TRUE(above->Plot()->HasPaintBuffers());
    EXPECT_FALSE(below->Plot()->HasPaintBuffers());
    EXPECT_FALSE(hidden->Plot()->HasPaintBuffers());

    below->StreamStart();
    EXPECT_GT(below->Exchange().MemoryBytes(), 0u);
    EXPECT_TRUE(below->Timer().HasThread());
    below->StreamStop();

    // Brought into view, the plots draw at their first paint.
    below->raise();
    Window->grab();
    EXPECT_TRUE(below->Plot()->HasPaintBuffers());
    SheetChange(1);
    Window->grab();
    EXPECT_TRUE(hidden->Plot()->HasPaintBuffers());
}

TEST_F(TimeChart, PeriodIsClampedAndTakenAtStreamStart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double set, stored;
    } cases[] = {{0.001, 0.01}, {100, 60}, {0.5, 0.5}, {nan, 0.5}, {0.01, 0.01}, {60, 60}};
    auto* c = Add<TKXTimeChart>();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.set);
        c->SetPeriod(k.set);
        EXPECT_EQ(c->GetPeriod(), k.stored);
    }
    c->SetPeriod(0.25);
    EXPECT_EQ(c->Timer().Interval(), 200u);  // the running interval stays until StreamStart
    c->StreamStart();
    EXPECT_TRUE(c->Timer().Active());
    EXPECT_EQ(c->Timer().Interval(), 250u);
    c->StreamStop();
    EXPECT_FALSE(c->Timer().Active());
}

TEST_F(TimeChart, ScaleSettersFollowTheirRuleAndMoveTheView) {
    auto* c = Add<TKXTimeChart>();
    c->SetTMin(10);
    c->SetTMax(30);
    c->SetTMax(5);
    EXPECT_EQ(c->GetTMin(), -15);
    EXPECT_EQ(TimeSpan(c), QCPRange(-15, 5));
    c->SetYMax(-2);
    EXPECT_EQ(c->GetYMin(), -12);
    EXPECT_EQ(c->Plot()->yAxis->range(), QCPRange(-12, -2));
}

TEST_F(TimeChart, FlushMovesTheSamplesAndPagesAtTheEdge) {
    auto* c = Add<TKXTimeChart>();
    c->SetValue(3.5);
    SampleRange(c, 200, 20000);  // 100 samples: 20 s recorded
    c->Flush();
    EXPECT_EQ(c->Store().RowCount(), 100u);
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));
    c->Sample(20200);
    c->Flush();
    EXPECT_EQ(TimeSpan(c), QCPRange(20, 40));
    // Nothing waiting: no paging either.
    c->Flush();
    EXPECT_EQ(c->Store().RowCount(), 101u);

    std::vector<double> rows;
    c->Store().ForEachRow([&](const double* r) { rows.insert(rows.end(), r, r + 2); });
    EXPECT_DOUBLE_EQ(rows[0], 0.2);
    EXPECT_EQ(rows[1], 3.5);
    EXPECT_DOUBLE_EQ(rows[rows.size() - 2], 20.2);
}

TEST_F(TimeChart, FlushWaitsForTheFirstValueAtTheRefreshTick) {
    auto* c = Add<TKXTimeChart>();
    c->SetSource("#5");
    LeaveEditMode();
    Pass->CompileAll();
    SampleRange(c, 200, 1000);
    Pass->RefreshTick();
    EXPECT_EQ(c->Store().RowCount(), 0u);
    Receive("#5F7;");
    Pass->RefreshTick();
    EXPECT_EQ(c->Store().RowCount(), 5u);
    // The chart stays changed, so later samples arrive without new values.
    SampleRange(c, 1200, 1400);
    Pass->RefreshTick();
    EXPECT_EQ(c->Store().RowCount(), 7u);
}

// However short the tick, a chart draws itself at most once per tick, and not at all in a
// tick that brought no sample.
TEST_F(TimeChart, ReplotsAtMostOnceATick) {
    auto* c = Add<TKXTimeChart>();
    c->SetSource("#5");
    LeaveEditMode();
    Pass->CompileAll();
    Receive("#5F7;");
    QApplication::processEvents();
    int replots = 0;
    struct Case {
        uint64_t fromMs, toMs;  // the samples that arrive before the tick
        int expected;
    } cases[] = {{200, 200, 1}, {400, 4000, 1}, {1, 0, 0}, {4200, 4200, 1}};
    for (const Case& tick : cases) {
        SCOPED_TRACE(tick.fromMs);
        const int before = c->Plot()->Draws();
        SampleRange(c, tick.fromMs, tick.toMs);  // none when from > to
        Pass->RefreshTick();
        c->Flush();  // a second hand-over in the same turn of the event loop
        QApplication::processEvents();
        replots = c->Plot()->Draws() - before;
        EXPECT_EQ(replots, tick.expected);
    }
}

// New points within the page redraw only the curves' layer; the picture is the one a whole
// replot draws, also with the hover marker resting on the curve.
TEST_F(TimeChart, NewPointsWithinThePageLookAsAfterAWholeReplot) {
    auto* c = Add<TKXTimeChart>();
    c->SetSource("#5");
    LeaveEditMode();
    Pass->CompileAll();
    QApplication::processEvents();
    double v = 0;
    auto sampleUpTo = [&](uint64_t toMs) {
        for (uint64_t ms = c->Store().RowCount() * 200 + 200; ms <= toMs; ms += 200) {
            v += 0.7;
            c->SetValue(std::sin(v) * 5);
            c->Sample(ms);
        }
    };
    sampleUpTo(3000);
    Pass->RefreshTick();
    QApplication::processEvents();
    for (bool hover : {false, true}) {
        SCOPED_TRACE(hover);
        if (hover) {
            c->Plot()->ShowHover(QPointF(c->Plot()->width() / 3.0, c->Plot()->height() / 2.0));
        }
        const QCPRange time = c->Plot()->xAxis->range();
        sampleUpTo(hover ? 9000 : 6000);
        const int draws = c->Plot()->Draws();
        Pass->RefreshTick();
        QApplication::processEvents();
        ASSERT_EQ(c->Plot()->xAxis->range(), time);  // still the same page
        ASSERT_EQ(c->Plot()->Draws(), draws + 1);
        const QImage curvesOnly = c->Plot()->grab().toImage();
        c->Plot()->replot();
        EXPECT_EQ(curvesOnly, c->Plot()->grab().toImage());
    }
}

TEST_F(TimeChart, WhileZoomedPagingWaitsUntilTheZoomIsUndone) {
    auto* c = Add<TKXTimeChart>();
    c->Plot()->resize(288, 188);
    const QPoint centre(144, 94);
    QWheelEvent wheel(centre, c->Plot()->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c->Plot(), &wheel);
    ASSERT_TRUE(c->Plot()->Zoomed());
    const QCPRange zoomed = TimeSpan(c);
    EXPECT_LT(zoomed.size(), 20);

    for (uint64_t start = 200; start <= 60000; start += 2000) {  // three windows of recording
        SampleRange(c, start, start + 1800);
        c->Flush();
    }
    c->Sample(60200);
    c->Flush();
    EXPECT_EQ(TimeSpan(c), zoomed);
    EXPECT_DOUBLE_EQ(c->Paging().PendingShift(), 60);

    QTest::mouseDClick(c->Plot(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(c->Plot()->Zoomed());
    EXPECT_EQ(TimeSpan(c), QCPRange(60, 80));
}

// The rows of the store as (time, value) pairs, NaN where the line breaks.
std::vector<std::pair<double, double>> Rows(const TChartElement* chart) {
    std::vector<std::pair<double, double>> rows;
    chart->Store().ForEachRow([&](const double* r) { rows.emplace_back(r[0], r[1]); });
    return rows;
}

// Where the drawn line of curve 0 breaks: the times of its NaN points.
std::vector<double> DrawnBreaks(TChartElement* chart) {
    chart->Plot()->replot();
    std::vector<double> at;
    for (const QCPGraphData& d : *chart->Plot()->graph(0)->data()) {
        if (std::isnan(d.value)) {
            at.push_back(d.key);
        }
    }
    return at;
}

// While the device is lost the input keeps its last value, which must not be drawn as if it
// still came: one break at the first sample after the loss, nothing during it, and the time
// and the window run on.
TEST_F(TimeChart, WhileTheDeviceIsLostTheLineHasAGap) {
    auto* c = Add<TKXTimeChart>();
    c->SetValue(4);
    c->StreamStart();
    c->StreamStop();
    SampleRange(c, 200, 1000);
    c->Flush();
    c->DeviceLost();
    SampleRange(c, 1200, 25000);
    c->Flush();
    EXPECT_NEAR(c->Exchange().RecordedTime(), 25, 1e-9);
    EXPECT_EQ(TimeSpan(c), QCPRange(20, 40));  // paged on without a row since the loss
    c->DeviceBack();
    c->SetValue(6);
    SampleRange(c, 25200, 25400);
    c->Flush();
    const auto rows = Rows(c);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[4].second, 4);
    EXPECT_DOUBLE_EQ(rows[5].first, 1.2);
    EXPECT_TRUE(std::isnan(rows[5].second));
    EXPECT_DOUBLE_EQ(rows[6].first, 25.2);
    EXPECT_EQ(rows[6].second, 6);
    c->SetTMin(0);
    c->SetTMax(40);
    EXPECT_EQ(DrawnBreaks(c), std::vector<double>{1.2});
}

// While the sampler rests its ticks are repeats: the last sample's values at the tick's
// time, not what the input holds now (a value arriving wakes the sampler, which reads it at
// its next tick), and a device lost meanwhile still breaks the line and pages on.
TEST_F(TimeChart, ARepeatTakesTheLastSampleAgainAndKeepsTheGap) {
    auto* c = Add<TKXTimeChart>();
    c->SetValue(3);
    c->Sample(200);
    c->SetValue(5);
    c->Repeat(400);
    c->DeviceLost();
    c->Repeat(600);
    c->Repeat(800);
    c->DeviceBack();
    c->Repeat(1000);
    c->Flush();
    const auto rows = Rows(c);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::make_pair(0.2, 3.0));
    EXPECT_EQ(rows[1], std::make_pair(0.4, 3.0));
    EXPECT_DOUBLE_EQ(rows[2].first, 0.6);
    EXPECT_TRUE(std::isnan(rows[2].second));
    EXPECT_EQ(rows[3], std::make_pair(1.0, 3.0));
    EXPECT_NEAR(c->Exchange().RecordedTime(), 1.0, 1e-9);
}

// Time stands still while disconnected; after "Verbinden" the line starts anew at the same
// time instead of joining the last point of the former run.
TEST_F(TimeChart, AfterAReconnectTheLineBreaks) {
    const struct {
        const char* name;
        bool lostBeforeDisconnect;
    } cases[] = {{"Trennen, Verbinden", false}, {"lost, then Trennen, Verbinden", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto* c = Add<TKXTimeChart>();
        c->SetValue(2);
        c->StreamStart();  // the first run: nothing to break from
        SampleRange(c, 200, 400);
        if (k.lostBeforeDisconnect) {
            c->DeviceLost();
            c->Sample(600);
        }
        c->StreamStop();
        c->StreamStart();
        c->SetValue(8);
        SampleRange(c, 800, 1000);
        c->StreamStop();
        c->Flush();
        const auto rows = Rows(c);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_TRUE(std::isnan(rows[2].second));
        EXPECT_DOUBLE_EQ(rows[2].first, k.lostBeforeDisconnect ? 0.6 : 0.8);
        EXPECT_EQ(rows[3].second, 8);
        EXPECT_EQ(rows[3].first, 0.8);
        EXPECT_EQ(DrawnBreaks(c).size(), 1u);
        delete c;
    }
}

TEST_F(TimeChart, AResetLeavesNothingToBreakFrom) {
    auto* c = Add<TKXTimeChart>();
    c->StreamStart();
    SampleRange(c, 200, 400);
    c->StreamStop();
    ResetAllValues();
    c->StreamStart();
    SampleRange(c, 200, 400);
    c->StreamStop();
    c->Flush();
    EXPECT_EQ(Rows(c).size(), 2u);
    EXPECT_TRUE(DrawnBreaks(c).empty());
}

TEST_F(TimeChart, ContextMenuUnzoomsAndOffersCsvOnlyInRunMode) {
    auto* c = Add<TKXTimeChart>();
    EXPECT_EQ(MenuTexts(c), QStringList{"Ansicht zurücksetzen"});
    LeaveEditMode();
    EXPECT_EQ(MenuTexts(c),
              (QStringList{"Ansicht zurücksetzen", "Anhalten", "Als CSV speichern…"}));

    c->Plot()->xAxis->setRange(3, 4);
    c->Plot()->SetZoomed(true);
    Trigger(c, "Ansicht zurücksetzen");
    EXPECT_FALSE(c->Plot()->Zoomed());
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));
}

double LastDrawnTime(TChartElement* chart) {
    chart->Plot()->replot();
    const auto* data = chart->Plot()->graph(0)->data().data();
    return data->isEmpty() ? -1 : (data->constEnd() - 1)->key;
}

// "Anhalten" keeps the view and its curve as they were while the recording goes on; the
// user may zoom into what came before the pause; "Fortsetzen" shows the present page.
TEST_F(TimeChart, AnhaltenFreezesTheViewWhileRecordingGoesOn) {
    auto* c = Add<TKXTimeChart>();
    LeaveEditMode();
    c->SetValue(1);
    SampleRange(c, 200, 10000);
    Trigger(c, "Anhalten");  // takes the waiting samples first
    EXPECT_TRUE(c->Paused());
    EXPECT_EQ(MenuTexts(c),
              (QStringList{"Ansicht zurücksetzen", "Fortsetzen", "Als CSV speichern…"}));
    EXPECT_DOUBLE_EQ(LastDrawnTime(c), 10);
    SampleRange(c, 10200, 45000);
    Pass->RefreshTick();
    c->Flush();
    EXPECT_EQ(c->Store().RowCount(), 225u);
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));
    EXPECT_DOUBLE_EQ(LastDrawnTime(c), 10);
    EXPECT_EQ(c->Plot()->PointsDrawn(), 50u);

    c->Plot()->xAxis->setRange(8, 12);
    c->Plot()->SetZoomed(true);
    EXPECT_DOUBLE_EQ(LastDrawnTime(c), 10);
    Trigger(c, "Ansicht zurücksetzen");
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));  // the paused page
    EXPECT_TRUE(c->Paused());

    Trigger(c, "Fortsetzen");
    EXPECT_FALSE(c->Paused());
    EXPECT_EQ(TimeSpan(c), QCPRange(40, 60));
    EXPECT_DOUBLE_EQ(LastDrawnTime(c), 45);
    EXPECT_EQ(MenuTexts(c),
              (QStringList{"Ansicht zurücksetzen", "Anhalten", "Als CSV speichern…"}));

    Trigger(c, "Anhalten");
    ResetAllValues();  // a reset starts afresh, running
    EXPECT_FALSE(c->Paused());
    c->Sample(200);
    c->Flush();
    EXPECT_DOUBLE_EQ(LastDrawnTime(c), 0.2);
}

// The pixel of a point in the chart's plot.
QPointF PixelOf(TChartElement* chart, double time, double value) {
    return {chart->Plot()->xAxis->coordToPixel(time), chart->Plot()->yAxis->coordToPixel(value)};
}

void MoveMouse(QWidget* widget, const QPointF& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The marker takes the drawn point nearest to the mouse in pixels, of any shown curve, and
// never a break of the line; it says the time and the value with the unit.
TEST_F(TimeChart, HoverMarkerShowsTheNearestPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto* m = Add<TKXMultiTimeChart>();
    m->resize(400, 300);
    m->SetUnit("V");
    const double rows[] = {
        1, 1,   7,   0,   0,    //
        2, 5,   9,   0,   0,    //
        3, nan, nan, nan, nan,  // a break
        4, 2,   3,   0,   0,
    };
    for (const double* row = rows; row < rows + 20; row += 5) {
        m->SetValue(row[1]);
        m->SubInput(2)->SetValue(row[2]);
        m->SubInput(3)->SetValue(row[3]);
        m->SubInput(4)->SetValue(row[4]);
        if (std::isnan(row[1])) {
            m->DeviceLost();
            m->Sample(static_cast<uint64_t>(row[0] * 1000));
            m->DeviceBack();
        } else {
            m->Sample(static_cast<uint64_t>(row[0] * 1000));
        }
    }
    m->Flush();
    m->Plot()->replot();
    const struct {
        double time, value;  // where the mouse is
        int curve;
        double foundTime, foundValue;
    } cases[] = {
        {2.1, 4.8, 0, 2, 5}, {2.1, 8.5, 1, 2, 9}, {1.2, 7.2, 1, 1, 7}, {3.0, 5.0, 0, 2, 5},
        {3.8, 2.4, 0, 4, 2}, {15, 3.2, 1, 4, 3},  {0.1, 0.2, 2, 1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.time << " " << k.value);
        const auto found = m->Plot()->NearestPoint(PixelOf(m, k.time, k.value));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->Curve, k.curve);
        EXPECT_DOUBLE_EQ(found->Time, k.foundTime);
        EXPECT_EQ(found->Value, k.foundValue);
    }
    m->SetActive(2, false);  // a hidden curve is never found
    EXPECT_EQ(m->Plot()->NearestPoint(PixelOf(m, 2.1, 8.5))->Curve, 0);

    MoveMouse(m->Plot(), PixelOf(m, 2.1, 4.8));
    EXPECT_TRUE(m->Plot()->HoverRing()->visible());
    EXPECT_EQ(m->Plot()->HoverLabel()->text(), "2,00 s\n5 V");
    EXPECT_EQ(m->Plot()->HoverRing()->position->coords(), QPointF(2, 5));
    // New points under the resting mouse are taken at the next replot.
    MoveMouse(m->Plot(), PixelOf(m, 5, 0.3));
    EXPECT_EQ(m->Plot()->HoverLabel()->text(), "4,00 s\n0 V");
    m->SetValue(1.0 / 3);
    m->Sample(5000);
    m->Flush();
    m->Plot()->replot();
    EXPECT_EQ(m->Plot()->HoverLabel()->text(), "5,00 s\n0,333333 V");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m->Plot(), &leave);
    EXPECT_FALSE(m->Plot()->HoverRing()->visible());
    MoveMouse(m->Plot(), QPointF(1, 1));  // outside the curves' area
    EXPECT_FALSE(m->Plot()->HoverLabel()->visible());

    auto* empty = Add<TKXTimeChart>();
    empty->Plot()->replot();
    EXPECT_FALSE(empty->Plot()->NearestPoint(PixelOf(empty, 1, 1)).has_value());
}

// The right button's press starts a zoom rectangle, and its release goes to the menu: the
// menu ends that rectangle, or it would follow the mouse and zoom at the next click.
TEST_F(TimeChart, TheContextMenuEndsTheZoomRectangleItsPressBegan) {
    auto* c = Add<TKXTimeChart>();
    c->Plot()->resize(288, 188);
    c->Plot()->replot();
    bool asked = false;
    c->Plot()->OnContextMenu = [&](const QPoint&) { asked = true; };
    const QPointF at = PixelOf(c, 10, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, c->Plot()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(c->Plot(), &press);
    ASSERT_TRUE(c->Plot()->selectionRect()->isActive());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(),
                           c->Plot()->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(c->Plot(), &menu);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(c->Plot()->selectionRect()->isActive());
    MoveMouse(c->Plot(), PixelOf(c, 15, 8));
    EXPECT_FALSE(c->Plot()->Zoomed());
    EXPECT_EQ(TimeSpan(c), QCPRange(0, 20));
}

TEST_F(TimeChart, ResetClearsTheCurveAndRestartsTimeWithTheConfiguredWindow) {
    auto* c = Add<TKXTimeChart>();
    c->SetTMin(5);
    SampleRange(c, 200, 40000);
    c->Flush();
    c->Plot()->SetZoomed(true);
    c->Sample(40200);  // waiting, and dropped by the reset
    ResetAllValues();
    EXPECT_EQ(c->Store().RowCount(), 0u);
    EXPECT_EQ(c->Exchange().RecordedTime(), 0);
    EXPECT_FALSE(c->Plot()->Zoomed());
    EXPECT_EQ(TimeSpan(c), QCPRange(5, 20));
    c->Flush();
    EXPECT_EQ(c->Store().RowCount(), 0u);
}

// While a replay plays, both kinds of chart sample on the recording's time the replay's
// thread moves on, and a jump clears them as "Werte löschen" does.
TEST_F(TimeChart, DuringAReplayTheAxisShowsTheRecordingsSeconds) {
    std::vector<TChartElement*> charts{Add<TKXTimeChart>(), Add<TKXMultiTimeChart>()};
    for (TChartElement* c : charts) {
        c->SetValue(2.5);
        c->Plot()->SetZoomed(true);  // a replay's start ends the zoom, as a reset does
    }
    TReplayTimeline& timeline = TReplayTimeline::Instance();
    timeline.Begin(0);
    for (TChartElement* c : charts) {
        c->StreamStart();
        EXPECT_TRUE(c->Timer().Driven());
    }
    timeline.AdvanceTo(65'000'000);
    for (TChartElement* c : charts) {
        SCOPED_TRACE(c == charts[0] ? "Zeitdiagramm" : "Mehrfach-Zeitdiagramm");
        c->Flush();
        EXPECT_FALSE(c->Plot()->Zoomed());
        EXPECT_EQ(c->Store().RowCount(), 325u);  // 65 s at 0.2 s
        EXPECT_DOUBLE_EQ(c->Store().LastTime(), 65);
        EXPECT_EQ(TimeSpan(c), QCPRange(60, 80));
    }
    // A jump to 40 s: the window of 20 s before it comes again, and nothing from before.
    EXPECT_EQ(timeline.RefillMicros(), 20'000'000);
    timeline.Begin(20'000'000);
    timeline.AdvanceTo(40'000'000);
    for (TChartElement* c : charts) {
        SCOPED_TRACE(c == charts[0] ? "Zeitdiagramm" : "Mehrfach-Zeitdiagramm");
        c->Flush();
        EXPECT_EQ(c->Store().RowCount(), 100u);
        std::vector<double> times;
        c->Store().ForEachRow([&](const double* r) { times.push_back(r[0]); });
        EXPECT_DOUBLE_EQ(times.front(), 20.2);
        EXPECT_DOUBLE_EQ(times.back(), 40);
        EXPECT_EQ(TimeSpan(c), QCPRange(20, 40));
    }
    // "Werte löschen" during the replay keeps the window at the recording's place.
    ResetAllValues();
    timeline.AdvanceTo(41'000'000);
    charts[0]->Flush();
    EXPECT_EQ(charts[0]->Store().RowCount(), 5u);
    EXPECT_EQ(TimeSpan(charts[0]), QCPRange(40, 60));
    timeline.End();
    for (TChartElement* c : charts) {
        EXPECT_FALSE(c->Timer().Driven());
        c->StreamStop();
    }
}

TEST_F(TimeChart, ManyPointsAreDrawnReducedToThePlotWidth) {
    auto* c = Add<TKXTimeChart>();
    c->SetTMax(100000);
    c->SetPeriod(0.01);
    c->StreamStart();  // the running period counts the recorded time
    c->StreamStop();
    for (uint64_t e = 10; e <= 1'000'000; e += 10) {
        c->SetValue(std::sin(static_cast<double>(e) * 0.001));
        c->Sample(e);
        if (e % 4000 == 0) {
            c->Flush();
        }
    }
    c->Flush();
    c->Plot()->replot();
    EXPECT_EQ(c->Store().RowCount(), 100000u);
    EXPECT_LE(c->Plot()->PointsDrawn(),
              2u * static_cast<size_t>(c->Plot()->axisRect()->width()) + 2);
}

TEST_F(TimeChart, CaptionShowsNameUnitAndInputAboveThePlot) {
    auto* c = Add<TKXTimeChart>();
    c->SetDenom("Druck");
    c->SetUnit("bar");
    c->SetSource("#5");
    c->SetShowName(true);
    c->SetShowUnit(true);
    c->SetShowSource(true);
    EXPECT_EQ(c->CaptionLabel()->text(), "Druck in bar =#5");
    const int h = c->CaptionLabel()->height();
    EXPECT_GT(h, 0);
    EXPECT_EQ(c->Plot()->geometry(), QRect(6, 6 + h + 5, 288, 200 - 12 - h - 6));
    c->SetShowName(false);
    c->SetShowUnit(false);
    c->SetShowSource(false);
    EXPECT_FALSE(c->CaptionLabel()->isVisibleTo(c));
    EXPECT_EQ(c->Plot()->geometry(), QRect(6, 6, 288, 188));
}

TEST_F(TimeChart, AxesAreLabelledWithSecondsAndTheUnit) {
    for (TChartElement* c :
         std::initializer_list<TChartElement*>{Add<TKXTimeChart>(), Add<TKXMultiTimeChart>()}) {
        EXPECT_EQ(c->Plot()->xAxis->label(), "s");
        EXPECT_EQ(c->Plot()->yAxis->label(), "");
        c->SetUnit("°C");
        EXPECT_EQ(c->Plot()->yAxis->label(), "°C");
        c->SetUnit("");
        EXPECT_EQ(c->Plot()->yAxis->label(), "");
    }
}

TEST_F(TimeChart, SectionWritesItsKeysInOrderAndReadsBack) {
    auto* c = Add<TKXTimeChart>();
    c->SetDenom("T");
    c->SetSource("#5*2");
    c->SetLeft(10);
    c->SetTop(20);
    c->SetPeriod(0.5);
    c->SetTMin(100);
    c->SetTMax(200);
    c->SetYMin(-5);
    c->SetTimeDivisions(4);
    c->SetCurveColor(0, 0x123456);
    c->SetCurveBackColor(0xEEEEEE);
    c->SetShowSource(true);
    const std::string text = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*c->FileSet(), *c); });
    const char* keys[] = {"KXTIMECHART\r\n",
                          "denom \"T\"",
                          "source \"#5*2\"",
                          "unit",
                          "position x=10 y=20",
                          "size x=300 y=200",
                          "showName false",
                          "showSource true",
                          "showUnit false",
                          "dutycycle 0,5",
                          "scaleTMin 100",
                          "scaleTMax 200",
                          "scaleYMin -5",
                          "scaleYMax 10",
                          "spacing x=4 y=5",
                          "bckGndColor $00F0F0F0",
                          "curveBackColor $00EEEEEE",
                          "curveColor $00123456",
                          "frameColor $00C0C0C0",
                          "framewidth 6"};
    size_t at = 0;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }

    delete c;
    Files.LoadText(text);
    ASSERT_EQ(Elements().size(), 1u);
    auto* loaded = static_cast<TKXTimeChart*>(Elements()[0]);
    EXPECT_EQ(loaded->GetTMin(), 100);
    EXPECT_EQ(loaded->GetTMax(), 200);
    EXPECT_EQ(loaded->GetPeriod(), 0.5);
    EXPECT_EQ(TimeSpan(loaded), QCPRange(100, 200));
    EXPECT_EQ(Files.SaveText([&](TFileLoad& f) { f.WriteSet(*loaded->FileSet(), *loaded); }), text);

    auto* copy = static_cast<TKXTimeChart*>(loaded->Clone());
    EXPECT_EQ(copy->GetLeft(), 0);
    EXPECT_EQ(copy->GetSource(), "#5*2");
    EXPECT_EQ(copy->GetTMin(), 100);
    EXPECT_EQ(copy->GetCurveColor(0), 0x123456u);
}

TEST_F(TimeChart, CsvHoldsEveryPointInTheRecorderForm) {
    auto* c = Add<TKXTimeChart>();
    LeaveEditMode();
    c->SetValue(12.5);
    c->Sample(400);
    c->SetValue(12.6);
    c->Sample(800);
    c->Flush();
    c->SetValue(13);
    c->Sample(1200);  // still waiting: the export flushes first
    askedFile = dir.filePath("kurve.csv");
    Trigger(c, "Als CSV speichern…");
    EXPECT_EQ(ReadFile(askedFile),
              "sep=;\r\nZeit;Eingang;\r\n0,40;12,5;\r\n0,80;12,6;\r\n1,20;13;\r\n");
    EXPECT_TRUE(Messages.isEmpty());

    askedFile = dir.path();  // a folder cannot be written as a file
    Trigger(c, "Als CSV speichern…");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Fehler beim Speichern"));

    askedFile.clear();  // cancelled
    Trigger(c, "Als CSV speichern…");
    EXPECT_EQ(Messages.size(), 1);
}

// The offered name is the chart's, in the project's folder; the header names the input as
// the multi time chart's does; a name typed without a suffix gets ".csv".
TEST_F(TimeChart, CsvIsOfferedUnderTheChartsNameWithAHeader) {
    Editor.SetProjectDirHooks([this] { return dir.path() + "/"; },
                              [](const QString& name) { return name; });
    auto* c = Add<TKXTimeChart>();
    auto* m = Add<TKXMultiTimeChart>();
    LeaveEditMode();
    c->SetSource("#5*2");
    c->SetValue(1);
    c->Sample(200);
    const struct {
        TChartElement* chart;
        const char* denom;
        QString proposed;
    } names[] = {
        {c, "Druck", "Druck.csv"},
        {c, "", "Zeitdiagramm.csv"},
        {m, "", "Mehrfach-Zeitdiagramm.csv"},
        {c, "  ../Temp: 1/2 ", "_Temp_ 1_2.csv"},
        {c, "...", "Zeitdiagramm.csv"},
    };
    for (const auto& k : names) {
        SCOPED_TRACE(k.denom);
        k.chart->SetDenom(k.denom);
        askedFile.clear();
        Trigger(k.chart, "Als CSV speichern…");
        EXPECT_EQ(proposedFile, dir.filePath(k.proposed));
    }

    const struct {
        const char* typed;
        const char* written;
    } typed[] = {{"kurve", "kurve.csv"},
                 {"kurve.", "kurve.csv"},
                 {"kurve.txt", "kurve.txt"},
                 {"a.b/kurve", "a.b/kurve.csv"},
                 {"kurve.csv", "kurve.csv"}};
    ASSERT_TRUE(QDir(dir.path()).mkpath("a.b"));
    for (const auto& k : typed) {
        SCOPED_TRACE(k.typed);
        askedFile = dir.filePath(k.typed);
        Trigger(c, "Als CSV speichern…");
        EXPECT_EQ(ReadFile(dir.filePath(k.written)), "sep=;\r\nZeit;#5*2;\r\n0,20;1;\r\n");
    }
    EXPECT_TRUE(Messages.isEmpty());
    Editor.SetProjectDirHooks(nullptr, nullptr);
}

TEST_F(TimeChart, ListingRowsEditTheChart) {
    auto* c = Add<TKXTimeChart>();
    Editor.ShowListing(c->GetListing(), c);
    ASSERT_TRUE(Messages.isEmpty());
    TEEERealFeld* period = nullptr;
    TEEERealPaar* time = nullptr;
    for (TEEEintrag* entry : Editor.ShownListing()->Entries) {
        if (auto* r = dynamic_cast<TEEERealFeld*>(entry)) {
            period = r;
        }
        if (auto* r = dynamic_cast<TEEERealPaar*>(entry);
            r && r->TitleLabel->text() == "Zeitskala X") {
            time = r;
        }
    }
    ASSERT_NE(period, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(period->TitleLabel->text(), "Abtastperiode/Sek");
    period->Edit->setText("0,001");
    period->Edit->FinishEditing();
    EXPECT_EQ(c->GetPeriod(), 0.01);
    EXPECT_EQ(period->Edit->text(), "0,01");
    time->FirstEdit->setText("10");
    time->FirstEdit->FinishEditing();
    time->SecondEdit->setText("5");
    time->SecondEdit->FinishEditing();
    EXPECT_EQ(c->GetTMin(), -5);
    EXPECT_EQ(time->FirstEdit->text(), "-5");
}

TEST_F(TimeChart, DeletingARecordingChartStopsItsThread) {
    auto* c = Add<TKXTimeChart>();
    c->SetPeriod(0.01);
    c->StreamStart();
    delete c;  // joins the sampling thread; a hang fails by the test's time-out
    EXPECT_TRUE(Elements().empty());
}

using MultiTimeChart = TimeChart;

TEST_F(MultiTimeChart, RecordsFourInputsWithTheirDefaults) {
    auto* m = Add<TKXMultiTimeChart>();
    EXPECT_EQ(m->GetInput(1), "#5");
    EXPECT_EQ(m->GetInput(2), "#5+2");
    EXPECT_EQ(m->GetInput(3), "#5+4");
    EXPECT_EQ(m->GetInput(4), "#5+6");
    EXPECT_EQ(Elements().size(), 4u);  // the chart and its three inputs
    LeaveEditMode();
    Pass->CompileAll();
    Receive("#5F1;");
    m->Sample(100);
    m->Sample(200);
    Pass->RefreshTick();
    std::vector<double> rows;
    m->Store().ForEachRow([&](const double* r) { rows.insert(rows.end(), r, r + 5); });
    EXPECT_EQ(rows, (std::vector<double>{0.1, 1, 3, 5, 7, 0.2, 1, 3, 5, 7}));
}

// New points within the page draw only the columns they change. After many such draws the
// picture is still the one a whole replot draws: with a few rows per pixel, with many that
// the store reduces, with breaks in a line, the legend and the hover marker.
TEST_F(MultiTimeChart, ChangedColumnsLookAsAfterAWholeReplot) {
    // A row every 200 ms on a plot about 270 pixels wide.
    const struct {
        const char* name;
        double pageSeconds;
        bool gaps;
        bool legend;
        bool hover;
    } cases[] = {
        // clang-format off
        {"sparse",                    20,   false, false, false},
        {"a few rows per pixel",      200,  false, false, false},
        {"reduced by the store",      1000, false, true,  false},
        {"with breaks",               20,   true,  false, false},
        {"hover resting, legend",     20,   false, true,  true},
        // clang-format on
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto* m = Add<TKXMultiTimeChart>();
        m->SetWidth(300);
        m->SetHeight(200);
        m->SetShowLegend(tc.legend);
        m->SetTMax(tc.pageSeconds);
        LeaveEditMode();
        Pass->CompileAll();
        QApplication::processEvents();
        uint64_t ms = 0;
        double v = 0;
        auto sample = [&](int rows) {
            for (int row = 0; row < rows; ++row) {
                ms += 200;
                v += 0.37;
                const bool gap = tc.gaps && (ms / 200) % 7 == 0;
                m->SetValue(gap ? std::numeric_limits<double>::quiet_NaN() : std::sin(v) * 5);
                for (int k = 2; k <= 4; ++k) {
                    m->SubInput(k)->SetValue(std::cos(v * k) * 4);
                }
                m->Sample(ms);
            }
        };
        sample(static_cast<int>(tc.pageSeconds * 5 / 4));  // a quarter of the page
        Pass->RefreshTick();
        QApplication::processEvents();
        if (tc.hover) {
            m->Plot()->ShowHover(QPointF(m->Plot()->width() / 3.0, m->Plot()->height() / 2.0));
        }
        const QCPRange time = m->Plot()->xAxis->range();
        const int partial = m->Plot()->PartialDraws();
        for (int tick = 0; tick < 30; ++tick) {
            sample(1 + tick % 3);
            Pass->RefreshTick();
            QApplication::processEvents();
        }
        ASSERT_EQ(m->Plot()->xAxis->range(), time);  // still the same page
        EXPECT_GE(m->Plot()->PartialDraws(), partial + 20);
        const QImage changedColumns = m->Plot()->grab().toImage();
        m->Plot()->replot();
        EXPECT_EQ(changedColumns, m->Plot()->grab().toImage());
        delete m;
        EnterEditMode();
    }
}

TEST_F(MultiTimeChart, InactiveCurveIsHiddenButStillRecorded) {
    auto* m = Add<TKXMultiTimeChart>();
    m->SetActive(3, false);
    EXPECT_FALSE(m->Plot()->graph(2)->visible());
    EXPECT_TRUE(m->Plot()->graph(1)->visible());
    m->SubInput(3)->SetValue(4.5);
    m->Sample(200);
    m->Flush();
    std::vector<double> rows;
    m->Store().ForEachRow([&](const double* r) { rows.insert(rows.end(), r, r + 5); });
    EXPECT_EQ(rows[3], 4.5);
    m->SetActive(3, true);
    EXPECT_TRUE(m->Plot()->graph(2)->visible());
}

TEST_F(MultiTimeChart, AValueOnAnyInputLetsTheSamplesReachTheChart) {
    auto* m = Add<TKXMultiTimeChart>();
    LeaveEditMode();
    Pass->CompileAll();
    m->Sample(200);
    Pass->RefreshTick();
    EXPECT_EQ(m->Store().RowCount(), 0u);
    m->SetInput(2, "#9");
    Pass->CompileAll();
    Receive("#9F2;");
    Pass->RefreshTick();
    EXPECT_EQ(m->Store().RowCount(), 1u);
}

// A recording chart whose inputs keep still lets its sampling thread sleep, and still
// pages on: each flush brings the samples since the last one with the values they had. A
// value on any of the four inputs wakes the thread, which then samples it.
TEST_F(MultiTimeChart, AtRestTheSamplerSleepsUntilAnyInputChanges) {
    auto* m = Add<TKXMultiTimeChart>();
    m->SetPeriod(0.01);
    m->StreamStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->Timer().Resting(); }, 5000));
    auto lastRow = [m] {
        std::vector<double> row;
        m->Store().ForEachRow([&](const double* r) { row.assign(r, r + 5); });
        return row;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m->Flush();
            return m->Store().RowCount() >= 5;
        },
        5000));
    EXPECT_TRUE(m->Timer().Resting());
    // The thread read at most the first two samples itself, at the time it woke; the
    // repeated ones lie on the period's grid.
    std::vector<double> times;
    m->Store().ForEachRow([&](const double* r) { times.push_back(r[0]); });
    for (size_t i = 3; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], 0.01, 1e-9) << "row " << i;
    }
    for (int k = 1; k <= TKXMultiTimeChart::kCurves; ++k) {
        SCOPED_TRACE(k);
        TKXElement* input = k == 1 ? static_cast<TKXElement*>(m) : m->SubInput(k);
        input->SetValue(10 + k);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                m->Flush();
                return lastRow()[static_cast<size_t>(k)] == 10 + k;
            },
            5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->Timer().Resting(); }, 5000));
    }
    m->StreamStop();
}

TEST_F(MultiTimeChart, CompileStateCombinesTheFourInputs) {
    const struct {
        const char* inputs[4];
        TColor expected;
    } cases[] = {
        {{"", "", "", ""}, TKXElement::EmptyColor},
        {{"#1", "#2", "", "#4"}, TKXElement::CompiledColor},
        {{"", "#2", "", ""}, TKXElement::CompiledColor},
        {{"#1", "#2+", "", ""}, TKXElement::FailedColor},
        {{"(", "", "", ""}, TKXElement::FailedColor},
    };
    auto* m = Add<TKXMultiTimeChart>();
    LeaveEditMode();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.inputs[0]);
        for (int i = 1; i <= 4; ++i) {
            m->SetInput(i, k.inputs[i - 1]);
        }
        Pass->CompileAll();
        m->ShowCompileState();
        EXPECT_EQ(m->PenColor(), k.expected);
    }
}

TEST_F(MultiTimeChart, SectionCarriesTheFourInputsAndReadsBack) {
    auto* m = Add<TKXMultiTimeChart>();
    m->SetInput(3, "#7*2");
    m->SetActive(2, false);
    m->SetCurveColor(3, 0x00FF00);
    m->SetTMax(60);
    const std::string text = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*m->FileSet(), *m); });
    const char* keys[] = {"KXMULTITIMECHART\r\n",
                          "denom",
                          "source1 \"#5\"",
                          "source2 \"#5+2\"",
                          "source3 \"#7*2\"",
                          "source4 \"#5+6\"",
                          "unit",
                          "position",
                          "size x=300 y=200",
                          "showName false",
                          "showUnit false",
                          "source1Active true",
                          "source2Active false",
                          "source3Active true",
                          "source4Active true",
                          "dutycycle 0,2",
                          "scaleTMin 0",
                          "scaleTMax 60",
                          "scaleYMin 0",
                          "scaleYMax 10",
                          "spacing x=5 y=5",
                          "bckGndColor",
                          "curveBackColor",
                          "curve1Color $001C46F0",
                          "curve2Color",
                          "curve3Color",
                          "curve4Color $0000FF00",
                          "frameColor",
                          "framewidth 6"};
    size_t at = 0;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
    EXPECT_EQ(text.find("KXMULTITIMECHART", 1), std::string::npos);

    delete m;
    EXPECT_TRUE(Elements().empty());
    Files.LoadText(text);
    ASSERT_EQ(Elements().size(), 4u);
    auto* loaded = static_cast<TKXMultiTimeChart*>(Elements()[0]);
    EXPECT_EQ(loaded->GetInput(3), "#7*2");
    EXPECT_FALSE(loaded->GetActive(2));
    EXPECT_FALSE(loaded->Plot()->graph(1)->visible());
    EXPECT_EQ(Files.SaveText([&](TFileLoad& f) { f.WriteSet(*loaded->FileSet(), *loaded); }), text);
    auto* copy = static_cast<TKXMultiTimeChart*>(loaded->Clone());
    EXPECT_EQ(copy->GetInput(3), "#7*2");
    EXPECT_EQ(copy->GetCurveColor(3), 0x00FF00u);
}

QStringList LegendNames(TChartElement* chart) {
    QStringList names;
    QCPLegend* legend = chart->Plot()->legend;
    for (int i = 0; i < legend->itemCount(); ++i) {
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
            names << item->plottable()->name();
        }
    }
    return names;
}

TEST_F(MultiTimeChart, LegendNamesTheShownCurves) {
    auto* m = Add<TKXMultiTimeChart>();
    EXPECT_TRUE(m->GetShowLegend());
    EXPECT_TRUE(m->Plot()->legend->visible());
    EXPECT_EQ(LegendNames(m), (QStringList{"#5", "#5+2", "#5+4", "#5+6"}));
    m->SetInput(2, "");
    m->SetInput(3, "#7*2");
    m->SetActive(4, false);
    EXPECT_EQ(LegendNames(m), (QStringList{"#5", "Eingang 2", "#7*2"}));
    m->SetActive(4, true);
    EXPECT_EQ(LegendNames(m).last(), "#5+6");  // back in its place
    for (int k = 1; k <= 4; ++k) {
        m->SetActive(k, false);
    }
    EXPECT_FALSE(m->Plot()->legend->visible());  // no empty box
    EXPECT_TRUE(m->GetShowLegend());
    for (int k = 1; k <= 4; ++k) {
        m->SetActive(k, true);
    }
    EXPECT_TRUE(m->Plot()->legend->visible());
    m->SetShowLegend(false);
    EXPECT_FALSE(m->Plot()->legend->visible());

    Editor.ShowListing(m->GetListing(), m);
    TEEEAuswahlFeld* row = nullptr;
    for (TEEEintrag* entry : Editor.ShownListing()->Entries) {
        if (auto* r = dynamic_cast<TEEEAuswahlFeld*>(entry);
            r && r->TitleLabel->text() == "Legende") {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->Check->isChecked());
    row->Check->click();
    EXPECT_TRUE(m->GetShowLegend());
}

// The names stand in one row while they fit beside each other, else in as many columns as
// fit; a change of the names or of the width is measured again.
TEST_F(MultiTimeChart, LegendWrapsToThePlotsWidth) {
    auto* m = Add<TKXMultiTimeChart>();
    m->SetWidth(700);
    m->Plot()->replot();
    EXPECT_EQ(m->Plot()->legend->wrap(), 4);
    for (int k = 1; k <= 4; ++k) {
        m->SetInput(k, "#1" + std::to_string(k) + "*#20+#30*#40+#50+#60*#70+#80-#90/#99");
    }
    m->Plot()->replot();
    const int wide = m->Plot()->legend->wrap();
    EXPECT_LT(wide, 4);
    m->SetWidth(200);
    m->Plot()->replot();
    EXPECT_LT(m->Plot()->legend->wrap(), wide);
    EXPECT_GE(m->Plot()->legend->wrap(), 1);
}

// New charts show the legend; files from before it have no key and load without one, and a
// chart without legend saves exactly as such a file did.
TEST_F(MultiTimeChart, LegendKeyRoundTrip) {
    auto* m = Add<TKXMultiTimeChart>();
    const auto save = [this](TKXElement* e) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*e->FileSet(), *e); });
    };
    const std::string withLegend = save(m);
    EXPECT_NE(withLegend.find("showUnit false\r\nshowLegend true\r\nsource1Active"),
              std::string::npos);
    m->SetShowLegend(false);
    const std::string without = save(m);
    EXPECT_EQ(without.find("showLegend"), std::string::npos);
    delete m;

    const struct {
        std::string text;
        bool legend;
    } cases[] = {{without, false}, {withLegend, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Files.LoadText(c.text);
        ASSERT_EQ(Elements().size(), 4u);
        auto* loaded = static_cast<TKXMultiTimeChart*>(Elements()[0]);
        EXPECT_EQ(loaded->GetShowLegend(), c.legend);
        EXPECT_EQ(save(loaded), c.text);
        auto* copy = static_cast<TKXMultiTimeChart*>(loaded->Clone());
        EXPECT_EQ(copy->GetShowLegend(), c.legend);
        delete copy;
        delete loaded;
    }
}

TEST_F(MultiTimeChart, CsvHasAColumnPerCurveUnderAHeader) {
    auto* m = Add<TKXMultiTimeChart>();
    m->SetInput(4, "if(#8>0;1;0)");
    m->SetValue(1);
    m->Sample(250);
    askedFile = dir.filePath("multi.csv");
    ASSERT_TRUE(m->SaveCsv(askedFile));
    EXPECT_EQ(ReadFile(askedFile),
              "sep=;\r\nZeit;#5;#5+2;#5+4;\"if(#8>0;1;0)\";\r\n0,25;1;0;0;0;\r\n");
}

}  // namespace
}  // namespace melvort::testing
