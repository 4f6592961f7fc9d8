/*
 * Converts a parsed token program into an array of self-contained steps and sorts it into a shape
 * that tells how simply it can be evaluated. Build flattens each token, drops those that become
 * Skip, and then chooses the shape from the steps that remain.
 */
#include "FlatProgram.h"

#include "ExprTables.h"
#include "Kanal.h"

namespace melvort {
namespace {

TFlatOp::TKind ArithmeticKind(int number) {
    switch (number) {
        case kOpPlus:
            return TFlatOp::Add;
        case kOpMinus:
            return TFlatOp::Subtract;
        case kOpMultiply:
            return TFlatOp::Multiply;
        case kOpDivide:
            return TFlatOp::Divide;
        default:
            return TFlatOp::Operator;
    }
}

TFlatOp FlatOperator(const TOperatorToken& t) {
    TFlatOp op;
    op.Index = t.Number;
    op.OperatorRoutine = t.Routine;
    // Tested first, so that a missing routine becomes a step of its own and the table is not
    // consulted for it.
    if (t.Routine == nullptr) {
        op.Kind = TFlatOp::BadOperator;
    } else if (t.Routine == OperatorTable()[static_cast<size_t>(t.Number) - 1].Routine) {
        // Only the table's own routine may be replaced by the in-place arithmetic.
        op.Kind = ArithmeticKind(t.Number);
    } else {
        op.Kind = TFlatOp::Operator;
    }
    return op;
}

TFlatOp FlatFunction(const TFunctionToken& t) {
    TFlatOp op;
    // Index has two meanings: the function's number when there is no routine, otherwise the
    // argument count.
    op.Index = t.Routine == nullptr ? t.Number : t.ArgCount;
    op.FunctionRoutine = t.Routine;
    op.Kind = t.Routine == nullptr ? TFlatOp::BadFunction : TFlatOp::Function;
    return op;
}

TFlatOp Flatten(const TToken& t) {
    TFlatOp op;
    switch (t.Kind) {
        case TTokenKind::Int:
            op.Kind = TFlatOp::PushValue;
            op.Value = static_cast<const TIntToken&>(t).Value;
            break;
        case TTokenKind::Real:
            op.Kind = TFlatOp::PushValue;
            op.Value = static_cast<const TRealToken&>(t).Value;
            break;
        case TTokenKind::Channel:
            op.Kind = TFlatOp::PushChannel;
            op.Index = static_cast<const TChannelToken&>(t).Channel;
            break;
        case TTokenKind::Operator:
            op = FlatOperator(static_cast<const TOperatorToken&>(t));
            break;
        case TTokenKind::Function:
            op = FlatFunction(static_cast<const TFunctionToken&>(t));
            break;
        // Other token kinds keep the default Skip, which Build leaves out.
        default:
            break;
    }
    return op;
}

// A channel outside 0 to kChannelCount - 1 does not count, which sends its program to the General
// shape.
bool IsOperand(const TFlatOp& op) {
    return op.Kind == TFlatOp::PushValue ||
           (op.Kind == TFlatOp::PushChannel && op.Index >= 0 && op.Index < kChannelCount);
}

bool IsArithmetic(const TFlatOp& op) {
    return op.Kind == TFlatOp::Add || op.Kind == TFlatOp::Subtract ||
           op.Kind == TFlatOp::Multiply || op.Kind == TFlatOp::Divide;
}

}  // namespace

void TFlatProgram::Build(const TProgram& program) {
    ops_.clear();
    ops_.reserve(program.size());
    for (const TToken* t : program) {
        const TFlatOp op = Flatten(*t);
        if (op.Kind != TFlatOp::Skip) {
            ops_.push_back(op);
        }
    }
    if (ops_.empty()) {
        shape_ = Empty;
    } else if (ops_.size() == 1 && ops_[0].Kind == TFlatOp::PushChannel && IsOperand(ops_[0])) {
        shape_ = LoneChannel;
        // Set for this shape only; after a rebuild into another shape it may hold an older
        // channel.
        lone_ = ops_[0].Index;
    } else if (IsChain()) {
        shape_ = Chain;
    } else {
        shape_ = General;
    }
}

void TFlatProgram::Clear() {
    ops_.clear();
    shape_ = Empty;
    lone_ = 0;
}

// An operand, then pairs of operand and arithmetic operator: the stack never holds more than
// two values, so a running value replaces it.
bool TFlatProgram::IsChain() const {
    // A chain has an odd number of steps. This also stops an empty list before ops_[0] and keeps i
    // + 1 below in range.
    if (ops_.size() % 2 == 0 || !IsOperand(ops_[0])) {
        return false;
    }
    // For the steps 5, 2, Multiply, 1, Add, the pairs at 1 and 3 both pass. For 2, 3, 4, Multiply,
    // Subtract, the pair at 1 is 3 and 4, so it fails.
    for (size_t i = 1; i < ops_.size(); i += 2) {
        if (!IsOperand(ops_[i]) || !IsArithmetic(ops_[i + 1])) {
            return false;
        }
    }
    return true;
}

}  // namespace melvort
