#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "InputTranslator.h"

namespace melvort {

class TKXElementCore;
class TTerminal;

// The ordered walk over all elements: sheets in tab order, within a sheet the element list
// order (sub-elements included). The application's sheet list implements it.
class TElementWalk {
  public:
    virtual ~TElementWalk() = default;
    virtual void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const = 0;
};

// Binds element inputs to channels: compiles every input once, rebuilds who reads and who
// writes each channel, and repaints changed elements at the refresh tick.
class TCompilePass {
  public:
    TCompilePass(TTerminal& terminal, const TElementWalk& elements)
        : terminal_(terminal), elements_(elements) {}

    // Compiles every element and rebuilds the channel lists and the display list, holding
    // the decode lock throughout (it may run while connected).
    void CompileAll();
    void RebuildDisplayList();
    // Calls UpdateDisplay on every changed element of the display list that wants the tick
    // (StepTicksOnly ones only on a step), then toggles the blink state when its 400 ms step is
    // due (user-interface thread).
    void RefreshTick();
    // The same for every changed element, seen or not, on a step or not: the one-off refresh
    // after a manual receive command and at disconnection, after which no tick may come soon.
    void RefreshEverything();
    // Whether the last RefreshTick fell on a 400 ms step: the ticks at which the work with a
    // rhythm of its own (the blink, the recorder's writes, asking the ports) is done.
    bool OnStep() const { return onStep_; }
    // Milliseconds until the next 400 ms step falls due (0 when it is due, the whole period
    // before the first tick): a tick that runs only when something came is still run then.
    int64_t MsToNextStep() const;
    // The refresh tick's interval. The steps keep their own rhythm: at a short tick each falls
    // on the tick nearest to it, at 400 ms on every tick.
    void SetTickInterval(int ms) { tickIntervalMs_ = ms > 0 ? ms : kBlinkPeriodMs; }
    int TickInterval() const { return tickIntervalMs_; }
    static constexpr int kBlinkPeriodMs = 400;
    // Milliseconds on a steady clock; tests replace it.
    std::function<int64_t()> NowMs;
    // Takes an element that is about to be destroyed out of every list.
    void Forget(TKXElementCore* element);

    const std::vector<TKXElementCore*>& DisplayList() const { return displayList_; }
    bool BlinkOn() const { return blinkOn_; }
    // Called by RefreshTick with the new blink state (the main window's activity mark).
    std::function<void(bool on)> OnBlink;
    // Called by RefreshTick before and after the displays are updated (the user interface
    // gathers their repaints).
    std::function<void()> OnTickStart;
    std::function<void()> OnTickEnd;

  private:
    void Compile(TKXElementCore& element);
    // Enters a compiled element in the reader or writer lists of its channels.
    void EnterInLists(TKXElementCore& element);
    void Refresh(bool everything);
    // Whether a 400 ms step falls on this tick; moves on to the next step if so.
    bool TakeStep();
    int64_t Now() const;
    void Blink();

    TTerminal& terminal_;
    const TElementWalk& elements_;
    TInputTranslator translator_;
    std::vector<TKXElementCore*> displayList_;
    bool blinkOn_ = false;
    bool stepsStarted_ = false;
    bool onStep_ = false;
    int64_t nextStepMs_ = 0;
    int tickIntervalMs_ = kBlinkPeriodMs;
};

}  // namespace melvort
