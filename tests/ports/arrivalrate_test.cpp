#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "ports/ArrivalRate.h"
#include "ports/GatherWindow.h"

namespace melvort {
namespace {

using std::chrono::microseconds;

struct Receive {
    int count;
    int gapUs;  // since the receive before
    int times = 1;
};

// A receive thread gathers only a stream that brings more than a datagram per window; a
// slower one would pay the window's wake-up on top of its datagram's.
TEST(ArrivalRate, GathersOnlyStreamsThatFillTheWindow) {
    struct Case {
        const char* name;
        std::vector<Receive> receives;  // after a first one that starts the clock
        bool worth;
    };
    const Case cases[] = {
        {"nothing known yet", {}, false},
        {"four sensors at 1 kHz, a wake-up each", {{1, 250, 20}}, true},
        {"their gathers of 3 or 4", {{3, 950}, {4, 950}, {3, 950}, {4, 950}}, true},
        {"one sensor at 1 kHz", {{1, 1000, 20}}, false},
        {"four sensors at 100 Hz", {{1, 2500, 20}}, false},
        {"1.5 kHz, one datagram per wake-up", {{1, 667, 20}}, true},
        {"a burst among slow datagrams", {{1, 2500, 20}, {1, 20}}, false},
        {"a datagram long after a busy stream stopped",
         {{3, 950, 20}, {0, 950}, {1, 2'000'000}},
         false},
        {"a busy stream after a long silence, within a few wake-ups",
         {{1, 60'000'000}, {1, 250, 8}},
         true},
        {"a slow stream long after a busy one", {{4, 950, 20}, {1, 2500, 12}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TArrivalRate rate;
        auto now = TArrivalRate::TClock::time_point{} + std::chrono::hours(1);
        rate.Received(1, now);
        for (const Receive& r : c.receives) {
            for (int i = 0; i < r.times; ++i) {
                now += microseconds(r.gapUs);
                rate.Received(r.count, now);
            }
        }
        EXPECT_EQ(rate.WorthGathering(TGatherWindow::kLongest), c.worth);
    }
}

}  // namespace
}  // namespace melvort
