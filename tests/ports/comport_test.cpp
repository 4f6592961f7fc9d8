#include <gtest/gtest.h>

#include <poll.h>
#include <termios.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "core/Trace.h"
#include "ports/ComPort.h"
#include "ports/PortFailure.h"

namespace melvort {
namespace {

using namespace testing;

// A serial port on the slave of a fresh pseudo-terminal, connected and receiving.
class ComPortTest : public ::testing::Test {
  protected:
    // An assertion that fails here keeps the test body from running, so the tests can rely on a
    // working pair.
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }

    // Adds the port to the panel without connecting it, so a test can still change settings or add
    // a second port. The status call records which port reported, in the order of the reports.
    TComPort& AddPort(const std::string& device) {
        auto& port = panel.AddPort(std::make_unique<TComPort>(panel.terminal, &echo));
        port.SetPort(device);
        port.OnStatus = [this, &port](bool ok) { statuses.emplace_back(&port, ok); };
        return port;
    }
    TComPort& ConnectedPort() {
        TComPort& port = AddPort(pty.Path());
        // Connects every port of the panel, not just this one. It is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(panel.Connect());
        return port;
    }

    // Declared before the panel, so the device and the echo are destroyed after it: the panel's
    // destructor clears the ports that use them.
    Pty pty;
    LockedEcho echo;
    Panel panel{{5, 6, 7}, {25}};
    std::vector<std::pair<TComPort*, bool>> statuses;
};

TEST_F(ComPortTest, BytesFromTheDeviceReachTheElements) {
    TComPort& port = ConnectedPort();
    port.TerminalPort = true;
    pty.Write("xx#5F1;yy#6F2,5;#25SA\rB;");
    // Bytes are decoded in order, so once the last command has arrived the values on channels 5
    // and 6 are there too.
    ASSERT_TRUE(WaitUntil([&] { return !panel.Strings(25).empty(); }));
    EXPECT_EQ(panel.Values(5), std::vector<double>{1});
    EXPECT_EQ(panel.Values(6), std::vector<double>{2.5});
    EXPECT_EQ(panel.Strings(25), std::vector<std::string>{"A B"});  // control char to blank
    // The echo shows the characters between commands as well, here xx and yy, though they reach no
    // element. The trailing x in the command list is the mark LockedEcho adds for forwarded
    // commands.
    EXPECT_EQ(echo.Chars(), "xx#5F1;yy#6F2,5;#25SA B;");
    EXPECT_EQ(echo.Commands(),
              (std::vector<std::string>{"'#5F1;' x", "'#6F2,5;' x", "'#25SA B;' x"}));
}

TEST_F(ComPortTest, CommandsSplitAcrossWritesAreJoined) {
    ConnectedPort();
    pty.Write("#5F1");
    // The started command has to survive reads that bring nothing. Were it dropped or closed
    // early, the result would not be 12.5.
    std::this_thread::sleep_for(30ms);  // several read time-outs in between
    pty.Write("2,5;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }));
    EXPECT_EQ(panel.Values(5), std::vector<double>{12.5});
}

// Everything the device sends before the final marker; only the listed values may arrive.
TEST_F(ComPortTest, MalformedInputIsDropped) {
    struct Case {
        const char* name;
        std::string stream;
        std::vector<double> channel5;
    };
    // A second # inside a command does not start a new one: "#5F#5F4;" is dropped up to its
    // semicolon. After an overlong command has been given up, however, the next # counts again, so
    // the 3 arrives.
    const std::vector<Case> cases{
        {"garbage", "\x01\xff garbage ;;; 5F1; ", {}},
        {"overlong", "#5F" + std::string(300, '1') + ";", {}},
        {"overlong then valid", "#" + std::string(300, 'x') + "#5F3;", {3}},
        {"hash inside a command", "#5F#5F4;", {}},
        {"lower-case type", "#5f1;", {}},
        {"empty number", "#5F;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own panel and device, so no value and no half command of one case can
        // leak into the next.
        Panel local({5, 6});
        auto& port = local.AddPort(std::make_unique<TComPort>(local.terminal));
        Pty device;
        port.SetPort(device.Path());
        ASSERT_TRUE(local.Connect());
        // The marker on channel 6 shows that everything before it has been framed.
        device.Write(c.stream + "#6F1;");
        ASSERT_TRUE(WaitUntil([&] { return !local.Values(6).empty(); }));
        EXPECT_EQ(local.Values(5), c.channel5);
    }
}

// What the device sent while the port was closed waits in the system; the panel starts from
// what comes after the connect, the first one and every later one.
TEST_F(ComPortTest, InputHeldWhileClosedIsDroppedOnConnect) {
    AddPort(pty.Path());
    pty.Write("#5F1;#6F1;");
    ASSERT_TRUE(panel.Connect());
    pty.Write("#7F1;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(7).size() == 1; }));

    panel.Disconnect();
    pty.Write("#5F2;#6F2;");
    ASSERT_TRUE(panel.Connect());
    pty.Write("#7F2;");
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(7).size() == 2; }));
    EXPECT_TRUE(panel.Values(5).empty());
    EXPECT_TRUE(panel.Values(6).empty());
}

TEST_F(ComPortTest, HalfCommandAtDisconnectIsNeverDecoded) {
    ConnectedPort();
    pty.Write("#6F1;#5F12");
    // The value on channel 6 shows that reception works and that the decoder has come to the
    // unfinished command behind it.
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(6).empty(); }));
    std::this_thread::sleep_for(30ms);  // "#5F12" has been read
    // Disconnecting must discard the rest and not treat the end of the stream as a semicolon,
    // which would deliver 12.
    panel.Disconnect();
    EXPECT_TRUE(panel.Values(5).empty());
}

TEST_F(ComPortTest, SendArrivesByteExact) {
    TComPort& port = ConnectedPort();
    // The backslash and the n are two characters here and must stay two: the port does not turn
    // them into a line break.
    const std::string commands = "#7F1,5;#25SHallo Welt;#0S\\n;";
    port.Send("#7F1,5;");
    port.Send("#25SHallo Welt;");
    port.Send("#0S\\n;");
    EXPECT_EQ(pty.Read(commands.size()), commands);
    // One more byte is asked for with a short limit, so a line end added by the port would show
    // up.
    EXPECT_EQ(pty.Read(1, 50ms), "");  // nothing added
}

TEST_F(ComPortTest, SendWhileNotConnectedDoesNothing) {
    TComPort& port = AddPort(pty.Path());
    // Covers both states, never connected and disconnected again. The connect in between shows
    // that the first command was not kept back to be sent later.
    port.Send("#7F1;");
    ASSERT_TRUE(panel.Connect());
    panel.Disconnect();
    port.Send("#7F2;");
    EXPECT_EQ(pty.Read(1, 100ms), "");
}

TEST_F(ComPortTest, ClosingTheDeviceIsNoticedQuickly) {
    TComPort& port = ConnectedPort();
    EXPECT_FALSE(port.ConnectionLost());
    pty.Write("#5F1;");
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }));
    pty.CloseMaster();
    // The panel checks every 10 ms; the loss shows after the next failed read.
    EXPECT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }, 2000ms));
    EXPECT_TRUE(panel.ports.AnyLost());
    // Asked many times, the port tells its box once, with the device and the reason.
    EXPECT_EQ(FailureWords(port), pty.Path() + ": Gerät getrennt");
    EXPECT_EQ(statuses, (std::vector<std::pair<TComPort*, bool>>{{&port, true}, {&port, false}}));
    panel.Disconnect();
    EXPECT_FALSE(port.ConnectionLost());
    EXPECT_EQ(FailureWords(port), pty.Path() + ": Gerät getrennt");  // kept for the user
}

TEST_F(ComPortTest, ConnectReportsItsResult) {
    std::vector<std::string> trace;
    // The sink holds a reference to the local vector, so it is taken out again before the test
    // ends.
    SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    TComPort& good = AddPort(pty.Path());
    TComPort& missing = AddPort("COM5");  // no such device on this system
    EXPECT_TRUE(good.Connect());
    // Connecting an open port succeeds and leaves it open, but it reports its status once more and
    // writes another trace line.
    EXPECT_TRUE(good.Connect());
    EXPECT_FALSE(missing.Connect());
    SetTraceSink(nullptr);
    EXPECT_EQ(statuses, (std::vector<std::pair<TComPort*, bool>>{
                            {&good, true}, {&good, true}, {&missing, false}}));
    auto has = [&](const std::string& text) {
        return std::find(trace.begin(), trace.end(), text) != trace.end();
    };
    EXPECT_TRUE(has("ComPort: Verbindung erfolgreich"));
    EXPECT_TRUE(has("ComPort: Verbindung ist bereits vorhanden"));
    EXPECT_TRUE(has("ComPort: Verbindung konnte nicht hergestellt werden"));
}

TEST_F(ComPortTest, TwoPortsOnOneDeviceFailAsAWhole) {
    TComPort& first = AddPort(pty.Path());
    TComPort& second = AddPort(pty.Path());
    EXPECT_FALSE(panel.Connect());
    EXPECT_EQ(statuses,
              (std::vector<std::pair<TComPort*, bool>>{{&first, true}, {&second, false}}));
    EXPECT_FALSE(first.Connected);
    EXPECT_FALSE(second.Connected);
    EXPECT_EQ(FailureWords(first), "");
    EXPECT_EQ(FailureWords(second), pty.Path() + ": bereits belegt");
    // The first port released the device again.
    panel.ports.Remove(&second);
    EXPECT_TRUE(panel.Connect());
}

TEST_F(ComPortTest, ReconnectsAfterDisconnect) {
    ConnectedPort();
    for (int round = 1; round <= 3; ++round) {
        pty.Write("#5F" + std::to_string(round) + ";");
        // The elements keep their values over a disconnect, so round 3 expects three of them. A
        // command lost or received twice would make the count wrong.
        ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == size_t(round); }));
        panel.Disconnect();
        ASSERT_TRUE(panel.Connect());
    }
}

// A pseudo-terminal keeps the speed, the stop bits and the flow control the port sets; it
// always runs 8 data bits without parity, so those two settings cannot be seen here.
TEST_F(ComPortTest, ConfiguresTheLine) {
    struct Case {
        int32_t baudrate;
        int32_t stopbit;
        speed_t speed;
        bool twoStopBits;
    };
    // In these rows 0 stands for one stop bit and 2 for two. The rows alternate, so the flag has
    // to be cleared again and not only set.
    const Case cases[] = {
        {115200, 0, B115200, false},
        {9600, 2, B9600, true},
        {921600, 0, B921600, false},
        {300, 2, B300, true},
    };
    TComPort& port = AddPort(pty.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baudrate) + " stop " + std::to_string(c.stopbit));
        port.SetBaudrate(c.baudrate);
        port.SetStopbit(c.stopbit);
        ASSERT_TRUE(port.Connect());
        termios t{};
        // Line settings belong to the terminal and not to one file descriptor, so the slave end
        // held by the test shows what the port has set.
        ASSERT_EQ(::tcgetattr(pty.Slave(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_FALSE(t.c_cflag & CRTSCTS);  // no flow control
        EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
        // The settings take effect on connecting, and a connect on an open port only confirms it,
        // so each row has to close the port first.
        port.Disconnect();
    }
}

TEST_F(ComPortTest, DataBitsOutsideFiveToEightFailTheConnect) {
    TComPort& port = AddPort(pty.Path());
    port.SetDatabit(9);
    EXPECT_FALSE(port.Connect());
    // The failed attempt must leave nothing behind: the same port on the same device connects as
    // soon as the setting is valid.
    port.SetDatabit(8);
    EXPECT_TRUE(port.Connect());
}

// A port that cannot open says which device and why, in words; a later connect that works
// clears it.
TEST_F(ComPortTest, FailedConnectSaysWhy) {
    QTemporaryDir dir;
    const std::string plainFile = dir.filePath("kein-geraet").toStdString();
    QFile file(QString::fromStdString(plainFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        std::string device;
        int32_t databit;
        std::string text;
    };
    const Case cases[] = {
        {"/dev/melvort-no-such-device", 8, "/dev/melvort-no-such-device: nicht gefunden"},
        {"COM5", 8, "COM5: nicht gefunden"},
        {plainFile, 8, plainFile + ": kein serielles Gerät"},
        {pty.Path(), 9, pty.Path() + ": 9 Datenbit nicht unterstützt"},
    };
    TComPort& port = AddPort("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        port.SetPort(c.device);
        port.SetDatabit(c.databit);
        EXPECT_FALSE(port.Connect());
        EXPECT_EQ(FailureWords(port), c.text);
        port.Disconnect();
        EXPECT_EQ(FailureWords(port), c.text);
    }
    port.SetPort(pty.Path());
    port.SetDatabit(8);
    EXPECT_TRUE(port.Connect());
    EXPECT_EQ(FailureWords(port), "");
}

// The library reports a locked device and missing rights alike; the reason tells them apart.
TEST(SerialErrorReason, InWordsWithTheSystemsTextAsFallback) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    struct Case {
        QSerialPort::SerialPortError error;
        std::string device;
        std::string systemText;
        std::string reason;
    };
    const Case cases[] = {
        {QSerialPort::PermissionError, pty.Path(), "", "bereits belegt"},
        {QSerialPort::PermissionError, "/dev/melvort-no-such-device", "", "Zugriff verweigert"},
        {QSerialPort::DeviceNotFoundError, "ttyUSB7", "", "nicht gefunden"},
        {QSerialPort::ResourceError, pty.Path(), "", "Gerät getrennt"},
        {QSerialPort::UnknownError, pty.Path(), "Input/output error", "Input/output error"},
        {QSerialPort::UnknownError, pty.Path(), "", "unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(
            PortReasonText(SerialErrorReason(c.error, c.device, c.systemText), TPortPlace::Serial)
                .toStdString(),
            c.reason);
    }
}

TEST_F(ComPortTest, ReceiveThreadSendsOnItsOwnPort) {
    panel.sheets.sheets[0].push_back(std::make_unique<Forwarder>(panel.terminal, 5, 8));
    // The panel compiled its inputs when it was built, before this element existed. Without
    // another pass channel 5 would not reach the forwarder.
    TCompilePass(panel.terminal, panel.sheets).CompileAll();
    ConnectedPort();
    pty.Write("#5F1;#5F2;#5F3;");
    // Three replies of five characters each. They are sent while the receive thread is still
    // decoding, so a send that waited for this thread would leave the read short when its time
    // runs out.
    EXPECT_EQ(pty.Read(15), "#8F1;#8F2;#8F3;");
}

// An in/out channel forwards every value, but the device reads nothing: reception goes on
// in full, the forwarded commands that do not fit are dropped and counted, the port says so
// once in the console, and what the device reads later are whole commands.
TEST_F(ComPortTest, DeviceThatDoesNotReadLeavesReceptionRunning) {
    constexpr int kValues = 50'000;
    panel.sheets.sheets[0].push_back(std::make_unique<Forwarder>(panel.terminal, 5, 6));
    TCompilePass(panel.terminal, panel.sheets).CompileAll();
    FakeConsole console;
    panel.terminal.SetConsole(&console);
    TComPort& port = ConnectedPort();
    // As the connection hands the note on to the console.
    port.OnNote = [&](const TPortFailure& note) {
        console.AddText("S\\n" + PortFailureText(note).toStdString() + "\\n");
    };
    int changes = 0;
    port.OnDeviceChange = [&] { ++changes; };
    auto flood = [&](int from, int to) {
        std::string stream;
        for (int i = from; i < to; ++i) {
            stream += "#5F" + std::to_string(i) + ";";
        }
        pty.Write(stream);
        return WaitUntil([&] { return panel.Values(5).size() == size_t(to); });
    };
    const std::string prefix = pty.Path() + ": Gerät nimmt nichts an, ";
    auto droppedInText = [&] {
        const std::string& text = FailureWords(port);
        if (text.rfind(prefix, 0) != 0) {
            return -1L;
        }
        return std::stol(text.substr(prefix.size()));
    };

    ASSERT_TRUE(flood(0, kValues / 2));
    QCoreApplication::processEvents();
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(port.ConnectionLost());
    const long firstDropped = droppedInText();
    EXPECT_GT(firstDropped, 0);
    ASSERT_TRUE(flood(kValues / 2, kValues));
    EXPECT_FALSE(port.ConnectionLost());
    const long dropped = droppedInText();
    EXPECT_GT(dropped, firstDropped);
    EXPECT_EQ(FailureWords(port), prefix + std::to_string(dropped) + " Befehle verworfen");
    EXPECT_EQ(console.texts,
              std::vector<std::string>{"S\\n" + pty.Path() + ": Gerät nimmt nichts an, " +
                                       std::to_string(firstDropped) + " Befehle verworfen\\n"});

    // Every forwarded command either reaches the device whole, in order, or was counted.
    const size_t kept = size_t(kValues - dropped);
    std::string read;
    int commands = 0;
    WaitUntil([&] {
        read += pty.Read(1 << 20, 20ms);
        commands = int(std::count(read.begin(), read.end(), ';'));
        return size_t(commands) >= kept;
    });
    EXPECT_EQ(size_t(commands), kept);
    long last = -1;
    size_t at = 0;
    for (int i = 0; i < commands; ++i) {
        const size_t end = read.find(';', at);
        const std::string command = read.substr(at, end - at + 1);
        ASSERT_EQ(command.rfind("#6F", 0), 0u) << command;
        const long value = std::stol(command.substr(3));
        EXPECT_GT(value, last);
        last = value;
        at = end + 1;
    }
    // Sends of the user-interface thread go out as before.
    port.Send("#7F1;");
    EXPECT_EQ(pty.Read(5), "#7F1;");
    panel.terminal.SetConsole(nullptr);
}

// --- Read errors

TEST(ReadClassification, MapsWhatTheSystemReports) {
    struct Case {
        short revents;
        long n;
        int err;
        TReadOutcome expected;
    };
    // Bytes that were read win over a hang-up. With nothing read, the poll flags decide: POLLIN
    // alone is a time-out, together with POLLHUP and POLLERR the device is gone. EAGAIN is
    // harmless on a live line but means loss after a hang-up.
    const Case cases[] = {
        {POLLIN, 12, 0, TReadOutcome::Data},
        {POLLIN | POLLHUP, 3, 0, TReadOutcome::Data},  // what is left is still read
        {POLLIN, 0, 0, TReadOutcome::Timeout},         // raw tty with nothing there
        {POLLIN, -1, EAGAIN, TReadOutcome::Timeout},
        {POLLIN, -1, EINTR, TReadOutcome::Timeout},
        {POLLIN | POLLHUP | POLLERR, 0, 0, TReadOutcome::Lost},  // adapter removed
        {POLLHUP, -1, EIO, TReadOutcome::Lost},                  // pty master closed
        {POLLIN, -1, EIO, TReadOutcome::Lost},
        {POLLIN, -1, ENXIO, TReadOutcome::Lost},
        {POLLIN, -1, ENODEV, TReadOutcome::Lost},
        {POLLNVAL, -1, EBADF, TReadOutcome::Lost},
        {POLLHUP, -1, EAGAIN, TReadOutcome::Lost},
        {POLLIN, -1, ENOMEM, TReadOutcome::Error},
        {POLLIN, -1, EINVAL, TReadOutcome::Error},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifySerialRead(c.revents, c.n, c.err), c.expected)
            << "revents " << c.revents << " n " << c.n << " errno " << c.err;
    }
}

// The user-interface side of the error box, played by a fake.
class FakeErrorBox {
  public:
    FakeErrorBox() {
        // The hook runs in the thread that reports the error, while the test looks from its own,
        // hence the lock. The closing function is only stored, so the box stays open until the
        // test calls Close.
        SetReadErrorHook([this](const std::string& text, std::function<void()> closed) {
            std::lock_guard lock(lock_);
            texts_.push_back(text);
            closers_.push_back(std::move(closed));
        });
    }
    // The hook holds this object's address, so it must be removed before the object goes.
    ~FakeErrorBox() { SetReadErrorHook(nullptr); }
    size_t Shown() {
        std::lock_guard lock(lock_);
        return texts_.size();
    }
    std::string Text(size_t i) {
        std::lock_guard lock(lock_);
        return texts_.at(i);
    }
    void Close(size_t i) {
        std::function<void()> closer;
        {
            std::lock_guard lock(lock_);
            // The function is copied under the lock and called after it is released. Closing lets
            // the waiting thread go on to its next error, and that thread needs the same lock to
            // show the next box.
            closer = closers_.at(i);
        }
        closer();
    }

  private:
    std::mutex lock_;
    std::vector<std::string> texts_;
    std::vector<std::function<void()>> closers_;
};

TEST(ReadErrorHook, ReceiveThreadWaitsUntilTheBoxIsClosed) {
    FakeErrorBox box;
    std::atomic<int> reported{0};
    std::atomic<bool> stop{false};
    // A receive thread that meets a read error on every read.
    std::thread reader([&] {
        for (int i = 0; i < 2; ++i) {
            // Returns only when the box is closed or the given check says stop, so the counter
            // tells how many reports are finished. The codes are 5 and 6, which the texts below
            // repeat.
            ReportReadError(5 + i, [&] { return stop.load(); });
            ++reported;
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return box.Shown() == 1; }));
    EXPECT_EQ(box.Text(0), "LastError:5");
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(reported, 0);      // still waiting for the user
    EXPECT_EQ(box.Shown(), 1u);  // one box at a time
    box.Close(0);
    ASSERT_TRUE(WaitUntil([&] { return box.Shown() == 2; }));
    EXPECT_EQ(box.Text(1), "LastError:6");
    // The second box can appear only after the first report has returned and been counted, so this
    // comparison needs no waiting.
    EXPECT_EQ(reported, 1);
    // Asked to stop while the second box is open: the thread does not wait for the user.
    stop = true;
    // Joining succeeds although nobody has closed the second box, because the waiting report keeps
    // asking the stop check.
    reader.join();
    EXPECT_EQ(reported, 2);
    // The report this function belongs to has already returned, so closing must not rely on
    // anything that lived only during that call.
    box.Close(1);  // closing it later is harmless
}

}  // namespace
}  // namespace melvort
