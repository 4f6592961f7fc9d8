/*
 * Hands recorded values over between threads and turns them into text lines. Append and Take share
 * one mutex, and Take holds it only for a swap and the reset of the drop count. The line functions
 * only extend the caller's string and touch no shared state, so they need no lock.
 */
#include "RecordBuffer.h"

#include <charconv>

#include "NumberText.h"

namespace melvort {
namespace {

void AppendInt(std::string& out, int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// Seconds with two decimals, rounded half up from ms.
void AppendSeconds(std::string& out, int64_t ms, char separator) {
    if (ms < 0) {
        out += '-';
        ms = -ms;
    }
    // 1234 ms gives (1234 + 5) / 10 = 123, written 1.23; 1235 ms gives 124, written 1.24.
    const int64_t hundredths = (ms + 5) / 10;
    AppendInt(out, hundredths / 100);
    out += separator;
    const int64_t cents = hundredths % 100;
    // The two digits are written one by one to keep a leading zero: 1050 ms leaves 5 cents,
    // written 1.05.
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
}

}  // namespace

void TRecordBuffer::Append(int64_t tick, double value) {
    std::lock_guard lock(lock_);
    if (filling_.size() >= cap_) {
        ++dropped_;
        return;
    }
    filling_.push_back({tick, value});
}

uint64_t TRecordBuffer::Take(std::vector<TRecEntry>& out) {
    // Must come before the swap: old entries left in `out` would become pending values again. Done
    // ahead of the lock, it does not hold up Append.
    out.clear();
    std::lock_guard lock(lock_);
    out.swap(filling_);
    const uint64_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
}

size_t TRecordBuffer::Pending() const {
    std::lock_guard lock(lock_);
    return filling_.size();
}

void AppendRecordLine(std::string& out, const TRecordFormat& format, int64_t counter,
                      int64_t timeMs, double value) {
    const char separator = format.Csv ? ';' : ' ';
    if (format.Ordinal) {
        AppendInt(out, counter);
        out += separator;
    }
    if (format.Timestamp) {
        AppendSeconds(out, timeMs, format.DecimalSeparator);
        out += separator;
    }
    out += FormatNumber(value, format.DecimalSeparator);
    if (format.Csv) {
        out += ';';
    }
    out += "\r\n";
}

void AppendDroppedLine(std::string& out, uint64_t dropped) {
    out += "--- ";
    AppendInt(out, static_cast<int64_t>(dropped));
    out += " Werte verworfen ---\r\n";
}

void AppendLostLine(std::string& out) {
    out += "--- Verbindung verloren ---\r\n";
}

void AppendBackLine(std::string& out) {
    out += "--- Verbindung wieder da ---\r\n";
}

void AppendLostDatagramsLine(std::string& out, uint64_t lost) {
    out += "--- ";
    AppendInt(out, static_cast<int64_t>(lost));
    out += " Datagramme verloren ---\r\n";
}

}  // namespace melvort
