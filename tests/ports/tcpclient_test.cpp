#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "TcpTestSupport.h"
#include "ports/TcpClientPort.h"

namespace melvort {
namespace {

using namespace testing;

// A TCP client port of a small panel, and the device it talks to: a listener on loopback.
class TcpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device.Ok());
        port.SetHost("127.0.0.1");
        port.SetPort(device.PortText());
    }

    // Connected, the device's end accepted.
    TcpStream ConnectPanel(bool retry) {
        panel.ports.SetRetryWhenLost(retry);
        EXPECT_TRUE(panel.Connect());
        TcpStream stream = device.Accept();
        EXPECT_TRUE(stream.Ok());
        return stream;
    }

    TcpListener device;
    Panel panel{{5, 6}, {7}};
    TTcpClientPort& port = panel.AddPort(std::make_unique<TTcpClientPort>(panel.terminal));
};

TEST_F(TcpClientTest, StreamIsFramedAsASerialLineAndCommandsGoOutAsTheyAre) {
    TcpStream stream = ConnectPanel(false);
    EXPECT_EQ(FailureWords(port), "");
    // Commands split across writes, two in one write, a control character, noise between.
    stream.Write("#5F12.3;#6F1");
    std::this_thread::sleep_for(20ms);
    stream.Write("7;xx#7SA\tB;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Strings(7).size() == 1; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{12.3}));
    EXPECT_EQ(panel.Values(6), (std::vector<double>{17}));
    EXPECT_EQ(panel.Strings(7), (std::vector<std::string>{"A B"}));
    // Longer than a command may be: dropped, and the next one is taken.
    stream.Write("#5F" + std::string(300, '1') + ";#5F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 2; }));
    EXPECT_EQ(panel.Values(5).back(), 2);

    port.Send("#10F1;");
    port.Send("#11SHallo;");
    EXPECT_EQ(stream.Read(16), "#10F1;#11SHallo;");

    panel.Disconnect();
    EXPECT_TRUE(stream.ClosedByPeer());
}

TEST_F(TcpClientTest, FailedConnectNamesAddressAndReason) {
    const std::string closed = std::to_string(ClosedTcpPort());
    struct Case {
        std::string host;
        std::string port;
        std::string text;
    };
    const std::vector<Case> cases{
        {"127.0.0.1", closed, "TCP 127.0.0.1:" + closed + ": Verbindung abgelehnt"},
        {"nohost.invalid", "23", "TCP nohost.invalid:23: Rechner nicht gefunden"},
        {"Geraet.INVALID.", "23", "TCP Geraet.INVALID.:23: Rechner nicht gefunden"},
        {"", "23", "TCP :23: Rechner nicht gefunden"},
        {"127.0.0.1", "0", "TCP 127.0.0.1:0: Port ungültig"},
        {"127.0.0.1", "23x", "TCP 127.0.0.1:23x: Port ungültig"},
    };
    for (const Case& c : cases) {
        port.SetHost(c.host);
        port.SetPort(c.port);
        EXPECT_FALSE(port.Connect()) << c.text;
        EXPECT_FALSE(port.Connected);
        EXPECT_EQ(FailureWords(port), c.text);
        port.Disconnect();
    }
}

// A server whose queue of waiting connections is full answers no new one: the connect
// gives up after its bound wait.
TEST_F(TcpClientTest, ServerThatDoesNotAnswerTimesOut) {
    TcpListener full(0, 0);
    ASSERT_TRUE(full.Ok());
    std::vector<TcpStream> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(TcpStream::StartConnect(full.Port()));  // fill the queue
    }
    port.SetPort(full.PortText());
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(FailureWords(port), "TCP 127.0.0.1:" + full.PortText() + ": Zeitüberschreitung");
}

TEST_F(TcpClientTest, ReconnectsAfterTheServerRestartsWithoutAClick) {
    TcpStream stream = ConnectPanel(true);
    stream.Write("#5F1;#5F9");  // the second is cut off by the restart
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 1; }));

    const uint16_t number = device.Port();
    stream.Close();
    device.~TcpListener();  // the device restarts: nobody listens for a while
    new (&device) TcpListener(number);
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    EXPECT_TRUE(port.Connected);  // the panel stays connected and waits
    EXPECT_EQ(FailureWords(port), "TCP 127.0.0.1:" + device.PortText() + ": Verbindung getrennt");
    port.Send("#8F1;");  // nowhere to go; harmless

    ASSERT_TRUE(device.Ok());
    TcpStream again = device.Accept();
    ASSERT_TRUE(again.Ok());
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }));
    EXPECT_EQ(FailureWords(port), "");
    again.Write("2;#5F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 2; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{1, 2}));  // no "#5F92;" from the halves
    port.Send("#8F3;");
    EXPECT_EQ(again.Read(5), "#8F3;");
}

// The receive thread tells the user-interface thread of the loss and of the return through
// its event loop; nobody has to ask the port.
TEST_F(TcpClientTest, LossAndReturnAreToldWithoutBeingAskedFor) {
    std::vector<bool> told;
    port.OnDeviceChange = [&] { told.push_back(port.ConnectionLost()); };
    auto toldNow = [&](bool lost) {
        return WaitUntil([&] {
            QCoreApplication::processEvents();
            return !told.empty() && told.back() == lost;
        });
    };
    TcpStream stream = ConnectPanel(true);
    EXPECT_TRUE(told.empty());
    stream.Close();
    EXPECT_TRUE(toldNow(true));
    TcpStream again = device.Accept();
    ASSERT_TRUE(again.Ok());
    EXPECT_TRUE(toldNow(false));
}

TEST_F(TcpClientTest, WithoutRetryingALostServerStaysLostUntilDisconnect) {
    TcpStream stream = ConnectPanel(false);
    stream.Close();
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(TTcpClientThread::kRetryIntervalMs + 200));
    EXPECT_FALSE(device.Accept(0ms).Ok());  // no new attempt
    EXPECT_TRUE(port.ConnectionLost());
    panel.Disconnect();  // returns once the thread has ended
    EXPECT_FALSE(port.Connected);
    EXPECT_FALSE(port.ConnectionLost());
}

// Disconnect ends a thread that sleeps in its read, and one that waits to connect again.
TEST_F(TcpClientTest, DisconnectEndsEveryWait) {
    for (bool lose : {false, true}) {
        TcpStream stream = ConnectPanel(true);
        if (lose) {
            stream.Close();
            ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
        }
        panel.Disconnect();
        EXPECT_FALSE(port.Connected) << lose;
    }
}

}  // namespace
}  // namespace melvort
