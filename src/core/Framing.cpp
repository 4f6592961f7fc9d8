#include "Framing.h"

#include <algorithm>

#include "Port.h"
#include "Terminal.h"

namespace melvort {

bool TFramerBase::Echoing() const {
    return echo_ != nullptr && (port_ == nullptr || port_->TerminalPort.load(std::memory_order_relaxed));
}

void TFramerBase::DecodeCommand(std::string_view command) {
    bool forwarded = false;
    {
        TDecodeLockGuard lock(terminal_.DecodeLock());
        terminal_.Decode(command, port_, forwarded);
    }
    if (Echoing()) {
        char listed[kMaxCommandLength + 2];
        listed[0] = '\'';
        std::copy(command.begin(), command.end(), listed + 1);
        listed[command.size() + 1] = '\'';
        echo_->AddCommand(std::string_view(listed, command.size() + 2), forwarded);
    }
}

void TSerialFramer::Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        Feed(data[i]);
    }
}

void TSerialFramer::Feed(char raw) {
    const char c = CleanChar(raw);
    EchoChar(c);
    if (length_ == 0) {
        if (c == '#') {
            buffer_[length_++] = c;
        }
        return;
    }
    buffer_[length_++] = c;
    if (c == ';') {
        const size_t length = length_;
        length_ = 0;
        DecodeCommand(std::string_view(buffer_, length));
    } else if (length_ == kMaxCommandLength) {
        length_ = 0;  // overlong: resynchronise at the next "#"
    }
}

void TDatagramFramer::Frame(const char* data, size_t size) {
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
        DecodeCommand(command.substr(0, kMaxCommandLength));
    }
    EchoChar('\\');
}

}  // namespace melvort
