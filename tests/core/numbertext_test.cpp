/*
 * Checks the conversion between doubles and text in both directions, and the shortening of number
 * text to a given count of decimals. Fixed tables pin down the format and the accepted input,
 * while two random runs compare the results with an independent reference: printf for writing and
 * std::from_chars for reading. The decimal separator is shared state outside the tests, so the
 * fixture sets a comma before each test and a point after it. The random engines have fixed seeds,
 * so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/Interpreter.h"
#include "core/NumberText.h"

namespace melvort {
namespace {

// TearDown sets a point rather than the value found before, so tests that run later in the same
// process start from a point.
class NumberTextTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// Up to 15 significant digits are written and trailing zeros dropped, so 0.1 + 0.2 reads "0,3".
// 999999999999999 is the largest whole number in plain form; 1e15 changes to the exponent form. At
// the small end 0.0000123456 stays plain and 0.000001 does not. Negative zero loses its sign.
TEST_F(NumberTextTest, GeneralFormat) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-3, "-3"},
        {12.5, "12,5"},
        {13.3, "13,3"},
        {1e20, "1E20"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.0, "123456789012345"},
        {0.00000123456, "1,23456E-6"},
        {0.0000123456, "0,0000123456"},
        {0.000001, "1E-6"},
        {-1e-7, "-1E-7"},
        {0.1 + 0.2, "0,3"},
        {2.0 / 3.0, "0,666666666666667"},
        {1.5e300, "1,5E300"},
        {5e-324, "4,94065645841247E-324"},
        {kNaN, "Nan"},
        {inf, "+Inf"},
        {-inf, "-Inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
    }
    // A separator passed in the call wins over the comma set by the fixture.
    EXPECT_EQ(FormatNumber(12.5, '.'), "12.5");
}

// The general format as printf rounds it: 15 significant digits from "%.14e", trailing
// zeros dropped, plain form for decimal exponents from -5 to 14.
std::string PrintfGeneralFormat(double value) {
    char buf[40];
    // The sign is left out here and put back later, so the loop below meets only digits and the
    // point before the e.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            digits.push_back(*p);
        }
    }
    // The loop ended on the e, so p + 1 is the signed exponent; atoi reads "-06" as -6.
    const int exponent = std::atoi(p + 1);
    // For 12.5 the digits are "125000000000000"; the last nonzero one is at index 2, so erasing
    // from 3 leaves "125". If all were zero, npos + 1 would wrap to 0, and the max keeps one
    // digit.
    digits.erase(std::max<size_t>(digits.find_last_not_of('0') + 1, 1));
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent <= -6) {
        out += digits.substr(0, 1) + (digits.size() > 1 ? "," + digits.substr(1) : "") + "E" +
               std::to_string(exponent);
    } else if (exponent < 0) {
        // The first digit stands at decimal place -exponent, so one zero fewer goes before it:
        // exponent -5 gives four, as in "0,0000123456".
        out += "0," + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        // No fraction is left, but dropped zeros before the point must return: 1200 has digits
        // "12" and exponent 3, so two zeros are added.
        out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // The whole part has exponent + 1 digits: 123.456 has exponent 2 and is cut after "123".
        out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "," +
               digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
}

// Whole numbers and all other values take different ways; both must give printf's text,
// around every limit of the plain form and at the ties of the 15th digit.
TEST_F(NumberTextTest, FormatRoundsAsPrintfDoes) {
    // These values lie around the switch to the exponent form and around the rounding of the last
    // digit. 0.0000099999999999999995, for one, rounds up to 0,00001 and so belongs to the plain
    // form.
    std::vector<double> values = {1e14,
                                  1e15 - 1,
                                  1e15 + 2,
                                  999999999999999.4,
                                  9999999999999995.0,
                                  0.5,
                                  0.000015,
                                  0.0000099999999999999995,
                                  123.456,
                                  2.5e-7,
                                  1.0000000000000051,
                                  4503599627370495.5};
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        // Gives whole numbers from -1000000000000000 to 999999999999999, all exact in a double.
        // The cast to a signed type must come before the subtraction, or values below zero would
        // wrap.
        const double whole = static_cast<double>(static_cast<int64_t>(random() % 2000000000000000) -
                                                 1000000000000000);
        values.push_back(whole);
        // Dividing by 10^0 to 10^24 moves the same digits across both limits of the plain form.
        values.push_back(whole / std::pow(10.0, static_cast<double>(random() % 25)));
        double any = 0;
        // Random bits reach exponents over the whole range of a double. Infinities and NaN are
        // dropped because printf gives them no e, which the reference needs to find its end.
        const uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any) && any != 0) {
            values.push_back(any);
        }
    }
    for (const double v : values) {
        if (v != 0) {
            EXPECT_EQ(FormatNumber(v), PrintfGeneralFormat(v)) << std::hexfloat << v;
        }
    }
    // FormatNumberTo fills the caller's buffer and returns the length, which bounds the string
    // here. The text has 22 characters: sign, 15 digits, comma and "E-300".
    char text[kMaxNumberText];
    const double longest = -1.23456789012345e-300;
    EXPECT_EQ(std::string(text, FormatNumberTo(text, longest, ',')), "-1,23456789012345E-300");
}

// Point and comma are both read, whatever separator is set, but only one may appear, so grouped
// thousands fail. The whole text must be a number: blanks, trailing letters and the words "Nan"
// and "Inf" are refused, although FormatNumber writes "Nan". A value too large counts as success
// and gives infinity.
TEST_F(NumberTextTest, ParseAcceptsPointAndCommaOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12,3", true, 12.3},      {"12.3", true, 12.3}, {"-4", true, -4},
        {"+4", true, 4},           {"1e3", true, 1000},  {"1E-2", true, 0.01},
        {"0,25", true, 0.25},      {".5", true, 0.5},    {"5.", true, 5},
        {"1e400", true, HUGE_VAL}, {"", false, 0},       {"1.000,5", false, 0},
        {"1,2,3", false, 0},       {" 1", false, 0},     {"1 ", false, 0},
        {"1e", false, 0},          {"e5", false, 0},     {".", false, 0},
        {"-", false, 0},           {"0x10", false, 0},   {"Nan", false, 0},
        {"Inf", false, 0},         {"12a", false, 0},    {"1_000", false, 0},
    };
    for (const Case& c : cases) {
        // The value -99 is not in the table, so finding it afterwards shows that a refused text
        // left the target unchanged.
        double v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, -99) << c.text;
        }
    }
}

// Short decimals take a quicker way than the general reading; both must give the correctly
// rounded double, bit for bit, on either side of the 15-digit limit.
TEST_F(NumberTextTest, ParseGivesTheBitsOfCorrectRounding) {
    // 9007199254740993 is 2^53 + 1 and has no exact double, so it shows whether rounding is right.
    // The neighbours with 15 and 16 decimals lie on either side of the limit.
    std::vector<std::string> texts = {"-0",
                                      "0",
                                      "+0,0",
                                      "0.1",
                                      "-0,3",
                                      "12.3",
                                      "5.",
                                      ".5",
                                      "-.5",
                                      "1,",
                                      "9007199254740993",
                                      "999999999999999",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "123456789012345.6",
                                      "4.35",
                                      "0.7",
                                      "1.015",
                                      "2.675"};
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 10000000000000000ULL);
        // The cut may fall before the first or after the last digit, giving forms like ".5" and
        // "5."; there is at least one digit, so a lone point cannot arise.
        const size_t cut = random() % (digits.size() + 1);
        digits.insert(cut, 1, i % 2 == 0 ? '.' : ',');
        texts.push_back(i % 3 == 0 ? "-" + digits : digits);
    }
    for (const std::string& text : texts) {
        std::string pointed = text;
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        // from_chars knows neither a leading plus nor a comma, so both are removed for the
        // reference only.
        const size_t skip = pointed[0] == '+' ? 1 : 0;
        double expected = 0;
        std::from_chars(pointed.data() + skip, pointed.data() + pointed.size(), expected);
        double v = -99;
        ASSERT_TRUE(ParseNumber(text, v)) << text;
        // Comparing bits also tells -0 from 0, which a comparison of doubles would treat as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(expected)) << text;
    }
}

// Works on the text and not on a value: digits past the limit are cut, so "1,999" becomes "1,99"
// and "-0,5" becomes "-0". An exponent is kept behind the cut digits. With fixed set, missing
// decimals are filled with zeros, even after "Nan". A negative count acts as 0, and a point
// already in the text stays a point.
TEST_F(NumberTextTest, FormatDecimalsCutsNeverRounds) {
    struct Case {
        const char* text;
        int decimals;
        bool fixed;
        const char* result;
    } cases[] = {
        {"13,3", 2, false, "13,3"},
        {"13,3", 2, true, "13,30"},
        {"0,666666666666667", 2, false, "0,66"},
        {"12", 2, true, "12,00"},
        {"12", 0, true, "12"},
        {"-0,5", 0, false, "-0"},
        {"1,999", 2, false, "1,99"},
        {"1,23456E-6", 2, false, "1,23E-6"},
        {"1E-6", 2, true, "1,00E-6"},
        {"1E15", 2, false, "1E15"},
        {"1E15", 2, true, "1,00E15"},
        {"Nan", 2, true, "Nan,00"},
        {"0,0000123456", 2, false, "0,00"},
        {"12.75", 1, false, "12.7"},
        {"7", -3, true, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDecimals(c.text, c.decimals, c.fixed), c.result)
            << c.text << " d=" << c.decimals << " fixed=" << c.fixed;
    }
}

// The count of decimals may be absurdly large; without a bound, padding would ask for about two
// billion characters.
TEST_F(NumberTextTest, FormatDecimalsBoundsPadding) {
    EXPECT_LE(FormatDecimals("1", 2000000000, true).size(), 200u);
}

}  // namespace
}  // namespace melvort
