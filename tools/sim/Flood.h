#pragma once

#include <vector>

namespace sim {

class Link;

// What to flood: counting number commands round-robin over the channels, `batch` commands
// per datagram or write.
struct FloodPlan {
    std::vector<int> channels;
    long total = 0;  // 0: until the process is ended
    int batch = 1;
    double commandsPerSecond = 0;  // 0: as fast as the line takes them
};

struct FloodResult {
    long commands = 0;
    double seconds = 0;
};

// Sends the plan. With a rate, a token bucket releases exactly that many commands per
// second on average, in bursts of at most one system call's worth or two milliseconds' worth.
FloodResult Flood(Link& link, const FloodPlan& plan);

}  // namespace sim
