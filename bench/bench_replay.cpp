// Playing a recording back: full speed into a panel of one reader against the decode path
// alone on the same commands in memory, and a jump on a recording of 1 GB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"
#include "core/RecordingReader.h"
#include "core/ReplayPlayer.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

class OneReader : public TElementWalk {
  public:
    // The compile pass reaches the element through ForEachElement, so source, input kind and
    // display flag have to be set before CompileAll runs; it therefore comes last.
    OneReader() {
        element.Source = "#5";
        element.InputKind = kNumericInput;
        element.InDisplayList = true;
        TCompilePass(terminal, *this).CompileAll();
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        // The walk is const but hands out a mutable reference. The cast is well defined as long as
        // the OneReader itself is not a const object, as with `panel` below.
        visit(const_cast<TKXElementCore&>(element));
    }
    TTerminal terminal;
    TKXElementCore element;
};

// A temporary folder that goes with its files.
class Scratch {
  public:
    Scratch() {
        // mkdtemp writes the unique suffix into the characters it is given, so the name has to be
        // a writable array and not a pointer to a literal.
        char name[] = "/tmp/melvort-bench-replay-XXXXXX";
        if (::mkdtemp(name) != nullptr) {
            folder_ = name;
        }
    }
    // rmdir removes only an empty folder, so the files go first. A name that was handed out but
    // never written merely makes its remove fail.
    ~Scratch() {
        for (const std::string& f : files_) {
            std::remove(f.c_str());
        }
        if (!folder_.empty()) {
            ::rmdir(folder_.c_str());
        }
    }
    bool Ok() const { return !folder_.empty(); }
    // Only notes the path for the destructor and returns it; creating the file is left to the
    // caller.
    std::string File(const std::string& name) {
        files_.push_back(folder_ + "/" + name);
        return files_.back();
    }

  private:
    std::string folder_;
    std::vector<std::string> files_;
};

const char* const kHeader =
    "# Melvort-Mitschnitt 1\n# Programm: Melvort bench\n# Beginn: -\n# Projekt: bench\n"
    "# Schnittstelle 1: UDP\n# Zeit_us\tSchnittstelle\tBefehl\n";

// Writes `count` commands on channel 5, 10 µs apart, in blocks; returns the commands alone.
std::string WriteRecording(const std::string& path, long count, bool keepCommands) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(kHeader, f);
    std::string commands;
    std::string block;
    for (long i = 0; i < count; ++i) {
        // The value repeats after 100000 commands while the time runs on: i = 123456 gives the
        // command "#5F23456,5;" at 1234560 µs on interface 1.
        const std::string command = "#5F" + std::to_string(i % 100000) + ",5;";
        block += std::to_string(i * 10) + "\t1\t" + command + "\n";
        if (keepCommands) {
            commands += command;
        }
        // Flushing above 1 MiB keeps memory flat for a recording of any length; `block` never
        // holds more than that plus one line.
        if (block.size() > (1 << 20)) {
            std::fwrite(block.data(), 1, block.size(), f);
            block.clear();
        }
    }
    // The remainder that never passed the threshold. A short recording is written by this call
    // alone.
    std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    return commands;
}

// Uses the steady clock, so setting the system time during a run cannot distort or reverse a
// measurement.
double WallSeconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReplayFullSpeedAgainstDecode(benchmark::State& state) {
    Scratch scratch;
    if (!scratch.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const long count = 2'000'000;
    const std::string path = scratch.File("replay.melvrec");
    const std::string commands = WriteRecording(path, count, true);
    OneReader panel;
    TKXPort port;
    bench::Samples replay;
    bench::Samples decode;
    for (auto _ : state) {
        // The two paths alternate, so a slow phase of the machine touches both, and the medians of
        // five samples damp outliers. Both feed the same terminal and port, but each run gets a
        // framer of its own.
        for (int r = 0; r < 5; ++r) {
            // Opening the reader and setting up the player lie inside the timed part, so the
            // replay rate carries that cost too.
            replay.seconds.push_back(WallSeconds([&] {
                TRecordingReader reader;
                reader.Open(path);
                TSteadyReplayClock clock;
                TReplayPlayer player(reader, clock);
                player.SetSpeed(0);
                TSerialFramer framer(panel.terminal, &port, nullptr);
                const int64_t last = reader.Duration();
                player.Run([&](std::string_view block) {
                    framer.Feed(block.data(), block.size());
                    // The handler ends the run from inside: once the position reaches the
                    // recording's duration, it stops the player after the block has been fed.
                    if (player.Position() >= last) {
                        player.Stop();
                    }
                });
            }));
            decode.seconds.push_back(WallSeconds([&] {
                TSerialFramer framer(panel.terminal, &port, nullptr);
                // The same blocks a replay hands on: 64 KiB of whole commands.
                size_t at = 0;
                while (at < commands.size()) {
                    size_t end = std::min(commands.size(), at + 64 * 1024);
                    // Extends the block to the next semicolon so that no command is split. From at
                    // = 0 the search starts at byte 65536 and adds at most 11 bytes, the longest
                    // command here. For the last block it starts one byte earlier, on the final
                    // semicolon; starting at the end would find nothing, and npos + 1 is 0.
                    end = commands.find(';', end == commands.size() ? end - 1 : end) + 1;
                    framer.Feed(commands.data() + at, end - at);
                    at = end;
                }
            }));
        }
    }
    // Uses the decoded value, so the compiler cannot treat the work that produced it as unneeded.
    benchmark::DoNotOptimize(panel.element.Value());
    const double replayRate = static_cast<double>(count) / replay.Median();
    const double decodeRate = static_cast<double>(count) / decode.Median();
    state.counters["replay_commands_per_s"] = replayRate;
    state.counters["decode_commands_per_s"] = decodeRate;
    // Both rates share the same count, so the ratio is decode time over replay time. With medians
    // of 0.10 s decoding and 0.16 s replaying it is 0.625 and passes; the limit of 0.5 allows
    // replay twice the time.
    const double ratio = replayRate / decodeRate;
    bench::SummaryLine("Replay full speed, 1 reader, commands/s",
                       bench::Format("%.2f M/s", replayRate / 1e6),
                       bench::Format("decode %.2f M/s", decodeRate / 1e6),
                       bench::Format("%.2f", ratio), "ratio >= 0.5", ratio >= 0.5);
}
// One iteration, because the body repeats its measurements itself; otherwise the library would
// choose the number of rounds.
BENCHMARK(BM_ReplayFullSpeedAgainstDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

// Jumps to 50 random places of a 1 GB recording, each up to the first command there, with
// the file in the page cache and with the cache dropped before each jump.
void BM_ReplayJumpOn1GB(benchmark::State& state) {
    Scratch scratch;
    if (!scratch.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = scratch.File("gross.melvrec");
    // About 23 bytes a line: 44 M lines make 1 GB.
    const long count = 44'000'000;
    // Passing false matters at this size: the collected commands alone would take some 480 MB of
    // memory.
    WriteRecording(path, count, false);
    TRecordingReader reader;
    if (!reader.Open(path)) {
        state.SkipWithError("recording not readable");
        return;
    }
    // This descriptor stays open for the cache advice in the loop. The sync comes first because
    // the kernel does not drop pages that still wait to be written.
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::fdatasync(fd);
    // The fixed seed makes each run jump to the same sequence of places.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> place(0, reader.Duration());
    bench::Samples warm;
    bench::Samples cold;
    bool found = true;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            const int64_t to = place(random);
            TRecordedCommand command;
            warm.seconds.push_back(WallSeconds([&] {
                reader.Seek(to);
                // Next stands before `found` on purpose: the other way round, one failure would
                // short-circuit the later reads and their samples would time the seek alone.
                found = reader.Next(command) && found;
            }));
            // Commands lie 10 µs apart, so the first one at or after the target is less than 10 µs
            // away: a jump to 1234567 must give the command at 1234570.
            found = found && command.Micros >= to && command.Micros < to + 10;
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            const int64_t again = place(random);
            cold.seconds.push_back(WallSeconds([&] {
                reader.Seek(again);
                found = reader.Next(command) && found;
            }));
        }
    }
    ::close(fd);
    const off_t size = [&] {
        const int f = ::open(path.c_str(), O_RDONLY);
        const off_t s = ::lseek(f, 0, SEEK_END);
        ::close(f);
        return s;
    }();
    // The worst single jump of both series decides, not a median. It is in seconds, so the limit
    // of 0.1 below is the 100 ms in the summary.
    const double worst = std::max(*std::max_element(warm.seconds.begin(), warm.seconds.end()),
                                  *std::max_element(cold.seconds.begin(), cold.seconds.end()));
    state.counters["file_mb"] = static_cast<double>(size) / 1e6;
    state.counters["warm_median_ms"] = warm.Median() * 1e3;
    state.counters["cold_median_ms"] = cold.Median() * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    bench::SummaryLine("Replay jump on a " + std::to_string(size / 1'000'000) + " MB recording",
                       bench::Format("worst %.2f ms", worst * 1e3),
                       bench::Format("cold med %.2f ms", cold.Median() * 1e3),
                       bench::Format("warm %.3f", warm.Median() * 1e3), "<= 100 ms",
                       found && worst <= 0.1);
}
BENCHMARK(BM_ReplayJumpOn1GB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
