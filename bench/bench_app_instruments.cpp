// The painted instruments at scale: one refresh tick that moves 500 gauges, and one that
// moves 500 bar graphs, all visible on one sheet in run mode; and one repaint of a gauge
// from its cached scale.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "GuiBenchMain.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "core/CompilePass.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/Sheet.h"
#include "elements/TabBar.h"
#include "elements/Workspace.h"
#include "instruments/AnalogDisp.h"
#include "instruments/AnalogScale.h"
#include "instruments/Bargraph.h"

namespace melvort {
namespace {

constexpr int kCount = 500;
constexpr int kColumns = 25;

// 500 instruments of one class in a grid on the first sheet, in run mode, shown and painted.
// Returns how many of them are visible.
int FillSheet(TMainForm& form, const char* section, QSize size) {
    form.resize(kColumns * size.width() + 40,
                TMainForm::kSheetAreaTop + (kCount / kColumns) * size.height() + 60);
    form.show();
    for (int i = 0; i < kCount; ++i) {
        TKXElement* e = WS().Classes.Find(section)->ElemCreate();
        e->SetSource('#' + std::to_string(1 + i % 900));
        e->SetLeft((i % kColumns) * size.width());
        e->SetTop((i / kColumns) * size.height());
        e->SetWidth(size.width());
        e->SetHeight(size.height());
    }
    form.ModeBar->SelectTab(TPageBand::kRun);
    form.CompilePass().CompileAll();
    QApplication::processEvents();
    int visible = 0;
    WS().ForEachKXElement([&visible](TKXElement& e) {
        visible += !e.IsSubElement && !e.visibleRegion().isEmpty() ? 1 : 0;
    });
    return visible;
}

void RunTicks(benchmark::State& state, TMainForm& form, double span) {
    double v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v = v >= span ? 0 : v + span / 17;  // a new needle or bar position every tick
        WS().ForEachElement([v](TKXElementCore& e) { e.SetValue(v); });
        state.ResumeTiming();
        form.CompilePass().RefreshTick();
        // The repaint the tick asked for.
        QApplication::processEvents();
    }
}

void BM_RefreshTick500Gauges(benchmark::State& state) {
    TMainForm form;
    state.counters["visible"] = FillSheet(form, TKXAnalogDisp::SectionName, QSize(80, 40));
    RunTicks(state, form, 100);
}
BENCHMARK(BM_RefreshTick500Gauges)->Unit(benchmark::kMillisecond);

void BM_RefreshTick500Bargraphs(benchmark::State& state) {
    TMainForm form;
    state.counters["visible"] = FillSheet(form, TKXBargraph::SectionName, QSize(40, 80));
    RunTicks(state, form, 100);
}
BENCHMARK(BM_RefreshTick500Bargraphs)->Unit(benchmark::kMillisecond);

// One paint of a 200 x 40 gauge whose scale layer is cached; the needle moves every time.
void BM_RepaintGaugeFromCache(benchmark::State& state) {
    TMainForm form;
    auto* gauge =
        static_cast<TKXAnalogDisp*>(WS().Classes.Find(TKXAnalogDisp::SectionName)->ElemCreate());
    TAnalogDisp* scale = gauge->Scale();
    QImage target(scale->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&target);
        scale->PaintTo(warm);
    }
    double v = 0;
    for (auto _ : state) {
        v = v >= 100 ? 0 : v + 7;
        scale->SetValue(v);
        QPainter painter(&target);
        scale->PaintTo(painter);
    }
}
BENCHMARK(BM_RepaintGaugeFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
