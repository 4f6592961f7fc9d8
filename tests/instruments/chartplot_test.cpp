// The time charts' plot draws its curves itself: what reaches the screen, pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <limits>

#include "core/PointStore.h"
#include "instruments/ChartPlot.h"

namespace melvort::testing {
namespace {

constexpr TColor kRed = 0x0000FF;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A plot of one curve, shown, with a line at value 1 over the times 0 to 10.
class ChartPlotPainting : public ::testing::Test {
  protected:
    void SetUp() override {
        plot_.resize(400, 300);
        plot_.SetCurveColor(0, kRed);
        plot_.ShowSpan(0, 20, 0, 2);
        plot_.show();
        QApplication::processEvents();
    }
    void Append(double time, double value) {
        const double row[] = {time, value};
        store_.Append(row, 1);
        plot_.MarkDirty();
    }
    QPointF PixelOf(double time, double value) const {
        return {plot_.xAxis->coordToPixel(time), plot_.yAxis->coordToPixel(value)};
    }
    // Whether any pixel within `reach` of the point holds the curve's colour.
    bool RedNear(const QImage& image, QPointF at, int reach) const {
        for (int y = int(at.y()) - reach; y <= int(at.y()) + reach; ++y) {
            for (int x = int(at.x()) - reach; x <= int(at.x()) + reach; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 120 && c.blue() < 120) {
                    return true;
                }
            }
        }
        return false;
    }
    QImage Painted() { return plot_.grab().toImage(); }

    TPointStore store_{1};
    TChartPlot plot_{nullptr, store_};
};

// A NaN row breaks the line: nothing is drawn between the points on either side, in a whole
// draw and in a draw of only the columns that new points change.
TEST_F(ChartPlotPainting, TheLineBreaksAtANaNRow) {
    for (double t : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        Append(t, 1);
    }
    Append(5, kNaN);
    Append(6, 1);
    plot_.replot();
    QImage image = Painted();
    EXPECT_TRUE(RedNear(image, PixelOf(3.5, 1), 1));
    EXPECT_FALSE(RedNear(image, PixelOf(5, 1), 3));

    // New points within the page: a break, then the line goes on.
    const int partial = plot_.PartialDraws();
    Append(7, 1);
    Append(8, kNaN);
    Append(9, 1);
    Append(10, 1);
    plot_.RequestCurvesReplot();
    ASSERT_EQ(plot_.PartialDraws(), partial + 1);
    image = Painted();
    EXPECT_TRUE(RedNear(image, PixelOf(6.5, 1), 1));
    EXPECT_FALSE(RedNear(image, PixelOf(8, 1), 3));
    EXPECT_TRUE(RedNear(image, PixelOf(9.5, 1), 1));
    EXPECT_FALSE(RedNear(image, PixelOf(5, 1), 3));
}

// The hover marker's picture is painted while the marker shows, and left out once it hides.
TEST_F(ChartPlotPainting, TheHoverMarkerIsPaintedWhileItShows) {
    for (double t : {0.0, 2.0, 4.0, 6.0}) {
        Append(t, 1);
    }
    plot_.replot();
    // The ring lies about 4 pixels around the point, above the line and its squares.
    const QPointF aboveThePoint = PixelOf(4, 1) - QPointF(0, 5);
    EXPECT_FALSE(RedNear(Painted(), aboveThePoint, 1));
    plot_.ShowHover(PixelOf(4, 1));
    ASSERT_TRUE(plot_.HoverRing()->visible());
    EXPECT_TRUE(RedNear(Painted(), aboveThePoint, 1));
    plot_.HideHover();
    EXPECT_FALSE(RedNear(Painted(), aboveThePoint, 1));
}

}  // namespace
}  // namespace melvort::testing
