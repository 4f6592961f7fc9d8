#include "NumberText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace melvort {
namespace {

std::atomic<char> g_separator{'.'};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole numbers below 10^15 have at most 15 digits, all significant: their text is the
// integer itself, which is what the general format gives too, only much quicker.
bool IsShortWholeNumber(double value) {
    return std::fabs(value) < 1e15 && value == std::trunc(value);
}

// Zeros added by FormatDecimals beyond this are meaningless for a double; the cap keeps a
// wild decimals setting from allocating gigabytes.
constexpr int kMaxPaddedDecimals = 100;

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Most received numbers are short plain decimals ("12.3", "-0,5"). With at most 15 digits
// the digits form an exact integer, and one division by an exact power of ten rounds
// correctly, which is the value the general reading gives. False for every other text,
// which then takes the general way.
bool ParseShortDecimal(std::string_view text, double& out) {
    constexpr size_t kMaxDigits = 15;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') {
        i = 1;
    }
    uint64_t mantissa = 0;
    size_t digits = 0;
    size_t fractionDigits = 0;
    bool sawSeparator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            fractionDigits += sawSeparator ? 1 : 0;
        } else if ((c == '.' || c == ',') && !sawSeparator) {
            sawSeparator = true;
        } else {
            return false;  // exponent, second separator or anything else
        }
        if (digits > kMaxDigits) {
            return false;
        }
    }
    if (digits == 0) {
        return false;
    }
    // Whole numbers skip the division, which would only divide by one.
    const double whole = static_cast<double>(mantissa);
    const double value = fractionDigits == 0 ? whole : whole / kExactPowersOfTen[fractionDigits];
    out = negative ? -value : value;
    return true;
}

}  // namespace

char DecimalSeparator() {
    return g_separator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    g_separator.store(separator, std::memory_order_relaxed);
}

bool ParseNumber(std::string_view text, double& out) {
    // Longest text worth reading; longer ones cannot come from a command or a file key that
    // we would want to honour, and the bound keeps the copy on the stack.
    constexpr size_t kMax = 400;
    if (text.empty() || text.size() > kMax) {
        return false;
    }
    if (ParseShortDecimal(text, out)) {
        return true;
    }
    char buf[kMax];
    size_t n = 0;
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') {
            buf[n++] = '-';
        }
        ++i;
    }
    bool sawSeparator = false;
    size_t mantissaDigits = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            buf[n++] = c;
            ++mantissaDigits;
        } else if (c == '.' || c == ',') {
            if (sawSeparator) {
                return false;
            }
            sawSeparator = true;
            buf[n++] = '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size()) {
        if (text[i] != 'E' && text[i] != 'e') {
            return false;
        }
        buf[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            buf[n++] = text[i++];
        }
        size_t expDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            buf[n++] = text[i];
            ++expDigits;
        }
        if (expDigits == 0 || i != text.size()) {
            return false;
        }
    }
    double value = 0;
    auto [end, ec] = std::from_chars(buf, buf + n, value);
    if (end != buf + n) {
        return false;
    }
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as an infinity and underflow as zero, as the number would print.
        bool negative = buf[0] == '-';
        bool tiny = false;
        for (size_t k = 0; k < n; ++k) {
            if (buf[k] == 'e') {
                tiny = k + 1 < n && buf[k + 1] == '-';
                break;
            }
        }
        value = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    } else if (ec != std::errc()) {
        return false;
    }
    out = value;
    return true;
}

std::string FormatNumber(double value) {
    return FormatNumber(value, DecimalSeparator());
}

std::string FormatNumber(double value, char separator) {
    char text[kMaxNumberText];
    return std::string(text, FormatNumberTo(text, value, separator));
}

char* FormatNumberTo(char* out, double value, char separator) {
    const auto put = [&out](std::string_view text) {
        out = std::copy(text.begin(), text.end(), out);
        return out;
    };
    if (std::isnan(value)) {
        return put("Nan");
    }
    if (std::isinf(value)) {
        return put(value > 0 ? "+Inf" : "-Inf");
    }
    if (value == 0) {
        return put("0");
    }
    if (IsShortWholeNumber(value)) {
        return std::to_chars(out, out + kMaxNumberText, static_cast<int64_t>(value)).ptr;
    }
    // Scientific with 14 decimals rounds to 15 significant digits, exactly as printf's
    // "%.14e", and gives the decimal exponent of the rounded value: "d.dddddddddddddde+XX".
    char buf[40];
    const char* const bufEnd =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    const char* const e = std::find(static_cast<const char*>(buf), bufEnd, 'e');
    char digits[15];
    size_t count = 0;
    for (const char* p = buf; p != e; ++p) {
        if (IsDigit(*p)) {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    const char* expText = e + 1;
    if (*expText == '+') {
        ++expText;  // from_chars takes a minus sign only
    }
    std::from_chars(expText, bufEnd, exponent);
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    const std::string_view significant(digits, count);

    if (value < 0) {
        *out++ = '-';
    }
    if (exponent >= 15 || exponent <= -6) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            put(significant.substr(1));
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent).ptr;
    }
    if (exponent >= 0) {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (count <= intDigits) {
            put(significant);
            return std::fill_n(out, intDigits - count, '0');
        }
        put(significant.substr(0, intDigits));
        *out++ = separator;
        return put(significant.substr(intDigits));
    }
    *out++ = '0';
    *out++ = separator;
    out = std::fill_n(out, -exponent - 1, '0');
    return put(significant);
}

std::string FormatDecimals(std::string_view text, int decimals, bool fixed) {
    const int d = std::clamp(decimals, 0, kMaxPaddedDecimals);
    std::string t(text);
    size_t sep = t.find_first_of(",.");
    std::string exponent;
    size_t e = t.find_first_of("Ee");
    if (e != std::string::npos) {
        exponent = t.substr(e);
        t.erase(e);
    }
    if (sep != std::string::npos && sep < t.size()) {
        size_t after = t.size() - sep - 1;
        if (after > static_cast<size_t>(d)) {
            t.erase(d == 0 ? sep : sep + 1 + static_cast<size_t>(d));
        } else if (fixed) {
            t.append(static_cast<size_t>(d) - after, '0');
        }
    } else if (sep == std::string::npos && fixed && d > 0) {
        t.push_back(DecimalSeparator());
        t.append(static_cast<size_t>(d), '0');
    }
    return t + exponent;
}

}  // namespace melvort
