// Shows that an evaluation allocates nothing: the global allocation functions are replaced by
// counting ones, which count only while `gCounting` is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Interpreter.h"
#include "core/Lexer.h"
#include "core/Parser.h"
#include "core/Trace.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Common path of the unaligned forms of new. It returns null on failure; the throwing forms turn
// that into bad_alloc, the nothrow forms hand it on.
void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which operator new would take for a failure, so an empty request
    // becomes one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
    // bytes at alignment 16 give 35 / 16 * 16 = 32.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// The delete forms have to be replaced along with new, since the memory comes from malloc or
// aligned_alloc; free takes both kinds.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace melvort {
namespace {

// Keeps the compiler from dropping an allocation it could prove unused.
void Escape(void* p) {
    // The pointer is an input and memory counts as changed, so the compiler must assume that the
    // object is used and cannot remove the new/delete pair.
    asm volatile("" : : "g"(p) : "memory");
}

class FixedSheets : public TSheetSwitch {
  public:
    int SheetCount() const override { return 3; }
    int ShownSheet() const override { return shown_; }
    // The number is kept as given, without a check against SheetCount().
    void ShowSheet(int number) override { shown_ = number; }

  private:
    int shown_ = 1;
};

// Compiled inputs that reach every routine; some of them fail at run time (traced).
struct Compiled {
    TTokenList tokens;
    TProgram program;
};

std::vector<std::unique_ptr<Compiled>> CompileAll(const std::vector<std::string>& texts) {
    std::vector<std::unique_ptr<Compiled>> out;
    for (const std::string& text : texts) {
        auto c = std::make_unique<Compiled>();
        TIntList channels;
        // The ASSERT macros need a function returning void, so a text that fails is reported here
        // but still ends up in the list.
        EXPECT_TRUE(TLexer().Tokenise(text, c->tokens, channels).ok) << text;
        EXPECT_TRUE(TParser().Parse(c->tokens, c->program)) << text;
        out.push_back(std::move(c));
    }
    return out;
}

// The texts use the channel values from SetUp: "#5*2+1" gives 12.3 * 2 + 1 = 25.6. 10^400 is
// beyond the range of a double, and the last text leaves the real domains of its functions; even
// these are expected to trace nothing.
const std::vector<std::string> kQuiet = {
    "#5*2+1",
    "-#4/2^3-1",
    "max(#1;#2;0)+min(#3;#1)",
    "if(#1>5;1;0)+if(#2<=1;3)+(#1==#2)+(#1/=#2)+(#1<#2)+(#1>=#2)",
    "sin(#1)+cos(#1)+tan(#1)+arcsin(#1)+arccos(#1)+arctan(#1)",
    "deg(pi)+rad(eule)+sqrt(#2)+nroot(3;#2)+log(#2)+ln(#2)+abs(-#1)",
    "sheet(2)+sheet(7)+sheet(10^400)",
    "sqrt(0-1)+ln(0)+arcsin(9)",
};
// Kept apart from kQuiet, because the test with a sink installed expects not a single line.
const std::vector<std::string> kTraced = {"#1/0"};

class InterpretAlloc : public testing::Test {
  protected:
    void SetUp() override {
        SetSheetSwitch(&sheets_);
        channels_[1].NumValue = 0.5;
        channels_[2].NumValue = 8;
        channels_[4].NumValue = -3;
        channels_[5].NumValue = 12.3;
    }
    void TearDown() override {
        // The switch points into this fixture, so it must be withdrawn before the fixture is
        // destroyed. The trace sink is global too and would otherwise reach into the next test.
        SetSheetSwitch(nullptr);
        SetTraceSink({});
    }

    // Returns the allocations made by evaluating alone: the inputs come in compiled, and the
    // interpreter is built before counting starts.
    long CountDuring(const std::vector<std::unique_ptr<Compiled>>& inputs) {
        TInterpreter interpreter(channels_.data());
        gAllocations = 0;
        gCounting = true;
        // With the eight quiet inputs this makes 800 evaluations, so a single allocation in each
        // would show as 800.
        for (int round = 0; round < 100; ++round) {
            for (const auto& c : inputs) {
                interpreter.Interpret(c->program);
            }
        }
        interpreter.Interpret({});  // pop from the empty stack
        gCounting = false;
        return gAllocations;
    }

    FixedSheets sheets_;
    std::vector<TKanal> channels_ = std::vector<TKanal>(kChannelCount);
};

// Guards the other tests: if the replaced operators were not in use, their counts of zero would
// prove nothing.
TEST_F(InterpretAlloc, CounterSeesAllocations) {
    gAllocations = 0;
    gCounting = true;
    auto* p = new std::vector<int>(10);
    Escape(p);
    delete p;
    gCounting = false;
    EXPECT_GE(gAllocations, 1);
}

TEST_F(InterpretAlloc, NothingWithTraceOff) {
    unsetenv("MELVORT_TRACE");
    SetTraceSink({});
    // Makes sure that neither the environment nor a leftover sink keeps tracing on before anything
    // is counted.
    ASSERT_FALSE(TraceEnabled());
    auto quiet = CompileAll(kQuiet);
    auto traced = CompileAll(kTraced);
    EXPECT_EQ(CountDuring(quiet), 0);
    // A failing evaluation must not build its message when nobody listens.
    EXPECT_EQ(CountDuring(traced), 0);
}

// With a sink installed, inputs that trace nothing still allocate nothing.
TEST_F(InterpretAlloc, NothingWithTraceOnForQuietInputs) {
    auto quiet = CompileAll(kQuiet);
    static std::atomic<int> lines{0};
    SetTraceSink([](std::string_view) { ++lines; });
    TInterpreter interpreter(channels_.data());
    gAllocations = 0;
    gCounting = true;
    for (const auto& c : quiet) {
        interpreter.Interpret(c->program);
    }
    gCounting = false;
    // A line here would mean that an input is not quiet, and the allocation count below would no
    // longer test what it should.
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(gAllocations, 0);
}

}  // namespace
}  // namespace melvort
