#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "ports/ComPort.h"

namespace melvort {
namespace {

using namespace testing;

// A serial port on a device that keeps its name while it is unplugged and plugged in again.
class ReconnectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device.Ok());
        port.SetPort(device.Path());
    }

    // Connected, with one value received.
    void ConnectAndReceive(bool retry) {
        panel.ports.SetRetryWhenLost(retry);
        ASSERT_TRUE(panel.Connect());
        device.Device().Write("#5F1;");
        ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 1; }));
    }
    void Unplug() {
        device.Remove();
        ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    }
    // Long enough for several attempts to open the missing device.
    static void LetRetriesRun() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * TComThread::kRetryIntervalMs));
    }

    LinkedPty device;
    Panel panel{{5}};
    TComPort& port = panel.AddPort(std::make_unique<TComPort>(panel.terminal));
};

TEST_F(ReconnectTest, ResumesWhenTheDeviceIsBackUnderItsName) {
    ConnectAndReceive(true);
    device.Device().Write("#5F9");  // cut off by the unplugging
    std::this_thread::sleep_for(30ms);
    Unplug();
    LetRetriesRun();
    EXPECT_TRUE(port.ConnectionLost());  // still waiting
    EXPECT_TRUE(port.Connected);
    port.Send("#7F1;");  // nowhere to go; harmless

    device.Restore();
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    device.Device().Write("2;#5F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 2; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{1, 2}));  // no "#5F92;" from the halves
    port.Send("#7F3;");
    EXPECT_EQ(device.Device().Read(5), "#7F3;");

    // And once more: a device can go and come back any number of times.
    Unplug();
    device.Restore();
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    device.Device().Write("#5F3;");
    EXPECT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 3; }));
}

// What the device sent before the port found it again is as old as the loss: dropped.
TEST_F(ReconnectTest, InputHeldByTheReturningDeviceIsDropped) {
    ConnectAndReceive(true);
    Unplug();
    device.Restore("#5F8;#5F9;");
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    device.Device().Write("#5F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 2; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{1, 2}));
}

// The receive thread tells the user-interface thread of the loss and of the return through
// its event loop; nobody has to ask the port.
TEST_F(ReconnectTest, LossAndReturnAreToldWithoutBeingAskedFor) {
    std::vector<bool> told;
    port.OnDeviceChange = [&] { told.push_back(port.ConnectionLost()); };
    auto toldNow = [&](bool lost) {
        return WaitUntil([&] {
            QCoreApplication::processEvents();
            return !told.empty() && told.back() == lost;
        });
    };
    ConnectAndReceive(true);
    EXPECT_TRUE(told.empty());
    device.Remove();
    EXPECT_TRUE(toldNow(true));
    device.Restore();
    EXPECT_TRUE(toldNow(false));
}

TEST_F(ReconnectTest, DisconnectWhileWaitingEndsTheSearch) {
    ConnectAndReceive(true);
    Unplug();
    panel.Disconnect();  // returns once the thread has ended
    EXPECT_FALSE(port.Connected);
    EXPECT_FALSE(port.ConnectionLost());

    device.Restore();
    device.Device().Write("#5F2;");
    LetRetriesRun();
    EXPECT_EQ(panel.Values(5), std::vector<double>{1});  // nobody opened the device again
}

TEST_F(ReconnectTest, WithoutRetryingTheLossStaysUntilDisconnect) {
    ConnectAndReceive(false);
    Unplug();
    device.Restore();
    LetRetriesRun();
    EXPECT_TRUE(port.ConnectionLost());
    device.Device().Write("#5F2;");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(panel.Values(5), std::vector<double>{1});
    panel.Disconnect();
    EXPECT_FALSE(port.ConnectionLost());
}

TEST_F(ReconnectTest, RetryingSwitchedOnWhileLostStartsTheSearch) {
    ConnectAndReceive(false);
    Unplug();
    device.Restore();
    panel.ports.SetRetryWhenLost(true);
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    device.Device().Write("#5F2;");
    EXPECT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 2; }));
}

// Senders in other threads while the device goes and comes back: nothing is written to a
// closed device, nothing blocks, and the sends after the return arrive.
TEST_F(ReconnectTest, SendersMeetTheDeviceGoingAndComingBack) {
    ConnectAndReceive(true);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) {
            port.Send("#7F1;");
            std::this_thread::sleep_for(1ms);
        }
    });
    Unplug();
    device.Restore();
    EXPECT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    const std::string received = device.Device().Read(5);
    stop = true;
    sender.join();
    EXPECT_TRUE(received.starts_with("#7F1;")) << received;
}

}  // namespace
}  // namespace melvort
