#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace melvort {

class TUPNStack;

// Evaluation routines of operators and functions. They pop their operands from the stack
// and push one result. Function routines also get the argument count of their call.
using TOperatorRoutine = void (*)(TUPNStack& stack);
using TFunctionRoutine = void (*)(TUPNStack& stack, int argCount);

enum class TTokenKind : int32_t {
    Int = 1,
    Real = 2,
    String = 3,
    Operator = 4,
    Function = 5,
    Channel = 7,
};

struct TToken {
    explicit TToken(TTokenKind kind) : Kind(kind) {}
    virtual ~TToken() = default;
    TTokenKind Kind;
    size_t Offset = 0;  // byte offset of the token in its input, for failure messages
};

struct TIntToken final : TToken {
    explicit TIntToken(int32_t value) : TToken(TTokenKind::Int), Value(value) {}
    int32_t Value;
};

struct TRealToken final : TToken {
    explicit TRealToken(double value) : TToken(TTokenKind::Real), Value(value) {}
    double Value;
};

struct TStringToken final : TToken {
    explicit TStringToken(std::string text) : TToken(TTokenKind::String), Text(std::move(text)) {}
    std::string Text;
};

struct TOperatorToken final : TToken {
    TOperatorToken(int number, TOperatorRoutine routine)
        : TToken(TTokenKind::Operator), Number(number), Routine(routine) {}
    int Number;  // 1-based index into the operator table
    TOperatorRoutine Routine;
};

struct TFunctionToken final : TToken {
    TFunctionToken(int number, TFunctionRoutine routine)
        : TToken(TTokenKind::Function), Number(number), Routine(routine) {}
    int Number;  // 1-based index into the function table
    TFunctionRoutine Routine;
    int ArgCount = 0;  // set by the parser
};

struct TChannelToken final : TToken {
    explicit TChannelToken(int32_t channel) : TToken(TTokenKind::Channel), Channel(channel) {}
    int32_t Channel;
};

// The token list owns its tokens; the program refers to tokens of that list.
using TTokenList = std::vector<std::unique_ptr<TToken>>;
using TProgram = std::vector<TToken*>;

}  // namespace melvort
