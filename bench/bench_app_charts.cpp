// The time charts at scale: a flush of 100 points into a chart holding 2 million, a repaint
// with 2 million points in view, the memory per stored point and of a 24-hour recording,
// and the tick jitter of the sampling thread at its shortest period.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "core/CompareTimer.h"
#include "core/PointStore.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "instruments/ChartPlot.h"
#include "instruments/TimeChart.h"

namespace melvort {
namespace {

constexpr uint64_t kTwoMillion = 2'000'000;

// A time chart in a shown window, holding `points` samples 10 ms apart.
struct ChartFixture {
    TMainForm form;
    TKXTimeChart* chart = nullptr;
    uint64_t nextMs = 10;

    explicit ChartFixture(uint64_t points) {
        form.show();
        chart = static_cast<TKXTimeChart*>(WS().Classes.Find("KXTIMECHART")->ElemCreate());
        chart->SetPeriod(0.01);
        chart->StreamStart();  // the running period counts the recorded time
        chart->StreamStop();
        Feed(points, 1000);  // as many as one hand-over buffer takes
    }

    void Feed(uint64_t points, uint64_t perFlush) {
        for (uint64_t i = 0; i < points; ++i) {
            chart->SetValue(std::sin(static_cast<double>(nextMs) * 0.0007));
            chart->Sample(nextMs);
            nextMs += 10;
            if ((i + 1) % perFlush == 0) {
                chart->Flush();
            }
        }
        chart->Flush();
    }
};

void BM_FlushHundredInto2M(benchmark::State& state) {
    ChartFixture f(kTwoMillion);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            f.chart->Sample(f.nextMs);
            f.nextMs += 10;
        }
        state.ResumeTiming();
        f.chart->Flush();
    }
    state.counters["stored"] = static_cast<double>(f.chart->Store().RowCount());
}
BENCHMARK(BM_FlushHundredInto2M)->Unit(benchmark::kMicrosecond);

// The same flush followed by the replot it queues (the default 20 s window in view).
void BM_FlushHundredAndReplot(benchmark::State& state) {
    ChartFixture f(kTwoMillion);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            f.chart->Sample(f.nextMs);
            f.nextMs += 10;
        }
        state.ResumeTiming();
        f.chart->Flush();
        f.chart->Plot()->replot();
    }
}
BENCHMARK(BM_FlushHundredAndReplot)->Unit(benchmark::kMicrosecond);

// 300 x 200 chart with every one of 2 million points in view; the view is taken from the
// store again on every repaint, as after a flush or a zoom.
void BM_Repaint300x200With2MInView(benchmark::State& state) {
    ChartFixture f(kTwoMillion);
    f.chart->SetTMax(static_cast<double>(f.nextMs) / 1000.0 + 1);
    f.chart->SetYMin(-1.5);
    f.chart->SetYMax(1.5);
    QApplication::processEvents();
    for (auto _ : state) {
        f.chart->Plot()->MarkDirty();
        f.chart->Plot()->replot();
    }
    state.counters["drawn"] = static_cast<double>(f.chart->Plot()->PointsDrawn());
    state.counters["stored"] = static_cast<double>(f.chart->Store().RowCount());
}
BENCHMARK(BM_Repaint300x200With2MInView)->Unit(benchmark::kMillisecond);

void BM_BytesPerStoredPoint(benchmark::State& state) {
    TPointStore store(1);
    std::vector<double> rows;
    for (uint64_t i = 0; i < kTwoMillion; ++i) {
        rows.push_back(static_cast<double>(i) * 0.01);
        rows.push_back(std::sin(static_cast<double>(i) * 0.001));
    }
    for (auto _ : state) {
        store.Clear();
        store.Append(rows.data(), kTwoMillion);
    }
    state.counters["bytes_per_point"] =
        static_cast<double>(store.MemoryBytes()) / static_cast<double>(store.RowCount());
}
BENCHMARK(BM_BytesPerStoredPoint)->Unit(benchmark::kMillisecond)->Iterations(3);

// 24 hours at 100 samples per second into one curve, fed as the flushes do.
void BM_Memory24HoursAt100PerSecond(benchmark::State& state) {
    const uint64_t samples = 24ull * 3600 * 100;
    size_t bytes = 0, bound = 0, rows = 0, bucket = 0;
    for (auto _ : state) {
        TPointStore store(1);
        std::vector<double> batch;
        for (uint64_t i = 0; i < samples;) {
            batch.clear();
            for (int j = 0; j < 40 && i < samples; ++j, ++i) {
                batch.push_back(static_cast<double>(i) * 0.01);
                batch.push_back(std::sin(static_cast<double>(i) * 0.0001));
            }
            store.Append(batch.data(), batch.size() / 2);
        }
        bytes = store.MemoryBytes();
        bound = store.MemoryBound();
        rows = store.RowCount();
        bucket = store.BucketRows();
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["bound_MiB"] = static_cast<double>(bound) / (1024.0 * 1024.0);
    state.counters["rows_kept"] = static_cast<double>(rows);
    state.counters["bucket_rows"] = static_cast<double>(bucket);
}
BENCHMARK(BM_Memory24HoursAt100PerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sampling thread at 10 ms for 10 s: how far each tick lies from its place on the grid.
void BM_SamplingJitter10ms(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> lateMs;
    for (auto _ : state) {
        std::vector<Clock::time_point> ticks;
        ticks.reserve(1100);
        TCompareTimer timer(10, [&](uint64_t) { ticks.push_back(Clock::now()); });
        timer.SetActive(true);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        timer.SetActive(false);
        timer.Terminate();
        for (size_t i = 1; i < ticks.size(); ++i) {
            const double due = 10.0 * static_cast<double>(i);
            const double at =
                std::chrono::duration<double, std::milli>(ticks[i] - ticks[0]).count();
            lateMs.push_back(at - due);
        }
        state.counters["ticks"] = static_cast<double>(ticks.size());
    }
    std::vector<double> sorted = lateMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double d : lateMs) {
        sum += std::fabs(d);
    }
    state.counters["mean_abs_ms"] = lateMs.empty() ? 0 : sum / static_cast<double>(lateMs.size());
    state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["min_ms"] = sorted.empty() ? 0 : sorted.front();
}
BENCHMARK(BM_SamplingJitter10ms)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
