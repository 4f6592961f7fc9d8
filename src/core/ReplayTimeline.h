#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace melvort {

class TCompareTimer;

// The recording's time while a replay plays, for everything that samples or stamps time:
// the charts' sampling clocks follow it in place of the steady clock, and the file recorder
// stamps its rows with it. The replay's thread moves it on as it plays (AdvanceTo) and
// sets it back at a jump (Begin), so at any speed, at a pause and after a jump the charts
// show the recording's seconds.
class TReplayTimeline {
  public:
    // Called under the sampler's lock when the timeline starts or jumps: the sampler drops
    // what it took, as "Werte löschen" does, and its time stands at `startMs`.
    using TClear = std::function<void(uint64_t startMs)>;

    static TReplayTimeline& Instance();

    // A chart's sampler, with how many ms of recording before a jump it shows again and
    // what it clears. `windowMs` is read by the replay's thread.
    void Attach(TCompareTimer& timer, const std::atomic<uint64_t>& windowMs, TClear clear);
    void Detach(TCompareTimer& timer);

    // Replay thread: the recording's time starts (again) at `micros`; the samplers clear and
    // take their ticks from there.
    void Begin(int64_t micros);
    // Replay thread: every sampler takes the ticks due at or before `micros`.
    void AdvanceTo(int64_t micros);
    // The replay ended: the samplers go back to their clocks.
    void End();

    bool Playing() const { return playing_.load(std::memory_order_acquire); }
    // The recording's time reached, in µs.
    int64_t NowMicros() const { return now_.load(std::memory_order_acquire); }
    // The recording's time of the next tick any sampler takes; INT64_MAX with none.
    int64_t NextDueMicros() const { return nextDue_.load(std::memory_order_acquire); }
    // The longest window of the samplers, in µs: how much a jump plays again.
    int64_t RefillMicros() const;

  private:
    struct TEntry {
        TCompareTimer* Timer;
        const std::atomic<uint64_t>* WindowMs;
        TClear Clear;
    };
    // Under lock_.
    void UpdateNextDue();

    mutable std::mutex lock_;
    std::vector<TEntry> entries_;
    std::atomic<bool> playing_{false};
    std::atomic<int64_t> now_{0};
    std::atomic<int64_t> nextDue_{INT64_MAX};
};

}  // namespace melvort
