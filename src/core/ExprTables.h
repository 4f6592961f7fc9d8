#pragma once

#include <string_view>
#include <vector>

#include "Tokens.h"

namespace melvort {

// Operator numbers the parser and lexer refer to (1-based positions in the operator table).
enum TOperatorNumber : int {
    kOpEqual = 1,
    kOpAssign = 2,
    kOpOpen = 3,
    kOpClose = 4,
    kOpComma = 5,
    kOpSemicolon = 6,
    kOpNotEqual = 7,
    kOpLessEqual = 8,
    kOpLess = 9,
    kOpGreaterEqual = 10,
    kOpGreater = 11,
    kOpPlus = 12,
    kOpMinus = 13,
    kOpMultiply = 14,
    kOpDivide = 15,
    kOpPower = 16,
};

struct TOperatorEntry {
    int Number;
    std::string_view Name;
    int Precedence;
    bool Binary;
    TOperatorRoutine Routine;  // nullptr for punctuation
};

struct TFunctionEntry {
    int Number;
    std::string_view Name;  // lower case
    bool Variadic;
    int ArgCount;  // exact count, or the minimum when variadic
    int MaxArgs;   // variadic only; 0 = no maximum
    TFunctionRoutine Routine;
};

// The quotient as the "/" operator gives it: NaN (with a trace) for a zero divisor.
double DivideValues(double l, double r);

// Built once on first use, never changed; table order matters for matching.
const std::vector<TOperatorEntry>& OperatorTable();
const std::vector<TFunctionEntry>& FunctionTable();

}  // namespace melvort
