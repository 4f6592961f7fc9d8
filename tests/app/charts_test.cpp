// The time charts in the running program: recording live from the device simulator,
// "Werte löschen", and their sampling threads ending with a new project and with the window.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "MainFormFixture.h"
#include "app/ConnectionStatus.h"
#include "instruments/MultiTimeChart.h"
#include "instruments/TimeChart.h"
#include "instruments/XYChart.h"
#include "instruments/XYPlot.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "support/ChildProgram.h"

namespace melvort {
namespace {

using testing::MainFormTest;

#ifdef MELVORT_SIM_PATH
class ChartsLive : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        simPort = melvort::testing::FreeUdpPort();
        panelPort = melvort::testing::FreeUdpPort();
        AddSimulatorPort();
    }
    // The only port: UDP to the simulator.
    void AddSimulatorPort() {
        form->Ports().Clear();
        auto* udp =
            static_cast<TUDPPort*>(form->Ports().Add(std::make_unique<TUDPPort>(form->Terminal())));
        udp->SetLocalIP("127.0.0.1");
        udp->SetLocalPort(std::to_string(panelPort));
        udp->SetRemoteIP("127.0.0.1");
        udp->SetRemotePort(std::to_string(simPort));
    }
    void TearDown() override {
        sim.Kill();
        MainFormTest::TearDown();  // closes the window while the charts record
    }

    template <class T>
    T* AddChart(int top) {
        auto* chart = static_cast<T*>(WS().Classes.Find(T::SectionName)->ElemCreate());
        chart->SetTop(top);
        chart->SetPeriod(0.05);
        return chart;
    }
    void StartSimulator(const QStringList& signalArgs) {
        QStringList args{"--local-port",  QString::number(simPort),
                         "--remote-port", QString::number(panelPort),
                         "--rate",        "50"};
        ASSERT_TRUE(sim.Start(QStringLiteral(MELVORT_SIM_PATH), args + signalArgs));
    }
    void Connect() {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    }
    void StartSimulator() { StartSimulator({"--signal", "5:sine:0.5:5"}); }
    static bool Holds(const TChartElement* chart, size_t rows) {
        return QTest::qWaitFor([&] { return chart->Store().RowCount() >= rows; }, 5000);
    }
    static bool SpansZero(const TChartElement* chart) {
        double lo = 0, hi = 0;
        chart->Store().ForEachRow([&](const double* row) {
            lo = std::min(lo, row[1]);
            hi = std::max(hi, row[1]);
        });
        return lo < 0 && hi > 0;
    }

    uint16_t simPort = 0;
    uint16_t panelPort = 0;
    melvort::testing::TChildProgram sim;
};

TEST_F(ChartsLive, RecordFromTheSimulatorAndStartAgainAfterTheReset) {
    auto* chart = AddChart<TKXTimeChart>(0);
    chart->SetSource("#5");
    auto* multi = AddChart<TKXMultiTimeChart>(210);
    Connect();
    ASSERT_EQ(form->Status->StatusLabel->text(), "Verbunden");
    StartSimulator();
    ASSERT_TRUE(Holds(chart, 10));
    ASSERT_TRUE(Holds(multi, 10));
    EXPECT_TRUE(chart->Timer().Active());

    // The samples follow the sine: some lie above zero, some below (a slow, sanitized
    // simulator may need more than one sampling period's worth of rows for that).
    EXPECT_TRUE(QTest::qWaitFor([&] { return SpansZero(chart); }, 5000));

    QTest::mouseClick(form->Band->resetValues, Qt::LeftButton);
    EXPECT_EQ(chart->Store().RowCount(), 0u);
    EXPECT_EQ(multi->Store().RowCount(), 0u);
    ASSERT_TRUE(Holds(chart, 5));
    chart->Store().ForEachRow([&](const double* row) { EXPECT_LT(row[0], 5.0); });

    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    EXPECT_FALSE(chart->Timer().Active());
    const size_t kept = chart->Store().RowCount();
    EXPECT_GT(kept, 0u);
}

TEST_F(ChartsLive, NewProjectWhileRecordingEndsTheSamplingThreads) {
    AddChart<TKXTimeChart>(0)->SetSource("#5");
    AddChart<TKXMultiTimeChart>(210);
    Connect();
    StartSimulator();
    ASSERT_TRUE(Holds(static_cast<TChartElement*>(Sheet(0).Elements[0]), 3));
    form->Files().NewProject();
    EXPECT_TRUE(Sheet(0).Elements.empty());

    // Recording again when the window closes: TearDown closes it.
    AddSimulatorPort();
    AddChart<TKXTimeChart>(0)->SetSource("#5");
    Connect();
    ASSERT_TRUE(Holds(static_cast<TChartElement*>(Sheet(0).Elements[0]), 3));
}
// Two sines of different periods, one against the other: a Lissajous figure, whose points
// reach into all four quadrants.
TEST_F(ChartsLive, XYChartDrawsTwoSimulatorSinesAgainstEachOther) {
    auto* xy = AddChart<TKXXYChart>(0);
    Connect();
    StartSimulator({"--signal", "5:sine:0.5:5", "--signal", "6:sine:0.75:5"});
    auto quadrants = [&] {
        bool seen[4] = {false, false, false, false};
        xy->Store().ForEachRow([&](const double* row) {
            if (std::isfinite(row[1]) && std::isfinite(row[2])) {
                seen[(row[1] > 0 ? 1 : 0) + (row[2] > 0 ? 2 : 0)] = true;
            }
        });
        return seen[0] && seen[1] && seen[2] && seen[3];
    };
    EXPECT_TRUE(QTest::qWaitFor(quadrants, 10000));
    EXPECT_TRUE(xy->Timer().Active());
    xy->Plot()->replot();
    EXPECT_GT(xy->Plot()->PointsDrawn(), 3u);
    QTest::mouseClick(form->Band->resetValues, Qt::LeftButton);
    EXPECT_TRUE(xy->Store().Empty());
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    EXPECT_FALSE(xy->Timer().Active());
}
// The example's sheet "XY", with its port replaced by the test's own. The example is opened
// from a copy, as its file recorder writes beside the project.
TEST_F(ChartsLive, TheExamplesXYSheetDrawsTheSimulatorsLissajousFigure) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("instruments.melv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MELVORT_EXAMPLES_DIR "/instruments.melv"), copy));
    Open(copy);
    // The fourth sheet, after those the example had before.
    ASSERT_EQ(WS().SheetList.size(), 4u);
    TKXXYChart* xy = nullptr;
    for (TKXElement* e : Sheet(3).Elements) {
        xy = xy != nullptr ? xy : dynamic_cast<TKXXYChart*>(e);
    }
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->GetInput(0), "#12");
    EXPECT_EQ(xy->GetInput(1), "#13");
    AddSimulatorPort();
    Connect();
    StartSimulator({"--signal", "12:sine:0.6:10", "--signal", "13:sine:0.4:10"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            double lo = 0, hi = 0;
            xy->Store().ForEachRow([&](const double* row) {
                lo = std::min(lo, row[2]);
                hi = std::max(hi, row[2]);
            });
            return lo < -5 && hi > 5;
        },
        10000));
}
#endif

}  // namespace
}  // namespace melvort
