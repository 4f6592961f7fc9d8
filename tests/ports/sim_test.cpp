#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MqttTestSupport.h"
#include "PortTestSupport.h"
#include "TcpTestSupport.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/TcpClientPort.h"
#include "ports/TcpServerPort.h"
#include "ports/UdpPort.h"
#include "support/ChildProgram.h"

namespace melvort {
namespace {

using namespace testing;

#ifdef MELVORT_SIM_PATH

// The simulator as a child process; its output is read line by line.
class Simulator {
  public:
    explicit Simulator(const QStringList& arguments)
        : started_(program_.Start(QStringLiteral(MELVORT_SIM_PATH), arguments)) {}
    bool Started() const { return started_; }
    // The next line of output, or empty after `limit`.
    std::string NextLine(std::chrono::milliseconds limit = 10000ms) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        qsizetype end = -1;
        while ((end = output_.indexOf('\n')) < 0) {
            // Reached only while no complete line is buffered, so lines already read are still
            // handed out after the child has ended. An unfinished last line is not returned.
            if (std::chrono::steady_clock::now() > deadline || !program_.Running()) {
                return {};
            }
            output_ += program_.ReadOutput(20);
        }
        // Trimming turns a blank line into an empty string, which callers cannot tell from a
        // timeout.
        const QByteArray line = output_.left(end).trimmed();
        // Drops the newline too: from "ab\ncd" the call returns "ab" and keeps "cd" for the next
        // one.
        output_.remove(0, end + 1);
        return line.toStdString();
    }
    // Reads lines until one equals `line`.
    bool Prints(const std::string& line) {
        // The limit applies to each line, not to the whole search. Lines before the match are used
        // up, and a blank line ends the search.
        for (std::string l = NextLine(); !l.empty(); l = NextLine()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }

  private:
    // Declared before `started_`, whose initializer already calls Start() on it.
    TChildProgram program_;
    bool started_;
    QByteArray output_;
};

// A UDP port of the panel on a free local port, sending to the simulator's `simPort`.
TUDPPort& AddPortTowards(Panel& panel, uint16_t simPort) {
    auto& port = panel.AddPort(std::make_unique<TUDPPort>(panel.terminal));
    port.SetLocalIP("127.0.0.1");
    // Port 0 lets the system choose; the real number comes from BoundPort() once the panel is
    // connected.
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort(std::to_string(simPort));
    return port;
}

TEST(Simulator, TalksToAUdpPort) {
    Panel panel({5}, {25});
    const uint16_t simPort = FreeUdpPort();
    TUDPPort& port = AddPortTowards(panel, simPort);
    ASSERT_TRUE(panel.Connect());

    Simulator sim({"--local-port", QString::number(simPort), "--remote-port",
                   QString::number(port.BoundPort()), "--signal", "5:counter", "--string",
                   "25:Hallo", "--rate", "50"});
    ASSERT_TRUE(sim.Started());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(sim.NextLine().rfind("udp ", 0), 0u);  // where it listens
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 2; }, 10000ms));
    const std::vector<double> values = panel.Values(5);
    // Comparing neighbours leaves open at which number the counter begins.
    EXPECT_EQ(values[1], values[0] + 1);
    EXPECT_EQ(panel.Strings(25).front(), "Hallo");

    port.Send("#7F1.5;");
    EXPECT_TRUE(sim.Prints("#7F1.5;"));
}

// The exact-rate flood: every command of the flood reaches the panel, counting up.
TEST(Simulator, FloodsAtAGivenRate) {
    Panel panel({5});
    const uint16_t simPort = FreeUdpPort();
    TUDPPort& port = AddPortTowards(panel, simPort);
    ASSERT_TRUE(panel.Connect());

    Simulator sim({"--local-port", QString::number(simPort), "--remote-port",
                   QString::number(port.BoundPort()), "--signal", "5:counter", "--rate-cmds",
                   "20000", "--flood", "3000", "--batch", "3"});
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 3000; }, 10000ms));
    const std::vector<double> values = panel.Values(5);
    // The wait accepts 3000 or more; this also rejects a surplus that has arrived by now.
    ASSERT_EQ(values.size(), 3000u);
    // Value and position must agree: if command 7 were lost, 8 would stand at index 7.
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i], static_cast<double>(i));
    }
}

// Several sending threads share the flood: every command arrives exactly once, each
// thread's own commands in order.
TEST(Simulator, FloodsFromSeveralThreads) {
    Panel panel({5});
    const uint16_t simPort = FreeUdpPort();
    TUDPPort& port = AddPortTowards(panel, simPort);
    ASSERT_TRUE(panel.Connect());

    constexpr int kThreads = 3;
    constexpr size_t kCommands = 3000;
    Simulator sim({"--local-port", QString::number(simPort), "--remote-port",
                   QString::number(port.BoundPort()), "--signal", "5:counter", "--rate-cmds",
                   "30000", "--flood", QString::number(kCommands), "--threads",
                   QString::number(kThreads)});
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= kCommands; }, 10000ms));
    std::vector<double> values = panel.Values(5);
    ASSERT_EQ(values.size(), kCommands);
    // Starts below the first value, so that 0 passes the strict comparison.
    std::vector<double> last(kThreads, -1);
    for (double v : values) {
        // The remainder names the sending thread: 1, 4 and 7 all belong to slot 1 and must arrive
        // in that order, whatever lies between them.
        const auto thread = static_cast<size_t>(static_cast<long>(v) % kThreads);
        EXPECT_GT(v, last[thread]);
        last[thread] = v;
    }
    // Sorting destroys the arrival order, so it follows the check per thread. Afterwards a gap or
    // a duplicate shifts a value away from its index.
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i], static_cast<double>(i));
    }
}

TEST(Simulator, PlaysASerialDeviceOnAPseudoTerminal) {
    Simulator sim(
        {"--pty", "--signal", "5:square:1:2", "--console", "Hallo\\nWelt", "--rate", "50"});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.NextLine();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    Panel panel({5});
    FakeConsole console;
    panel.terminal.SetConsole(&console);
    auto& port = panel.AddPort(std::make_unique<TComPort>(panel.terminal));
    port.SetPort(path);
    ASSERT_TRUE(panel.Connect());
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }, 10000ms));
    const double v = panel.Values(5).front();
    EXPECT_TRUE(v == 2 || v == -2) << v;

    port.Send("#25SAntwort;");
    EXPECT_TRUE(sim.Prints("#25SAntwort;"));
    panel.Disconnect();
    // The console's texts are read under the decode lock, even though the panel is already
    // disconnected.
    TDecodeLockGuard lock(panel.terminal.DecodeLock());
    ASSERT_FALSE(console.texts.empty());
    // The doubled backslash is a literal backslash followed by n, not a line break.
    EXPECT_EQ(console.texts.front(), "SHallo\\nWelt");
}

// The simulator stopped and started again behind the same link: the port waits for it and
// receives again.
TEST(Simulator, RestartedBehindItsLinkIsFoundAgain) {
    char dir[] = "/tmp/melvort-simXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/device";
    auto start = [&](const char* signal) {
        auto sim = std::make_unique<Simulator>(QStringList{
            "--pty-link", QString::fromStdString(link), "--signal", signal, "--rate", "50"});
        EXPECT_TRUE(sim->Started());
        EXPECT_EQ(sim->NextLine().rfind("/dev/", 0), 0u);  // the link is made before this
        return sim;
    };

    Panel panel({5, 6});
    auto& port = panel.AddPort(std::make_unique<TComPort>(panel.terminal));
    port.SetPort(link);
    panel.ports.SetRetryWhenLost(true);
    auto sim = start("5:counter");
    ASSERT_TRUE(panel.Connect());
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }, 10000ms));

    sim.reset();
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    sim = start("6:counter");
    EXPECT_TRUE(WaitUntil([&] { return !panel.Values(6).empty(); }, 10000ms));
    EXPECT_FALSE(port.ConnectionLost());
    panel.Disconnect();
    sim.reset();
    ::unlink(link.c_str());
    ::rmdir(dir);
}

// The port a simulator prints after "tcp listen 127.0.0.1:".
std::string ListenPort(const std::string& line) {
    const std::string head = "tcp listen 127.0.0.1:";
    return line.rfind(head, 0) == 0 ? line.substr(head.size()) : std::string();
}

// A device that listens, as a board with a WiFi bridge does: the panel's TCP client reads its
// signals and console text, its clicks arrive, and it finds the device again after a restart.
TEST(Simulator, PlaysADeviceThatListensForTheTcpClient) {
    auto start = [](const QString& port, const char* signal) {
        auto sim = std::make_unique<Simulator>(QStringList{"--tcp-listen", port, "--signal", signal,
                                                           "--console", "Hallo", "--rate", "50"});
        EXPECT_TRUE(sim->Started());
        return sim;
    };
    auto sim = start("0", "5:counter");
    const std::string listening = ListenPort(sim->NextLine());
    ASSERT_FALSE(listening.empty());

    Panel panel({5, 6});
    FakeConsole console;
    panel.terminal.SetConsole(&console);
    auto& port = panel.AddPort(std::make_unique<TTcpClientPort>(panel.terminal));
    port.SetHost("127.0.0.1");
    port.SetPort(listening);
    panel.ports.SetRetryWhenLost(true);
    ASSERT_TRUE(panel.Connect());
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 2; }, 10000ms));
    const std::vector<double> values = panel.Values(5);
    EXPECT_EQ(values[1], values[0] + 1);
    port.Send("#25SAntwort;");
    EXPECT_TRUE(sim->Prints("#25SAntwort;"));

    sim.reset();
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    sim = start(QString::fromStdString(listening), "6:counter");
    EXPECT_TRUE(WaitUntil([&] { return !panel.Values(6).empty(); }, 10000ms));
    EXPECT_FALSE(port.ConnectionLost());
    panel.Disconnect();
    TDecodeLockGuard lock(panel.terminal.DecodeLock());
    ASSERT_FALSE(console.texts.empty());
    EXPECT_EQ(console.texts.front(), "SHallo");
}

// A device that connects to the panel's TCP server: started before the panel listens, it
// keeps trying; its values and console text arrive, the panel's commands reach it, and it
// comes back after the panel has stopped and started listening again.
TEST(Simulator, PlaysADeviceThatConnectsToTheTcpServer) {
    const uint16_t number = ClosedTcpPort();
    Simulator sim({"--tcp-connect", "127.0.0.1:" + QString::number(number), "--signal", "5:counter",
                   "--console", "Hallo", "--rate", "50", "--timestamps"});
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.NextLine(), "tcp connect 127.0.0.1:" + std::to_string(number));

    Panel panel({5});
    FakeConsole console;
    panel.terminal.SetConsole(&console);
    auto& port = panel.AddPort(std::make_unique<TTcpServerPort>(panel.terminal));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort(std::to_string(number));
    ASSERT_TRUE(panel.Connect()) << FailureWords(port);
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 2; }, 10000ms));
    const std::vector<double> values = panel.Values(5);
    EXPECT_EQ(values[1], values[0] + 1);
    port.Send("#25SAntwort;");
    std::string line = sim.NextLine();
    while (!line.empty() && line.find("#25SAntwort;") == std::string::npos) {
        line = sim.NextLine();  // what it says of the connection
    }
    EXPECT_NE(line.find(" #25SAntwort;"), std::string::npos) << line;  // after its time

    panel.Disconnect();
    const size_t seen = panel.Values(5).size();
    ASSERT_TRUE(panel.Connect());
    EXPECT_TRUE(WaitUntil([&] { return panel.Values(5).size() > seen; }, 10000ms));
    panel.Disconnect();
    TDecodeLockGuard lock(panel.terminal.DecodeLock());
    ASSERT_FALSE(console.texts.empty());
    EXPECT_EQ(console.texts.front(), "SHallo");
}

// A device on a broker: its commands reach the panel through the command topics and the
// panel's reach it; with value topics its signals arrive as plain values and the panel's
// values on a mapped channel reach it on their topic.
TEST(Simulator, PlaysADeviceOnAnMqttBroker) {
    MqttBroker broker;
    ASSERT_TRUE(broker.Ok());
    const QString at = "127.0.0.1:" + QString::number(broker.OpenPort());
    Simulator commands({"--mqtt", at, "--signal", "5:counter", "--rate", "50"});
    ASSERT_TRUE(commands.Started());
    // Its first line comes once it is subscribed.
    EXPECT_EQ(commands.NextLine(),
              "mqtt " + at.toStdString() + " sends melvort/sim/tx receives melvort/device/rx");
    Simulator values({"--mqtt", at, "--value-topics", "--signal", "6:counter", "--rate", "50"});
    ASSERT_TRUE(values.Started());
    EXPECT_EQ(values.NextLine(),
              "mqtt " + at.toStdString() +
                  " values melvort/sim/value/<channel> receives melvort/device/rx");

    Panel panel({5, 6, 7});
    auto& port = panel.AddPort(std::make_unique<TMqttPort>(panel.terminal));
    port.SetHost("127.0.0.1");
    port.SetPortText(std::to_string(broker.OpenPort()));
    port.SetValueTopicsText("melvort/sim/value/6 6; melvort/sim/value/7 7");
    ASSERT_TRUE(panel.Connect()) << FailureWords(port);
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() >= 2; }, 10000ms));
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(6).size() >= 2; }, 10000ms));
    EXPECT_EQ(panel.Values(5)[1], panel.Values(5)[0] + 1);
    EXPECT_EQ(panel.Values(6)[1], panel.Values(6)[0] + 1);
    port.Send("#25SAntwort;");
    EXPECT_TRUE(commands.Prints("#25SAntwort;"));
    port.Send("#7F2,5;");
    EXPECT_TRUE(values.Prints("melvort/sim/value/7 2.5"));
    panel.Disconnect();
}

#endif

}  // namespace
}  // namespace melvort
