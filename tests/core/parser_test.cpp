/*
 * Runs text through the lexer and then the parser, and checks the program that results. The
 * program lists operands before the operator or function that uses them, so its order alone shows
 * precedence and grouping, with no brackets left. It holds plain pointers into the token list,
 * which the parser may also change, so the list has to outlive the program. On failure the part
 * emitted so far stays in the program and exactly one trace line names the reason.
 */
#include "core/Parser.h"

#include <gtest/gtest.h>

#include "TraceCapture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ExprTables.h"
#include "core/Lexer.h"
#include "core/Trace.h"

namespace melvort {
namespace {

// Some messages carry the "Parser: " prefix and others do not, and one ends in a blank; the whole
// line is compared, so these differences matter.
constexpr const char* kIncomplete = "Parser: Statement incomplete";
constexpr const char* kExpectedOperator = "Unclassifiable statement, expected operator";
constexpr const char* kWrongOperator = "Unclassifiable statement, missing or wrong operator";
constexpr const char* kExpectedOperand = "Unclassifiable statement, expected operand";
constexpr const char* kClosingBracket = "Closing bracket expected";
constexpr const char* kExpectedOpen = "Parser: Expected '(' ";
constexpr const char* kWrongCount = "Parser: Wrong number of arguments!";

using testing::TraceCapture;

// Functions show their argument count: "max:3".
std::string Describe(const TToken& t) {
    switch (t.Kind) {
        case TTokenKind::Int:
            return std::to_string(static_cast<const TIntToken&>(t).Value);
        case TTokenKind::Real: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", static_cast<const TRealToken&>(t).Value);
            return buf;
        }
        case TTokenKind::Channel:
            return "#" + std::to_string(static_cast<const TChannelToken&>(t).Channel);
        case TTokenKind::Operator: {
            const int n = static_cast<const TOperatorToken&>(t).Number;
            // Operator and function numbers start at 1 and the tables at 0, hence the - 1.
            return std::string(OperatorTable()[n - 1].Name);
        }
        case TTokenKind::Function: {
            const auto& f = static_cast<const TFunctionToken&>(t);
            return std::string(FunctionTable()[f.Number - 1].Name) + ":" +
                   std::to_string(f.ArgCount);
        }
        // String tokens end up here. The cases below expect no "?", since the parser refuses a
        // string before emitting it.
        default:
            return "?";
    }
}

// Reads through the pointers, so the token list must still be alive when this is called.
std::string Describe(const TProgram& program) {
    std::string out;
    for (const TToken* t : program) {
        out += (out.empty() ? "" : " ") + Describe(*t);
    }
    return out;
}

struct ParseCase {
    std::string input;
    std::string program;  // on failure: what was emitted before it
    std::string failure;  // the trace text; empty when the parse succeeds
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class ParserCases : public ::testing::TestWithParam<ParseCase> {};

// The input must pass the lexer first, so a row that fails there is a mistake in the table and
// stops the test. The capture starts after lexing, so its lines come from the parser alone.
TEST_P(ParserCases, ProgramOrFailure) {
    const ParseCase& c = GetParam();
    TTokenList tokens;
    TIntList channels;
    ASSERT_TRUE(TLexer().Tokenise(c.input, tokens, channels).ok);
    TraceCapture trace;
    TProgram program;
    const bool ok = TParser().Parse(tokens, program);
    EXPECT_EQ(ok, c.failure.empty());
    EXPECT_EQ(Describe(program), c.program);
    if (c.failure.empty()) {
        EXPECT_TRUE(trace.lines.empty());
    } else {
        // Comparing the whole list, not just its first line, also catches a second message after
        // the first failure.
        EXPECT_EQ(trace.lines, std::vector<std::string>{c.failure}) << "stops at the first failure";
    }
}

// From loosest to tightest the levels are comparisons, + and -, * and /, then ^. Each groups from
// the left, ^ included: "2^3^2" is (2^3)^2 = 64 and not 2^9 = 512. A ")" or ";" outside any
// bracket ends the statement with success, and what follows is not read: "#1)+5" gives just "#1".
INSTANTIATE_TEST_SUITE_P(
    Precedence, ParserCases,
    ::testing::Values(
        ParseCase{"#1", "#1", ""}, ParseCase{"#1+#2*3", "#1 #2 3 * +", ""},
        ParseCase{"(#1+#2)*3", "#1 #2 + 3 *", ""}, ParseCase{"#1+1>#2", "#1 1 + #2 >", ""},
        ParseCase{"#1-#2-#3", "#1 #2 - #3 -", ""}, ParseCase{"#1/#2*#3", "#1 #2 / #3 *", ""},
        ParseCase{"2^3^2", "2 3 ^ 2 ^", ""}, ParseCase{"#1*#2^#3+#4", "#1 #2 #3 ^ * #4 +", ""},
        ParseCase{"#1==#2+#3*#4^#5", "#1 #2 #3 #4 #5 ^ * + ==", ""},
        ParseCase{"#1^#2*#3+#4<=#5", "#1 #2 ^ #3 * #4 + #5 <=", ""},
        ParseCase{"#1<#2==#3/=#4", "#1 #2 < #3 == #4 /=", ""},
        ParseCase{"2.5*((#1))", "2.5 #1 *", ""}, ParseCase{"#1)+5", "#1", ""},
        ParseCase{"#1;+", "#1", ""}));

// A leading minus becomes -1 times the next operand and binds tighter than ^: "-2^2" is (-1*2)^2 =
// 4. It is accepted at the start, after "(" and after ";", but not after another operator or a
// second minus. The -1 is emitted before the operand is read, so it is already in the program when
// "-" alone fails.
INSTANTIATE_TEST_SUITE_P(LeadingMinus, ParserCases,
                         ::testing::Values(ParseCase{"-#4/2", "-1 #4 * 2 /", ""},
                                           ParseCase{"-2^2", "-1 2 * 2 ^", ""},
                                           ParseCase{"2*(-#1)", "2 -1 #1 * *", ""},
                                           ParseCase{"-(#1+1)", "-1 #1 1 + *", ""},
                                           ParseCase{"-sin(#1)", "-1 #1 sin:1 *", ""},
                                           ParseCase{"max(-1;-#2)", "-1 1 * -1 #2 * max:2", ""},
                                           ParseCase{"2*-#1", "2", kExpectedOperand},
                                           ParseCase{"--1", "-1", kExpectedOperand},
                                           ParseCase{"-", "-1", kIncomplete}));

// Arguments are emitted in order, then the function with their count. The count is checked after
// the arguments, so "if(#1;2;3;4)" leaves all four in the program. "if" takes two or three, "min"
// at least one, and "pi" none, with or without empty brackets. Arguments are split by ";": a comma
// is a valid token but gives the wrong-operator message. A missing "(" is reported as such if
// another token follows, and as incomplete at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Functions, ParserCases,
    ::testing::Values(
        ParseCase{"max(#1;#2;0)", "#1 #2 0 max:3", ""},
        ParseCase{"if(#1>5;1;0)", "#1 5 > 1 0 if:3", ""}, ParseCase{"if(#1;2)", "#1 2 if:2", ""},
        ParseCase{"min(7)", "7 min:1", ""}, ParseCase{"nroot(3;8)", "3 8 nroot:2", ""},
        ParseCase{"sheet(max(1;2))+1", "1 2 max:2 sheet:1 1 +", ""}, ParseCase{"pi", "pi:0", ""},
        ParseCase{"pi()", "pi:0", ""}, ParseCase{"2*pi", "2 pi:0 *", ""},
        ParseCase{"deg(pi)", "pi:0 deg:1", ""}, ParseCase{"eule^2", "eule:0 2 ^", ""},
        ParseCase{"min()", "", kWrongCount}, ParseCase{"if(#1;2;3;4)", "#1 2 3 4", kWrongCount},
        ParseCase{"if(1)", "1", kWrongCount}, ParseCase{"sin(1;2)", "1 2", kWrongCount},
        ParseCase{"pi(1)", "1", kWrongCount}, ParseCase{"sin #1", "", kExpectedOpen},
        ParseCase{"sin", "", kIncomplete}, ParseCase{"sin(", "", kIncomplete},
        ParseCase{"max(1", "1", kIncomplete}, ParseCase{"max(1;", "1", kIncomplete},
        ParseCase{"max(1;)", "1", kExpectedOperand}, ParseCase{"min(#1,#2)", "#1", kWrongOperator},
        ParseCase{"#1 pi", "#1", kExpectedOperator}));

// After an operand, a token that is no operator gives "expected operator", while an operator token
// that does not fit there, such as a single "=" or a "(", gives "missing or wrong operator". An
// operator is emitted once its right side is complete: "(#1+2" already has its +, but "#1+" has
// not. An open bracket at the end of the text asks for the closing one, unlike an open argument
// list, which counts as incomplete.
INSTANTIATE_TEST_SUITE_P(Rejected, ParserCases,
                         ::testing::Values(ParseCase{"#1 #2", "#1", kExpectedOperator},
                                           ParseCase{"#1+#2 #3", "#1 #2", kExpectedOperator},
                                           ParseCase{"#1+", "#1", kIncomplete},
                                           ParseCase{"+#1", "", kExpectedOperand},
                                           ParseCase{"()", "", kExpectedOperand},
                                           ParseCase{"#1=#2", "#1", kWrongOperator},
                                           ParseCase{"#1(2)", "#1", kWrongOperator},
                                           ParseCase{"(#1+2", "#1 2 +", kClosingBracket},
                                           ParseCase{"((#1)", "#1", kClosingBracket},
                                           ParseCase{"(#1;2)", "#1", kClosingBracket},
                                           ParseCase{"'abc'", "", kExpectedOperand},
                                           ParseCase{"#1+'a'", "#1", kExpectedOperand}));

// No tokens at all is a failure and not an empty program, so a caller cannot take blank text for a
// valid statement.
TEST(Parser, EmptyTokenListIsIncomplete) {
    TraceCapture trace;
    TTokenList tokens;
    TProgram program;
    EXPECT_FALSE(TParser().Parse(tokens, program));
    EXPECT_EQ(trace.lines, std::vector<std::string>{kIncomplete});
}

// The program refers only to tokens owned by the list, the inserted -1 included, and the
// minus itself has become a multiplication that carries the multiply routine.
TEST(Parser, LeadingMinusRewritesTheTokenList) {
    TTokenList tokens;
    TIntList channels;
    ASSERT_TRUE(TLexer().Tokenise("-#4/2", tokens, channels).ok);
    TProgram program;
    ASSERT_TRUE(TParser().Parse(tokens, program));
    // Lexing "-#4/2" gives four tokens; the inserted -1 makes five: -1, *, #4, / and 2.
    ASSERT_EQ(tokens.size(), 5u);
    ASSERT_EQ(tokens[0]->Kind, TTokenKind::Int);
    EXPECT_EQ(static_cast<TIntToken&>(*tokens[0]).Value, -1);
    ASSERT_EQ(tokens[1]->Kind, TTokenKind::Operator);
    const auto& times = static_cast<TOperatorToken&>(*tokens[1]);
    EXPECT_EQ(times.Number, kOpMultiply);
    // Changing the number alone would not do: the routine is stored in the token as well and must
    // match the table entry for multiplication.
    EXPECT_EQ(times.Routine, OperatorTable()[kOpMultiply - 1].Routine);
    for (const TToken* t : program) {
        // Compares addresses and not values, so a pointer to an equal token held elsewhere would
        // fail.
        EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(),
                                [t](const auto& owned) { return owned.get() == t; }));
    }
}

}  // namespace
}  // namespace melvort
