// The tick demand: the receive side marks once per batch, only the first mark after an idle
// tick wakes the user-interface side, and no value is left unshown when a mark races a tick.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Fakes.h"
#include "core/ChartSampler.h"
#include "core/CompilePass.h"
#include "core/Framing.h"
#include "core/Terminal.h"
#include "core/TickDemand.h"

namespace melvort {
namespace {

using testing::FakeEcho;
using testing::FakeElement;
using testing::FakePort;
using testing::FakeSheets;

class TickDemandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        element = &sheets.Add(0, "#5");
        TCompilePass(terminal, sheets).CompileAll();
        Demand().OnWake = [this] { ++wakes; };
    }
    TTickDemand& Demand() { return terminal.TickDemand(); }

    TTerminal terminal;
    FakeSheets sheets;
    FakeElement* element = nullptr;
    FakePort port;
    FakeEcho echo;
    int wakes = 0;
};

// Whatever way a read reaches the decoder, what it decoded wakes an idle tick once, and a
// read with no command in it does not.
TEST_F(TickDemandTest, AReadWithCommandsWakesAnIdleTickOnce) {
    struct Case {
        const char* name;
        std::string data;
        bool datagram;
        bool echoing;
        int wakes;
    } cases[] = {
        {"serial, three commands", "#5F1;#5F2;x#5F3;", false, false, 1},
        {"serial with the echo", "#5F1;#5F2;", false, true, 1},
        {"serial noise", "xx;5F1", false, false, 0},
        {"serial, a command begun", "#5F1", false, false, 0},
        {"datagram, two commands", "#5F1;#5F2;", true, false, 1},
        {"datagram with the echo", "#5F1;#5F2;", true, true, 1},
        {"datagram cut short", "#5F1", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Demand().TakeForTick(false);
        wakes = 0;
        TTerminalEcho* chosen = c.echoing ? &echo : nullptr;
        port.TerminalPort = c.echoing;
        for (int read = 0; read < 2; ++read) {  // the second read finds the mark still set
            if (c.datagram) {
                TDatagramFramer(terminal, &port, chosen).Frame(c.data.data(), c.data.size());
            } else if (c.echoing) {
                TSerialFramer framer(terminal, &port, chosen);
                for (char ch : c.data) {
                    framer.Feed(ch);
                }
            } else {
                TSerialFramer(terminal, &port, chosen).Feed(c.data.data(), c.data.size());
            }
        }
        EXPECT_EQ(wakes, c.wakes);
    }
}

// A tick that watches is not woken: it looks again after its interval and finds what came;
// one that found nothing goes idle, and the next mark wakes it.
TEST_F(TickDemandTest, AWatchingTickLooksAgainAndThenWaitsForAMark) {
    Demand().TakeForTick(true);
    Demand().Mark();
    EXPECT_EQ(wakes, 0);
    EXPECT_TRUE(Demand().LookAgain());  // the frame timer ticks
    Demand().TakeForTick(true);
    EXPECT_FALSE(Demand().LookAgain());  // nothing came: idle
    EXPECT_FALSE(Demand().LookAgain());  // a stale timer finds nothing either
    Demand().Mark();
    EXPECT_EQ(wakes, 1);
    // A tick of a 400 ms step took it before the woken thread looked: nothing is left.
    Demand().TakeForTick(false);
    EXPECT_FALSE(Demand().LookAgain());
}

// A receive thread decodes many values while the user-interface side ticks, sometimes
// watching, sometimes waiting for a wake, as the connection does; it never looks but when
// woken or watching. The last value must show: a mark lost in the race would leave it asleep.
TEST_F(TickDemandTest, TheLastValueOfAStreamShowsWhateverTheRace) {
    constexpr int kValues = 20000;
    std::mutex lock;
    std::condition_variable wake;
    bool woken = false;
    Demand().OnWake = [&] {
        {
            std::lock_guard hold(lock);
            woken = true;
        }
        wake.notify_one();
    };
    std::thread receiver([this] {
        TSerialFramer framer(terminal, &port, nullptr);
        for (int i = 1; i <= kValues; ++i) {
            const std::string command = "#5F" + std::to_string(i) + ";";
            framer.Feed(command.data(), command.size());
            if (i % 97 == 0) {
                std::this_thread::yield();
            }
        }
    });
    double shown = 0;
    int ticks = 0;
    auto tick = [&](bool watching) {
        Demand().TakeForTick(watching);
        if (element->TakeChanged()) {
            shown = element->Value();
        }
        ++ticks;
        return watching;
    };
    bool watching = tick(false);
    bool stuck = false;
    while (shown != kValues && !stuck) {
        if (watching) {
            watching = Demand().LookAgain() && tick(ticks % 2 == 0);
            continue;
        }
        std::unique_lock hold(lock);
        // Only a hang guard: a lost mark leaves the side asleep for good.
        stuck = !wake.wait_for(hold, std::chrono::seconds(10), [&] { return woken; });
        woken = false;
        hold.unlock();
        watching = tick(ticks % 3 == 0);
    }
    receiver.join();
    EXPECT_FALSE(stuck) << "shown " << shown << " after " << ticks << " ticks";
    EXPECT_EQ(shown, kValues);
}

// A chart's sampler marks the first row after a rest, as a slow device's value would wait
// for the next 400 ms step otherwise; the rows of inputs that keep changing follow a decoded
// batch each, whose mark brings the tick, and are not marked again.
TEST_F(TickDemandTest, ASamplerMarksTheFirstRowAfterARest) {
    TChartSampler sampler(1, 3600);  // the thread's own next sample lies an hour away
    sampler.SetInputs({element});
    sampler.Start(3600, &Demand());
    struct Step {
        bool fresh;
        int wakes;  // in all, an idle tick before each step
    } steps[] = {{true, 1}, {true, 1}, {false, 1}, {true, 2}, {true, 2}, {false, 2}, {true, 3}};
    wakes = 0;
    uint64_t elapsed = 0;
    for (const Step& step : steps) {
        Demand().TakeForTick(false);
        elapsed += 50;
        sampler.Timer().WithLock([&] {
            if (step.fresh) {
                sampler.Sample(elapsed);
            } else {
                sampler.Repeat(elapsed);
            }
        });
        EXPECT_EQ(wakes, step.wakes) << elapsed;
    }
    sampler.Stop();
}

}  // namespace
}  // namespace melvort
