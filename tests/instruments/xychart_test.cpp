// The XY chart: its defaults and section, where its points land on the plot for fixed and
// automatic ranges, the break at a non-finite value, the bound of N points, pausing, the
// refusal of equal range ends and the csv export.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "elements/ElementsFixture.h"
#include "instruments/ChartElement.h"
#include "instruments/XYChart.h"
#include "instruments/XYPlot.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// TColor keeps red in its lowest byte, so this is the same colour as the QColor(255, 0, 0) that
// the pixel checks look for.
constexpr TColor kRed = 0x0000FF;

// Fixture for tests that judge the chart by its rendered pixels as well as by its getters. Feed
// drives the inputs and stores samples, Grab renders the plot, and RedAt and AnyRed search that
// image for the curve's pure red, so the pixel checks need a chart whose curve was set to kRed.
class XYChart : public ElementsTest {
  protected:
    void SetUp() override {
        ElementsTest::SetUp();
        // The hooks are static and the lambdas capture this fixture, so every test has to install
        // its own before a chart asks for a file or reports an error. The file name comes from
        // askedFile, and the proposal is kept for checking, so no dialog has to be answered.
        TChartElement::AskCsvFile = [this](QWidget*, const QString& proposed) {
            proposedFile = proposed;
            return askedFile;
        };
        TChartElement::ShowError = [this](QWidget*, const QString& text) { Messages << text; };
    }

    TKXXYChart* Add() {
        return static_cast<TKXXYChart*>(Ws->Classes.Find(TKXXYChart::SectionName)->ElemCreate());
    }

    // A chart whose curve 1 is red, with fixed ranges 0 ... 10 on both axes.
    TKXXYChart* FixedChart() {
        // AnyRed scans the whole image, so a legend showing the curve's red would count as a drawn
        // point. Fixed ranges keep the expected pixel positions independent of the points fed.
        TKXXYChart* c = Add();
        c->SetCurveColor(0, kRed);
        c->SetAutoScale(false);
        c->SetShowLegend(false);
        return c;
    }

    // Curve 1 takes the points in turn, one sample each 100 ms.
    static void Feed(TKXXYChart* c, const std::vector<std::pair<double, double>>& points) {
        // The chart itself serves as input 0, the X of curve 1, while its Y belongs to the
        // separate input element 1. Both are set before Sample so that one row holds the complete
        // pair.
        for (const auto& [x, y] : points) {
            c->SetValue(x);
            c->InputElement(1)->SetValue(y);
            // The assignment yields the advanced time, so the first sample from 0 is taken at 100
            // ms and the next at 200 ms.
            c->Sample(next_ += 100);
        }
        // Samples wait until they are flushed; without this the store and the plot could still
        // lack the last points when a test checks them.
        c->Flush();
    }

    static QImage Grab(TKXXYChart* c) {
        // Replotting first makes the image match the current points and the same axis ranges that
        // RedAt uses for its coordinate conversion.
        c->Plot()->replot();
        return c->Plot()->grab().toImage();
    }

    // Whether the pixel of (x, y), or one beside it, is red: points lie within a pixel.
    static bool RedAt(TKXXYChart* c, const QImage& image, double x, double y) {
        // coordToPixel gives a fractional position. Rounding it and searching the 3 by 3 block
        // around it tolerates one pixel of deviation, but the colour must match exactly, so a
        // shade blended with the background does not count.
        const int px = static_cast<int>(std::lround(c->Plot()->xAxis->coordToPixel(x)));
        const int py = static_cast<int>(std::lround(c->Plot()->yAxis->coordToPixel(y)));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (image.pixelColor(px + dx, py + dy) == QColor(255, 0, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool AnyRed(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

    static void Trigger(TKXXYChart* chart, const QString& text) {
        // The caller owns the menu. It has to outlive trigger(), since deleting it may take its
        // actions with it.
        std::unique_ptr<QMenu> menu(chart->CreateContextMenu());
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                a->trigger();
                return;
            }
        }
        // A missing entry is recorded as a failure but does not stop the calling test.
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }

    // Shared by all tests and not reset, so sample times keep rising from one test to the next.
    // Expected times must therefore be computed from its current value.
    static inline uint64_t next_ = 0;
    QString askedFile;
    QString proposedFile;
    QTemporaryDir dir;
};

TEST_F(XYChart, NewChartHasItsDefaultsAndHoldsNothing) {
    TKXXYChart* c = Add();
    EXPECT_EQ(c->width(), 300);
    EXPECT_EQ(c->height(), 300);
    EXPECT_EQ(c->GetInput(0), "#5");
    EXPECT_EQ(c->GetInput(1), "#6");
    EXPECT_EQ(c->GetInput(2), "");
    EXPECT_TRUE(c->GetActive(0));
    EXPECT_FALSE(c->GetActive(1));
    EXPECT_EQ(c->GetPointCount(), 1000);
    EXPECT_EQ(c->GetPeriod(), 0.2);
    EXPECT_TRUE(c->GetAutoScale());
    EXPECT_EQ(c->GetStyle(), TKXXYChart::kLine);
    EXPECT_TRUE(c->GetShowLegend());
    // Creating a chart starts no thread and reserves no sample memory.
    EXPECT_FALSE(c->Timer().HasThread());
    EXPECT_EQ(c->Store().MemoryBytes(), 0u);
    EXPECT_STREQ(c->InputElement(1)->InputTitle, "Y-Eingang");
    EXPECT_EQ(c->InputElement(1)->InputNumber, 0);
    // The title is a template whose %1 is filled from InputNumber. Even inputs are X and odd ones
    // Y, two per curve, so input 6 is the X of curve 6 / 2 + 1 = 4.
    EXPECT_STREQ(c->InputElement(6)->InputTitle, "X-Eingang %1");
    EXPECT_EQ(c->InputElement(6)->InputNumber, 4);
}

TEST_F(XYChart, SectionWritesItsKeysInOrderReadsBackAndCopies) {
    TKXXYChart* c = Add();
    c->SetDenom("Bahn");
    // Input 3 is the Y of curve 2, which is why it is expected below as curve2SourceY.
    c->SetInput(3, "#8*2");
    c->SetActive(1, true);
    c->SetPointCount(5000);
    c->SetStyle(TKXXYChart::kDots);
    c->SetAutoScale(false);
    c->SetXMin(-5);
    c->SetYMax(20);
    c->SetCurveColor(1, 0x00FF00);
    c->SetPeriod(0.05);
    const std::string text = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*c->FileSet(), *c); });
    const char* keys[] = {"KXXYCHART\r\n",        "denom \"Bahn\"",
                          "curve1SourceX \"#5\"", "curve1SourceY \"#6\"",
                          "curve2SourceX \"\"",   "curve2SourceY \"#8*2\"",
                          "curve4SourceY",        "position",
                          "size x=300 y=300",     "showName false",
                          "showLegend true",      "curve1Active true",
                          "curve2Active true",    "curve3Active false",
                          "dutycycle 0,05",       "pointCount 5000",
                          "style dots",           "autoScale false",
                          "scaleXMin -5",         "scaleXMax 10",
                          "scaleYMin 0",          "scaleYMax 20",
                          "spacing x=5 y=5",      "bckGndColor",
                          "curveBackColor",       "curve2Color $0000FF00",
                          "frameColor",           "framewidth 6"};
    size_t at = 0;
    // Each search starts where the previous key was found, so a key written too early is missed
    // and fails the test, even though it is present in the text.
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }

    // The first chart has to go before loading, otherwise it and its inputs would be counted below
    // and element 0 would not be the loaded chart.
    delete c;
    Files.LoadText(text);
    ASSERT_EQ(Elements().size(), 8u);  // the chart and its seven other inputs
    auto* loaded = static_cast<TKXXYChart*>(Elements()[0]);
    EXPECT_EQ(loaded->GetInput(3), "#8*2");
    EXPECT_TRUE(loaded->GetActive(1));
    EXPECT_EQ(loaded->Store().Capacity(), 5000u);
    EXPECT_EQ(loaded->GetStyle(), TKXXYChart::kDots);
    EXPECT_EQ(loaded->Plot()->xAxis->range(), QCPRange(-5, 10));
    EXPECT_EQ(loaded->Plot()->yAxis->range(), QCPRange(0, 20));
    // Saving the loaded chart must reproduce the text exactly, which also covers keys that are not
    // checked one by one.
    EXPECT_EQ(Files.SaveText([&](TFileLoad& f) { f.WriteSet(*loaded->FileSet(), *loaded); }), text);

    auto* copy = static_cast<TKXXYChart*>(loaded->Clone());
    EXPECT_EQ(copy->GetInput(3), "#8*2");
    EXPECT_EQ(copy->GetCurveColor(1), 0x00FF00u);
    EXPECT_EQ(copy->GetXMin(), -5);
}

// Fixed ranges: a point inside is drawn at its pixel; one outside is not drawn, and the line
// towards it runs to the edge of the plot, not to a point moved onto the edge.
TEST_F(XYChart, PointsLandOnTheirPixelsInsideAndAreCutOutside) {
    TKXXYChart* c = FixedChart();
    Feed(c, {{2, 3}});
    QImage image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 2, 3));
    // The mirrored position must be empty, which would catch swapped axes.
    EXPECT_FALSE(RedAt(c, image, 3, 2));

    c->ResetValue();
    // All three points have x above 10, so the lines joining them stay outside the plot as well
    // and no red may appear anywhere.
    Feed(c, {{12, 5}, {15, 20}, {11, -3}});
    EXPECT_FALSE(AnyRed(Grab(c)));

    c->ResetValue();
    Feed(c, {{5, 5}, {25, 5}});
    image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 5, 5));
    EXPECT_TRUE(RedAt(c, image, 9.9, 5));
    // A point moved onto the edge would have drawn the line there at another height.
    c->ResetValue();
    // The line rises 10 over 20, so at x = 9 it is at 5 + 4 * 0.5 = 7 and leaves the plot at (10,
    // 7.5). Had the end been moved to (10, 10), the line would pass through (9.9, 9.9) instead.
    Feed(c, {{5, 5}, {25, 15}});
    image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 9, 7));
    EXPECT_FALSE(RedAt(c, image, 9.9, 9.9));
}

TEST_F(XYChart, AutomaticRangesFollowThePointsShown) {
    TKXXYChart* c = Add();
    Feed(c, {{100, -1}, {200, 1}});
    // The range adds 5 % of the span on each side: 100 wide gives 95 to 205, and 2 high gives -1.1
    // to 1.1.
    EXPECT_EQ(c->Plot()->xAxis->range(), QCPRange(95, 205));
    EXPECT_EQ(c->Plot()->yAxis->range(), QCPRange(-1.1, 1.1));
    c->SetCurveColor(0, kRed);
    QImage image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 100, -1));
    EXPECT_TRUE(RedAt(c, image, 150, 0));
    // One point alone gets a span of 1 around it.
    c->ResetValue();
    Feed(c, {{7, 7}});
    EXPECT_EQ(c->Plot()->xAxis->range(), QCPRange(6.5, 7.5));
    // The fixed ranges come back when automatic scaling is off.
    c->SetAutoScale(false);
    EXPECT_EQ(c->Plot()->xAxis->range(), QCPRange(0, 10));
}

TEST_F(XYChart, ANonFiniteValueBreaksTheLine) {
    // midDrawn tells whether (5, 5), halfway between the two finite points, must be red.
    struct TCase {
        const char* what;
        std::vector<std::pair<double, double>> points;
        int style;
        bool midDrawn;
    };
    const TCase cases[] = {
        {"joined", {{1, 5}, {9, 5}}, TKXXYChart::kLine, true},
        {"x is NaN", {{1, 5}, {kNaN, 5}, {9, 5}}, TKXXYChart::kLine, false},
        {"y is infinite",
         {{1, 5}, {5, std::numeric_limits<double>::infinity()}, {9, 5}},
         TKXXYChart::kLine,
         false},
        {"dots are not joined", {{1, 5}, {9, 5}}, TKXXYChart::kDots, false},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.what);
        TKXXYChart* c = FixedChart();
        c->SetStyle(t.style);
        Feed(c, t.points);
        const QImage image = Grab(c);
        // Both ends must show even when a break leaves each of them as a single point with no
        // neighbour to join, in line style too.
        EXPECT_TRUE(RedAt(c, image, 1, 5));
        EXPECT_TRUE(RedAt(c, image, 9, 5));
        EXPECT_EQ(RedAt(c, image, 5, 5), t.midDrawn);
        delete c;
    }
}

TEST_F(XYChart, HoldsTheNewestNPoints) {
    TKXXYChart* c = FixedChart();
    c->SetPointCount(3);
    Feed(c, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    ASSERT_EQ(c->Store().Size(), 3u);
    // Row 0 is the oldest row kept and the second argument is the input, here the Y of curve 1. Of
    // five points with room for three, 1 and 2 are dropped and 3 to 5 remain.
    EXPECT_EQ(c->Store().Value(0, 1), 3);
    EXPECT_EQ(c->Store().Value(2, 1), 5);
    const QImage image = Grab(c);
    EXPECT_FALSE(RedAt(c, image, 1, 1));
    EXPECT_TRUE(RedAt(c, image, 3, 3));
    EXPECT_LE(c->Store().MemoryBytes(), 3 * c->Store().BytesPerRow());
    struct TCase {
        int32_t typed;
        int32_t kept;
    };
    // Counts are brought into 1 to 1,000,000 rather than refused, and the getter and the store
    // must agree on the result.
    for (const TCase& t : {TCase{0, 1}, TCase{-5, 1}, TCase{2'000'000, 1'000'000}}) {
        c->SetPointCount(t.typed);
        EXPECT_EQ(c->GetPointCount(), t.kept);
        EXPECT_EQ(c->Store().Capacity(), static_cast<size_t>(t.kept));
    }
}

TEST_F(XYChart, PanelRefusesEqualOrNonFiniteRangeEndsAndSaysWhy) {
    TKXXYChart* c = FixedChart();
    Editor.ShowListing(c->GetListing(), c);
    TEEERealPaar* xRange = nullptr;
    for (TEEEintrag* row : c->GetListing()->Entries) {
        if (auto* r = dynamic_cast<TEEERealPaar*>(row); r != nullptr && r->Title == "Skala X") {
            xRange = r;
        }
    }
    ASSERT_NE(xRange, nullptr);
    // The lower end is 0, so typing 0 makes both ends equal. The chart keeps 10, the field goes
    // back to it and one message appears.
    xRange->SecondEdit->setText("0");
    xRange->SecondEdit->FinishEditing();
    EXPECT_EQ(c->GetXMax(), 10);
    EXPECT_EQ(xRange->SecondEdit->text(), "10");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("verschiedene Zahlen"));

    // The setter refuses as the panel does: the old value stays and a second message is added.
    c->SetYMin(kNaN);
    EXPECT_EQ(c->GetYMin(), 0);
    EXPECT_EQ(Messages.size(), 2);
    // A valid entry reaches the axis at once and adds no message, so the count stays at 2.
    xRange->FirstEdit->setText("-4");
    xRange->FirstEdit->FinishEditing();
    EXPECT_EQ(c->GetXMin(), -4);
    EXPECT_EQ(c->Plot()->xAxis->range(), QCPRange(-4, 10));
    EXPECT_EQ(Messages.size(), 2);
}

TEST_F(XYChart, AnhaltenKeepsTheViewWhileRecordingGoesOn) {
    TKXXYChart* c = FixedChart();
    LeaveEditMode();
    Feed(c, {{1, 1}, {2, 2}});
    Trigger(c, "Anhalten");
    EXPECT_TRUE(c->Paused());
    // The point is stored while the view is held. It would extend the line from (2, 2) to (8, 8),
    // so red at (5, 5) tells whether the view has taken it in.
    Feed(c, {{8, 8}});
    EXPECT_EQ(c->Store().Size(), 3u);
    QImage image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 1.5, 1.5));
    EXPECT_FALSE(RedAt(c, image, 5, 5));
    Trigger(c, "Fortsetzen");
    image = Grab(c);
    EXPECT_TRUE(RedAt(c, image, 5, 5));
    // A zoom stays until the view is reset.
    c->Plot()->SetZoomed(true);
    c->Plot()->ShowSpan(0, 1, 0, 1);
    // Turning on automatic scaling gives up the zoomed span. The points run from 1 to 8, and 5 %
    // of 7 is 0.35, so the lower end becomes 0.65.
    c->SetAutoScale(true);
    EXPECT_EQ(c->Plot()->xAxis->range().lower, 1 - 0.35);
    c->Plot()->SetZoomed(true);
    Feed(c, {{3, 3}});
    EXPECT_EQ(c->Plot()->xAxis->range().lower, 1 - 0.35);
}

TEST_F(XYChart, CsvHoldsTimeXAndYOfEveryPointOfTheActiveCurves) {
    TKXXYChart* c = Add();
    c->SetActive(1, true);
    c->SetInput(3, "#9");
    LeaveEditMode();
    // Sample is called directly here, so next_ does not move and both expected times count from
    // this value.
    const uint64_t start = next_;
    c->SetValue(1.5);
    c->InputElement(1)->SetValue(-2);
    c->InputElement(2)->SetValue(3);
    c->InputElement(3)->SetValue(4);
    c->Sample(start + 400);
    // Only X changes; the other inputs keep their values, so the second row repeats -2, 3 and 4.
    // The NaN is exported as an empty field.
    c->SetValue(kNaN);
    c->Sample(start + 800);  // still waiting: the export flushes first
    // The name has no extension; the export is expected to add .csv.
    askedFile = dir.filePath("bahn");
    Trigger(c, "Als CSV speichern…");
    QFile f(dir.filePath("bahn.csv"));
    // Opened without the Text flag, so the line ends are compared as the \r\n bytes in the file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Times are seconds with two decimals and a decimal comma, so 400 ms becomes 0,40.
    const auto time = [&](uint64_t ms) {
        return QString::number(static_cast<double>(ms) / 1000.0, 'f', 2).replace('.', ',');
    };
    // Input 2 has no source, so its column is headed by its title with the curve number, X-Eingang
    // 2, while the others carry their source.
    EXPECT_EQ(f.readAll().toStdString(),
              ("sep=;\r\nZeit;#5;#6;X-Eingang 2;#9;\r\n" + time(start + 400) + ";1,5;-2;3;4;\r\n" +
               time(start + 800) + ";;-2;3;4;\r\n")
                  .toStdString());
    EXPECT_TRUE(proposedFile.endsWith("XY-Diagramm.csv"));
    EXPECT_TRUE(Messages.isEmpty());
}

}  // namespace
}  // namespace melvort::testing
