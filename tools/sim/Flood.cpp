#include "Flood.h"

#include <sys/prctl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "Link.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Datagrams handed to the link at once.
constexpr size_t kDatagramsPerSend = 64;

// Formats the commands of the next datagrams into one buffer; the texts are those of
// NumberCommand for whole numbers ("#100F42;"). Part `part` of `parts` writes the commands
// part, part + parts, part + 2 parts, ... of the plan.
class CommandWriter {
  public:
    CommandWriter(const FloodPlan& plan, int part, int parts)
        : plan_(plan), next_(part), stride_(parts) {}

    // Writes `datagrams` datagrams (fewer at the end of the plan); returns the commands.
    long Next(size_t datagrams, std::vector<std::string_view>& out) {
        text_.clear();
        ends_.clear();
        long commands = 0;
        for (size_t d = 0; d < datagrams && !Done(); ++d) {
            for (int k = 0; k < plan_.batch && !Done(); ++k) {
                Append(plan_.channels[static_cast<size_t>(next_) % plan_.channels.size()], next_);
                next_ += stride_;
                ++commands;
            }
            ends_.push_back(text_.size());
        }
        out.clear();
        size_t start = 0;
        for (size_t end : ends_) {
            out.emplace_back(text_.data() + start, end - start);
            start = end;
        }
        return commands;
    }
    bool Done() const { return plan_.total > 0 && next_ >= plan_.total; }
    // Commands still to send; a large number when the plan has no end.
    double Left() const {
        return plan_.total > 0 ? static_cast<double>((plan_.total - next_ + stride_ - 1) / stride_)
                               : 1e18;
    }

  private:
    void Append(int channel, long value) {
        char number[24];
        text_ += '#';
        text_.append(number, std::to_chars(number, number + sizeof number, channel).ptr);
        text_ += 'F';
        text_.append(number, std::to_chars(number, number + sizeof number, value).ptr);
        text_ += ';';
    }

    const FloodPlan& plan_;
    long next_;
    const long stride_;
    std::string text_;
    std::vector<size_t> ends_;
};

// One sending thread's part of the plan at `rate` commands per second (0: at once).
FloodResult FloodPart(Link& link, const FloodPlan& plan, int part, int parts, double rate) {
    CommandWriter writer(plan, part, parts);
    std::vector<std::string_view> datagrams;
    const auto start = Clock::now();
    FloodResult result;
    const double perSend = static_cast<double>(kDatagramsPerSend) * plan.batch;
    // The bucket holds at most one send's worth or two milliseconds' worth of commands, so
    // a late wake-up is made up for without long bursts.
    const double capacity = std::max(perSend, rate / 500.0);
    // Waits for a whole send's worth, unless that is more than two milliseconds' worth.
    const double due = std::max(static_cast<double>(plan.batch), std::min(perSend, rate / 500.0));
    if (rate > 0) {
        ::prctl(PR_SET_TIMERSLACK, 1UL);  // wake up when asked, not up to 50 us later
    }
    double tokens = 0;
    auto refilled = start;
    while (!writer.Done()) {
        size_t sendNow = kDatagramsPerSend;
        if (rate > 0) {
            const auto now = Clock::now();
            tokens = std::min(
                capacity, tokens + std::chrono::duration<double>(now - refilled).count() * rate);
            refilled = now;
            const double wanted = std::min(due, writer.Left());
            if (tokens < wanted) {
                std::this_thread::sleep_for(
                    std::chrono::duration<double>((wanted - tokens) / rate));
                continue;
            }
            sendNow = std::min(kDatagramsPerSend, static_cast<size_t>(tokens / plan.batch));
        }
        const long commands = writer.Next(sendNow, datagrams);
        link.SendMany(datagrams);
        tokens -= static_cast<double>(commands);
        result.commands += commands;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

}  // namespace

FloodResult Flood(Link& link, const FloodPlan& plan) {
    const int parts = std::max(1, plan.threads);
    const double rate = plan.commandsPerSecond / parts;
    if (parts == 1) {
        return FloodPart(link, plan, 0, 1, rate);
    }
    std::vector<FloodResult> results(static_cast<size_t>(parts));
    std::vector<std::thread> threads;
    for (int t = 0; t < parts; ++t) {
        threads.emplace_back(
            [&, t] { results[static_cast<size_t>(t)] = FloodPart(link, plan, t, parts, rate); });
    }
    FloodResult total;
    for (int t = 0; t < parts; ++t) {
        threads[static_cast<size_t>(t)].join();
        total.commands += results[static_cast<size_t>(t)].commands;
        total.seconds = std::max(total.seconds, results[static_cast<size_t>(t)].seconds);
    }
    return total;
}

}  // namespace sim
