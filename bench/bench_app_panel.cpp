// The panel editor at scale: opening a project of 500 numeric displays on 5 sheets, and one
// refresh tick that repaints 500 changed displays, all of them on screen, on the run page and
// on the edit page, against 500 plain labels given their new texts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchSummary.h"
#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "core/CompilePass.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/Sheet.h"
#include "elements/TabBar.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"

namespace melvort {
namespace {

// Measures the panel editor on projects written here: a helper builds displays in a temporary
// TMainForm and saves them, and the benchmark loads that file into a form of its own. The open
// benchmark times loading plus one pass of the event loop. The two tick benchmarks share
// RefreshTick500 and differ only in the page selected; each round sets a new value, times tick and
// painting separately, then gives the same value to plain labels as the baseline. Elements are
// reached through WS(), so a form exists before they are created or walked.
constexpr int kSheets = 5;
constexpr int kPerSheet = 100;

// Builds the panel in a window and saves it; returns the file name.
QString MakeProject(const QTemporaryDir& dir) {
    TMainForm form;
    for (int s = 0; s < kSheets; ++s) {
        // A new form already has its first sheet, so tabs are added for s = 1 to 4 only. The added
        // tab is selected before the loop below, as ElemCreate is told no sheet.
        if (s > 0) {
            form.TabStrip->AddTab();
            form.TabStrip->SelectTab(s);
        }
        for (int i = 0; i < kPerSheet; ++i) {
            TKXElement* e = WS().Classes.Find("KXNUMERICDISP")->ElemCreate();
            // Gives sources from "#1*2+1" to "#500*2+1": with s = 4 and i = 99 the number is 1 +
            // 499 % 900 = 500, so no two displays share one.
            e->SetSource('#' + std::to_string(1 + (s * kPerSheet + i) % 900) + "*2+1");
            e->SetDenom("Anzeige " + std::to_string(i));
            e->SetLeft((i % 5) * 205);
            e->SetTop((i / 5) * 55);
        }
    }
    const QString path = QDir(dir.path()).filePath("gross.melv");
    // Answers the question for a file name, so SaveProjectAs can run with nobody at the screen; it
    // has to be set before that call.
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

// 500 displays on one sheet in a grid of 25 x 20 that the window shows whole.
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kCellWidth = 56;
constexpr int kCellHeight = 42;
// 25 x 56 + 120 = 1520 wide and 20 x 42 + 200 = 1040 high: the grid itself takes 1400 x 840, the
// rest is room for what surrounds the sheet.
const QSize kWindowSize(kColumns* kCellWidth + 120, kRows* kCellHeight + 200);

QString MakeGridProject(const QTemporaryDir& dir) {
    TMainForm form;
    for (int i = 0; i < kColumns * kRows; ++i) {
        TKXElement* e = WS().Classes.Find("KXNUMERICDISP")->ElemCreate();
        e->SetSource('#' + std::to_string(1 + i) + "*2+1");
        e->SetLeft((i % kColumns) * kCellWidth);
        e->SetTop((i / kColumns) * kCellHeight);
        e->SetWidth(kCellWidth - 2);
        e->SetHeight(kCellHeight - 2);
        e->SetFrameWidth(2);
    }
    const QString path = QDir(dir.path()).filePath("raster.melv");
    form.Files().AskSaveFile = [path] { return path; };
    form.Files().SaveProjectAs();
    return path;
}

int VisibleElements() {
    int visible = 0;
    // isVisible alone stays true for a widget clipped away by its parent, so the visible region
    // has to be non-empty too. An element that is no TKXElement gives a null cast and counts 0.
    WS().ForEachElement([&visible](TKXElementCore& e) {
        const auto* w = dynamic_cast<const TKXElement*>(&e);
        visible += w != nullptr && w->isVisible() && !w->visibleRegion().isEmpty() ? 1 : 0;
    });
    return visible;
}

// 500 plain labels at the displays' places, given their texts as the displays are.
class LabelPanel {
  public:
    LabelPanel() {
        window_.resize(kWindowSize);
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* label = new QLabel(&window_);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = label->font();
            font.setPointSize(16);
            label->setFont(font);
            // 50 x 36, the area left inside a 54 x 40 display once its frame of 2 is taken off on
            // each side.
            label->setGeometry((i % kColumns) * kCellWidth + 2, (i / kColumns) * kCellHeight + 2,
                               kCellWidth - 6, kCellHeight - 6);
            labels_.push_back(label);
        }
        window_.show();
        QApplication::processEvents();
    }
    void Tick(double v) {
        const QString text = QString::number(v, 'f', 2).replace('.', ',');
        for (QLabel* label : labels_) {
            label->setText(text);
        }
        QApplication::processEvents();
    }

  private:
    QWidget window_;
    // Not owners: window_ is the parent of the labels and deletes them.
    std::vector<QLabel*> labels_;
};

// One tick with 500 changed displays on the given page, interleaved with the label panel.
void RefreshTick500(benchmark::State& state, bool editPage) {
    QTemporaryDir dir;
    const QString path = MakeGridProject(dir);
    TMainForm form;
    form.resize(kWindowSize);
    form.show();
    form.Files().OpenFile(path);
    form.CompilePass().CompileAll();
    form.ModeBar->SelectTab(editPage ? TPageBand::kEdit : TPageBand::kRun);
    QApplication::processEvents();
    const int visible = VisibleElements();
    LabelPanel labels;
    double v = 0;
    bench::Samples program;
    bench::Samples ticks;
    bench::Samples paints;
    bench::Samples baseline;
    for (auto _ : state) {
        for (int round = 0; round < 40; ++round) {
            // Steps of 1.25 give a different two-decimal text in each round, from 1,25 up to 50,00
            // in round 40; setting the value stays outside the timed calls.
            v += 1.25;
            WS().ForEachElement([v](TKXElementCore& e) { e.SetValue(v); });
            const double tick = bench::Seconds([&] { form.CompilePass().RefreshTick(); });
            // The repaint the tick asked for.
            const double paint = bench::Seconds([] { QApplication::processEvents(); });
            // Summed per round, because the median of the sums need not equal the sum of the two
            // medians.
            program.seconds.push_back(tick + paint);
            ticks.seconds.push_back(tick);
            paints.seconds.push_back(paint);
            baseline.seconds.push_back(bench::Seconds([&] { labels.Tick(v); }));
        }
    }
    const double ms = program.Min() * 1e3;
    const double median = program.Median() * 1e3;
    const double base = baseline.Min() * 1e3;
    state.counters["visible"] = visible;
    state.counters["ms_min"] = ms;
    state.counters["ms_median"] = median;
    state.counters["labels_ms_min"] = base;
    state.counters["tick_ms_median"] = ticks.Median() * 1e3;
    state.counters["paint_ms_median"] = paints.Median() * 1e3;
    state.counters["ratio"] = ms / base;
    // The ratio compares fastest round with fastest round, while the verdict takes the median and
    // also asks for all 500 displays on screen, since hidden ones would make a tick look cheap.
    bench::SummaryLine(editPage ? "Refresh tick, 500 visible changed, edit page"
                                : "Refresh tick, 500 visible changed, run page",
                       bench::Format("%.2f", ms) + " / " + bench::Format("%.2f ms", median),
                       bench::Format("labels %.2f ms", base), bench::Format("%.2f", ms / base),
                       "<= 3 ms (" + std::to_string(visible) + " visible)",
                       median <= 3 && visible == kColumns * kRows);
}

void BM_RefreshTick500Changed(benchmark::State& state) {
    RefreshTick500(state, false);
}
// One iteration, as RefreshTick500 runs its 40 rounds inside it. The time the library reports
// covers all rounds and the labels too; the cost of one tick is in the counters.
BENCHMARK(BM_RefreshTick500Changed)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RefreshTick500ChangedEditPage(benchmark::State& state) {
    RefreshTick500(state, true);
}
BENCHMARK(BM_RefreshTick500ChangedEditPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
