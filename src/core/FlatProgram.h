#pragma once

#include <cstdint>
#include <vector>

#include "Tokens.h"

namespace melvort {

class TInterpreter;

// One step of a flat program: the token's work with everything it needs in place, so the
// interpreter walks one contiguous array instead of following token pointers.
struct TFlatOp {
    enum TKind : uint8_t {
        PushValue,    // Value
        PushChannel,  // Index
        Add,          // the four arithmetic operators, done in place
        Subtract,
        Multiply,
        Divide,
        Operator,     // OperatorRoutine
        Function,     // FunctionRoutine with Index arguments
        BadOperator,  // no routine: traced with the name of operator Index
        BadFunction,  // no routine: traced with the name of function Index
        Skip,         // a token that does nothing when run
    };
    TKind Kind = Skip;
    int32_t Index = 0;
    double Value = 0;
    TOperatorRoutine OperatorRoutine = nullptr;
    TFunctionRoutine FunctionRoutine = nullptr;
};

// A parsed program prepared for evaluation. Most inputs are a lone channel ("#5") or a chain
// that starts with a channel or a number and applies + - * / with a channel or a number at
// each step ("#5*2+1", "100-#5"); those run without the value stack. Everything else runs on
// the stack machine. Both ways give exactly the results the token program gives.
class TFlatProgram {
  public:
    enum TShape : uint8_t { Empty, LoneChannel, Chain, General };

    // Built by the compile pass after a successful parse (allocates).
    void Build(const TProgram& program);
    void Clear();

    TShape Shape() const { return shape_; }
    // The channel of a LoneChannel program, kept beside the shape so that evaluating it
    // needs nothing from the operations' memory.
    int32_t LoneChannelIndex() const { return lone_; }
    const std::vector<TFlatOp>& Ops() const { return ops_; }

  private:
    bool IsChain() const;

    TShape shape_ = Empty;
    int32_t lone_ = 0;
    std::vector<TFlatOp> ops_;
};

}  // namespace melvort
