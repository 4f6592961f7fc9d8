#include <gtest/gtest.h>

#include <netinet/in.h>

#include <QNetworkInterface>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PortTestSupport.h"
#include "core/CompilePass.h"
#include "core/Trace.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using namespace testing;

// A UDP port on 127.0.0.1 whose remote end is `device`.
class UdpPortTest : public ::testing::Test {
  protected:
    TUDPPort& AddPort(const UdpPeer& remote, uint16_t localPort = 0) {
        auto& port = panel.AddPort(std::make_unique<TUDPPort>(panel.terminal, &echo));
        port.SetLocalIP("127.0.0.1");
        port.SetLocalPort(std::to_string(localPort));
        port.SetRemoteIP("127.0.0.1");
        port.SetRemotePort(remote.PortText());
        port.OnStatus = [this, &port](bool ok) { statuses.emplace_back(&port, ok); };
        return port;
    }
    TUDPPort& ConnectedPort() {
        TUDPPort& port = AddPort(device);
        EXPECT_TRUE(panel.Connect());
        EXPECT_NE(port.BoundPort(), 0);
        return port;
    }

    UdpPeer device;
    LockedEcho echo;
    Panel panel{{1, 2, 5, 6}, {25}};
    std::vector<std::pair<TUDPPort*, bool>> statuses;
};

TEST_F(UdpPortTest, FramesEachDatagramByItself) {
    TUDPPort& port = ConnectedPort();
    port.TerminalPort = true;
    device.SendTo(port.BoundPort(), "#1F1;x#2F2;");
    device.SendTo(port.BoundPort(), "#5F1;#6F");  // the half command is discarded ...
    device.SendTo(port.BoundPort(), "2;");        // ... and not completed by the next one
    device.SendTo(port.BoundPort(), "#6F" + std::string(300, '7') + ";");  // overlong
    device.SendTo(port.BoundPort(), "#25SA\nB;");  // the marker: all before it is framed
    ASSERT_TRUE(WaitUntil([&] { return !panel.Strings(25).empty(); }));
    EXPECT_EQ(panel.Values(1), std::vector<double>{1});
    EXPECT_EQ(panel.Values(2), std::vector<double>{2});
    EXPECT_EQ(panel.Values(5), std::vector<double>{1});
    EXPECT_TRUE(panel.Values(6).empty());
    EXPECT_EQ(panel.Strings(25), std::vector<std::string>{"A B"});
    const std::string overlong = "#6F" + std::string(300, '7') + ";";
    const std::string expected = "#1F1;x#2F2;\\#5F1;#6F\\2;\\" + overlong + "\\#25SA B;\\";
    // The separator after a datagram is echoed just after its last command was decoded.
    EXPECT_TRUE(WaitUntil([&] { return echo.Chars() == expected; }));
    EXPECT_EQ(echo.Chars(), expected);
    const std::vector<std::string> commands = echo.Commands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[3], "'" + overlong.substr(0, 255) + "'");  // listed, not decoded
    EXPECT_EQ(commands[4], "'#25SA B;' x");
}

// Datagrams come in batches; each one stays a unit, in order, however large or small, and
// none is lost while the burst fits the receive buffer.
TEST_F(UdpPortTest, BurstsOfDatagramsArriveWholeAndInOrder) {
    TUDPPort& port = ConnectedPort();
    EXPECT_GT(port.ReceiveBufferBytes(), 0);
    std::string large;  // about 60 KB of commands in one datagram
    for (int i = 0; i < 5000; ++i) {
        large += "#2F" + std::to_string(i) + ";";
    }
    std::vector<double> expected;
    for (int i = 0; i < 1000; ++i) {
        device.SendTo(port.BoundPort(), "#1F" + std::to_string(i) + ";#5F");
        expected.push_back(i);
        if (i % 250 == 0) {
            device.SendTo(port.BoundPort(), large);
        }
    }
    device.SendTo(port.BoundPort(), "#25Sfertig;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Strings(25).empty(); }));
    EXPECT_EQ(panel.Values(1), expected);
    EXPECT_EQ(panel.Values(2).size(), 4u * 5000u);
    EXPECT_EQ(panel.Values(2).back(), 4999);
    EXPECT_TRUE(panel.Values(5).empty());
}

// Devices often answer from another source port than the one they listen on: every port of
// the remote host is heard, other hosts are not.
TEST_F(UdpPortTest, DatagramsFromTheRemoteHostAreTakenFromAnyPort) {
    TUDPPort& port = ConnectedPort();
    port.TerminalPort = true;
    UdpPeer stranger(UdpPeer::kOtherHost);
    UdpPeer sameHost;
    stranger.SendTo(port.BoundPort(), "#1F9;");
    sameHost.SendTo(port.BoundPort(), "#5F3;");
    device.SendTo(port.BoundPort(), "#2F1;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(2).empty(); }));
    EXPECT_EQ(panel.Values(5), std::vector<double>{3});
    EXPECT_TRUE(panel.Values(1).empty());
    EXPECT_TRUE(WaitUntil([&] { return echo.Chars() == "#5F3;\\#2F1;\\"; }));
    EXPECT_EQ(echo.Chars(), "#5F3;\\#2F1;\\");  // the stranger is not even echoed
}

// Talking to a broadcast or multicast address, the answers come from the devices' own
// addresses: every sender is heard.
TEST_F(UdpPortTest, BroadcastOrMulticastRemoteHearsEverySender) {
    std::vector<std::string> remotes = {"255.255.255.255", "239.1.2.3"};
    // The broadcast address of a network of this machine, if it has one.
    for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : net.addressEntries()) {
            if (!entry.broadcast().isNull() && remotes.size() == 2) {
                remotes.push_back(entry.broadcast().toString().toStdString());
            }
        }
    }
    UdpPeer stranger(UdpPeer::kOtherHost);
    int n = 0;
    for (const std::string& remote : remotes) {
        SCOPED_TRACE(remote);
        Panel local({1});
        auto& port = local.AddPort(std::make_unique<TUDPPort>(local.terminal));
        port.SetLocalIP("127.0.0.1");
        port.SetLocalPort("0");
        port.SetRemoteIP(remote);
        port.SetRemotePort(device.PortText());
        ASSERT_TRUE(local.Connect());
        ++n;
        stranger.SendTo(port.BoundPort(), "#1F" + std::to_string(n) + ";");
        device.SendTo(port.BoundPort(), "#1F" + std::to_string(n + 100) + ";");
        ASSERT_TRUE(WaitUntil([&] { return local.Values(1).size() == 2; }));
        EXPECT_EQ(local.Values(1), (std::vector<double>{double(n), double(n + 100)}));
    }
}

TEST_F(UdpPortTest, EachSendIsOneDatagram) {
    TUDPPort& port = ConnectedPort();
    const std::vector<std::string> commands{"#7F1,5;", "#25SHallo Welt;", "#0SEins\\n;"};
    for (const auto& c : commands) {
        port.Send(c);
    }
    for (const auto& c : commands) {
        EXPECT_EQ(device.Receive(), c);
    }
    EXPECT_EQ(device.Receive(50ms), std::nullopt);
}

// In/out channels forward what one receive call brought through the ports that carry their
// outputs: #100 to #200 (first output port), #101 to #300 (second one), #102 to #150 (back
// through the receiving port to the device). Every forwarded command is one datagram, in
// the order of decoding, however the outputs interleave and over several receive calls. A
// send from this thread (a click) leaves at once, even before reception starts.
TEST_F(UdpPortTest, ForwardedCommandsLeaveInOrderOneDatagramEach) {
    struct Case {
        const char* name;
        std::vector<std::string> received;  // datagrams from the device
        std::vector<std::string> first, second, device;
    };
    Case many{"more than one receive call takes", {}, {}, {}, {}};
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        many.received.push_back(i % 3 == 0 ? "#101F" + n + ";" : "#100F" + n + ";#101F" + n + ";");
        if (i % 3 != 0) {
            many.first.push_back("#200F" + n + ";");
        }
        many.second.push_back("#300F" + n + ";");
    }
    const Case cases[] = {
        {"one output", {"#100F1;", "#100F2;#100F3;"}, {"#200F1;", "#200F2;", "#200F3;"}, {}, {}},
        {"two outputs interleaved",
         {"#100F1;#101F2;", "#101F3;", "#100F4;#100F5;#101F6;"},
         {"#200F1;", "#200F4;", "#200F5;"},
         {"#300F2;", "#300F3;", "#300F6;"},
         {}},
        {"back through the receiving port",
         {"#102F7;#100F8;", "#102F9;"},
         {"#200F8;"},
         {},
         {"#150F7;", "#150F9;"}},
        many,
    };
    UdpPeer first;
    UdpPeer second;
    Panel local({1});
    for (auto [in, out] : {std::pair{100, 200}, {101, 300}, {102, 150}}) {
        local.sheets.sheets[0].push_back(std::make_unique<Forwarder>(local.terminal, in, out));
    }
    TCompilePass(local.terminal, local.sheets).CompileAll();
    const auto addPort = [&local](const UdpPeer& remote, int from, int to) -> TUDPPort& {
        auto& port = local.AddPort(std::make_unique<TUDPPort>(local.terminal));
        port.SetLocalIP("127.0.0.1");
        port.SetLocalPort("0");
        port.SetRemoteIP("127.0.0.1");
        port.SetRemotePort(remote.PortText());
        port.FilterActive = true;
        port.FilterFrom = from;
        port.FilterTo = to;
        return port;
    };
    TUDPPort& input = addPort(device, 100, 199);
    TUDPPort& firstOut = addPort(first, 200, 299);
    addPort(second, 300, 399);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(local.ports.ConnectAll());
        for (const std::string& d : c.received) {
            device.SendTo(input.BoundPort(), d);  // queued until reception starts
        }
        firstOut.Send("#200SKlick;");
        EXPECT_EQ(first.Receive(), "#200SKlick;");
        local.terminal.Connected = true;
        local.ports.StartAll();
        for (auto [peer, expected] :
             {std::pair{&first, &c.first}, {&second, &c.second}, {&device, &c.device}}) {
            for (const std::string& command : *expected) {
                EXPECT_EQ(peer->Receive(), command);
            }
            EXPECT_EQ(peer->Receive(50ms), std::nullopt);
        }
        local.Disconnect();
    }
}

TEST_F(UdpPortTest, RemoteSettingsTakeEffectAtTheNextSend) {
    TUDPPort& port = ConnectedPort();
    UdpPeer other(UdpPeer::kOtherHost);
    port.SetRemoteIP("127.0.0.2");
    port.SetRemotePort(other.PortText());
    // Until the next send the old device is still the one that is listened to.
    other.SendTo(port.BoundPort(), "#1F1;");
    device.SendTo(port.BoundPort(), "#2F1;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(2).empty(); }));
    EXPECT_TRUE(panel.Values(1).empty());

    port.Send("#7F1;");
    EXPECT_EQ(other.Receive(), "#7F1;");
    EXPECT_EQ(device.Receive(50ms), std::nullopt);
    other.SendTo(port.BoundPort(), "#1F2;");
    device.SendTo(port.BoundPort(), "#2F2;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(1).empty(); }));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(panel.Values(1), std::vector<double>{2});
    EXPECT_EQ(panel.Values(2), std::vector<double>{1});
}

TEST_F(UdpPortTest, UnresolvableDestinationAtSendKeepsThePreviousOne) {
    TUDPPort& port = ConnectedPort();
    std::vector<std::string> trace;
    SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    port.SetRemotePort("kein Port");
    port.Send("#7F1;");
    SetTraceSink(nullptr);
    EXPECT_EQ(device.Receive(), "#7F1;");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().rfind("UDP.Connect:Fehler beim Senden; ", 0), 0u) << trace.front();
}

// A datagram the system refuses is reported; the sends after it still leave.
TEST_F(UdpPortTest, RefusedDatagramIsTracedAndTheNextOneLeaves) {
    TUDPPort& port = ConnectedPort();
    std::vector<std::string> trace;
    SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    port.Send(std::string(70000, 'x'));  // larger than a UDP datagram can be
    port.Send("#7F1;");
    SetTraceSink(nullptr);
    EXPECT_EQ(device.Receive(), "#7F1;");
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace.front().rfind("UDP: Senden fehlgeschlagen; ", 0), 0u) << trace.front();
}

TEST_F(UdpPortTest, TwoPortsOnOneLocalAddressFailAsAWhole) {
    const uint16_t local = FreeUdpPort();
    TUDPPort& first = AddPort(device, local);
    TUDPPort& second = AddPort(device, local);
    EXPECT_FALSE(panel.Connect());
    EXPECT_EQ(statuses,
              (std::vector<std::pair<TUDPPort*, bool>>{{&first, true}, {&second, false}}));
    EXPECT_FALSE(first.Connected);
    EXPECT_FALSE(second.Connected);
    EXPECT_EQ(FailureWords(first), "");
    EXPECT_EQ(FailureWords(second), "UDP 127.0.0.1:" + std::to_string(local) + " bereits belegt");
    // The first port released its address again.
    panel.ports.Remove(&second);
    EXPECT_TRUE(panel.Connect());
}

TEST_F(UdpPortTest, ConnectChecksAddressesAndPorts) {
    struct Case {
        const char* name;
        std::string localIp, localPort, remoteIp, remotePort;
        bool connects;
        const char* trace;    // the trace line starts with it
        std::string failure;  // what the user reads starts with it
    };
    const std::string any = "0";
    const std::string dev = device.PortText();
    const Case cases[] = {
        {"addresses", "127.0.0.1", any, "127.0.0.1", dev, true, "UDP:Connect erfolgreich", ""},
        {"host names", "localhost", any, "localhost", dev, true, "UDP:Connect erfolgreich", ""},
        {"address not local", "192.0.2.1", any, "127.0.0.1", dev, false, "UDP:Bind fehlgeschlagen;",
         "UDP 192.0.2.1:0 Adresse nicht verfügbar"},
        {"local port not a number", "127.0.0.1", "abc", "127.0.0.1", dev, false,
         "UDP:Bind fehlgeschlagen;", "UDP 127.0.0.1:abc ungültiger Port"},
        {"remote port out of range", "127.0.0.1", any, "127.0.0.1", "70000", false,
         "UDP:Connect fehlgeschlagen;", "UDP Gegenstelle 127.0.0.1:70000 ungültiger Port"},
        // The resolver's answer depends on the system: only the start is certain.
        {"remote name unknown", "127.0.0.1", any, "gibt.es.nicht.invalid", dev, false,
         "UDP:Connect fehlgeschlagen;", "UDP Gegenstelle gibt.es.nicht.invalid:" + dev + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel local({1});
        auto& port = local.AddPort(std::make_unique<TUDPPort>(local.terminal));
        port.SetLocalIP(c.localIp);
        port.SetLocalPort(c.localPort);
        port.SetRemoteIP(c.remoteIp);
        port.SetRemotePort(c.remotePort);
        std::vector<std::string> trace;
        SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
        EXPECT_EQ(local.Connect(), c.connects);
        SetTraceSink(nullptr);
        EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.rfind(c.trace, 0) == 0;
        }));
        EXPECT_EQ(FailureWords(port).substr(0, c.failure.size()), c.failure);
        EXPECT_EQ(FailureWords(port).empty(), c.connects) << FailureWords(port);
        if (c.connects) {
            port.Send("#7F1;");
            EXPECT_EQ(device.Receive(), "#7F1;");
        }
    }
}

// Datagrams sent to the port's own address and port would come straight back to it, and an
// in/out channel would send them on again, for ever.
TEST_F(UdpPortTest, RemoteEndThatIsThePortItselfIsRefused) {
    const std::string own = std::to_string(FreeUdpPort());
    struct Case {
        const char* name;
        std::string localIp, remoteIp, remotePort;
        bool connects;
    };
    const Case cases[] = {
        {"same address and port", "127.0.0.1", "127.0.0.1", own, false},
        {"same address by name", "127.0.0.1", "localhost", own, false},
        {"every local address, to loopback", "0.0.0.0", "127.0.0.1", own, false},
        {"every local address, to another loopback host", "", "127.0.0.2", own, false},
        {"same port on another host", "127.0.0.1", "127.0.0.2", own, true},
        {"same address, another port", "127.0.0.1", "127.0.0.1", device.PortText(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel local({1});
        auto& port = local.AddPort(std::make_unique<TUDPPort>(local.terminal));
        port.SetLocalIP(c.localIp);
        port.SetLocalPort(own);
        port.SetRemoteIP(c.remoteIp);
        port.SetRemotePort(c.remotePort);
        EXPECT_EQ(local.Connect(), c.connects);
        const std::string shownIp = c.localIp.empty() ? "0.0.0.0" : c.localIp;
        EXPECT_EQ(FailureWords(port), c.connects ? ""
                                                 : "UDP " + shownIp + ":" + own +
                                                       " ist zugleich seine eigene Gegenstelle");
        local.ports.Clear();
    }
}

// Aimed at itself while connected, the port keeps sending to its previous remote end.
TEST_F(UdpPortTest, RemoteSetToThePortItselfWhileConnectedKeepsThePreviousOne) {
    TUDPPort& port = ConnectedPort();
    port.SetRemotePort(std::to_string(port.BoundPort()));
    std::vector<std::string> trace;
    SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    port.Send("#1F1;");
    SetTraceSink(nullptr);
    EXPECT_EQ(device.Receive(), "#1F1;");
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
        return line.find("eigene Gegenstelle") != std::string::npos;
    }));
}

// A flood larger than the socket holds, sent before the port receives: what the socket drops
// is counted and told, and every datagram is either decoded or counted as lost.
TEST_F(UdpPortTest, DatagramsDroppedInAFullSocketAreCountedAndTold) {
    TUDPPort& port = AddPort(device);
    std::vector<std::pair<std::string, uint64_t>> told;  // text, newly lost
    std::mutex toldLock;
    port.OnDataLost = [&](const TPortFailure& loss, uint64_t newly) {
        std::lock_guard lock(toldLock);
        told.emplace_back(PortFailureText(loss).toStdString(), newly);
    };
    ASSERT_TRUE(panel.ports.ConnectAll());
    // Far more than an 8 MB buffer holds: each datagram takes some 2 KB of it.
    constexpr size_t kFlood = 20000;
    const std::string padding(1400, ' ');
    for (size_t i = 0; i < kFlood; ++i) {
        device.SendTo(port.BoundPort(), "#1F" + std::to_string(i) + ";" + padding);
    }
    panel.terminal.Connected = true;
    panel.ports.StartAll();
    // The drop count rides on the next datagram the socket takes after the flood.
    size_t markers = 0;
    ASSERT_TRUE(WaitUntil([&] {
        device.SendTo(port.BoundPort(), "#2F1;");
        ++markers;
        return port.LostDatagrams() > 0;
    }));
    ASSERT_TRUE(WaitUntil([&] {
        return panel.Values(1).size() + panel.Values(2).size() + port.LostDatagrams() ==
               kFlood + markers;
    })) << panel.Values(1).size()
        << " + " << panel.Values(2).size() << " + " << port.LostDatagrams();
    EXPECT_GT(panel.Values(1).size(), 0u);
    std::lock_guard lock(toldLock);
    ASSERT_FALSE(told.empty());
    // The first report's total is all it has lost so far; later ones wait for the next second.
    EXPECT_EQ(told.front().first,
              "UDP 127.0.0.1:0: " + std::to_string(told.front().second) + " Datagramme verloren");
    EXPECT_GT(told.front().second, 0u);
    EXPECT_LE(told.front().second, port.LostDatagrams());
}

TEST_F(UdpPortTest, DefaultsAreAPrivateNetworkOnPort15005) {
    TUDPPort port(panel.terminal);
    EXPECT_EQ(port.GetLocalPort(), "15005");
    EXPECT_EQ(port.GetRemotePort(), "15005");
    EXPECT_EQ(port.GetLocalIP().rfind("192.168.", 0), 0u);
    EXPECT_EQ(port.GetRemoteIP().rfind("192.168.", 0), 0u);
    EXPECT_FALSE(port.FilterActive);
    EXPECT_EQ(port.FilterFrom, 50);
    EXPECT_EQ(port.FilterTo, 999);
}

TEST(UdpEndpoint, MappedAddressesCountAsIPv4) {
    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    mapped.sin6_port = htons(15005);
    const uint8_t bytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1};
    std::copy(std::begin(bytes), std::end(bytes), mapped.sin6_addr.s6_addr);
    sockaddr_in plain{};
    plain.sin_family = AF_INET;
    plain.sin_port = htons(15005);
    plain.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const TUdpEndpoint a =
        TUdpEndpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&mapped), sizeof mapped);
    const TUdpEndpoint b =
        TUdpEndpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&plain), sizeof plain);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToString(), "127.0.0.1:15005");
    sockaddr_storage out{};
    socklen_t length = 0;
    ASSERT_TRUE(a.ToSockaddr(AF_INET6, out, length));  // mapped again for an IPv6 socket
    EXPECT_EQ(TUdpEndpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&out), length), b);
    TUdpEndpoint v6;
    TFailureReason error;
    ASSERT_TRUE(ResolveUdpEndpoint("::1", "1", false, AF_INET, v6, error));
    EXPECT_FALSE(v6.ToSockaddr(AF_INET, out, length));  // an IPv4 socket cannot reach it
}

}  // namespace
}  // namespace melvort
