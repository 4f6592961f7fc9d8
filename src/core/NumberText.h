#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace melvort {

// Numbers as text, shared by the decoder, the sender, the project file, the property panel
// and the displays. Shown and written numbers use the locale's decimal separator; read
// numbers accept "." and "," alike.

// The decimal separator of the user's locale ("," on German systems). The application sets
// it from the system locale at start-up; tests set it directly. Default ".".
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads a number: every "." and "," counts as the decimal separator (at most one may occur),
// then optional sign, digits, optional fraction, optional exponent with "E" or "e". Nothing
// else is accepted: no blanks, no thousands separators. Returns false and leaves `out`
// untouched when the text is not a number. Allocates nothing.
bool ParseNumber(std::string_view text, double& out);

// The general number format: up to 15 significant digits, plain form for decimal exponents
// from -5 to 14, exponent form ("1E20", "1,23456E-6") beyond; "Nan", "+Inf", "-Inf".
std::string FormatNumber(double value);
std::string FormatNumber(double value, char separator);
// The same text written to `out`, which has room for kMaxNumberText characters; returns
// the end of the text. Allocates nothing, for senders that format many numbers.
constexpr size_t kMaxNumberText = 32;
char* FormatNumberTo(char* out, double value, char separator);

// Cuts a number text to `decimals` digits after its separator (never rounds); with `fixed`
// pads with zeros to exactly that many. An exponent part is kept. Negative counts act as 0.
std::string FormatDecimals(std::string_view text, int decimals, bool fixed);

}  // namespace melvort
