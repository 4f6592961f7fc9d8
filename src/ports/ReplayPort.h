#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "DevicePort.h"
#include "core/RecordingReader.h"
#include "core/ReplayPlayer.h"

namespace melvort {

class TPortClasses;

// The receive thread of a replay port: opens the recording, and from the start of
// reception plays it through a serial framer, as a live port's bytes would come.
class TReplayThread : public TReceiveThread {
  public:
    TReplayThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo, std::string file,
                  TReplayClock& clock);
    ~TReplayThread() override;

    TReplayPlayer& Player() { return player_; }
    // Valid once the thread has opened the recording.
    int64_t Duration() const { return reader_.Duration(); }
    uint64_t Damaged() const { return damaged_.load(); }

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    // A recording takes no commands.
    void Transmit(std::string_view) override {}
    bool SendsWhileReading() const override { return true; }
    void WakeForStop() override { player_.Stop(); }

  private:
    TTerminal& terminal_;
    const TKXPort& port_;
    TTerminalEcho* echo_;
    const std::string file_;
    TRecordingReader reader_;
    TReplayPlayer player_;
    std::atomic<uint64_t> damaged_{0};
};

// "Wiedergabe" ("KXREPLAY"): plays a recording ("Mitschnitt") into the panel on "Verbinden".
// It sends nothing: a control's command to it finds nothing connected.
class TReplayPort : public TDevicePort {
  public:
    explicit TReplayPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TReplayPort() override;

    TPortKind Kind() const override { return TPortKind::Replay; }
    static void Register(TPortClasses& classes);

    bool Connect() override;
    void Disconnect() override;
    bool TakesCommands() const override { return false; }

    // The recording's file, as typed; taken at the next Connect.
    const std::string& GetFile() const { return file_; }
    void SetFile(const std::string& file) { file_ = file; }

    // While connected: the transport. Null otherwise.
    TReplayPlayer* Player() const;
    int64_t Duration() const;
    // Tests pace the replay by a clock of their own; set before Connect.
    void SetClock(TReplayClock* clock) { clock_ = clock != nullptr ? clock : &steadyClock_; }

  private:
    TReplayThread* ReplayThread() const { return static_cast<TReplayThread*>(Thread()); }

    std::string file_;
    TSteadyReplayClock steadyClock_;
    TReplayClock* clock_ = &steadyClock_;
};

// A failure of the replay of the recording `file`.
TPortFailure ReplayFailure(const std::string& file, TFailureReason reason);

}  // namespace melvort
