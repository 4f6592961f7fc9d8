/*
 * Compiles expressions from text, runs them against a table of channels and checks the value, the
 * traces and the state of the stack. Text passes through the lexer and the parser into a token
 * program, which is either interpreted directly or first built into a flat program and then
 * evaluated. The token program's result serves as the reference for the flat one, down to the last
 * bit. The closing tests cover the sheet function, which works through a global switch that each
 * of them sets before running.
 */
#include "core/Interpreter.h"

#include <gtest/gtest.h>

#include "TraceCapture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/ExprTables.h"
#include "core/FlatProgram.h"
#include "core/Lexer.h"
#include "core/Parser.h"
#include "core/Trace.h"

namespace melvort {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

using testing::TraceCapture;

// A compiled input together with the channel table it runs against.
class Engine {
  public:
    Engine() : channels_(kChannelCount), interpreter_(channels_.data()) {}

    void Set(int channel, double value) {
        channels_[static_cast<size_t>(channel)].NumValue = value;
    }

    // Returns false if either stage fails; after a lexer error the parser is not run and the
    // program stays empty. A program is a list of pointers to tokens, so the token list is kept as
    // a member beside it and both are cleared together.
    bool Compile(const std::string& text) {
        tokens_.clear();
        program_.clear();
        TIntList channels;
        return TLexer().Tokenise(text, tokens_, channels).ok && TParser().Parse(tokens_, program_);
    }

    double Run() { return interpreter_.Interpret(program_); }
    // The same through the flat program the decoder runs.
    double RunFlat() {
        // Built anew on each call from the current token program, so it cannot lag behind a later
        // Compile.
        TFlatProgram flat;
        flat.Build(program_);
        shape_ = flat.Shape();
        return interpreter_.Evaluate(flat);
    }
    // Stays Empty until RunFlat has been called; Run does not touch it.
    TFlatProgram::TShape Shape() const { return shape_; }
    TInterpreter& Interpreter() { return interpreter_; }

  private:
    // Must stay declared before interpreter_, because members are initialised in declaration order
    // and the interpreter receives the address of this data. Resizing the vector later would leave
    // that address dangling.
    std::vector<TKanal> channels_;
    TTokenList tokens_;
    TProgram program_;
    TInterpreter interpreter_;
    TFlatProgram::TShape shape_ = TFlatProgram::Empty;
};

struct EvalCase {
    std::string input;
    // Channels not listed keep their initial 0, so "#999-#7" with only channel 999 set to 4 gives
    // 4.
    std::vector<std::pair<int, double>> channels;
    double expected;  // NaN: any NaN
};

// GoogleTest finds this overload through the namespace of EvalCase and prints the expression when
// a case fails.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class Evaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Evaluation, Result) {
    const EvalCase& c = GetParam();
    Engine engine;
    for (const auto& [channel, value] : c.channels) {
        engine.Set(channel, value);
    }
    ASSERT_TRUE(engine.Compile(c.input));
    const double result = engine.Run();
    // Compared as bits because a NaN is unequal to itself, so a plain comparison would fail for
    // the NaN cases.
    EXPECT_EQ(std::bit_cast<uint64_t>(engine.Interpreter().Result),
              std::bit_cast<uint64_t>(result));
    // A parsed program leaves nothing behind once its result has been popped.
    EXPECT_EQ(engine.Interpreter().Stack.Count(), 0);
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(result)) << result;
    } else if (std::isinf(c.expected)) {
        // Infinity is compared exactly, since EXPECT_DOUBLE_EQ allows a few units in the last
        // place and would accept the largest finite double.
        EXPECT_EQ(result, c.expected);
    } else {
        EXPECT_DOUBLE_EQ(result, c.expected);
    }
}

// Minus groups from the left: 10-3-2 is 5, where the other grouping would give 9. Integer literals
// are computed as doubles, so 7/2 is 3.5 and 2147483647+1 does not wrap.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Evaluation,
    ::testing::Values(EvalCase{"#1/#2", {{1, 5}, {2, 0}}, kNaN},
                      EvalCase{"#1/#2", {{1, 5}, {2, 2}}, 2.5},
                      EvalCase{"#1-#2-#3", {{1, 10}, {2, 3}, {3, 2}}, 5},
                      EvalCase{"#1+#2*3", {{1, 1}, {2, 2}}, 7}, EvalCase{"7/2", {}, 3.5},
                      EvalCase{"2147483647+1", {}, 2147483648.0}, EvalCase{"-#1*3", {{1, 2}}, -6},
                      EvalCase{"#999-#7", {{999, 4}}, 4}, EvalCase{"1/(0-0)", {}, kNaN}));

// Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9 = 512. A leading minus binds
// tighter than the power, which makes -2^2 equal to 4. An exponent of 0 gives 1 even for a NaN
// base, while a negative base with a fractional exponent gives NaN.
INSTANTIATE_TEST_SUITE_P(
    Power, Evaluation,
    ::testing::Values(EvalCase{"2^3^2", {}, 64}, EvalCase{"-2^2", {}, 4}, EvalCase{"0^0", {}, 1},
                      EvalCase{"(1/0)^0", {}, 1}, EvalCase{"0^2", {}, 0}, EvalCase{"0^0.5", {}, 0},
                      EvalCase{"0^(0-1)", {}, kInf}, EvalCase{"(0-2)^3", {}, -8},
                      EvalCase{"(0-2)^(0-2)", {}, 0.25}, EvalCase{"(0-8)^(1/3)", {}, kNaN},
                      EvalCase{"(0-8)^(1/0)", {}, kNaN}, EvalCase{"2^0.5", {}, std::numbers::sqrt2},
                      EvalCase{"4^(1/0)", {}, kNaN}));

// Overflow and infinities follow IEEE arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Overflow, Evaluation,
    ::testing::Values(EvalCase{"10^400", {}, kInf}, EvalCase{"(0-10)^401", {}, -kInf},
                      EvalCase{"-10^400", {}, kInf}, EvalCase{"10^400-10^400", {}, kNaN},
                      EvalCase{"10^400*0", {}, kNaN}, EvalCase{"1/10^400", {}, 0},
                      EvalCase{"10^400>1", {}, 1}, EvalCase{"#1*10", {{1, 1e308}}, kInf},
                      EvalCase{"sin(10^400)", {}, kNaN}, EvalCase{"arctan(10^400)", {}, kPi / 2},
                      EvalCase{"sqrt(10^400)", {}, kInf}, EvalCase{"ln(10^400)", {}, kInf}));

// With a NaN on either side the ordering comparisons and == give 0 and /= gives 1, even when both
// sides are the same failed division. Addition comes before comparison: #1+1>#2 with both channels
// at 2 is 3>2, hence 1.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, Evaluation,
    ::testing::Values(EvalCase{"#1==#2", {{1, 1.5}, {2, 1.5}}, 1}, EvalCase{"#1==#2", {{1, 1}}, 0},
                      EvalCase{"1/=1", {}, 0}, EvalCase{"1/=2", {}, 1},
                      EvalCase{"(#1/0)/=#2", {{1, 1}, {2, 5}}, 1},
                      EvalCase{"(#1/0)==(#1/0)", {{1, 1}}, 0}, EvalCase{"1<2", {}, 1},
                      EvalCase{"2<1", {}, 0}, EvalCase{"1<=1", {}, 1}, EvalCase{"2<=1", {}, 0},
                      EvalCase{"2>1", {}, 1}, EvalCase{"1>1", {}, 0}, EvalCase{"1>=1", {}, 1},
                      EvalCase{"0>=1", {}, 0}, EvalCase{"(1/0)<1", {}, 0},
                      EvalCase{"(1/0)<=1", {}, 0}, EvalCase{"1>(1/0)", {}, 0},
                      EvalCase{"1>=(1/0)", {}, 0}, EvalCase{"#1+1>#2", {{1, 2}, {2, 2}}, 1}));

// A condition counts as true only above a small positive threshold: 0.0000005 still selects the
// second branch and 0.0000011 the first. Negative values and NaN are false. If the second branch
// is missing, a false condition gives 0.
INSTANTIATE_TEST_SUITE_P(Conditions, Evaluation,
                         ::testing::Values(EvalCase{"if(#1;10;20)", {{1, 0.0000005}}, 20},
                                           EvalCase{"if(#1;10;20)", {{1, 0.0000011}}, 10},
                                           EvalCase{"if(#1;10;20)", {{1, -1}}, 20},
                                           EvalCase{"if(1/0;10;20)", {}, 20},
                                           EvalCase{"if(#1>5;1)", {{1, 3}}, 0},
                                           EvalCase{"if(#1>5;1)", {{1, 6}}, 1}));

// The place of a NaN matters: as the last argument it becomes the result, while one followed by
// numbers gives way to them. So min(1;1/0) is NaN but min(1/0;1) is 1.
INSTANTIATE_TEST_SUITE_P(
    MinMax, Evaluation,
    ::testing::Values(EvalCase{"min(#1;#2;#3)", {{1, 4}, {2, 2}, {3, 9}}, 2},
                      EvalCase{"max(#1;#2;#3)", {{1, 4}, {2, 2}, {3, 9}}, 9},
                      EvalCase{"max(7)", {}, 7}, EvalCase{"min(-1;-2)", {}, -2},
                      EvalCase{"min(1;1/0)", {}, kNaN}, EvalCase{"min(1/0;1)", {}, 1},
                      EvalCase{"max(1/0;2;3)", {}, 3}, EvalCase{"max(3;2;1/0)", {}, kNaN}));

// Angles are in radians. nroot takes the degree first, so nroot(3;8) is 2 and nroot(-2;4) is
// 4^(-1/2) = 0.5. log has base 10, and both log(0) and ln(0) give NaN where the C library would
// return minus infinity.
INSTANTIATE_TEST_SUITE_P(
    Functions, Evaluation,
    ::testing::Values(EvalCase{"pi", {}, kPi}, EvalCase{"eule", {}, std::numbers::e},
                      EvalCase{"deg(pi)", {}, 180}, EvalCase{"rad(180)", {}, kPi},
                      EvalCase{"sin(pi/2)", {}, 1}, EvalCase{"cos(pi)", {}, -1},
                      EvalCase{"tan(pi/4)", {}, 1}, EvalCase{"arctan(1)", {}, kPi / 4},
                      EvalCase{"arcsin(1)", {}, kPi / 2}, EvalCase{"arccos(-1)", {}, kPi},
                      EvalCase{"arcsin(2)", {}, kNaN}, EvalCase{"arccos(-1.5)", {}, kNaN},
                      EvalCase{"sqrt(16)", {}, 4}, EvalCase{"sqrt(-4)", {}, kNaN},
                      EvalCase{"nroot(3;8)", {}, 2}, EvalCase{"nroot(2;-4)", {}, kNaN},
                      EvalCase{"nroot(-2;4)", {}, 0.5}, EvalCase{"nroot(0;8)", {}, kNaN},
                      EvalCase{"log(1000)", {}, 3}, EvalCase{"log(0)", {}, kNaN},
                      EvalCase{"ln(0)", {}, kNaN}, EvalCase{"ln(eule)", {}, 1},
                      EvalCase{"abs(-3)", {}, 3}, EvalCase{"abs(#1)", {{1, 2.5}}, 2.5}));

// Failing operations push the one NaN pattern, not whatever the maths library returns.
TEST(Interpreter, FailingOperationsYieldTheCanonicalNaN) {
    for (const char* text : {"1/0", "(0-8)^0.5", "sqrt(0-4)", "nroot(2;0-4)", "nroot(0;8)",
                             "log(0)", "ln(0-1)", "arcsin(2)", "arccos(0-2)"}) {
        Engine engine;
        ASSERT_TRUE(engine.Compile(text)) << text;
        // The pattern has the sign bit, all exponent bits and the top fraction bit set. A check
        // with isnan would also pass for other patterns, such as 0x7FF8000000000000.
        EXPECT_EQ(std::bit_cast<uint64_t>(engine.Run()), 0xFFF8000000000000u) << text;
    }
}

TEST(Interpreter, DivisionByZeroIsTraced) {
    Engine engine;
    ASSERT_TRUE(engine.Compile("1/#1"));
    // Created after Compile, so it holds only what the run itself traces. Channel 1 was never set
    // and is 0.
    TraceCapture trace;
    engine.Run();
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Runtime error: Divide by zero"});
}

// The program refers to the channel and not to its value at compile time. One compilation
// therefore gives 0*2+1 = 1 and, after the change, 12.3*2+1 = 25.6.
TEST(Interpreter, ReadsChannelValuesAtEachRun) {
    Engine engine;
    ASSERT_TRUE(engine.Compile("#5*2+1"));
    EXPECT_EQ(engine.Run(), 1);
    engine.Set(5, 12.3);
    EXPECT_DOUBLE_EQ(engine.Run(), 25.6);
}

TEST(Interpreter, EmptyProgramGivesZero) {
    TraceCapture trace;
    // A null table will do here because the program contains no channel token.
    TInterpreter interpreter(nullptr);
    // The final pop finds an empty stack, which yields 0 together with the trace below.
    EXPECT_EQ(interpreter.Interpret({}), 0);
    EXPECT_EQ(trace.lines,
              std::vector<std::string>{"Cant perform pop operation from empty UPNstack!"});
}

TEST(Interpreter, ClearsTheStackBeforeEachRun) {
    TIntToken one(1), two(2), three(3);
    TInterpreter interpreter(nullptr);
    EXPECT_EQ(interpreter.Interpret({&one, &two}), 2);
    // Two pushes and one pop for the result leave the 1 behind. Without clearing, the next run
    // would also end with a count of 1 instead of 0.
    EXPECT_EQ(interpreter.Stack.Count(), 1);
    EXPECT_EQ(interpreter.Interpret({&three}), 3);
    EXPECT_EQ(interpreter.Stack.Count(), 0);
}

// Tokens without routine never come from the parser; they are skipped with a trace.
TEST(Interpreter, TokensWithoutRoutineAreSkipped) {
    TIntToken one(1);
    TOperatorToken open(kOpOpen, nullptr);
    TFunctionToken sheet(4, nullptr);
    TStringToken text("x");
    TraceCapture trace;
    TInterpreter interpreter(nullptr);
    EXPECT_EQ(interpreter.Interpret({&one, &open, &sheet, &text}), 1);
    // Three tokens are skipped but only two traces appear: the string token is passed over
    // silently.
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"Unknown Operator (", "Unknown Function sheet"}));
}

TEST(UPNStack, RefusesPushWhenFullAndPopsZeroWhenEmpty) {
    TraceCapture trace;
    TUPNStack stack;
    for (int i = 0; i < TUPNStack::kCapacity; ++i) {
        stack.Push(i);
    }
    EXPECT_TRUE(trace.lines.empty());
    stack.Push(-1);
    EXPECT_EQ(stack.Count(), TUPNStack::kCapacity);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Overflow of UPNStack, max 1000 Items"});
    // The refused -1 has not replaced anything, so the top is still the last value the loop
    // pushed, 999.
    EXPECT_EQ(stack.Pop(), TUPNStack::kCapacity - 1);
    stack.Clear();
    trace.lines.clear();
    // A pop from the empty stack leaves the count at 0 and does not let it go negative.
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(trace.lines,
              std::vector<std::string>{"Cant perform pop operation from empty UPNstack!"});
}

// A program deeper than the stack must still end with a value, without touching memory
// beyond the stack.
TEST(Interpreter, ProgramDeeperThanTheStackStaysSafe) {
    std::string text = "max(0";
    // Makes 1201 arguments for a stack of 1000 places, so some pushes are refused.
    for (int i = 0; i < 1200; ++i) {
        text += ";1";
    }
    text += ")";
    Engine engine;
    ASSERT_TRUE(engine.Compile(text));
    const double result = engine.Run();
    // Which operands get lost is left open. The arguments are only 0 and 1 and an empty pop gives
    // 0, so no other result can be right.
    EXPECT_TRUE(result == 0 || result == 1);
}

struct FlatCase {
    const char* input;
    TFlatProgram::TShape shape;
};

// The flat program takes short cuts for a lone channel and for chains of + - * / with
// operands; every input must give the very bits (NaN patterns included), the traces and the
// stack the token program gives, whatever the channels hold.
TEST(FlatProgram, GivesTheBitsOfTheTokenProgram) {
    // In a chain each operator + - * / takes a single operand on its right, so the value can be
    // carried from left to right. "#1/4*#5+2" qualifies, but "#1+#2*3" does not, because the
    // product must be finished before the addition. Powers, comparisons and functions also lead to
    // General.
    const FlatCase cases[] = {
        {"#5", TFlatProgram::LoneChannel},
        {"#0", TFlatProgram::LoneChannel},
        {"#5*2+1", TFlatProgram::Chain},
        {"100-#5", TFlatProgram::Chain},
        {"#1/#2", TFlatProgram::Chain},
        {"#1-#2-#3", TFlatProgram::Chain},
        {"#1/4*#5+2", TFlatProgram::Chain},
        {"#1-#2-#3/4*#5", TFlatProgram::General},
        {"2147483647+1", TFlatProgram::Chain},
        {"7", TFlatProgram::Chain},
        {"#1+#2*3", TFlatProgram::General},
        {"-#1*3", TFlatProgram::Chain},
        {"#1^2+1", TFlatProgram::General},
        {"(#1>#2)*#3", TFlatProgram::General},
        {"max(#1;#2;0)/#3", TFlatProgram::General},
        {"if(#1>0;#2/#3;sqrt(#1))", TFlatProgram::General},
        {"sin(#1)*cos(#2)-tan(#3)", TFlatProgram::General},
    };
    // Holds both zeros, which compare equal and differ only in their bits, values near the limits
    // of the range, both infinities and NaNs from two sources.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -3.25,
                             0.1,
                             1e308,
                             -1e-308,
                             kInf,
                             -kInf,
                             kNaN,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.input);
        Engine engine;
        ASSERT_TRUE(engine.Compile(c.input));
        for (size_t k = 0; k < std::size(values); ++k) {
            for (int channel = 0; channel <= 5; ++channel) {
                // Shifts the list by one place per round, so over the 11 rounds each channel takes
                // each value once. In round 9 channel 5 gets index 14 % 11 = 3, which is -3.25.
                engine.Set(channel, values[(k + static_cast<size_t>(channel)) % std::size(values)]);
            }
            TraceCapture trace;
            const double general = engine.Run();
            // Trace and count are copied before the second run, because both runs share one
            // interpreter and one capture.
            const std::vector<std::string> generalTrace = trace.lines;
            const int generalCount = engine.Interpreter().Stack.Count();
            trace.lines.clear();
            const double flat = engine.RunFlat();
            EXPECT_EQ(std::bit_cast<uint64_t>(flat), std::bit_cast<uint64_t>(general)) << k;
            EXPECT_EQ(std::bit_cast<uint64_t>(engine.Interpreter().Result),
                      std::bit_cast<uint64_t>(flat));
            EXPECT_EQ(trace.lines, generalTrace);
            EXPECT_EQ(engine.Interpreter().Stack.Count(), generalCount);
        }
        // Read after the loop because the shape is recorded by RunFlat.
        EXPECT_EQ(static_cast<int>(engine.Shape()), static_cast<int>(c.shape));
    }
}

// Hand-built programs: tokens without routine, channels outside the table, an empty one.
TEST(FlatProgram, HandBuiltProgramsMatchToo) {
    TIntToken one(1);
    TOperatorToken open(kOpOpen, nullptr);
    TFunctionToken sheet(4, nullptr);
    TStringToken text("x");
    // Token objects made by hand carry these numbers straight into the program, without passing
    // through the lexer.
    TChannelToken outside(1000);
    TChannelToken negative(-1);
    // Operator numbers start at 1 and the table at 0, hence the subtraction.
    TOperatorToken plus(kOpPlus, OperatorTable()[kOpPlus - 1].Routine);
    // The last program leaves plus one operand short, so the two ways must also agree on a pop
    // from the empty stack.
    const std::vector<TProgram> programs = {
        {}, {&one, &open, &sheet, &text}, {&outside}, {&negative, &one, &plus}, {&one, &plus}};
    std::vector<TKanal> channels(kChannelCount);
    for (const TProgram& program : programs) {
        TInterpreter interpreter(channels.data());
        TraceCapture trace;
        const double general = interpreter.Interpret(program);
        const std::vector<std::string> generalTrace = trace.lines;
        trace.lines.clear();
        TFlatProgram flat;
        flat.Build(program);
        EXPECT_EQ(std::bit_cast<uint64_t>(interpreter.Evaluate(flat)),
                  std::bit_cast<uint64_t>(general));
        EXPECT_EQ(trace.lines, generalTrace);
    }
}

// Records each request and then reports the requested sheet as shown, so a second call in the same
// expression sees the effect of the first. The number is stored unchecked, which lets a request
// for a sheet that does not exist show up in the list.
class FakeSheets : public TSheetSwitch {
  public:
    FakeSheets(int count, int shown) : count_(count), shown_(shown) {}
    int SheetCount() const override { return count_; }
    int ShownSheet() const override { return shown_; }
    void ShowSheet(int number) override {
        requests.push_back(number);
        shown_ = number;
    }
    std::vector<int> requests;

  private:
    int count_;
    int shown_;
};

struct SheetCase {
    std::string input;
    // The number of the sheet shown after the last call, or the sum when an expression calls the
    // function twice.
    double result;
    std::vector<int> requests;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class SheetFunction : public ::testing::TestWithParam<SheetCase> {
  protected:
    // The switch is global and the fake lives inside the test body, so the pointer must not stay
    // set for later tests.
    void TearDown() override { SetSheetSwitch(nullptr); }
};

// Three sheets, the first one shown.
TEST_P(SheetFunction, ShowsExistingOtherSheets) {
    const SheetCase& c = GetParam();
    FakeSheets sheets(3, 1);
    SetSheetSwitch(&sheets);
    Engine engine;
    ASSERT_TRUE(engine.Compile(c.input));
    EXPECT_EQ(engine.Run(), c.result);
    EXPECT_EQ(sheets.requests, c.requests);
}

// Fractions are cut off, so 3.9 shows sheet 3 and 0.9 becomes 0, which does not exist. Asking for
// the shown sheet or a missing one sends no request and returns 1. 4294967298 is 2^32 + 2 and
// would turn into sheet 2 if it were cut to 32 bits before the range check. The last case shows
// that calls run from left to right.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetFunction,
    ::testing::Values(SheetCase{"sheet(2)", 2, {2}}, SheetCase{"sheet(3.9)", 3, {3}},
                      SheetCase{"sheet(1)", 1, {}}, SheetCase{"sheet(7)", 1, {}},
                      SheetCase{"sheet(0.9)", 1, {}}, SheetCase{"sheet(-2)", 1, {}},
                      SheetCase{"sheet(1/0)", 1, {}}, SheetCase{"sheet(10^400)", 1, {}},
                      SheetCase{"sheet(0-10^400)", 1, {}}, SheetCase{"sheet(4294967298.0)", 1, {}},
                      SheetCase{"sheet(2)+sheet(3)", 5, {2, 3}}));

TEST(SheetFunctionWithoutHook, ActsAsOneShownSheet) {
    // Cleared here explicitly, so the test does not depend on which tests ran before it.
    SetSheetSwitch(nullptr);
    for (const char* text : {"sheet(1)", "sheet(2)", "sheet(1/0)", "sheet(10^400)"}) {
        Engine engine;
        ASSERT_TRUE(engine.Compile(text)) << text;
        EXPECT_EQ(engine.Run(), 1) << text;
    }
}

}  // namespace
}  // namespace melvort
