#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FileFailure.h"
#include "Framing.h"
#include "Port.h"
#include "RecordClock.h"
#include "Terminal.h"

namespace melvort {

// What the first lines of a recording say.
struct TRecordingHeader {
    std::string Version;             // the program's version
    std::string Started;             // local date and time, "2026-12-31 18:20:01"
    std::string Project;             // the project's name
    std::vector<std::string> Ports;  // the ports' descriptions, numbered from 1 in the file
};

// The first line of every recording; a file that does not begin with it is no recording.
constexpr std::string_view kRecordingMagic = "# Melvort-Mitschnitt 1";

// A recording ("Mitschnitt") of every command the ports receive, with its arrival time in
// microseconds since the recording began and the number of its port, one command a line.
//
// Record is called by the receive threads while they hold the decode lock, so one of them at
// a time: it copies the command into a preallocated ring of fixed slots and never waits nor
// allocates. A writer thread empties the ring into the file. When the ring is full the
// command is counted as dropped; the count goes into the file as a line of its own.
class TRecording final : public TCommandTap {
  public:
    static constexpr size_t kSlots = 32768;  // a power of two

    explicit TRecording(TRecordClock& clock);
    ~TRecording();
    TRecording(const TRecording&) = delete;
    TRecording& operator=(const TRecording&) = delete;

    // Creates the file (replacing one of that name), writes the header and starts the writer.
    // `ports` are numbered in the lines as the header lists them. False with Failure() set
    // when the file cannot be written.
    bool Start(const std::string& path, const TRecordingHeader& header,
               std::vector<const TKXPort*> ports);
    // Writes what is queued and closes the file.
    void Stop();
    bool Running() const { return running_.load(std::memory_order_acquire); }

    // A command framed by `port`. The caller holds the decode lock.
    void Record(const TKXPort* port, std::string_view command);
    void Received(const TKXPort* port, std::string_view command) override { Record(port, command); }

    // Commands dropped for want of room in the queue since the start.
    uint64_t Dropped() const { return droppedTotal_.load(std::memory_order_relaxed); }
    uint64_t Written() const { return writtenTotal_.load(std::memory_order_relaxed); }
    // Set when writing failed (MediumFull); the recording has then stopped taking commands
    // and the file ends at its last whole line. None otherwise.
    TFileFailure Failure() const;
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    const std::string& Path() const { return path_; }

    // The header's text as it is written (each line ending in "\n").
    static std::string HeaderText(const TRecordingHeader& header);

  private:
    struct TSlot {
        int64_t Micros;
        uint16_t Port;
        uint8_t Length;
        char Text[kMaxCommandLength];
    };

    int PortNumber(const TKXPort* port) const;
    void WriterLoop();
    // Formats the slots [from, to) and any dropped count into `out`.
    void Format(uint64_t from, uint64_t to, std::string& out);
    bool Flush(std::string& out);
    void Fail(int error);

    TRecordClock& clock_;
    std::unique_ptr<TSlot[]> slots_;
    std::atomic<uint64_t> head_{0};  // next slot the receive side fills
    std::atomic<uint64_t> tail_{0};  // next slot the writer takes
    std::atomic<uint64_t> droppedPending_{0};
    std::atomic<uint64_t> droppedTotal_{0};
    std::atomic<uint64_t> writtenTotal_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> stopping_{false};
    int64_t startMicros_ = 0;
    int64_t lastMicros_ = 0;  // writer thread: time of the last line written
    std::vector<const TKXPort*> ports_;
    std::string path_;
    int fd_ = -1;
    std::thread writer_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
    mutable std::mutex failureLock_;
    TFileFailure failure_;
};

}  // namespace melvort
