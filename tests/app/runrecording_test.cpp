// "Mitschnitt" on the run page: a recording of what a connected device sends, its failures
// said in words.
#include <sys/resource.h>

#include <QFile>
#include <QPushButton>
#include <csignal>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/RunRecording.h"
#include "core/Framing.h"
#include "core/Terminal.h"
#include "instruments/NumericDisp.h"
#include "ports/ComPort.h"
#include "ports/PortClass.h"
#include "ports/PortTestSupport.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// Puts a callback in place of the file dialog, so a test chooses the recording's path through
// answer and sees the suggested one in offered.
class RunRecordingTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        // Reads answer when the toggle is clicked, not now, so a test must set it before the
        // click. An empty one stands for a cancelled dialog.
        form->Recording().AskFileName = [this](const QString& suggested) {
            offered = suggested;
            return answer;
        };
        SelectMode(TPageBand::kRun);
    }
    // Gives an empty string when the file cannot be opened, so a check that some text is absent
    // needs another that some text is present.
    QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TKXNumericDisp* display = nullptr;
    QString answer;
    QString offered;
};

// A pseudo-terminal plays the device. One value is sent while the toggle is on and one after it
// went off; only the first may be in the file.
TEST_F(RunRecordingTest, RecordsWhatTheDeviceSendsWhileTheToggleIsOn) {
    melvort::testing::Pty device;
    ASSERT_TRUE(device.Ok());
    auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
    ASSERT_NE(serial, nullptr);
    serial->SetPort(device.Path());
    QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected());

    answer = Path("lauf.melvrec");
    form->Band->recordToggle->click();
    ASSERT_TRUE(form->Band->recordToggle->isChecked());
    ASSERT_TRUE(form->Recording().On());
    // Offered beside the project, named after it with the date and time.
    EXPECT_TRUE(QFileInfo(offered).fileName().startsWith("Unbenannt-")) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(".melvrec"));

    device.Write("#5F12,5;#0SHallo;");
    // Waits until the value is displayed, so that the command has come through before the toggle
    // goes off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display->ValueText() == "12,5"; }, 3000));
    form->Band->recordToggle->click();
    EXPECT_FALSE(form->Recording().On());
    device.Write("#5F13;");
    // Seeing 13 proves that the command arrived, so its absence from the file is due to the
    // toggle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display->ValueText() == "13"; }, 3000));
    form->Connection().Disconnect();

    const QString text = Read(answer);
    EXPECT_TRUE(text.startsWith("# Melvort-Mitschnitt 1\n# Programm: Melvort "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\n# Projekt: Unbenannt\n"));
    // The port list names the port as its box does.
    EXPECT_TRUE(text.contains("\n# Schnittstelle 1: " + Q(PortClassOf(serial->Kind()).Title) + " " +
                              Q(PortClassOf(serial->Kind()).SourceSummary(*serial)) + "\n"))
        << text.toStdString();
    // Port number and command, separated by tabs; the time in front varies from run to run and is
    // left out.
    EXPECT_TRUE(text.contains("\t1\t#5F12,5;\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\t1\t#0SHallo;\n"));
    EXPECT_FALSE(text.contains("#5F13;")) << "recorded after the toggle went off";
    EXPECT_TRUE(messages.isEmpty());
}

// The folder "fehlt" is never created, so opening the file fails at the click and the toggle must
// spring back.
TEST_F(RunRecordingTest, AFileThatCannotBeWrittenIsNamedAndTheToggleStaysOff) {
    answer = Path("fehlt/lauf.melvrec");
    form->Band->recordToggle->click();
    EXPECT_FALSE(form->Band->recordToggle->isChecked());
    EXPECT_FALSE(form->Recording().On());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Der Mitschnitt „" + answer +
                  "“ kann nicht geschrieben werden: Datei oder Ordner existiert nicht.");
}

// A file-size limit fails the writes as a full disk does, and works for root too.
class FileSizeLimit {
  public:
    // The limit holds for the whole process. SIGXFSZ has to be ignored first, since by default it
    // ends the program; ignored, a write past the limit just fails with an error.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Lowers only the soft limit. The hard one stays, so the destructor may raise the soft one
        // again without special rights.
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Lifts the limit before bringing the handler back, so that no write can meet the low limit
    // with the signal active.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool Ok() const { return ok_; }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(RunRecordingTest, AFailedWriteStopsTheRecordingSaysWhyAndReleasesTheToggle) {
    answer = Path("gross.melvrec");
    form->Band->recordToggle->click();
    ASSERT_TRUE(form->Recording().On());
    // Used only up to Check() below, which ends the recording.
    const TRecording* recording = form->Recording().Recording();
    {
        // Applies until the end of this block, so the failure is both caused and handled under the
        // limit.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        // Feeds the terminal as if the data came from the first port, so no device has to be
        // connected.
        TSerialFramer framer(form->Terminal(), form->Ports().At(0), nullptr);
        const std::string command = "#123SEin Text, der die Datei recht bald füllt;";
        // The command has 47 bytes, so 200 of them make 9400, well over 4096 even without the time
        // and port columns.
        for (int i = 0; i < 200 && !recording->Failed(); ++i) {
            framer.Feed(command.data(), command.size());
            // Runs the event loop between commands, since the failure need not show at once.
            QTest::qWait(5);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording->Failed(); }, 3000));
        form->Recording().Check();
    }
    EXPECT_FALSE(form->Recording().On());
    EXPECT_FALSE(form->Band->recordToggle->isChecked());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Der Mitschnitt „" + answer +
                               "“ wurde angehalten: Datei zu groß. Die Datei endet mit der letzten "
                               "ganzen Zeile.");
    const QString text = Read(answer);
    // The limit can fall in the middle of a line; the part of a line must be gone, so the text
    // ends with a whole command.
    EXPECT_TRUE(text.endsWith("füllt;\n"));
    // Counted in UTF-8 bytes, as the limit is: "ü" is one character in the QString but two bytes
    // in the file.
    EXPECT_LE(text.toUtf8().size(), 4096);
}

// Cancelling is no failure, so unlike a file that cannot be written it brings no message.
TEST_F(RunRecordingTest, ACancelledFileDialogLeavesTheToggleOff) {
    answer.clear();
    form->Band->recordToggle->click();
    EXPECT_FALSE(form->Band->recordToggle->isChecked());
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace melvort
