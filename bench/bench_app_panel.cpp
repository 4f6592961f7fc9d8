// The panel editor at scale: opening a project of 500 numeric displays on 5 sheets, and one
// refresh tick that repaints 500 changed displays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "core/CompilePass.h"
#include "core/NumberText.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/Sheet.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

constexpr int kSheets = 5;
constexpr int kPerSheet = 100;

// Builds the panel in a window and saves it; returns the file name.
QString MakeProject(const QTemporaryDir& dir) {
    TMainForm form;
    for (int s = 0; s < kSheets; ++s) {
        if (s > 0) {
            form.TabStrip->AddTab();
            form.TabStrip->SelectTab(s);
        }
        for (int i = 0; i < kPerSheet; ++i) {
            TKXElement* e = WS().Classes.Find("KXNUMERICDISP")->ElemCreate();
            e->SetSource("#" + std::to_string(1 + (s * kPerSheet + i) % 900) + "*2+1");
            e->SetDenom("Anzeige " + std::to_string(i));
            e->SetLeft((i % 5) * 205);
            e->SetTop((i / 5) * 55);
        }
    }
    const QString path = QDir(dir.path()).filePath("gross.melv");
    form.Files().AskSaveFile = [path] { return path; };
    form.Files().SaveProjectAs();
    return path;
}

void BM_OpenProject500Displays(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = MakeProject(dir);
    TMainForm form;
    form.show();
    for (auto _ : state) {
        form.Files().OpenFile(path);
        // Until the window can be used: everything laid out and painted once.
        QApplication::processEvents();
    }
    state.counters["elements"] = static_cast<double>(kSheets * kPerSheet);
}
BENCHMARK(BM_OpenProject500Displays)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RefreshTick500Changed(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = MakeProject(dir);
    TMainForm form;
    form.show();
    form.Files().OpenFile(path);
    form.CompilePass().CompileAll();
    double v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v += 1.25;
        WS().ForEachElement([v](TKXElementCore& e) { e.SetValue(v); });
        state.ResumeTiming();
        form.CompilePass().RefreshTick();
        // The repaint the tick asked for.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshTick500Changed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    melvort::SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
