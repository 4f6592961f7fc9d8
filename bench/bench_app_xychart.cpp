// The XY chart at scale: a repaint of a 400 x 400 chart holding a million points, the bytes
// it holds per point, and the CPU share of sampling four curves at 1 kHz with their flushes
// and repaints at the 100 ms refresh.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "BenchSummary.h"
#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "core/PixelTrace.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "instruments/XYChart.h"
#include "instruments/XYPlot.h"

namespace melvort {
namespace {

constexpr int kMillion = 1'000'000;

// An XY chart of 400 x 400 in a shown window, all four curves active.
struct XYFixture {
    TMainForm form;
    TKXXYChart* chart = nullptr;
    uint64_t nextMs = 1;

    XYFixture() {
        form.show();
        chart = static_cast<TKXXYChart*>(WS().Classes.Find(TKXXYChart::SectionName)->ElemCreate());
        chart->SetWidth(400);
        chart->SetHeight(400);
        for (int c = 0; c < TKXXYChart::kCurves; ++c) {
            chart->SetActive(c, true);
        }
        QApplication::processEvents();
    }

    // Lissajous figures, one per curve, as the flushes take them: 1000 rows at a time.
    void Feed(int points) {
        chart->SetPointCount(points);
        for (int i = 0; i < points; ++i) {
            const double t = static_cast<double>(nextMs) * 0.001;
            for (int k = 0; k < 2 * TKXXYChart::kCurves; ++k) {
                chart->InputElement(k)->SetValue(std::sin(t * (1.0 + 0.37 * k) + k));
            }
            chart->Sample(nextMs++);
            if ((i + 1) % 1000 == 0) {
                chart->Flush();
            }
        }
        chart->Flush();
    }
};

// Curve 1 alone, as the aim reads: a million points of one curve.
void BM_XYRepaint400x400With1M(benchmark::State& state) {
    XYFixture f;
    for (int c = 1; c < TKXXYChart::kCurves; ++c) {
        f.chart->SetActive(c, false);
    }
    f.Feed(kMillion);
    bench::Samples rounds;
    for (auto _ : state) {
        rounds.seconds.push_back(bench::Seconds([&] { f.chart->Plot()->replot(); }));
    }
    state.counters["held"] = static_cast<double>(f.chart->Store().Size());
    state.counters["drawn"] = static_cast<double>(f.chart->Plot()->PointsDrawn());
    state.counters["bytes_per_point"] = static_cast<double>(f.chart->Store().MemoryBytes()) /
                                        static_cast<double>(f.chart->Store().Size());
    const double ms = rounds.Median() * 1000;
    bench::SummaryLine("XY chart repaint 400x400, 1M points", bench::Format("%.2f ms", ms), "-",
                       "-", "<= 20 ms", ms <= 20);
}
BENCHMARK(BM_XYRepaint400x400With1M)->Unit(benchmark::kMillisecond)->Iterations(30);

// The thinning alone, without the painter: what a repaint costs before it draws.
void BM_XYTraceOneCurve1M(benchmark::State& state) {
    XYFixture f;
    f.Feed(kMillion);
    TPixelFrame frame;
    frame.XMin = -1.1;
    frame.XMax = 1.1;
    frame.YMin = -1.1;
    frame.YMax = 1.1;
    frame.Width = 360;
    frame.Height = 360;
    TPixelTrace trace;
    for (auto _ : state) {
        TracePixels(f.chart->Store(), 0, frame, trace);
    }
    state.counters["kept"] = static_cast<double>(trace.PointCount());
}
BENCHMARK(BM_XYTraceOneCurve1M)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with all four curves of a million rows in view.
void BM_XYRepaint400x400FourCurves1M(benchmark::State& state) {
    XYFixture f;
    f.Feed(kMillion);
    for (auto _ : state) {
        f.chart->Plot()->replot();
    }
    state.counters["drawn"] = static_cast<double>(f.chart->Plot()->PointsDrawn());
    state.counters["bytes_per_row"] = static_cast<double>(f.chart->Store().BytesPerRow());
}
BENCHMARK(BM_XYRepaint400x400FourCurves1M)->Unit(benchmark::kMillisecond)->Iterations(10);

double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A device thread that gives the eight inputs new values every millisecond, as a receive
// thread does.
class TFeeder {
  public:
    explicit TFeeder(TKXXYChart* chart)
        : thread_([this, chart] {
              for (uint64_t ms = 0; !stop_.load(); ++ms) {
                  for (int k = 0; k < 2 * TKXXYChart::kCurves; ++k) {
                      chart->InputElement(k)->SetValue(
                          std::sin(static_cast<double>(ms) * 0.01 + k));
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~TFeeder() {
        stop_.store(true);
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The process's CPU share over `seconds` while the refresh flushes and repaints every 100 ms.
double ShareWhileRefreshing(TKXXYChart* chart, int seconds) {
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = ProcessCpuSeconds();
    while (wall.elapsed() < seconds * 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        chart->Flush();
        QApplication::processEvents();
    }
    return (ProcessCpuSeconds() - cpu0) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

// Four curves whose inputs change every millisecond, sampled by the sampling thread every
// millisecond, flushed and repainted every 100 ms, holding the newest 10 000 points: the
// process's CPU share, against the same device feeding a chart that does not record,
// interleaved in rounds of 3 s.
void BM_XYSampleAndFlushFourCurvesAt1kHz(benchmark::State& state) {
    XYFixture f;
    f.chart->SetPointCount(10'000);
    bench::Samples recording;
    bench::Samples idle;
    size_t rows = 0;
    TFeeder feeder(f.chart);
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            f.chart->StreamStart();
            // The panel's periods stop at 10 ms; the sampler itself takes any interval.
            f.chart->Timer().SetInterval(1);
            recording.seconds.push_back(ShareWhileRefreshing(f.chart, 3));
            f.chart->StreamStop();
            rows = f.chart->Store().Size();
            idle.seconds.push_back(ShareWhileRefreshing(f.chart, 3));
        }
    }
    const double share = recording.Median() - idle.Median();
    state.counters["cpu_share_pct"] = share * 100;
    state.counters["with_device_pct"] = recording.Median() * 100;
    state.counters["device_alone_pct"] = idle.Median() * 100;
    state.counters["rows_held"] = static_cast<double>(rows);
    bench::SummaryLine("XY chart 4 curves sampled at 1 kHz, flush 100 ms",
                       bench::Format("%.1f %% of a core", share * 100),
                       bench::Format("%.1f %% device", idle.Median() * 100), "-", "(figure)", true);
}
BENCHMARK(BM_XYSampleAndFlushFourCurvesAt1kHz)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
