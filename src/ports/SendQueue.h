#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace melvort {

// The commands a serial port's receive thread sends itself (an in/out channel forwarding
// what the thread has just decoded). That thread must never wait for a device that does not
// read, or reception stalls behind its own sends; so its commands wait here and leave when
// the device takes them, without blocking. The queue is bounded: a command that does not
// fit is dropped whole and counted. Commands leave whole and in order; one that left in part
// is finished by the next writer before anything else goes out (FinishHead).
//
// Push and WriteSome are the receive thread's, FinishHead any sender's; all of them lock.
class TSendQueue {
  public:
    static constexpr size_t kCapacity = 16 * 1024;  // bytes waiting at most
    static constexpr size_t kMaxCommands = 2048;

    // False when the command did not fit and was dropped.
    bool Push(std::string_view text);
    bool Empty() const;
    // Writes what the device takes at once (a non-blocking descriptor). False after a write
    // error other than a full buffer: the device is unusable, the waiting commands are gone.
    bool WriteSome(int fd);
    // Takes the unwritten rest of a command that left in part into `rest` (empty when none);
    // the caller writes it before its own command, so the device sees commands whole.
    void FinishHead(std::string& rest);
    void Clear();

    // Commands dropped since the queue was made; any thread.
    uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

  private:
    // With lock_ held.
    void Consume(size_t bytes);
    void DropAll();

    mutable std::mutex lock_;
    std::array<char, kCapacity> bytes_{};
    std::array<uint32_t, kMaxCommands> lengths_{};
    size_t byteHead_ = 0;
    size_t byteCount_ = 0;
    size_t commandHead_ = 0;
    size_t commandCount_ = 0;
    size_t headWritten_ = 0;  // bytes of the first command that have left
    std::atomic<uint64_t> dropped_{0};
};

}  // namespace melvort
