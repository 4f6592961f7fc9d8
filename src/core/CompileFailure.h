#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace melvort {

// What kind of fault stopped an input from compiling. The trace keeps the lexer's and
// parser's own texts; the user interface words the fault from this code.
enum class TCompileFault : uint8_t {
    None,
    UnknownName,           // letters that name no function ("foo"); Word holds them
    UnknownCharacter,      // a character no token starts with ("$"); Word holds it
    BadNumber,             // digits that make no number ("1.2.3"); Word holds them
    ChannelWithoutNumber,  // "#" without digits
    ChannelTooHigh,        // a channel above 999; Word holds its digits
    StringNotEnded,        // "'" without its closing quote
    MissingOperator,       // two operands in a row ("#5 #6")
    MissingOperand,        // an operator where a value belongs ("#5+*2")
    MissingClosingBracket,
    MissingOpeningBracket,  // a function without "(" ("sin 2"); Word holds its name
    WrongArgumentCount,     // Word holds the function's name
    ExpectedSeparator,      // neither ")" nor ";" after an argument; Word holds what stood there
    Incomplete,             // the input ended where more was needed
    NotASingleChannel,      // a string or output input that is more than one channel
};

// Why and where an input failed to lex or parse.
struct TCompileFailure {
    std::string Text;    // the lexer's or parser's failure text
    size_t Offset = 0;   // byte offset in the input where it failed
    bool AtEnd = false;  // the input ended where more was needed
    TCompileFault Fault = TCompileFault::None;
    std::string Word;  // the piece of input or the name the fault is about, if any
};

}  // namespace melvort
