#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace melvort {

// The hand-over of samples from a chart's sampling thread to the user-interface thread: a
// double buffer of rows (time, value 1, ... value n). The sampling thread fills one buffer
// while the user-interface thread reads the other; Take exchanges them under a short lock,
// so a row is either in the buffer taken or in the next one, never in both or neither.
//
// The exchange also keeps the recorded time, the sum of the sampling periods since the last
// clear, which drives the paging of the chart's time window.
class TSampleExchange {
  public:
    // Rows a buffer takes between two flushes; the flush runs every 400 ms, so this covers
    // ten seconds of samples at the shortest period before rows are dropped.
    static constexpr size_t kDefaultCapacity = 1000;

    // Holds no buffers yet: a chart that never records costs no room for samples.
    explicit TSampleExchange(size_t width, size_t capacity = kDefaultCapacity);

    size_t Width() const { return width_; }
    size_t Capacity() const { return capacity_; }

    // User-interface thread, before the sampling thread first pushes: takes the room for both
    // buffers, so that pushing never allocates. Does nothing the second time.
    void Reserve();
    // Sampling thread: adds `period` to the recorded time and stores a row of Width()
    // doubles. A row beyond the capacity is dropped and counted. Without Reserve the first
    // pushes take the room themselves.
    void Push(const double* row, double period);
    // Sampling thread: adds `period` to the recorded time without a row, for the periods
    // in which there is nothing to record (the device is lost), so the window pages on.
    void AddTime(double period);
    // Sampling thread: the recorded time is `time`, where a replay gives it exactly, so no
    // sum of periods drifts past a window's edge.
    void SetRecordedTime(double time);

    // User-interface thread: the rows stored since the last Take, in order, as one flat
    // array of Width() doubles per row. Valid until the next Take or Clear.
    const std::vector<double>& Take();

    // Bytes held for rows, both buffers together.
    size_t MemoryBytes() const;
    double RecordedTime() const;
    uint64_t Dropped() const;
    // Drops the waiting rows and sets the recorded time to 0.
    void Clear();

  private:
    const size_t width_;
    const size_t capacity_;
    mutable std::mutex lock_;
    std::vector<double> filling_;  // written by the sampling thread, under the lock
    std::vector<double> taken_;    // read by the user-interface thread
    double recordedTime_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace melvort
