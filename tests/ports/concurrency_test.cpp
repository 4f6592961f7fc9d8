#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "core/CompilePass.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using namespace testing;

// Long commands, so that two senders writing at once would be caught mixing their bytes.
std::string SenderCommand(int i) {
    return "#9S" + std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i) + ";";
}

constexpr int kSends = 600;

// While the device floods the port and the receive thread decodes (and forwards from inside
// the decode), another thread sends, and this thread recompiles and refreshes the panel.
// Returns once all sends are done and `seenEnough` holds; `flood(i)` sends one round to the
// port.
void Exercise(
    Panel& panel, const std::function<void(int)>& flood,
    const std::function<bool()>& seenEnough = [] { return true; }) {
    std::atomic<bool> stop{false};
    std::thread device([&] {
        for (int i = 0; !stop.load(); ++i) {
            flood(i);
            std::this_thread::sleep_for(100us);
        }
    });
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < kSends; ++i) {
            bool sent = false;
            panel.terminal.Send(9, SenderCommand(i), sent);
            EXPECT_TRUE(sent);
        }
        done = true;
    });
    // Going on until the flood has been decoded into the compiled panel at least once: on a
    // busy machine the sender can be through before the receive thread ran at all.
    TCompilePass pass(panel.terminal, panel.sheets);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done.load() || ((panel.Values(100).empty() || !seenEnough()) &&
                            std::chrono::steady_clock::now() < deadline)) {
        pass.CompileAll();
        pass.RefreshTick();
        std::this_thread::sleep_for(1ms);
    }
    sender.join();
    stop = true;
    device.join();
}

// Every command the device received must be one whole command that was sent, and every
// command of the sender thread must be there exactly once (UDP may lose some when the
// device's buffer overflows on a busy machine; then at least most must be there).
void CheckReceived(const std::vector<std::string>& commands, bool reliable) {
    std::map<std::string, int> fromSender;
    size_t forwarded = 0;
    for (const std::string& c : commands) {
        if (c.rfind("#8F", 0) == 0) {
            EXPECT_EQ(c.find_first_not_of("0123456789", 3), c.size() - 1) << c;
            ++forwarded;
        } else {
            ++fromSender[c];
        }
    }
    EXPECT_GT(forwarded, 0u);
    int missing = 0;
    for (int i = 0; i < kSends; ++i) {
        auto it = fromSender.find(SenderCommand(i));
        if (it == fromSender.end()) {
            ++missing;
            continue;
        }
        EXPECT_EQ(it->second, 1) << i;
        fromSender.erase(it);
    }
    if (reliable) {
        EXPECT_EQ(missing, 0);
    } else {
        EXPECT_LT(missing, kSends / 2);
    }
    for (const auto& [c, n] : fromSender) {
        ADD_FAILURE() << "not a command that was sent: " << c.substr(0, 80);
    }
}

TEST(PortConcurrency, SerialFloodWhileSendingAndRecompiling) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    Panel panel({100});
    panel.sheets.sheets[0].push_back(std::make_unique<Forwarder>(panel.terminal, 5, 8));
    auto& port = panel.AddPort(std::make_unique<TComPort>(panel.terminal));
    port.SetPort(pty.Path());
    ASSERT_TRUE(panel.Connect());

    // The device reads everything the port writes.
    std::atomic<bool> reading{true};
    std::string stream;
    std::thread reader([&] {
        while (reading.load()) {
            stream += pty.Read(1 << 16, 20ms);
        }
    });
    Exercise(panel, [&](int i) {
        const std::string n = std::to_string(i);
        pty.Write("#100F" + n + ";#5F" + n + ";");
    });
    panel.Disconnect();
    reading = false;
    reader.join();
    stream += pty.Read(1 << 20, 50ms);

    std::vector<std::string> commands;
    for (size_t pos = 0; pos < stream.size();) {
        const size_t end = stream.find(';', pos);
        ASSERT_NE(end, std::string::npos) << "incomplete tail";
        commands.push_back(stream.substr(pos, end - pos + 1));
        pos = end + 1;
    }
    CheckReceived(commands, true);
    EXPECT_FALSE(panel.Values(100).empty());
}

TEST(PortConcurrency, UdpFloodWhileSendingAndRecompiling) {
    UdpPeer device;
    Panel panel({100});
    panel.sheets.sheets[0].push_back(std::make_unique<Forwarder>(panel.terminal, 5, 8));
    auto& port = panel.AddPort(std::make_unique<TUDPPort>(panel.terminal));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort(device.PortText());
    ASSERT_TRUE(panel.Connect());
    const uint16_t bound = port.BoundPort();

    std::atomic<bool> reading{true};
    std::atomic<bool> forwardSeen{false};
    std::vector<std::string> datagrams;
    std::thread reader([&] {
        const auto take = [&](std::string d) {
            forwardSeen = forwardSeen || d.rfind("#8F", 0) == 0;
            datagrams.push_back(std::move(d));
        };
        while (reading.load()) {
            if (auto d = device.Receive(20ms)) {
                take(std::move(*d));
            }
        }
        while (auto d = device.Receive(50ms)) {
            take(std::move(*d));
        }
    });
    // The device's own buffer may drop datagrams on a busy machine, the forwards among them:
    // the flood goes on until one forward has come through.
    Exercise(
        panel,
        [&](int i) {
            const std::string n = std::to_string(i);
            device.SendTo(bound, "#100F" + n + ";#5F" + n + ";");
        },
        [&] { return forwardSeen.load(); });
    panel.Disconnect();
    reading = false;
    reader.join();

    // One command per datagram.
    CheckReceived(datagrams, false);
    EXPECT_FALSE(panel.Values(100).empty());
}

}  // namespace
}  // namespace melvort
