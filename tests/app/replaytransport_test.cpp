// The run page's "Wiedergabe" group: shown while a replay port plays, its controls steer the
// replay, its time is the recording's.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ReplayTransport.h"
#include "instruments/Button.h"
#include "instruments/NumericDisp.h"
#include "ports/PortClass.h"
#include "ports/ReplayPort.h"

namespace melvort {
namespace {

using testing::MainFormTest;

TEST(ReplayTimeText, MinutesSecondsAndTenthsOfTheLength) {
    struct Case {
        int64_t Position;
        int64_t Duration;
        const char* Text;
    };
    for (const Case& c :
         {Case{0, 0, "00:00.0 / 00:00"}, Case{83'456'000, 300'000'000, "01:23.4 / 05:00"},
          Case{59'999'999, 60'999'999, "00:59.9 / 01:00"},
          Case{6'000'000'000, 6'000'000'000, "100:00.0 / 100:00"}}) {
        EXPECT_EQ(ReplayTimeText(c.Position, c.Duration), QString::fromUtf8(c.Text));
    }
}

class ReplayTransportTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        button = dynamic_cast<TKXButton*>(WS().Classes.Find("KXBUTTON")->ElemCreate());
        button->SetSource("#10");
        button->SetTop(100);
        form->Ports().Clear();  // the serial port of a new program
        QString text = QStringLiteral(
            "# Melvort-Mitschnitt 1\n# Programm: Melvort 1.4.0\n# Beginn: 2026-12-31 18:20:01\n"
            "# Projekt: P\n# Schnittstelle 1: Serielle Schnittstelle /dev/ttyUSB0\n"
            "# Zeit_us\tSchnittstelle\tBefehl\n");
        // #5 counts on through 90 s, a value every 100 ms.
        for (int i = 0; i <= 900; ++i) {
            text += QStringLiteral("%1\t1\t#5F%2;\n").arg(qint64(i) * 100'000).arg(i);
        }
        QFile file(Path("lauf.melvrec"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        port = static_cast<TReplayPort*>(form->AddPortOf(PortClassOf(TPortKind::Replay)));
        port->SetFile(Path("lauf.melvrec").toStdString());
        SelectMode(TPageBand::kRun);
    }
    TKXNumericDisp* display = nullptr;
    TKXButton* button = nullptr;
    TReplayPort* port = nullptr;
};

TEST_F(ReplayTransportTest, ShownWhileTheReplayPlaysAndSteersIt) {
    TPageBand& band = *form->Band;
    EXPECT_FALSE(band.replayGroup->isVisible());
    band.replaySpeed->setCurrentIndex(band.replaySpeed->findText(QStringLiteral("10×")));
    QTest::mouseClick(band.runConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected()) << messages.join("\n").toStdString();
    EXPECT_TRUE(band.replayGroup->isVisible());
    // It lies at the page's end, scrolled into view on a window too narrow for the page.
    form->resize(900, form->height());
    QTest::mouseClick(band.runConnect.disconnect, Qt::LeftButton);
    QTest::mouseClick(band.runConnect.connect, Qt::LeftButton);
    const QRect inBand(band.replayGroup->mapTo(&band, QPoint(0, 0)), band.replayGroup->size());
    EXPECT_GE(inBand.left(), 0);
    EXPECT_LE(inBand.right(), band.width()) << band.width();
    EXPECT_EQ(band.replaySlider->maximum(), 900);
    EXPECT_EQ(port->Player()->Speed(), 10);

    // At 10× a second of the clock is ten of the recording.
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->Player()->Position() >= 3'000'000; }, 5000));
    band.replayPlay->click();  // pause
    EXPECT_EQ(band.replayPlay->text(), "Abspielen");
    EXPECT_TRUE(port->Player()->Paused());
    QTest::qWait(150);
    const int64_t held = port->Player()->Position();
    const QString shown = band.replayTime->text();
    QTest::qWait(300);
    EXPECT_EQ(port->Player()->Position(), held);
    EXPECT_EQ(band.replayTime->text(), shown);
    EXPECT_TRUE(shown.endsWith(" / 01:30")) << shown.toStdString();

    // A click on the groove jumps to that place, not a page step towards it.
    const QRect groove = band.replaySlider->rect();
    QTest::mouseClick(band.replaySlider, Qt::LeftButton, {},
                      QPoint(groove.width() / 4, groove.height() / 2));
    // A quarter of the groove is a quarter of the recording's 90 s, give or take the handle.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(port->Player()->Position() / 1e6 - 22.5) < 3; }, 3000))
        << port->Player()->Position();

    // A jump with the slider, then full speed to the end.
    band.replaySlider->setValue(600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->Player()->Position() == 60'000'000; }, 3000));
    band.replaySpeed->setCurrentIndex(
        band.replaySpeed->findText(QStringLiteral("so schnell wie möglich")));
    band.replayPlay->click();  // play
    ASSERT_TRUE(QTest::qWaitFor([&] { return display->ValueText() == "900"; }, 5000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return band.replayTime->text() == "01:30.0 / 01:30"; }, 3000));

    // The button's command finds nothing connected: the replay takes none.
    bool sent = true;
    form->Terminal().Send(10, "#10F1;", sent);
    EXPECT_FALSE(sent);

    form->Connection().Disconnect();
    EXPECT_FALSE(band.replayGroup->isVisible());
}

}  // namespace
}  // namespace melvort
