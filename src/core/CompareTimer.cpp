#include "CompareTimer.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

namespace melvort {

uint64_t TSteadyTickClock::NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TSteadyTickClock::Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                            uint32_t ms) {
    wake.wait_for(lock, std::chrono::milliseconds(ms));
}

TCompareTimer::TCompareTimer(uint32_t intervalMs, TickHandler handler,
                             std::shared_ptr<TTickClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<TSteadyTickClock>()),
      handler_(std::move(handler)),
      interval_(std::max<uint32_t>(1, intervalMs)) {}

TCompareTimer::TCompareTimer(TManual, uint32_t intervalMs, TickHandler handler,
                             std::shared_ptr<TTickClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<TSteadyTickClock>()),
      handler_(std::move(handler)),
      interval_(std::max<uint32_t>(1, intervalMs)),
      manual_(true) {}

TCompareTimer::~TCompareTimer() {
    Terminate();
}

void TCompareTimer::Terminate() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Set under the lock, so Run cannot miss the wake-up between testing the flag and starting
        // to wait.
        terminate_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TCompareTimer::SetInterval(uint32_t intervalMs) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        EndRest(clock_->NowMs());  // the repeats owed so far keep the old interval
        interval_ = std::max<uint32_t>(1, intervalMs);
    }
    wake_.notify_all();  // the thread rests until a tick of the old interval
}

uint32_t TCompareTimer::Interval() const {
    std::lock_guard<std::mutex> guard(lock_);
    return interval_;
}

void TCompareTimer::SetActive(bool active) {
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The time up to a switch-off gets its samples, as it would have without the rest.
        EndRest(clock_->NowMs());
        active_ = active;
        start = active && !manual_ && !terminate_ && !thread_.joinable();
    }
    // Only the owner's thread starts, ends and joins the sampling thread.
    if (start) {
        thread_ = std::thread([this] { Run(); });
        // Named, so that the system's tools tell the samplers from the other threads.
        ::pthread_setname_np(thread_.native_handle(), "Sampler");
    }
    wake_.notify_all();
}

bool TCompareTimer::Active() const {
    std::lock_guard<std::mutex> guard(lock_);
    return active_;
}

void TCompareTimer::Reset(const std::function<void()>& whileHeld) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        const uint64_t now = clock_->NowMs();
        paused_ = 0;
        base_ = now;
        next_ = now;
        // The repeats owed belong to the time before; the next tick reads the values anew.
        resting_.store(false);
        if (whileHeld) {
            whileHeld();
        }
    }
    wake_.notify_all();
}

void TCompareTimer::SetRepeatHandler(TickHandler repeat) {
    std::lock_guard<std::mutex> guard(lock_);
    repeat_ = std::move(repeat);
}

void TCompareTimer::Stir() {
    stirred_.store(true);
    if (resting_.load()) {
        // Under the lock: the thread holds it from its decision to rest until it waits.
        std::lock_guard<std::mutex> guard(lock_);
        wake_.notify_all();
    }
}

void TCompareTimer::CatchUp() {
    std::lock_guard<std::mutex> guard(lock_);
    if (resting_.load()) {
        TakeRepeats(clock_->NowMs());
    }
}

bool TCompareTimer::RestAfterTick() {
    resting_.store(true);
    if (stirred_.load()) {
        resting_.store(false);
        return false;
    }
    return true;
}

void TCompareTimer::TakeRepeats(uint64_t now) {
    while (now >= next_ && now - next_ >= interval_) {
        next_ += interval_;
        if (repeat_) {
            repeat_(next_ - base_);
        }
    }
}

void TCompareTimer::EndRest(uint64_t now) {
    if (resting_.load()) {
        TakeRepeats(now);
        resting_.store(false);
    }
}

uint32_t TCompareTimer::PollOnce() {
    std::lock_guard<std::mutex> guard(lock_);
    return Pass(clock_->NowMs());
}

void TCompareTimer::Run() {
    std::unique_lock<std::mutex> lock(lock_);
    while (!terminate_) {
        const uint32_t rest = Pass(clock_->NowMs());
        if (rest == kUntilStirred) {
            wake_.wait(lock);  // no time to wait for: Stir or a change of state wakes it
        } else if (rest == 0) {
            // A tick is due or being caught up; let the other side have the lock between two.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        } else {
            clock_->Wait(lock, wake_, rest);
        }
    }
}

void TCompareTimer::Drive(uint64_t fromMs, const TDriveStart& whileHeld) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        EndRest(clock_->NowMs());
        if (running_) {
            paused_ = clock_->NowMs() - base_;  // the clock's time waits for the replay's end
            running_ = false;
        }
        driven_.store(true, std::memory_order_release);
        // As on the clock, the first tick comes one interval after the start.
        drivenNext_ = (fromMs / interval_ + 1) * interval_;
        if (whileHeld) {
            whileHeld(drivenNext_ - interval_);
        }
    }
    wake_.notify_all();
}

void TCompareTimer::Undrive() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        driven_.store(false, std::memory_order_release);
    }
    wake_.notify_all();
}

void TCompareTimer::DriveTo(uint64_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!driven_.load(std::memory_order_relaxed)) {
        return;
    }
    if (!active_) {
        // Inactive time does not count: the ticks it would have had are not taken.
        while (drivenNext_ <= ms) {
            drivenNext_ += interval_;
        }
        return;
    }
    while (drivenNext_ <= ms) {
        if (handler_) {
            handler_(drivenNext_);
        }
        drivenNext_ += interval_;
    }
}

uint64_t TCompareTimer::NextDriven() const {
    std::lock_guard<std::mutex> guard(lock_);
    return drivenNext_;
}

uint32_t TCompareTimer::Pass(uint64_t now) {
    if (driven_.load(std::memory_order_relaxed)) {
        return kIdlePollMs;
    }
    if (!active_) {
        if (running_) {
            paused_ = now - base_;
            running_ = false;
        }
        return kIdlePollMs;
    }
    if (!running_) {
        next_ = now;
        base_ = now - paused_;
        running_ = true;
    }
    if (resting_.load()) {
        if (!stirred_.load()) {
            return kUntilStirred;
        }
        // Woken by a Stir: the ticks due by now still saw the values of the last one.
        TakeRepeats(now);
        resting_.store(false);
    }
    // A reset in another thread may have read a later clock value than `now`.
    if (now < next_) {
        return 1;
    }
    if (now - next_ >= interval_) {
        next_ += interval_;
        // Taken before the handler reads, so that a change during the read stirs again.
        const bool quiet = !stirred_.exchange(false);
        if (handler_) {
            handler_(now - base_);
        }
        // Nothing changed for a whole interval: the next ticks would read the same.
        if (quiet && repeat_ && RestAfterTick()) {
            return kUntilStirred;
        }
        return 0;
    }
    // Rest until the next tick is due: a sampler wakes once per sample and for nothing else.
    return static_cast<uint32_t>(next_ + interval_ - now);
}

}  // namespace melvort
