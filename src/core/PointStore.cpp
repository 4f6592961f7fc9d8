/*
 * Stores timed rows in equal chunks and, once the row limit is reached, folds the oldest chunk
 * into an archive of extreme pairs. Reading treats archive and chunks as one sequence numbered
 * from the oldest row, which binary search can use because Append keeps the times from decreasing.
 * View finds the rows for a time span and either copies them or reduces them with the same extreme
 * tracking that folding uses. The row arithmetic relies on all chunks except the newest being full
 * and on the archive holding whole pairs.
 */
#include "PointStore.h"

#include <cmath>
#include <limits>

namespace melvort {
namespace {

// Position of an extreme in a column that has shown no number yet.
constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

class TPointStore::TExtremes {
  public:
    explicit TExtremes(size_t columns)
        : min_(columns), max_(columns), minAt_(columns), maxAt_(columns) {
        Reset();
    }

    void Reset() {
        // The old values in min_ and max_ may stay, as they are not read while the position is
        // kNone.
        std::fill(minAt_.begin(), minAt_.end(), kNone);
        std::fill(maxAt_.begin(), maxAt_.end(), kNone);
        count_ = 0;
    }

    // A value that is not a number takes part in no extreme.
    void Add(const double* row) {
        for (size_t c = 0; c < min_.size(); ++c) {
            const double v = row[c + 1];
            if (std::isnan(v)) {
                continue;
            }
            // The strict comparisons keep the first position when a value repeats.
            if (minAt_[c] == kNone || v < min_[c]) {
                min_[c] = v;
                minAt_[c] = count_;
            }
            if (maxAt_[c] == kNone || v > max_[c]) {
                max_[c] = v;
                maxAt_[c] = count_;
            }
        }
        // Counts rows with NaN too, so positions stay comparable within a column.
        ++count_;
    }

    // The extreme that occurred first, and the other one; NaN for a column without numbers.
    double First(size_t c) const {
        if (minAt_[c] == kNone) {
            return kNaN;
        }
        // For the values 5, 1, 3 the maximum came first, so First gives 5 and Second gives 1. If
        // all values are equal, both give that value.
        return minAt_[c] <= maxAt_[c] ? min_[c] : max_[c];
    }
    double Second(size_t c) const {
        if (minAt_[c] == kNone) {
            return kNaN;
        }
        return minAt_[c] <= maxAt_[c] ? max_[c] : min_[c];
    }

  private:
    std::vector<double> min_, max_;
    std::vector<size_t> minAt_, maxAt_;
    size_t count_ = 0;
};

bool TPointStore::IsBreak(const double* row, size_t columns) {
    for (size_t c = 0; c < columns; ++c) {
        if (!std::isnan(row[c + 1])) {
            return false;
        }
    }
    return true;
}

// Keeps the columns and their capacity, so a view that is filled repeatedly need not allocate each
// time.
void TPointStore::TView::Clear() {
    Keys.clear();
    for (std::vector<double>& column : Values) {
        column.clear();
    }
}

// The initialisers build on each other in the order the members are declared. Archive rows are
// rounded up to an even count, since they come in pairs, and are at least 4 so that two pairs can
// be merged. The default 2,000,000 full rows give chunks of 62,500; a limit of 100 gives chunks of
// 3 and first buckets of 3 instead of 16.
TPointStore::TPointStore(size_t columns, size_t fullRows, size_t archiveRows)
    : columns_(std::max<size_t>(1, columns)),
      fullRows_(std::max<size_t>(1, fullRows)),
      archiveRows_(std::max<size_t>(4, archiveRows + archiveRows % 2)),
      chunkRows_(std::clamp<size_t>(fullRows_ / kChunksPerStore, 1, kMaxChunkRows)),
      bucketRows_(std::min(kFirstBucketRows, chunkRows_)) {}

void TPointStore::Append(const double* rows, size_t count) {
    const size_t w = RowWidth();
    for (size_t i = 0; i < count; ++i) {
        const double* row = rows + i * w;
        // Folding before the append keeps fullCount_ within fullRows_. By default one fold brings
        // it from 2,000,000 to 1,937,500, so the next comes 62,500 rows later.
        if (fullCount_ >= fullRows_) {
            FoldOldestChunk();
        }
        if (chunks_.empty() || chunks_.back().size() == chunkRows_ * w) {
            TakeFreeChunk();
        }
        double t = row[0];
        // Written as a negation so that a NaN time is replaced too; it would break the binary
        // searches.
        if (!(t >= lastTime_)) {
            t = lastTime_;
        }
        std::vector<double>& back = chunks_.back();
        back.push_back(t);
        back.insert(back.end(), row + 1, row + w);
        lastTime_ = t;
        ++fullCount_;
    }
}

void TPointStore::Clear() {
    chunks_.clear();
    // Assigning new vectors gives the memory back, which clear() would not.
    freeChunk_ = std::vector<double>();
    archive_ = std::vector<double>();
    fullCount_ = 0;
    bucketRows_ = std::min(kFirstBucketRows, chunkRows_);
    lastTime_ = 0;
}

size_t TPointStore::MemoryBytes() const {
    size_t doubles = freeChunk_.capacity() + archive_.capacity();
    for (const std::vector<double>& chunk : chunks_) {
        doubles += chunk.capacity();
    }
    return doubles * sizeof(double);
}

size_t TPointStore::MemoryBound() const {
    // Rounded up, as a partly filled chunk reserves its full size. With the defaults and one
    // column the bound is (32 * 62,500 + 131,072) * 2 * 8 = 34,097,152 bytes.
    const size_t chunks = (fullRows_ + chunkRows_ - 1) / chunkRows_;
    return (chunks * chunkRows_ + archiveRows_) * RowWidth() * sizeof(double);
}

void TPointStore::TakeFreeChunk() {
    if (freeChunk_.capacity() > 0) {
        chunks_.push_back(std::move(freeChunk_));
        freeChunk_ = std::vector<double>();
        return;
    }
    chunks_.emplace_back();
    // Reserving the whole chunk at once avoids growth beyond its size, which MemoryBound() does
    // not count.
    chunks_.back().reserve(chunkRows_ * RowWidth());
}

void TPointStore::FoldOldestChunk() {
    std::vector<double>& oldest = chunks_.front();
    const size_t rows = oldest.size() / RowWidth();
    // The rows must be folded before their buffer is emptied for reuse.
    FoldRows(oldest.data(), rows);
    fullCount_ -= rows;
    freeChunk_ = std::move(oldest);
    freeChunk_.clear();
    chunks_.pop_front();
}

void TPointStore::FoldRows(const double* rows, size_t count) {
    const size_t w = RowWidth();
    // Reads bucketRows_ anew on each call, so the loop sees its changes.
    auto pairsFor = [this, count] { return (count + bucketRows_ - 1) / bucketRows_; };
    // Room is made before anything is added. By default a chunk gives 3,907 pairs, or 7,814 rows:
    // 16 folds fit into 131,072 rows and the 17th forces a merge.
    while (ArchiveRowCount() + 2 * pairsFor() > archiveRows_) {
        if (ArchiveRowCount() >= 4) {
            MergeArchivePairs();
        } else {
            // With fewer than two pairs nothing can be merged, so only longer buckets help. At the
            // latest when a bucket spans the chunk, one pair is enough and the loop ends.
            bucketRows_ = std::min(2 * bucketRows_, chunkRows_);
        }
    }
    if (archive_.capacity() == 0) {
        archive_.reserve(archiveRows_ * w);
    }
    TExtremes extremes(columns_);
    for (size_t i = 0; i < count; i += bucketRows_) {
        // The last bucket may be shorter: 62,500 rows in buckets of 16 leave 4.
        const size_t n = std::min(bucketRows_, count - i);
        extremes.Reset();
        for (size_t j = 0; j < n; ++j) {
            extremes.Add(rows + (i + j) * w);
        }
        AppendPair(rows + i * w, rows + (i + n - 1) * w, extremes, archive_);
    }
}

// Values move to the edges of the bucket: rows (0, 2), (1, 9), (2, 1), (3, 4) become (0, 9), (3,
// 1). A bucket of break rows alone gives two NaN rows and so remains a break.
void TPointStore::AppendPair(const double* first, const double* last, const TExtremes& extremes,
                             std::vector<double>& into) const {
    const double firstTime = first[0];
    const double lastTime = last[0];
    into.push_back(firstTime);
    for (size_t c = 0; c < columns_; ++c) {
        into.push_back(extremes.First(c));
    }
    into.push_back(lastTime);
    for (size_t c = 0; c < columns_; ++c) {
        into.push_back(extremes.Second(c));
    }
}

// Two neighbouring pairs become one; the archive is rewritten in place from the front,
// which never overtakes the rows still to be read.
void TPointStore::MergeArchivePairs() {
    const size_t w = RowWidth();
    const size_t pairs = ArchiveRowCount() / 2;
    TExtremes extremes(columns_);
    std::vector<double> merged;
    merged.reserve(2 * w);
    size_t out = 0;
    for (size_t p = 0; p < pairs; p += 2) {
        // An odd pair at the end is carried over alone, so 5 pairs become 3.
        const size_t rowsIn = (p + 1 < pairs) ? 4 : 2;
        const double* first = &archive_[2 * p * w];
        extremes.Reset();
        for (size_t r = 0; r < rowsIn; ++r) {
            // Each pair is already in order of occurrence, so the merged extremes keep that order.
            extremes.Add(first + r * w);
        }
        merged.clear();
        // Built in a separate buffer because the first output rows lie on the input rows being
        // read.
        AppendPair(first, first + (rowsIn - 1) * w, extremes, merged);
        std::copy(merged.begin(), merged.end(), archive_.begin() + static_cast<ptrdiff_t>(out));
        out += 2 * w;
    }
    archive_.resize(out);
    // New folds follow the coarser archive; a chunk always gives at least one pair.
    bucketRows_ = std::min(2 * bucketRows_, chunkRows_);
}

// With 100 archived rows and chunks of 50, row 170 is row 20 of the second chunk. g must be below
// RowCount().
const double* TPointStore::RowAt(size_t g) const {
    const size_t archived = ArchiveRowCount();
    if (g < archived) {
        return &archive_[g * RowWidth()];
    }
    const size_t f = g - archived;
    return &chunks_[f / chunkRows_][(f % chunkRows_) * RowWidth()];
}

// For the times 1, 2, 2, 3 and t = 2 this gives 1 and UpperBound gives 3. Both give RowCount()
// when no row qualifies.
size_t TPointStore::LowerBound(double t) const {
    size_t lo = 0;
    size_t hi = RowCount();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (RowAt(mid)[0] < t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

size_t TPointStore::UpperBound(double t) const {
    size_t lo = 0;
    size_t hi = RowCount();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (RowAt(mid)[0] <= t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

void TPointStore::View(double t0, double t1, size_t buckets, TView& out) const {
    out.Values.resize(columns_);
    out.Clear();
    const size_t n = RowCount();
    if (n == 0 || !(t1 >= t0)) {
        return;
    }
    const size_t lower = LowerBound(t0);
    // Takes in the neighbours of the span: with times 0 to 9 and a span of 3 to 5, rows 2 to 6 are
    // used.
    const size_t g0 = lower > 0 ? lower - 1 : 0;
    const size_t g1 = std::min(UpperBound(t1), n - 1);
    if (g0 > g1) {
        return;
    }
    // A span of no length is copied, since its buckets would have zero width.
    if (buckets == 0 || g1 - g0 + 1 <= 4 * buckets || !(t1 > t0)) {
        CopyView(g0, g1, out);
    } else {
        DecimateView(g0, g1, t0, t1, buckets, out);
    }
}

void TPointStore::CopyView(size_t g0, size_t g1, TView& out) const {
    out.Keys.reserve(g1 - g0 + 1);
    ForEachRowIn(g0, g1, [&](const double* row) {
        out.Keys.push_back(row[0]);
        for (size_t c = 0; c < columns_; ++c) {
            out.Values[c].push_back(row[c + 1]);
        }
    });
}

void TPointStore::DecimateView(size_t g0, size_t g1, double t0, double t1, size_t buckets,
                               TView& out) const {
    const double width = (t1 - t0) / static_cast<double>(buckets);
    TExtremes extremes(columns_);
    const double* first = nullptr;
    const double* last = nullptr;
    double bucketEnd = t0;
    auto pushRow = [&](double time, auto value) {
        out.Keys.push_back(time);
        for (size_t c = 0; c < columns_; ++c) {
            out.Values[c].push_back(value(c));
        }
    };
    auto closeBucket = [&] {
        if (first == nullptr) {
            return;
        }
        pushRow(first[0], [&](size_t c) { return extremes.First(c); });
        // A bucket of one row gives one point, not the same point twice.
        if (last != first) {
            pushRow(last[0], [&](size_t c) { return extremes.Second(c); });
        }
        first = nullptr;
        extremes.Reset();
    };
    out.Keys.reserve(2 * buckets + 2);
    ForEachRowIn(g0, g1, [&](const double* row) {
        const double t = row[0];
        if (t < t0 || t > t1 || IsBreak(row, columns_)) {
            // The open bucket is written out first so that the keys stay in time order. Rows
            // beyond the span keep their exact values, so the line meets the edges at its true
            // slope.
            closeBucket();
            pushRow(t, [row](size_t c) { return row[c + 1]; });
            return;
        }
        if (first == nullptr || t >= bucketEnd) {
            closeBucket();
            const double index = std::floor((t - t0) / width);
            // The end is worked out from the row's own time, which skips empty buckets: with t0 =
            // 0 and width 2, a row at 7 opens the bucket ending at 8.
            bucketEnd = t0 + (std::min(index, static_cast<double>(buckets - 1)) + 1) * width;
            first = row;
        }
        extremes.Add(row);
        last = row;
    });
    // No later row closes the last bucket when the data ends inside the span.
    closeBucket();
}

}  // namespace melvort
