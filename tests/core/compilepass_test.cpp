/*
 * Checks how inputs typed on sheet elements become compiled programs and how those elements are
 * then refreshed on the display. Typically a test adds elements to a FakeSheets and runs
 * CompileAll, which sets the result flags and error text on the elements and fills the reader and
 * writer lists in the terminal's Kanal table. Decode then stores a command's value on its channel
 * and hands it to the listed readers, and RefreshTick shows values that are waiting. A changed
 * Source takes effect only at the next CompileAll. The timing tests replace NowMs with a clock
 * they move themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fakes.h"
#include "TraceCapture.h"
#include "core/CompilePass.h"
#include "core/Terminal.h"
#include "core/Trace.h"

namespace melvort {
namespace {

using testing::FakeElement;
using testing::FakeSheets;

class CompilePassTest : public ::testing::Test {
  protected:
    // Looks in the list of this one channel only. The channel indexes Kanal directly, so it must
    // lie between 0 and kChannelCount - 1.
    bool IsReader(int channel, const TKXElementCore* e) const {
        const auto& r = terminal.Kanal[static_cast<size_t>(channel)].Readers;
        return std::find(r.begin(), r.end(), e) != r.end();
    }
    // Adds up the element's entries over the whole Kanal table, duplicates included, so an element
    // that reads two channels gives 2. A result of 1 after a recompile therefore shows that the
    // entry on the old channel is gone too.
    int ReaderCount(const TKXElementCore* e) const {
        int n = 0;
        for (const TKanal& k : terminal.Kanal) {
            n += static_cast<int>(std::count(k.Readers.begin(), k.Readers.end(), e));
        }
        return n;
    }
    // Holds the decode lock until it returns, as the readers are served inside Decode. The null
    // port means no port filter applies. The result is the forwarded flag, false when no element
    // took the value.
    bool Decode(std::string_view command) {
        bool forwarded = false;
        TDecodeLockGuard lock(terminal.DecodeLock());
        terminal.Decode(command, nullptr, forwarded);
        return forwarded;
    }

    // The pass is built on the other two members, so it is declared last and destroyed first. It
    // looks at sheets anew in CompileAll, which is why tests may add elements after the fixture is
    // set up.
    TTerminal terminal;
    FakeSheets sheets;
    TCompilePass pass{terminal, sheets};
};

TEST_F(CompilePassTest, CompilesEachInputKind) {
    struct Case {
        const char* source;
        int kind;
        bool compiled;
        bool empty;
        // In ascending order, because the check below collects the channels by counting up from 0.
        std::vector<int> readsChannels;
        // 0 stands for no output channel, which is also what an output input that fails to compile
        // must leave.
        int outChannel;
        // Compared only for kInputOutput rows that compile. A bare #7 can be read and written as a
        // channel, while -#7 already counts as an expression.
        bool isExpression;
    } cases[] = {
        {"#3+#3", kNumericInput, true, false, {3}, 0, false},
        {"2*pi", kNumericInput, true, false, {}, 0, false},
        {"", kNumericInput, false, true, {}, 0, false},
        {"   ", kNumericInput, false, true, {}, 0, false},
        {"#3+", kNumericInput, false, false, {}, 0, false},
        {"#4", kStringInput, true, false, {4}, 0, false},
        {" #4 ", kStringInput, true, false, {4}, 0, false},
        {"#4+1", kStringInput, false, false, {}, 0, false},
        {"#12", kOutput, true, false, {}, 12, false},
        {"#12*2", kOutput, false, false, {}, 0, false},
        {"#7", kInputOutput, true, false, {7}, 0, false},
        {"#7*2", kInputOutput, true, false, {7}, 0, true},
        {"-#7", kInputOutput, true, false, {7}, 0, true},
    };
    for (const Case& c : cases) {
        // A new sheet set and terminal for each row keep the reader entries of one case out of the
        // next.
        FakeSheets one;
        FakeElement& e = one.Add(0, c.source, c.kind);
        TTerminal t;
        TCompilePass(t, one).CompileAll();
        SCOPED_TRACE(c.source);
        EXPECT_EQ(e.CompiledOk, c.compiled);
        EXPECT_EQ(e.InputEmpty, c.empty);
        EXPECT_EQ(e.OutChannel, c.outChannel);
        if (c.kind == kInputOutput && c.compiled) {
            EXPECT_EQ(e.InputIsExpression, c.isExpression);
        }
        std::vector<int> reads;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            const auto& r = t.Kanal[static_cast<size_t>(ch)].Readers;
            // Asking for exactly one entry also catches duplicates: if #3+#3 listed its element
            // twice on channel 3, the channel would be missing from reads and the comparison would
            // fail.
            if (std::count(r.begin(), r.end(), &e) == 1) {
                reads.push_back(ch);
            }
        }
        EXPECT_EQ(reads, c.readsChannels);
        if (c.kind == kOutput) {
            EXPECT_TRUE(e.Channels.empty());
            // The test for a channel above 0 comes first, so a row that expects no output channel
            // yields false without looking at the writers of channel 0.
            bool writer =
                c.outChannel > 0 && t.Kanal[static_cast<size_t>(c.outChannel)].Writers.size() == 1;
            EXPECT_EQ(writer, c.compiled);
        }
    }
}

// The words the user is shown for an input that does not compile: the lexer's or parser's
// failure text and the character where it failed (counted in characters, from 1).
TEST_F(CompilePassTest, FailingInputsSayWhyAndWhere) {
    // Positions count characters, not bytes: in 'ä'+# the lone # is the fifth character although ä
    // takes two bytes in UTF-8. A missing bracket is reported where it was expected, at the 2 of
    // "sin 2", but a wrong argument count at the function name, so two leading blanks give Stelle
    // 3.
    const struct Case {
        const char* source;
        int kind;
        std::string_view error;
    } cases[] = {
        {"#5+", kNumericInput, "Parser: Statement incomplete (am Ende)"},
        {"#5 $", kNumericInput, "Lexer: Unclassifiable statement (Stelle 4)"},
        {"ä+#", kNumericInput, "Lexer: Unclassifiable statement (Stelle 1)"},
        {"'ä'+#", kNumericInput,
         "Lexer: Unclassifiable statement, Incomplete Source identifier (Stelle 5)"},
        {"#12+#1000", kNumericInput, "Lexer: Highest allowed Channel number #999 (Stelle 5)"},
        {"1+'abc", kNumericInput, "Lexer: Character string started but not ended (Stelle 3)"},
        {"#5 #6", kNumericInput, "Unclassifiable statement, expected operator (Stelle 4)"},
        {"(#5+1", kNumericInput, "Closing bracket expected (am Ende)"},
        {"(#5+1 #2", kNumericInput, "Unclassifiable statement, expected operator (Stelle 7)"},
        {"#5+*2", kNumericInput, "Unclassifiable statement, expected operand (Stelle 4)"},
        {"-'a'", kNumericInput, "Unclassifiable statement, expected operand (Stelle 2)"},
        {"sin 2", kNumericInput, "Parser: Expected '(' (Stelle 5)"},
        {"  sin(1;2)", kNumericInput, "Parser: Wrong number of arguments! (Stelle 3)"},
        {"#4+1", kStringInput, kNotASingleChannel},
        {"#12*2", kOutput, kNotASingleChannel},
        {"#1000", kOutput, "Lexer: Highest allowed Channel number #999 (Stelle 1)"},
        {"#7 + ", kInputOutput, "Parser: Statement incomplete (am Ende)"},
        {"#5+1", kNumericInput, ""},
        {"#4", kOutput, ""},
        {"   ", kNumericInput, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FakeSheets one;
        FakeElement& e = one.Add(0, c.source, c.kind);
        TTerminal t;
        TCompilePass(t, one).CompileAll();
        EXPECT_EQ(e.CompileError, c.error);
        // An input has a program, is blank, or has an error text; the text must be empty exactly
        // when one of the first two holds.
        EXPECT_EQ(e.CompiledOk || e.InputEmpty, e.CompileError.empty());
        // Checking the text as it is typed says the same, touching no element.
        EXPECT_EQ(CheckInput(c.source, c.kind), c.error);
    }
}

// Each failure also carries its kind and the piece of input it is about, from which the user
// interface makes its own sentence.
TEST_F(CompilePassTest, FailuresCarryTheirFaultAndWord) {
    using F = TCompileFault;
    // The offset counts from 0 where the message counts from 1, so #1000 in #12+#1000 is at offset
    // 4 here and at Stelle 5 above. A failure at the end leaves the offset at 0, so atEnd must be
    // looked at first. For a channel that is too high the word is the digits as typed, without the
    // #, even when they are too many for an int.
    const struct Case {
        const char* source;
        int kind;
        TCompileFault fault;
        const char* word;
        size_t offset;
        bool atEnd;
    } cases[] = {
        {"#5+", kNumericInput, F::Incomplete, "", 0, true},
        {"foo+1", kNumericInput, F::UnknownName, "foo", 0, false},
        {"1+ab3c*2", kNumericInput, F::UnknownName, "ab3c", 2, false},
        {"grün", kNumericInput, F::UnknownName, "grün", 0, false},
        {"#5 $", kNumericInput, F::UnknownCharacter, "$", 3, false},
        {"1+€", kNumericInput, F::UnknownCharacter, "€", 2, false},
        {"1.2.3", kNumericInput, F::BadNumber, "1.2.3", 0, false},
        {"#x", kNumericInput, F::ChannelWithoutNumber, "#", 0, false},
        {"#12+#1000", kNumericInput, F::ChannelTooHigh, "1000", 4, false},
        {"#99999999999", kNumericInput, F::ChannelTooHigh, "99999999999", 0, false},
        {"1+'abc", kNumericInput, F::StringNotEnded, "'", 2, false},
        {"#5 #6", kNumericInput, F::MissingOperator, "", 3, false},
        {"#5+*2", kNumericInput, F::MissingOperand, "", 3, false},
        {"(#5+1", kNumericInput, F::MissingClosingBracket, "", 0, true},
        {"sin 2", kNumericInput, F::MissingOpeningBracket, "sin", 4, false},
        {"sqrt(1;2)", kNumericInput, F::WrongArgumentCount, "sqrt", 0, false},
        {"#4+1", kStringInput, F::NotASingleChannel, "", 0, false},
        {"#5+1", kNumericInput, F::None, "", 0, false},
        {"", kNumericInput, F::None, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const TCompileFailure f = CheckInputFailure(c.source, c.kind);
        EXPECT_EQ(f.Fault, c.fault);
        EXPECT_EQ(f.Word, c.word);
        EXPECT_EQ(f.Offset, c.offset);
        EXPECT_EQ(f.AtEnd, c.atEnd);
    }
}

TEST_F(CompilePassTest, CompilingAgainClearsTheError) {
    FakeElement& e = sheets.Add(0, "#4+");
    pass.CompileAll();
    EXPECT_FALSE(e.CompileError.empty());
    // The same element is compiled a second time, so the old error has to be removed by the pass
    // itself.
    e.Source = "#4+1";
    pass.CompileAll();
    EXPECT_TRUE(e.CompileError.empty());
}

TEST_F(CompilePassTest, RecompileReplacesListsAndPrograms) {
    FakeElement& e = sheets.Add(0, "#3*2");
    pass.CompileAll();
    EXPECT_TRUE(IsReader(3, &e));
    // The new source reads another channel, so the entry on channel 3 must go and one on channel 4
    // must appear. Leaving the old entry would keep feeding the element from a channel it no
    // longer names.
    e.Source = "#4+1";
    pass.CompileAll();
    EXPECT_FALSE(IsReader(3, &e));
    EXPECT_TRUE(IsReader(4, &e));
    EXPECT_EQ(ReaderCount(&e), 1);
    // The 2 on channel 4 goes through the new program #4+1 and gives 3.
    Decode("#4F2;");
    EXPECT_EQ(e.values.back(), 3);
    // A source that stops compiling takes the element out of the reader lists, so the former
    // program does not go on running behind an input shown as wrong.
    e.Source = "#4+";
    pass.CompileAll();
    EXPECT_EQ(ReaderCount(&e), 0);
    EXPECT_FALSE(Decode("#4F5;"));
    EXPECT_EQ(e.values.size(), 1u);  // keeps its last value
}

TEST_F(CompilePassTest, NumbersReachNumericInputsAndStringsReachStringInputs) {
    FakeElement& numeric = sheets.Add(0, "#4");
    FakeElement& text = sheets.Add(0, "#4", kStringInput);
    FakeElement& plainIo = sheets.Add(0, "#4", kInputOutput);
    FakeElement& exprIo = sheets.Add(0, "#4*2", kInputOutput);
    pass.CompileAll();

    // The string reaches the string input and the bare channel of the input-output element. #4*2
    // calculates, so like the numeric input it takes nothing from this command.
    EXPECT_TRUE(Decode("#4SHallo;"));
    EXPECT_TRUE(numeric.strings.empty());
    EXPECT_EQ(text.strings, std::vector<std::string>{"Hallo"});
    EXPECT_EQ(plainIo.strings, std::vector<std::string>{"Hallo"});
    EXPECT_TRUE(exprIo.strings.empty());

    EXPECT_TRUE(Decode("#4F3;"));
    EXPECT_EQ(numeric.values, std::vector<double>{3});
    EXPECT_TRUE(text.values.empty());
    EXPECT_EQ(plainIo.values, std::vector<double>{3});
    // The expression passes the 3 through its program and gets 6, while the plain #4 above keeps
    // the 3.
    EXPECT_EQ(exprIo.values, std::vector<double>{6});
}

TEST_F(CompilePassTest, RefreshTickUpdatesChangedDisplayElementsOnly) {
    FakeElement& shown = sheets.Add(0, "#5");
    FakeElement& hidden = sheets.Add(1, "#5");
    // Set before CompileAll, because the display list is put together there.
    hidden.InDisplayList = false;
    FakeElement& idle = sheets.Add(1, "#6");
    pass.CompileAll();
    EXPECT_EQ(pass.DisplayList(), (std::vector<TKXElementCore*>{&shown, &idle}));

    std::vector<bool> blinks;
    pass.OnBlink = [&](bool on) { blinks.push_back(on); };
    int64_t now = 0;
    // The clock moves on at each reading, not at each tick, so with one reading per tick the two
    // ticks below see 400 and 800.
    pass.NowMs = [&now] { return now += TCompilePass::kBlinkPeriodMs; };  // 400 ms ticks
    Decode("#5F1;");
    Decode("#5F2;");
    pass.RefreshTick();
    EXPECT_EQ(shown.updates, 1);
    EXPECT_EQ(shown.Value(), 2);  // a burst within one tick shows the last value
    EXPECT_EQ(hidden.updates, 0);
    EXPECT_EQ(idle.updates, 0);
    EXPECT_FALSE(shown.Changed());
    // No command came in between, so the element is not updated again, but the activity mark still
    // toggles.
    pass.RefreshTick();
    EXPECT_EQ(shown.updates, 1);
    EXPECT_EQ(blinks, (std::vector<bool>{true, false}));
}

// The activity mark blinks every 400 ms whatever the tick: counted on a clock that the test
// moves by one tick interval per tick, with the timer's own jitter in some cases. Each toggle
// falls on the tick nearest to its 400 ms step, so the rhythm never drifts.
TEST_F(CompilePassTest, BlinkKeepsItsRhythmAtEveryTickInterval) {
    // The toggles follow from the run length. At 33 ms the last of 243 ticks comes 242 * 33 = 7986
    // ms after the first, which is the tick nearest to the step at 8000, so 21 toggles are due. At
    // 16 ms the last of 500 comes at 7984 and the step at 8000 belongs to the tick after it, so
    // there are 20.
    struct Case {
        int tickMs;
        int jitterMs;  // every other tick comes this much early
        int ticks;
        int toggles;  // expected over the run
    } cases[] = {
        {400, 0, 20, 20}, {400, 20, 20, 20}, {200, 0, 40, 20}, {100, 0, 80, 20},
        {50, 0, 160, 20}, {33, 0, 243, 21},  {16, 0, 500, 20}, {16, 3, 500, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tickMs << " ms, jitter " << c.jitterMs);
        TCompilePass blinking(terminal, sheets);
        blinking.SetTickInterval(c.tickMs);
        int64_t now = 0;
        std::vector<int64_t> toggledAt;
        std::vector<bool> states;
        blinking.NowMs = [&now] { return now; };
        blinking.OnBlink = [&](bool on) {
            toggledAt.push_back(now);
            states.push_back(on);
        };
        for (int tick = 0; tick < c.ticks; ++tick) {
            // Only odd ticks come early, so the first tick stays at exactly 1000 and gives the
            // steps below an undisturbed starting point.
            now = 1000 + static_cast<int64_t>(tick) * c.tickMs - (tick % 2 == 1 ? c.jitterMs : 0);
            blinking.RefreshTick();
        }
        ASSERT_EQ(static_cast<int>(toggledAt.size()), c.toggles);
        EXPECT_TRUE(states.front());  // the first tick lights the mark at once
        for (size_t i = 1; i < toggledAt.size(); ++i) {
            // Steps are measured from the first toggle and not from the previous one, so small
            // deviations that add up would be noticed.
            const int64_t step = toggledAt.front() + TCompilePass::kBlinkPeriodMs * int64_t(i);
            // The nearest tick is at most half an interval away from its step, and an early tick
            // can add its jitter to that.
            EXPECT_LE(std::abs(toggledAt[i] - step), c.tickMs / 2 + c.jitterMs) << "toggle " << i;
            EXPECT_NE(states[i], states[i - 1]);
        }
    }
}

// At a short tick, an element that is not seen keeps its value waiting, and the work with a
// 400 ms rhythm of its own (StepTicksOnly) is done on the steps alone, at every tick at 400 ms.
TEST_F(CompilePassTest, ElementsTakeTheTicksTheyWant) {
    // At 16 ms, 2000 / 16 = 125 ticks run, the last 1984 ms after the first. The steps at 0, 400,
    // 800, 1200 and 1600 ms fall inside the run, so work done on steps alone happens 5 times at
    // any of these intervals.
    struct Case {
        const char* name;
        bool wantsTick;
        bool stepsOnly;
        int tickMs;
        int updates;  // over 2 s of ticks, a new value before each
    } cases[] = {
        {"a display at 16 ms", true, false, 16, 125}, {"unseen at 16 ms", false, false, 16, 0},
        {"steps only at 16 ms", true, true, 16, 5},   {"steps only at 400 ms", true, true, 400, 5},
        {"steps only at 33 ms", true, true, 33, 5},   {"unseen on steps", false, true, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSheets walk;
        FakeElement& element = walk.Add(0, "#5");
        element.wantsTick = c.wantsTick;
        element.StepTicksOnly = c.stepsOnly;
        TCompilePass ticking(terminal, walk);
        ticking.CompileAll();
        ticking.SetTickInterval(c.tickMs);
        int64_t now = 1000;
        ticking.NowMs = [&now] { return now; };
        int steps = 0;
        for (int t = 0; t < 2000 / c.tickMs; ++t, now += c.tickMs) {
            // The first command carries 0, the value a channel starts with. The 125 updates
            // expected at 16 ms include it, so a received value counts as new even if the number
            // is the same.
            Decode("#5F" + std::to_string(t) + ";");
            ticking.RefreshTick();
            // OnStep tells about the tick just done, so it is asked after RefreshTick.
            steps += ticking.OnStep() ? 1 : 0;
        }
        EXPECT_EQ(element.updates, c.updates);
        EXPECT_EQ(steps, 5);
        // A value the last tick did not show still waits for its display.
        EXPECT_EQ(element.Changed(), !c.wantsTick || (c.stepsOnly && !ticking.OnStep()));
        // The one-off refresh (a manual receive, the disconnection) shows it whatever it is.
        ticking.RefreshEverything();
        EXPECT_FALSE(element.Changed());
    }
}

// A pause without ticks (the panel was disconnected) starts the rhythm anew instead of
// catching up with a burst of toggles.
TEST_F(CompilePassTest, BlinkStartsAnewAfterAPause) {
    pass.SetTickInterval(16);
    int64_t now = 0;
    int toggles = 0;
    pass.NowMs = [&now] { return now; };
    pass.OnBlink = [&toggles](bool) { ++toggles; };
    pass.RefreshTick();
    // By now 150 steps of 400 ms would have been due since the first toggle.
    now = 60000;
    // The 25 ticks end at 60384, and the step at 60400 belongs to the tick after them. One toggle
    // from before the pause and one at its end make 2.
    for (int i = 0; i < 25; ++i, now += 16) {
        pass.RefreshTick();
    }
    EXPECT_EQ(toggles, 2);
}

TEST_F(CompilePassTest, ForgottenElementIsInNoList) {
    // Two channels, so Forget has to clear more than one reader list besides the display list.
    FakeElement& e = sheets.Add(0, "#5+#6");
    pass.CompileAll();
    pass.Forget(&e);
    EXPECT_EQ(ReaderCount(&e), 0);
    EXPECT_TRUE(pass.DisplayList().empty());
}

TEST_F(CompilePassTest, DependenciesGoToTheTrace) {
    // Must exist before CompileAll, since the dependency lines are written while compiling.
    testing::TraceCapture trace;
    sheets.Add(0, "#3+#7");
    sheets.Add(0, "#4", kStringInput);
    pass.CompileAll();
    const auto& lines = trace.lines;
    // The lines are searched for rather than compared by position, so other trace output does no
    // harm. The list of a calculated input ends in a blank, the single channel of a string input
    // does not.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Channeldependencies: 3 7 "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Channeldependency: 4"), lines.end());
}

}  // namespace
}  // namespace melvort
