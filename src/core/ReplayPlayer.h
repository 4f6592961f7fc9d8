#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "RecordingReader.h"
#include "ReplayTimeline.h"

namespace melvort {

// The time a replay is paced by. Tests give it a clock of their own, on which waiting moves
// the time on at once, so the pacing is checked without wall time.
class TReplayClock {
  public:
    virtual ~TReplayClock() = default;
    virtual int64_t NowMicros() = 0;
    // Waits until `micros` or until `wake` is notified; `lock` holds the player's mutex.
    virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           int64_t micros) = 0;
};

class TSteadyReplayClock final : public TReplayClock {
  public:
    int64_t NowMicros() override;
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   int64_t micros) override;
};

// Plays a recording: hands its commands on in their order, each at its recorded time from
// the start, scaled by the speed, or as fast as they can be taken (speed 0). Runs in the
// replay port's receive thread (Run); the transport (pause, speed, jump, loop) is set from
// the user-interface thread.
class TReplayPlayer {
  public:
    // Commands due at once go on as one block of whole commands, "#1F2;#3F4;".
    using TDeliver = std::function<void(std::string_view block)>;

    TReplayPlayer(TRecordingReader& reader, TReplayClock& clock);

    // The timeline the replay moves on, so the samplers follow the recording's time; set
    // before Run. Without one only the commands are played.
    void SetTimeline(TReplayTimeline* timeline) { timeline_ = timeline; }

    // Receive thread: plays until Stop. At the end (without loop) it waits for a jump.
    void Run(const TDeliver& deliver);
    void Stop();

    void SetPaused(bool paused);
    bool Paused() const { return paused_.load(); }
    // 0: as fast as possible.
    void SetSpeed(double speed);
    double Speed() const;
    void SetLoop(bool loop);
    bool Loop() const { return loop_.load(); }
    // Goes to `micros` of the recording; what comes after it plays from there.
    void JumpTo(int64_t micros);

    // Where the replay stands in the recording, in µs; any thread.
    int64_t Position() const { return position_.load(); }
    // How many times the replay jumped (by JumpTo or a loop); any thread.
    uint64_t Jumps() const { return jumps_.load(); }
    bool Ended() const { return ended_.load(); }

  private:
    // Under lock_: the recording's time `micros` stands at the clock's now.
    void Anchor(int64_t micros);
    int64_t DueAt(int64_t micros) const;
    // Under lock_: the recording starts again at `micros` (a jump, a loop, the start).
    void Restart(int64_t micros);
    // Under lock_, paced: waits for the next command or the next sample due before it;
    // false when the next command is due now.
    bool WaitFor(int64_t commandMicros, std::unique_lock<std::mutex>& lock);

    TRecordingReader& reader_;
    TReplayClock& clock_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    double speed_ = 1.0;
    int64_t jumpTo_ = -1;
    int64_t anchorClock_ = 0;
    int64_t anchorRecording_ = 0;
    bool reanchor_ = false;
    // After a jump, the commands before this time play at once to fill the charts again.
    int64_t refillUntil_ = -1;
    TReplayTimeline* timeline_ = nullptr;
    std::atomic<bool> paused_{false};
    std::atomic<bool> loop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int64_t> position_{0};
    std::atomic<uint64_t> jumps_{0};
};

}  // namespace melvort
