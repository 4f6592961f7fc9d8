/*
 * Computes the value of a compiled expression, either from its token list or from the prepared
 * flat operations. Both ways clear the shared stack first, leave the value in Result and return
 * it. The flat form has shortcuts for a lone channel and for a chain of simple arithmetic; other
 * programs run on the stack. An unknown operator or function is traced and skipped, and evaluation
 * goes on with the stack as it is.
 */
#include "Interpreter.h"

#include "ExprTables.h"
#include "Trace.h"

namespace melvort {
namespace {

template <class Entry>
std::string_view NameOf(const std::vector<Entry>& table, int number) {
    // Table numbers count from 1, so number 1 is the entry at index 0. Anything outside the table
    // gives an empty name.
    const bool known = number >= 1 && static_cast<size_t>(number) <= table.size();
    return known ? table[static_cast<size_t>(number) - 1].Name : std::string_view();
}

}  // namespace

void TUPNStack::Overflow() {
    // The value being pushed is dropped; the 1000 already stored stay as they are.
    Trace("Overflow of UPNStack, max 1000 Items");
}

double TUPNStack::Underflow() {
    Trace("Cant perform pop operation from empty UPNstack!");
    // The missing operand counts as 0: a subtraction that finds only 5 takes it as the right
    // operand and yields -5.
    return 0;
}

double TInterpreter::Interpret(const TProgram& program) {
    Stack.Clear();
    for (const TToken* t : program) {
        switch (t->Kind) {
            case TTokenKind::Int:
                Stack.Push(static_cast<const TIntToken*>(t)->Value);
                break;
            case TTokenKind::Real:
                Stack.Push(static_cast<const TRealToken*>(t)->Value);
                break;
            case TTokenKind::Channel:
                PushChannel(static_cast<const TChannelToken*>(t)->Channel);
                break;
            case TTokenKind::Operator:
                RunOperator(*static_cast<const TOperatorToken*>(t));
                break;
            case TTokenKind::Function:
                RunFunction(*static_cast<const TFunctionToken*>(t));
                break;
            default:
                break;
        }
    }
    // Only the top value counts; anything below it stays until the next Clear. An empty program
    // yields 0 with a trace.
    Result = Stack.Pop();
    return Result;
}

double TInterpreter::Evaluate(const TFlatProgram& program) {
    const std::vector<TFlatOp>& ops = program.Ops();
    // Cleared for the shortcuts too, although they never push, so no values of an earlier run
    // remain on the stack.
    Stack.Clear();
    // Without a channel table every channel reads NaN; the stack machine knows that.
    switch (channels_ != nullptr ? program.Shape() : TFlatProgram::General) {
        case TFlatProgram::LoneChannel:
            // Bypasses the range check in ChannelValue, so this shape requires a valid channel
            // index.
            Result = channels_[program.LoneChannelIndex()].NumValue;
            return Result;
        case TFlatProgram::Chain:
            Result = RunChain(ops.data(), ops.size());
            return Result;
        default:
            RunGeneral(ops.data(), ops.size());
            Result = Stack.Pop();
            return Result;
    }
}

// The running value stands for the left operand on the stack, the step's operand for the
// right one, so every operation sees its operands in the order the stack would give them.
// The build checked the channel numbers, and Evaluate that there is a channel table.
double TInterpreter::RunChain(const TFlatOp* ops, size_t count) const {
    auto operand = [this](const TFlatOp& op) {
        return op.Kind == TFlatOp::PushValue ? op.Value : channels_[op.Index].NumValue;
    };
    // The layout is one operand followed by pairs of operand and operation, so count must be odd.
    // For 8 3 - 2 * the value goes from 8 to 5 to 10.
    double value = operand(ops[0]);
    for (size_t i = 1; i < count; i += 2) {
        const double x = operand(ops[i]);
        switch (ops[i + 1].Kind) {
            case TFlatOp::Add:
                value = value + x;
                break;
            case TFlatOp::Subtract:
                value = value - x;
                break;
            case TFlatOp::Multiply:
                value = value * x;
                break;
            default:
                // Every kind other than the three above is taken as division, so a chain may hold
                // only the four basic operations. RunGeneral uses the same DivideValues, which
                // keeps both paths in agreement.
                value = DivideValues(value, x);
                break;
        }
    }
    return value;
}

void TInterpreter::RunGeneral(const TFlatOp* ops, size_t count) {
    for (const TFlatOp* op = ops; op != ops + count; ++op) {
        switch (op->Kind) {
            case TFlatOp::PushValue:
                Stack.Push(op->Value);
                break;
            case TFlatOp::PushChannel:
                PushChannel(op->Index);
                break;
            case TFlatOp::Add: {
                const double r = Stack.Pop();
                const double l = Stack.Pop();
                Stack.Push(l + r);
                break;
            }
            case TFlatOp::Subtract: {
                // The right operand was pushed last and comes off first: 7 2 - gives r = 2, l = 7
                // and the result 5. Swapping the two pops would change the sign.
                const double r = Stack.Pop();
                const double l = Stack.Pop();
                Stack.Push(l - r);
                break;
            }
            case TFlatOp::Multiply: {
                const double r = Stack.Pop();
                const double l = Stack.Pop();
                Stack.Push(l * r);
                break;
            }
            case TFlatOp::Divide: {
                const double r = Stack.Pop();
                const double l = Stack.Pop();
                Stack.Push(DivideValues(l, r));
                break;
            }
            case TFlatOp::Operator:
                // Called without a null test, unlike in RunOperator: an operator without a routine
                // has to arrive as BadOperator.
                op->OperatorRoutine(Stack);
                break;
            case TFlatOp::Function:
                // The meaning of Index depends on the kind: here the argument count, for
                // PushChannel the channel, for the two Bad kinds the table number.
                op->FunctionRoutine(Stack, op->Index);
                break;
            case TFlatOp::BadOperator:
                Trace("Unknown Operator ", NameOf(OperatorTable(), op->Index));
                break;
            case TFlatOp::BadFunction:
                Trace("Unknown Function ", NameOf(FunctionTable(), op->Index));
                break;
            default:
                break;
        }
    }
}

void TInterpreter::RunOperator(const TOperatorToken& op) {
    if (op.Routine == nullptr) {
        // The operands are left on the stack, so 4 5 followed by an unknown operator ends with 5
        // as the result.
        Trace("Unknown Operator ", NameOf(OperatorTable(), op.Number));
        return;
    }
    op.Routine(Stack);
}

void TInterpreter::RunFunction(const TFunctionToken& f) {
    if (f.Routine == nullptr) {
        Trace("Unknown Function ", NameOf(FunctionTable(), f.Number));
        return;
    }
    f.Routine(Stack, f.ArgCount);
}

}  // namespace melvort
