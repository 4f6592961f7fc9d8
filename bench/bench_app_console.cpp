// A device floods the console page with text on channel 0 that holds no line break: a
// feeding thread stands in for the receive thread at a fixed rate of commands per second,
// while the user-interface thread keeps handling its events. Prints the longest turn of the
// event loop (the flushes of the console happen there) and the memory of the process after
// the flood.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "app/ConsoleSheet.h"
#include "persistence/ScratchSettings.h"

namespace melvort {
namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_ConsoleFlood(benchmark::State& state) {
    const int perSecond = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    for (auto _ : state) {
        TCons cons(nullptr);
        cons.resize(800, 600);
        cons.show();
        cons.SetActive(true);
        std::atomic<bool> stop{false};
        std::thread device([&] {
            const std::string text = "S" + std::string(200, 'x');
            auto next = std::chrono::steady_clock::now();
            const auto step = std::chrono::nanoseconds(1'000'000'000LL / perSecond);
            while (!stop.load()) {
                cons.AddText(text);
                next += step;
                std::this_thread::sleep_until(next);
            }
        });
        QElapsedTimer flood;
        flood.start();
        qint64 longest = 0;
        while (flood.elapsed() < seconds * 1000) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longest = std::max(longest, turn.nsecsElapsed());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stop = true;
        device.join();
        QApplication::processEvents();
        state.counters["longest_flush_ms"] = static_cast<double>(longest) / 1e6;
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["view_chars"] = cons.View->document()->characterCount();
    }
}
BENCHMARK(BM_ConsoleFlood)
    ->Args({2000, 10})
    ->Args({100000, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The benchmarks open and save projects; the user's list of recent ones stays as it is.
    const melvort::TScratchSettings settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
