/*
 * Reads a recording back line by line and jumps in it by time. Open checks the first line,
 * collects the header, leaves out a half-written last line by lowering end_ and finds the
 * duration; afterwards Next hands out commands and Seek moves the position. ReadLine serves lines
 * from one sliding buffer that Fill tops up, not past end_, and bufferOffset_ + bufferPos_ is the
 * file offset of the next unread byte. A line is a view into that buffer and holds only until the
 * next ReadLine. Damaged lines are counted and skipped instead of ending the reading.
 */
#include "RecordingReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "RegularFile.h"

namespace melvort {
namespace {

constexpr size_t kBufferSize = 256 * 1024;
// A line longer than this is no line of a recording; the header's lines are shorter too.
constexpr size_t kLongestLine = 4096;
// A jump halves the range down to this many bytes, then reads on line by line.
constexpr uint64_t kSearchRest = 16 * 1024;

// The whole text must be a number from 0 up: an empty text, "12x" and "-5" are refused. `value`
// may have been changed even when the result is false.
bool ParseNumber(std::string_view text, int64_t& value) {
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

}  // namespace

TRecordingReader::TRecordingReader() : buffer_(new char[kBufferSize]) {}

TRecordingReader::~TRecordingReader() {
    Close();
}

void TRecordingReader::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// pread leaves the descriptor's position alone and takes its own offset, so searches do not
// disturb the sequential reading. Fewer bytes than asked for mean the end of the file or a read
// error.
size_t TRecordingReader::ReadAt(uint64_t offset, char* into, size_t size) const {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

bool TRecordingReader::Open(const std::string& path) {
    Close();
    header_.clear();
    failure_ = {};
    damaged_ = 0;
    droppedNoted_ = 0;
    fd_ = OpenRegularFile(path, false, false, failure_);
    if (fd_ < 0) {
        return false;
    }
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    // Needed before the first ReadLine, because Fill reads nothing beyond end_.
    end_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    Reposition(0);
    std::string_view line;
    uint64_t offset = 0;
    if (!ReadLine(line, offset) || line != kRecordingMagic) {
        failure_ = {TFileFault::NotARecording};
        Close();
        return false;
    }
    dataStart_ = bufferOffset_ + bufferPos_;
    while (ReadLine(line, offset) && line.size() >= 1 && line[0] == '#') {
        // Drops the leading "# "; the min keeps a line of a lone "#" from making substr throw.
        header_.emplace_back(line.substr(std::min<size_t>(2, line.size())));
        // Moved on only after a header line, so the first data line, already consumed by the
        // loop's test, still counts as data.
        dataStart_ = bufferOffset_ + bufferPos_;
    }
    // A file cut off while written ends at its last line feed.
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(end_, 64 * 1024));
    std::string last(tail, '\0');
    const size_t got = ReadAt(end_ - tail, last.data(), tail);
    last.resize(got);
    const size_t lastFeed = last.rfind('\n');
    // With end_ at 100000 the window starts at 34464; a last line feed at 65000 within it gives
    // end_ = 34464 + 65001 = 99465.
    end_ = lastFeed == std::string::npos ? dataStart_ : end_ - tail + lastFeed + 1;
    end_ = std::max(end_, dataStart_);
    // The duration is the time of the last command line.
    duration_ = 0;
    size_t stop = lastFeed == std::string::npos ? 0 : lastFeed;
    // Walks the window backwards, `stop` being the line feed that ends the current line. Notes and
    // damaged lines are passed over; with no command in the window the duration stays 0.
    while (stop > 0) {
        const size_t begin = last.rfind('\n', stop - 1);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        TRecordedCommand command;
        if (Parse(std::string_view(last).substr(from, stop - from), command) == TLine::Command) {
            duration_ = command.Micros;
            break;
        }
        if (begin == std::string::npos) {
            break;
        }
        stop = begin;
    }
    Rewind();
    return true;
}

void TRecordingReader::Reposition(uint64_t offset) {
    bufferOffset_ = offset;
    bufferPos_ = 0;
    bufferLength_ = 0;
}

bool TRecordingReader::Fill() {
    // Keep the unread rest, read on behind it.
    const size_t rest = bufferLength_ - bufferPos_;
    std::memmove(buffer_.get(), buffer_.get() + bufferPos_, rest);
    bufferOffset_ += bufferPos_;
    bufferPos_ = 0;
    bufferLength_ = rest;
    const uint64_t from = bufferOffset_ + rest;
    const uint64_t limit = end_ > from ? end_ - from : 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBufferSize - rest, limit));
    if (want == 0) {
        return false;
    }
    const size_t got = ReadAt(from, buffer_.get() + rest, want);
    bufferLength_ += got;
    return got > 0;
}

bool TRecordingReader::ReadLine(std::string_view& line, uint64_t& offset) {
    for (;;) {
        const char* start = buffer_.get() + bufferPos_;
        const size_t available = bufferLength_ - bufferPos_;
        const void* feed = std::memchr(start, '\n', available);
        if (feed != nullptr) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(feed) - start);
            offset = bufferOffset_ + bufferPos_;
            line = std::string_view(start, length);
            bufferPos_ += length + 1;
            return true;
        }
        if (available >= kLongestLine) {
            // No line of a recording is that long: skip it up to its end.
            ++damaged_;
            // Nothing is kept, so the next Fill brings a whole new block and the search starts at
            // the buffer's beginning.
            bufferPos_ = bufferLength_;
            while (Fill()) {
                const void* next = std::memchr(buffer_.get(), '\n', bufferLength_);
                if (next != nullptr) {
                    bufferPos_ =
                        static_cast<size_t>(static_cast<const char*>(next) - buffer_.get()) + 1;
                    break;
                }
                bufferPos_ = bufferLength_;
            }
            continue;
        }
        if (!Fill()) {
            return false;  // the end, or a last line without its line feed
        }
    }
}

// Sorts a line into command, skipped or damaged; a usable one looks like "1500\t1\t#a;". `command`
// is complete only for TLine::Command, since its time is set before the port and text are checked.
TRecordingReader::TLine TRecordingReader::Parse(std::string_view line,
                                                TRecordedCommand& command) const {
    if (line.empty() || line[0] == '#') {
        return TLine::Skip;
    }
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || !ParseNumber(line.substr(0, tab1), command.Micros)) {
        return TLine::Damaged;
    }
    const std::string_view port = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string_view text = line.substr(tab2 + 1);
    if (port == "-") {
        return TLine::Skip;  // a note of dropped commands
    }
    int64_t number = 0;
    // 65535 is the largest port number the 16-bit field of a recording slot can hold, and the
    // shortest text that passes is "#;".
    if (!ParseNumber(port, number) || number > 65535 || text.size() < 2 ||
        text.size() > kMaxCommandLength || text.front() != '#' || text.back() != ';') {
        return TLine::Damaged;
    }
    command.Port = static_cast<int>(number);
    command.Text = text;
    return TLine::Command;
}

bool TRecordingReader::Next(TRecordedCommand& command) {
    std::string_view line;
    uint64_t offset = 0;
    while (ReadLine(line, offset)) {
        switch (Parse(line, command)) {
            case TLine::Command:
                // Times 100, 90, 110 hand out 100 and 110, as lastMicros_ stays at 100 for the bad
                // line. Equal times pass.
                if (command.Micros < lastMicros_) {
                    ++damaged_;  // a time that goes back is a damaged line
                    break;
                }
                lastMicros_ = command.Micros;
                return true;
            case TLine::Damaged:
                ++damaged_;
                break;
            case TLine::Skip:
                if (line.find("\t-\t") != std::string_view::npos) {
                    // Counts the notes, not the commands each one reports.
                    ++droppedNoted_;
                }
                break;
        }
    }
    return false;
}

// Gives the time of the first command line that starts behind `offset` (or at it, for dataStart_),
// or -1 when the window holds none.
int64_t TRecordingReader::TimeAfter(uint64_t offset) {
    // A small read of its own: the halving steps read a few lines each, not a whole block.
    char window[2 * kLongestLine];
    const size_t got = ReadAt(
        offset, window,
        static_cast<size_t>(std::min<uint64_t>(sizeof window, end_ > offset ? end_ - offset : 0)));
    const std::string_view text(window, got);
    size_t from = 0;
    if (offset > dataStart_) {
        // Skip the rest of the line `offset` falls into.
        from = text.find('\n');
        if (from == std::string_view::npos) {
            return -1;
        }
        ++from;
    }
    while (from < text.size()) {
        const size_t feed = text.find('\n', from);
        if (feed == std::string_view::npos) {
            return -1;
        }
        TRecordedCommand command;
        if (Parse(text.substr(from, feed - from), command) == TLine::Command) {
            return command.Micros;
        }
        from = feed + 1;
    }
    return -1;
}

void TRecordingReader::Seek(int64_t micros) {
    const uint64_t damaged = damaged_;
    const uint64_t dropped = droppedNoted_;
    // Halve [low, high): the first command after `low` is earlier than `micros`, the one
    // after `high` is not.
    uint64_t low = dataStart_;
    uint64_t high = end_;
    // Each step halves the byte range: 1 MiB is down to 16 KiB after 6 probes.
    while (high - low > kSearchRest) {
        const uint64_t middle = low + (high - low) / 2;
        const int64_t t = TimeAfter(middle);
        // A -1 moves `high` down as well; that errs towards an earlier `low`, from which the
        // reading below still reaches the target.
        if (t >= 0 && t < micros) {
            low = middle;
        } else {
            high = middle;
        }
    }
    // Read on from `low` to the first command at or after `micros`.
    Reposition(low);
    std::string_view line;
    uint64_t at = 0;
    if (low > dataStart_) {
        // TimeAfter passed over the line `low` falls into, so it is skipped here as well.
        ReadLine(line, at);
    }
    // Stays at end_ when no command is that late, and Next then returns false.
    uint64_t found = end_;
    while (ReadLine(line, at)) {
        TRecordedCommand command;
        if (Parse(line, command) == TLine::Command && command.Micros >= micros) {
            found = at;
            break;
        }
    }
    Reposition(found);
    // Otherwise, after a jump back, Next would count the earlier times as damaged.
    lastMicros_ = 0;
    // ReadLine may have counted overlong lines on the way; a jump leaves both tallies as they
    // were.
    damaged_ = damaged;
    droppedNoted_ = dropped;
}

}  // namespace melvort
