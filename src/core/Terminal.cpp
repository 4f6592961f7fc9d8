#include "Terminal.h"

#include <algorithm>
#include <atomic>

#include "Console.h"
#include "ElementCore.h"
#include "NumberText.h"
#include "Port.h"
#include "PortList.h"
#include "Trace.h"

namespace melvort {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsTypeLetter(char c) { return c == 'F' || c == 'S'; }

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
    if (!ParseNumber(payload, value)) {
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
