/*
 * Drives the attached timers by a recording's time instead of letting each follow its own: Begin
 * sets the start, AdvanceTo carries them on and End releases them. The earliest tick is cached in
 * nextDue_, so whatever changes the entries or their times must refresh it under lock_.
 */
#include "ReplayTimeline.h"

#include <algorithm>

#include "CompareTimer.h"

namespace melvort {

TReplayTimeline& TReplayTimeline::Instance() {
    static TReplayTimeline timeline;
    return timeline;
}

// Keeps pointers to `timer` and `windowMs`, so both must live until Detach. A timer attached
// during a replay joins at the current time.
void TReplayTimeline::Attach(TCompareTimer& timer, const std::atomic<uint64_t>& windowMs,
                             TClear clear) {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back({&timer, &windowMs, std::move(clear)});
    if (playing_.load()) {
        const auto from = static_cast<uint64_t>(std::max<int64_t>(0, now_.load()) / 1000);
        // `clear` has been moved from by now, hence the entry's copy.
        timer.Drive(from, entries_.back().Clear);
        UpdateNextDue();
    }
}

void TReplayTimeline::Detach(TCompareTimer& timer) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(entries_, [&](const TEntry& e) { return e.Timer == &timer; });
    UpdateNextDue();
}

void TReplayTimeline::Begin(int64_t micros) {
    std::lock_guard<std::mutex> guard(lock_);
    now_.store(micros);
    // Must be set before UpdateNextDue, which finds nothing due otherwise.
    playing_.store(true);
    const auto from = static_cast<uint64_t>(std::max<int64_t>(0, micros) / 1000);
    for (TEntry& e : entries_) {
        e.Timer->Drive(from, e.Clear);
    }
    UpdateNextDue();
}

void TReplayTimeline::AdvanceTo(int64_t micros) {
    std::lock_guard<std::mutex> guard(lock_);
    now_.store(micros);
    if (micros < nextDue_.load(std::memory_order_relaxed)) {
        return;  // no tick due: a command costs one comparison
    }
    // Rounds down, so no tick comes early: 12,999 µs gives 12 ms, and a tick at 13 waits for
    // 13,000.
    const auto ms = static_cast<uint64_t>(std::max<int64_t>(0, micros) / 1000);
    for (TEntry& e : entries_) {
        e.Timer->DriveTo(ms);
    }
    UpdateNextDue();
}

void TReplayTimeline::End() {
    std::lock_guard<std::mutex> guard(lock_);
    playing_.store(false);
    for (TEntry& e : entries_) {
        e.Timer->Undrive();
    }
    nextDue_.store(INT64_MAX);
}

int64_t TReplayTimeline::RefillMicros() const {
    std::lock_guard<std::mutex> guard(lock_);
    uint64_t longest = 0;
    for (const TEntry& e : entries_) {
        longest = std::max(longest, e.WindowMs->load(std::memory_order_relaxed));
    }
    return static_cast<int64_t>(longest) * 1000;
}

// The caller holds lock_. With no entries or no replay the result is INT64_MAX, which lets
// AdvanceTo return early.
void TReplayTimeline::UpdateNextDue() {
    int64_t next = INT64_MAX;
    if (playing_.load()) {
        for (const TEntry& e : entries_) {
            next = std::min(next, static_cast<int64_t>(e.Timer->NextDriven()) * 1000);
        }
    }
    nextDue_.store(next);
}

}  // namespace melvort
