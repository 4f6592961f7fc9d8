// The point store of the XY chart (the newest N rows), the thinning of its curves into
// pixels, their extent and their csv text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "core/ChartCsv.h"
#include "core/PixelTrace.h"
#include "core/XYPointStore.h"

namespace melvort {
namespace {

// Checks a bounded store of time, x and y rows and the functions that read it. Hand-written rows,
// or those of AppendRows and StoreOf, go into a TXYPointStore; TracePixels turns them into pixel
// points and runs for a TPixelFrame, CurvesExtent into value bounds and WriteXYCsv into text. A
// row is one time followed by an x, y pair per curve, so the arrays of the tests hold 1 + 2 *
// curves numbers per row. The tests build their own stores and share no state, so their order does
// not matter.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One curve: rows (time, x, y).
std::vector<double> Times(const TXYPointStore& store) {
    std::vector<double> times;
    store.ForEachRow([&](const double* row) { times.push_back(row[0]); });
    return times;
}

// Row i is (i, 2 i, 3 i), so the expected x follows from the time. The range is half-open: 6 to 8
// appends rows 6 and 7.
void AppendRows(TXYPointStore& store, int from, int to) {
    std::vector<double> rows;
    for (int i = from; i < to; ++i) {
        rows.insert(rows.end(), {double(i), i * 2.0, i * 3.0});
    }
    // Append counts rows, not doubles, and a row of one curve has three. The rows go in with one
    // call, so a range longer than the capacity overflows within that call.
    store.Append(rows.data(), rows.size() / 3);
}

TEST(XYPointStore, KeepsTheNewestRowsUpToItsCapacity) {
    struct TCase {
        const char* what;
        size_t capacity;
        std::vector<int> appends;  // rows appended in calls of these sizes
        std::vector<double> times;
    };
    const TCase cases[] = {
        {"below the bound", 5, {3}, {0, 1, 2}},
        {"exactly full", 3, {3}, {0, 1, 2}},
        {"one by one past the bound", 3, {1, 1, 1, 1, 1}, {2, 3, 4}},
        {"one call past the bound", 3, {7}, {4, 5, 6}},
        {"wrapping twice", 2, {3, 2, 2}, {5, 6}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TXYPointStore store(1, c.capacity);
        // The times run on across the calls: 3, 2 and 2 rows are the times 0 to 6, of which a
        // store for two rows keeps 5 and 6.
        int next = 0;
        for (int n : c.appends) {
            AppendRows(store, next, next + n);
            next += n;
        }
        EXPECT_EQ(Times(store), c.times);
        // An upper bound, as a store with 3 rows and room for 5 need not hold memory for 5.
        EXPECT_LE(store.MemoryBytes(), c.capacity * store.BytesPerRow());
        // Value() reads the same rings as ForEachRow.
        for (size_t i = 0; i < store.Size(); ++i) {
            // Index 0 is the oldest row still kept, not the first one appended. Column 0 is the
            // time, column 1 the x of the first curve.
            EXPECT_EQ(store.Value(i, 0), c.times[i]);
            EXPECT_EQ(store.Value(i, 1), c.times[i] * 2);
        }
    }
}

TEST(XYPointStore, MemoryStaysBoundedAndBytesPerRowFollowTheCurves) {
    TXYPointStore store(4, 1000);
    // Four curves: one time and 4 * 2 values make 9 doubles.
    EXPECT_EQ(store.BytesPerRow(), 9 * sizeof(double));
    std::vector<double> row(store.RowWidth(), 1.0);
    for (int i = 0; i < 5000; ++i) {
        row[0] = i;
        store.Append(row.data(), 1);
    }
    EXPECT_EQ(store.Size(), 1000u);
    EXPECT_EQ(store.MemoryBytes(), 1000 * store.BytesPerRow());
    store.Clear();
    EXPECT_TRUE(store.Empty());
    // Clearing gives the memory back, it does not just reset the row count.
    EXPECT_EQ(store.MemoryBytes(), 0u);
}

TEST(XYPointStore, CapacityIsClampedAndAChangeKeepsTheNewestRows) {
    // A capacity of 0 is raised to 1, one above the maximum is lowered to it.
    EXPECT_EQ(TXYPointStore(1, 0).Capacity(), 1u);
    EXPECT_EQ(TXYPointStore(1, 5'000'000).Capacity(), TXYPointStore::kMaxCapacity);
    TXYPointStore store(1, 4);
    AppendRows(store, 0, 6);  // a wrapped ring: 2 3 4 5
    // Shrinking has to read the wrapped ring from its oldest row on, not from the start of its
    // memory, to drop 2 and keep 3 4 5.
    store.SetCapacity(3);
    EXPECT_EQ(Times(store), (std::vector<double>{3, 4, 5}));
    EXPECT_LE(store.MemoryBytes(), 3 * store.BytesPerRow());
    store.SetCapacity(10);
    // After growing, new rows must follow the newest kept one: 3 4 5, then 6 7, with nothing
    // dropped below the new bound of 10.
    AppendRows(store, 6, 8);
    EXPECT_EQ(Times(store), (std::vector<double>{3, 4, 5, 6, 7}));
}

// A 100 x 100 pixel area at (10, 20) showing 0 ... 10 in x and in y.
TPixelFrame TenByTen() {
    TPixelFrame frame;
    // Ten pixels per unit: x lands on 10 + 10 x. Pixel rows count downwards, so y lands on 120 -
    // 10 y.
    frame.XMin = 0;
    frame.XMax = 10;
    frame.YMin = 0;
    frame.YMax = 10;
    frame.Left = 10;
    frame.Top = 20;
    frame.Width = 100;
    frame.Height = 100;
    return frame;
}

TXYPointStore StoreOf(const std::vector<std::pair<double, double>>& points) {
    // The times are 0, 1, 2 and so on. More than 100 points would push out the first ones.
    TXYPointStore store(1, 100);
    double t = 0;
    for (const auto& [x, y] : points) {
        const double row[] = {t++, x, y};
        store.Append(row, 1);
    }
    return store;
}

TEST(PixelTrace, MapsValuesToPixelsWithYUpwards) {
    const TXYPointStore store = StoreOf({{0, 0}, {10, 10}, {5, 2.5}, {-5, 20}});
    TPixelTrace trace;
    TracePixels(store, 0, TenByTen(), trace);
    // Points outside the frame are mapped like the others, not cut off: (-5, 20) gives 10 - 50 =
    // -40 and 120 - 200 = -80.
    EXPECT_EQ(trace.Points, (std::vector<double>{10, 120, 110, 20, 60, 95, -40, -80}));
    // A run end is the index after its last point, counted in points and not in doubles.
    EXPECT_EQ(trace.RunEnds, (std::vector<size_t>{4}));
    ASSERT_TRUE(trace.HasNewest);
    EXPECT_EQ(trace.NewestX, -40);
    EXPECT_EQ(trace.NewestY, -80);
}

TEST(PixelTrace, NonFiniteValuesBreakTheLineAndAreNoPoints) {
    const double inf = std::numeric_limits<double>::infinity();
    const TXYPointStore store =
        StoreOf({{1, 1}, {2, 2}, {kNaN, 3}, {3, kNaN}, {4, 4}, {inf, 1}, {5, 5}, {6, 6}});
    TPixelTrace trace;
    TracePixels(store, 0, TenByTen(), trace);
    EXPECT_EQ(trace.PointCount(), 5u);
    // The runs are {1, 2}, {4} and {5, 6}, ending after 2, 3 and 5 points. The two NaN rows in a
    // row make one break and no empty run.
    EXPECT_EQ(trace.RunEnds, (std::vector<size_t>{2, 3, 5}));
    EXPECT_EQ(trace.NewestX, 70);
}

TEST(PixelTrace, PointsInOnePixelAreDrawnOnceButTheNewestIsMarkedWhereItIs) {
    // 0.01 is a tenth of a pixel: the first three fall into one pixel, the fourth does not,
    // and going back into the first pixel after it is a point again.
    const TXYPointStore store = StoreOf({{1, 1}, {1.01, 1}, {1.02, 0.99}, {1.2, 1}, {1, 1}});
    TPixelTrace trace;
    TracePixels(store, 0, TenByTen(), trace);
    EXPECT_EQ(trace.PointCount(), 3u);
    // Points holds x and y in turn, so index 2 is the x of the second point: 10 + 10 * 1.2 = 22.
    EXPECT_EQ(trace.Points[2], 22);
    EXPECT_EQ(trace.NewestX, 20);
    // A far point stays far but within what a painter can hold.
    const TXYPointStore far = StoreOf({{1, 1}, {1e300, -1e300}});
    // The same trace is filled again, so TracePixels must drop the earlier points first.
    TracePixels(far, 0, TenByTen(), trace);
    EXPECT_EQ(trace.Points[2], 1e6);
    // The value is far below the frame, and as pixels grow downwards the limit is positive.
    EXPECT_EQ(trace.Points[3], 1e6);
}

// A figure that runs over itself is drawn once: steps between neighbouring pixels that are
// both drawn already add nothing. A longer step over drawn pixels is still drawn, as its
// line crosses pixels between them.
TEST(PixelTrace, AFigureRunningOverItselfIsDrawnOnce) {
    struct TCase {
        const char* what;
        std::vector<std::pair<double, double>> points;
        bool dots;
        std::vector<double> pixels;
        std::vector<size_t> runEnds;
    };
    // In the second case the retrace ends the first run after two points. The step to 22 then
    // starts a run of its own, which repeats pixel 21 so that the line has no gap.
    const TCase cases[] = {
        {"back and forth between neighbours",
         {{1, 1}, {1.1, 1}, {1, 1}, {1.1, 1}, {1, 1}},
         false,
         {20, 110, 21, 110},
         {2}},
        {"a new pixel after the retrace joins the last one drawn",
         {{1, 1}, {1.1, 1}, {1, 1}, {1.1, 1}, {1.2, 1}},
         false,
         {20, 110, 21, 110, 21, 110, 22, 110},
         {2, 4}},
        {"long steps over drawn pixels",
         {{1, 1}, {5, 1}, {1, 1}},
         false,
         {20, 110, 60, 110, 20, 110},
         {3}},
        {"dots once each", {{1, 1}, {5, 1}, {1, 1}, {5, 1}}, true, {20, 110, 60, 110}, {1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPixelTrace trace;
        // Infinity as the last time leaves out no row. With dots set, each drawn point is a run of
        // its own.
        TracePixels(StoreOf(c.points), 0, TenByTen(), trace,
                    std::numeric_limits<double>::infinity(), c.dots);
        EXPECT_EQ(trace.Points, c.pixels);
        EXPECT_EQ(trace.RunEnds, c.runEnds);
        // The newest point counts even if it added nothing: the first case ends on pixel 20
        // although the last one drawn is 21.
        EXPECT_EQ(trace.NewestX, TenByTen().PixelX(c.points.back().first));
    }
}

TEST(PixelTrace, RowsAfterThePauseAndOtherCurvesAreLeftOut) {
    TXYPointStore store(2, 10);
    const double rows[] = {0, 1, 1, 9, 9, 1, 2, 2, 8, 8, 2, 3, 3, 7, 7};
    store.Append(rows, 3);
    TPixelTrace trace;
    // The time limit is inclusive: the rows at 0 and 1 stay, the one at 2 goes. Curve 1 is read
    // from the last two numbers of a row.
    TracePixels(store, 1, TenByTen(), trace, 1.0);
    EXPECT_EQ(trace.Points, (std::vector<double>{100, 30, 90, 40}));
    // The store has curves 0 and 1. An index past them empties the trace, its newest mark
    // included.
    TracePixels(store, 2, TenByTen(), trace);
    EXPECT_EQ(trace.PointCount(), 0u);
    EXPECT_FALSE(trace.HasNewest);
}

TEST(PixelTrace, ExtentSpansTheShownCurvesFinitePoints) {
    TXYPointStore store(2, 10);
    const double rows[] = {0, 1, -1, 100, 100, 1, kNaN, 50, 100, 100, 2, 3, 2, -100, -100};
    store.Append(rows, 3);
    TXYExtent extent;
    ASSERT_TRUE(CurvesExtent(store, {true, false}, extent));
    EXPECT_EQ(extent.XMin, 1);
    EXPECT_EQ(extent.XMax, 3);
    // The row with the NaN x is left out whole, or its y of 50 would be the maximum.
    EXPECT_EQ(extent.YMin, -1);
    EXPECT_EQ(extent.YMax, 2);
    // Both curves up to time 1: the 100 comes from the second curve, and its -100 at time 2 is not
    // reached.
    ASSERT_TRUE(CurvesExtent(store, {true, true}, extent, 1.0));
    EXPECT_EQ(extent.XMax, 100);
    // With no curve shown or no rows there is no extent, which the return value tells.
    EXPECT_FALSE(CurvesExtent(store, {false, false}, extent));
    EXPECT_FALSE(CurvesExtent(TXYPointStore(1), {true}, extent));
}

TEST(XYCsv, WritesTimeXAndYOfTheChosenCurves) {
    TXYPointStore store(2, 10);
    const double rows[] = {0.25, 1.5, -2, 7, 8, 0.5, kNaN, kNaN, 9, 10, 1.0, 3, kNaN, 11, 12};
    store.Append(rows, 3);
    std::ostringstream out;
    // An entry is the curve index and the titles of its x and y columns. A title with the
    // separator in it is quoted, a NaN becomes an empty field, and the last argument is the
    // decimal mark.
    WriteXYCsv(out, store, {{0, "#1", "#2"}, {1, "X 2", "a;b"}}, ',');
    EXPECT_EQ(out.str(),
              "sep=;\r\nZeit;#1;#2;X 2;\"a;b\";\r\n"
              "0,25;1,5;-2;7;8;\r\n"
              "0,50;;;9;10;\r\n"
              "1,00;3;;11;12;\r\n");
    std::ostringstream second;
    WriteXYCsv(second, store, {{1, "x", "y"}}, '.');
    EXPECT_EQ(second.str(), "sep=;\r\nZeit;x;y;\r\n0.25;7;8;\r\n0.50;9;10;\r\n1.00;11;12;\r\n");
}

}  // namespace
}  // namespace melvort
