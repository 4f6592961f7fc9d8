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
// NumberCommand for whole numbers ("#100F42;").
class CommandWriter {
  public:
    explicit CommandWriter(const FloodPlan& plan) : plan_(plan) {}

    // Writes `datagrams` datagrams (fewer at the end of the plan); returns the commands.
    long Next(size_t datagrams, std::vector<std::string_view>& out) {
        text_.clear();
        ends_.clear();
        long commands = 0;
        for (size_t d = 0; d < datagrams && !Done(); ++d) {
            for (int k = 0; k < plan_.batch && !Done(); ++k) {
                Append(plan_.channels[static_cast<size_t>(next_) % plan_.channels.size()], next_);
                ++next_;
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
    long next_ = 0;
    std::string text_;
    std::vector<size_t> ends_;
};

}  // namespace

FloodResult Flood(Link& link, const FloodPlan& plan) {
    CommandWriter writer(plan);
    std::vector<std::string_view> datagrams;
    const auto start = Clock::now();
    FloodResult result;
    const double rate = plan.commandsPerSecond;
    // The bucket holds at most one send's worth or two milliseconds' worth of commands, so
    // a late wake-up is made up for without long bursts.
    const double capacity =
        std::max(static_cast<double>(kDatagramsPerSend) * plan.batch, rate / 500.0);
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
            if (tokens < plan.batch) {
                const double wait = (plan.batch - tokens) / rate;
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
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

}  // namespace sim
