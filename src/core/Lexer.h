#pragma once

#include <cstddef>
#include <string_view>

#include "CompileFailure.h"
#include "Lists.h"
#include "Tokens.h"

namespace melvort {

// Splits an input text into tokens and collects the channel numbers it refers to.
// Appends to `tokens` and `channels`; tokens made before a failure stay in the list.
class TLexer {
  public:
    struct Result {
        bool ok = false;
        bool empty = false;
        std::string_view failure;  // the failure text (static), empty unless it failed
        size_t failedAt = 0;       // byte offset where classification stopped
        TCompileFault fault = TCompileFault::None;
        std::string_view word;  // the part of the input the fault is about (a view of it)
    };
    Result Tokenise(std::string_view text, TTokenList& tokens, TIntList& channels);
};

}  // namespace melvort
