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
    // Sending threads (UDP only): each sends every threads-th command of the plan at its
    // share of the rate, all on the one socket.
    int threads = 1;
};

struct FloodResult {
    long commands = 0;
    double seconds = 0;
};

// Sends the plan. With a rate, a token bucket releases exactly that many commands per
// second on average; a thread sleeps until a whole system call's worth is due (or two
// milliseconds' worth, when that is less), so high rates cost few wake-ups.
FloodResult Flood(Link& link, const FloodPlan& plan);

}  // namespace sim
