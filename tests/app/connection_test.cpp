#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/ConsoleSheet.h"
#include "app/InterfaceSheet.h"
#include "app/PortBox.h"
#include "elements/IconButton.h"
#include "elements/TabBar.h"
#include "instruments/Button.h"
#include "instruments/FileRec.h"
#include "instruments/InOut.h"
#include "instruments/NumericDisp.h"
#include "ports/ComPort.h"
#include "ports/DevicePort.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "support/ChildProgram.h"

namespace melvort {
namespace {

using testing::MainFormTest;
using namespace std::chrono_literals;

// A panel with a display reading #5 and a button sending on #10, connected to a device.
class ConnectionTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        button = dynamic_cast<TKXButton*>(WS().Classes.Find("KXBUTTON")->ElemCreate());
        button->SetSource("#10");
        button->SetTop(100);
    }
    void Connect() {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    }
    bool Shows(const QString& text, int ms = 3000) {
        return QTest::qWaitFor([&] { return display->ValueText() == text; }, ms);
    }
    QString StatusText() const { return form->Status->StatusLabel->text(); }

    TKXNumericDisp* display = nullptr;
    TKXButton* button = nullptr;
};

TEST_F(ConnectionTest, SerialDeviceOnAPseudoTerminal) {
    melvort::testing::Pty device;
    ASSERT_TRUE(device.Ok());
    auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
    ASSERT_NE(serial, nullptr);
    serial->SetPort(device.Path());
    form->Band->autoReconnect->setChecked(false);  // a lost device disconnects the panel
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");
    EXPECT_TRUE(form->Status->Alive->isVisible());

    device.Write("noise#5F12,5;\r\n");
    EXPECT_TRUE(Shows("12,5"));

    QTest::mouseClick(button->PushButton(), Qt::LeftButton);
    EXPECT_EQ(device.Read(6), "#10F1;");

    // The adapter goes away: the panel disconnects by itself.
    QElapsedTimer clock;
    clock.start();
    device.CloseMaster();
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Getrennt"; }, 5000));
    RecordProperty("disconnect_ms", static_cast<int>(clock.elapsed()));
    EXPECT_FALSE(form->Connection().Connected());
    EXPECT_FALSE(form->Status->Alive->isVisible());
}

// A port that cannot open or bind is named with the system's reason in its box and in the
// status; the next connect that works clears the status text.
// An in/out channel forwards every value to a device that reads nothing: the panel goes on
// receiving, and the status and the console name the port and the commands it dropped.
TEST_F(ConnectionTest, DeviceThatTakesNothingIsNamed) {
    melvort::testing::Pty device;
    ASSERT_TRUE(device.Ok());
    auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
    ASSERT_NE(serial, nullptr);
    serial->SetPort(device.Path());
    auto* inOut = dynamic_cast<TKXInOut*>(WS().Classes.Find("KXINOUT")->ElemCreate());
    inOut->SetSource("#5");
    inOut->SetOutSource("#6");
    inOut->SetTop(200);
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");
    std::string flood;
    for (int i = 0; i < 40000; ++i) {
        flood += "#5F" + std::to_string(i) + ";";
    }
    device.Write(flood);
    EXPECT_TRUE(Shows("39999", 10000));
    const QString prefix = QString::fromStdString(device.Path()) + ": Gerät nimmt nichts an, ";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->Status->FailureText().startsWith(prefix); }, 5000))
        << form->Status->FailureText().toStdString();
    EXPECT_EQ(StatusText(), "Verbunden");
    const QRegularExpression shape("^" + QRegularExpression::escape(prefix) +
                                   "(\\d+) Befehle verworfen$");
    EXPECT_TRUE(shape.match(form->Status->FailureText()).hasMatch());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form->Cons->Lines().filter(QRegularExpression(shape.pattern())).isEmpty(); },
        5000));
    EXPECT_EQ(form->Cons->Lines().filter(QRegularExpression(shape.pattern())).size(), 1);
}

TEST_F(ConnectionTest, FailedPortIsNamedWithItsReason) {
    melvort::testing::UdpPeer occupant;  // holds 127.0.0.1 and a port
    struct Case {
        const char* name;
        std::function<void()> addPort;
        QString text;
        QString reason;  // readable however narrow the window
    };
    const Case cases[] = {
        {"missing device",
         [&] {
             static_cast<TComPort*>(form->AddSerialPort())->SetPort("/dev/melvort-no-such-device");
         },
         "/dev/melvort-no-such-device: nicht gefunden", "nicht gefunden"},
        {"bound UDP port",
         [&] {
             auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
             udp->SetLocalIP("127.0.0.1");
             udp->SetLocalPort(occupant.PortText());
             udp->SetRemoteIP("127.0.0.1");
         },
         QString("UDP 127.0.0.1:%1 bereits belegt").arg(occupant.Port()), "bereits belegt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Ports().Clear();
        c.addPort();
        Connect();
        EXPECT_EQ(StatusText(), "Getrennt");
        EXPECT_EQ(form->Status->FailureText(), c.text);
        EXPECT_TRUE(form->Status->Reason->isVisible());
        EXPECT_EQ(form->Status->Reason->toolTip(), c.text);
        EXPECT_TRUE(form->Status->Reason->text().endsWith(c.reason));
        // The failure is drawn to the left of the status rectangle, over no mode tab.
        EXPECT_LE(form->Status->Reason->mapTo(form.get(), QPoint(0, 0)).x() + 1,
                  form->Status->StatusLabel->mapTo(form.get(), QPoint(0, 0)).x());
        ASSERT_EQ(form->Interface->BoxCount(), 1);
        EXPECT_EQ(form->Interface->Box(0)->StatusColor(), kStatusFailedColor);
        EXPECT_EQ(form->Interface->Box(0)->FailureText(), c.text);
    }

    form->Ports().Clear();
    Connect();
    EXPECT_EQ(StatusText(), "Verbunden");
    EXPECT_EQ(form->Status->FailureText(), "");
    EXPECT_FALSE(form->Status->Reason->isVisible());

    // A new project drops what was said about the old project's ports.
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    cases[0].addPort();
    Connect();
    ASSERT_EQ(form->Status->FailureText(), cases[0].text);
    form->NewButton->click();  // "Neu"
    EXPECT_EQ(form->Status->FailureText(), "");
}

// A flood larger than the UDP socket holds, while the decoding is held up: the status, the
// console and the running recorder's file say how many datagrams were lost.
TEST_F(ConnectionTest, DatagramsLostInTheSocketAreShownAndRecorded) {
    melvort::testing::UdpPeer device;
    form->Ports().Clear();
    auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
    udp->SetLocalIP("127.0.0.1");
    udp->SetLocalPort("0");
    udp->SetRemoteIP("127.0.0.1");
    udp->SetRemotePort(device.PortText());
    auto* recorder = static_cast<TKXFileRec*>(WS().Classes.Find("KXFILEREC")->ElemCreate());
    recorder->SetSource("#5");
    recorder->SetFileName(Path("rec.dat").toStdString());
    // The temporary folder lies outside the (unsaved) project's folder.
    form->RecorderPermission().AskWriteOutside = [](const QString&, const QString&) {
        return true;
    };
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");

    // The receive thread takes the first datagram and then waits for the decode lock while
    // the flood fills its socket.
    form->Terminal().AcquireDecodeLock();
    device.SendTo(udp->BoundPort(), "#5F1;");
    const std::string padding(1400, ' ');
    for (int i = 0; i < 20000; ++i) {
        device.SendTo(udp->BoundPort(), "#5F2;" + padding);
    }
    form->Terminal().ReleaseDecodeLock();
    // The drop count comes with the next datagram the socket takes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            device.SendTo(udp->BoundPort(), "#6F1;");
            return form->Status->FailureText().contains("Datagramme verloren");
        },
        5000));
    const QString text = form->Status->FailureText();
    const QRegularExpression shape("^UDP 127\\.0\\.0\\.1:0: (\\d+) Datagramme verloren$");
    const QRegularExpressionMatch match = shape.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_GT(match.captured(1).toLongLong(), 0);
    EXPECT_TRUE(form->Cons->Lines().contains(text));
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    // The first report's count is all lost so far, after the values that came before.
    const QByteArray file = ReadAll(Path("rec.dat"));
    const QByteArray line = "--- " + match.captured(1).toUtf8() + " Datagramme verloren ---\r\n";
    EXPECT_TRUE(file.contains(line)) << file.right(300).toStdString();
    const qsizetype firstValue = file.indexOf("\n1 1\r\n");  // numbered, plain
    EXPECT_GE(firstValue, 0);
    EXPECT_LT(firstValue, file.indexOf(line));
}

// A long port path is cut in its middle beside the mode tabs, never over them, in every
// state of the status and at every width of the window; the tooltip holds it whole.
TEST_F(ConnectionTest, LongPortPathIsCutInItsMiddleBesideTheModeTabs) {
    const QString path = "/dev/serial/by-id/usb-" + QString(200, u'x') + "-if00-port0";
    form->Ports().Clear();
    static_cast<TComPort*>(form->AddSerialPort())->SetPort(path.toStdString());
    Connect();
    const QString text = path + ": nicht gefunden";
    ASSERT_EQ(form->Status->FailureText(), text);

    const struct {
        const char* what;
        TConnectionStatus::State state;
        int width;
        bool cutInTheMiddle;
    } cases[] = {
        {"disconnected, wide", TConnectionStatus::State::Disconnected, 1400, true},
        {"waiting, wide", TConnectionStatus::State::Waiting, 1400, true},
        {"disconnected, narrow", TConnectionStatus::State::Disconnected, 1000, true},
        {"waiting, narrow", TConnectionStatus::State::Waiting, 1000, false},
        {"waiting, narrower than the tabs", TConnectionStatus::State::Waiting, 700, false},
    };
    const TTabBar* tabs = form->ModeBar;
    const int last = tabs->TabCount() - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->resize(c.width, form->height());
        form->Status->Show(c.state);
        const QLabel* reason = form->Status->Reason;
        const int tabsEnd =
            tabs->mapTo(form.get(), QPoint(tabs->TabLeft(last) + tabs->TabWidth(last), 0)).x();
        EXPECT_EQ(reason->toolTip(), text);
        if (reason->isVisible()) {
            EXPECT_GE(reason->mapTo(form.get(), QPoint(0, 0)).x(), tabsEnd);
            EXPECT_LE(reason->fontMetrics().horizontalAdvance(reason->text()), reason->width());
        }
        if (c.cutInTheMiddle) {
            EXPECT_TRUE(reason->isVisible());
            EXPECT_TRUE(reason->text().startsWith("/dev/")) << reason->text().toStdString();
            EXPECT_TRUE(reason->text().endsWith("0: nicht gefunden"))
                << reason->text().toStdString();
            EXPECT_TRUE(reason->text().contains(QChar(0x2026)));
        }
    }
}

// A device that goes away while connected is named in the status and in its box.
// Whether the panel disconnects (reconnecting off) or waits for the device, the box and the
// status name the device that went.
TEST_F(ConnectionTest, LostDeviceIsNamedWithItsReason) {
    // Wide enough for the waiting text and the whole failure beside the mode tabs.
    form->resize(1200, form->height());
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "waiting for the device" : "disconnecting");
        melvort::testing::Pty device;
        ASSERT_TRUE(device.Ok());
        form->Band->autoReconnect->setChecked(reconnect);
        auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
        ASSERT_NE(serial, nullptr);
        serial->SetPort(device.Path());
        Connect();
        ASSERT_EQ(StatusText(), "Verbunden");
        device.CloseMaster();
        const QString expected =
            reconnect ? QStringLiteral("Verbindung verloren – warte auf Gerät") : "Getrennt";
        ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == expected; }, 5000));
        const QString text = QString::fromStdString(device.Path()) + ": Gerät getrennt";
        EXPECT_EQ(form->Status->FailureText(), text);
        EXPECT_TRUE(form->Status->Reason->isVisible());
        EXPECT_EQ(form->Status->Reason->text(), text);  // short enough to stand whole
        TPortBox* box = form->Interface->Box(0);
        EXPECT_TRUE(box->StatusShown());
        EXPECT_EQ(box->StatusColor(), kStatusFailedColor);
        EXPECT_EQ(box->FailureText(), text);
        form->Connection().Disconnect();
    }
}

TEST_F(ConnectionTest, NewSerialPortTakesTheFirstDetectedPort) {
    form->Interface->SystemPorts = [] {
        return std::vector<TSerialPortInfo>{{"/dev/ttyACM0", "Arduino Uno"}};
    };
    form->Ports().Clear();  // a new project has no port
    form->Band->addSerial->click();
    ASSERT_EQ(form->Ports().Count(), 1);
    EXPECT_EQ(dynamic_cast<TComPort*>(form->Ports().At(0))->GetPort(), "/dev/ttyACM0");
    // The next one finds the detected port taken and keeps the default.
    form->Band->addSerial->click();
    ASSERT_EQ(form->Ports().Count(), 2);
    EXPECT_EQ(dynamic_cast<TComPort*>(form->Ports().At(1))->GetPort(), "COM5");
}

TEST_F(ConnectionTest, EditPageAndClosingTheWindowDisconnect) {
    form->Ports().Clear();  // no port: connecting always succeeds
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");
    SelectMode(TPageBand::kEdit);
    EXPECT_EQ(StatusText(), "Getrennt");

    SelectMode(TPageBand::kRun);
    QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected());
    form->close();
    EXPECT_FALSE(form->Connection().Connected());
}

TEST_F(ConnectionTest, OnePortFailingFailsTheWholeConnection) {
    form->Ports().Clear();
    const uint16_t local = melvort::testing::FreeUdpPort();
    for (int i = 0; i < 2; ++i) {
        auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
        udp->SetLocalIP("127.0.0.1");
        udp->SetLocalPort(std::to_string(local));
        udp->SetRemoteIP("127.0.0.1");
    }
    Connect();
    EXPECT_EQ(StatusText(), "Getrennt");
    EXPECT_FALSE(form->Ports().At(0)->Connected.load());
    EXPECT_EQ(form->ModeBar->ActiveIndex(), TPageBand::kInterface);
    ASSERT_EQ(form->Interface->BoxCount(), 2);
    EXPECT_TRUE(form->Interface->Box(0)->StatusShown());
    EXPECT_EQ(form->Interface->Box(0)->StatusColor(), 0x008000u);
    EXPECT_EQ(form->Interface->Box(1)->StatusColor(), 0x0000FFu);
}

// A read error in a receive thread is shown by the user-interface thread; the receive thread
// waits until the box is closed.
TEST_F(ConnectionTest, ReadErrorBoxIsShownByTheUserInterface) {
    QStringList shown;
    std::function<void()> close;
    std::thread::id boxThread;
    form->ShowMessageAndWait = [&](const QString& text, std::function<void()> closed) {
        shown << text;
        boxThread = std::this_thread::get_id();
        close = closed;
    };
    std::atomic<bool> returned{false};
    std::thread receiver([&] {
        ReportReadError(71, [] { return false; });
        returned = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, QStringList{"LastError:71"});
    EXPECT_EQ(boxThread, std::this_thread::get_id());
    QTest::qWait(50);
    EXPECT_FALSE(returned.load());
    close();
    receiver.join();
    EXPECT_TRUE(returned.load());
}

#ifdef MELVORT_SIM_PATH
TEST_F(ConnectionTest, SimulatorFeedsADisplayAndHearsTheButton) {
    form->Ports().Clear();
    const uint16_t simPort = melvort::testing::FreeUdpPort();
    const uint16_t panelPort = melvort::testing::FreeUdpPort();
    auto* udp =
        static_cast<TUDPPort*>(form->Ports().Add(std::make_unique<TUDPPort>(form->Terminal())));
    udp->SetLocalIP("127.0.0.1");
    udp->SetLocalPort(std::to_string(panelPort));
    udp->SetRemoteIP("127.0.0.1");
    udp->SetRemotePort(std::to_string(simPort));
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");

    const QString program = QStringLiteral(MELVORT_SIM_PATH);
    const QStringList ports{"--local-port", QString::number(simPort), "--remote-port",
                            QString::number(panelPort)};
    melvort::testing::TChildProgram sim;
    ASSERT_TRUE(sim.Start(program, ports + QStringList{"--string", "5:x", "--rate", "20"}));
    // A string first, then the simulator switches to a number: start it again with a signal.
    ASSERT_TRUE(sim.Start(program, ports + QStringList{"--signal", "5:counter", "--rate", "20"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            bool ok = false;
            return display->ValueText().toInt(&ok) > 0 && ok;
        },
        5000));

    QTest::mouseClick(button->PushButton(), Qt::LeftButton);
    QByteArray printed;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            printed += sim.ReadOutput(10);
            return printed.contains("#10F1;");
        },
        5000));
}
#endif

}  // namespace
}  // namespace melvort
