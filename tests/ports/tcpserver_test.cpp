/*
 * Drives a TCP server port with real loopback connections and checks what reaches the panel, what
 * goes back to the devices and which clients are turned away. The fixture asks for port 0, so
 * Listen has to run before a device can connect to the bound port. Received bytes are decoded on
 * another thread, so the tests poll the panel's values, the client count or the trace with
 * WaitUntil before they compare. Refusals and cut-offs are recognised by their trace text, which a
 * sink collects under a lock.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "TcpTestSupport.h"
#include "core/Trace.h"
#include "ports/TcpServerPort.h"

namespace melvort {
namespace {

using namespace testing;

// The trace lines, written by the receive thread and read by the test.
class LockedTrace {
  public:
    LockedTrace() {
        // The sink holds a pointer to this object, so the object must stay in place until its
        // destructor clears the sink. Each line is copied into a string, as the view need not
        // outlive the call.
        SetTraceSink([this](std::string_view line) {
            std::lock_guard lock(lock_);
            lines_.emplace_back(line);
        });
    }
    // In the tests the trace is a local and dies before the fixture's panel, whose port may still
    // be running. With the sink left set, a later trace line would go to a destroyed object.
    ~LockedTrace() { SetTraceSink({}); }
    bool Has(const std::string& text) const {
        std::lock_guard lock(lock_);
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

// The resident memory of this process.
long ResidentBytes() {
    // The first two fields of statm are the total and the resident size in pages, hence the
    // multiplication: 2500 resident pages of 4096 bytes give 10240000.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A TCP server port of a small panel on a free loopback port; devices connect to it.
class TcpServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port.SetLocalIP("127.0.0.1");
        // Port 0 lets the system pick a free port; BoundPort tells which one it became.
        port.SetLocalPort("0");
    }
    void Listen() {
        ASSERT_TRUE(panel.Connect()) << FailureWords(port);
        ASSERT_NE(port.BoundPort(), 0);
    }
    // A device that has connected and been taken in.
    TcpStream Device(uint32_t source = 0) {
        // Taken before connecting, because a connect already succeeds once the system has queued
        // it. Only the risen count shows that the port has the client, so no other client may come
        // or go meanwhile.
        const int before = port.ClientCount();
        TcpStream stream = TcpStream::Connect(port.BoundPort(), source);
        EXPECT_TRUE(stream.Ok());
        EXPECT_TRUE(WaitUntil([&] { return port.ClientCount() == before + 1; }));
        return stream;
    }

    // The panel must be declared before the port: the port is built on its terminal, and the
    // reference points to what AddPort returns.
    Panel panel{{5, 6}, {7}};
    TTcpServerPort& port = panel.AddPort(std::make_unique<TTcpServerPort>(panel.terminal));
};

TEST_F(TcpServerTest, DecodesEveryClientAndSendsToAll) {
    Listen();
    TcpStream a = Device();
    TcpStream b = Device();
    a.Write("#5F12.3;");
    b.Write("#6F4;#7SA\tB;");
    // Channel 6 needs no wait of its own, as its command precedes the string in the same stream.
    // Client a is a separate stream with no order towards b, so its value is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return panel.Strings(7).size() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 1; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{12.3}));
    EXPECT_EQ(panel.Values(6), (std::vector<double>{4}));
    EXPECT_EQ(panel.Strings(7), (std::vector<std::string>{"A B"}));

    port.Send("#10F1;");
    port.Send("#11SHallo;");
    // The two commands are 6 and 10 bytes long, 16 together, in the order they were sent.
    EXPECT_EQ(a.Read(16), "#10F1;#11SHallo;");
    EXPECT_EQ(b.Read(16), "#10F1;#11SHallo;");

    panel.Disconnect();
    EXPECT_TRUE(a.ClosedByPeer());
    EXPECT_TRUE(b.ClosedByPeer());
}

// Each client's stream has its own framer: halves from two clients never make a command.
TEST_F(TcpServerTest, HalfCommandsOfTwoClientsInterleavedByteByByte) {
    Listen();
    TcpStream a = Device();
    TcpStream b = Device();
    // One framer shared by both would see "##56FF17" at the start. The texts have 14 and 15 bytes,
    // so the last round writes only for b.
    const std::string fromA = "#5F12.5;#5F-3;";
    const std::string fromB = "#6F7.25;#6F100;";
    for (size_t i = 0; i < std::max(fromA.size(), fromB.size()); ++i) {
        if (i < fromA.size()) {
            a.Write(fromA.substr(i, 1));
        }
        if (i < fromB.size()) {
            b.Write(fromB.substr(i, 1));
        }
        std::this_thread::sleep_for(1ms);  // one segment per byte, mostly
    }
    ASSERT_TRUE(
        WaitUntil([&] { return panel.Values(5).size() == 2 && panel.Values(6).size() == 2; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{12.5, -3}));
    EXPECT_EQ(panel.Values(6), (std::vector<double>{7.25, 100}));
}

TEST_F(TcpServerTest, ClientsBeyondTheLimitAreTurnedAwayAndALeavingOneMakesRoom) {
    LockedTrace trace;
    port.SetMaxClients(2);
    Listen();
    TcpStream a = Device();
    TcpStream b = Device();
    TcpStream third = TcpStream::Connect(port.BoundPort());
    ASSERT_TRUE(third.Ok());  // the system takes it, the port closes it at once
    EXPECT_TRUE(third.ClosedByPeer());
    EXPECT_TRUE(WaitUntil([&] { return trace.Has("abgewiesen: schon 2 Clients verbunden"); }));
    EXPECT_EQ(port.ClientCount(), 2);

    // One goes away: it is dropped, the port keeps listening and takes the next.
    a.Close();
    // Device counts up from the current number. If the departure had not been noticed yet, it
    // would start from 2 and wait for a third client, which the limit forbids.
    ASSERT_TRUE(WaitUntil([&] { return port.ClientCount() == 1; }));
    TcpStream c = Device();
    c.Write("#5F1;");
    b.Write("#5F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 2; }));
    port.Send("#10F1;");
    EXPECT_EQ(c.Read(6), "#10F1;");
    EXPECT_EQ(b.Read(6), "#10F1;");
}

TEST_F(TcpServerTest, OnlyClientsFromTheGivenAddressOrNetwork) {
    constexpr uint32_t kHere = INADDR_LOOPBACK;  // 127.0.0.1
    constexpr uint32_t kOther = 0x7F000002;      // 127.0.0.2
    struct Case {
        std::string allowFrom;
        uint32_t source;
        bool taken;
    };
    // A /31 covers two addresses, here those ending in 2 and 3, so the one ending in 1 is refused.
    // An empty text admits the client.
    const std::vector<Case> cases{
        {"", kHere, true},
        {"127.0.0.2", kOther, true},
        {"127.0.0.2", kHere, false},
        {"127.0.0.0/24", kHere, true},
        {"127.0.0.2/31", kHere, false},
        {"127.0.0.2/31", kOther, true},
        {"192.168.1.0/24", kOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowFrom + " from " + std::to_string(c.source & 0xFF));
        // A fresh trace for each case, so that a refusal from an earlier one cannot satisfy the
        // search.
        LockedTrace trace;
        port.SetAllowFrom(c.allowFrom);
        Listen();
        TcpStream device = TcpStream::Connect(port.BoundPort(), c.source);
        ASSERT_TRUE(device.Ok());
        if (c.taken) {
            EXPECT_TRUE(WaitUntil([&] { return port.ClientCount() == 1; }));
            device.Write("#5F1;");
            EXPECT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }));
        } else {
            EXPECT_TRUE(device.ClosedByPeer());
            EXPECT_TRUE(WaitUntil([&] { return trace.Has("nicht aus „nur von“ " + c.allowFrom); }));
            EXPECT_EQ(port.ClientCount(), 0);
        }
        panel.Disconnect();
    }
}

// 100 MB without a ";" cost nothing beyond the framer's cap, and the next command is taken.
TEST_F(TcpServerTest, EndlessCommandKeepsMemoryFlat) {
    Listen();
    TcpStream device = Device();
    const long before = ResidentBytes();
    std::string chunk(1 << 16, '7');
    device.Write("#5F");
    // Chunks of 65536 bytes make 1600 rounds, all inside the command opened above.
    for (int sent = 0; sent < 100 * (1 << 20); sent += static_cast<int>(chunk.size())) {
        device.Write(chunk);
    }
    device.Write(";#5F3;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }, 60000ms));
    // Exactly one value: the overlong command, ended by the first semicolon, has left none.
    EXPECT_EQ(panel.Values(5), (std::vector<double>{3}));
    EXPECT_LT(ResidentBytes() - before, 16L << 20);
}

// A client that sends half a command and reads nothing holds up neither what the others
// send nor what the panel sends them; once its buffers are full it is cut off.
TEST_F(TcpServerTest, SilentClientHoldsUpNobody) {
    LockedTrace trace;
    Listen();
    const int small = 4096;
    TcpStream silent = TcpStream::StartConnect(port.BoundPort());
    ::setsockopt(silent.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Device below expects the count to rise by one from here, so the silent client must be
    // counted first.
    ASSERT_TRUE(WaitUntil([&] { return port.ClientCount() == 1; }));
    silent.Write("#5F1");  // and never more
    TcpStream active = Device();

    const std::string command = "#7S" + std::string(200, 'x') + ";";
    constexpr int kCommands = 40000;  // 8 MB, more than the system buffers of a connection
    std::string received;
    // Reads while the loop below sends; otherwise the active client's buffers would fill up as
    // well. The string belongs to this thread until the join.
    std::thread reader([&] { received = active.Read(command.size() * kCommands, 30000ms); });
    for (int i = 0; i < kCommands; ++i) {
        port.Send(command);
    }
    reader.join();
    EXPECT_EQ(received.size(), command.size() * kCommands);
    EXPECT_TRUE(WaitUntil([&] { return trace.Has("Client nimmt nichts an"); }));
    EXPECT_TRUE(WaitUntil([&] { return port.ClientCount() == 1; }));

    active.Write("#6F2;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(6).empty(); }));
    // The silent client's command never got its semicolon, so it must not have produced a value.
    EXPECT_TRUE(panel.Values(5).empty());
}

TEST_F(TcpServerTest, FailuresNameAddressPortAndReason) {
    // Keeps its port occupied throughout the table, for the first case.
    TcpListener occupant;
    ASSERT_TRUE(occupant.Ok());
    struct Case {
        std::string ip;
        std::string portText;
        std::string allowFrom;
        std::string text;
    };
    // 300 does not fit into an address byte, and the last address comes from a block reserved for
    // documentation, so no local interface should have it.
    const std::vector<Case> cases{
        {"127.0.0.1", occupant.PortText(), "",
         "TCP-Server 127.0.0.1:" + occupant.PortText() + " bereits belegt"},
        {"127.0.0.1", "x", "", "TCP-Server 127.0.0.1:x Port ungültig"},
        {"127.0.0.1", "0", "300.1.1.1", "TCP-Server 127.0.0.1:0 „nur von“ 300.1.1.1 ungültig"},
        {"192.0.2.1", "0", "", "TCP-Server 192.0.2.1:0 Adresse nicht verfügbar"},
    };
    for (const Case& c : cases) {
        port.SetLocalIP(c.ip);
        port.SetLocalPort(c.portText);
        port.SetAllowFrom(c.allowFrom);
        EXPECT_FALSE(port.Connect()) << c.text;
        EXPECT_EQ(FailureWords(port), c.text);
        port.Disconnect();
    }
}

TEST(TcpServerSettings, ClientLimitStaysWithinItsRange) {
    TTerminal terminal;
    TTcpServerPort port(terminal);
    // Values are clamped to 1 through 64: 0 and -5 become 1, 1000 becomes 64, and the bound 64
    // itself is kept.
    const std::vector<std::pair<int32_t, int32_t>> cases{
        {4, 4}, {0, 1}, {-5, 1}, {64, 64}, {1000, 64}};
    for (auto [set, kept] : cases) {
        port.SetMaxClients(set);
        EXPECT_EQ(port.GetMaxClients(), kept) << set;
    }
}

}  // namespace
}  // namespace melvort
