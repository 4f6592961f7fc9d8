// Reading a recording back and playing it: the order, the recorded gaps at each speed, pause,
// jump and loop, damaged, cut-off and foreign files.
#include <gtest/gtest.h>
#include <cerrno>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/RecordingReader.h"
#include "core/ReplayPlayer.h"

namespace melvort {
namespace {

namespace fs = std::filesystem;

// Waiting moves this clock's time on at once: a replay paced by it runs without wall time,
// and the times at which commands arrive are exactly those it was paced to.
class TVirtualClock final : public TReplayClock {
  public:
    int64_t NowMicros() override { return now; }
    void WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                   int64_t micros) override {
        // A time already past leaves the clock where it is, so it never runs backwards. The lock
        // stays held and the condition variable is not used, as nobody has to wake a wait that is
        // over at once.
        now = std::max(now, micros);
    }
    // Not 0, so the tests have to measure from a start value, and a replay that took recorded
    // times for clock times would be noticed.
    int64_t now = 1'000'000;
};

struct TArrival {
    int64_t At;
    std::string Command;
};

class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("melvort-replay-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The stream is a temporary and is closed at the end of its statement, so the whole text is in
    // the file before the path is handed out.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    static std::string Header() {
        return "# Melvort-Mitschnitt 1\n# Programm: Melvort 1.4.0\n# Beginn: 2026-12-31 18:20:01\n"
               "# Projekt: Prüfstand\n# Schnittstelle 1: Serielle Schnittstelle /dev/ttyUSB0\n"
               "# Zeit_us\tSchnittstelle\tBefehl\n";
    }
    fs::path dir_;
};

// Cuts a block behind each ';' and keeps the ';' with its command. The block has to end with one:
// the loop is over when start reaches the size just behind the last.
std::vector<std::string> Split(std::string_view block) {
    std::vector<std::string> commands;
    size_t start = 0;
    while (start < block.size()) {
        const size_t end = block.find(';', start);
        commands.emplace_back(block.substr(start, end - start + 1));
        start = end + 1;
    }
    return commands;
}

// Plays `path` on a virtual clock until `stopAfter` commands arrived.
std::vector<TArrival> Play(const std::string& path, double speed, size_t stopAfter,
                           TVirtualClock& clock,
                           const std::function<void(TReplayPlayer&, size_t)>& onArrival = {}) {
    TRecordingReader reader;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_TRUE(reader.Open(path)) << int(reader.Failure().Fault);
    TReplayPlayer player(reader, clock);
    player.SetSpeed(speed);
    std::vector<TArrival> arrivals;
    player.Run([&](std::string_view block) {
        for (const std::string& command : Split(block)) {
            // Commands of one block share one clock value, as they are handed over together.
            arrivals.push_back({clock.now, command});
            if (onArrival) {
                // The hook gets the count including this command, so 1 stands for the first. It
                // runs inside the player's callback, which is how the tests pause or jump at an
                // exact command.
                onArrival(player, arrivals.size());
            }
        }
        // Checked once per block, so more than stopAfter commands can arrive if the last block
        // holds several.
        if (arrivals.size() >= stopAfter) {
            player.Stop();
        }
    });
    return arrivals;
}

// Two commands share the time 5000 to check that equal times keep their order, and the last
// follows after a gap of 2 s.
const char* const kFiveCommands =
    "0\t1\t#1F1;\n"
    "1000\t1\t#2F2;\n"
    "5000\t1\t#3F3;\n"
    "5000\t1\t#0SText;\n"
    "2005000\t1\t#4F4;\n";

TEST_F(ReplayTest, DeliversTheCommandsInOrderWithTheRecordedGapsAtEachSpeed) {
    const std::string path = Write("fuenf.melvrec", Header() + kFiveCommands);
    const std::vector<std::string> order{"#1F1;", "#2F2;", "#3F3;", "#0SText;", "#4F4;"};
    const std::vector<int64_t> recorded{0, 1000, 5000, 5000, 2005000};
    struct Case {
        double Speed;
        double Divisor;  // 0: no waiting at all
    };
    // The last command, recorded at 2005000, is due after 200500 µs at speed 10 and after 4010000
    // at speed 0.5. Speed 0 hands over everything without moving the clock.
    for (const Case& c : {Case{1, 1}, Case{10, 10}, Case{0.5, 0.5}, Case{0, 0}}) {
        SCOPED_TRACE("speed " + std::to_string(c.Speed));
        TVirtualClock clock;
        const int64_t start = clock.now;
        const std::vector<TArrival> arrivals = Play(path, c.Speed, order.size(), clock);
        ASSERT_EQ(arrivals.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(arrivals[i].Command, order[i]);
            const int64_t expected =
                c.Divisor == 0 ? 0 : static_cast<int64_t>(recorded[i] / c.Divisor);
            EXPECT_EQ(arrivals[i].At - start, expected) << "command " << i;
        }
    }
}

TEST_F(ReplayTest, PauseHoldsTheTimeAndTheGapAfterItStays) {
    const std::string path = Write("pause.melvrec", Header() + kFiveCommands);
    TVirtualClock clock;
    const int64_t start = clock.now;
    const std::vector<TArrival> arrivals = Play(path, 1, 5, clock, [&](TReplayPlayer& p, size_t n) {
        if (n == 2) {
            // Paused after #2F2; for 7 s of the clock: #3F3; comes 4 ms after the resume.
            p.SetPaused(true);
            // The position is a time in the recording, here that of #2F2;, and not a reading of
            // the clock.
            EXPECT_EQ(p.Position(), 1000);
            clock.now += 7'000'000;
            p.SetPaused(false);
        }
    });
    ASSERT_EQ(arrivals.size(), 5u);
    EXPECT_EQ(arrivals[1].At - start, 1000);
    // The second command came at 1000, the pause took 7'000'000, and the recorded gap of 4000
    // follows in full, which makes 7'005'000.
    EXPECT_EQ(arrivals[2].At - start, 7'000'000 + 5000);
    EXPECT_EQ(arrivals[4].At - start, 7'000'000 + 2005000);
}

TEST_F(ReplayTest, AJumpGoesOnFromTheFirstCommandAtItsTimeAndLoopStartsAgain) {
    std::string text = Header();
    // Commands lie 100 µs apart from 0 to 9'999'900. The value after F is the index, so it names
    // the exact line a jump landed on.
    for (int i = 0; i < 100000; ++i) {
        text += std::to_string(i * 100) + "\t1\t#" + std::to_string(100 + i % 800) + "F" +
                std::to_string(i) + ";\n";
    }
    const std::string path = Write("lang.melvrec", text);
    struct Case {
        int64_t To;
        std::string First;
        int64_t Wait;  // from the jump to the first command after it
    };
    // Index 50000 lies at 5'000'000, and 50000 % 800 = 400 makes it #500F50000;. A jump to
    // 5'000'050 falls between two commands, so the next one, at 5'000'100, is due after 50 µs. The
    // jump to 9'999'800 leaves just the two commands that the test still needs.
    for (const Case& c : {Case{0, "#100F0;", 0}, Case{5'000'000, "#500F50000;", 0},
                          Case{5'000'050, "#501F50001;", 50}, Case{9'999'800, "#898F99998;", 0}}) {
        SCOPED_TRACE(c.To);
        TVirtualClock clock;
        const std::vector<TArrival> arrivals =
            Play(path, 1, 3, clock, [&](TReplayPlayer& p, size_t n) {
                // Only the first arrival jumps. Jumping at each one would return to the same place
                // again and again.
                if (n == 1) {
                    p.JumpTo(c.To);
                }
            });
        ASSERT_EQ(arrivals.size(), 3u);
        // The first command at or after the jump's place comes after its own gap, the next
        // one 100 µs later.
        EXPECT_EQ(arrivals[0].Command, "#100F0;");
        EXPECT_EQ(arrivals[1].Command, c.First);
        EXPECT_EQ(arrivals[1].At, arrivals[0].At + c.Wait);
        EXPECT_EQ(arrivals[2].At, arrivals[1].At + 100);
    }

    // Loop: after the last command the first one comes again.
    const std::string shortPath = Write("kurz.melvrec", Header() + kFiveCommands);
    TVirtualClock clock;
    TRecordingReader reader;
    ASSERT_TRUE(reader.Open(shortPath));
    TReplayPlayer player(reader, clock);
    player.SetSpeed(0);
    player.SetLoop(true);
    std::vector<std::string> got;
    player.Run([&](std::string_view block) {
        for (const std::string& command : Split(block)) {
            got.push_back(command);
        }
        // Twelve commands are two full passes of five and two of the third, so the replay has
        // started again twice by then.
        if (got.size() >= 12) {
            player.Stop();
        }
    });
    // At least twelve, not exactly, since Stop is called only after a whole block has been taken.
    ASSERT_GE(got.size(), 12u);
    EXPECT_EQ(got[4], "#4F4;");
    EXPECT_EQ(got[5], "#1F1;");
    EXPECT_EQ(got[10], "#1F1;");
    // Each new start of the loop counts as a jump, and there were two before the twelfth command.
    EXPECT_GE(player.Jumps(), 2u);
}

TEST_F(ReplayTest, DamagedLinesAreSkippedAndCountedACutOffLastLineEndsTheReplay) {
    const std::string path = Write("schaden.melvrec",
                                   Header() +
                                       "0\t1\t#1F1;\n"
                                       "kaputt\n"
                                       "100\t1\tkein Befehl\n"
                                       "200\tx\t#9F9;\n"
                                       "300\t-\t--- 4 Befehle verworfen ---\n"
                                       "400\t1\t#2F2;\n"
                                       "350\t1\t#9F9;\n"  // goes back in time
                                       "450\t1\t#3F3;\n"
                                       "500\t1\t#4F");  // cut off while written
    TRecordingReader reader;
    ASSERT_TRUE(reader.Open(path)) << int(reader.Failure().Fault);
    // The last whole and valid line sets the duration. The cut-off line at 500 does not lengthen
    // it.
    EXPECT_EQ(reader.Duration(), 450);
    // Header lines come without their leading "# " and without the format line: Programm is 0,
    // Beginn 1 and Projekt 2.
    EXPECT_EQ(reader.HeaderLines().at(2), "Projekt: Prüfstand");
    std::vector<std::string> got;
    TRecordedCommand command;
    while (reader.Next(command)) {
        // The text is copied into a string of its own, because the next call fills the same
        // command object again.
        got.emplace_back(command.Text);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"#1F1;", "#2F2;", "#3F3;"}));
    // The four are the line without tabs, the text that is no command, the port x and the time 350
    // after 400. Neither the drop note nor the cut-off end is counted here.
    EXPECT_EQ(reader.Damaged(), 4u);
    // Counts the notes and not the commands they name: one line that speaks of 4 commands gives 1.
    EXPECT_EQ(reader.DroppedNoted(), 1u);
}

TEST_F(ReplayTest, AFileThatIsNoRecordingIsRefused) {
    struct Case {
        std::string Name;
        std::string Text;
    };
    // An empty file, a file of another format with sections and a table of values: each can be
    // opened, but none begins with the recording's format line.
    for (const Case& c : {Case{"leer.melvrec", ""}, Case{"projekt.melv", "[KXGENERAL]\nname=x\n"},
                          Case{"werte.csv", "Zeit;Wert\n0;1\n"}}) {
        TRecordingReader reader;
        EXPECT_FALSE(reader.Open(Write(c.Name, c.Text))) << c.Name;
        EXPECT_EQ(reader.Failure().Fault, TFileFault::NotARecording) << c.Name;
    }
    TRecordingReader reader;
    EXPECT_FALSE(reader.Open((dir_ / "fehlt.melvrec").string()));
    // A file that does not exist is told apart from a foreign one, and the failure also keeps the
    // system's error number.
    EXPECT_EQ(reader.Failure(), (TFileFailure{TFileFault::Missing, ENOENT}));
}

}  // namespace
}  // namespace melvort
