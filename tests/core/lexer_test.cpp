/*
 * Feeds text to the lexer and checks the tokens, the channel list, the ok and empty flags and the
 * trace lines that come back. Most checks are table rows: a row's input goes through Tokenise, the
 * token list is turned into one short line of text, and that text is compared with the row. Tokens
 * found before a failure stay in the list, so failing rows also show where the lexer stopped. The
 * single tests at the end cover blank input, lists that already hold entries, the split trace line
 * and the locale.
 */
#include "core/Lexer.h"

#include <gtest/gtest.h>

#include "TraceCapture.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Trace.h"

namespace melvort {
namespace {

// The trace line is compared as a whole, so the comma and the blank at the end belong to the
// expected text.
constexpr const char* kUnclassifiable = "Lexer: Unclassifiable statement, ";
constexpr const char* kIncomplete =
    "Lexer: Unclassifiable statement, Incomplete Source identifier, ";
constexpr const char* kTooHigh = "Lexer: Highest allowed Channel number #999";
constexpr const char* kNotEnded = "Lexer: Character string started but not ended, ";

using testing::TraceCapture;

// Kind decides which derived type the cast goes to, so a token whose Kind did not match its class
// would be read wrongly here. The prefix keeps kinds apart that would print the same number: "1."
// gives "real1", while "1" gives "int1".
std::string Describe(const TToken& t) {
    switch (t.Kind) {
        case TTokenKind::Int:
            return "int" + std::to_string(static_cast<const TIntToken&>(t).Value);
        case TTokenKind::Real: {
            char buf[32];
            // snprintf takes the decimal point from the current locale, so the expected texts hold
            // only while LC_NUMERIC uses a point.
            std::snprintf(buf, sizeof buf, "real%.15g", static_cast<const TRealToken&>(t).Value);
            return buf;
        }
        case TTokenKind::String:
            return "str[" + static_cast<const TStringToken&>(t).Text + "]";
        case TTokenKind::Operator:
            return "op" + std::to_string(static_cast<const TOperatorToken&>(t).Number);
        case TTokenKind::Function:
            return "fn" + std::to_string(static_cast<const TFunctionToken&>(t).Number);
        case TTokenKind::Channel:
            return "#" + std::to_string(static_cast<const TChannelToken&>(t).Channel);
    }
    return "?";
}

// Joins the tokens with single blanks; an empty list gives an empty string, which is what rows
// that fail at their first token expect.
std::string Describe(const TTokenList& tokens) {
    std::string out;
    for (const auto& t : tokens) {
        out += (out.empty() ? "" : " ") + Describe(*t);
    }
    return out;
}

// One row of the tables. On failure, tokens and channels hold what was collected before the lexer
// stopped, not empty lists.
struct LexCase {
    std::string input;
    bool ok;
    std::string tokens;
    std::vector<int32_t> channels;
    std::string failure;  // first trace line; empty when ok
};

// GoogleTest finds this by argument lookup and names a failing row by its input instead of dumping
// the bytes of the struct.
void PrintTo(const LexCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class LexerCases : public ::testing::TestWithParam<LexCase> {};

// Each row gets a new lexer and new lists, so no row depends on another. The empty flag must be
// false even for failing rows, as it marks blank text and not an error. Only the first trace line
// is compared; the line after it has its own test.
TEST_P(LexerCases, TokensChannelsAndFailure) {
    const LexCase& c = GetParam();
    TraceCapture trace;
    TTokenList tokens;
    TIntList channels;
    const TLexer::Result r = TLexer().Tokenise(c.input, tokens, channels);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(Describe(tokens), c.tokens);
    EXPECT_EQ(channels, c.channels);
    if (c.failure.empty()) {
        EXPECT_TRUE(trace.lines.empty());
    } else {
        // Must be an ASSERT, because the next line reads element 0.
        ASSERT_FALSE(trace.lines.empty());
        EXPECT_EQ(trace.lines[0], c.failure);
    }
}

// An integer must fit 32 bits: 2147483647 passes and 2147483648 gives no token at all. A number
// needs a digit before its point, but none after it. "1.2.3" is refused as a whole, while "1e5"
// yields int1 and then stops at the e, as there is no exponent form.
INSTANTIATE_TEST_SUITE_P(
    Literals, LexerCases,
    ::testing::Values(LexCase{"2.5+#1", true, "real2.5 op12 #1", {1}, ""},
                      LexCase{"007", true, "int7", {}, ""}, LexCase{"1.", true, "real1", {}, ""},
                      LexCase{"2147483647", true, "int2147483647", {}, ""},
                      LexCase{"2147483648", false, "", {}, kUnclassifiable},
                      LexCase{"1.2.3", false, "", {}, kUnclassifiable},
                      LexCase{"2*1.2.3", false, "int2 op14", {}, kUnclassifiable},
                      LexCase{".5", false, "", {}, kUnclassifiable},
                      LexCase{"1e5", false, "int1", {}, kUnclassifiable}));

// The limit of 999 is checked after the token is stored but before the channel is listed, so
// "#1000" leaves a token and an empty channel list. A number too large for an int fails earlier
// and leaves neither. Repeated channels are listed once per use, and leading zeros do not count:
// "#0042" is channel 42.
INSTANTIATE_TEST_SUITE_P(
    Channels, LexerCases,
    ::testing::Values(LexCase{"#3*2", true, "#3 op14 int2", {3}, ""},
                      LexCase{"#3+#3", true, "#3 op12 #3", {3, 3}, ""},
                      LexCase{"#0", true, "#0", {0}, ""}, LexCase{"#999", true, "#999", {999}, ""},
                      LexCase{"#0042", true, "#42", {42}, ""},
                      LexCase{"#1000", false, "#1000", {}, kTooHigh},
                      LexCase{"#5+#2147483647", false, "#5 op12 #2147483647", {5}, kTooHigh},
                      LexCase{"#2147483648", false, "", {}, kUnclassifiable},
                      LexCase{"#99999999999999", false, "", {}, kUnclassifiable},
                      LexCase{"# 5", false, "", {}, kIncomplete},
                      LexCase{"2+#", false, "int2 op12", {}, kIncomplete},
                      LexCase{"#x", false, "", {}, kIncomplete},
                      LexCase{"#1.5", false, "#1", {1}, kUnclassifiable}));

// Two-character operators must win over their first character: ">=" is op10, not op11 followed by
// op2. A double quote cannot open a string, though it can close one.
INSTANTIATE_TEST_SUITE_P(
    Operators, LexerCases,
    ::testing::Values(LexCase{"#1<=#2", true, "#1 op8 #2", {1, 2}, ""},
                      LexCase{"#1/=#2", true, "#1 op7 #2", {1, 2}, ""},
                      LexCase{"#1==#2", true, "#1 op1 #2", {1, 2}, ""},
                      LexCase{"#1>=#2>#3<#4", true, "#1 op10 #2 op11 #3 op9 #4", {1, 2, 3, 4}, ""},
                      LexCase{"=(),;", true, "op2 op3 op4 op5 op6", {}, ""},
                      LexCase{"1-2/3^4", true, "int1 op13 int2 op15 int3 op16 int4", {}, ""},
                      LexCase{"#1 & #2", false, "#1", {1}, kUnclassifiable},
                      LexCase{"\"a\"", false, "", {}, kUnclassifiable}));

// Names match in any letter case and as prefixes, without looking at what follows: "sinus(1)"
// gives fn6 for "sin" and stops at "us", and "pie" gives fn3 and stops at "e".
INSTANTIATE_TEST_SUITE_P(
    Functions, LexerCases,
    ::testing::Values(LexCase{"SIN(#1)", true, "fn6 op3 #1 op4", {1}, ""},
                      LexCase{"ArcTan(1)", true, "fn11 op3 int1 op4", {}, ""},
                      LexCase{"min max pi sheet if", true, "fn1 fn2 fn3 fn4 fn5", {}, ""},
                      LexCase{"cos tan arcsin arccos", true, "fn7 fn8 fn9 fn10", {}, ""},
                      LexCase{"deg rad sqrt nroot eule log ln abs",
                              true,
                              "fn12 fn13 fn14 fn15 fn16 fn17 fn18 fn19",
                              {},
                              ""},
                      LexCase{"sinus(1)", false, "fn6", {}, kUnclassifiable},
                      LexCase{"pie", false, "fn3", {}, kUnclassifiable},
                      LexCase{"s\xC3\xADn(1)", false, "", {}, kUnclassifiable}));

// A single quote opens a string and either kind of quote closes it. A slash before a quote makes
// that quote part of the text, so "'a/'" has no end; before other characters the slash is kept.
INSTANTIATE_TEST_SUITE_P(Strings, LexerCases,
                         ::testing::Values(LexCase{"'a/'b'", true, "str[a'b]", {}, ""},
                                           LexCase{"'a/\"b\"", true, "str[a\"b]", {}, ""},
                                           LexCase{"'ab\"+1", true, "str[ab] op12 int1", {}, ""},
                                           LexCase{"''", true, "str[]", {}, ""},
                                           LexCase{"'a/b'", true, "str[a/b]", {}, ""},
                                           LexCase{"'abc", false, "", {}, kNotEnded},
                                           LexCase{"'a/'", false, "", {}, kNotEnded}));

// Blanks and tabs may stand between tokens. Control characters such as a line break pass at the
// end of the text but not before a further token. 0x7F and bytes above it do not count as blank.
INSTANTIATE_TEST_SUITE_P(
    Separators, LexerCases,
    ::testing::Values(LexCase{"#1+#2", true, "#1 op12 #2", {1, 2}, ""},
                      LexCase{" \t#1 + \t#2", true, "#1 op12 #2", {1, 2}, ""},
                      LexCase{"#1+#2 \r\n\x01", true, "#1 op12 #2", {1, 2}, ""},
                      LexCase{"#1\n+#2", false, "#1", {1}, kUnclassifiable},
                      LexCase{"#1 \x7F", false, "#1", {1}, kUnclassifiable},
                      LexCase{"#1 \xC3\xA4", false, "#1", {1}, kUnclassifiable}));

// Blank text is a third outcome beside success and failure: ok is false too, so a caller has to
// look at empty to tell it from an error.
TEST(Lexer, BlankTextIsEmptyNotOk) {
    for (const char* text : {"", " ", " \t\r\n", "\x1F"}) {
        TTokenList tokens;
        TIntList channels;
        const TLexer::Result r = TLexer().Tokenise(text, tokens, channels);
        EXPECT_TRUE(r.empty) << '"' << text << '"';
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(tokens.empty());
    }
}

// Tokenise adds behind existing entries and does not clear the lists, so a caller reusing them
// must empty them first.
TEST(Lexer, AppendsToFilledLists) {
    TTokenList tokens;
    tokens.push_back(std::make_unique<TIntToken>(1));
    TIntList channels{7};
    ASSERT_TRUE(TLexer().Tokenise("#8", tokens, channels).ok);
    EXPECT_EQ(Describe(tokens), "int1 #8");
    EXPECT_EQ(channels, (TIntList{7, 8}));
}

// The second trace line puts " | " at the stopping point. The blank after "#1" was already
// consumed, hence two blanks before the bar.
TEST(Lexer, FailureTracesTheInputSplitWhereItStopped) {
    TraceCapture trace;
    TTokenList tokens;
    TIntList channels;
    EXPECT_FALSE(TLexer().Tokenise("#1 & #2", tokens, channels).ok);
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[1], "#1  | & #2");
}

TEST(Lexer, RealPointDoesNotDependOnLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    TTokenList tokens;
    TIntList channels;
    const bool ok = TLexer().Tokenise("2.5", tokens, channels).ok;
    // The locale is restored before the checks: a failing ASSERT leaves the function at once, and
    // Describe would print "real2,5" under the German setting.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(Describe(tokens), "real2.5");
}

}  // namespace
}  // namespace melvort
