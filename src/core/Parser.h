#pragma once

#include <string_view>

#include "CompileFailure.h"
#include "Tokens.h"

namespace melvort {

// Turns a token list into a program in reverse Polish notation (precedence climbing over
// the operator table). The leading minus of an expression inserts a -1 token into `tokens`.
// Returns false on the first failure; what was emitted so far stays in `program`, and
// Failure() tells why and at which token.
class TParser {
  public:
    bool Parse(TTokenList& tokens, TProgram& program);
    const TCompileFailure& Failure() const { return failure_; }

  private:
    void Expression();
    void LeadingMinus();
    void Operator();
    void Operand();
    void BracketL();
    void Function();
    int Arguments();
    TToken* Fetch(size_t i);
    void Emit(TToken* t);
    // Fails at the token at index_ (or at the end of the input). The trace gets `a` and `b`;
    // `b` is also the failure's word.
    void Fail(TCompileFault fault, std::string_view a, std::string_view b = {});
    // Fails at `at`; null means at the end of the input.
    void FailAt(const TToken* at, TCompileFault fault, std::string_view a, std::string_view b = {});
    std::string_view CurrentOperatorName() const;

    TTokenList* tokens_ = nullptr;
    TProgram* program_ = nullptr;
    size_t index_ = 0;
    bool ok_ = true;
    TOperatorToken* currentOperator_ = nullptr;
    TCompileFailure failure_;
};

}  // namespace melvort
