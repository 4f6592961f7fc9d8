#pragma once

#include <chrono>

namespace melvort {

// How long a receive thread that woke for a few datagrams waits for more before it decodes.
// Slow sensors that together bring more than one datagram per window (4 at 1 kHz) then cost
// one wake-up per window instead of one per datagram (`TArrivalRate` tells when they do); no
// display shows the difference behind its refresh tick, and an in/out channel's forward
// leaves within the window. While the gathered batches come back full, the
// stream is fast: the window halves, so the socket's buffer never has to hold much more than
// a batch while the thread waits; it grows back to the whole window when they do not.
class TGatherWindow {
  public:
    static constexpr std::chrono::microseconds kLongest{850};
    static constexpr std::chrono::microseconds kShortest{60};

    std::chrono::microseconds Length() const { return length_; }
    // After a gather: `full` when it filled the batch.
    void Gathered(bool full);
    // Sleeps for the window.
    void Wait() const;

  private:
    std::chrono::microseconds length_ = kLongest;
};

}  // namespace melvort
