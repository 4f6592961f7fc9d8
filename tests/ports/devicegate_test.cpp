/*
 * Exercises a gate that lets one reading thread and several sending threads take turns on a
 * device. A reader brackets its turn with EnterRead and LeaveRead, a sender with AcquireSend and
 * ReleaseSend. A sender that meets a reader inside makes WakeFd readable and blocks until the
 * reader has left. The first two tests step through one handover in each direction, and the last
 * races both sides.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "ports/DeviceGate.h"

namespace melvort {
namespace {

using namespace testing;
using namespace std::chrono_literals;

bool Readable(int fd) {
    // The zero timeout samples the descriptor without waiting.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

TEST(DeviceGate, SenderWakesTheReaderAndWaitsUntilItLeaves) {
    TDeviceGate gate;
    std::atomic<bool> stop{false};
    ASSERT_TRUE(gate.EnterRead(stop));
    EXPECT_FALSE(Readable(gate.WakeFd()));

    std::atomic<bool> holding{false};
    std::thread sender([&] {
        gate.AcquireSend();
        holding = true;
        gate.ReleaseSend();
    });
    // The wake signal proves that the sender has reached the gate, so the check of holding below
    // cannot pass merely because its thread had not started.
    ASSERT_TRUE(WaitUntil([&] { return Readable(gate.WakeFd()); }));
    EXPECT_FALSE(holding.load());  // still inside the read
    gate.ClearWake();
    EXPECT_FALSE(Readable(gate.WakeFd()));
    gate.LeaveRead();
    sender.join();
    EXPECT_TRUE(holding.load());
    EXPECT_FALSE(gate.Sending());
    EXPECT_FALSE(Readable(gate.WakeFd()));  // a sender that found no reader does not wake
}

TEST(DeviceGate, ReaderWaitsWhileASenderHoldsAndGivesUpWhenStopped) {
    TDeviceGate gate;
    std::atomic<bool> stop{false};
    gate.AcquireSend();
    // -1 stands until EnterRead returns; then 1 means entered and 0 means given up.
    std::atomic<int> entered{-1};
    std::thread reader([&] { entered = gate.EnterRead(stop, 1ms) ? 1 : 0; });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(entered.load(), -1);
    stop = true;
    reader.join();
    EXPECT_EQ(entered.load(), 0);
    EXPECT_FALSE(gate.Reading());

    stop = false;
    std::thread again([&] { entered = gate.EnterRead(stop, 1ms) ? 1 : 0; });
    gate.ReleaseSend();
    again.join();
    EXPECT_EQ(entered.load(), 1);
    EXPECT_TRUE(gate.Reading());
    gate.LeaveRead();
}

// Senders in several threads against a reader that keeps entering and leaving: never two
// users at once.
TEST(DeviceGate, OneUserAtATime) {
    TDeviceGate gate;
    std::atomic<bool> stop{false};
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    auto use = [&] {
        // fetch_add returns the count before the addition, so anything but 0 means that another
        // thread was already inside.
        if (inside.fetch_add(1) != 0) {
            ++overlaps;
        }
        std::this_thread::yield();
        inside.fetch_sub(1);
    };
    std::thread reader([&] {
        while (!stop.load()) {
            if (gate.EnterRead(stop, 1ms)) {
                use();
                gate.ClearWake();
                gate.LeaveRead();
            }
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                gate.AcquireSend();
                use();
                gate.ReleaseSend();
            }
        });
    }
    for (auto& s : senders) {
        s.join();
    }
    // Stopped only after the senders are joined, so the reader competes throughout their 3 x 2000
    // turns.
    stop = true;
    reader.join();
    EXPECT_EQ(overlaps.load(), 0);
}

}  // namespace
}  // namespace melvort
