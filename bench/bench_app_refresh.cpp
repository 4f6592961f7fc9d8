// The refresh tick at its shortest interval, 16 ms: the tick of 500 changed displays against
// 500 styled labels given their texts, a four-curve multi time chart fed at 1 kHz per curve
// shown against the same chart hidden, and the whole program on examples/instruments.melv
// live from the simulator at 16 ms against the same at 400 ms. Each against its baseline in
// the same run, interleaved.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "GuiBenchMain.h"
#include "app/Connection.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "core/CompilePass.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/Sheet.h"
#include "elements/TabBar.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"
#include "instruments/ChartPlot.h"
#include "instruments/MultiTimeChart.h"

namespace melvort {
namespace {

// Sets the cost of refreshing at 16 ms against a baseline taken in the same run, with rounds
// alternating so that slow changes in machine load touch both sides. The first benchmark calls the
// tick itself and times it together with its painting. The other two let the event loop run for
// fixed spans, during which ticks arrive on their own, and compare the CPU time of the whole
// process, so work on other threads counts as well. Samples go into bench::Samples, and medians
// decide the verdict in each summary line.
constexpr int kFastMs = 16;

// CPU seconds of the whole process, every thread (receive, sampling) included.
double ProcessCpuSeconds() {
    rusage u{};
    // RUSAGE_SELF leaves out child processes, so the simulator started by the live benchmark is
    // not counted. User and system time are added: 1.25 s and 0.5 s give 1.75.
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `ms` and returns the process's CPU seconds meanwhile.
double RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const double start = ProcessCpuSeconds();
    // Serves timers, sockets and paint events until the single shot quits it. Idle waiting costs
    // next to no CPU, so 0.3 s returned for 2000 ms means 15 % of one core.
    loop.exec();
    return ProcessCpuSeconds() - start;
}

// --- The tick of 500 changed displays

constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kCellWidth = 56;
constexpr int kCellHeight = 42;
const QSize kWindowSize(kColumns* kCellWidth + 120, kRows* kCellHeight + 200);

// 500 labels styled as a display is (frame, background, right-aligned large number).
class StyledLabels {
  public:
    StyledLabels() {
        window_.resize(kWindowSize);
        // Set once on the window, the rule reaches the labels as its children, also those created
        // afterwards.
        window_.setStyleSheet(
            QStringLiteral("QLabel { border: 2px solid #c0c0c0; background: white; color: black; "
                           "font-size: 16pt; padding: 1px; }"));
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* label = new QLabel(&window_);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The same 54 x 40 as a display; the style draws border and padding inside that, so
            // nothing is taken off here.
            label->setGeometry((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight,
                               kCellWidth - 2, kCellHeight - 2);
            labels_.push_back(label);
        }
        window_.show();
        QApplication::processEvents();
    }
    void Tick(double v) {
        // One text with a decimal comma for all labels, 2.5 becoming 2,50. The painting happens in
        // processEvents below, so a caller timing Tick gets both.
        const QString text = QString::number(v, 'f', 2).replace('.', ',');
        for (QLabel* label : labels_) {
            label->setText(text);
        }
        QApplication::processEvents();
    }

  private:
    QWidget window_;
    std::vector<QLabel*> labels_;
};

void BM_Tick500ChangedAt16msAgainstStyledLabels(benchmark::State& state) {
    TMainForm form;
    form.resize(kWindowSize);
    form.show();
    for (int i = 0; i < kColumns * kRows; ++i) {
        TKXElement* e = WS().Classes.Find("KXNUMERICDISP")->ElemCreate();
        e->SetSource('#' + std::to_string(1 + i) + "*2+1");
        e->SetLeft((i % kColumns) * kCellWidth);
        e->SetTop((i / kColumns) * kCellHeight);
        e->SetWidth(kCellWidth - 2);
        e->SetHeight(kCellHeight - 2);
        e->SetFrameWidth(2);
    }
    form.ModeBar->SelectTab(TPageBand::kRun);
    form.Connection().SetRefreshInterval(kFastMs);
    QApplication::processEvents();
    StyledLabels labels;
    double v = 0;
    bench::Samples program;
    bench::Samples baseline;
    for (auto _ : state) {
        for (int round = 0; round < 40; ++round) {
            v += 1.25;
            WS().ForEachElement([v](TKXElementCore& e) { e.SetValue(v); });
            // Tick and painting are timed as one, matching what Tick of the labels does; the new
            // values are set before the clock starts.
            program.seconds.push_back(bench::Seconds([&] {
                form.CompilePass().RefreshTick();
                QApplication::processEvents();  // the repaint the tick asked for
            }));
            baseline.seconds.push_back(bench::Seconds([&] { labels.Tick(v); }));
        }
    }
    const double ms = program.Median() * 1e3;
    const double base = baseline.Median() * 1e3;
    state.counters["tick_ms_median"] = ms;
    state.counters["styled_labels_ms_median"] = base;
    state.counters["ratio"] = ms / base;
    bench::SummaryLine(
        "Tick at 16 ms, 500 changed displays",
        bench::Format("%.2f", program.Min() * 1e3) + " / " + bench::Format("%.2f ms", ms),
        bench::Format("styled %.2f ms", base), bench::Format("%.2f", ms / base),
        "<= 0.5 of styled labels", ms / base <= 0.5);
}
BENCHMARK(BM_Tick500ChangedAt16msAgainstStyledLabels)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- A multi time chart fed at 1 kHz per curve, shown and hidden

// Decodes a command on each of four channels 1000 times a second, as a receive thread does.
class Feeder {
  public:
    explicit Feeder(TTerminal& terminal) : terminal_(terminal) {
        // Started in the body, when terminal_ and stop_ are already initialized, since Run uses
        // both from the new thread.
        thread_ = std::thread([this] { Run(); });
    }
    ~Feeder() {
        // The flag goes first, or join would wait forever; the join is needed because destroying a
        // std::thread that is still joinable ends the program.
        stop_ = true;
        thread_.join();
    }

  private:
    void Run() {
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now();
        long tick = 0;
        while (!stop_) {
            // Counts on from the last deadline, not from now, so a late wake-up does not lower the
            // rate: after a delay of 3 ms the next passes follow without sleeping until the
            // schedule is caught up.
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            ++tick;
            // Taken after the sleep and released at the end of the pass, so it covers the four
            // decodes and never the wait.
            TDecodeLockGuard lock(terminal_.DecodeLock());
            for (int c = 1; c <= 4; ++c) {
                // Channel c swings c times as fast as channel 1: sin(0.01 * tick) repeats after
                // about 628 ticks, or 0.63 s, and channel 4 after about 157.
                const double v = std::sin(static_cast<double>(tick) * 0.01 * c);
                char command[64];
                // For channel 2 this writes "#2F", the value between -100 and 100, and ";". n
                // excludes the terminating zero and becomes the length of the view, so the command
                // has to fit into the 64 bytes.
                const int n = std::snprintf(command, sizeof command, "#%dF%s;", c,
                                            FormatNumber(v * 100.0).c_str());
                bool forwarded = false;
                terminal_.Decode(std::string_view(command, static_cast<size_t>(n)), nullptr,
                                 forwarded);
            }
        }
    }

    TTerminal& terminal_;
    // Atomic because the destructor writes it on one thread while Run reads it on another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_MultiChart1kHzAt16msShownAgainstHidden(benchmark::State& state) {
    TMainForm form;
    form.resize(1000, 700);
    form.show();
    auto* chart =
        static_cast<TKXMultiTimeChart*>(WS().Classes.Find("KXMULTITIMECHART")->ElemCreate());
    chart->SetWidth(600);
    chart->SetHeight(400);
    for (int c = 1; c <= 4; ++c) {
        chart->SetInput(c, '#' + std::to_string(c));
    }
    chart->SetPeriod(TKXMultiTimeChart::kMinPeriod);
    form.TabStrip->AddTab();  // a second, empty sheet to show while the chart is hidden
    form.ModeBar->SelectTab(TPageBand::kRun);
    form.TabStrip->SelectTab(0);
    form.Connection().SetRefreshInterval(kFastMs);
    QTimer tick;
    // Qt's default coarse timer may be off by about 5 %; the precise one aims at millisecond
    // accuracy.
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kFastMs);
    QObject::connect(&tick, &QTimer::timeout, [&form] { form.CompilePass().RefreshTick(); });
    chart->StreamStart();
    tick.start();
    bench::Samples shown;
    bench::Samples hidden;
    bench::Samples shownAt400;
    {
        // The block ends the feeding thread before the stream is stopped and before form, whose
        // terminal it uses, is destroyed.
        Feeder feeder(form.Terminal());
        RunLoopFor(500);  // settle
        for (auto _ : state) {
            for (int round = 0; round < 3; ++round) {
                form.TabStrip->SelectTab(0);
                shown.seconds.push_back(RunLoopFor(2000));
                // Sheet 1 is empty. Feeding and ticking go on as before, so the difference to the
                // shown rounds is the cost of showing the chart.
                form.TabStrip->SelectTab(1);
                hidden.seconds.push_back(RunLoopFor(2000));
                // For comparison: the same chart shown at the default tick.
                form.TabStrip->SelectTab(0);
                // Changing the interval of a running QTimer restarts it with the new value; it
                // goes back to 16 ms before the next round.
                tick.setInterval(TConnection::kRefreshInterval);
                shownAt400.seconds.push_back(RunLoopFor(2000));
                tick.setInterval(kFastMs);
            }
        }
    }
    tick.stop();
    chart->StreamStop();
    const double ratio = shown.Median() / hidden.Median();
    // Each sample spans 2 s, so 0.5 CPU seconds become 0.25 per second, or 25 %. The feeder's own
    // work is in all three figures.
    state.counters["shown_cpu_per_s"] = shown.Median() / 2.0;
    state.counters["hidden_cpu_per_s"] = hidden.Median() / 2.0;
    state.counters["shown_at_400ms_cpu_per_s"] = shownAt400.Median() / 2.0;
    state.counters["ratio"] = ratio;
    std::printf("multi chart shown at 400 ms: %.1f %% CPU\n", shownAt400.Median() / 2.0 * 100);
    // Draws of only the changed columns cost a fraction of a whole replot of the curves.
    std::printf("multi chart draws: %d, of them only the changed columns: %d\n",
                chart->Plot()->Draws(), chart->Plot()->PartialDraws());
    bench::SummaryLine("Multi chart 4 x 1 kHz at 16 ms, shown",
                       bench::Format("%.1f %% CPU", shown.Median() / 2.0 * 100),
                       bench::Format("hidden %.1f %%", hidden.Median() / 2.0 * 100),
                       bench::Format("%.2f", ratio), "<= 1.5 x hidden", ratio <= 1.5);
}
BENCHMARK(BM_MultiChart1kHzAt16msShownAgainstHidden)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- The whole program on examples/instruments.melv, live from the simulator

#ifdef MELVORT_SIM_PATH
quint16 FreeUdpPort() {
    QUdpSocket socket;
    // Port 0 makes the system pick an unused port; the socket closes on return and so leaves the
    // number free to be bound again.
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// The example with its ports moved to free ones (the machine is shared) and its pictures
// beside it.
QString ExampleCopy(const QTemporaryDir& dir, quint16 panelPort, quint16 simPort) {
    const QString examples = QStringLiteral(MELVORT_SOURCE_DIR "/examples");
    QFile in(examples + "/instruments.melv");
    in.open(QIODevice::ReadOnly);
    QByteArray text = in.readAll();
    // The match is case-sensitive, so this does not hit the clientPort entry, which the next line
    // changes. If the text does not occur, the project keeps its port.
    text.replace("port \"15005\"", "port \"" + QByteArray::number(panelPort) + "\"");
    text.replace("clientPort \"15006\"", "clientPort \"" + QByteArray::number(simPort) + "\"");
    const QString path = QDir(dir.path()).filePath("instruments.melv");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    // Needed first, as QFile::copy creates no directories.
    QDir().mkpath(QDir(dir.path()).filePath("pictures"));
    for (const QString& name : QDir(examples + "/pictures").entryList(QDir::Files)) {
        QFile::copy(examples + "/pictures/" + name, QDir(dir.path()).filePath("pictures/" + name));
    }
    return path;
}

void BM_InstrumentsLiveAt16msAgainst400ms(benchmark::State& state) {
    QTemporaryDir dir;
    const quint16 panelPort = FreeUdpPort();
    const quint16 simPort = FreeUdpPort();
    const QString path = ExampleCopy(dir, panelPort, simPort);
    TMainForm form;
    form.resize(1280, 760);
    form.show();
    form.Files().OpenFile(path);
    form.ModeBar->SelectTab(TPageBand::kRun);
    // The sheet the project opens with, or the one with the two charts, whose replots are what
    // a faster tick costs most.
    const int sheet = static_cast<int>(state.range(0));
    form.TabStrip->SelectTab(sheet);
    // The stream of the example's README.
    QProcess sim;
    // The ports cross over: the simulator's local port is the clientPort written into the project,
    // its remote port the project's port.
    sim.start(QStringLiteral(MELVORT_SIM_PATH), {"--local-port",  QString::number(simPort),
                                                 "--remote-port", QString::number(panelPort),
                                                 "--signal",      "20:sine:6:50",
                                                 "--signal",      "21:ramp:10:100",
                                                 "--signal",      "22:random:1:1",
                                                 "--signal",      "23:sine:8:100",
                                                 "--signal",      "24:ramp:8:4",
                                                 "--signal",      "25:square:2",
                                                 "--signal",      "28:ramp:6:3",
                                                 "--string",      "26:Betrieb",
                                                 "--signal",      "5:sine:4:10",
                                                 "--signal",      "6:ramp:5",
                                                 "--signal",      "8:square:2",
                                                 "--signal",      "9:random:1:3",
                                                 "--rate",        "20",
                                                 "--quiet"});
    sim.waitForStarted();
    const bool connected = form.Connection().Connect();
    bench::Samples fast;
    bench::Samples slow;
    // The ticks the fast rounds ran: a tick that finds nothing new costs a wake-up all the same.
    int ticks = 0;
    bool counting = false;
    TCompilePass& pass = form.CompilePass();
    // Wraps the handler already there: the init capture copies it before the assignment replaces
    // it, so its work still runs at each tick end. Ticks count only in the fast rounds.
    pass.OnTickEnd = [&ticks, &counting, end = pass.OnTickEnd] {
        end();
        ticks += counting ? 1 : 0;
    };
    if (connected) {
        RunLoopFor(1000);
        for (auto _ : state) {
            for (int round = 0; round < 3; ++round) {
                form.Connection().SetRefreshInterval(TConnection::kRefreshInterval);
                slow.seconds.push_back(RunLoopFor(3000));
                form.Connection().SetRefreshInterval(kFastMs);
                counting = true;
                fast.seconds.push_back(RunLoopFor(3000));
                counting = false;
            }
        }
        form.Connection().Disconnect();
    } else {
        for (auto _ : state) {
        }
        state.SkipWithError("the panel did not connect");
    }
    sim.kill();
    sim.waitForFinished();
    // Leaves only after the simulator has been stopped, and before the medians, which have no
    // samples here.
    if (!connected) {
        return;
    }
    const double ratio = fast.Median() / slow.Median();
    state.counters["cpu_16ms"] = fast.Median() / 3.0;
    state.counters["cpu_400ms"] = slow.Median() / 3.0;
    state.counters["ratio"] = ratio;
    // Three fast rounds of 3 s make the 9 s; at 16 ms the most to expect is about 62 ticks per
    // second.
    state.counters["ticks_per_s_16ms"] = ticks / 9.0;
    bench::SummaryLine(sheet == 0 ? "instruments.melv live at 16 ms, first sheet"
                                  : "instruments.melv live at 16 ms, chart sheet",
                       bench::Format("%.1f %% CPU", fast.Median() / 3.0 * 100),
                       bench::Format("400 ms %.1f %%", slow.Median() / 3.0 * 100),
                       bench::Format("%.2f", ratio), "<= 2 x at 400 ms", ratio <= 2.0);
}
// Once for sheet 0 and once for sheet 2. One iteration measures for about 19 s: 1 s to settle and
// three rounds of twice 3 s.
BENCHMARK(BM_InstrumentsLiveAt16msAgainst400ms)
    ->Arg(0)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
