#pragma once

#include <string_view>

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
    };
    Result Tokenise(std::string_view text, TTokenList& tokens, TIntList& channels);
};

}  // namespace melvort
