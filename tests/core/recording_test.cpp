// The recording of received commands: the exact lines, a flood that overruns the queue, and a
// disk that fills up while it records.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/Framing.h"
#include "core/Recording.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A clock the test moves by hand.
class TStepClock final : public TRecordClock {
  public:
    int64_t NowMicros() override { return now.load(); }
    // Atomic, so that a read on another thread while the test moves the time is no data race. The
    // start is not 0, so a recording that wrote the clock's raw value instead of the time since
    // Start would show at once.
    std::atomic<int64_t> now{5'000'000};
};

// Chooses the short flood. Besides the sanitizer macros, the mere presence of MELVORT_SLOW_TESTS
// in the environment is enough, whatever its value, so a build that is slow for another reason can
// ask for it at run time.
bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return std::getenv("MELVORT_SLOW_TESTS") != nullptr;
#endif
}

class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep runs in parallel out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("melvort-recording-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The umlaut in the project name checks that UTF-8 text reaches the file unchanged.
    TRecordingHeader Header() const {
        return TRecordingHeader{"1.4.0",
                                "2026-12-31 18:20:01",
                                "Prüfstand",
                                {"Seriell /dev/ttyUSB0 | 115200", "UDP 127.0.0.1:15005"}};
    }
    fs::path dir_;
};

TEST_F(RecordingTest, WritesTheHeaderAndOneLinePerCommandWithTimeAndPort) {
    TStepClock clock;
    TKXPort serial, udp, unknown;
    TTerminal terminal;
    TRecording recording(clock);
    const fs::path file = dir_ / "lauf.melvrec";
    // A port's place in this list gives its number in the file: serial becomes 1 and udp 2. The
    // third port is left out on purpose, and its command is expected under 0.
    ASSERT_TRUE(recording.Start(file.string(), Header(), {&serial, &udp}));
    terminal.SetCommandTap(&recording);

    // Every command goes through the framers as it does on a live port, console text included.
    TSerialFramer serialFramer(terminal, &serial, nullptr);
    TDatagramFramer udpFramer(terminal, &udp, nullptr);
    TSerialFramer strayFramer(terminal, &unknown, nullptr);
    clock.now += 1;
    // The leading xx belongs to no command and must not show up. Both commands come from one read
    // at the same clock value, so both lines carry time 1.
    serialFramer.Feed("xx#5F12,3;#0SHallo Welt;", 24);
    clock.now += 1499;
    // The clock now stands 1 + 1499 = 1500 µs after the start. The tab inside the text must come
    // out as a space, since tabs separate the columns of a line.
    udpFramer.Frame("#12F-1;#13S\tA;", 14);
    clock.now += 2'000'000;
    strayFramer.Feed("#999F1;", 7);
    // Typed commands have no port and are no received ones.
    bool forwarded = false;
    // The null port is what tells a typed command from a received one. The file must hold no line
    // for it, and Written must not count it.
    terminal.Decode("#7F1;", nullptr, forwarded);
    recording.Stop();

    EXPECT_EQ(Read(file),
              "# Melvort-Mitschnitt 1\n"
              "# Programm: Melvort 1.4.0\n"
              "# Beginn: 2026-12-31 18:20:01\n"
              "# Projekt: Prüfstand\n"
              "# Schnittstelle 1: Seriell /dev/ttyUSB0 | 115200\n"
              "# Schnittstelle 2: UDP 127.0.0.1:15005\n"
              "# Zeit_us\tSchnittstelle\tBefehl\n"
              "1\t1\t#5F12,3;\n"
              "1\t1\t#0SHallo Welt;\n"
              "1500\t2\t#12F-1;\n"
              "1500\t2\t#13S A;\n"
              "2001500\t0\t#999F1;\n");
    // Two serial commands, two from the datagram and the stray one. The seven header lines do not
    // count.
    EXPECT_EQ(recording.Written(), 5u);
    EXPECT_EQ(recording.Dropped(), 0u);
}

TEST_F(RecordingTest, AnUnwritableFolderIsRefusedWithItsReason) {
    TStepClock clock;
    TRecording recording(clock);
    // The folder "fehlt" is never created, so opening the file fails for want of its parent.
    const fs::path file = dir_ / "fehlt" / "lauf.melvrec";
    EXPECT_FALSE(recording.Start(file.string(), Header(), {}));
    EXPECT_FALSE(recording.Running());
    EXPECT_EQ(recording.Failure().Fault, TFileFault::Missing);
}

// Counts the data lines and the commands that the drop lines name.
struct TCounted {
    uint64_t Commands = 0;
    uint64_t Dropped = 0;
    uint64_t Malformed = 0;
    bool EndsWhole = true;
};

// Reads the file line by line and sorts each data line into a command, a drop note or a malformed
// line. Header and empty lines are passed over. A time that is no number makes stoll throw, which
// fails the test as well.
TCounted Count(const fs::path& file) {
    TCounted counted;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Below any valid time, so a first line at 0 is accepted.
    int64_t last = -1;
    while (std::getline(in, line)) {
        // getline meets the end of the file while reading a line only if that line has no break.
        // With a final line break the last line is read without eof, and the next call ends the
        // loop.
        if (in.eof()) {
            counted.EndsWhole = false;  // no line break after it
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t tab1 = line.find('\t');
        // If there is no tab, tab1 + 1 wraps round to 0 and this search finds nothing either, so
        // the check below catches both cases.
        const size_t tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) {
            ++counted.Malformed;
            continue;
        }
        const int64_t micros = std::stoll(line.substr(0, tab1));
        if (micros < last) {
            ++counted.Malformed;  // times never go back
        }
        last = micros;
        const std::string port = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string rest = line.substr(tab2 + 1);
        if (port == "-") {
            // A drop note reads like "--- 4 Befehle verworfen ---". Skipping its first four
            // characters leaves the number in front, and stoull stops at the blank after it.
            counted.Dropped += std::stoull(rest.substr(4));
        } else if (rest.size() >= 3 && rest.front() == '#' && rest.back() == ';') {
            ++counted.Commands;
        } else {
            ++counted.Malformed;
        }
    }
    return counted;
}

TEST_F(RecordingTest, AFloodOfAMillionCommandsASecondKeepsEveryCommandOrItsCount) {
    TSteadyRecordClock clock;
    TKXPort port;
    TTerminal terminal;
    TRecording recording(clock);
    const fs::path file = dir_ / "flut.melvrec";
    ASSERT_TRUE(recording.Start(file.string(), Header(), {&port}));
    terminal.SetCommandTap(&recording);
    TSerialFramer framer(terminal, &port, nullptr);

    // Ten seconds at 1 000 000 commands a second, in blocks of 1000 paced by the clock; the
    // sanitizers are too slow for the rate, so there it runs for one second.
    const int seconds = UnderSanitizer() ? 1 : 10;
    std::string block;
    for (int i = 0; i < 1000; ++i) {
        // The numbers run from 100 to 899 and then start again, so i = 999 gives "#299F999;".
        block += "#" + std::to_string(100 + i % 800) + "F" + std::to_string(i) + ";";
    }
    const auto begin = std::chrono::steady_clock::now();
    uint64_t sent = 0;
    for (int64_t b = 0; b < seconds * 1000; ++b) {
        // Each block has a fixed time counted from the start, not from the block before. A late
        // block is followed by the next ones without a wait, so the average rate holds.
        std::this_thread::sleep_until(begin + std::chrono::milliseconds(b));
        framer.Feed(block.data(), block.size());
        sent += 1000;
    }
    recording.Stop();

    const TCounted counted = Count(file);
    EXPECT_EQ(counted.Malformed, 0u);
    EXPECT_TRUE(counted.EndsWhole);
    EXPECT_EQ(counted.Dropped, recording.Dropped());
    // Dropping is allowed, losing count is not: each command sent must be a line of its own or be
    // part of the number in a drop note.
    EXPECT_EQ(counted.Commands + counted.Dropped, sent);
    EXPECT_EQ(counted.Commands, recording.Written());
}

TEST_F(RecordingTest, AFullDiskStopsTheRecordingWithItsReasonAndLeavesWholeLines) {
    const fs::path mountPoint = dir_ / "klein";
    fs::create_directories(mountPoint);
    // Mounting gives the test a real full disk of 64 KiB without touching the machine's own.
    // Without the right to mount, the test is skipped, not failed.
    if (::mount("melvort-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    }
    TStepClock clock;
    TKXPort port;
    TTerminal terminal;
    {
        // The recording lives in an inner block, so it is gone before the file system under its
        // file is unmounted.
        TRecording recording(clock);
        const fs::path file = mountPoint / "voll.melvrec";
        ASSERT_TRUE(recording.Start(file.string(), Header(), {&port}));
        terminal.SetCommandTap(&recording);
        TSerialFramer framer(terminal, &port, nullptr);
        const std::string command = "#123SEin Text, der die Platte recht bald füllt;";
        // The count is only a bound against running on for ever: 200000 commands of 48 bytes are
        // about 9.6 MB, far more than the disk holds.
        for (int i = 0; i < 200000 && !recording.Failed(); ++i) {
            clock.now += 10;
            framer.Feed(command.data(), command.size());
            // A short rest every 100 commands gives the recording time to write, so that the disk
            // fills up and not just the queue.
            if (i % 100 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // The framer goes on feeding after the failure: nothing waits, nothing breaks.
        for (int i = 0; i < 1000; ++i) {
            framer.Feed(command.data(), command.size());
        }
        EXPECT_TRUE(recording.Failed());
        EXPECT_EQ(recording.Failure().Fault, TFileFault::MediumFull);
        // The terminal outlives the recording and would otherwise keep a pointer to it.
        terminal.SetCommandTap(nullptr);
        recording.Stop();
        const TCounted counted = Count(file);
        EXPECT_TRUE(counted.EndsWhole);
        EXPECT_EQ(counted.Malformed, 0u);
        // Shows that the disk filled up during real recording and that the lines written before
        // the failure are still there.
        EXPECT_GT(counted.Commands, 100u);
    }
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace melvort
