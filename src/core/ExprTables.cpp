/*
 * Supplies the arithmetic, comparison and function routines of the expression language, together
 * with the tables that tie each one to its spelling and argument rules. A routine takes its
 * operands off the value stack and leaves exactly one result, so calls can be nested. Arguments
 * outside a function's domain give NaN instead of stopping the evaluation. The sheet function also
 * acts beyond the stack, through a hook that has to be installed first.
 */
#include "ExprTables.h"

#include <atomic>
#include <cmath>
#include <numbers>

#include "Interpreter.h"
#include "Trace.h"

namespace melvort {
namespace {

// A condition holds only above this threshold, so rounding noise around 0 counts as false.
constexpr double kTrueThreshold = 0.000001;

// Null until SetSheetSwitch stores a hook. The hook is not owned here and must outlive any
// evaluation that may still use it.
std::atomic<TSheetSwitch*> gSheetSwitch{nullptr};

double Bool(bool b) {
    return b ? 1.0 : 0.0;
}

// --- Operators: the right operand is on top of the stack. ---

template <class Op>
void Binary(TUPNStack& stack, Op op) {
    // For 7 - 2 the first pop gives 2 and the second 7; swapping the two lines would turn 5 into
    // -5.
    const double r = stack.Pop();
    const double l = stack.Pop();
    stack.Push(op(l, r));
}

void Add(TUPNStack& s) {
    Binary(s, [](double l, double r) { return l + r; });
}
void Subtract(TUPNStack& s) {
    Binary(s, [](double l, double r) { return l - r; });
}
void Multiply(TUPNStack& s) {
    Binary(s, [](double l, double r) { return l * r; });
}

void Divide(TUPNStack& s) {
    Binary(s, DivideValues);
}

double PowerOf(double l, double r) {
    // Tested before the base, so 0 ^ 0 gives 1.
    if (r == 0) {
        return 1;
    }
    // Zero with a negative exponent is not caught here; it goes on to std::pow, which gives an
    // infinity.
    if (l == 0 && r > 0) {
        return 0;
    }
    // A negative base has a real power only for integral exponents (NaN is not integral).
    if (l < 0 && std::trunc(r) != r) {
        // -4 ^ 0.5 ends here because trunc(0.5) is 0, while -2 ^ 3 passes on to std::pow and gives
        // -8.
        return kNaN;
    }
    return std::pow(l, r);
}

void Power(TUPNStack& s) {
    Binary(s, PowerOf);
}

// Ordered comparisons are false for NaN by IEEE rules, which is what the results need.
void Equal(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Bool(l == r); });
}
void NotEqual(TUPNStack& s) {
    // NaN equals nothing, itself included, so this gives 1 whenever an operand is NaN.
    Binary(s, [](double l, double r) { return Bool(!(l == r)); });
}
void LessEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Bool(l <= r); });
}
void Less(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Bool(l < r); });
}
void GreaterEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Bool(l >= r); });
}
void Greater(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Bool(l > r); });
}

// --- Functions: arguments are popped last first. ---

template <class Op>
void Unary(TUPNStack& stack, Op op) {
    stack.Push(op(stack.Pop()));
}

// Walks the arguments from the last back to the first; `better(held, x)` decides whether x
// replaces the value held so far. A NaN argument never compares better.
template <class Better>
void Select(TUPNStack& s, int argCount, Better better) {
    // With no arguments there is nothing to pop, but the caller still needs a result on the stack.
    if (argCount < 1) {
        s.Push(kNaN);
        return;
    }
    // max(2, 7, 5) starts with 5, takes 7 and keeps it against 2. A NaN further left is passed
    // over, while a NaN in last place stays held.
    double held = s.Pop();
    for (int i = 1; i < argCount; ++i) {
        const double x = s.Pop();
        if (better(held, x)) {
            held = x;
        }
    }
    s.Push(held);
}

void Min(TUPNStack& s, int n) {
    Select(s, n, [](double held, double x) { return held > x; });
}
void Max(TUPNStack& s, int n) {
    Select(s, n, [](double held, double x) { return held < x; });
}

void Pi(TUPNStack& s, int) {
    s.Push(std::numbers::pi);
}
void Eule(TUPNStack& s, int) {
    s.Push(std::numbers::e);
}

// Truncates toward zero; 0 (no sheet) for anything outside the int range, NaN included.
int SheetNumber(double x) {
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. The upper bound is 2^31, so 2147483647.9 still fits after truncation; 2.9 gives
    // 2.
    if (x >= 1.0 && x < 2147483648.0) {
        return static_cast<int>(x);
    }
    return 0;
}

void Sheet(TUPNStack& s, int) {
    const int n = SheetNumber(s.Pop());
    // Loaded once, so the pointer tested for null is the one used below.
    TSheetSwitch* hook = gSheetSwitch.load(std::memory_order_acquire);
    if (hook == nullptr) {
        s.Push(1);
        return;
    }
    const int shown = hook->ShownSheet();
    // A number without a sheet switches nothing and returns the sheet on show, so sheet(0) serves
    // as a query.
    if (n < 1 || n > hook->SheetCount()) {
        s.Push(shown);
        return;
    }
    // An expression that is evaluated again and again asks for the switch only while another sheet
    // is on show.
    if (n != shown) {
        hook->ShowSheet(n);
    }
    s.Push(n);
}

// The third argument is optional: if(-1, 10) gives 0 and if(0.5, 10, 20) gives 10. A NaN condition
// selects the otherwise value. Both values are already computed by the time this picks one.
void If(TUPNStack& s, int n) {
    const double otherwise = n >= 3 ? s.Pop() : 0.0;
    const double then = s.Pop();
    const double condition = s.Pop();
    s.Push(condition > kTrueThreshold ? then : otherwise);
}

// Angles are in radians here and in the other trigonometric functions; sin(rad(30)) gives about
// 0.5.
void Sin(TUPNStack& s, int) {
    Unary(s, [](double x) { return std::sin(x); });
}
void Cos(TUPNStack& s, int) {
    Unary(s, [](double x) { return std::cos(x); });
}
void Tan(TUPNStack& s, int) {
    Unary(s, [](double x) { return std::tan(x); });
}
void ArcSin(TUPNStack& s, int) {
    // Written as an inside-the-range test so that NaN fails it too.
    Unary(s, [](double x) { return x >= -1 && x <= 1 ? std::asin(x) : kNaN; });
}
void ArcCos(TUPNStack& s, int) {
    Unary(s, [](double x) { return x >= -1 && x <= 1 ? std::acos(x) : kNaN; });
}
void ArcTan(TUPNStack& s, int) {
    Unary(s, [](double x) { return std::atan(x); });
}
void Deg(TUPNStack& s, int) {
    Unary(s, [](double x) { return x * 180 / std::numbers::pi; });
}
void Rad(TUPNStack& s, int) {
    Unary(s, [](double x) { return x * std::numbers::pi / 180; });
}
void Sqrt(TUPNStack& s, int) {
    Unary(s, [](double x) { return x >= 0 ? std::sqrt(x) : kNaN; });
}

void NRoot(TUPNStack& s, int) {
    // The degree is the first argument: nroot(3, 8) pops 8, then 3, and gives about 2. A negative
    // radicand gives NaN even for an odd degree.
    const double radicand = s.Pop();
    const double degree = s.Pop();
    const bool defined = radicand >= 0 && degree != 0;
    s.Push(defined ? std::pow(radicand, 1 / degree) : kNaN);
}

void Log(TUPNStack& s, int) {
    // Zero is excluded as well, so log(0) gives NaN and not the library's negative infinity.
    Unary(s, [](double x) { return x > 0 ? std::log10(x) : kNaN; });
}
void Ln(TUPNStack& s, int) {
    Unary(s, [](double x) { return x > 0 ? std::log(x) : kNaN; });
}
void Abs(TUPNStack& s, int) {
    Unary(s, [](double x) { return std::fabs(x); });
}

}  // namespace

double DivideValues(double l, double r) {
    // Catches 0 / 0 and a divisor of -0.0 too, so a zero divisor never yields an infinity.
    if (r == 0) {
        Trace("Runtime error: Divide by zero");
        return kNaN;
    }
    return l / r;
}

void SetSheetSwitch(TSheetSwitch* hook) {
    // Pairs with the acquire load in Sheet, so the evaluating thread sees a hook fully set up
    // before this call.
    gSheetSwitch.store(hook, std::memory_order_release);
}

// Numbers must match positions and TOperatorNumber. A longer spelling stands before its own
// prefix, such as "<=" before "<" and "/=" before "/".
const std::vector<TOperatorEntry>& OperatorTable() {
    // "3" and "4" can never match (a digit starts a number); they keep the numbering.
    static const std::vector<TOperatorEntry> table = {
        {kOpEqual, "==", 6, true, Equal},       {kOpAssign, "=", 4, false, nullptr},
        {kOpOpen, "(", 3, false, nullptr},      {kOpClose, ")", 3, false, nullptr},
        {kOpComma, ",", 3, false, nullptr},     {kOpSemicolon, ";", 3, false, nullptr},
        {kOpNotEqual, "/=", 6, true, NotEqual}, {kOpLessEqual, "<=", 6, true, LessEqual},
        {kOpLess, "<", 6, true, Less},          {kOpGreaterEqual, ">=", 6, true, GreaterEqual},
        {kOpGreater, ">", 6, true, Greater},    {kOpPlus, "+", 8, true, Add},
        {kOpMinus, "-", 8, true, Subtract},     {kOpMultiply, "*", 9, true, Multiply},
        {kOpDivide, "/", 9, true, Divide},      {kOpPower, "^", 10, true, Power},
        {17, "3", 10, true, nullptr},           {18, "4", 10, true, nullptr},
    };
    return table;
}

// Except for min, max and if, the routines ignore the count passed to them and pop a fixed number
// of values, so the counts here must agree with what each routine pops.
const std::vector<TFunctionEntry>& FunctionTable() {
    static const std::vector<TFunctionEntry> table = {
        {1, "min", true, 1, 0, Min},         {2, "max", true, 1, 0, Max},
        {3, "pi", false, 0, 0, Pi},          {4, "sheet", false, 1, 0, Sheet},
        {5, "if", true, 2, 3, If},           {6, "sin", false, 1, 0, Sin},
        {7, "cos", false, 1, 0, Cos},        {8, "tan", false, 1, 0, Tan},
        {9, "arcsin", false, 1, 0, ArcSin},  {10, "arccos", false, 1, 0, ArcCos},
        {11, "arctan", false, 1, 0, ArcTan}, {12, "deg", false, 1, 0, Deg},
        {13, "rad", false, 1, 0, Rad},       {14, "sqrt", false, 1, 0, Sqrt},
        {15, "nroot", false, 2, 0, NRoot},   {16, "eule", false, 0, 0, Eule},
        {17, "log", false, 1, 0, Log},       {18, "ln", false, 1, 0, Ln},
        {19, "abs", false, 1, 0, Abs},
    };
    return table;
}

}  // namespace melvort
