#pragma once

#include <string>
#include <string_view>

#include "CompileFailure.h"
#include "Lexer.h"
#include "Parser.h"

namespace melvort {

class TKXElementCore;

// Lexes and parses one element's input by its input kind and fills the element's compile
// results (tokens, program, channels, CompiledOk, InputEmpty, OutChannel, CompileError). It
// binds nothing to channels; the compile pass does that.
class TInputTranslator {
  public:
    void Translate(TKXElementCore& element);

  private:
    void ParseExpression(TKXElementCore& element);
    void RequirePlainChannel(TKXElementCore& element);
    void Failed(TKXElementCore& element, const TCompileFailure& failure);

    TLexer lexer_;
    TParser parser_;
};

// A plain channel reference: exactly one token, and it is a channel.
bool IsPlainChannelReference(const TKXElementCore& element);

// What is said of an input that does not compile: the failure text without its trailing
// separator and the character (counted from 1) where it failed, "Lexer: Highest allowed
// Channel number #999 (Stelle 3)", or "(am Ende)" when the input ended too early.
std::string DescribeFailure(std::string_view input, const TCompileFailure& failure);

// Said of a string or output input that is anything but a single channel.
inline constexpr std::string_view kNotASingleChannel =
    "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12";

// The CompileError an input would get, without touching any element: empty when it
// compiles or is empty. For checking an input as it is typed.
std::string CheckInput(std::string_view source, int32_t inputKind);
// The same check, giving the failure as its code (Fault None when it compiles or is empty).
TCompileFailure CheckInputFailure(std::string_view source, int32_t inputKind);

}  // namespace melvort
