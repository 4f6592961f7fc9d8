#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace melvort {

// One recorded value and the tick count (ms) at which it arrived.
struct TRecEntry {
    int64_t Tick;
    double Value;
};

// The file recorder's hand-over between the thread that decodes (appends) and the
// user-interface thread (takes and writes). Appends go to one buffer; Take swaps it with the
// caller's, so the next appends land in the other and no value waits for the file. The
// buffer grows as needed up to a cap that guards memory; values beyond it are counted, never
// dropped unseen.
class TRecordBuffer {
  public:
    static constexpr size_t kDefaultCap = 1'000'000;

    explicit TRecordBuffer(size_t cap = kDefaultCap) : cap_(cap) {}

    // Any thread.
    void Append(int64_t tick, double value);

    // Moves the pending values into `out` (emptied first; its storage becomes the next
    // append buffer) and returns the count of values dropped at the cap since the last Take.
    uint64_t Take(std::vector<TRecEntry>& out);

    size_t Pending() const;
    size_t Cap() const { return cap_; }

  private:
    mutable std::mutex lock_;
    std::vector<TRecEntry> filling_;
    uint64_t dropped_ = 0;
    size_t cap_;
};

// The form of the recorder's lines.
struct TRecordFormat {
    bool Ordinal = true;
    bool Timestamp = false;
    bool Csv = false;
    char DecimalSeparator = '.';
};

// Appends one value line, CR LF included. csv: "[n;][s,cc;]value;"; plain: the same parts
// separated by one blank, nothing after the value. The time is given in ms and written in
// seconds with exactly two decimals.
void AppendRecordLine(std::string& out, const TRecordFormat& format, int64_t counter,
                      int64_t timeMs, double value);

// "--- N Werte verworfen ---" with CR LF.
void AppendDroppedLine(std::string& out, uint64_t dropped);
// "--- N Datagramme verloren ---" with CR LF: a port lost them before they were decoded.
void AppendLostDatagramsLine(std::string& out, uint64_t lost);

// "--- Verbindung verloren ---" and "--- Verbindung wieder da ---" with CR LF: the device
// went away while the panel stayed connected, and came back.
void AppendLostLine(std::string& out);
void AppendBackLine(std::string& out);

}  // namespace melvort
