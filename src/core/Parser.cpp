/*
 * A recursive descent over one shared cursor, index_: each routine consumes its own tokens and, on
 * success, leaves the cursor on the first one it did not use. Operands are emitted as they are
 * met, while an operator waits in a local variable until its right-hand side is out, which gives
 * the postfix order. Fetch also notes the latest operator in currentOperator_, and Operator starts
 * from that note, so it must be called right after its token was fetched. A failure clears ok_,
 * which callers test to unwind without emitting more.
 */
#include "Parser.h"

#include "ExprTables.h"
#include "Trace.h"

namespace melvort {
namespace {

// Number counts from 1 and the table from 0, so a Number of 0 has no entry.
const TOperatorEntry& EntryOf(const TOperatorToken& op) {
    return OperatorTable()[op.Number - 1];
}

TOperatorToken* AsOperator(TToken* t) {
    return t != nullptr && t->Kind == TTokenKind::Operator ? static_cast<TOperatorToken*>(t)
                                                           : nullptr;
}

// Null and tokens of other kinds give false, so the result of Fetch can be passed in unchecked.
bool IsOperator(TToken* t, int number) {
    const TOperatorToken* op = AsOperator(t);
    return op != nullptr && op->Number == number;
}

// For a variadic function ArgCount is the minimum and a MaxArgs of 0 means no upper limit: with 1
// and 0, five arguments fit and none do not.
bool ArgCountFits(const TFunctionEntry& f, int n) {
    if (!f.Variadic) {
        return n == f.ArgCount;
    }
    return n >= f.ArgCount && (f.MaxArgs == 0 || n <= f.MaxArgs);
}

}  // namespace

// The program receives plain pointers to tokens owned by `tokens`, so the list must outlive it.
// Output is appended to `program` without clearing it first. An empty list fails as Incomplete at
// the first Fetch.
bool TParser::Parse(TTokenList& tokens, TProgram& program) {
    tokens_ = &tokens;
    program_ = &program;
    index_ = 0;
    ok_ = true;
    currentOperator_ = nullptr;
    failure_ = {};
    Expression();
    return ok_;
}

// Running past the end is itself a failure here, so callers that may legally meet the end compare
// index_ with the size first.
TToken* TParser::Fetch(size_t i) {
    if (i >= tokens_->size()) {
        Fail(TCompileFault::Incomplete, "Parser: Statement incomplete");
        return nullptr;
    }
    TToken* t = (*tokens_)[i].get();
    if (TOperatorToken* op = AsOperator(t)) {
        currentOperator_ = op;
    }
    return t;
}

void TParser::Fail(TCompileFault fault, std::string_view a, std::string_view b) {
    FailAt(index_ < tokens_->size() ? (*tokens_)[index_].get() : nullptr, fault, a, b);
}

void TParser::FailAt(const TToken* at, TCompileFault fault, std::string_view a,
                     std::string_view b) {
    ok_ = false;
    failure_.Text.assign(a).append(b);
    failure_.Fault = fault;
    failure_.Word.assign(b);
    failure_.AtEnd = at == nullptr;
    failure_.Offset = at != nullptr ? at->Offset : 0;
    Trace(a, b);
}

void TParser::Emit(TToken* t) {
    program_->push_back(t);
}

void TParser::Expression() {
    TToken* t = Fetch(index_);
    if (t == nullptr) {
        return;
    }
    if (IsOperator(t, kOpMinus)) {
        LeadingMinus();
    } else {
        Operand();
    }
    while (ok_ && index_ < tokens_->size()) {
        t = Fetch(index_);
        // Two operands side by side, as in "2 3", end up here.
        if (AsOperator(t) == nullptr) {
            Fail(TCompileFault::MissingOperator, "Unclassifiable statement, expected operator");
            return;
        }
        if (IsOperator(t, kOpClose) || IsOperator(t, kOpSemicolon)) {
            return;  // left for the caller
        }
        Operator();
    }
}

// "-x" becomes "(-1) * x": the minus token turns into the multiplication in place and a -1
// token is inserted before it, so the program only refers to tokens of the list.
void TParser::LeadingMinus() {
    auto* minus = static_cast<TOperatorToken*>((*tokens_)[index_].get());
    const TOperatorEntry& multiply = OperatorTable()[kOpMultiply - 1];
    minus->Number = multiply.Number;
    minus->Routine = multiply.Routine;
    auto minusOne = std::make_unique<TIntToken>(-1);
    // A failure reported at the inserted token then points at the minus sign the user typed.
    minusOne->Offset = minus->Offset;
    Emit(minusOne.get());
    // The insertion shifts the owning pointers, not the tokens, so `minus` and the -1 already
    // emitted stay valid.
    tokens_->insert(tokens_->begin() + static_cast<std::ptrdiff_t>(index_), std::move(minusOne));
    // Steps over the new -1 and the former minus, which now sits one place further on.
    index_ += 2;
    Operand();
    if (ok_) {
        // The multiplication follows a single operand, so "-a+b" gives -1 a * b +.
        Emit(minus);
    }
}

// Precedence climbing: only a strictly higher operator is taken into the recursion, which
// makes operators of equal precedence left-associative.
void TParser::Operator() {
    // Kept in a local because parsing the right-hand side moves currentOperator_ on.
    TOperatorToken* op = currentOperator_;
    const TOperatorEntry& entry = EntryOf(*op);
    if (!entry.Binary) {
        Fail(TCompileFault::MissingOperator, "Unclassifiable statement, missing or wrong operator");
        return;
    }
    ++index_;
    Operand();
    while (ok_ && index_ < tokens_->size()) {
        TToken* t = Fetch(index_);
        if (AsOperator(t) == nullptr) {
            Fail(TCompileFault::MissingOperator, "Unclassifiable statement, expected operator");
            return;
        }
        // With * above + in the table, "2+3*4" recurses at the * and gives 2 3 4 * +. Closing
        // brackets and semicolons are compared here too, so their precedence must not exceed that
        // of a binary operator, or the recursion would reject them.
        if (EntryOf(*currentOperator_).Precedence <= entry.Precedence) {
            break;
        }
        Operator();
    }
    if (ok_) {
        Emit(op);
    }
}

// A sign is accepted only at the start of an expression: "2*(-3)" parses, while "2*-3" fails here.
void TParser::Operand() {
    TToken* t = Fetch(index_);
    if (t == nullptr) {
        return;
    }
    switch (t->Kind) {
        case TTokenKind::Int:
        case TTokenKind::Real:
        case TTokenKind::Channel:
            Emit(t);
            ++index_;
            return;
        case TTokenKind::Function:
            Function();
            return;
        default:
            break;
    }
    if (IsOperator(t, kOpOpen)) {
        BracketL();
        return;
    }
    Fail(TCompileFault::MissingOperand, "Unclassifiable statement, expected operand");
}

void TParser::BracketL() {
    ++index_;
    Expression();
    if (!ok_) {
        return;
    }
    // Testing for the end before Fetch reports a missing bracket instead of an incomplete
    // statement. A semicolon fails here as well, since only function arguments may be separated.
    if (index_ < tokens_->size() && IsOperator(Fetch(index_), kOpClose)) {
        ++index_;
    } else {
        Fail(TCompileFault::MissingClosingBracket, "Closing bracket expected");
    }
}

void TParser::Function() {
    auto* function = static_cast<TFunctionToken*>((*tokens_)[index_].get());
    const TFunctionEntry& entry = FunctionTable()[function->Number - 1];
    ++index_;
    // A function without arguments may stand without brackets ("2*pi", "deg(pi)").
    const bool noArgs = !entry.Variadic && entry.ArgCount == 0;
    // Looks at the token directly, because Fetch would turn the end of the input into a failure.
    // With a bracket present, "pi()" takes the normal path and counts zero arguments.
    if (noArgs && (index_ >= tokens_->size() || !IsOperator((*tokens_)[index_].get(), kOpOpen))) {
        function->ArgCount = 0;
        Emit(function);
        return;
    }
    TToken* t = Fetch(index_);
    if (t == nullptr) {
        return;
    }
    if (!IsOperator(t, kOpOpen)) {
        Fail(TCompileFault::MissingOpeningBracket, "Parser: Expected '(' ");
        failure_.Word = entry.Name;
        return;
    }
    ++index_;
    const int n = Arguments();
    if (!ok_) {
        return;
    }
    ++index_;  // past ")"
    if (!ArgCountFits(entry, n)) {
        // index_ is already past the bracket, so the failure is pinned to the function token
        // instead.
        FailAt(function, TCompileFault::WrongArgumentCount, "Parser: Wrong number of arguments!");
        // Must follow FailAt, which overwrites Word with its empty `b`.
        failure_.Word = entry.Name;
        return;
    }
    function->ArgCount = n;
    Emit(function);
}

// Parses the arguments up to (not past) the closing ")" and returns their count.
int TParser::Arguments() {
    TToken* t = Fetch(index_);
    if (t == nullptr || IsOperator(t, kOpClose)) {
        return 0;
    }
    int n = 1;
    while (true) {
        // In "f(1;2;3)" each semicolon raises n, ending at 3. After a trailing semicolon, as in
        // "f(1;)", Expression meets the bracket and fails for want of an operand.
        Expression();
        if (!ok_) {
            return n;
        }
        t = Fetch(index_);
        if (t == nullptr || IsOperator(t, kOpClose)) {
            return n;
        }
        if (IsOperator(t, kOpSemicolon)) {
            ++index_;
            ++n;
            continue;
        }
        if (const TOperatorToken* op = AsOperator(t)) {
            Fail(TCompileFault::ExpectedSeparator, "Parser: expected ')' or ';' found ",
                 EntryOf(*op).Name);
        } else {
            Fail(TCompileFault::ExpectedSeparator, "Parser: Expected ')' or ';' found ",
                 CurrentOperatorName());
        }
        return n;
    }
}

std::string_view TParser::CurrentOperatorName() const {
    return currentOperator_ != nullptr ? EntryOf(*currentOperator_).Name : std::string_view();
}

}  // namespace melvort
