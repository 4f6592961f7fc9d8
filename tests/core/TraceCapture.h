/*
 * Routes the trace into a vector of lines until destruction clears the sink; copying is barred
 * because the sink holds this object's address.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Trace.h"

namespace melvort::testing {

// Collects the debug trace while it lives.
class TraceCapture {
  public:
    TraceCapture() {
        SetTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceCapture() { SetTraceSink({}); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace melvort::testing
