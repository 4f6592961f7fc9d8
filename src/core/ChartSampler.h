#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CompareTimer.h"
#include "core/SampleExchange.h"

namespace melvort {

class TKXElementCore;
class TTickDemand;

// The sampling of a chart: a thread that takes the current values of the chart's inputs once
// per period as a row (time, value 1, ... value n) into a double buffer, which the
// user-interface thread takes at the refresh tick. A chart that never records costs no thread
// and no room for samples. The line breaks where no data came: after a reconnect a break row
// (all values NaN) comes first, so two runs are not joined, and while the device is lost one
// break row is taken and then only the time counts. While no input changes the thread
// sleeps; the ticks due meanwhile repeat the last sample's values at their times and are
// taken at the latest by the next Take. A replay drives the ticks with the recording's time,
// and its start or jump drops what was taken.
class TChartSampler {
  public:
    // Rows of `values` values after the time; the period until the first Start.
    TChartSampler(size_t values, double period);
    // Stops the sampling thread and waits for it.
    ~TChartSampler();
    TChartSampler(const TChartSampler&) = delete;
    TChartSampler& operator=(const TChartSampler&) = delete;

    // Before the first Start; value i comes from inputs[i], a missing one is 0.
    void SetInputs(std::vector<const TKXElementCore*> inputs);

    // The tick handler of the sampling thread, public so that tests can sample without it.
    void Sample(uint64_t elapsedMs);
    // The same for a tick while the sampler rests: the last sample's values again.
    void Repeat(uint64_t elapsedMs);
    // Any input's value changed: a resting sampler takes samples again. Receive thread.
    void InputChanged();

    // User-interface thread: the rows taken since the last Take (a resting sampler's repeats
    // included) and the recorded time. When
    // `Cleared`, a replay dropped what came before and the chart clears its view first.
    struct TTaken {
        const std::vector<double>* Rows = nullptr;
        double Recorded = 0;
        bool Cleared = false;
    };
    TTaken Take();

    // Connect: the thread samples at `period` and marks `demand` (may be null) at the first
    // row after a rest and at a break, for a refresh tick that runs only when something came;
    // disconnect: it rests.
    void Start(double period, TTickDemand* demand = nullptr);
    void Stop();
    void DeviceLost();
    void DeviceBack();
    // "Werte löschen": time 0 is now, the waiting rows go (a replay's time goes on).
    void Reset();
    // How much recording a replay's jump plays again for this chart.
    void SetReplayWindow(double seconds);

    TCompareTimer& Timer() { return *timer_; }
    const TSampleExchange& Exchange() const { return exchange_; }

  private:
    // A tick's row: the inputs' values read now (`fresh`) or the last ones again. Under the
    // timer's lock, in the sampling thread or at a Take.
    void TakeSample(uint64_t elapsedMs, bool fresh);
    void PushBreak(double time, double period);
    void MarkTickDemand();
    // Replay thread, under the timer's lock: a replay started or jumped; the samples go.
    void ClearForReplay(uint64_t startMs);

    TSampleExchange exchange_;
    std::vector<const TKXElementCore*> inputs_;
    std::vector<double> row_;  // under the timer's lock: the last sample taken
    std::vector<double> breakRow_;
    // Set by the user-interface thread, read by the sampling thread.
    std::atomic<bool> deviceLost_{false};
    std::atomic<bool> breakNext_{false};
    std::atomic<double> runningPeriod_;
    std::atomic<TTickDemand*> tickDemand_{nullptr};
    // Sampling thread (and Reset under the timer's lock): a row was taken since the reset,
    // and the last thing taken was a break.
    bool sampled_ = false;
    bool inGap_ = false;
    // The last row took the inputs' values (not a repeat): the tick demand was marked then.
    bool lastFresh_ = false;
    double lastSampleTime_ = 0;
    // Set with the samples dropped for a replay; the next take says so.
    std::atomic<bool> clearPending_{false};
    std::atomic<uint64_t> replayWindowMs_{0};
    // Last: created once everything it reads exists, destroyed (joined) first.
    std::unique_ptr<TCompareTimer> timer_;
};

}  // namespace melvort
