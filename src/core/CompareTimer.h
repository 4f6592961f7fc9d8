#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace melvort {

// The clock of a sampling thread. The program uses the steady clock; tests put in a clock
// that only moves when it is told to, so that no test waits on real time.
class TTickClock {
  public:
    virtual ~TTickClock() = default;
    // Milliseconds since an arbitrary origin; never goes back.
    virtual uint64_t NowMs() = 0;
    // Lets the sampling thread rest for about `ms`, or until `wake` is notified. Called with
    // `lock` held; returns with it held.
    virtual void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                      uint32_t ms) = 0;
};

class TSteadyTickClock : public TTickClock {
  public:
    uint64_t NowMs() override;
    void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
              uint32_t ms) override;
};

// The sampling clock of a time chart: a thread that calls its tick handler once per interval
// while active. A tick that falls behind (the thread was not scheduled in time) is caught up
// on the following passes, one interval at a time, so no tick is skipped. Time spent inactive
// does not count: after a disconnect and a reconnect the elapsed time goes on from where it
// stopped.
//
// The handler runs in the sampling thread with the timer's lock held, so that after Reset
// returns no tick with the old time base is still on its way. The handler must not call
// back into the timer.
//
// A timer given a repeat handler rests while what it samples keeps still: after a tick
// with no Stir since the tick before, nor during it, the thread sleeps until the next
// Stir. The ticks due meanwhile would read the same values again; they go to the repeat
// handler instead (with the lock held too), taken by CatchUp, by the thread when a Stir
// wakes it, and before the timer is switched off, given a new interval or driven. So a
// panel at rest costs no wake-ups of its samplers, and no sample goes missing.
class TCompareTimer {
  public:
    using TickHandler = std::function<void(uint64_t elapsedMs)>;

    // How long the thread rests at most while inactive; active, it rests until the next
    // tick is due, and SetActive and SetInterval wake it.
    static constexpr uint32_t kIdlePollMs = 100;
    // The rest of a thread that waits for a Stir, not for a time.
    static constexpr uint32_t kUntilStirred = std::numeric_limits<uint32_t>::max();

    // Inactive; the thread starts when the timer is first made active, so a chart that never
    // records costs no thread. A null clock means the steady clock.
    TCompareTimer(uint32_t intervalMs, TickHandler handler,
                  std::shared_ptr<TTickClock> clock = nullptr);
    // Without a thread: the owner drives the passes with PollOnce (tests step the clock).
    struct TManual {};
    TCompareTimer(TManual, uint32_t intervalMs, TickHandler handler,
                  std::shared_ptr<TTickClock> clock);
    // Stops the thread and waits for it.
    ~TCompareTimer();
    TCompareTimer(const TCompareTimer&) = delete;
    TCompareTimer& operator=(const TCompareTimer&) = delete;

    // An interval of 0 counts as 1 ms.
    void SetInterval(uint32_t intervalMs);
    uint32_t Interval() const;
    void SetActive(bool active);
    bool Active() const;
    // Whether the sampling thread has been started.
    bool HasThread() const { return thread_.joinable(); }
    // Time 0 is now; the time kept from earlier active spells is dropped. `whileHeld` runs
    // under the timer's lock, so no tick runs in between.
    void Reset(const std::function<void()>& whileHeld = nullptr);
    // Asks the thread to end and waits for it; the destructor does the same.
    void Terminate();
    // One pass of the thread's loop at the clock's time; returns the rest it would take.
    uint32_t PollOnce();

    // Lets the timer rest while nothing is stirred (see above); set before it is active.
    void SetRepeatHandler(TickHandler repeat);
    // Any thread, after it changed what the tick handler reads: a resting thread wakes.
    // Costs one exchange and one load while the thread is awake.
    void Stir();
    // Takes the repeats due by now; the owner calls it before it takes the samples.
    void CatchUp();
    bool Resting() const { return resting_.load(); }

    // While a replay plays, the ticks follow the recording's time in place of the clock: the
    // replay's thread hands that time in with DriveTo, so the samples keep their period in
    // recording time at any speed, and stop while the replay pauses. The thread rests.
    // The ticks fall on whole intervals after `fromMs`, the recording's time they start at;
    // `whileHeld` runs under the lock with the time of the tick before the first one.
    using TDriveStart = std::function<void(uint64_t startMs)>;
    void Drive(uint64_t fromMs, const TDriveStart& whileHeld = nullptr);
    // Back to the clock: the time goes on from where the clock stood before.
    void Undrive();
    bool Driven() const { return driven_.load(std::memory_order_acquire); }
    // Replay thread: takes every tick due at or before `ms`, each with its own time.
    void DriveTo(uint64_t ms);
    // The recording's time of the next driven tick.
    uint64_t NextDriven() const;
    // Runs `f` under the timer's lock, where no tick runs.
    template <class F>
    void WithLock(F&& f) {
        std::lock_guard<std::mutex> guard(lock_);
        f();
    }

  private:
    void Run();
    // One pass of the thread with the lock held: the time it may rest afterwards.
    uint32_t Pass(uint64_t now);
    // With the lock held: rests unless a Stir came meanwhile.
    bool RestAfterTick();
    // With the lock held: the repeats due by `now`, and the rest ends.
    void TakeRepeats(uint64_t now);
    void EndRest(uint64_t now);

    std::shared_ptr<TTickClock> clock_;
    TickHandler handler_;
    TickHandler repeat_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    uint32_t interval_;
    bool active_ = false;
    bool running_ = false;  // the thread's own view of active_
    bool terminate_ = false;
    bool manual_ = false;
    std::atomic<bool> driven_{false};
    // Sequentially consistent both: a Stir that comes while the thread decides to rest
    // either is seen by the thread or sees the rest and wakes it.
    std::atomic<bool> stirred_{false};
    std::atomic<bool> resting_{false};
    uint64_t drivenNext_ = 0;
    uint64_t base_ = 0;
    uint64_t next_ = 0;
    uint64_t paused_ = 0;
    std::thread thread_;
};

}  // namespace melvort
