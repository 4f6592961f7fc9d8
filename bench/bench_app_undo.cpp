// Undo and redo on a large panel: 1,000 numeric displays on one sheet, in edit mode. One step
// is a display moved with an arrow key; undo and redo each take a snapshot of the project (to
// catch changes nobody announced), compare it and rebuild what differs, and the window is
// painted. The baseline is what rebuilding everything would cost: opening the same project.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>

#include "BenchSummary.h"
#include "DisplayGridFile.h"
#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "app/UndoControl.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/Sheet.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

constexpr int kCount = 1000;

// The form with the project open and one display in the middle marked.
struct OpenPanel {
    OpenPanel() : path(bench::WriteDisplayGrid(dir, kCount)) {
        form.resize(1200, 800);
        form.show();
        form.Files().OpenFile(path);
        QApplication::processEvents();
        TKXElement* middle = WS().CurrentSheet->Elements.at(kCount / 2);
        MarkElement(middle->EditComp());
    }
    void MoveMarked() {
        EditKeyDown(Qt::Key_Down, {});
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString path;
    TMainForm form;
};

void BM_UndoRedoOneStep1000(benchmark::State& state) {
    OpenPanel panel;
    TUndoControl& history = panel.form.Undo();
    bench::Samples undo;
    bench::Samples redo;
    bench::Samples rebuild;
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            panel.MoveMarked();
            undo.seconds.push_back(bench::Seconds([&] {
                history.Undo();
                QApplication::processEvents();
            }));
            redo.seconds.push_back(bench::Seconds([&] {
                history.Redo();
                QApplication::processEvents();
            }));
        }
        rebuild.seconds.push_back(bench::Seconds([&] {
            panel.form.Files().OpenFile(panel.path);
            QApplication::processEvents();
        }));
        MarkElement(WS().CurrentSheet->Elements.at(kCount / 2)->EditComp());
    }
    if (static_cast<int>(WS().CurrentSheet->Elements.size()) != kCount) {
        state.SkipWithError("the panel lost elements");
    }
    const double base = rebuild.Min() * 1e3;
    for (const auto& [name, samples] :
         {std::pair<const char*, bench::Samples*>{"Undo of one move, 1000 displays", &undo},
          {"Redo of one move, 1000 displays", &redo}}) {
        const double ms = samples->Min() * 1e3;
        const double median = samples->Median() * 1e3;
        state.counters[std::string(name).substr(0, 4) + "_ms_median"] = median;
        bench::SummaryLine(name,
                           bench::Format("%.2f", ms) + " / " + bench::Format("%.2f ms", median),
                           bench::Format("reopen %.0f ms", base), bench::Format("%.3f", ms / base),
                           "<= 20 ms", median <= 20);
    }
    state.counters["reopen_ms_min"] = base;
}
BENCHMARK(BM_UndoRedoOneStep1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// What every committed edit costs: the snapshot of the whole project.
void BM_SnapshotOfTheProject1000(benchmark::State& state) {
    OpenPanel panel;
    TUndoControl& history = panel.form.Undo();
    for (auto _ : state) {
        history.Commit();
    }
    state.counters["elements"] = kCount;
}
BENCHMARK(BM_SnapshotOfTheProject1000)->Unit(benchmark::kMillisecond);

// The largest single step: a sheet with 1000 displays deleted and brought back.
void BM_UndoSheetDeletion1000(benchmark::State& state) {
    OpenPanel panel;
    TUndoControl& history = panel.form.Undo();
    panel.form.TabStrip->AddTab();
    history.Commit();
    panel.form.TabStrip->SetMenuTab(0);
    panel.form.TabStrip->TabDelete();
    history.Commit();
    for (auto _ : state) {
        history.Undo();
        QApplication::processEvents();
        state.PauseTiming();
        history.Redo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["elements"] = kCount;
}
BENCHMARK(BM_UndoSheetDeletion1000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
