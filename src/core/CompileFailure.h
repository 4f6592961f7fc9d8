#pragma once

#include <cstddef>
#include <string>

namespace melvort {

// Why and where an input failed to lex or parse.
struct TCompileFailure {
    std::string Text;    // the lexer's or parser's failure text
    size_t Offset = 0;   // byte offset in the input where it failed
    bool AtEnd = false;  // the input ended where more was needed
};

}  // namespace melvort
