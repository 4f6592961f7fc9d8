#pragma once

#include <chrono>

namespace melvort {

// How many datagrams a receive thread may expect within a gather window, from what its
// recent receives brought and when. Gathering pays only where more than one is expected: a
// slower stream (a sensor at a few hundred Hz) would pay the window's own wake-up on top of
// the one its datagram cost, and gets its datagrams decoded at once instead. The recent
// receives count most, so a stream that speeds up is gathered again after a few wake-ups.
class TArrivalRate {
  public:
    using TClock = std::chrono::steady_clock;

    // A receive that returned at `now` brought `count` datagrams (0: a gather found none).
    void Received(int count, TClock::time_point now);
    // More than one datagram expected within `window`.
    bool WorthGathering(std::chrono::microseconds window) const;

  private:
    // A pause counts as at most this long, so a stream that comes back after a long silence
    // is gathered again after a few wake-ups instead of many.
    static constexpr double kLongestGapUs = 10000;
    // How much of the earlier receives each new one keeps.
    static constexpr double kKeep = 0.75;

    bool started_ = false;
    TClock::time_point last_{};
    // Decayed sums of the datagrams received and of the time they took to come.
    double datagrams_ = 0;
    double elapsedUs_ = 0;
};

}  // namespace melvort
