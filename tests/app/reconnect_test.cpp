#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "instruments/Button.h"
#include "instruments/FileRec.h"
#include "instruments/NumericDisp.h"
#include "instruments/TimeChart.h"
#include "ports/ComPort.h"
#include "ports/PortTestSupport.h"

namespace melvort {
namespace {

using testing::MainFormTest;

const QString kWaiting = QStringLiteral("Verbindung verloren – warte auf Gerät");

// A display reading #5 and a button sending on #10, connected over a serial port to a device
// that can be unplugged and plugged in again under the same name.
class ReconnectTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(device.Ok());
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        button = dynamic_cast<TKXButton*>(WS().Classes.Find("KXBUTTON")->ElemCreate());
        button->SetSource("#10");
        button->SetTop(100);
        auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
        ASSERT_NE(serial, nullptr);
        serial->SetPort(device.Path());
        form->ShowMessageAndWait = [this](const QString& text, std::function<void()> closed) {
            messages << text;
            closed();
        };
    }
    // Connects and receives `value` on #5.
    void ConnectAndReceive(const QString& value = QStringLiteral("12,5")) {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
        ASSERT_EQ(StatusText(), "Verbunden");
        device.Device().Write("#5F" + value.toStdString() + ";");
        ASSERT_TRUE(Shows(value));
    }
    void Unplug() {
        device.Remove();
        ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == kWaiting; }, 5000));
    }
    bool Shows(const QString& text) {
        return QTest::qWaitFor([&] { return display->ValueText() == text; }, 5000);
    }
    QString StatusText() const { return form->Status->StatusLabel->text(); }
    // Several attempts to open the missing device.
    static void LetRetriesRun() { QTest::qWait(2 * TComThread::kRetryIntervalMs); }

    melvort::testing::LinkedPty device;
    TKXNumericDisp* display = nullptr;
    TKXButton* button = nullptr;
};

TEST_F(ReconnectTest, PanelWaitsForTheDeviceAndResumes) {
    EXPECT_TRUE(form->Band->autoReconnect->isChecked());  // on at start
    ConnectAndReceive();
    const int rightEdge = form->Status->geometry().right();

    Unplug();
    LetRetriesRun();
    EXPECT_EQ(StatusText(), kWaiting);
    EXPECT_TRUE(form->Connection().Connected());
    EXPECT_TRUE(form->Connection().WaitingForDevice());
    EXPECT_TRUE(form->Status->Alive->isVisible());
    // The whole text is in the status rectangle, which grew to the left.
    EXPECT_GE(form->Status->StatusLabel->width(),
              form->Status->StatusLabel->fontMetrics().horizontalAdvance(kWaiting));
    EXPECT_EQ(form->Status->geometry().right(), rightEdge);
    EXPECT_TRUE(messages.isEmpty());  // no box, however often the device is looked for

    device.Restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Verbunden"; }, 5000));
    EXPECT_FALSE(form->Connection().WaitingForDevice());
    EXPECT_EQ(form->Status->width(), TConnectionStatus::kBoxWidth);
    device.Device().Write("#5F7,5;");
    EXPECT_TRUE(Shows("7,5"));
    QTest::mouseClick(button->PushButton(), Qt::LeftButton);
    EXPECT_EQ(device.Device().Read(6), "#10F1;");
    EXPECT_TRUE(messages.isEmpty());
}

// The time chart and the file recorder learn of the loss and the return from the connection
// itself: the chart's line breaks, the recorder writes both lines between the values.
TEST_F(ReconnectTest, ChartAndRecorderMarkTheTimeWithoutDevice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* chart = dynamic_cast<TKXTimeChart*>(WS().Classes.Find("KXTIMECHART")->ElemCreate());
    chart->SetSource("#5");
    chart->SetTop(150);
    auto* recorder = dynamic_cast<TKXFileRec*>(WS().Classes.Find("KXFILEREC")->ElemCreate());
    recorder->SetSource("#5");
    recorder->SetFileName(dir.filePath("rec.dat").toStdString());
    // The temporary folder lies outside the (unsaved) project's folder.
    form->RecorderPermission().AskWriteOutside = [](const QString&, const QString&) {
        return true;
    };
    ConnectAndReceive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->Store().RowCount() > 0; }, 5000));

    Unplug();
    LetRetriesRun();
    device.Restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Verbunden"; }, 5000));
    device.Device().Write("#5F7,5;");
    ASSERT_TRUE(Shows("7,5"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chart->Store().LastTime() > 0 && chart->Store().RowCount() > 2; }, 5000));
    const size_t rowsBack = chart->Store().RowCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->Store().RowCount() > rowsBack + 1; }, 5000));
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);

    size_t breaks = 0;
    double lastValue = 0;
    chart->Store().ForEachRow([&](const double* row) {
        breaks += std::isnan(row[1]) ? 1 : 0;
        lastValue = row[1];
    });
    EXPECT_EQ(breaks, 1u);
    EXPECT_EQ(lastValue, 7.5);

    QFile file(dir.filePath("rec.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const size_t value = text.find(" 12,5\r\n");
    const size_t lost = text.find("\r\n--- Verbindung verloren ---\r\n");
    const size_t back = text.find("\r\n--- Verbindung wieder da ---\r\n");
    const size_t after = text.find(" 7,5\r\n");
    ASSERT_NE(after, std::string::npos) << text;
    EXPECT_LT(value, lost) << text;
    EXPECT_LT(lost, back) << text;
    EXPECT_LT(back, after) << text;
}

// Without reconnecting the loss ends the connection; the recorder's file says so last.
TEST_F(ReconnectTest, WithoutReconnectingTheRecorderEndsWithTheLoss) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* recorder = dynamic_cast<TKXFileRec*>(WS().Classes.Find("KXFILEREC")->ElemCreate());
    recorder->SetSource("#5");
    recorder->SetFileName(dir.filePath("rec.dat").toStdString());
    form->RecorderPermission().AskWriteOutside = [](const QString&, const QString&) {
        return true;
    };
    form->Band->autoReconnect->setChecked(false);
    ConnectAndReceive();
    device.Remove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Getrennt"; }, 5000));
    QFile file(dir.filePath("rec.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    EXPECT_TRUE(text.ends_with(" 12,5\r\n--- Verbindung verloren ---\r\n")) << text;
}

// "Trennen", and switching reconnecting off, while the panel waits: both disconnect, and a
// device that comes back afterwards is not taken up.
TEST_F(ReconnectTest, WaitingEndsWithTrennenOrTheCheckBoxOff) {
    struct Case {
        const char* name;
        QString value;  // received before the device goes
        std::function<void(TMainForm&)> end;
    };
    const std::vector<Case> cases{
        {"Trennen", "12,5",
         [](TMainForm& f) { QTest::mouseClick(f.Band->runConnect.disconnect, Qt::LeftButton); }},
        {"check box off", "13,5", [](TMainForm& f) { f.Band->autoReconnect->setChecked(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Band->autoReconnect->setChecked(true);
        ConnectAndReceive(c.value);
        Unplug();
        c.end(*form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return StatusText() == "Getrennt"; }, 5000));
        EXPECT_FALSE(form->Connection().Connected());
        EXPECT_FALSE(form->Ports().At(0)->Connected.load());

        device.Restore();
        device.Device().Write("#5F3;");
        LetRetriesRun();
        EXPECT_EQ(display->ValueText(), c.value);
        EXPECT_EQ(StatusText(), "Getrennt");
        device.Restore();  // a fresh device for the next case
    }
}

// --- The option in the project file

class ReconnectOptionTest : public MainFormTest {
  protected:
};

TEST_F(ReconnectOptionTest, SavedAndRestoredWithTheProject) {
    const QString path = Path("anlage.melv");
    SaveAs(path);
    EXPECT_TRUE(ReadAll(path).contains("autoReconnect true\r\n"));

    form->Band->autoReconnect->setChecked(false);
    SaveAs(path);
    EXPECT_TRUE(ReadAll(path).contains("consoleActive false\r\nautoReconnect false\r\n"));
    form->Band->autoReconnect->setChecked(true);
    Open(path);
    EXPECT_FALSE(form->Band->autoReconnect->isChecked());
    EXPECT_FALSE(form->Connection().AutoReconnect());
}

// Files from before the option have no key for it and load with the default; a key this
// program does not know is passed over and the keys around it still count.
TEST_F(ReconnectOptionTest, FilesWithoutTheKeyOrWithUnknownKeys) {
    struct Case {
        const char* name;
        QByteArray general;
        bool before;
        bool expected;
        bool compileState;
    };
    const std::vector<Case> cases{
        {"without the key", "showCompileState false\r\nconsoleActive false\r\n", false, true,
         false},
        {"with the key", "showCompileState true\r\nautoReconnect false\r\n", true, false, true},
        {"unknown keys around it",
         "neueOption 7\r\nautoReconnect false\r\nautoReconnectDelay 5\r\nshowCompileState "
         "false\r\n",
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("%1.melv").arg(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KXGENERAL\r\n" + c.general + "KXSHEET\r\nname \"Blatt 1\"\r\n");
        f.close();
        form->Band->autoReconnect->setChecked(c.before);
        form->Band->compileState->setChecked(!c.compileState);
        Open(path);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(form->Band->autoReconnect->isChecked(), c.expected);
        EXPECT_EQ(form->Connection().AutoReconnect(), c.expected);
        EXPECT_EQ(form->Band->compileState->isChecked(), c.compileState);
    }
}

}  // namespace
}  // namespace melvort
