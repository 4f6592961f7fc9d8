/*
 * Turns element inputs into per-channel reader and writer lists and repaints changed elements on
 * refresh ticks. A full compile empties the terminal's lists, translates each element, enters
 * those that compiled and then rebuilds the display list, all under the decode lock. Both kinds of
 * refresh share one routine, which walks that display list and also advances the 400 ms step that
 * drives the blinking. The lists hold plain pointers, so an element must be forgotten here before
 * it is destroyed.
 */
#include "CompilePass.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "ElementCore.h"
#include "Terminal.h"
#include "Trace.h"

namespace melvort {
namespace {

std::string ChannelText(const TIntList& channels) {
    std::string text;
    for (int32_t c : channels) {
        text += std::to_string(c);
        text += ' ';
    }
    return text;
}

}  // namespace

void TCompilePass::CompileAll() {
    TDecodeLockGuard lock(terminal_.DecodeLock());
    // Compiling only adds entries, so without this an element would stay listed under channels its
    // input no longer names.
    terminal_.ClearReaders();
    terminal_.ClearWriters();
    elements_.ForEachElement([this](TKXElementCore& element) { Compile(element); });
    RebuildDisplayList();
}

void TCompilePass::Compile(TKXElementCore& element) {
    translator_.Translate(element);
    // An element that failed gets no channel entries, yet it can still be in the display list,
    // which depends on InDisplayList alone.
    if (element.CompiledOk) {
        EnterInLists(element);
    }
}

void TCompilePass::EnterInLists(TKXElementCore& element) {
    switch (element.InputKind) {
        case kNumericInput:
            for (int32_t c : element.Channels) {
                terminal_.AddReader(c, &element);
            }
            if (TraceEnabled()) {
                Trace("Channeldependencies: ", ChannelText(element.Channels));
            }
            break;
        case kStringInput:
            // front() needs at least one channel, so a string input marked as compiled must have
            // one.
            terminal_.AddReader(element.Channels.front(), &element);
            if (TraceEnabled()) {
                Trace("Channeldependency: ", std::to_string(element.Channels.front()));
            }
            break;
        case kOutput:
            terminal_.AddWriter(element.OutChannel, &element);
            break;
        case kInputOutput:
            for (int32_t c : element.Channels) {
                terminal_.AddReader(c, &element);
            }
            break;
        default:
            break;
    }
}

void TCompilePass::RebuildDisplayList() {
    displayList_.clear();
    elements_.ForEachElement([this](TKXElementCore& element) {
        if (element.InDisplayList) {
            displayList_.push_back(&element);
        }
    });
}

void TCompilePass::RefreshTick() {
    Refresh(false);
}

void TCompilePass::RefreshEverything() {
    Refresh(true);
}

void TCompilePass::Refresh(bool everything) {
    // Decided before the callbacks and the walk, so OnStep() already holds for this tick inside
    // them. A full refresh uses up a due step too.
    onStep_ = TakeStep();
    if (OnTickStart) {
        OnTickStart();
    }
    for (TKXElementCore* element : displayList_) {
        if (element->Changed() &&
            (everything || ((onStep_ || !element->StepTicksOnly) && element->WantsTick()))) {
            element->UpdateDisplay();
        }
    }
    if (OnTickEnd) {
        OnTickEnd();
    }
    if (onStep_) {
        Blink();
    }
}

int64_t TCompilePass::Now() const {
    return NowMs ? NowMs()
                 : std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
}

int64_t TCompilePass::MsToNextStep() const {
    if (!stepsStarted_) {
        return kBlinkPeriodMs;
    }
    return std::max<int64_t>(0, nextStepMs_ - Now());
}

bool TCompilePass::TakeStep() {
    const int64_t now = Now();
    // Half a tick of slack: a timer that fires a little early still steps at 400 ms, and
    // at a short tick the step falls on the tick nearest to it.
    if (stepsStarted_ && now + tickIntervalMs_ / 2 < nextStepMs_) {
        return false;
    }
    // Steps follow each other 400 ms apart, so the rhythm does not drift by the rounding of
    // the tick; after a pause (no ticks while disconnected) it starts anew.
    const bool behind = !stepsStarted_ || now - nextStepMs_ >= kBlinkPeriodMs;
    // With a step due at 1000 and a 100 ms tick, a tick at 960 counts (960 + 50 >= 1000) and the
    // next is due at 1400, not 1360. A tick at 1500 is 500 late, so the next is due at 1900.
    nextStepMs_ = (behind ? now : nextStepMs_) + kBlinkPeriodMs;
    stepsStarted_ = true;
    return true;
}

void TCompilePass::Blink() {
    blinkOn_ = !blinkOn_;
    if (OnBlink) {
        OnBlink(blinkOn_);
    }
}

void TCompilePass::Forget(TKXElementCore* element) {
    // Held across the whole removal, as in CompileAll, because the channel lists are shared with
    // the decoding side.
    TDecodeLockGuard lock(terminal_.DecodeLock());
    auto drop = [element](auto& list) {
        list.erase(std::remove(list.begin(), list.end(), element), list.end());
    };
    for (TKanal& k : terminal_.Kanal) {
        drop(k.Readers);
        drop(k.Writers);
    }
    drop(displayList_);
    element->ReaderMark = {};
    element->WriterMark = {};
}

}  // namespace melvort
