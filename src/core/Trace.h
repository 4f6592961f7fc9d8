#pragma once

#include <functional>
#include <string_view>

namespace melvort {

// Debug trace for users who debug a panel. Silent unless the environment variable
// MELVORT_TRACE is set (then it writes to stderr) or a sink is installed (tests).
// Cheap when off: one relaxed atomic load, no allocation.
void Trace(std::string_view a, std::string_view b = {}, std::string_view c = {});

bool TraceEnabled();

// The sink receives each trace line (the one to three texts joined). Installing an empty
// sink returns to the default (stderr when MELVORT_TRACE is set, silent otherwise).
using TraceSink = std::function<void(std::string_view line)>;
void SetTraceSink(TraceSink sink);

}  // namespace melvort
