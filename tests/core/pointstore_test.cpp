// The bounded point store of the time charts: full resolution up to a bound, min/max pairs
// beyond it, and the reduced view for drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "core/ChartCsv.h"
#include "core/PointStore.h"

namespace melvort {
namespace {

// Flattens the store into one list, from the oldest row to the newest. A row is its time followed
// by one value per column, so with one column the times are at even positions. The rows are copied
// inside the callback, so nothing refers to the store's memory afterwards.
std::vector<double> AllRows(const TPointStore& store) {
    std::vector<double> rows;
    store.ForEachRow(
        [&](const double* row) { rows.insert(rows.end(), row, row + store.RowWidth()); });
    return rows;
}

// The arguments are the number of columns, the bound for full rows and the bound for archive rows.
// Exactly 100 rows fill the first bound without passing it, so nothing may move to the archive yet
// and each row must come back unchanged.
TEST(PointStore, KeepsEveryRowBelowTheBound) {
    TPointStore store(2, 100, 16);
    std::vector<double> rows;
    for (int i = 0; i < 100; ++i) {
        rows.insert(rows.end(), {i * 0.1, double(i), double(-i)});
    }
    store.Append(rows.data(), 100);
    EXPECT_EQ(store.RowCount(), 100u);
    EXPECT_EQ(store.ArchiveRowCount(), 0u);
    EXPECT_EQ(AllRows(store), rows);
    EXPECT_DOUBLE_EQ(store.LastTime(), 9.9);
}

// A time that is smaller than the one before, or is not a number, is replaced by the last valid
// time, and the row keeps its value: 0.5 after 1.0 is stored as 1. No row is dropped.
TEST(PointStore, TimesStayInOrder) {
    TPointStore store(1);
    const double rows[] = {1.0, 5, 0.5, 6, std::numeric_limits<double>::quiet_NaN(), 7, 2.0, 8};
    store.Append(rows, 4);
    EXPECT_EQ(AllRows(store), (std::vector<double>{1, 5, 1, 6, 1, 7, 2, 8}));
}

// Ten million samples of a sine with one spike up and one down: memory stays under the
// bound, the full-resolution part holds at most its bound, the spikes survive in the
// archive, the times stay in order and the newest row is exact.
TEST(PointStore, TenMillionSamplesStayBoundedAndKeepTheirExtremes) {
    TPointStore store(1);
    const size_t total = 10'000'000;
    std::vector<double> batch;
    size_t peakBytes = 0;
    // The outer loop has no step of its own; the inner one advances i and fills batches of up to
    // 1000 rows.
    for (size_t i = 0; i < total;) {
        batch.clear();
        for (size_t j = 0; j < 1000 && i < total; ++j, ++i) {
            double v = std::sin(static_cast<double>(i) * 0.001);
            if (i == 1234) {
                v = 1e6;
            } else if (i == 5'000'000) {
                v = -1e6;
            }
            batch.push_back(static_cast<double>(i) * 0.01);
            batch.push_back(v);
        }
        store.Append(batch.data(), batch.size() / 2);
        // Memory is measured after each batch, because a peak in between could have gone by the
        // time the run ends.
        peakBytes = std::max(peakBytes, store.MemoryBytes());
    }
    EXPECT_LE(peakBytes, store.MemoryBound());
    // Ten million rows of two doubles would take 160 MB unreduced, so 40 MiB can hold only if
    // older rows are folded.
    EXPECT_LE(store.MemoryBound(), 40u * 1024 * 1024);
    EXPECT_LE(store.FullRowCount(), TPointStore::kDefaultFullRows);
    // Full rows leave in whole chunks, so their number may fall below the bound, but by no more
    // than one chunk.
    EXPECT_GE(store.FullRowCount(), TPointStore::kDefaultFullRows - TPointStore::kMaxChunkRows);
    EXPECT_LE(store.ArchiveRowCount(), TPointStore::kDefaultArchiveRows);
    EXPECT_GT(store.ArchiveRowCount(), 0u);

    // Zero is a fair start for both extremes, since the data reach far beyond it on either side;
    // -1 lies before the first time, which is 0.
    double lo = 0, hi = 0, lastTime = -1;
    bool ordered = true;
    store.ForEachRow([&](const double* row) {
        ordered = ordered && row[0] >= lastTime;
        lastTime = row[0];
        lo = std::min(lo, row[1]);
        hi = std::max(hi, row[1]);
    });
    EXPECT_TRUE(ordered);
    // Exact comparison is intended: extremes are carried over as they were, not averaged or
    // recomputed.
    EXPECT_EQ(hi, 1e6);
    EXPECT_EQ(lo, -1e6);
    EXPECT_DOUBLE_EQ(lastTime, static_cast<double>(total - 1) * 0.01);
}

// A falling run keeps its maximum first and its minimum second, a rising one the reverse,
// through the first fold and through the merges that follow.
TEST(PointStore, PairsKeepTheOrderOfTheirExtremes) {
    // With 8 full rows and 4 archive rows, 400 rows force the archive to merge again and again.
    // Four archive rows are two pairs. Within a pair each column has its own order of minimum and
    // maximum, so the falling and the rising column can share the same two times.
    TPointStore store(2, 8, 4);
    std::vector<double> rows;
    for (int i = 0; i < 400; ++i) {
        rows.insert(rows.end(), {double(i), double(-i), double(i)});
    }
    store.Append(rows.data(), 400);
    ASSERT_GT(store.ArchiveRowCount(), 0u);
    ASSERT_LE(store.ArchiveRowCount(), 4u);
    const std::vector<double> all = AllRows(store);
    EXPECT_EQ(all[0], 0);  // first row of the oldest bucket
    EXPECT_EQ(all[1], 0);  // falling column: its maximum came first
    EXPECT_EQ(all[2], 0);  // rising column: its minimum came first
    EXPECT_GT(all[3], 0);  // the bucket's last time
    EXPECT_LT(all[4], 0);
    EXPECT_GT(all[5], 0);
}

// NaN must not count as a minimum or maximum. A bucket whose column holds nothing else stays NaN
// in the archive instead of turning into 0 or an infinity, so the curve keeps its gap.
TEST(PointStore, ColumnWithoutNumbersStaysAGap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TPointStore store(1, 4, 64);
    std::vector<double> rows;
    for (int i = 0; i < 40; ++i) {
        rows.insert(rows.end(), {double(i), i < 20 ? nan : 1.0});
    }
    store.Append(rows.data(), 40);
    const std::vector<double> all = AllRows(store);
    EXPECT_TRUE(std::isnan(all[1]));
    EXPECT_EQ(all.back(), 1.0);
}

TEST(PointStore, ClearFreesTheRows) {
    TPointStore store(1, 100, 8);
    // 500 rows are far more than the 100 full ones, so the archive is filled too and Clear has to
    // release both parts.
    std::vector<double> rows(2 * 500, 1.0);
    for (size_t i = 0; i < 500; ++i) {
        rows[2 * i] = double(i);
    }
    store.Append(rows.data(), 500);
    store.Clear();
    EXPECT_EQ(store.RowCount(), 0u);
    // Zero bytes means that the storage itself is given back, not just that the row count is
    // reset.
    EXPECT_EQ(store.MemoryBytes(), 0u);
    EXPECT_EQ(store.LastTime(), 0.0);
}

TEST(PointStoreView, FewRowsAreDrawnAsTheyAreWithOneBeyondEachEnd) {
    TPointStore store(1);
    std::vector<double> rows;
    for (int i = 0; i < 100; ++i) {
        rows.insert(rows.end(), {double(i), double(i * i)});
    }
    store.Append(rows.data(), 100);
    TPointStore::TView view;
    // Rows 11 to 20 lie inside the range; row 10 before it and row 21 after it are added so that
    // the drawn line reaches both edges, which makes 12. They are fewer than the 300 buckets, so
    // nothing is reduced. Values is indexed by column, then by row: entry 1 is 11 * 11 = 121.
    store.View(10.5, 20.5, 300, view);
    EXPECT_EQ(view.Keys.front(), 10);
    EXPECT_EQ(view.Keys.back(), 21);
    EXPECT_EQ(view.Keys.size(), 12u);
    EXPECT_EQ(view.Values[0][1], 121);

    // The same view is used again, so this also shows that View replaces the earlier contents.
    store.View(200, 300, 300, view);  // after the last row: the last row only
    EXPECT_EQ(view.Keys, std::vector<double>{99});
}

// About 3333 rows fall into each of the 300 buckets, and the spike is a single one of them, so
// picking rows at regular steps would probably miss it.
TEST(PointStoreView, ManyRowsAreReducedPerBucketKeepingExtremes) {
    TPointStore store(2);
    std::vector<double> rows;
    const int n = 1'000'000;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.001;
        rows.insert(rows.end(), {t, std::sin(t), i == 777'777 ? 50.0 : 0.0});
    }
    store.Append(rows.data(), n);
    TPointStore::TView view;
    store.View(0, 1000, 300, view);
    // At most two rows per bucket, plus one neighbour beyond each end.
    EXPECT_LE(view.Keys.size(), 2u * 300 + 2);
    EXPECT_GE(view.Keys.size(), 300u);
    const auto& spikes = view.Values[1];
    EXPECT_EQ(*std::max_element(spikes.begin(), spikes.end()), 50.0);
    const auto& sine = view.Values[0];
    // The samples are 0.001 apart, so the nearest one is at most 0.0005 from a peak of the sine
    // and falls short of 1 by roughly 1.25e-7, well within the tolerance.
    EXPECT_NEAR(*std::max_element(sine.begin(), sine.end()), 1.0, 1e-6);
    EXPECT_NEAR(*std::min_element(sine.begin(), sine.end()), -1.0, 1e-6);
    for (size_t i = 1; i < view.Keys.size(); ++i) {
        // Neighbouring keys may be equal, but none may go back.
        ASSERT_LE(view.Keys[i - 1], view.Keys[i]);
    }
}

// A row of nothing but NaN is a break of the lines (no data came). Reduced to pairs per
// bucket it would vanish into the bucket of the last value before it, and the line would
// join across the gap; it has to stay where it is, whatever the reduction.
TEST(PointStoreView, BreakRowsSurviveTheReduction) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TPointStore store(2);
    std::vector<double> rows;
    for (int i = 0; i < 100'000; ++i) {
        const double t = i * 0.01;
        if (i == 50'000) {
            rows.insert(rows.end(), {t, nan, nan});  // the break
        } else if (i == 50'001) {
            rows.insert(rows.end(), {t, 1, nan});  // one NaN column is no break
        } else {
            rows.insert(rows.end(), {t, 1, 2});
        }
    }
    store.Append(rows.data(), 100'000);
    const struct {
        double t0, t1;
        size_t buckets;
    } views[] = {{0, 1000, 300}, {0, 1000, 10}, {499, 501, 3}, {400, 600, 1000}};
    TPointStore::TView view;
    for (const auto& v : views) {
        SCOPED_TRACE(v.buckets);
        store.View(v.t0, v.t1, v.buckets, view);
        ASSERT_LE(view.Keys.size(), 3 * v.buckets + 8) << "not reduced";
        size_t breaks = 0;
        for (size_t i = 0; i < view.Keys.size(); ++i) {
            if (std::isnan(view.Values[0][i]) && std::isnan(view.Values[1][i])) {
                ++breaks;
                EXPECT_DOUBLE_EQ(view.Keys[i], 500);
            }
        }
        EXPECT_EQ(breaks, 1u);
    }
}

// The first line names the field separator for spreadsheet programs. Times have two decimals and
// values the general number form, so 13 stays "13". Each field, the last one included, ends with a
// semicolon and each line with CR LF. Without names there is no header line.
TEST(ChartCsv, WritesTheRecorderCsvForm) {
    struct Case {
        char separator;
        std::vector<std::string> names;
        const char* expected;
    };
    const Case cases[] = {
        {',', {}, "sep=;\r\n0,40;12,5;\r\n0,80;12,6;\r\n1,20;13;\r\n"},
        {'.', {}, "sep=;\r\n0.40;12.5;\r\n0.80;12.6;\r\n1.20;13;\r\n"},
    };
    TPointStore store(1);
    const double rows[] = {0.4, 12.5, 0.8, 12.6, 1.2, 13};
    store.Append(rows, 3);
    for (const Case& c : cases) {
        std::ostringstream out;
        WriteChartCsv(out, store, c.names, c.separator);
        EXPECT_EQ(out.str(), c.expected);
    }
}

// The second name contains semicolons and must be quoted, or it would split into three columns.
// The time 0.004 shows as "0,00", and a missing value is written as "Nan" so that the columns stay
// aligned.
TEST(ChartCsv, MultiCurveHasAHeaderAndOneColumnPerCurve) {
    TPointStore store(2);
    const double rows[] = {0.004, 1, 2.25, 1.5, -1, std::numeric_limits<double>::quiet_NaN()};
    store.Append(rows, 2);
    std::ostringstream out;
    WriteChartCsv(out, store, {"#5", "if(#8>0;1;0)"}, ',');
    EXPECT_EQ(out.str(), "sep=;\r\nZeit;#5;\"if(#8>0;1;0)\";\r\n0,00;1;2,25;\r\n1,50;-1;Nan;\r\n");
}

TEST(ChartCsv, ABreakIsATimeWithEmptyValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TPointStore store(2);
    const double rows[] = {0.2, 1, 2, 0.4, nan, nan, 5.4, 3, nan};
    store.Append(rows, 3);
    std::ostringstream out;
    WriteChartCsv(out, store, {"a", "b"}, ',');
    EXPECT_EQ(out.str(), "sep=;\r\nZeit;a;b;\r\n0,20;1;2;\r\n0,40;;;\r\n5,40;3;Nan;\r\n");
}

}  // namespace
}  // namespace melvort
