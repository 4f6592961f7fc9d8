// A replay moves the samplers' time on: the samples fall on the recording's time at any
// speed, a pause stops them, and a jump clears them and plays the window before it again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CompareTimer.h"
#include "core/RecordingReader.h"
#include "core/ReplayPlayer.h"
#include "core/ReplayTimeline.h"

namespace melvort {
namespace {

namespace fs = std::filesystem;

// Waiting moves this clock on at once, so a paced replay needs no wall time.
class TJumpingClock final : public TReplayClock {
  public:
    int64_t NowMicros() override { return now.load(); }
    void WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                   int64_t micros) override {
        if (now.load() < micros) {
            now.store(micros);
        }
    }
    std::atomic<int64_t> now{5'000'000};
};

// The samplers' own clock never moves: any sample it took would be a fault.
class TStillTickClock final : public TTickClock {
  public:
    uint64_t NowMs() override { return 0; }
    void Wait(std::unique_lock<std::mutex>&, std::condition_variable&, uint32_t) override {}
};

struct TSample {
    uint64_t Ms;
    double Value;     // the last command's value handed on before the sample
    int64_t ClockAt;  // the replay clock when it was taken
};

// A recording of one command a second, "#1F<s>;" at second s, from 0 to `seconds`; a
// sampler at `periodMs` on the timeline, recording its samples and its clears.
class ReplayTimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("melvort-timeline-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        timeline_.Detach(*timer_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string WriteSeconds(int seconds) {
        std::string text =
            "# Melvort-Mitschnitt 1\n# Programm: Melvort 1.4.0\n# Beginn: 2026-12-31 18:20:01\n"
            "# Projekt: Prüfstand\n# Schnittstelle 1: Serielle Schnittstelle /dev/ttyUSB0\n"
            "# Zeit_us\tSchnittstelle\tBefehl\n";
        for (int s = 0; s <= seconds; ++s) {
            text += std::to_string(int64_t{s} * 1'000'000) + "\t1\t#1F" + std::to_string(s) + ";\n";
        }
        const fs::path file = dir_ / "sekunden.melvrec";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    void MakeSampler(uint32_t periodMs, uint64_t windowMs) {
        window_.store(windowMs);
        timer_ = std::make_unique<TCompareTimer>(
            TCompareTimer::TManual{}, periodMs,
            [this](uint64_t ms) {
                samples_.push_back({ms, value_, clock_.now.load()});
            },
            std::make_shared<TStillTickClock>());
        timer_->SetActive(true);
        timeline_.Attach(*timer_, window_, [this](uint64_t startMs) {
            clears_.push_back(startMs);
            samples_.clear();
        });
    }

    // Plays on the replay's thread's stand-in until the command of second `lastSecond`;
    // `onCommand` sees each second as it is handed on.
    void Play(TReplayPlayer& player, int lastSecond,
              const std::function<void(int second)>& onCommand = {}) {
        player.SetTimeline(&timeline_);
        player.Run([&](std::string_view block) {
            size_t at = 0;
            while ((at = block.find("#1F", at)) != std::string_view::npos) {
                int second = 0;
                std::from_chars(block.data() + at + 3, block.data() + block.size(), second);
                value_ = second;
                at += 3;
                if (onCommand) {
                    onCommand(second);
                }
                if (second >= lastSecond) {
                    player.Stop();
                }
            }
        });
    }

    fs::path dir_;
    TJumpingClock clock_;
    TReplayTimeline timeline_;
    std::atomic<uint64_t> window_{0};
    std::unique_ptr<TCompareTimer> timer_;
    std::vector<TSample> samples_;
    std::vector<uint64_t> clears_;
    double value_ = -1;
};

TEST_F(ReplayTimelineTest, SamplesFallOnTheRecordingsTimeAtEverySpeed) {
    struct Case {
        double Speed;
        int64_t ClockSpan;  // how far the replay clock moved over the ten seconds
    };
    for (const Case& c : {Case{10, 1'000'000}, Case{1, 10'000'000}, Case{0, 0}}) {
        SCOPED_TRACE("speed " + std::to_string(c.Speed));
        samples_.clear();
        clears_.clear();
        value_ = -1;
        MakeSampler(500, 0);
        const std::string path = WriteSeconds(10);
        TRecordingReader reader;
        ASSERT_TRUE(reader.Open(path)) << int(reader.Failure().Fault);
        TReplayPlayer player(reader, clock_);
        player.SetSpeed(c.Speed);
        const int64_t start = clock_.now.load();
        Play(player, 10);
        EXPECT_EQ(clears_, (std::vector<uint64_t>{0}));
        // 10 s of recording at 0.5 s: 20 samples, each at its half second, each seeing the
        // commands before it (the one at its own time comes after it).
        ASSERT_EQ(samples_.size(), 20u);
        for (size_t i = 0; i < samples_.size(); ++i) {
            const uint64_t ms = (i + 1) * 500;
            EXPECT_EQ(samples_[i].Ms, ms);
            EXPECT_EQ(samples_[i].Value, static_cast<double>((ms - 1) / 1000));
            if (c.Speed > 0) {
                EXPECT_EQ(samples_[i].ClockAt - start,
                          static_cast<int64_t>(static_cast<double>(ms) * 1000 / c.Speed));
            }
        }
        EXPECT_EQ(clock_.now.load() - start, c.ClockSpan);
        EXPECT_FALSE(timeline_.Playing());
        timeline_.Detach(*timer_);
    }
}

TEST_F(ReplayTimelineTest, APauseStopsTheSamplersTime) {
    MakeSampler(500, 0);
    const std::string path = WriteSeconds(6);
    TRecordingReader reader;
    ASSERT_TRUE(reader.Open(path)) << int(reader.Failure().Fault);
    TReplayPlayer player(reader, clock_);
    player.SetSpeed(10);
    std::atomic<bool> pausedAtThree{false};
    size_t samplesAtPause = 0;
    std::thread replay([&] {
        Play(player, 6, [&](int second) {
            if (second == 3) {
                player.SetPaused(true);
                samplesAtPause = samples_.size();
                pausedAtThree.store(true);
            }
        });
    });
    while (!pausedAtThree.load()) {
        std::this_thread::yield();
    }
    // A minute of wall time passes during the pause.
    clock_.now.fetch_add(60'000'000);
    player.SetPaused(false);
    replay.join();
    EXPECT_EQ(samplesAtPause, 6u);  // up to 3 s: the sample at 3 s comes before its command
    // The minute paused did not count: 12 samples for the 6 s recorded, none between.
    ASSERT_EQ(samples_.size(), 12u);
    for (size_t i = 0; i < samples_.size(); ++i) {
        EXPECT_EQ(samples_[i].Ms, (i + 1) * 500);
    }
}

TEST_F(ReplayTimelineTest, AJumpClearsAndRefillsTheWindowBeforeIt) {
    MakeSampler(1000, 10'000);
    const std::string path = WriteSeconds(40);
    TRecordingReader reader;
    ASSERT_TRUE(reader.Open(path)) << int(reader.Failure().Fault);
    TReplayPlayer player(reader, clock_);
    player.SetSpeed(10);
    bool jumped = false;
    Play(player, 40, [&](int second) {
        if (second == 35 && !jumped) {
            jumped = true;
            player.JumpTo(25'000'000);
        }
    });
    // Cleared at the start and at the jump, whose window begins 10 s before the place.
    EXPECT_EQ(clears_, (std::vector<uint64_t>{0, 15'000}));
    ASSERT_EQ(samples_.size(), 25u);  // 16 s .. 40 s
    for (size_t i = 0; i < samples_.size(); ++i) {
        const uint64_t ms = 16'000 + i * 1000;
        EXPECT_EQ(samples_[i].Ms, ms);
        EXPECT_EQ(samples_[i].Value, static_cast<double>(ms / 1000 - 1));
    }
    // The window up to the place came at once; from there the replay is paced again.
    const int64_t atPlace = samples_[9].ClockAt;  // 25 s
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(samples_[i].ClockAt, atPlace) << samples_[i].Ms;
    }
    EXPECT_EQ(samples_[10].ClockAt - atPlace, 100'000);
    EXPECT_EQ(player.Position(), 40'000'000);
}

}  // namespace
}  // namespace melvort
