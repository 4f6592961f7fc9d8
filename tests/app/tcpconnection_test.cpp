// The TCP ports in the main window: a panel on a device that listens waits for it through a
// restart as it does for an unplugged serial device, and a server port that cannot listen
// says so in its box and in the status.

#include <QLabel>
#include <QPushButton>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/InterfaceSheet.h"
#include "app/PortBox.h"
#include "instruments/Button.h"
#include "instruments/NumericDisp.h"
#include "ports/PortClass.h"
#include "ports/TcpClientPort.h"
#include "ports/TcpServerPort.h"
#include "ports/TcpTestSupport.h"

namespace melvort {
namespace {

using testing::MainFormTest;
using testing::TcpListener;
using testing::TcpStream;

const QString kWaiting = QStringLiteral("Verbindung verloren – warte auf Gerät");

// Gives the panel one element for each direction: the display takes values sent to "#5", the
// button sends to "#10". The port list starts empty, so each test adds just the port it is about.
class TcpConnectionTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        button = dynamic_cast<TKXButton*>(WS().Classes.Find("KXBUTTON")->ElemCreate());
        button->SetSource("#10");
        button->SetTop(100);
        form->Ports().Clear();  // the serial port of a new program
    }
    // Goes the user's way through the run page. The click returns without a result, so the tests
    // read the outcome from the status text.
    void Connect() {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    }
    // Runs the event loop until the text appears, at most 5 seconds; received bytes reach the
    // display only while events are handled.
    bool Shows(const QString& text) {
        return QTest::qWaitFor([&] { return display->ValueText() == text; }, 5000);
    }
    QString StatusText() const { return form->Status->StatusLabel->text(); }

    TKXNumericDisp* display = nullptr;
    TKXButton* button = nullptr;
};

TEST_F(TcpConnectionTest, ClientPanelWaitsForARestartedDeviceAndResumes) {
    // Held by pointer so that the test can end the listener and later start another in its place.
    auto device = std::make_unique<TcpListener>();
    ASSERT_TRUE(device->Ok());
    // Remembered because the second listener must take the same number; the client port keeps the
    // address it was given.
    const uint16_t number = device->Port();
    auto* port = static_cast<TTcpClientPort*>(form->AddPortOf(PortClassOf(TPortKind::TcpClient)));
    port->SetHost("127.0.0.1");
    port->SetPort(device->PortText());
    // Waiting for a lost device depends on this option, so the test first makes sure that it is on
    // without having been touched.
    EXPECT_TRUE(form->Band->autoReconnect->isChecked());
    Connect();
    ASSERT_EQ(StatusText(), "Verbunden");
    TcpStream stream = device->Accept();
    ASSERT_TRUE(stream.Ok());
    stream.Write("#5F12,5;");
    ASSERT_TRUE(Shows("12,5"));

    stream.Close();
    // With the listener gone too, attempts to connect again find nobody, and the waiting status
    // holds until the new listener starts.
    device.reset();  // the device restarts
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == kWaiting; }, 5000));
    // A lost device does not end the connection: the panel counts as connected while it waits, and
    // no message box interrupts the user.
    EXPECT_TRUE(form->Connection().Connected());
    EXPECT_TRUE(messages.isEmpty());

    device = std::make_unique<TcpListener>(number);
    ASSERT_TRUE(device->Ok());
    // The client has to come back by itself; the test does not click connect a second time.
    stream = device->Accept();
    ASSERT_TRUE(stream.Ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Verbunden"; }, 5000));
    stream.Write("#5F7,5;");
    EXPECT_TRUE(Shows("7,5"));
    // Receiving was checked above, this checks sending over the new stream. "#10F1;" is six bytes,
    // hence Read(6).
    QTest::mouseClick(button->PushButton(), Qt::LeftButton);
    EXPECT_EQ(stream.Read(6), "#10F1;");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TcpConnectionTest, FailuresAreNamedInTheBoxAndTheStatus) {
    // Lives to the end of the test and so keeps its port taken while the server case tries to
    // listen on it.
    TcpListener occupant;
    ASSERT_TRUE(occupant.Ok());
    const std::string closed = std::to_string(testing::ClosedTcpPort());
    struct Case {
        TPortKind kind;
        std::string address;
        std::string portText;
        QString text;
    };
    const std::vector<Case> cases{
        {TPortKind::TcpServer, "127.0.0.1", occupant.PortText(),
         QString("TCP-Server 127.0.0.1:%1 bereits belegt").arg(occupant.Port())},
        {TPortKind::TcpClient, "127.0.0.1", closed,
         QString::fromStdString("TCP 127.0.0.1:" + closed + ": Verbindung abgelehnt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        form->Ports().Clear();
        TDevicePort* port = form->AddPortOf(PortClassOf(c.kind));
        const TPortClass& portClass = PortClassOf(c.kind);
        // For both kinds of port, row 0 of the class takes the address and row 1 the port number,
        // so one loop serves server and client.
        portClass.Rows[0].Value.set(*port, c.address);
        portClass.Rows[1].Value.set(*port, c.portText);
        Connect();
        // Read right after the click without waiting, so both failures must be known by the time
        // Connect() returns.
        EXPECT_EQ(StatusText(), "Getrennt");
        EXPECT_EQ(form->Status->FailureText(), c.text);
        ASSERT_EQ(form->Interface->BoxCount(), 1);
        EXPECT_EQ(form->Interface->Box(0)->StatusColor(), kStatusFailedColor);
        EXPECT_EQ(form->Interface->Box(0)->FailureText(), c.text);
    }
}

}  // namespace
}  // namespace melvort
