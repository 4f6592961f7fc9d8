/*
 * Turns the source text of one element into tokens, a program and a channel list, and puts any
 * failure into words. Translate resets the old results, runs the lexer, then lets the input kind
 * decide: numeric and input-output sources go to the parser, string and output sources must be a
 * single channel. CompiledOk carries the state between these steps, and each later step does
 * nothing once it is false.
 */
#include "InputTranslator.h"

#include "ElementCore.h"

namespace melvort {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes: the user counts an "ä" once.
size_t CharacterNumber(std::string_view input, size_t offset) {
    // Only bytes that start a character before the offset count. In "ä+x" the x is at byte offset
    // 3 but gets number 3, since the second byte of "ä" is skipped.
    size_t number = 1;
    for (size_t i = 0; i < offset && i < input.size(); ++i) {
        if (!IsContinuationByte(input[i])) {
            ++number;
        }
    }
    return number;
}

// The failure texts end in ", " or " " where the trace once went on.
std::string_view WithoutTrailingSeparator(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string DescribeFailure(std::string_view input, const TCompileFailure& failure) {
    // This fault concerns the input as a whole, so no position is added.
    if (failure.Fault == TCompileFault::NotASingleChannel) {
        return std::string(kNotASingleChannel);
    }
    std::string text(WithoutTrailingSeparator(failure.Text));
    if (failure.AtEnd) {
        text += " (am Ende)";
    } else {
        // For "12 1.2.3" the lexer stops at offset 3, which gives "Lexer: Unclassifiable statement
        // (Stelle 4)".
        text += " (Stelle " + std::to_string(CharacterNumber(input, failure.Offset)) + ")";
    }
    return text;
}

void TInputTranslator::Translate(TKXElementCore& element) {
    element.OutChannel = 0;
    element.Program.clear();
    element.Flat.Clear();
    // The lexer appends to both lists, so leftovers would mix with the new tokens and channels.
    element.Tokens.clear();
    element.Channels.clear();
    element.CompileError.clear();
    element.CompileFailure = {};
    const TLexer::Result lexed = lexer_.Tokenise(element.Source, element.Tokens, element.Channels);
    element.CompiledOk = lexed.ok;
    element.InputEmpty = lexed.empty;
    // Empty input leaves CompiledOk false but records no failure.
    if (!lexed.ok && !lexed.empty) {
        Failed(element, TCompileFailure{std::string(lexed.failure), lexed.failedAt, false,
                                        lexed.fault, std::string(lexed.word)});
    }
    switch (element.InputKind) {
        case kNumericInput:
            ParseExpression(element);
            break;
        case kStringInput:
            RequirePlainChannel(element);
            break;
        case kOutput:
            RequirePlainChannel(element);
            if (element.CompiledOk) {
                // RequirePlainChannel has just ensured exactly one channel, so front() exists. It
                // must be read before the list is cleared.
                element.OutChannel = element.Channels.front();
            }
            // An output element reads no channel.
            element.Channels.clear();
            break;
        case kInputOutput:
            ParseExpression(element);
            if (element.CompiledOk) {
                // False for "#12" alone, true for anything longer or without a channel.
                element.InputIsExpression = !IsPlainChannelReference(element);
            }
            break;
        default:
            element.CompiledOk = false;
            break;
    }
}

void TInputTranslator::ParseExpression(TKXElementCore& element) {
    if (!element.CompiledOk) {
        return;
    }
    element.CompiledOk = parser_.Parse(element.Tokens, element.Program);
    if (element.CompiledOk) {
        element.Flat.Build(element.Program);
    } else {
        Failed(element, parser_.Failure());
    }
}

void TInputTranslator::RequirePlainChannel(TKXElementCore& element) {
    // Checking CompiledOk first keeps an earlier lexer failure from being overwritten and empty
    // input free of an error.
    if (element.CompiledOk && !IsPlainChannelReference(element)) {
        element.CompiledOk = false;
        TCompileFailure failure;
        failure.Text = kNotASingleChannel;
        failure.Fault = TCompileFault::NotASingleChannel;
        Failed(element, failure);
    }
}

void TInputTranslator::Failed(TKXElementCore& element, const TCompileFailure& failure) {
    element.CompileFailure = failure;
    element.CompileError = element.DescribeCompileFailure(failure);
}

bool IsPlainChannelReference(const TKXElementCore& element) {
    // Both counts are needed: "#12 5" has one channel but two tokens, and "5" has one token but no
    // channel.
    return element.Tokens.size() == 1 && element.Channels.size() == 1;
}

std::string CheckInput(std::string_view source, int32_t inputKind) {
    TKXElementCore scratch;
    scratch.Source = source;
    scratch.InputKind = inputKind;
    TInputTranslator().Translate(scratch);
    return scratch.CompileError;
}

TCompileFailure CheckInputFailure(std::string_view source, int32_t inputKind) {
    TKXElementCore scratch;
    scratch.Source = source;
    scratch.InputKind = inputKind;
    TInputTranslator().Translate(scratch);
    return scratch.CompileFailure;
}

}  // namespace melvort
