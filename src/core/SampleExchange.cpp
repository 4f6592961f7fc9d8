/*
 * Rows gather in one flat vector under a mutex until Take swaps it for the emptied one, so the
 * lock covers a pointer exchange instead of a copy, while the recorded time advances whether or
 * not a row is stored.
 */
#include "SampleExchange.h"

#include <algorithm>

namespace melvort {

TSampleExchange::TSampleExchange(size_t width, size_t capacity)
    : width_(std::max<size_t>(1, width)), capacity_(std::max<size_t>(1, capacity)) {}

void TSampleExchange::Reserve() {
    // Take swaps the two buffers, so both need the whole room.
    std::lock_guard<std::mutex> guard(lock_);
    filling_.reserve(width_ * capacity_);
    taken_.reserve(width_ * capacity_);
}

void TSampleExchange::Push(const double* row, double period) {
    std::lock_guard<std::mutex> guard(lock_);
    // Time counts before the capacity check, so a dropped row still moves the window on.
    recordedTime_ += period;
    if (filling_.capacity() < width_ * capacity_) {
        filling_.reserve(width_ * capacity_);
    }
    // Sizes count doubles, not rows: width 3 and capacity 1000 are full at 3000.
    if (filling_.size() >= width_ * capacity_) {
        ++dropped_;
        return;
    }
    filling_.insert(filling_.end(), row, row + width_);
}

void TSampleExchange::AddTime(double period) {
    std::lock_guard<std::mutex> guard(lock_);
    recordedTime_ += period;
}

void TSampleExchange::SetRecordedTime(double time) {
    std::lock_guard<std::mutex> guard(lock_);
    recordedTime_ = time;
}

const std::vector<double>& TSampleExchange::Take() {
    // Clearing keeps the allocation, so the swap hands Push an empty buffer that still has its
    // room.
    taken_.clear();
    std::lock_guard<std::mutex> guard(lock_);
    filling_.swap(taken_);
    return taken_;
}

size_t TSampleExchange::MemoryBytes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return (filling_.capacity() + taken_.capacity()) * sizeof(double);
}

double TSampleExchange::RecordedTime() const {
    std::lock_guard<std::mutex> guard(lock_);
    return recordedTime_;
}

uint64_t TSampleExchange::Dropped() const {
    std::lock_guard<std::mutex> guard(lock_);
    return dropped_;
}

void TSampleExchange::Clear() {
    taken_.clear();
    std::lock_guard<std::mutex> guard(lock_);
    // The dropped count stays, so it runs on across clears.
    filling_.clear();
    recordedTime_ = 0;
}

}  // namespace melvort
