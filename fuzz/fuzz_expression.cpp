// Arbitrary bytes as an input text: tokenise, parse when that worked, and evaluate the program
// (also the partial one a failed parse leaves). Nothing may crash, hang or trip a sanitizer.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/FlatProgram.h"
#include "core/Interpreter.h"
#include "core/Kanal.h"
#include "core/Lexer.h"
#include "core/Parser.h"

namespace {

using namespace melvort;

class FuzzSheets : public TSheetSwitch {
  public:
    int SheetCount() const override { return 3; }
    int ShownSheet() const override { return shown_; }
    void ShowSheet(int number) override {
        if (number < 1 || number > 3) {
            std::abort();  // the routine must only ask for existing sheets
        }
        shown_ = number;
    }
    // Both evaluations start from the same shown sheet: "sheet(-1)" gives the shown one.
    void Reset() { shown_ = 1; }

  private:
    int shown_ = 1;
};

std::vector<TKanal>& Channels() {
    static std::vector<TKanal> channels = [] {
        std::vector<TKanal> c(kChannelCount);
        const double values[] = {0, 1, -1, 0.5, 2, -3.25, 1e300, -1e-300, INFINITY, NAN};
        for (size_t i = 0; i < c.size(); ++i) {
            c[i].NumValue = values[i % std::size(values)];
        }
        return c;
    }();
    return channels;
}

}  // namespace

// The program cuts inputs to 255 characters; 4096 still overflows the value stack but keeps
// the recursive descent within a thread's stack.
constexpr size_t kMaxInput = 4096;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    static FuzzSheets sheets;
    SetSheetSwitch(&sheets);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TTokenList tokens;
    TIntList channels;
    if (!TLexer().Tokenise(text, tokens, channels).ok) {
        return 0;
    }
    for (int32_t c : channels) {
        if (c < 0 || c >= kChannelCount) {
            std::abort();
        }
    }
    TProgram program;
    const bool parsed = TParser().Parse(tokens, program);
    TInterpreter interpreter(Channels().data());
    sheets.Reset();
    const double general = interpreter.Interpret(program);
    const int generalCount = interpreter.Stack.Count();
    // A parsed program leaves exactly one value, unless it was deeper than the stack (every
    // stack slot needs at least two input characters).
    if (parsed && size < 2 * TUPNStack::kCapacity - 100 && generalCount != 0) {
        std::abort();
    }
    // The flat program the decoder runs gives the very same bits and leaves the same stack.
    TFlatProgram flat;
    flat.Build(program);
    sheets.Reset();
    const double fast = interpreter.Evaluate(flat);
    if (std::bit_cast<uint64_t>(fast) != std::bit_cast<uint64_t>(general) ||
        interpreter.Stack.Count() != generalCount) {
        std::abort();
    }
    return 0;
}
