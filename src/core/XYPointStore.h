#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace melvort {

// The points an XY chart draws: the newest rows (time, x 1, y 1, ... x n, y n), at most
// Capacity() of them, oldest first. Each new row beyond the capacity takes the place of the
// oldest one, so memory never exceeds Capacity() rows whatever the recording time, and the
// room is taken only as rows come. Each column is a ring of its own, so drawing a curve reads
// its x and y alone and not the other curves' values between them.
//
// Not thread-safe: the user-interface thread owns it.
class TXYPointStore {
  public:
    static constexpr size_t kDefaultCapacity = 1000;
    static constexpr size_t kMaxCapacity = 1'000'000;

    // A capacity of 0 counts as 1, one above kMaxCapacity as kMaxCapacity.
    TXYPointStore(size_t curves, size_t capacity = kDefaultCapacity);

    size_t Curves() const { return curves_; }
    size_t RowWidth() const { return 1 + 2 * curves_; }
    size_t Capacity() const { return capacity_; }
    // Keeps the newest rows that fit and gives back the room the rest held.
    void SetCapacity(size_t capacity);

    // Appends `count` rows of RowWidth() doubles.
    void Append(const double* rows, size_t count);
    void Clear();

    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Column `column` of row i, 0 being the oldest row held.
    double Value(size_t i, size_t column) const {
        return columns_[column][(first_ + i) % capacity_];
    }
    // Bytes held for rows, reserved room included.
    size_t MemoryBytes() const;
    size_t BytesPerRow() const { return RowWidth() * sizeof(double); }

    // Calls visit(double time, double x, double y) for every point of `curve`, oldest first.
    template <class Visit>
    void ForEachPoint(size_t curve, Visit&& visit) const {
        const double* t = columns_[0].data();
        const double* x = columns_[1 + 2 * curve].data();
        const double* y = columns_[2 + 2 * curve].data();
        // Two runs in memory: from the oldest to the ring's end, then from its start.
        const size_t firstRun = std::min(count_, capacity_ - first_);
        for (size_t i = first_; i < first_ + firstRun; ++i) {
            visit(t[i], x[i], y[i]);
        }
        for (size_t i = 0; i < count_ - firstRun; ++i) {
            visit(t[i], x[i], y[i]);
        }
    }

    // The same without the time, which a curve drawn whole does not need to read.
    template <class Visit>
    void ForEachXY(size_t curve, Visit&& visit) const {
        const double* x = columns_[1 + 2 * curve].data();
        const double* y = columns_[2 + 2 * curve].data();
        const size_t firstRun = std::min(count_, capacity_ - first_);
        for (size_t i = first_; i < first_ + firstRun; ++i) {
            visit(x[i], y[i]);
        }
        for (size_t i = 0; i < count_ - firstRun; ++i) {
            visit(x[i], y[i]);
        }
    }

    // Calls visit(const double* row) for every row, oldest first; the row is a copy.
    template <class Visit>
    void ForEachRow(Visit&& visit) const {
        std::vector<double> row(RowWidth());
        for (size_t i = 0; i < count_; ++i) {
            for (size_t c = 0; c < row.size(); ++c) {
                row[c] = Value(i, c);
            }
            visit(static_cast<const double*>(row.data()));
        }
    }

  private:
    static size_t Bounded(size_t capacity);
    void Grow();

    const size_t curves_;
    size_t capacity_;
    std::vector<std::vector<double>> columns_;  // each at most capacity_ values, a ring once full
    size_t first_ = 0;                          // ring place of the oldest row
    size_t count_ = 0;
};

}  // namespace melvort
