#pragma once

#include <bit>
#include <cstdint>

#include "FlatProgram.h"
#include "Kanal.h"
#include "Tokens.h"

namespace melvort {

// The NaN every failing operation yields.
inline const double kNaN = std::bit_cast<double>(uint64_t{0xFFF8000000000000});

// Value stack of the interpreter: preallocated, never grows.
class TUPNStack {
  public:
    static constexpr int kCapacity = 1000;
    // Refused (with a trace) when full.
    void Push(double x) {
        if (count_ >= kCapacity) [[unlikely]] {
            Overflow();
            return;
        }
        items_[count_++] = x;
    }
    // 0 (with a trace) when empty.
    double Pop() {
        if (count_ <= 0) [[unlikely]] {
            return Underflow();
        }
        return items_[--count_];
    }
    void Clear() { count_ = 0; }
    int Count() const { return count_; }

  private:
    static void Overflow();
    static double Underflow();

    double items_[kCapacity] = {};
    int count_ = 0;
};

// What the "sheet" function needs from the application. It is called in the thread that
// decodes, so an implementation answers from published state and hands the page switch
// to the user-interface thread. Sheet numbers count from 1.
class TSheetSwitch {
  public:
    virtual ~TSheetSwitch() = default;
    virtual int SheetCount() const = 0;
    virtual int ShownSheet() const = 0;
    virtual void ShowSheet(int number) = 0;
};

// Installs the hook for "sheet"; nullptr means one sheet that is always shown.
void SetSheetSwitch(TSheetSwitch* hook);

// Evaluates programs against the channel table. One evaluation at a time (the caller holds
// the decode lock); allocates nothing.
class TInterpreter {
  public:
    explicit TInterpreter(const TKanal* channels) : channels_(channels) {}
    double Interpret(const TProgram& program);
    // The same result for the same program, prepared by TFlatProgram::Build.
    double Evaluate(const TFlatProgram& program);

    double Result = 0;
    TUPNStack Stack;

  private:
    void PushChannel(int32_t channel) { Stack.Push(ChannelValue(channel)); }
    // The lexer only makes channels 0..999; the check keeps a hand-built token harmless.
    double ChannelValue(int32_t channel) const {
        const bool valid = channels_ != nullptr && channel >= 0 && channel < kChannelCount;
        return valid ? channels_[channel].NumValue : kNaN;
    }
    double RunChain(const TFlatOp* ops, size_t count) const;
    void RunGeneral(const TFlatOp* ops, size_t count);
    void RunOperator(const TOperatorToken& op);
    void RunFunction(const TFunctionToken& f);

    const TKanal* channels_;
};

}  // namespace melvort
