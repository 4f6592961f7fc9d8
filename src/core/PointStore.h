#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace melvort {

// The points a time chart draws, as rows (time, value 1, ... value n) in time order, with
// bounded memory. The newest rows are kept at full resolution, up to a fixed number of rows.
// Older rows are folded into an archive of min/max pairs: each bucket of rows becomes two
// rows that keep, for every value column, the smallest and the largest value in the order
// in which they occurred, so the shape of a long recording stays visible. When the archive
// is full, neighbouring pairs are merged and the buckets double in length. Memory therefore
// stays below MemoryBound() whatever the recording time.
//
// Not thread-safe: the user-interface thread owns it.
class TPointStore {
  public:
    static constexpr size_t kDefaultFullRows = 2'000'000;
    static constexpr size_t kDefaultArchiveRows = 131'072;
    static constexpr size_t kMaxChunkRows = 65'536;
    // The full-resolution rows live in chunks of a 32nd of the bound (at most kMaxChunkRows),
    // so a full store wastes no reserved space and a fold frees a small part.
    static constexpr size_t kChunksPerStore = 32;
    // Rows folded into one pair at first; doubles each time the archive is merged.
    static constexpr size_t kFirstBucketRows = 16;

    explicit TPointStore(size_t columns, size_t fullRows = kDefaultFullRows,
                         size_t archiveRows = kDefaultArchiveRows);

    size_t Columns() const { return columns_; }
    // A row whose values are all NaN marks a break of the lines: no data came then (the
    // device was lost, or the panel was disconnected). The chart draws no line across it.
    static bool IsBreak(const double* row, size_t columns);
    size_t RowWidth() const { return columns_ + 1; }

    // Appends `count` rows of RowWidth() doubles. A time earlier than the last one stored
    // is taken as the last one, so the rows stay in time order.
    void Append(const double* rows, size_t count);
    void Clear();

    size_t RowCount() const { return ArchiveRowCount() + fullCount_; }
    size_t FullRowCount() const { return fullCount_; }
    size_t ArchiveRowCount() const { return archive_.size() / RowWidth(); }
    // Rows of full resolution folded into one archive pair; 0 before the first fold.
    size_t BucketRows() const { return archive_.empty() ? 0 : bucketRows_; }
    bool Empty() const { return RowCount() == 0; }
    double LastTime() const { return lastTime_; }

    // Bytes held for rows, reserved space included, and the most this can become.
    size_t MemoryBytes() const;
    size_t MemoryBound() const;

    // Calls visit(const double* row) for every row in time order, archive first.
    template <class Visit>
    void ForEachRow(Visit&& visit) const {
        if (!Empty()) {
            ForEachRowIn(0, RowCount() - 1, visit);
        }
    }

    // The rows a chart draws for the time span [t0, t1], with one row beyond each end so
    // the line runs to the edges. More rows than 4 per bucket are reduced to a min/max pair
    // per bucket of (t1 - t0) / buckets, per column in their order of occurrence; a break
    // row is kept as it is, so the reduced lines break where the full ones do. The
    // result's keys are the times; values[c] holds column c.
    struct TView {
        std::vector<double> Keys;
        std::vector<std::vector<double>> Values;
        void Clear();
    };
    void View(double t0, double t1, size_t buckets, TView& out) const;

  private:
    // The extremes of a run of rows, per column, with the order in which they occurred.
    class TExtremes;

    void TakeFreeChunk();
    void FoldOldestChunk();
    void FoldRows(const double* rows, size_t count);
    void MergeArchivePairs();
    void AppendPair(const double* first, const double* last, const TExtremes& extremes,
                    std::vector<double>& into) const;

    // Row g of all rows in time order (archive first), and the first row whose time is at
    // or after t (LowerBound) or after t (UpperBound).
    const double* RowAt(size_t g) const;
    size_t LowerBound(double t) const;
    size_t UpperBound(double t) const;

    // Calls visit(row) for the rows g0 ... g1, walking contiguous runs.
    template <class Visit>
    void ForEachRowIn(size_t g0, size_t g1, Visit&& visit) const;

    void CopyView(size_t g0, size_t g1, TView& out) const;
    void DecimateView(size_t g0, size_t g1, double t0, double t1, size_t buckets, TView& out) const;

    const size_t columns_;
    const size_t fullRows_;
    const size_t archiveRows_;
    const size_t chunkRows_;
    size_t bucketRows_;
    std::deque<std::vector<double>> chunks_;  // full-resolution rows, oldest first
    std::vector<double> freeChunk_;           // a folded chunk kept for the next one
    size_t fullCount_ = 0;
    std::vector<double> archive_;  // min/max pairs, oldest first
    double lastTime_ = 0;
};

template <class Visit>
void TPointStore::ForEachRowIn(size_t g0, size_t g1, Visit&& visit) const {
    const size_t w = RowWidth();
    const size_t archived = ArchiveRowCount();
    size_t g = g0;
    for (; g <= g1 && g < archived; ++g) {
        visit(&archive_[g * w]);
    }
    while (g <= g1) {
        const size_t f = g - archived;
        const std::vector<double>& chunk = chunks_[f / chunkRows_];
        const size_t first = f % chunkRows_;
        const size_t last = std::min(chunk.size() / w - 1, first + (g1 - g));
        for (size_t r = first; r <= last; ++r) {
            visit(&chunk[r * w]);
        }
        g += last - first + 1;
    }
}

}  // namespace melvort
