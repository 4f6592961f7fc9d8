// Receive path and compile pass of the channel core.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSummary.h"

#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

// Times the channel core from received bytes to evaluated elements, and the compilation that has
// to come first. Each benchmark fills an in-memory set of elements and lets a compile pass walk
// it. The receive benchmarks then feed command bytes to a framer that shares the terminal with
// that pass, so elements must be added and compiled before the first byte goes in. A hand-coded
// scanner serves as the yardstick for the serial path, and the last benchmark compares compile
// time per element between a small and a large set.
class Sheets : public TElementWalk {
  public:
    // The vector owns the elements through pointers, so the returned reference stays valid when
    // later calls make the vector grow.
    TKXElementCore& Add(const std::string& source, int kind = kNumericInput) {
        auto e = std::make_unique<TKXElementCore>();
        e->Source = source;
        e->InputKind = kind;
        e->InDisplayList = true;
        elements.push_back(std::move(e));
        return *elements.back();
    }
    // Visits in the order of adding. The walk is const, yet the visitor may change the elements,
    // because constness of the vector does not reach through unique_ptr.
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
    // Runs once, outside the timed loop, and after all elements are added, since the pass reaches
    // them only through the walk.
    TCompilePass(terminal, sheets).CompileAll();
    TKXPort port;
    TSerialFramer framer(terminal, &port, nullptr);
    const std::string command = "#5F12.3;";
    for (auto _ : state) {
        framer.Feed(command.data(), command.size());
    }
    // Reads the first element, so the benchmark needs an argument of at least 1.
    benchmark::DoNotOptimize(sheets.elements[0]->Value());
    state.SetItemsProcessed(state.iterations());
    // Each Feed carries exactly one whole command, so the iteration count is also the command
    // count; kIsRate divides it by the elapsed time.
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
    // The factor 20 has to match the number of commands put into the datagram above.
    state.counters["commands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DatagramDecodeEvaluate);

// CompileAll over 1000 elements with typical inputs.
void BM_CompileAll1000(benchmark::State& state) {
    TTerminal terminal;
    Sheets sheets;
    const char* inputs[] = {"#5+1",         "#3*2+sin(#4)", "#12",   "if(#1>5;1;0)",
                            "max(#1;#2;0)", "(#7-32)/1.8",  "-#4/2", "sqrt(#8^2+#9^2)"};
    for (int i = 0; i < 1000; ++i) {
        // Every tenth element is an output: i = 9 gives "#109", i = 19 gives "#119". The others
        // take the eight formulas in turn.
        int kind = (i % 10 == 9) ? kOutput : kNumericInput;
        sheets.Add(kind == kOutput ? '#' + std::to_string(100 + i % 800) : inputs[i % 8], kind);
    }
    TCompilePass pass(terminal, sheets);
    for (auto _ : state) {
        pass.CompileAll();
    }
}
BENCHMARK(BM_CompileAll1000)->Unit(benchmark::kMillisecond);

// The input of an output element: one of the channels 100 to 899.
std::string OutputSource(int i) {
    // The channel wraps after 800 elements, so large sets repeat outputs: i = 9 and i = 809 both
    // give "#109".
    std::string source = "#";
    source += std::to_string(100 + i % 800);
    return source;
}

// The hand-written limit of the receive path: memchr from "#" to ";", the channel digits,
// std::from_chars for the number, and the readers' "#5*2+1" coded by hand.
class HandScanner {
  public:
    explicit HandScanner(int readers) : results_(static_cast<size_t>(readers)) {}

    // Keeps nothing between calls: a command cut off at the end of the buffer is dropped, so
    // callers must pass whole commands.
    void Scan(const char* p, const char* end) {
        while (p < end) {
            const char* start = static_cast<const char*>(std::memchr(p, '#', end - p));
            if (start == nullptr) {
                return;
            }
            const char* stop =
                static_cast<const char*>(std::memchr(start + 1, ';', end - start - 1));
            if (stop == nullptr) {
                return;
            }
            const char* q = start + 1;
            int channel = 0;
            // The bound on the channel ends the loop early on long digit runs, so the number
            // cannot overflow: "12345" stops at 1234.
            while (q < stop && *q >= '0' && *q <= '9' && channel < 1000) {
                channel = channel * 10 + (*q++ - '0');
            }
            double value = 0;
            // The channel test keeps the index inside the array, and comparing with stop rejects a
            // command with characters left over after the number, such as "#5F12.3x;".
            if (q < stop && *q == 'F' && channel < 1000 &&
                std::from_chars(q + 1, stop, value).ptr == stop) {
                channels_[static_cast<size_t>(channel)] = value;
                // Every reader is recomputed whatever the channel was; for 12.3 each result
                // becomes 25.6.
                for (double& r : results_) {
                    r = value * 2 + 1;
                }
            }
            // Rejected commands are skipped the same way, so one bad command does not end the
            // scan.
            p = stop + 1;
        }
        benchmark::DoNotOptimize(results_.data());
    }

  private:
    std::array<double, 1000> channels_{};
    std::vector<double> results_;
};

// A 4 KB read of "#5F12.3;" commands: the program's serial framer, decoder and evaluator
// against the hand-written scanner, in alternating rounds.
void BM_ReceivePathVsScanner(benchmark::State& state) {
    const int readers = static_cast<int>(state.range(0));
    // 512 commands of 8 bytes make 4096 bytes, with no command split across two reads.
    constexpr int kCommandsPerRead = 512;
    constexpr int kReadsPerRound = 200;
    constexpr int kRounds = 25;
    TTerminal terminal;
    Sheets sheets;
    for (int i = 0; i < readers; ++i) {
        sheets.Add("#5*2+1");
    }
    TCompilePass(terminal, sheets).CompileAll();
    TKXPort port;
    TSerialFramer framer(terminal, &port, nullptr);
    HandScanner scanner(readers);
    std::string read;
    for (int i = 0; i < kCommandsPerRead; ++i) {
        read += "#5F12.3;";
    }
    bench::Samples program;
    bench::Samples baseline;
    for (auto _ : state) {
        bench::Interleave(
            kRounds,
            [&] {
                for (int r = 0; r < kReadsPerRound; ++r) {
                    framer.Feed(read.data(), read.size());
                }
            },
            [&] {
                for (int r = 0; r < kReadsPerRound; ++r) {
                    scanner.Scan(read.data(), read.data() + read.size());
                }
            },
            program, baseline);
    }
    // The comparison is exact, so the decoded value and the formula must give the very same
    // double. On a mismatch no summary line is written.
    if (sheets.elements[0]->Value() != 12.3 * 2 + 1) {
        state.SkipWithError("wrong value");
        return;
    }
    // One round handles 512 * 200 = 102,400 commands; a round of 0.01 s would thus be 10.24
    // million per second.
    const double commands = static_cast<double>(kCommandsPerRead) * kReadsPerRound;
    const double best = commands / program.Min() / 1e6;
    const double median = commands / program.Median() / 1e6;
    const double baseBest = commands / baseline.Min() / 1e6;
    const double ratio = best / baseBest;
    state.counters["M_per_s_min_time"] = best;
    state.counters["M_per_s_median"] = median;
    state.counters["baseline_M_per_s"] = baseBest;
    state.counters["ratio"] = ratio;
    const std::string figure =
        bench::Format("%.1f", best) + " / " + bench::Format("%.1f", median) + " M/s";
    const std::string base = bench::Format("%.1f M/s", baseBest);
    // The goals differ: one reader is judged relative to the scanner, ten by absolute rate. The
    // else branch names 10 readers in its text, so a new Arg needs its own label.
    if (readers == 1) {
        bench::SummaryLine("Frame+decode+evaluate, 1 reader", figure, base,
                           bench::Format("%.2f", ratio), "ratio >= 0.5", ratio >= 0.5);
    } else {
        bench::SummaryLine("Frame+decode+evaluate, 10 readers", figure, base,
                           bench::Format("%.2f", ratio), ">= 10 M/s", best >= 10);
    }
}
// One iteration is enough because the repetition happens in the rounds inside it.
BENCHMARK(BM_ReceivePathVsScanner)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// CompileAll at 100, 1000 and 10 000 elements: the time per element must not grow.
void BM_CompileAllScaling(benchmark::State& state) {
    const char* inputs[] = {"#5+1",         "#3*2+sin(#4)", "#12",   "if(#1>5;1;0)",
                            "max(#1;#2;0)", "(#7-32)/1.8",  "-#4/2", "sqrt(#8^2+#9^2)"};
    // Builds a fresh terminal and element set for each size, and times only CompileAll, seven
    // times over the same elements.
    auto timeFor = [&](int count) {
        TTerminal terminal;
        Sheets sheets;
        for (int i = 0; i < count; ++i) {
            const int kind = (i % 10 == 9) ? kOutput : kNumericInput;
            sheets.Add(kind == kOutput ? OutputSource(i) : std::string(inputs[i % 8]), kind);
        }
        TCompilePass pass(terminal, sheets);
        bench::Samples samples;
        for (int r = 0; r < 7; ++r) {
            samples.seconds.push_back(bench::Seconds([&] { pass.CompileAll(); }));
        }
        return samples;
    };
    bench::Samples small;
    bench::Samples large;
    for (auto _ : state) {
        small = timeFor(100);
        large = timeFor(10000);
    }
    const double ms = large.Min() * 1e3;
    // Ratio of the times per element: 2.4 ms for 10,000 is 0.24 µs each, 0.02 ms for 100 is 0.2 µs
    // each, so growth is 1.2.
    const double growth = (large.Min() / 10000) / (small.Min() / 100);
    state.counters["ms_10000"] = ms;
    state.counters["ms_10000_median"] = large.Median() * 1e3;
    state.counters["per_element_growth_100_to_10000"] = growth;
    bench::SummaryLine(
        "CompileAll, 10 000 elements",
        bench::Format("%.2f", ms) + " / " + bench::Format("%.2f ms", large.Median() * 1e3),
        "linear from 100", bench::Format("x%.2f", growth), "<= 3 ms, growth <= 1.5",
        ms <= 3 && growth <= 1.5);
}
// Each iteration overwrites both sample sets, so further iterations would leave only the last one
// in the figures.
BENCHMARK(BM_CompileAllScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
