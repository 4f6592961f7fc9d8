#include "Terminal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "Console.h"
#include "ElementCore.h"
#include "NumberText.h"
#include "Port.h"
#include "PortList.h"
#include "Trace.h"

namespace melvort {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsTypeLetter(char c) {
    return c == 'F' || c == 'S';
}

// Names listing passes; never 0, never given twice, so a mark of another terminal or of an
// earlier pass never counts.
uint64_t NewListingPass() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Appends the element unless its mark says the list of `channel` already holds it; the mark
// holds the few channels of one element, so this never searches a channel's list.
void AddOnce(TPtrList<TKXElementCore>& list, TKXElementCore* element,
             TKXElementCore::TListMark& mark, uint64_t pass, int channel) {
    if (mark.Pass != pass) {
        mark.Pass = pass;
        mark.Channels.clear();
    } else if (std::find(mark.Channels.begin(), mark.Channels.end(), channel) !=
               mark.Channels.end()) {
        return;
    }
    mark.Channels.push_back(channel);
    list.push_back(element);
}

// The channel of a number command at the start of a datagram ("#", one to three digits,
// "F"), or -1; anything else is left to the decoder.
int LeadingNumberChannel(std::string_view datagram) {
    if (datagram.size() < 4 || datagram[0] != '#') {
        return -1;
    }
    int channel = 0;
    size_t i = 1;
    for (; i < 4 && i < datagram.size() && IsDigit(datagram[i]); ++i) {
        channel = channel * 10 + (datagram[i] - '0');
    }
    return i > 1 && i < datagram.size() && datagram[i] == 'F' ? channel : -1;
}

}  // namespace

TTerminal::TTerminal()
    : interpreter_(Kanal.data()), readerPass_(NewListingPass()), writerPass_(NewListingPass()) {}

void TTerminal::AddReader(int channel, TKXElementCore* element) {
    AddOnce(Kanal[static_cast<size_t>(channel)].Readers, element, element->ReaderMark, readerPass_,
            channel);
}

void TTerminal::AddWriter(int channel, TKXElementCore* element) {
    AddOnce(Kanal[static_cast<size_t>(channel)].Writers, element, element->WriterMark, writerPass_,
            channel);
}

void TTerminal::ClearReaders() {
    readerPass_ = NewListingPass();
    for (TKanal& k : Kanal) {
        k.Readers.clear();
    }
}

void TTerminal::ClearWriters() {
    writerPass_ = NewListingPass();
    for (TKanal& k : Kanal) {
        k.Writers.clear();
    }
}

void TTerminal::Decode(std::string_view command, const TKXPort* port, bool& forwarded) {
    forwarded = false;
    if (tap_ != nullptr && port != nullptr) {
        tap_->Received(port, command);
    }
    const size_t n = command.size();
    if (n < 2 || command.front() != '#' || command.back() != ';') {
        return;
    }
    // The type letter stands at position 3, 4 or 5 (1-based): the first one found wins.
    size_t digits = 0;
    for (size_t d = 1; d <= 3; ++d) {
        if (d + 1 < n && IsTypeLetter(command[d + 1])) {
            digits = d;
            break;
        }
    }
    if (digits == 0) {
        return;
    }
    int channel = 0;
    for (size_t i = 1; i <= digits; ++i) {
        if (!IsDigit(command[i])) {
            return;
        }
        channel = channel * 10 + (command[i] - '0');
    }
    forwarded = true;
    if (port != nullptr && !port->PassesFilter(channel)) {
        forwarded = false;
        return;
    }
    // The type letter is never the final ";", so it stands at n - 2 at the latest.
    const size_t typePos = digits + 1;
    if (channel == kConsoleChannel) {
        if (console_ != nullptr && console_->IsActive()) {
            console_->AddText(command.substr(typePos, n - 1 - typePos));
        } else {
            forwarded = false;
        }
        return;
    }
    std::string_view payload = command.substr(typePos + 1, n - 2 - typePos);
    if (command[typePos] == 'F') {
        DecodeNumber(channel, payload, forwarded);
    } else {
        DecodeString(channel, payload, forwarded);
    }
}

void TTerminal::DecodeNumber(int channel, std::string_view payload, bool& forwarded) {
    double value = 0;
    forwarded = false;
    // A number beyond the range of a double reads as an infinity, which no device means to
    // send: such a command is malformed.
    if (!ParseNumber(payload, value) || std::isinf(value)) {
        return;
    }
    TKanal& k = Kanal[static_cast<size_t>(channel)];
    k.NumValue = value;
    for (TKXElementCore* reader : k.Readers) {
        Calculate(*reader);
        forwarded = true;
    }
}

void TTerminal::DecodeString(int channel, std::string_view payload, bool& forwarded) {
    TKanal& k = Kanal[static_cast<size_t>(channel)];
    k.TextValue.assign(payload);
    forwarded = false;
    for (TKXElementCore* reader : k.Readers) {
        DeliverString(*reader);
        forwarded = true;
    }
}

void TTerminal::WarmReaders(const std::string_view* datagrams, size_t count) const {
    count = std::min(count, kMaxWarmed);
    std::array<int, kMaxWarmed> channels;
    for (size_t i = 0; i < count; ++i) {
        channels[i] = LeadingNumberChannel(datagrams[i]);
        if (channels[i] >= 0) {
            const TKanal& k = Kanal[static_cast<size_t>(channels[i])];
            __builtin_prefetch(&k.NumValue, 1);  // a channel may span two cache lines
            __builtin_prefetch(&k.Readers);
        }
    }
    // Each stage reads what the stage before asked for, which has mostly arrived by then.
    for (size_t i = 0; i < count; ++i) {
        if (channels[i] >= 0) {
            __builtin_prefetch(Kanal[static_cast<size_t>(channels[i])].Readers.data());
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (channels[i] >= 0) {
            const TPtrList<TKXElementCore>& readers =
                Kanal[static_cast<size_t>(channels[i])].Readers;
            if (!readers.empty()) {
                __builtin_prefetch(readers.front(), 1);
                __builtin_prefetch(readers.front()->DecodedFieldsLast(), 1);
            }
        }
    }
}

void TTerminal::Send(int channel, std::string_view text, bool& sent) {
    sent = false;
    if (!Connected.load() || ports_ == nullptr) {
        return;
    }
    ports_->SendAll(channel, text, sent);
}

void TTerminal::Calculate(TKXElementCore& element) {
    if (!element.CompiledOk ||
        (element.InputKind != kNumericInput && element.InputKind != kInputOutput)) {
        Trace("Calculate:Exit");
        return;
    }
    element.SetValue(interpreter_.Evaluate(element.Flat));
}

void TTerminal::DeliverString(TKXElementCore& element) {
    if (!element.CompiledOk || element.Channels.empty()) {
        return;
    }
    if (element.InputKind == kStringInput ||
        (element.InputKind == kInputOutput && !element.InputIsExpression)) {
        const TKanal& k = Kanal[static_cast<size_t>(element.Channels.front())];
        element.SetString(k.TextValue);
    }
}

}  // namespace melvort
