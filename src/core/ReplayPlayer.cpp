/*
 * Paces recorded commands against a clock and hands them on in blocks. Run holds lock_ except
 * while it waits or delivers; the setters change a field under that lock and notify wake_, and Run
 * acts on the change in its next pass. Due times follow from an anchor, a pair of clock time and
 * recording time that must be set anew whenever place, speed or pause changes. With a timeline
 * set, Run also moves it on, so that samples fall between the right commands.
 */
#include "ReplayPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace melvort {
namespace {

// A block of commands handed on at once: at full speed, many; never more than this.
constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

int64_t TSteadyReplayClock::NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// `micros` counts from the steady clock's own epoch, as NowMicros does. The wait may end early, so
// the caller has to check the time again.
void TSteadyReplayClock::WaitUntil(std::condition_variable& wake,
                                   std::unique_lock<std::mutex>& lock, int64_t micros) {
    wake.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::microseconds(micros)));
}

TReplayPlayer::TReplayPlayer(TRecordingReader& reader, TReplayClock& clock)
    : reader_(reader), clock_(clock) {}

void TReplayPlayer::Anchor(int64_t micros) {
    anchorClock_ = clock_.NowMicros();
    anchorRecording_ = micros;
}

// Anchored at clock 5,000,000 and recording 2,000,000, a command at 3,000,000 is due at 5,500,000
// with speed 2. Speed 0 must not get here; Run keeps it out through `fastest`.
int64_t TReplayPlayer::DueAt(int64_t micros) const {
    return anchorClock_ + static_cast<int64_t>(std::llround(
                              static_cast<double>(micros - anchorRecording_) / speed_));
}

void TReplayPlayer::Restart(int64_t micros) {
    position_.store(micros);
    Anchor(micros);
    refillUntil_ = -1;
    if (timeline_ != nullptr) {
        timeline_->Begin(micros);
    }
}

// Does one step per call, a sample or a wait. After true the caller must start its pass over, as
// the wait releases the lock and a jump or a new speed may have come in.
bool TReplayPlayer::WaitFor(int64_t commandMicros, std::unique_lock<std::mutex>& lock) {
    const int64_t now = clock_.NowMicros();
    int64_t until = DueAt(commandMicros);
    if (timeline_ != nullptr) {
        // The recording's time runs on between two commands: the samples due meanwhile are
        // taken at their time.
        const int64_t sample = timeline_->NextDueMicros();
        // A sample at exactly the command's time is left to Run, which advances the timeline just
        // before the command.
        if (sample < commandMicros) {
            if (now >= DueAt(sample)) {
                timeline_->AdvanceTo(sample);
                return true;
            }
            until = std::min(until, DueAt(sample));
        }
    }
    if (now >= until) {
        return false;
    }
    clock_.WaitUntil(wake_, lock, until);
    return true;
}

void TReplayPlayer::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
}

void TReplayPlayer::SetPaused(bool paused) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        paused_.store(paused);
        // Without a new anchor, the time spent paused would count as played and the commands after
        // it would all be due at once.
        reanchor_ = true;
    }
    wake_.notify_all();
}

void TReplayPlayer::SetSpeed(double speed) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        speed_ = speed;
        // The new speed counts from the present place: 10 s after an anchor at 0, a change from 1
        // to 2 would otherwise make everything up to 20 s due.
        reanchor_ = true;
    }
    wake_.notify_all();
}

double TReplayPlayer::Speed() const {
    std::lock_guard<std::mutex> guard(lock_);
    return speed_;
}

void TReplayPlayer::SetLoop(bool loop) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        loop_.store(loop);
    }
    wake_.notify_all();
}

void TReplayPlayer::JumpTo(int64_t micros) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Clamped since a negative value means that no jump is asked for. A second jump before Run
        // looks replaces the first.
        jumpTo_ = std::max<int64_t>(0, micros);
    }
    wake_.notify_all();
}

void TReplayPlayer::Run(const TDeliver& deliver) {
    std::string block;
    block.reserve(kBlockSize + kMaxCommandLength);
    TRecordedCommand next;
    bool pending = false;  // `next` is read, not yet handed on
    std::string pendingText;
    pendingText.reserve(kMaxCommandLength);
    std::unique_lock<std::mutex> lock(lock_);
    Restart(0);
    while (!stop_) {
        // Comes before the check for pause and end, so a jump also works in those states. With a
        // longest window of 10 s, a jump to 60 s reads from 50 s and plays the first 10 s unpaced.
        if (jumpTo_ >= 0) {
            const int64_t to = jumpTo_;
            jumpTo_ = -1;
            // The charts show their window again: what comes before the place plays at once.
            const int64_t from =
                timeline_ != nullptr ? std::max<int64_t>(0, to - timeline_->RefillMicros()) : to;
            reader_.Seek(from);
            pending = false;
            ended_.store(false);
            // Restart clears refillUntil_ and sets position and anchor to `from`, so the target's
            // values must follow it.
            Restart(from);
            position_.store(to);
            Anchor(to);
            if (from < to) {
                refillUntil_ = to;
            }
            jumps_.fetch_add(1);
            continue;
        }
        if (reanchor_) {
            reanchor_ = false;
            // The samplers may have gone on past the last command: their time stays.
            const int64_t sampled = timeline_ != nullptr && refillUntil_ < 0
                                        ? timeline_->NowMicros()
                                        : position_.load();
            Anchor(std::max(position_.load(), sampled));
        }
        // Reached when looping is switched on, or a pause lifted, after the end.
        if (ended_.load() && loop_.load() && !paused_.load()) {
            ended_.store(false);
            reader_.Rewind();
            Restart(0);
            jumps_.fetch_add(1);
            continue;
        }
        if (paused_.load() || ended_.load()) {
            wake_.wait(lock);
            continue;
        }
        if (!pending) {
            if (!reader_.Next(next)) {
                if (loop_.load()) {
                    reader_.Rewind();
                    Restart(0);
                    jumps_.fetch_add(1);
                } else {
                    ended_.store(true);
                }
                continue;
            }
            // The reader's text lasts only until its next call; a command kept over several passes
            // needs its own copy.
            pendingText.assign(next.Text);
            next.Text = pendingText;
            pending = true;
        }
        const bool refilling = refillUntil_ >= 0 && next.Micros < refillUntil_;
        if (refillUntil_ >= 0 && !refilling) {
            // The place of the jump is reached: from here the replay is paced again.
            if (timeline_ != nullptr) {
                timeline_->AdvanceTo(refillUntil_);
            }
            // The refill itself took clock time, which must not be caught up on.
            Anchor(refillUntil_);
            refillUntil_ = -1;
        }
        const bool fastest = speed_ <= 0 || refilling;
        if (!fastest && WaitFor(next.Micros, lock)) {
            continue;  // the transport may have changed meanwhile
        }
        // Samples due at or before a command are taken before it.
        if (timeline_ != nullptr) {
            timeline_->AdvanceTo(next.Micros);
        }
        // Gather what is due now, up to a block, and hand it on outside the lock.
        block.assign(next.Text);
        int64_t reached = next.Micros;
        pending = false;
        // Read once, so the block ends at a fixed moment instead of chasing the clock.
        const int64_t now = fastest ? 0 : clock_.NowMicros();
        while (block.size() < kBlockSize && reader_.Next(next)) {
            // A command at or after the next sample ends the block: what precedes the sample is
            // delivered before the timeline moves on.
            const bool sampleFirst =
                timeline_ != nullptr && next.Micros >= timeline_->NextDueMicros();
            const bool pastRefill = refilling && next.Micros >= refillUntil_;
            if ((!fastest && DueAt(next.Micros) > now) || sampleFirst || pastRefill) {
                pendingText.assign(next.Text);
                next.Text = pendingText;
                pending = true;
                break;
            }
            block.append(next.Text);
            reached = next.Micros;
        }
        // During a refill the position already shows the jump's target and must not fall back.
        if (!refilling) {
            position_.store(reached);
        }
        // Setters need not wait for a slow receiver; what they change meanwhile is seen in the
        // next pass.
        lock.unlock();
        deliver(block);
        lock.lock();
    }
    if (timeline_ != nullptr) {
        timeline_->End();
    }
}

}  // namespace melvort
