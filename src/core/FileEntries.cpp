#include "FileEntries.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "NumberText.h"

namespace melvort {
namespace {

[[maybe_unused]] constexpr size_t kMaxNameLength = 16;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return !s.empty();
}

template <class T>
bool ConvertWhole(std::string_view s, T& out, int base = 10) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

// Digits with at most one leading "-", within 32 bits. No "+", no blanks: what we write and
// nothing more.
bool ParseInt(std::string_view s, int32_t& out) {
    std::string_view digits = s.starts_with('-') ? s.substr(1) : s;
    return AllDigits(digits) && ConvertWhole(s, out);
}

bool ParseUnsignedInt(std::string_view s, int32_t& out) {
    return AllDigits(s) && ConvertWhole(s, out);
}

// "$" with 1 to 8 hex digits, or a decimal integer with optional sign within 32 bits signed.
bool ParseColor(std::string_view s, TColor& out) {
    if (s.starts_with('$')) {
        std::string_view hex = s.substr(1);
        uint32_t value = 0;
        // In base 16 from_chars reads both cases, and neither a sign nor a prefix.
        if (hex.empty() || hex.size() > 8 || !ConvertWhole(hex, value, 16)) {
            return false;
        }
        out = value;
        return true;
    }
    std::string_view digits = (s.starts_with('-') || s.starts_with('+')) ? s.substr(1) : s;
    int32_t value = 0;
    if (!AllDigits(digits) || !ConvertWhole(s.starts_with('+') ? digits : s, value)) {
        return false;
    }
    out = static_cast<TColor>(value);
    return true;
}

void AppendColor(TColor color, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('$');
    for (int shift = 28; shift >= 0; shift -= 4) {
        out.push_back(kHex[(color >> shift) & 0xF]);
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view TrimTrailingControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33) {
        s.remove_suffix(1);
    }
    return s;
}

// From `from` up to the next blank or the end.
std::string_view UpToBlank(std::string_view s, size_t from) {
    if (from >= s.size()) {
        return {};
    }
    size_t blank = s.find(' ', from);
    return s.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
}

}  // namespace

TFLEintrag::TFLEintrag(std::string name) : Name(std::move(name)) {
    assert(!Name.empty() && Name.size() <= kMaxNameLength);
    // A key starting with "K" would be taken for a section line.
    assert(Name[0] >= 'a' && Name[0] <= 'z');
}

void TFLEintrag::Load(TFileObject& object, std::string_view line) {
    if (line.size() <= Name.size() + 1) {
        return;
    }
    LoadValue(object, line.substr(Name.size() + 1));
}

// --- TFLEInteger

TFLEInteger::TFLEInteger(std::string name, TAccessor<int32_t> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

void TFLEInteger::ToText(TFileObject& object, std::string& out) {
    out += std::to_string(Access.get(object));
}

void TFLEInteger::LoadValue(TFileObject& object, std::string_view value) {
    int32_t v = 0;
    if (ParseInt(value, v)) {
        Access.set(object, v);
    }
}

void TFLEInteger::ValueCopy(TFileObject& dest, TFileObject& source) {
    Access.set(dest, Access.get(source));
}

// --- TFLEReal

TFLEReal::TFLEReal(std::string name, TAccessor<double> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

void TFLEReal::ToText(TFileObject& object, std::string& out) {
    out += FormatNumber(Access.get(object));
}

void TFLEReal::LoadValue(TFileObject& object, std::string_view value) {
    double v = 0;
    if (ParseNumber(value, v)) {
        Access.set(object, v);
    } else if (value == "Nan") {
        // The words the number format writes for values that are not finite, so that such a
        // value comes back as it was saved.
        Access.set(object, std::numeric_limits<double>::quiet_NaN());
    } else if (value == "+Inf") {
        Access.set(object, std::numeric_limits<double>::infinity());
    } else if (value == "-Inf") {
        Access.set(object, -std::numeric_limits<double>::infinity());
    }
}

void TFLEReal::ValueCopy(TFileObject& dest, TFileObject& source) {
    Access.set(dest, Access.get(source));
}

// --- TFLEBool

TFLEBool::TFLEBool(std::string name, TAccessor<bool> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

void TFLEBool::ToText(TFileObject& object, std::string& out) {
    out += Access.get(object) ? "true" : "false";
}

void TFLEBool::LoadValue(TFileObject& object, std::string_view value) {
    if (value.starts_with("true")) {
        Access.set(object, true);
    } else if (value.starts_with("false")) {
        Access.set(object, false);
    }
}

void TFLEBool::ValueCopy(TFileObject& dest, TFileObject& source) {
    Access.set(dest, Access.get(source));
}

void TFLEBool::ApplyAbsentValue(TFileObject& object) {
    if (AbsentValue.has_value()) {
        Access.set(object, *AbsentValue);
    }
}

// --- TFLEColor

TFLEColor::TFLEColor(std::string name, TAccessor<TColor> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

void TFLEColor::ToText(TFileObject& object, std::string& out) {
    SetCurrentIndex(Index);
    AppendColor(Access.get(object), out);
}

void TFLEColor::LoadValue(TFileObject& object, std::string_view value) {
    TColor v = 0;
    if (ParseColor(value, v)) {
        SetCurrentIndex(Index);
        Access.set(object, v);
    }
}

void TFLEColor::ValueCopy(TFileObject& dest, TFileObject& source) {
    SetCurrentIndex(Index);
    TColor v = Access.get(source);
    SetCurrentIndex(Index);
    Access.set(dest, v);
}

// --- TFLEIntXY

TFLEIntXY::TFLEIntXY(std::string name, TAccessor<int32_t> x, TAccessor<int32_t> y)
    : TFLEintrag(std::move(name)), X(std::move(x)), Y(std::move(y)) {}

void TFLEIntXY::ToText(TFileObject& object, std::string& out) {
    out += "x=";
    out += std::to_string(X.get(object));
    out += " y=";
    out += std::to_string(Y.get(object));
}

void TFLEIntXY::LoadValue(TFileObject& object, std::string_view value) {
    // "x=X y=Y": the "=" signs and the blank are not checked, only the "x" and "y". Each
    // number is a digit run with at most one leading "-"; what follows Y is not checked.
    auto numberEnd = [&](size_t start) {
        size_t i = start;
        if (i < value.size() && value[i] == '-') {
            ++i;
        }
        size_t digits = i;
        while (i < value.size() && IsDigit(value[i])) {
            ++i;
        }
        return i == digits ? start : i;  // start: no digits
    };
    if (value.size() <= 2 || value[0] != 'x') {
        return;
    }
    const size_t xStart = 2;
    const size_t p = numberEnd(xStart);
    if (p == xStart || p >= value.size()) {
        return;
    }
    if (p + 1 >= value.size() || value[p + 1] != 'y') {
        return;
    }
    const size_t yStart = p + 3;
    if (yStart >= value.size()) {
        return;
    }
    const size_t r = numberEnd(yStart);
    if (r == yStart) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (ParseInt(value.substr(xStart, p - xStart), x) &&
        ParseInt(value.substr(yStart, r - yStart), y)) {
        X.set(object, x);
        Y.set(object, y);
    }
}

void TFLEIntXY::ValueCopy(TFileObject& dest, TFileObject& source) {
    X.set(dest, X.get(source));
    Y.set(dest, Y.get(source));
}

// --- TFLEString

namespace {

// A key is one line: a line break inside a text would cut the key short and could make the
// rest read as a section of its own, so CR and LF are written as blanks. Other control
// characters (a tab) are kept as they are.
void AppendOnOneLine(std::string_view text, std::string& out) {
    for (char c : text) {
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
}

}  // namespace

TFLEString::TFLEString(std::string name, TAccessor<std::string> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

void TFLEString::ToText(TFileObject& object, std::string& out) {
    SetCurrentIndex(Index);
    const std::string text = Access.get(object);
    // Inner double quotes need no escape: reading takes everything up to the last one.
    out.push_back('"');
    AppendOnOneLine(TrimTrailingControls(text), out);
    out.push_back('"');
}

void TFLEString::LoadValue(TFileObject& object, std::string_view value) {
    if (value.front() != '"' || value.back() != '"') {
        return;
    }
    SetCurrentIndex(Index);
    Access.set(object,
               value.size() == 1 ? std::string() : std::string(value.substr(1, value.size() - 2)));
}

void TFLEString::ValueCopy(TFileObject& dest, TFileObject& source) {
    SetCurrentIndex(Index);
    std::string v = Access.get(source);
    SetCurrentIndex(Index);
    Access.set(dest, v);
}

// --- TFLEFont

TFLEFont::TFLEFont(std::string name, TAccessor<TFontSpec> access)
    : TFLEintrag(std::move(name)), Access(std::move(access)) {}

namespace {

// Style words in the order they are written. "strikeout" stands for underlined and
// "underline" for struck-out text; stored files rely on this pairing.
struct StyleWord {
    const char* word;
    bool TFontSpec::*flag;
};
constexpr StyleWord kStyleWords[] = {
    {"bold", &TFontSpec::Bold},
    {"italic", &TFontSpec::Italic},
    {"strikeout", &TFontSpec::Underline},
    {"underline", &TFontSpec::StrikeOut},
};

// Fonts know no names with blanks or controls at either end: the font a name is given to
// drops them, so the file neither writes nor reads them.
std::string_view TrimFontName(std::string_view name) {
    name = TrimTrailingControls(name);
    while (!name.empty() && static_cast<unsigned char>(name.front()) < 33) {
        name.remove_prefix(1);
    }
    return name;
}

}  // namespace

void TFLEFont::ToText(TFileObject& object, std::string& out) {
    const TFontSpec font = Access.get(object);
    out += "name=\"";
    AppendOnOneLine(TrimFontName(font.Name), out);
    out += "\" size=";
    out += std::to_string(font.Size);
    out += " color=";
    AppendColor(font.Color, out);
    bool first = true;
    for (const StyleWord& s : kStyleWords) {
        if (font.*s.flag) {
            out += first ? " style=" : ",";
            out += s.word;
            first = false;
        }
    }
}

void TFLEFont::LoadValue(TFileObject& object, std::string_view value) {
    constexpr auto npos = std::string_view::npos;
    TFontSpec font;
    // The quoted name is taken first and cut out, so that "size=" or "color=" inside the name
    // is never read as a key. Size, colour and style hold no quote, so the name runs to the
    // last one: a quote inside the name needs no escape, as in the other texts.
    std::string rest;
    if (size_t n = value.find("name=\""); n != npos) {
        size_t start = n + 6;
        size_t close = value.rfind('"');
        close = close >= start ? close : npos;
        if (close != npos) {
            // An empty name keeps the default font.
            if (std::string_view name = TrimFontName(value.substr(start, close - start));
                !name.empty()) {
                font.Name = std::string(name);
            }
            rest.assign(value.substr(0, n));
            rest.append(value.substr(close + 1));
            value = rest;
        }
    }
    if (size_t s = value.find("size="); s != npos) {
        // The size counts only when a blank follows it.
        size_t blank = value.find(' ', s + 5);
        int32_t size = 0;
        if (blank != npos && ParseUnsignedInt(value.substr(s + 5, blank - (s + 5)), size)) {
            font.Size = size;
        }
    }
    if (size_t c = value.find("color="); c != npos) {
        TColor color = 0;
        if (ParseColor(UpToBlank(value, c + 6), color)) {
            font.Color = color;
        }
    }
    if (size_t t = value.find("style="); t != npos) {
        std::string_view words = UpToBlank(value, t + 6);
        for (const StyleWord& s : kStyleWords) {
            if (words.find(s.word) != npos) {
                font.*s.flag = true;
            }
        }
    }
    // Called even when nothing was recognised: the property becomes the default font.
    Access.set(object, font);
}

void TFLEFont::ValueCopy(TFileObject& dest, TFileObject& source) {
    Access.set(dest, Access.get(source));
}

// --- TFLEEnum

TFLEEnum::TFLEEnum(std::string name, std::vector<std::string> names, TAccessor<int32_t> access)
    : TFLEintrag(std::move(name)), Names(std::move(names)), Access(std::move(access)) {}

void TFLEEnum::ToText(TFileObject& object, std::string& out) {
    int32_t index = Access.get(object);
    if (index >= 0 && static_cast<size_t>(index) < Names.size()) {
        out += Names[static_cast<size_t>(index)];
    }
}

void TFLEEnum::LoadValue(TFileObject& object, std::string_view value) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (EqualsIgnoringCase(value, Names[i])) {
            Access.set(object, static_cast<int32_t>(i));
            return;
        }
    }
}

void TFLEEnum::ValueCopy(TFileObject& dest, TFileObject& source) {
    Access.set(dest, Access.get(source));
}

}  // namespace melvort
