#include "Lexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "ExprTables.h"
#include "Kanal.h"
#include "Trace.h"

namespace melvort {
namespace {

// These views refer to string literals, so a failure text handed out in the result outlives the
// scan.
constexpr std::string_view kUnclassifiable = "Lexer: Unclassifiable statement, ";
constexpr std::string_view kIncompleteChannel =
    "Lexer: Unclassifiable statement, Incomplete Source identifier, ";
constexpr std::string_view kChannelTooHigh = "Lexer: Highest allowed Channel number #999";
constexpr std::string_view kStringNotEnded = "Lexer: Character string started but not ended, ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char AsciiLower(char c) {
    // Folds A to Z only, independent of the locale; bytes of multi-byte characters pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive (ASCII) prefix test; `name` is lower case.
bool StartsWithFolded(std::string_view text, std::string_view name) {
    if (text.size() < name.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[i]) != name[i]) {
            return false;
        }
    }
    return true;
}

// The entries of a table by the first character of their names (folded to lower case for
// functions), in table order, so that a token is matched against a few names, not all.
template <class Entry>
class TByFirstChar {
  public:
    explicit TByFirstChar(const std::vector<Entry>& table) {
        for (const Entry& e : table) {
            // An empty name has no first character to file it under. It would also match
            // everywhere without consuming anything.
            if (!e.Name.empty()) {
                // The index keeps pointers into the table, which must therefore outlive it and not
                // be resized. The cast keeps bytes above 127 from becoming negative indices.
                buckets_[static_cast<unsigned char>(e.Name.front())].push_back(&e);
            }
        }
    }
    const std::vector<const Entry*>& For(char c) const {
        return buckets_[static_cast<unsigned char>(c)];
    }

  private:
    std::array<std::vector<const Entry*>, 256> buckets_;
};

const TByFirstChar<TOperatorEntry>& OperatorsByFirstChar() {
    // Built on the first call and shared by all later scans; C++ makes this initialisation safe
    // between threads.
    static const TByFirstChar<TOperatorEntry> index(OperatorTable());
    return index;
}

const TByFirstChar<TFunctionEntry>& FunctionsByFirstChar() {
    static const TByFirstChar<TFunctionEntry> index(FunctionTable());
    return index;
}

size_t RunEnd(std::string_view text, size_t pos, bool allowPoint) {
    // With allowPoint any number of points is taken, so "1.2.3" stays one run and is refused as a
    // whole instead of falling into two numbers.
    while (pos < text.size() && (IsDigit(text[pos]) || (allowPoint && text[pos] == '.'))) {
        ++pos;
    }
    return pos;
}

// Whole-text conversions; partial reads ("1.2.3") and out-of-range values fail.
bool ToInt(std::string_view run, int32_t& out) {
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), out);
    // Both tests are needed: the error code catches a value such as 2147483648, which exceeds 32
    // bits signed, and the end pointer catches leftover characters.
    return ec == std::errc() && end == run.data() + run.size();
}

bool ToReal(std::string_view run, double& out) {
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), out);
    return ec == std::errc() && end == run.data() + run.size();
}

// One tokenisation: the text being split and where the tokens and channels go.
class TScan {
  public:
    TScan(std::string_view text, TTokenList& tokens, TIntList& channels)
        : text_(text), tokens_(tokens), channels_(channels) {}

    std::string_view Failure() const { return failure_; }
    TCompileFault Fault() const { return fault_; }
    std::string_view Word() const { return word_; }
    size_t FailedAt() const { return pos_; }

    bool Run() {
        while (true) {
            // A loop: find_first_not_of calls memchr for every character.
            pos_ = next_;
            // Only blanks and tabs separate tokens; a line break inside the text goes to Classify
            // like any other character.
            while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
                ++pos_;
            }
            if (pos_ == text_.size()) {
                return true;
            }
            if (!Classify()) {
                return false;
            }
        }
    }

  private:
    bool Classify() {
        const char c = text_[pos_];
        if (IsDigit(c)) {
            return Number();
        }
        if (c == '#') {
            return Channel();
        }
        if (c == '\'') {
            return String();
        }
        return Operator() || Function() || Unknown();
    }

    // Letters that are no function name are a name the user meant; anything else is one
    // unknown character (a whole UTF-8 sequence).
    bool Unknown() {
        size_t end = pos_ + std::max<size_t>(1, LetterLength(pos_));
        const bool name = LetterLength(pos_) > 0;
        if (name) {
            while (end < text_.size() && (IsDigit(text_[end]) || LetterLength(end) > 0)) {
                end += IsDigit(text_[end]) ? 1 : LetterLength(end);
            }
        } else {
            while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) {
                ++end;  // the rest of a UTF-8 sequence
            }
        }
        return Fail(kUnclassifiable,
                    name ? TCompileFault::UnknownName : TCompileFault::UnknownCharacter, end);
    }

    // The bytes of the letter at `at` (ASCII, "_" or a Latin letter such as "ä"), 0 if none.
    size_t LetterLength(size_t at) const {
        const auto c = static_cast<unsigned char>(text_[at]);
        if (c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) {
            return 1;
        }
        if ((c & 0xE0) == 0xC0 && at + 1 < text_.size()) {
            const unsigned cp =
                ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text_[at + 1]) & 0x3Fu);
            const bool latin = cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7;
            return latin ? 2 : 0;
        }
        return 0;
    }

    bool Number() {
        const size_t end = RunEnd(text_, pos_, true);
        const std::string_view run = text_.substr(pos_, end - pos_);
        if (run.find('.') == std::string_view::npos) {
            int32_t value = 0;
            if (!ToInt(run, value)) {
                return Fail(kUnclassifiable, TCompileFault::BadNumber, end);
            }
            Push(std::make_unique<TIntToken>(value));
        } else {
            double value = 0;
            if (!ToReal(run, value)) {
                return Fail(kUnclassifiable, TCompileFault::BadNumber, end);
            }
            Push(std::make_unique<TRealToken>(value));
        }
        next_ = end;
        return true;
    }

    bool Channel() {
        const size_t first = pos_ + 1;
        if (first >= text_.size() || !IsDigit(text_[first])) {
            return Fail(kIncompleteChannel, TCompileFault::ChannelWithoutNumber, first);
        }
        const size_t end = RunEnd(text_, first, false);
        int32_t channel = 0;
        if (!ToInt(text_.substr(first, end - first), channel)) {
            // Too many digits for a number: a channel far above the highest.
            word_ = text_.substr(first, end - first);
            return Fail(kUnclassifiable, TCompileFault::ChannelTooHigh, end, false);
        }
        Push(std::make_unique<TChannelToken>(channel));
        if (channel >= kChannelCount) {
            word_ = text_.substr(first, end - first);
            return Fail(kChannelTooHigh, TCompileFault::ChannelTooHigh, end, false);
        }
        channels_.push_back(channel);
        next_ = end;
        return true;
    }

    // A "/" just before a closing quote escapes it: the "/" is dropped, the quote kept.
    bool String() {
        std::string value;
        size_t from = pos_ + 1;
        while (true) {
            const size_t quote = text_.find_first_of("'\"", from);
            if (quote == std::string_view::npos) {
                return Fail(kStringNotEnded, TCompileFault::StringNotEnded, pos_ + 1);
            }
            if (quote > from && text_[quote - 1] == '/') {
                value.append(text_.substr(from, quote - 1 - from));
                value.push_back(text_[quote]);
                from = quote + 1;
                continue;
            }
            value.append(text_.substr(from, quote - from));
            Push(std::make_unique<TStringToken>(std::move(value)));
            next_ = quote + 1;
            return true;
        }
    }

    bool Operator() {
        const std::string_view rest = text_.substr(pos_);
        // The first match in table order wins, so where one name begins with another, the longer
        // one must come first in the table.
        for (const TOperatorEntry* e : OperatorsByFirstChar().For(rest.front())) {
            if (rest.starts_with(e->Name)) {
                Push(std::make_unique<TOperatorToken>(e->Number, e->Routine));
                next_ = pos_ + e->Name.size();
                return true;
            }
        }
        return false;
    }

    bool Function() {
        const std::string_view rest = text_.substr(pos_);
        for (const TFunctionEntry* e : FunctionsByFirstChar().For(AsciiLower(rest.front()))) {
            // No word boundary is required; whatever directly follows the name is left for the
            // next token.
            if (StartsWithFolded(rest, e->Name)) {
                Push(std::make_unique<TFunctionToken>(e->Number, e->Routine));
                next_ = pos_ + e->Name.size();
                return true;
            }
        }
        return false;
    }

    void Push(std::unique_ptr<TToken> token) {
        // pos_ still stands on the token's first character, because the classifying methods move
        // only next_.
        token->Offset = pos_;
        tokens_.push_back(std::move(token));
    }

    // The message alone on one line, then the input split where classification stopped.
    // `wordEnd` ends the piece of input the fault is about, which starts where
    // classification stopped (unless the caller named the piece already).
    bool Fail(std::string_view message, TCompileFault fault, size_t wordEnd,
              bool wordFromHere = true) {
        failure_ = message;
        fault_ = fault;
        if (wordFromHere) {
            word_ = text_.substr(pos_, std::min(wordEnd, text_.size()) - pos_);
        }
        Trace(message);
        Trace(text_.substr(0, pos_), " | ", text_.substr(pos_));
        return false;
    }

    std::string_view text_;
    TTokenList& tokens_;
    TIntList& channels_;
    size_t next_ = 0;  // first position not yet consumed
    size_t pos_ = 0;   // position being classified
    std::string_view failure_;
    TCompileFault fault_ = TCompileFault::None;
    std::string_view word_;
};

std::string_view TrimTrailingControls(std::string_view text) {
    // Codes below 33 include the blank. Without the unsigned cast, bytes above 127 could count as
    // negative and be cut off.
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

TLexer::Result TLexer::Tokenise(std::string_view text, TTokenList& tokens, TIntList& channels) {
    Result result;
    text = TrimTrailingControls(text);
    if (text.empty()) {
        result.empty = true;
        return result;
    }
    TScan scan(text, tokens, channels);
    result.ok = scan.Run();
    if (!result.ok) {
        result.failure = scan.Failure();
        result.failedAt = scan.FailedAt();
        result.fault = scan.Fault();
        result.word = scan.Word();
    }
    return result;
}

}  // namespace melvort
