// The sampling clock of the time charts, driven by a clock that moves only when told to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/CompareTimer.h"
#include "core/PointStore.h"
#include "core/SampleExchange.h"

namespace melvort {
namespace {

// A clock the test sets; waiting lets the time pass at once, so a sampling thread on this
// clock runs as fast as it is scheduled.
class StepClock : public TTickClock {
  public:
    uint64_t NowMs() override { return now.load(); }
    void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable&, uint32_t ms) override {
        now += ms;
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    std::atomic<uint64_t> now{5000};
};

class ManualTimer : public ::testing::Test {
  protected:
    ManualTimer()
        : clock(std::make_shared<StepClock>()),
          timer(
              TCompareTimer::TManual{}, 200,
              [this](uint64_t e) {
                  ticks.push_back(e);
                  if (stirWhileReading) {  // a value arrives while the tick reads
                      stirWhileReading = false;
                      timer.Stir();
                  }
              },
              clock) {}

    // Runs passes until the timer would rest; returns the ticks of those passes.
    std::vector<uint64_t> PollUntilIdle() {
        ticks.clear();
        while (timer.PollOnce() == 0) {
        }
        return ticks;
    }
    void Advance(uint64_t ms) { clock->now += ms; }

    std::shared_ptr<StepClock> clock;
    std::vector<uint64_t> ticks;
    bool stirWhileReading = false;
    TCompareTimer timer;
};

TEST_F(ManualTimer, TicksOncePerIntervalOnlyWhileActive) {
    PollUntilIdle();
    Advance(1000);
    EXPECT_TRUE(PollUntilIdle().empty());
    timer.SetActive(true);
    PollUntilIdle();
    Advance(199);
    EXPECT_TRUE(PollUntilIdle().empty());
    Advance(1);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{400});
}

TEST_F(ManualTimer, LateTicksAreCaughtUpOneIntervalAtATime) {
    timer.SetActive(true);
    PollUntilIdle();
    Advance(1000 + 50);  // the thread was held up for five intervals
    EXPECT_EQ(PollUntilIdle(), (std::vector<uint64_t>{1050, 1050, 1050, 1050, 1050}));
    // The tick grid stays where it was: the next tick is due at 1200, not 1250.
    Advance(150);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{1200});
}

TEST_F(ManualTimer, TimeSpentInactiveDoesNotCount) {
    timer.SetActive(true);
    PollUntilIdle();
    Advance(1000);
    PollUntilIdle();
    timer.SetActive(false);  // disconnected for 30 s
    PollUntilIdle();
    Advance(30000);
    EXPECT_TRUE(PollUntilIdle().empty());
    timer.SetActive(true);
    PollUntilIdle();
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{1200});
}

TEST_F(ManualTimer, ResetStartsTimeAtZero) {
    timer.SetActive(true);
    PollUntilIdle();
    Advance(1000);
    PollUntilIdle();
    bool heldRan = false;
    timer.Reset([&] { heldRan = true; });
    EXPECT_TRUE(heldRan);
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});

    // A reset while inactive also drops the time kept from before.
    timer.SetActive(false);
    PollUntilIdle();
    timer.Reset();
    timer.SetActive(true);
    PollUntilIdle();
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});
}

TEST_F(ManualTimer, NewIntervalTakesEffectAtTheNextTick) {
    timer.SetInterval(0);
    EXPECT_EQ(timer.Interval(), 1u);
    timer.SetInterval(500);
    timer.SetActive(true);
    PollUntilIdle();
    Advance(400);
    EXPECT_TRUE(PollUntilIdle().empty());
    Advance(100);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{500});
}

// Between two ticks the thread rests until the next one is due, so a sampler wakes once per
// sample; inactive it looks now and then.
TEST_F(ManualTimer, RestsUntilTheNextTickIsDue) {
    EXPECT_EQ(timer.PollOnce(), TCompareTimer::kIdlePollMs);
    timer.SetActive(true);
    PollUntilIdle();
    EXPECT_EQ(timer.PollOnce(), 200u);
    Advance(150);
    EXPECT_EQ(timer.PollOnce(), 50u);
    Advance(50);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});
    EXPECT_EQ(timer.PollOnce(), 200u);
    timer.SetInterval(30);
    EXPECT_EQ(timer.PollOnce(), 30u);
}

// A sampler whose inputs keep still rests: the ticks it would take go to the repeat handler,
// at their own times, when the owner catches up, when a stir wakes it, or when it is
// switched off or given a new interval. A stir ends the rest; a whole quiet interval starts it.
class RestingTimer : public ManualTimer {
  protected:
    RestingTimer() {
        timer.SetRepeatHandler([this](uint64_t e) { repeats.push_back(e); });
        timer.SetActive(true);
        PollUntilIdle();
    }
    // The first tick after the start found nothing stirred: the timer rests from it on.
    void RestAfterFirstTick() {
        Advance(200);
        ASSERT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});
        ASSERT_TRUE(timer.Resting());
        ticks.clear();
    }
    std::vector<uint64_t> TakeRepeats() {
        std::vector<uint64_t> taken;
        taken.swap(repeats);
        return taken;
    }
    std::vector<uint64_t> repeats;
};

TEST_F(RestingTimer, RestsUntilStirredAndOwesTheTicksAsRepeats) {
    RestAfterFirstTick();
    EXPECT_EQ(timer.PollOnce(), TCompareTimer::kUntilStirred);
    Advance(1000);
    EXPECT_EQ(timer.PollOnce(), TCompareTimer::kUntilStirred);
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(TakeRepeats().empty());
    timer.CatchUp();
    EXPECT_EQ(TakeRepeats(), (std::vector<uint64_t>{400, 600, 800, 1000, 1200}));
    timer.CatchUp();
    EXPECT_TRUE(TakeRepeats().empty());
    EXPECT_TRUE(timer.Resting());

    // A stir between two ticks: what was due before is repeated, the next tick reads anew,
    // and as something changed in its interval the timer stays awake after it.
    Advance(450);
    timer.Stir();
    EXPECT_EQ(timer.PollOnce(), 150u);
    EXPECT_EQ(TakeRepeats(), (std::vector<uint64_t>{1400, 1600}));
    EXPECT_FALSE(timer.Resting());
    Advance(150);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{1800});
    EXPECT_FALSE(timer.Resting());
    // A quiet interval: the tick after it reads once more and the rest begins.
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{2000});
    EXPECT_TRUE(timer.Resting());
}

// The tick found nothing stirred before it, but a value came while it read: the next tick
// must read again, so the timer stays awake.
TEST_F(RestingTimer, AStirWhileATickReadsKeepsItAwake) {
    stirWhileReading = true;
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{200});
    EXPECT_FALSE(timer.Resting());
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{400});
    EXPECT_FALSE(timer.Resting());  // that interval had the stir
    Advance(200);
    EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{600});
    EXPECT_TRUE(timer.Resting());
}

TEST_F(RestingTimer, StirsThatKeepComingKeepItAwake) {
    for (uint64_t t = 400; t <= 2000; t += 200) {
        timer.Stir();
        Advance(200);
        EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{t - 200});
        EXPECT_FALSE(timer.Resting());
    }
    EXPECT_TRUE(TakeRepeats().empty());
}

// Every change of the timer's state ends the rest; the time up to it has its samples, but
// after a reset the time starts anew and nothing is owed.
TEST_F(RestingTimer, AChangeOfStateTakesWhatIsOwedAndEndsTheRest) {
    struct Case {
        const char* change;
        std::function<void(TCompareTimer&)> apply;
        std::vector<uint64_t> owed;
    };
    const std::vector<Case> cases{
        {"switched off", [](TCompareTimer& t) { t.SetActive(false); }, {400, 600}},
        {"new interval", [](TCompareTimer& t) { t.SetInterval(100); }, {400, 600}},
        {"driven by a replay", [](TCompareTimer& t) { t.Drive(0); }, {400, 600}},
        {"reset", [](TCompareTimer& t) { t.Reset(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        timer.Undrive();
        timer.SetInterval(200);
        timer.SetActive(true);
        timer.Reset();
        PollUntilIdle();
        RestAfterFirstTick();
        TakeRepeats();
        Advance(450);
        c.apply(timer);
        EXPECT_FALSE(timer.Resting());
        EXPECT_EQ(TakeRepeats(), c.owed);
    }
}

TEST_F(ManualTimer, WithoutARepeatHandlerItNeverRests) {
    timer.SetActive(true);
    PollUntilIdle();
    for (uint64_t t = 200; t <= 1000; t += 200) {
        Advance(200);
        EXPECT_EQ(PollUntilIdle(), std::vector<uint64_t>{t});
        EXPECT_FALSE(timer.Resting());
    }
}

// The thread itself: a clock that counts how often the thread rests sees one rest per tick
// from the first tick on (before it, the thread may rest any number of times while inactive).
TEST(CompareTimerThread, WakesOncePerTick) {
    struct CountingClock : StepClock {
        void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                  uint32_t ms) override {
            ++waits;
            StepClock::Wait(lock, wake, ms);
        }
        std::atomic<int> waits{0};
    };
    auto clock = std::make_shared<CountingClock>();
    std::atomic<int> ticks{0};
    std::atomic<int> waitsBeforeFirstTick{-1};
    TCompareTimer timer(
        50,
        [&](uint64_t) {
            if (ticks.fetch_add(1) == 0) {
                waitsBeforeFirstTick = clock->waits.load();
            }
        },
        clock);
    timer.SetActive(true);
    while (ticks.load() < 1000) {
        std::this_thread::yield();
    }
    timer.Terminate();
    // One rest between two ticks, and one after the last.
    EXPECT_LE(clock->waits.load() - waitsBeforeFirstTick.load(), ticks.load());
}

// The sampling thread fills the exchange while this thread flushes it into a point store,
// switches the timer off and on and resets it: every tick arrives exactly once, in order.
TEST(CompareTimerThread, SamplerAndFlushHandOverEveryRowOnce) {
    auto clock = std::make_shared<StepClock>();
    TSampleExchange exchange(2, 1'000'000);
    std::atomic<uint64_t> produced{0};
    TCompareTimer timer(
        1,
        [&](uint64_t elapsed) {
            const double row[2] = {static_cast<double>(elapsed) / 1000.0,
                                   static_cast<double>(produced.fetch_add(1))};
            exchange.Push(row, 0.001);
        },
        clock);
    TPointStore store(1, 5000, 64);
    std::vector<double> counters;
    timer.SetActive(true);
    for (int round = 0; produced.load() < 20000 && round < 2'000'000; ++round) {
        const std::vector<double>& rows = exchange.Take();
        store.Append(rows.data(), rows.size() / 2);
        for (size_t i = 1; i < rows.size(); i += 2) {
            counters.push_back(rows[i]);
        }
        if (round % 1000 == 500) {
            timer.SetActive(false);
            timer.SetActive(true);
        }
    }
    timer.SetActive(false);
    timer.Terminate();
    const std::vector<double>& rest = exchange.Take();
    for (size_t i = 1; i < rest.size(); i += 2) {
        counters.push_back(rest[i]);
    }
    ASSERT_EQ(counters.size(), produced.load());
    for (size_t i = 0; i < counters.size(); ++i) {
        ASSERT_EQ(counters[i], static_cast<double>(i));
    }
    EXPECT_EQ(exchange.Dropped(), 0u);
    EXPECT_LE(store.FullRowCount(), 5000u);
}

// The thread itself, stirred from another thread over and over while it ticks and goes to
// rest: each value the writer waits for is read by a tick (a stir that does not wake the
// thread hangs the test), and a resting thread on a clock that runs at once takes no tick.
TEST(CompareTimerThread, NoStirIsLostWhileTheThreadGoesToRest) {
    auto clock = std::make_shared<StepClock>();
    std::atomic<int> value{0};
    std::atomic<int> lastRead{-1};
    std::atomic<int> fresh{0};
    TCompareTimer timer(
        1,
        [&](uint64_t) {
            lastRead = value.load();
            ++fresh;
        },
        clock);
    timer.SetRepeatHandler([](uint64_t) {});
    timer.SetActive(true);
    auto waitFor = [&](int v) {
        while (lastRead.load() != v) {
            std::this_thread::yield();
        }
    };
    // Mostly one change at a time, now and then a burst.
    constexpr int kChanges = 5000;
    for (int i = 1; i <= kChanges; ++i) {
        value = i;
        timer.Stir();
        if (i % 64 < 48) {
            waitFor(i);
        }
    }
    waitFor(kChanges);
    while (!timer.Resting()) {
        std::this_thread::yield();
    }
    const int before = fresh.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fresh.load(), before);
    timer.Terminate();
}

TEST(CompareTimerThread, EndsPromptlyWhenDeletedWhileActiveOrIdle) {
    for (bool active : {false, true}) {
        auto timer = std::make_unique<TCompareTimer>(10, [](uint64_t) {});
        timer->SetActive(active);
        timer.reset();  // joins; a hang here fails the test by its time-out
    }
}

// A chart that never records costs neither a thread nor room for samples.
TEST(CompareTimerThread, StartsItsThreadWhenFirstActive) {
    TCompareTimer timer(10, [](uint64_t) {});
    EXPECT_FALSE(timer.HasThread());
    timer.SetActive(false);
    EXPECT_FALSE(timer.HasThread());
    timer.SetActive(true);
    EXPECT_TRUE(timer.HasThread());
    timer.Terminate();
    timer.SetActive(true);  // an ended timer stays ended
    EXPECT_FALSE(timer.HasThread());
}

TEST(SampleExchange, TakesItsRoomWhenReservedOrAtTheFirstRow) {
    constexpr size_t kRoom = 2 * 2 * 50 * sizeof(double);  // two buffers of 50 rows of 2
    TSampleExchange reserved(2, 50);
    EXPECT_EQ(reserved.MemoryBytes(), 0u);
    reserved.Reserve();
    EXPECT_EQ(reserved.MemoryBytes(), kRoom);
    reserved.Reserve();
    EXPECT_EQ(reserved.MemoryBytes(), kRoom);

    TSampleExchange unreserved(2, 50);
    const double row[2] = {0.2, 7};
    unreserved.Push(row, 0.2);
    EXPECT_EQ(unreserved.Take(), (std::vector<double>{0.2, 7}));
    unreserved.Push(row, 0.2);
    EXPECT_EQ(unreserved.Take(), (std::vector<double>{0.2, 7}));
    EXPECT_EQ(unreserved.MemoryBytes(), kRoom);
    EXPECT_EQ(unreserved.Dropped(), 0u);
}

TEST(SampleExchange, KeepsRowsInOrderAndDropsBeyondCapacity) {
    TSampleExchange exchange(2, 3);
    for (int i = 0; i < 5; ++i) {
        const double row[2] = {i * 0.2, static_cast<double>(i)};
        exchange.Push(row, 0.2);
    }
    EXPECT_EQ(exchange.Take(), (std::vector<double>{0, 0, 0.2, 1, 0.4, 2}));
    EXPECT_EQ(exchange.Dropped(), 2u);
    EXPECT_DOUBLE_EQ(exchange.RecordedTime(), 1.0);
    EXPECT_TRUE(exchange.Take().empty());
    const double row[2] = {1, 1};
    exchange.Push(row, 0.2);
    exchange.Clear();
    EXPECT_TRUE(exchange.Take().empty());
    EXPECT_EQ(exchange.RecordedTime(), 0.0);
}

}  // namespace
}  // namespace melvort
