#include "XYPointStore.h"

#include <algorithm>

namespace melvort {

TXYPointStore::TXYPointStore(size_t curves, size_t capacity)
    : curves_(curves), capacity_(Bounded(capacity)), columns_(1 + 2 * curves) {}

size_t TXYPointStore::Bounded(size_t capacity) {
    return std::clamp<size_t>(capacity, 1, kMaxCapacity);
}

size_t TXYPointStore::MemoryBytes() const {
    size_t bytes = 0;
    for (const std::vector<double>& column : columns_) {
        bytes += column.capacity() * sizeof(double);
    }
    return bytes;
}

void TXYPointStore::SetCapacity(size_t capacity) {
    capacity = Bounded(capacity);
    if (capacity == capacity_) {
        return;
    }
    const size_t keep = std::min(count_, capacity);
    for (size_t c = 0; c < columns_.size(); ++c) {
        std::vector<double> kept;
        kept.reserve(keep);
        for (size_t i = count_ - keep; i < count_; ++i) {
            kept.push_back(Value(i, c));
        }
        columns_[c] = std::move(kept);
    }
    capacity_ = capacity;
    first_ = 0;
    count_ = keep;
}

void TXYPointStore::Append(const double* rows, size_t count) {
    const size_t w = RowWidth();
    // Rows that would be overwritten within this call are skipped at once.
    if (count > capacity_) {
        rows += (count - capacity_) * w;
        count = capacity_;
    }
    for (size_t r = 0; r < count; ++r, rows += w) {
        if (count_ < capacity_) {
            // Until the ring is full the rows lie in order from place 0 on.
            Grow();
            for (size_t c = 0; c < w; ++c) {
                columns_[c].push_back(rows[c]);
            }
            ++count_;
        } else {
            for (size_t c = 0; c < w; ++c) {
                columns_[c][first_] = rows[c];
            }
            first_ = (first_ + 1) % capacity_;
        }
    }
}

// The room doubles as rows come, but never beyond the capacity, so a full store holds no
// reserve it cannot use.
void TXYPointStore::Grow() {
    std::vector<double>& time = columns_[0];
    if (time.size() < time.capacity()) {
        return;
    }
    const size_t wanted = std::min(std::max<size_t>(2 * time.capacity(), 256), capacity_);
    for (std::vector<double>& column : columns_) {
        column.reserve(wanted);
    }
}

void TXYPointStore::Clear() {
    for (std::vector<double>& column : columns_) {
        column.clear();
        column.shrink_to_fit();
    }
    first_ = 0;
    count_ = 0;
}

}  // namespace melvort
