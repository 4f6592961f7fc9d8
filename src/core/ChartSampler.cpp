#include "ChartSampler.h"

#include <cmath>
#include <limits>

#include "core/ElementCore.h"
#include "core/ReplayTimeline.h"
#include "core/TickDemand.h"

namespace melvort {
namespace {

uint32_t IntervalMs(double period) {
    return static_cast<uint32_t>(std::lround(period * 1000));
}

}  // namespace

TChartSampler::TChartSampler(size_t values, double period)
    : exchange_(values + 1),
      row_(values + 1, 0.0),
      breakRow_(values + 1, std::numeric_limits<double>::quiet_NaN()),
      runningPeriod_(period) {
    timer_ = std::make_unique<TCompareTimer>(IntervalMs(period),
                                             [this](uint64_t elapsed) { Sample(elapsed); });
    // While no input changes the sampler sleeps; its samples are repeated at the take.
    timer_->SetRepeatHandler([this](uint64_t elapsed) { Repeat(elapsed); });
    TReplayTimeline::Instance().Attach(*timer_, replayWindowMs_,
                                       [this](uint64_t startMs) { ClearForReplay(startMs); });
}

TChartSampler::~TChartSampler() {
    TReplayTimeline::Instance().Detach(*timer_);
    timer_.reset();
}

void TChartSampler::SetInputs(std::vector<const TKXElementCore*> inputs) {
    inputs_ = std::move(inputs);
}

void TChartSampler::SetReplayWindow(double seconds) {
    replayWindowMs_.store(static_cast<uint64_t>(std::llround(seconds * 1000)),
                          std::memory_order_relaxed);
}

void TChartSampler::ClearForReplay(uint64_t startMs) {
    exchange_.Clear();
    // The recorded time is the recording's, so the window pages to the replay's place.
    lastSampleTime_ = static_cast<double>(startMs) / 1000.0;
    exchange_.AddTime(lastSampleTime_);
    sampled_ = false;
    inGap_ = false;
    clearPending_.store(true, std::memory_order_release);
}

void TChartSampler::Sample(uint64_t elapsedMs) {
    TakeSample(elapsedMs, true);
}

void TChartSampler::Repeat(uint64_t elapsedMs) {
    TakeSample(elapsedMs, false);
}

void TChartSampler::InputChanged() {
    timer_->Stir();
}

// Every input's value is read whole (an atomic double).
void TChartSampler::TakeSample(uint64_t elapsedMs, bool fresh) {
    const double time = static_cast<double>(elapsedMs) / 1000.0;
    lastSampleTime_ = time;
    const double period = runningPeriod_.load(std::memory_order_relaxed);
    const bool reconnected = breakNext_.exchange(false, std::memory_order_acquire);
    if (deviceLost_.load(std::memory_order_acquire)) {
        // The input still holds the last value, which no device sends any more.
        if (sampled_ && !inGap_) {
            PushBreak(time, period);
        } else {
            exchange_.AddTime(period);
        }
        inGap_ = true;
        return;
    }
    if (reconnected && sampled_ && !inGap_) {
        PushBreak(time, 0);
    }
    inGap_ = false;
    row_[0] = time;
    for (size_t i = 0; fresh && i + 1 < row_.size(); ++i) {
        row_[i + 1] = i < inputs_.size() ? inputs_[i]->Value() : 0.0;
    }
    exchange_.Push(row_.data(), period);
    if (timer_->Driven()) {
        exchange_.SetRecordedTime(time);
    }
    sampled_ = true;
    // While the inputs keep changing, each row follows a decoded batch, whose mark brings a
    // tick within a period: a mark of its own would add a wake-up at the sampler's phase for
    // every row. The first row after a rest (a slow device) is marked, so it is not left
    // for the next 400 ms step; the repeats of a resting sampler bring nothing new.
    if (fresh && !lastFresh_) {
        MarkTickDemand();
    }
    lastFresh_ = fresh;
}

void TChartSampler::MarkTickDemand() {
    if (TTickDemand* demand = tickDemand_.load(std::memory_order_acquire)) {
        demand->Mark();
    }
}

void TChartSampler::PushBreak(double time, double period) {
    breakRow_[0] = time;
    exchange_.Push(breakRow_.data(), period);
    inGap_ = true;
    lastFresh_ = false;
    MarkTickDemand();
}

TChartSampler::TTaken TChartSampler::Take() {
    // A resting sampler owes the samples since its last one; they reach this take.
    timer_->CatchUp();
    // Under the timer's lock a replay's clear and the rows after it are taken together.
    TTaken taken;
    timer_->WithLock([&] {
        taken.Cleared = clearPending_.exchange(false, std::memory_order_acq_rel);
        taken.Rows = &exchange_.Take();
        taken.Recorded = exchange_.RecordedTime();
    });
    return taken;
}

void TChartSampler::Reset() {
    // Under the timer's lock no tick runs, so no sample of the old time base slips through.
    timer_->Reset([this] {
        exchange_.Clear();
        if (timer_->Driven()) {
            // A replay's time goes on: the window stays at the recording's place.
            exchange_.AddTime(lastSampleTime_);
        }
        sampled_ = false;
        inGap_ = false;
    });
}

void TChartSampler::Start(double period, TTickDemand* demand) {
    tickDemand_.store(demand, std::memory_order_release);
    // The room for samples is taken when the chart first records, not when it is created.
    exchange_.Reserve();
    runningPeriod_.store(period, std::memory_order_relaxed);
    timer_->SetInterval(IntervalMs(period));
    deviceLost_.store(false, std::memory_order_release);
    // The time stood still while disconnected; the line must not join the two runs.
    breakNext_.store(true, std::memory_order_release);
    timer_->SetActive(true);
}

void TChartSampler::Stop() {
    timer_->SetActive(false);
}

void TChartSampler::DeviceLost() {
    deviceLost_.store(true, std::memory_order_release);
}

void TChartSampler::DeviceBack() {
    deviceLost_.store(false, std::memory_order_release);
}

}  // namespace melvort
