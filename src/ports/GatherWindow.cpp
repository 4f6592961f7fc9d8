#include "GatherWindow.h"

#include <time.h>

#include <algorithm>

namespace melvort {

void TGatherWindow::Gathered(bool full) {
    length_ = full ? std::max(length_ / 2, kShortest) : std::min(length_ * 2, kLongest);
}

void TGatherWindow::Wait() const {
    timespec t{};
    t.tv_nsec = static_cast<long>(std::chrono::nanoseconds(length_).count());
    // A signal may cut the sleep short; the window is a bound, not a promise.
    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
}

}  // namespace melvort
