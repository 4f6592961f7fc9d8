// Opening large panels: 1,000, 4,000 and 10,000 numeric displays, as many on a sheet as it holds,
// in edit mode as after "Öffnen", until the window is usable (laid out and painted once); then one
// repaint of the edit page with all of them, as every drag or mark causes. Last, files of 10 MB
// of sheets, LEDs and time charts, which a panel's bounds cut down: aim 10 s and 1 GB each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "BenchSummary.h"
#include "DisplayGridFile.h"
#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "elements/PanelBounds.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

void BM_OpenProject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = bench::WriteDisplayGrid(dir, count);
    TMainForm form;
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    bench::Samples opens;
    for (auto _ : state) {
        opens.seconds.push_back(bench::Seconds([&] {
            form.Files().OpenFile(path);
            QApplication::processEvents();
        }));
    }
    size_t opened = 0;
    for (const TSheet* sheet : WS().SheetList) {
        opened += sheet->Elements.size();
    }
    if (static_cast<int>(opened) != count) {
        state.SkipWithError("the project did not open whole");
    }
    state.counters["elements"] = count;
    state.counters["cpu_s_min"] = opens.Min();
    state.counters["us_per_element"] = opens.Min() * 1e6 / count;
    if (count == 10000) {
        bench::SummaryLine(
            "Open 10 000 displays on the edit page",
            bench::Format("%.2f", opens.Min()) + bench::Format(" / %.2f s", opens.Median()), "-",
            "-", "<= 3 s", opens.Median() <= 3);
    }
}
// Each round after the first also closes the project before.
BENCHMARK(BM_OpenProject)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_EditPageRepaint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = bench::WriteDisplayGrid(dir, count);
    TMainForm form;
    form.resize(1200, 800);
    form.show();
    form.Files().OpenFile(path);
    QApplication::processEvents();
    for (auto _ : state) {
        form.repaint();
    }
    state.counters["elements"] = count;
}
BENCHMARK(BM_EditPageRepaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The process's peak resident memory since the last reset, in MB.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct LargeFile {
    const char* name;
    std::string unit;
};

std::string FullSheetOfCharts() {
    std::string text = "KXSHEET\r\n";
    for (size_t i = 0; i < TPanelBounds::kMaxElementsPerSheet; ++i) {
        text += "KXTIMECHART\r\n";
    }
    return text;
}

const LargeFile kLargeFiles[] = {
    {"sheets", "KXSHEET\r\n"},
    {"LEDs", "KXLED\r\n"},
    {"time charts", "KXTIMECHART\r\n"},
    {"sheets of 4000 time charts", FullSheetOfCharts()},
};

// Opening the file until the window has painted once, in wall seconds (what the user waits
// for), and the peak memory of the process meanwhile.
void BM_OpenTenMegabytes(benchmark::State& state) {
    const LargeFile& file = kLargeFiles[state.range(0)];
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("gross.melv");
    {
        std::string text;
        while (text.size() + file.unit.size() <= 10u * 1024 * 1024) {
            text += file.unit;
        }
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(text.data(), static_cast<qint64>(text.size()));
        }
    }
    TMainForm form;
    form.ShowMessage = [](const QString&) {};
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    double wall = 0;
    double peak = 0;
    for (auto _ : state) {
        form.Files().NewProject();
        QApplication::processEvents();
        ResetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        form.Files().OpenFile(path);
        QApplication::processEvents();
        form.repaint();
        wall = std::max(wall, clock.elapsed() / 1000.0);
        peak = std::max(peak, PeakMegabytes());
    }
    state.counters["wall_s"] = wall;
    state.counters["peak_MB"] = peak;
    bench::SummaryLine(std::string("Open 10 MB of ") + file.name,
                       bench::Format("%.2f s", wall) + bench::Format(", %.0f MB", peak), "-", "-",
                       "<= 10 s, <= 1024 MB", wall <= 10 && peak <= 1024);
}
BENCHMARK(BM_OpenTenMegabytes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
