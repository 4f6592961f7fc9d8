// Below 400 ms the refresh tick runs on demand: when a receive thread brought something, at
// most once per interval, and otherwise only on the 400 ms steps; at 400 ms every tick runs as
// before, whatever comes.
#include <QElapsedTimer>
#include <string>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "core/CompilePass.h"
#include "instruments/NumericDisp.h"
#include "ports/ComPort.h"
#include "ports/PortTestSupport.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// A display of #5 on a pseudo-terminal device; every tick is counted, with whether it fell
// on a 400 ms step and what the display showed after it.
class DemandTickTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        display = dynamic_cast<TKXNumericDisp*>(AddNumericDisplay());
        display->SetSource("#5");
        ASSERT_TRUE(device.Ok());
        auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
        ASSERT_NE(serial, nullptr);
        serial->SetPort(device.Path());
        TCompilePass& pass = form->CompilePass();
        pass.OnTickEnd = [this, &pass, end = pass.OnTickEnd] {
            end();
            ++ticks;
            steps += pass.OnStep() ? 1 : 0;
            if (display->ValueText() == awaited && !awaitedShown) {
                awaitedShown = true;
                awaitedOnStep = pass.OnStep();
            }
        };
    }
    void Connect(int ms) {
        form->Connection().SetRefreshInterval(ms);
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
        ASSERT_TRUE(form->Connection().Connected());
        // The first tick, an interval after the connect, starts the steps.
        ASSERT_TRUE(QTest::qWaitFor([this] { return ticks > 0; }, 3000));
    }
    // Ticks and steps over `ms` of the event loop, and the 400 ms steps that time holds.
    struct TCount {
        int ticks;
        int steps;
        int stepsInTime;
    };
    TCount CountFor(int ms, const std::function<void()>& meanwhile = {}) {
        const int ticksBefore = ticks;
        const int stepsBefore = steps;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (meanwhile) {
                meanwhile();
            }
            QTest::qWait(5);
        }
        return {ticks - ticksBefore, steps - stepsBefore,
                static_cast<int>(clock.elapsed() / TCompilePass::kBlinkPeriodMs)};
    }
    // Writes a value and waits for the display to show it.
    bool SendAndShow(int value) {
        awaited = QString::number(value);
        awaitedShown = false;
        device.Write("#5F" + std::to_string(value) + ";");
        return QTest::qWaitFor([this] { return awaitedShown; }, 3000);
    }

    melvort::testing::Pty device;
    TKXNumericDisp* display = nullptr;
    int ticks = 0;
    int steps = 0;
    QString awaited;
    bool awaitedShown = false;
    bool awaitedOnStep = false;
};

// At 16 ms a panel with no input ticks on its 400 ms steps alone (today's timer ticked 75
// times in 1.2 s), and a value that comes is shown by a tick of its own, not by the next step.
TEST_F(DemandTickTest, At16MsATickComesWhenAValueDoes) {
    Connect(16);
    const TCount resting = CountFor(1200);
    EXPECT_EQ(resting.ticks, resting.steps);
    EXPECT_LE(resting.ticks, resting.stepsInTime + 1);
    EXPECT_GE(resting.ticks, resting.stepsInTime - 1);  // the steps go on
    // Shown on a step only when the value happened to come just before one.
    int byTheirOwnTick = 0;
    for (int value = 1; value <= 5; ++value) {
        const int before = ticks;
        ASSERT_TRUE(SendAndShow(value)) << value;
        EXPECT_LE(ticks - before, 2) << value;
        byTheirOwnTick += awaitedOnStep ? 0 : 1;
        CountFor(100);
    }
    EXPECT_GE(byTheirOwnTick, 3);
}

// A stream faster than the interval is shown at most once per interval, and its last value is
// shown when it ends.
TEST_F(DemandTickTest, AFastStreamTicksAtMostOncePerInterval) {
    Connect(50);
    int value = 0;
    const TCount streaming =
        CountFor(1200, [&] { device.Write("#5F" + std::to_string(++value) + ";"); });
    EXPECT_LE(streaming.ticks, 1200 / 50 + streaming.steps + 1);
    EXPECT_GE(streaming.ticks, streaming.stepsInTime + 2);  // more than the steps alone
    awaited = QString::number(value);
    EXPECT_TRUE(QTest::qWaitFor([this] { return display->ValueText() == awaited; }, 3000));
}

// At 400 ms every tick is a step, with input or without: the count follows the time alone.
TEST_F(DemandTickTest, At400MsTheTicksDoNotFollowTheInput) {
    Connect(400);
    const TCount resting = CountFor(1200);
    int value = 0;
    const TCount streaming =
        CountFor(1200, [&] { device.Write("#5F" + std::to_string(++value) + ";"); });
    for (const TCount& count : {resting, streaming}) {
        EXPECT_EQ(count.ticks, count.steps);
        EXPECT_LE(count.ticks, count.stepsInTime + 1);
        EXPECT_GE(count.ticks, count.stepsInTime - 1);
    }
}

}  // namespace
}  // namespace melvort
