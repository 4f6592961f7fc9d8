#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "CompileFailure.h"
#include "FlatProgram.h"
#include "Lists.h"
#include "Tokens.h"

namespace melvort {

// How the compile pass treats an element's input.
enum TInputKind : int32_t {
    kNumericInput = 1,  // an expression over channels
    kStringInput = 2,   // one plain channel reference whose strings are shown
    kOutput = 3,        // one plain channel reference naming the channel the element sends on
    kInputOutput = 4,   // an expression, or a plain reference whose strings are also taken
};

// The channel-facing state of an element. The on-screen element derives from this class, so
// the channel core and the user interface work on one and the same object.
//
// Value, StrValue, IsNumeric and Changed are written by the thread that decodes (under the
// decode lock) and read by the refresh tick in the user-interface thread; they are published
// through atomics (and a small lock for the string), so the tick never reads a torn value.
class TKXElementCore {
  public:
    TKXElementCore() = default;
    TKXElementCore(const TKXElementCore&) = delete;
    TKXElementCore& operator=(const TKXElementCore&) = delete;
    virtual ~TKXElementCore() = default;

  private:
    // What every received number touches comes first, in the object's first cache line.
    std::atomic<double> value_{0.0};
    std::atomic<bool> isNumeric_{true};
    std::atomic<bool> changed_{false};

  public:
    // Compile results that decoding reads (written in the user-interface thread, or under
    // the decode lock, like the ones below).
    bool CompiledOk = false;
    int32_t InputKind = kNumericInput;
    TFlatProgram Flat;  // Program prepared for the decoder
    // The last byte of the fields above, all of which a received number reads or writes:
    // the terminal warms the element from its start to here before decoding a batch.
    const void* DecodedFieldsLast() const { return reinterpret_cast<const char*>(&Flat + 1) - 1; }

    // Store the value and mark the element changed; no display work here.
    virtual void SetValue(double value);
    virtual void SetString(std::string_view text);
    // Shows the current value (user-interface thread). The base only clears Changed.
    virtual void UpdateDisplay();
    // Whether the refresh tick is to update the element now. One that nobody can see (on a
    // sheet not shown) keeps Changed and is updated when it is shown again, so the tick costs
    // it nothing meanwhile; elements that take their data at the tick answer yes throughout.
    virtual bool WantsTick() const { return true; }

    double Value() const { return value_.load(std::memory_order_relaxed); }
    bool IsNumeric() const { return isNumeric_.load(std::memory_order_relaxed); }
    std::string StrValue() const;
    bool Changed() const { return changed_.load(std::memory_order_acquire); }
    void SetChanged(bool changed) { changed_.store(changed, std::memory_order_release); }
    // Clears Changed and tells whether it was set; read the value after this call so that a
    // value arriving meanwhile is not lost.
    bool TakeChanged() { return changed_.exchange(false, std::memory_order_acq_rel); }

    // Input and compile results (user-interface thread, or under the decode lock).
    std::string Source;
    TTokenList Tokens;
    TProgram Program;
    TIntList Channels;
    // Why the input does not compile, in words with the place; empty when it compiles or is
    // empty. The user interface shows it. CompileFailure keeps the fault as a code (None when
    // the input compiles); DescribeCompileFailure words it.
    std::string CompileError;
    TCompileFailure CompileFailure;
    // The words for a failure of this element's input. Here the lexer's or parser's text with
    // the place; the user interface says it in its own words.
    virtual std::string DescribeCompileFailure(const TCompileFailure& failure) const;
    bool InputEmpty = false;
    bool InputIsExpression = false;
    int32_t OutChannel = 0;

    // The channels whose reader and writer lists hold this element, valid for the listing
    // pass named by Pass; lets the terminal add the element to a list once without searching
    // the list.
    struct TListMark {
        uint64_t Pass = 0;
        TIntList Channels;
    };
    TListMark ReaderMark;
    TListMark WriterMark;

    bool InDisplayList = false;
    // Updated only at the ticks of the 400 ms steps, whatever the tick interval: work whose
    // rhythm must not follow a short tick (the file recorder's writes).
    bool StepTicksOnly = false;
    bool IsSubElement = false;
    bool HideInRun = false;
    bool Streaming = false;
    double InitValue = 0;

  protected:
    // Publishes a number without marking the element changed (for initial values).
    void StoreValue(double value);

  private:
    mutable std::mutex strLock_;
    std::string strValue_;
};

}  // namespace melvort
