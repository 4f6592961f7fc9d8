/*
 * Holds the configured time and value scales and moves the shown time extent along with the
 * recording. An accepted time setter puts the extent back on the configured window. Paging either
 * moves the extent at once or, while zoomed, adds to a pending shift that ApplyPending later moves
 * it by.
 */
#include "TimePaging.h"

#include <cmath>

namespace melvort {
namespace {

// The rule shared by the four scale setters: setting the low end to v moves the high end to
// v + span when it would not lie above v. False when the result is refused.
bool SetLow(double v, double& low, double& high) {
    if (!std::isfinite(v)) {
        return false;
    }
    const double span = high - low;
    // From 0 to 20, a low end of 25 gives 25 to 45, while 5 leaves the high end at 20.
    const double newHigh = high <= v ? v + span : high;
    if (!(newHigh - v > 0) || !std::isfinite(newHigh)) {
        return false;
    }
    low = v;
    high = newHigh;
    return true;
}

bool SetHigh(double v, double& low, double& high) {
    if (!std::isfinite(v)) {
        return false;
    }
    const double span = high - low;
    const double newLow = low >= v ? v - span : low;
    if (!(v - newLow > 0) || !std::isfinite(newLow)) {
        return false;
    }
    low = newLow;
    high = v;
    return true;
}

}  // namespace

TTimePaging::TTimePaging() = default;

void TTimePaging::SetTMin(double v) {
    if (SetLow(v, tMin_, tMax_)) {
        xMin_ = tMin_;
        xMax_ = tMax_;
    }
}

void TTimePaging::SetTMax(double v) {
    if (SetHigh(v, tMin_, tMax_)) {
        xMin_ = tMin_;
        xMax_ = tMax_;
    }
}

void TTimePaging::SetYMin(double v) {
    SetLow(v, yMin_, yMax_);
}

void TTimePaging::SetYMax(double v) {
    SetHigh(v, yMin_, yMax_);
}

double TTimePaging::ShiftFor(double time, double edge) const {
    const double range = TimeRange();
    if (!(time > edge)) {
        return 0;
    }
    // Time 45 against edge 20 with range 20 gives ceil(1.25) * 20 = 40, which moves the edge to
    // 60.
    return std::ceil((time - edge) / range) * range;
}

void TTimePaging::Page(double recordedTime, bool zoomed) {
    if (zoomed) {
        // Measured from the edge including earlier pending pages, so repeated flushes do not count
        // a page twice.
        pending_ += ShiftFor(recordedTime, xMax_ + pending_);
        return;
    }
    // Must come first, since the shift below is measured from the moved edge.
    ApplyPending();
    const double shift = ShiftFor(recordedTime, xMax_);
    xMin_ += shift;
    xMax_ += shift;
}

void TTimePaging::ApplyPending() {
    if (pending_ > 0) {
        xMin_ += pending_;
        xMax_ += pending_;
    }
    pending_ = 0;
}

void TTimePaging::Reset() {
    xMin_ = tMin_;
    xMax_ = tMax_;
    pending_ = 0;
}

}  // namespace melvort
