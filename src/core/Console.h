#pragma once

#include <string_view>

namespace melvort {

// The console page as the decoder sees it: text that the device sends on channel 0.
// AddText is called under the decode lock in the thread that decodes; an implementation
// hands the text to the user-interface thread. IsActive is read from that thread too.
class TConsoleSink {
  public:
    virtual ~TConsoleSink() = default;
    virtual bool IsActive() const = 0;
    virtual void AddText(std::string_view text) = 0;
};

// Splits console text (starting with its type letter) into line parts. A backslash
// followed by "n" breaks the line and is looked for first; then CR, CR LF, LF CR and LF.
// appendPart(part) appends to the last console line; newLine() starts a new one.
// Text that does not start with F, S, f or s produces nothing.
template <class Append, class NewLine>
void SplitConsoleText(std::string_view text, Append&& appendPart, NewLine&& newLine);

}  // namespace melvort

#include "ConsoleSplit.inl"
