// Receive path and compile pass of the channel core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

class Sheets : public TElementWalk {
public:
    TKXElementCore& Add(const std::string& source, int kind = kNumericInput) {
        auto e = std::make_unique<TKXElementCore>();
        e->Source = source;
        e->InputKind = kind;
        e->InDisplayList = true;
        elements.push_back(std::move(e));
        return *elements.back();
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& e : elements) {
            visit(*e);
        }
    }
    std::vector<std::unique_ptr<TKXElementCore>> elements;
};

// Frames, decodes and evaluates "#5F12.3;" as a receive thread does; readers of channel 5.
void BM_FrameDecodeEvaluate(benchmark::State& state) {
    TTerminal terminal;
    Sheets sheets;
    for (int i = 0; i < state.range(0); ++i) {
        sheets.Add("#5*2+1");
    }
    TCompilePass(terminal, sheets).CompileAll();
    TKXPort port;
    TSerialFramer framer(terminal, &port, nullptr);
    const std::string command = "#5F12.3;";
    for (auto _ : state) {
        framer.Feed(command.data(), command.size());
    }
    benchmark::DoNotOptimize(sheets.elements[0]->Value());
    state.SetItemsProcessed(state.iterations());
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameDecodeEvaluate)->Arg(1)->Arg(10);

// The same commands in UDP datagrams of 20 commands each.
void BM_DatagramDecodeEvaluate(benchmark::State& state) {
    TTerminal terminal;
    Sheets sheets;
    sheets.Add("#5*2+1");
    TCompilePass(terminal, sheets).CompileAll();
    TKXPort port;
    TDatagramFramer framer(terminal, &port, nullptr);
    std::string datagram;
    for (int i = 0; i < 20; ++i) {
        datagram += "#5F12.3;";
    }
    for (auto _ : state) {
        framer.Frame(datagram.data(), datagram.size());
    }
    state.counters["commands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DatagramDecodeEvaluate);

// CompileAll over 1000 elements with typical inputs.
void BM_CompileAll1000(benchmark::State& state) {
    TTerminal terminal;
    Sheets sheets;
    const char* inputs[] = {"#5+1",          "#3*2+sin(#4)", "#12",    "if(#1>5;1;0)",
                            "max(#1;#2;0)", "(#7-32)/1.8",  "-#4/2",  "sqrt(#8^2+#9^2)"};
    for (int i = 0; i < 1000; ++i) {
        int kind = (i % 10 == 9) ? kOutput : kNumericInput;
        sheets.Add(kind == kOutput ? "#" + std::to_string(100 + i % 800) : inputs[i % 8], kind);
    }
    TCompilePass pass(terminal, sheets);
    for (auto _ : state) {
        pass.CompileAll();
    }
}
BENCHMARK(BM_CompileAll1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
