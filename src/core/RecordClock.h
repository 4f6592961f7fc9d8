#pragma once

#include <chrono>
#include <cstdint>

namespace melvort {

// Where a recording takes its arrival times from. Tests put a clock of their own in, so the
// written times are known; the program uses the steady clock, which no change of the
// wall clock moves.
class TRecordClock {
  public:
    virtual ~TRecordClock() = default;
    // Microseconds from any fixed point; never decreasing. Called from receive threads.
    virtual int64_t NowMicros() = 0;
};

class TSteadyRecordClock final : public TRecordClock {
  public:
    int64_t NowMicros() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace melvort
