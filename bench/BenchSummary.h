// Shared by the benchmarks: interleaved timing of a measure against its hand-written
// baseline, and the lines of the summary table `make bench` prints at its end.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace melvort::bench {

// Seconds of each round, for min and median.
struct Samples {
    std::vector<double> seconds;
    double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Median() const {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

inline double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds of the calling thread for `run`: the machine is shared, and wall time would
// count the turns of other programs too.
inline double Seconds(const std::function<void()>& run) {
    const double start = ThreadCpuSeconds();
    run();
    return ThreadCpuSeconds() - start;
}

// Runs `measure` and `baseline` in alternation, `rounds` times each, so that both see the
// same machine load.
inline void Interleave(int rounds, const std::function<void()>& measure,
                       const std::function<void()>& baseline, Samples& measured, Samples& base) {
    for (int r = 0; r < rounds; ++r) {
        measured.seconds.push_back(Seconds(measure));
        base.seconds.push_back(Seconds(baseline));
    }
}

inline std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// One line of the summary: appended to the file named by MELVORT_BENCH_SUMMARY (the Makefile
// prints it after the last benchmark), else printed at once.
inline void SummaryLine(const std::string& measure, const std::string& figure,
                        const std::string& baseline, const std::string& ratio,
                        const std::string& aim, bool met) {
    char line[512];
    std::snprintf(line, sizeof line, "%-46s | %-28s | %-16s | %-6s | %-22s | %s\n", measure.c_str(),
                  figure.c_str(), baseline.c_str(), ratio.c_str(), aim.c_str(),
                  met ? "met" : "NOT MET");
    const char* path = std::getenv("MELVORT_BENCH_SUMMARY");
    if (path != nullptr && *path != '\0') {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fputs(line, f);
            std::fclose(f);
            return;
        }
    }
    std::fputs(line, stdout);
}

}  // namespace melvort::bench
