// The file recorder: the exact bytes it writes across connects, reconnects and "Werte
// löschen", its forms, that no value is lost, and how file errors are shown.
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "core/ReplayTimeline.h"
#include "instruments/FileRec.h"

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>

namespace melvort::testing {
namespace {

// Wall time shows up only in the line of a connect; the times in the rows come from the tick.
const QDateTime kFirstConnect(QDate(2026, 12, 14), QTime(10, 30, 0));
const QDateTime kSecondConnect(QDate(2026, 12, 14), QTime(10, 31, 5));

// Puts both clocks of the recorder under the test's control, so that whole files can be compared
// byte for byte. `tick` counts milliseconds: a value at 100400 after a connect at 100000 is
// written as 0,40.
class FileRecTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TKXFileRec::TickNow = [this] { return tick; };
        TKXFileRec::WallNow = [this] { return wall; };
        Terminal.SetConsole(&console);
        ASSERT_TRUE(dir.isValid());
        // The test folder is no project folder: writing there is agreed to, and every
        // question is noted.
        TKXFileRec::MayWriteOutside = [this](const TKXFileRec&, const QString& path, bool picked) {
            asked << path;
            pickedAnswers << picked;
            return allowOutside;
        };
    }
    void TearDown() override {
        // The hooks are static and hold this fixture's pointer, and the locale is process-wide:
        // all of it has to be undone here or it would reach into the next test.
        TKXFileRec::MayWriteOutside = nullptr;
        TKXFileRec::ProjectFile = nullptr;
        Editor.SetProjectDirHooks(nullptr, nullptr);
        TKXFileRec::ResetClocks();
        QLocale::setDefault(QLocale::c());
        ControlsTest::TearDown();
    }

    TKXFileRec* AddRecorder(const std::string& source = "#3", const QString& name = "rec.dat") {
        auto* r = Create<TKXFileRec>();
        r->SetSource(source);
        r->SetFileName(dir.filePath(name).toStdString());
        return r;
    }
    // Connect as "Verbinden" does: compile, connect, open the file.
    void Connect(TKXFileRec* r) {
        StartRun(true);
        r->StreamStart();
    }
    // StreamStop writes what still waits before it closes the file. A test that checks what
    // UpdateDisplay wrote must read the file before this call.
    void Disconnect(TKXFileRec* r) {
        Terminal.Connected = false;
        r->StreamStop();
    }
    // The tick is set first because a row carries the time its value arrived, not the time it is
    // written: values from 100400 and 100800, written together at 100800, still show 0,40 and
    // 0,80.
    void ReceiveAt(int64_t at, const char* command) {
        tick = at;
        Receive(command);
    }
    // The marker text keeps a missing file apart from an empty one. Opening without
    // QIODevice::Text matters, as that would turn \r\n into \n and hide the line ends under test.
    std::string FileBytes(const QString& name = "rec.dat") const {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            return "<missing>";
        }
        return f.readAll().toStdString();
    }
    // Counts finished lines only: a last line without its \r\n is left out. The line of the
    // connect counts too.
    static size_t CountLines(const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++n;
        }
        return n;
    }

    int64_t tick = 100000;
    QDateTime wall = kFirstConnect;
    FakeConsole console;
    QTemporaryDir dir;
    QStringList asked;
    QList<bool> pickedAnswers;
    bool allowOutside = true;
};

TEST_F(FileRecTest, NewRecorderIsAHiddenGreyStreamingElement) {
    TKXFileRec* r = Create<TKXFileRec>();
    EXPECT_EQ(r->geometry(), QRect(0, 0, 120, 40));
    EXPECT_EQ(r->InputKind, kNumericInput);
    EXPECT_TRUE(r->Streaming);
    EXPECT_TRUE(r->InDisplayList);
    EXPECT_TRUE(r->HideInRun);
    EXPECT_EQ(r->GetFileName(), "record.dat");
    EXPECT_TRUE(r->GetOrdinal());
    EXPECT_FALSE(r->GetTimestamp());
    EXPECT_FALSE(r->GetCsvFile());
    EXPECT_EQ(r->NameLabel()->text(), "Rekorder");
    EXPECT_EQ(r->FileLabel()->text(), "record.dat");
    r->SetSource("#3*2");
    EXPECT_EQ(r->NameLabel()->text(), "Rekorder=#3*2");
    r->SetShowDenom(false);
    EXPECT_EQ(r->NameLabel()->text(), "=#3*2");
    r->SetShowDenom(true);
    r->SetDenom("");
    EXPECT_EQ(r->NameLabel()->text(), "=#3*2");
}

// A reconnect appends to the file, without a second "sep=;" line; only a reset starts it again
// with that line, number 1 and time 0.
TEST_F(FileRecTest, ConnectReconnectAndResetWriteTheExactBytes) {
    TKXFileRec* r = AddRecorder();
    r->SetCsvFile(true);
    r->SetTimestamp(true);

    tick = 100000;
    Connect(r);
    ReceiveAt(100400, "#3F12,5;");
    // Comma and dot are both read as the decimal sign; the file gets a comma for either.
    ReceiveAt(100800, "#3F12.6;");
    r->UpdateDisplay();
    ReceiveAt(101200, "#3F13;");
    tick = 101500;
    Disconnect(r);  // the last value is written at the close
    const std::string first =
        "sep=;\r\n"
        "--- 14.12.2026 10:30:00 ---\r\n"
        "1;0,40;12,5;\r\n"
        "2;0,80;12,6;\r\n"
        "3;1,20;13;\r\n";
    EXPECT_EQ(FileBytes(), first);

    // Numbering and time go on from where they stopped.
    wall = kSecondConnect;
    tick = 500000;
    Connect(r);
    // The first run lasted 1500 ms and the time spent disconnected does not count, so 1500 + 404
    // ms is written as 1,90.
    ReceiveAt(500404, "#3F0,1;");
    tick = 501000;
    Disconnect(r);
    EXPECT_EQ(FileBytes(), first +
                               "--- 14.12.2026 10:31:05 ---\r\n"
                               "4;1,90;0,1;\r\n");

    // "Werte löschen": the file starts anew.
    r->ResetValue();
    // The tick still stands at 501000, where the time now starts from 0, so 501250 gives 0,25.
    Connect(r);
    ReceiveAt(501250, "#3F-2;");
    Disconnect(r);
    EXPECT_EQ(FileBytes(),
              "sep=;\r\n"
              "--- 14.12.2026 10:31:05 ---\r\n"
              "1;0,25;-2;\r\n");
}

// While a replay plays, the rows carry the recording's time, however fast it is played.
TEST_F(FileRecTest, DuringAReplayTheRowsCarryTheRecordingsTime) {
    TKXFileRec* r = AddRecorder();
    r->SetCsvFile(true);
    r->SetTimestamp(true);
    tick = 100000;
    Connect(r);
    TReplayTimeline& replay = TReplayTimeline::Instance();
    replay.Begin(0);
    // The timeline counts in microseconds: 2'500'000 becomes 2,50 in the row.
    replay.AdvanceTo(2'500'000);
    ReceiveAt(100001, "#3F1;");  // the wall tick moved on by 1 ms only
    replay.AdvanceTo(61'000'000);
    ReceiveAt(100002, "#3F2;");
    // The timeline is one shared instance, so it must be ended for the tests that follow too. From
    // here the tick counts again: 100900 - 100000 gives 0,90, although the row before carries
    // 61,00.
    replay.End();
    ReceiveAt(100900, "#3F3;");  // live again
    Disconnect(r);
    EXPECT_EQ(FileBytes(),
              "sep=;\r\n"
              "--- 14.12.2026 10:30:00 ---\r\n"
              "1;2,50;1;\r\n"
              "2;61,00;2;\r\n"
              "3;0,90;3;\r\n");
}

// While connected the device goes and comes back: the values before the loss stand before
// its line, those after the return after the return's line, and numbering and time go on.
TEST_F(FileRecTest, ALostAndReturnedDeviceAreLinesOfTheirOwn) {
    const struct {
        bool csv;
        const char* expected;
    } cases[] = {
        {false,
         "--- 14.12.2026 10:30:00 ---\r\n"
         "1 0,40 12,5\r\n"
         "2 0,80 12,6\r\n"
         "--- Verbindung verloren ---\r\n"
         "--- Verbindung wieder da ---\r\n"
         "3 22,10 13\r\n"},
        {true,
         "sep=;\r\n"
         "--- 14.12.2026 10:30:00 ---\r\n"
         "1;0,40;12,5;\r\n"
         "2;0,80;12,6;\r\n"
         "--- Verbindung verloren ---\r\n"
         "--- Verbindung wieder da ---\r\n"
         "3;22,10;13;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        const QString name = c.csv ? "lost.csv" : "lost.dat";
        TKXFileRec* r = AddRecorder("#3", name);
        r->SetCsvFile(c.csv);
        r->SetTimestamp(true);
        tick = 100000;
        Connect(r);
        ReceiveAt(100400, "#3F12,5;");
        r->UpdateDisplay();
        ReceiveAt(100800, "#3F12,6;");  // still waiting when the loss is noticed
        tick = 101000;
        // No UpdateDisplay came since 12,6 arrived, so DeviceLost has to write that value itself
        // before it adds its own line.
        r->DeviceLost();
        r->UpdateDisplay();  // ticks while the device is away write nothing
        tick = 121000;
        r->DeviceBack();
        // Unlike after a disconnect, the time away counts: 122100 - 100000 gives 22,10.
        ReceiveAt(122100, "#3F13;");
        Disconnect(r);
        EXPECT_EQ(FileBytes(name), c.expected);
        delete r;
    }
}

// Neither call may create the file or leave a line behind for later. The connect's own line is
// written even when no value comes.
TEST_F(FileRecTest, ALossWhileTheFileIsClosedWritesNothing) {
    TKXFileRec* r = AddRecorder();
    r->DeviceLost();
    r->DeviceBack();
    EXPECT_EQ(FileBytes(), "<missing>");
    Connect(r);
    Disconnect(r);
    EXPECT_EQ(FileBytes(), "--- 14.12.2026 10:30:00 ---\r\n");
}

// The columns switched on, and the rows expected below the connect's line. With csv each field
// ends in a semicolon, the last one too; otherwise one space stands between the fields and none at
// the end.
struct FormCase {
    bool csv;
    bool ordinal;
    bool timestamp;
    const char* lines;
};

TEST_F(FileRecTest, FormsOfTheLines) {
    const FormCase cases[] = {
        {false, true, true, "1 0,50 12,5\r\n2 1,00 0,1\r\n"},
        {false, true, false, "1 12,5\r\n2 0,1\r\n"},
        {false, false, true, "0,50 12,5\r\n1,00 0,1\r\n"},
        {false, false, false, "12,5\r\n0,1\r\n"},
        {true, true, false, "1;12,5;\r\n2;0,1;\r\n"},
        {true, false, false, "12,5;\r\n0,1;\r\n"},
    };
    int n = 0;
    for (const FormCase& c : cases) {
        const QString name = QStringLiteral("form%1.dat").arg(n++);
        SCOPED_TRACE(name.toStdString());
        TKXFileRec* r = AddRecorder("#3", name);
        r->SetCsvFile(c.csv);
        r->SetOrdinal(c.ordinal);
        r->SetTimestamp(c.timestamp);
        tick = 1000;
        Connect(r);
        ReceiveAt(1500, "#3F12,5;");
        // 1996 - 1000 is 0,996 s and is written as 1,00: the time is rounded to two places, not
        // cut off.
        ReceiveAt(1996, "#3F0.1;");
        Disconnect(r);
        const std::string head =
            std::string(c.csv ? "sep=;\r\n" : "") + "--- 14.12.2026 10:30:00 ---\r\n";
        EXPECT_EQ(FileBytes(name), head + c.lines);
        // Each case records #3, so the recorder of a finished case goes before the next one
        // receives.
        delete r;
    }
}

TEST_F(FileRecTest, EveryValueOfAPeriodIsWritten) {
    for (int count : {150, 100000}) {
        SCOPED_TRACE(count);
        const QString name = QStringLiteral("many%1.dat").arg(count);
        TKXFileRec* r = AddRecorder("#3", name);
        Connect(r);
        for (int i = 1; i <= count; ++i) {
            Receive("#3F" + std::to_string(i) + ";");
        }
        // This one call must write all that waits, even 100000 values. The file is read before the
        // disconnect, which would write a remainder itself and so hide a shortfall.
        r->UpdateDisplay();
        const std::string text = FileBytes(name);
        EXPECT_EQ(CountLines(text), static_cast<size_t>(count) + 1);
        // Running number and value are both i, so the last row is the count twice, as in "150
        // 150"; a lost value would set the two apart.
        const std::string last = std::to_string(count) + " " + std::to_string(count) + "\r\n";
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
        Disconnect(r);
        delete r;
    }
}

// At a 16 ms tick the file is written on the 400 ms steps only, as at 400 ms, also while the
// recorder's sheet is hidden; after the stop it holds every row, the ones since the last step
// included.
TEST_F(FileRecTest, AtAShortTickTheFileIsWrittenOnTheStepsAndHoldsEveryRow) {
    TKXFileRec* r = AddRecorder();
    AddSheet();
    SheetChange(1);
    Pass->SetTickInterval(16);
    int64_t now = 0;
    Pass->NowMs = [&now] { return now; };
    Connect(r);
    const size_t head = FileBytes().size();
    int writes = 0;
    size_t size = head;
    // The steps at 400, 800 and 1200 ms are multiples of 16 and fall exactly on ticks 25, 50 and
    // 75; the last tick is at 1584 ms.
    const int ticks = 100;  // 1.6 s: the steps at 0, 400, 800 and 1200 ms
    for (int t = 0; t < ticks; ++t, now += 16) {
        Receive("#3F" + std::to_string(t) + ";");
        Pass->RefreshTick();
        const size_t grown = FileBytes().size();
        writes += grown != size ? 1 : 0;
        EXPECT_EQ(grown != size, Pass->OnStep()) << "tick " << t;
        size = grown;
    }
    EXPECT_EQ(writes, 4);
    // The last step wrote the rows up to tick 75, so the 24 rows of ticks 76 to 99 reach the file
    // only through the close. Numbers start at 1 and values at 0, hence "100 99" at the end.
    Disconnect(r);
    const std::string text = FileBytes();
    EXPECT_EQ(CountLines(text), static_cast<size_t>(ticks) + 1);
    EXPECT_TRUE(text.ends_with("100 99\r\n")) << text.substr(text.size() - 20);
}

TEST_F(FileRecTest, BeyondTheCapTheDroppedValuesAreCounted) {
    TKXFileRec* r = AddRecorder();
    r->SetOrdinal(false);
    Connect(r);
    const size_t cap = r->Buffer().Cap();
    for (size_t i = 0; i < cap + 3; ++i) {
        r->SetValue(1);
    }
    r->UpdateDisplay();
    // UpdateDisplay has made room again, so this value is kept and must follow the line about the
    // dropped ones.
    r->SetValue(2);
    Disconnect(r);
    const std::string text = FileBytes();
    // The connect's line, cap rows, the line about the 3 dropped values and the row for 2 make cap
    // + 3 lines.
    EXPECT_EQ(CountLines(text), cap + 3);
    EXPECT_NE(text.find("1\r\n--- 3 Werte verworfen ---\r\n2\r\n"), std::string::npos);
}

// A number that arrives before the file is open waits and is written below the connect's line. A
// text gives no row, as the recorder takes numbers.
TEST_F(FileRecTest, TextsAndValuesWhileClosedAreNotLost) {
    TKXFileRec* r = AddRecorder();
    r->SetOrdinal(false);
    StartRun(true);
    Receive("#3F7;");  // before the file opened
    r->StreamStart();
    Receive("#3SHallo;");
    Disconnect(r);
    EXPECT_EQ(FileBytes(), "--- 14.12.2026 10:30:00 ---\r\n7\r\n");
}

TEST_F(FileRecTest, FileThatCannotBeCreatedIsShownInWords) {
    // A plain file in the place of the folder makes the creation fail whatever rights the test
    // runs with.
    QFile blocker(dir.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TKXFileRec* r = AddRecorder("#3", "plain/rec.dat");  // a folder that is a file
    Connect(r);
    EXPECT_FALSE(r->IsOpen());
    EXPECT_TRUE(r->HasFileError());
    EXPECT_EQ(r->PenColor(), TKXFileRec::ErrorColor);
    EXPECT_TRUE(r->FileLabel()->text().startsWith("Fehler: Datei kann nicht angelegt werden"));
    ASSERT_EQ(console.texts.size(), 1u);
    EXPECT_NE(console.texts[0].find("Dateirekorder \"Rekorder\": Datei kann nicht angelegt"),
              std::string::npos);
    EXPECT_TRUE(Terminal.Connected.load());

    // Values wait; a second failure is not written to the console again.
    Receive("#3F5;");
    r->UpdateDisplay();
    Disconnect(r);
    Connect(r);
    EXPECT_EQ(console.texts.size(), 1u);
    // Showing the compile state must not paint over the error colour.
    r->ShowCompileState();
    EXPECT_EQ(r->PenColor(), TKXFileRec::ErrorColor);
    Disconnect(r);

    // A good name: the frame and the label come back, the waiting value is written.
    r->SetFileName(dir.filePath("good.dat").toStdString());
    // The 5 has waited through two runs without a file and still gets number 1.
    Connect(r);
    EXPECT_FALSE(r->HasFileError());
    EXPECT_EQ(r->PenColor(), Rgb(192, 192, 192));
    EXPECT_EQ(r->FileLabel()->text(), dir.filePath("good.dat"));
    Disconnect(r);
    EXPECT_EQ(FileBytes("good.dat"), "--- 14.12.2026 10:30:00 ---\r\n1 5\r\n");
}

// A file-size limit fails writes part-way as a full disk does, and works for root too.
TEST_F(FileRecTest, FileThatCannotBeWrittenIsShownInWords) {
    TKXFileRec* r = AddRecorder();
    Connect(r);
    ASSERT_TRUE(r->IsOpen());
    for (int i = 0; i < 20; ++i) {
        Receive("#3F12,5;");
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // The connect's line takes 29 bytes and a row such as "1 12,5\r\n" takes 8, so 64 bytes hold
    // the line, four rows (61 bytes) and 3 bytes of the fifth. The file expected below ends after
    // row four: the row cut short must be taken out again.
    limited.rlim_cur = 64;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG. So it is
    // ignored before the limit falls and restored after the limit is lifted. Only the soft limit
    // changes, which a process may raise again without special rights.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    r->UpdateDisplay();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(r->HasFileError());
    EXPECT_FALSE(r->IsOpen());
    EXPECT_EQ(r->FileLabel()->text(),
              "Fehler: Datei kann nicht geschrieben werden (Datei zu groß)");
    EXPECT_EQ(console.texts.size(), 1u);
    EXPECT_EQ(r->PenColor(), TKXFileRec::ErrorColor);
    EXPECT_EQ(FileBytes(),
              "--- 14.12.2026 10:30:00 ---\r\n1 12,5\r\n2 12,5\r\n3 12,5\r\n4 12,5\r\n");
}

// A small file system of its own, unmounted again when the test ends.
class SmallDisk {
  public:
    // The folder must exist to be mounted on. Mounting usually needs root, so a failure is only
    // noted, with errno copied before another call can overwrite it, and the test can skip itself.
    SmallDisk(const QString& path, const char* size) : path_(path.toStdString()) {
        QDir().mkpath(path);
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    // MNT_DETACH takes the file system out of the tree even while a file on it is open. As a local
    // of the test, this object is destroyed before the fixture's temporary folder, which can then
    // be removed.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return mounted_; }
    const char* Why() const { return std::strerror(error_); }

  private:
    std::string path_;
    bool mounted_ = false;
    int error_ = 0;
};

TEST_F(FileRecTest, FullDiskKeepsWholeLinesAndSaysSo) {
    SmallDisk disk(dir.filePath("klein"), "16k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.Why();
    }
    TKXFileRec* r = AddRecorder("#3", "klein/rec.dat");
    r->SetCsvFile(true);
    r->SetTimestamp(true);
    Connect(r);
    // A row has at least 14 bytes, so 3000 rows need 42000 or more and the 16k run full first. The
    // failed write closes the file, which ends the loop.
    for (int i = 0; i < 3000 && r->IsOpen(); ++i) {
        ReceiveAt(100000 + i * 7, "#3F1,32;");
        if (i % 100 == 99) {
            r->UpdateDisplay();
        }
    }
    EXPECT_TRUE(r->HasFileError());
    EXPECT_FALSE(r->IsOpen());
    const std::string text = FileBytes("klein/rec.dat");
    // The failure must not cost the rows that were written before it.
    ASSERT_GT(text.size(), 8000u);
    EXPECT_TRUE(text.ends_with(";1,32;\r\n")) << text.substr(text.size() - 40);
    EXPECT_EQ(r->FileLabel()->text(),
              "Fehler: Datei kann nicht geschrieben werden (Datenträger voll)");
    ASSERT_EQ(console.texts.size(), 1u);
    EXPECT_NE(console.texts[0].find("Datenträger voll"), std::string::npos) << console.texts[0];
}

TEST_F(FileRecTest, FileNameIsTakenInTheProjectFolder) {
    Editor.SetProjectDirHooks([] { return QStringLiteral("/projekte/"); },
                              [](const QString& n) { return n; });
    // A bare name is put in the project folder, and an empty one becomes record.dat there. A name
    // with a slash is used as it stands, even the relative unter/werte.csv.
    struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"", "/projekte/record.dat"},
        {"werte.csv", "/projekte/werte.csv"},
        {"/tmp/werte.csv", "/tmp/werte.csv"},
        {"unter/werte.csv", "unter/werte.csv"},
    };
    TKXFileRec* r = Create<TKXFileRec>();
    for (const auto& c : cases) {
        r->SetFileName(c.name);
        EXPECT_EQ(r->FilePath(), c.path);
    }
    Editor.SetProjectDirHooks(nullptr, nullptr);
    r->SetFileName("");
    EXPECT_EQ(r->FilePath(), "record.dat");
}

TEST_F(FileRecTest, SectionRoundTripAndClone) {
    TKXFileRec* r = AddRecorder("#3 * 2");
    r->SetFileName("messung.csv");
    r->SetDenom("Temperatur");
    r->SetShowSource(false);
    r->SetCsvFile(true);
    r->SetTimestamp(true);
    r->SetOrdinal(false);
    r->SetLeft(10);
    r->SetTop(20);
    r->SetWidth(180);
    const std::string text = SectionText(*r);
    // This pins the order of the keys as well as their names.
    EXPECT_EQ(KeyNames(text),
              (std::vector<std::string>{"denom", "source", "showDenom", "showSource", "position",
                                        "size", "file", "ordinal", "timestamp", "csvfile"}));
    Files.LoadText(text);
    auto* loaded = dynamic_cast<TKXFileRec*>(Elements().back());
    ASSERT_NE(loaded, nullptr);
    auto* clone = static_cast<TKXFileRec*>(r->Clone());
    for (TKXFileRec* copy : {loaded, clone}) {
        EXPECT_EQ(copy->GetSource(), "#3 * 2");
        EXPECT_EQ(copy->GetFileName(), "messung.csv");
        EXPECT_EQ(copy->GetDenom(), "Temperatur");
        EXPECT_FALSE(copy->GetShowSource());
        EXPECT_TRUE(copy->GetCsvFile());
        EXPECT_TRUE(copy->GetTimestamp());
        EXPECT_FALSE(copy->GetOrdinal());
        EXPECT_EQ(copy->NameLabel()->text(), "Temperatur");
        EXPECT_EQ(copy->width(), 180);
    }
    EXPECT_EQ(loaded->pos(), QPoint(10, 20));
    // A clone takes over the settings and the size but not the position.
    EXPECT_EQ(clone->pos(), QPoint(0, 0));
}

}  // namespace
}  // namespace melvort::testing
