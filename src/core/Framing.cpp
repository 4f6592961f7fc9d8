#include "Framing.h"

#include <algorithm>
#include <cstring>

#include "Port.h"
#include "Terminal.h"

namespace melvort {

bool TFramerBase::Echoing() const {
    return echo_ != nullptr &&
           (port_ == nullptr || port_->TerminalPort.load(std::memory_order_relaxed));
}

void TFramerBase::DecodeCommand(std::string_view command) {
    bool forwarded = false;
    {
        TDecodeLockGuard lock(terminal_.DecodeLock());
        terminal_.Decode(command, port_, forwarded);
    }
    // With the echo every command is a batch of its own.
    terminal_.TickDemand().Mark();
    ListCommand(command, forwarded);
}

void TFramerBase::ListCommand(std::string_view command, bool forwarded) {
    if (Echoing()) {
        // Sized for the longest command plus two apostrophes, 257 characters. Callers must
        // therefore never pass more than kMaxCommandLength; "#5;" fills 5 places.
        char listed[kMaxCommandLength + 2];
        listed[0] = '\'';
        std::copy(command.begin(), command.end(), listed + 1);
        listed[command.size() + 1] = '\'';
        echo_->AddCommand(std::string_view(listed, command.size() + 2), forwarded);
    }
}

void TFramerBase::DecodeQuietly(std::string_view command, TDecodeLock& lock) {
    // Only the first command of a run locks. The mutex is not recursive, so a caller that already
    // holds it must do so through this same lock object.
    if (!lock.owns_lock()) {
        lock.lock();
    }
    bool forwarded = false;
    terminal_.Decode(command, port_, forwarded);
}

void TFramerBase::DecodeListed(std::string_view command, TDecodeLock& lock) {
    if (!lock.owns_lock()) {
        lock.lock();
    }
    bool forwarded = false;
    terminal_.Decode(command, port_, forwarded);
    ListCommand(command, forwarded);
}

TFramerBase::TDecodeLock TFramerBase::DeferredDecodeLock() {
    // Nothing is locked yet: input without a complete command never waits for the decoder. The
    // lock object releases the mutex on destruction if it was taken.
    return TDecodeLock(terminal_.DecodeLock(), std::defer_lock);
}

void TSerialFramer::Feed(const char* data, size_t size) {
    if (Echoing()) {
        for (size_t i = 0; i < size; ++i) {
            Feed(data[i]);
        }
        return;
    }
    // The lock is taken at the first command: held, the read decoded something to show.
    TDecodeLock lock = DeferredDecodeLock();
    FeedQuietly(data, size, lock);
    if (lock.owns_lock()) {
        terminal_.TickDemand().Mark();
    }
}

void TSerialFramer::FeedQuietly(const char* data, size_t size, TDecodeLock& lock) {
    // Without the echo nothing needs the single characters: jump from "#" to ";". The lock
    // is taken at the first command and kept for the rest of this read.
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        if (length_ == 0) {
            const char* start = static_cast<const char*>(std::memchr(p, '#', end - p));
            if (start == nullptr) {
                return;
            }
            buffer_[length_++] = '#';
            p = start + 1;
            continue;
        }
        const size_t window = std::min(kMaxCommandLength - length_, static_cast<size_t>(end - p));
        const char* stop = static_cast<const char*>(std::memchr(p, ';', window));
        const size_t take = stop != nullptr ? static_cast<size_t>(stop - p) + 1 : window;
        std::transform(p, p + take, buffer_ + length_, CleanChar);
        length_ += take;
        p += take;
        if (stop != nullptr) {
            const size_t length = length_;
            length_ = 0;
            DecodeQuietly(std::string_view(buffer_, length), lock);
        } else if (length_ == kMaxCommandLength) {
            length_ = 0;  // overlong: resynchronise at the next "#"
        }
    }
}

void TSerialFramer::Feed(char raw) {
    const char c = CleanChar(raw);
    // Every character is echoed, also those outside a command.
    EchoChar(c);
    if (length_ == 0) {
        if (c == '#') {
            buffer_[length_++] = c;
        }
        return;
    }
    buffer_[length_++] = c;
    // Tested before the length, so a command whose ";" is the 255th character is still accepted.
    if (c == ';') {
        const size_t length = length_;
        length_ = 0;
        DecodeCommand(std::string_view(buffer_, length));
    } else if (length_ == kMaxCommandLength) {
        length_ = 0;  // overlong: resynchronise at the next "#"
    }
}

void TDatagramFramer::Frame(const char* data, size_t size) {
    TDecodeLock lock = DeferredDecodeLock();
    Frame(data, size, lock);
    if (lock.owns_lock()) {
        terminal_.TickDemand().Mark();
    }
}

void TDatagramFramer::Frame(const char* data, size_t size, TDecodeLock& lock) {
    if (Echoing()) {
        FrameListed(data, size, lock);
    } else {
        FrameQuietly(data, size, lock);
    }
}

// Echoes each character once, in order, and a command's characters before the command is decoded.
// For "ab#1;" the first step echoes "ab#", the second "1;", and then "#1;" is decoded.
void TDatagramFramer::FrameListed(const char* data, size_t size, TDecodeLock& lock) {
    clean_.assign(data, size);
    std::transform(clean_.begin(), clean_.end(), clean_.begin(), CleanChar);
    const std::string_view text(clean_);
    size_t pos = 0;  // characters before pos have been examined and echoed
    while (pos < text.size()) {
        size_t start = text.find('#', pos);
        size_t scannedTo = (start == std::string_view::npos) ? text.size() : start + 1;
        for (size_t i = pos; i < scannedTo; ++i) {
            EchoChar(text[i]);
        }
        pos = scannedTo;
        if (start == std::string_view::npos) {
            break;
        }
        // A further "#" does not restart the command: "#1#2;" is decoded as one command.
        size_t end = text.find(';', start + 1);
        scannedTo = (end == std::string_view::npos) ? text.size() : end + 1;
        for (size_t i = pos; i < scannedTo; ++i) {
            EchoChar(text[i]);
        }
        pos = scannedTo;
        if (end == std::string_view::npos) {
            break;  // incomplete command at the end of the datagram
        }
        std::string_view command = text.substr(start, end - start + 1);
        // A cut command lacks its ";" and is refused by the decoder, but still listed.
        DecodeListed(command.substr(0, kMaxCommandLength), lock);
    }
    // Marks the end of the datagram in the echo, also when it was empty or ended in an incomplete
    // command.
    EchoChar('\\');
}

void TDatagramFramer::FrameQuietly(const char* data, size_t size, TDecodeLock& lock) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        const char* start = static_cast<const char*>(std::memchr(p, '#', end - p));
        if (start == nullptr) {
            return;
        }
        // When "#" is the last byte the count is 0, and memchr finds nothing.
        const char* stop = static_cast<const char*>(std::memchr(start + 1, ';', end - start - 1));
        if (stop == nullptr) {
            return;  // incomplete command at the end of the datagram
        }
        // A cut command lacks its ";" and is refused by the decoder.
        const size_t length = std::min(static_cast<size_t>(stop - start) + 1, kMaxCommandLength);
        char command[kMaxCommandLength];
        std::transform(start, start + length, command, CleanChar);
        DecodeQuietly(std::string_view(command, length), lock);
        // Continues after the ";" even if the command was cut, so a "#" in the part beyond 255
        // characters starts nothing. The serial framer does search that part.
        p = stop + 1;
    }
}

}  // namespace melvort
