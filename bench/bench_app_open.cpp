// Opening large panels: 1,000, 4,000 and 10,000 numeric displays, as many on a sheet as it holds,
// in edit mode as after "Öffnen", until the window is usable (laid out and painted once); then one
// repaint of the edit page with all of them, as every drag or mark causes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>

#include "BenchSummary.h"
#include "DisplayGridFile.h"
#include "app/MainForm.h"
#include "core/NumberText.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"
#include "persistence/ScratchSettings.h"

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

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The benchmarks open and save projects; the user's list of recent ones stays as it is.
    const melvort::TScratchSettings settings;
    melvort::SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
