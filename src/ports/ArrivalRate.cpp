#include "ArrivalRate.h"

#include <algorithm>

namespace melvort {

void TArrivalRate::Received(int count, TClock::time_point now) {
    if (started_) {
        const double gapUs = std::chrono::duration<double, std::micro>(now - last_).count();
        datagrams_ = datagrams_ * kKeep + count;
        elapsedUs_ = elapsedUs_ * kKeep + std::min(gapUs, kLongestGapUs);
    }
    started_ = true;
    last_ = now;
}

bool TArrivalRate::WorthGathering(std::chrono::microseconds window) const {
    // datagrams / elapsed * window > 1, without dividing by a time that may still be 0.
    return datagrams_ * static_cast<double>(window.count()) > elapsedUs_;
}

}  // namespace melvort
