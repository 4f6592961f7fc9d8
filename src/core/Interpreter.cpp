#include "Interpreter.h"

#include "ExprTables.h"
#include "Trace.h"

namespace melvort {
namespace {

template <class Entry>
std::string_view NameOf(const std::vector<Entry>& table, int number) {
    const bool known = number >= 1 && static_cast<size_t>(number) <= table.size();
    return known ? table[static_cast<size_t>(number) - 1].Name : std::string_view();
}

}  // namespace

void TUPNStack::Push(double x) {
    if (count_ >= kCapacity) {
        Trace("Overflow of UPNStack, max 1000 Items");
        return;
    }
    items_[count_++] = x;
}

double TUPNStack::Pop() {
    if (count_ <= 0) {
        Trace("Cant perform pop operation from empty UPNstack!");
        return 0;
    }
    return items_[--count_];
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
    Result = Stack.Pop();
    return Result;
}

// The lexer only makes channels 0..999; the check keeps a hand-built token harmless.
void TInterpreter::PushChannel(int32_t channel) {
    const bool valid = channels_ != nullptr && channel >= 0 && channel < kChannelCount;
    Stack.Push(valid ? channels_[channel].NumValue : kNaN);
}

void TInterpreter::RunOperator(const TOperatorToken& op) {
    if (op.Routine == nullptr) {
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
