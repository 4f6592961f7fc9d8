/*
 * Records received commands to a text file without making the receiving threads wait for the disk.
 * Record copies a command into a ring of slots; WriterLoop, on its own thread, formats the slots,
 * gives them back and flushes the text in chunks. While a recording runs, only Record advances
 * head_ and only the writer advances tail_, so the ring needs no lock. Start resets the counters
 * before it sets running_ and launches the writer; Stop joins the writer before it closes the
 * file. A write error ends the writer and makes Record ignore further commands until the next
 * Start.
 */
#include "Recording.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>

#include "RecordFile.h"
#include "RegularFile.h"

namespace melvort {
namespace {

// The writer collects about this much text before it writes, and wakes this often to look.
constexpr size_t kWriteChunk = 256 * 1024;
constexpr auto kWriterNap = std::chrono::milliseconds(2);

void AppendNumber(std::string& out, uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A header value stays on its line.
std::string OneLine(std::string_view text) {
    // A line break inside a value would start a line without the leading '#', and a reader would
    // take the header to end there.
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

}  // namespace

TRecording::TRecording(TRecordClock& clock) : clock_(clock), slots_(new TSlot[kSlots]) {}

TRecording::~TRecording() {
    Stop();
}

std::string TRecording::HeaderText(const TRecordingHeader& header) {
    std::string text(kRecordingMagic);
    text += "\n# Programm: Melvort " + OneLine(header.Version) + "\n";
    text += "# Beginn: " + OneLine(header.Started) + "\n";
    text += "# Projekt: " + OneLine(header.Project) + "\n";
    for (size_t i = 0; i < header.Ports.size(); ++i) {
        text += "# Schnittstelle " + std::to_string(i + 1) + ": " + OneLine(header.Ports[i]) + "\n";
    }
    text += "# Zeit_us\tSchnittstelle\tBefehl\n";
    return text;
}

bool TRecording::Start(const std::string& path, const TRecordingHeader& header,
                       std::vector<const TKXPort*> ports) {
    Stop();
    path_ = path;
    {
        std::lock_guard<std::mutex> guard(failureLock_);
        failure_ = {};
    }
    failed_.store(false);
    TFileFailure reason;
    fd_ = OpenRegularFile(path, true, false, reason);
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) {
        reason = FileFailureOfErrno(errno);
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        std::lock_guard<std::mutex> guard(failureLock_);
        failure_ = reason;
        failed_.store(true, std::memory_order_release);
        return false;
    }
    const TRecordWrite head = WriteWholeLines(fd_, HeaderText(header));
    if (head.Error != 0) {
        Fail(head.Error);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    ports_ = std::move(ports);
    head_.store(0);
    tail_.store(0);
    droppedPending_.store(0);
    droppedTotal_.store(0);
    writtenTotal_.store(0);
    stopping_.store(false);
    // Time zero is taken after the header is written, so slow file work does not shift the first
    // commands.
    startMicros_ = clock_.NowMicros();
    lastMicros_ = 0;
    // Comes after the rest of the state: Record's acquire load of running_ then sees the new
    // ports_, counters and start time.
    running_.store(true, std::memory_order_release);
    writer_ = std::thread([this] { WriterLoop(); });
    return true;
}

void TRecording::Stop() {
    if (!writer_.joinable()) {
        return;
    }
    {
        // Holding wakeLock_ keeps the notify from falling between the writer's check of the flag
        // and its sleep, which would cost a full nap.
        std::lock_guard<std::mutex> guard(wakeLock_);
        stopping_.store(true);
    }
    wake_.notify_one();
    writer_.join();
    running_.store(false, std::memory_order_release);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

int TRecording::PortNumber(const TKXPort* port) const {
    for (size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i] == port) {
            return static_cast<int>(i + 1);
        }
    }
    // 0 stands in the file for a port that was not listed at Start.
    return 0;
}

void TRecording::Record(const TKXPort* port, std::string_view command) {
    if (!running_.load(std::memory_order_acquire) || failed_.load(std::memory_order_relaxed)) {
        return;
    }
    const uint64_t head = head_.load(std::memory_order_relaxed);
    // The counters run on without being masked, so their difference is the fill: head 32770 and
    // tail 2 mean full, and slot 32770 & 32767 = 2 is still unread.
    if (head - tail_.load(std::memory_order_acquire) >= kSlots) {
        droppedPending_.fetch_add(1, std::memory_order_relaxed);
        droppedTotal_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    TSlot& slot = slots_[head & (kSlots - 1)];
    slot.Micros = clock_.NowMicros() - startMicros_;
    slot.Port = static_cast<uint16_t>(PortNumber(port));
    const size_t length = std::min(command.size(), kMaxCommandLength);
    slot.Length = static_cast<uint8_t>(length);
    // A line break or tab inside a command would split its line: it is written as a blank.
    std::transform(command.begin(), command.begin() + static_cast<std::ptrdiff_t>(length),
                   slot.Text, CleanChar);
    // Must come after the slot is filled: this release store is what lets the writer read it.
    head_.store(head + 1, std::memory_order_release);
}

void TRecording::Format(uint64_t from, uint64_t to, std::string& out) {
    for (uint64_t i = from; i < to; ++i) {
        const TSlot& slot = slots_[i & (kSlots - 1)];
        lastMicros_ = std::max(lastMicros_, slot.Micros);
        AppendNumber(out, static_cast<uint64_t>(std::max<int64_t>(slot.Micros, 0)));
        out += '\t';
        AppendNumber(out, slot.Port);
        out += '\t';
        out.append(slot.Text, slot.Length);
        out += '\n';
    }
    // Dropped commands are told after the ones that made it into the queue before them.
    const uint64_t dropped = droppedPending_.exchange(0, std::memory_order_relaxed);
    if (dropped > 0) {
        // The note carries the latest time formatted so far, so it does not run back behind the
        // lines above it.
        AppendNumber(out, static_cast<uint64_t>(lastMicros_));
        out += "\t-\t--- ";
        AppendNumber(out, dropped);
        out += " Befehle verworfen ---\n";
    }
}

bool TRecording::Flush(std::string& out) {
    if (out.empty()) {
        return true;
    }
    const TRecordWrite result = WriteWholeLines(fd_, out);
    out.clear();
    if (result.Error != 0) {
        Fail(result.Error);
        return false;
    }
    return true;
}

void TRecording::Fail(int error) {
    {
        std::lock_guard<std::mutex> guard(failureLock_);
        failure_ = FileFailureOfErrno(error);
    }
    // Set after failure_, so whoever sees Failed() true finds the reason in Failure().
    failed_.store(true, std::memory_order_release);
}

void TRecording::WriterLoop() {
    std::string out;
    out.reserve(kWriteChunk + 64 * (kMaxCommandLength + 32));
    for (;;) {
        // Read before head_: once the flag is seen, the head loaded below covers the commands
        // queued before Stop set it, so the pass that empties the ring can be the last.
        const bool last = stopping_.load();
        const uint64_t tail = tail_.load(std::memory_order_relaxed);
        const uint64_t head = head_.load(std::memory_order_acquire);
        // Format a bounded run at a time, so the slots come back to the receive side soon.
        const uint64_t to = std::min(head, tail + 1024);
        Format(tail, to, out);
        // Only after formatting, since Record may overwrite the slots from here on. A backlog of
        // 3000 goes in runs of 1024, 1024 and 952.
        tail_.store(to, std::memory_order_release);
        writtenTotal_.fetch_add(to - tail, std::memory_order_relaxed);
        const bool idle = to == head;
        // An idle ring flushes even a short text, so a quiet recording reaches the file without
        // waiting for a full chunk.
        if ((out.size() >= kWriteChunk || idle) && !Flush(out)) {
            return;
        }
        if (idle) {
            if (last) {
                return;
            }
            std::unique_lock<std::mutex> lock(wakeLock_);
            wake_.wait_for(lock, kWriterNap, [this] { return stopping_.load(); });
        }
    }
}

TFileFailure TRecording::Failure() const {
    std::lock_guard<std::mutex> guard(failureLock_);
    return failure_;
}

}  // namespace melvort
