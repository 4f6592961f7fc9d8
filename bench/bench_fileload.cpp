// Saving and loading a project of 1000 elements shaped like the numeric display: 14 keys
// each (texts, positions, flags, integers, a font and colours).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileLoad.h"

namespace {

using namespace melvort;

// Times the TFileLoad engine on one registered set, with and without the disk. BenchProject tells
// the engine how to create a display and how to read and write each of its keys. Saving goes
// through a writer that walks the displays; loading calls the creating function, which appends to
// the same list, so the length of the list shows whether everything came back. A project is
// therefore filled before a save and left empty before a load.
constexpr int kElements = 1000;

// The members' defaults are the values saved for most keys; Fill changes only name, source, left
// and top.
struct TDisplay : TFileObject {
    std::string name = "Digitalanzeige";
    std::string source = "#5+1";
    std::string unit = "mV";
    int32_t left = 0, top = 0, width = 200, height = 50;
    bool showName = true, showSource = false, showUnit = true, fixedDecimal = false;
    int32_t decimal = 2, frameWidth = 1;
    TFontSpec font{"DejaVu Sans", 10, 0, true, false, false, false};
    TColor back = 0x00ECEAD2, frame = 0x00808080;
};

class BenchProject {
  public:
    BenchProject() {
        using D = TDisplay;
        // The engine gets a plain pointer while displays keeps the ownership. The lambda holds
        // this, so a BenchProject must stay where it was built.
        TFLSet& s = engine.AddSet("KXNUMERICDISP", [this] {
            displays.push_back(std::make_unique<TDisplay>());
            return displays.back().get();
        });
        // Turns a pointer to a member into a getter and setter pair. The inner lambdas copy the
        // member pointer, so they stay valid after the constructor has returned. The three helpers
        // below do the same for the other types.
        auto text = [](std::string D::*m) {
            return Bind<D>([m](D& d) { return d.*m; },
                           [m](D& d, const std::string& v) { d.*m = v; });
        };
        auto integer = [](int32_t D::*m) {
            return Bind<D>([m](D& d) { return d.*m; }, [m](D& d, int32_t v) { d.*m = v; });
        };
        auto flag = [](bool D::*m) {
            return Bind<D>([m](D& d) { return d.*m; }, [m](D& d, bool v) { d.*m = v; });
        };
        auto color = [](TColor D::*m) {
            return Bind<D>([m](D& d) { return d.*m; }, [m](D& d, TColor v) { d.*m = v; });
        };
        s.AddString("denom", text(&D::name));
        s.AddString("source", text(&D::source));
        s.AddString("unit", text(&D::unit));
        // Two members share one key here and in "size", which is how 16 members make 14 keys.
        s.AddIntXY("position", integer(&D::left), integer(&D::top));
        s.AddIntXY("size", integer(&D::width), integer(&D::height));
        s.AddBool("showName", flag(&D::showName));
        s.AddBool("showSource", flag(&D::showSource));
        s.AddBool("showUnit", flag(&D::showUnit));
        s.AddInteger("decimal", integer(&D::decimal));
        s.AddBool("fixedDecimal", flag(&D::fixedDecimal));
        s.AddFont("font", Bind<D>([](D& d) { return d.font; },
                                  [](D& d, const TFontSpec& v) { d.font = v; }));
        s.AddColor("bckGndColor", color(&D::back));
        s.AddColor("frameColor", color(&D::frame));
        s.AddInteger("framewidth", integer(&D::frameWidth));
    }

    void Fill() {
        for (int i = 0; i < kElements; ++i) {
            auto d = std::make_unique<TDisplay>();
            char buf[40];
            std::snprintf(buf, sizeof buf, "Anzeige %d", i);
            d->name = buf;
            std::snprintf(buf, sizeof buf, "#%d*2+1", i % 1000);
            d->source = buf;
            // 20 columns 210 apart, rows 60 apart: i = 999 is column 19, row 49, so left 3990 and
            // top 2940.
            d->left = (i % 20) * 210;
            d->top = (i / 20) * 60;
            displays.push_back(std::move(d));
        }
    }

    TFileLoad::ProjectWriter Writer() {
        // Captures this, so the writer may be used only while the project lives. Sets()[0] is the
        // one set the constructor registers.
        return [this](TFileLoad& fl) {
            for (auto& d : displays) {
                fl.WriteSet(*engine.Sets()[0], *d);
            }
        };
    }

    TFileLoad engine;
    std::vector<std::unique_ptr<TDisplay>> displays;
};

std::string BenchPath() {
    // Both file benchmarks use this one name in turn, and each removes the file when it is done.
    return (std::filesystem::temp_directory_path() / "melvort-bench-fileload.melv").string();
}

void BM_SaveFile(benchmark::State& state) {
    BenchProject project;
    project.Fill();
    const std::string path = BenchPath();
    for (auto _ : state) {
        if (!project.engine.SaveFile(path, project.Writer())) {
            state.SkipWithError("save failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    // Has to be read before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        // The block ends the source project before the timing starts; only its file is left.
        BenchProject source;
        source.Fill();
        source.engine.SaveFile(path, source.Writer());
    }
    for (auto _ : state) {
        // A new project each time, because loading only appends: a kept one would hold 2000
        // displays after the second load and fail the check. Building and destroying it is part of
        // the measured time.
        BenchProject project;
        if (!project.engine.LoadFile(path) || project.displays.size() != kElements) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(project.displays.back()->left);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// The same without the disk: the engine's own share.
void BM_SaveText(benchmark::State& state) {
    BenchProject project;
    project.Fill();
    for (auto _ : state) {
        // Building and freeing the string both fall within the measured iteration.
        std::string text = project.engine.SaveText(project.Writer());
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

void BM_LoadText(benchmark::State& state) {
    BenchProject source;
    source.Fill();
    // Made once outside the loop, so that only the reading is timed.
    const std::string text = source.engine.SaveText(source.Writer());
    for (auto _ : state) {
        // Empty again for each load, and its setup with 14 keys counts here as it does in
        // BM_LoadFile, which keeps the two comparable.
        BenchProject project;
        project.engine.LoadText(text);
        benchmark::DoNotOptimize(project.displays.back()->left);
    }
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
