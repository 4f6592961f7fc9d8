/*
 * A trace call tests one atomic flag, joins its texts outside the lock, then hands the line to the
 * sink or stderr under a mutex, so concurrent lines come one at a time.
 */
#include "Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace melvort {
namespace {

bool EnvWantsTrace() {
    const char* v = std::getenv("MELVORT_TRACE");
    // Unset, empty and exactly "0" mean off; "00" or "false" turns it on.
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

struct TraceState {
    std::mutex mutex;
    TraceSink sink;
    std::atomic<bool> on{EnvWantsTrace()};
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

bool TraceEnabled() {
    return State().on.load(std::memory_order_relaxed);
}

void Trace(std::string_view a, std::string_view b, std::string_view c) {
    TraceState& s = State();
    if (!s.on.load(std::memory_order_relaxed)) {
        return;
    }
    std::string line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // The mutex is held during this call, so a sink must not trace or replace the sink itself.
        s.sink(line);
    } else {
        std::fprintf(stderr, "melvort: %s\n", line.c_str());
    }
}

void SetTraceSink(TraceSink sink) {
    TraceState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
    s.on.store(s.sink != nullptr || EnvWantsTrace(), std::memory_order_relaxed);
}

}  // namespace melvort
