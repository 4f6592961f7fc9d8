#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace melvort {

// Whether a refresh tick that runs on demand has something new to show. The threads that
// bring data (a decoded batch, a chart sample) mark it; only the first mark after the
// user-interface thread went idle wakes it (OnWake, called in the marking thread), so a
// stream costs at most one wake-up per tick, and a panel at rest none.
//
// A mark is one atomic exchange, made after the data it announces was stored: the tick's own
// exchange before it reads the elements then sees every value whose mark it took, and a mark
// that comes later finds the state it left and wakes the tick again, so no value is left
// unshown. No lock and no allocation here; OnWake must not block.
class TTickDemand {
  public:
    // Something the tick shows may have changed (any thread).
    void Mark() {
        if (state_.exchange(kNew, std::memory_order_acq_rel) == kIdle && OnWake) {
            OnWake();
        }
    }
    // User-interface thread, just before a tick reads what came. `watching`: the thread looks
    // again after an interval (LookAgain), so the marks meanwhile need not wake it; otherwise
    // the next mark does.
    void TakeForTick(bool watching) {
        state_.exchange(watching ? kWatched : kIdle, std::memory_order_acq_rel);
    }
    // User-interface thread, an interval after a tick that was watching: whether something
    // came meanwhile (a tick is due). If not, the next mark wakes the thread.
    bool LookAgain() {
        uint8_t expected = kWatched;
        if (state_.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel)) {
            return false;
        }
        return expected == kNew;
    }
    // Set before any thread marks, and left as it is while one may.
    std::function<void()> OnWake;

  private:
    // kNew at first: nothing waits for a mark until a tick on demand has run.
    static constexpr uint8_t kIdle = 0;     // the next mark wakes the tick
    static constexpr uint8_t kWatched = 1;  // the tick looks again by itself
    static constexpr uint8_t kNew = 2;      // something came since the last tick
    std::atomic<uint8_t> state_{kNew};
};

}  // namespace melvort
