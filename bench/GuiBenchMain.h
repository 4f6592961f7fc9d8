// The main of a benchmark program that builds windows: the offscreen platform unless another
// is asked for, scratch settings (the benchmarks open and save projects, and the user's list
// of recent ones stays as it is) and the decimal comma the German user interface shows.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/NumberText.h"
#include "persistence/ScratchSettings.h"

namespace melvort::bench {

inline int RunGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const TScratchSettings settings;
    SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace melvort::bench
