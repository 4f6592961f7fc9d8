// A connected panel at rest must rest. examples/instruments.melv, connected to a device that
// sends nothing, against the same panel disconnected, in alternating rounds: the process's
// CPU share and its wake-ups per second (the voluntary context switches of all its threads).
// Once with the project's UDP port, once with a serial port on a pseudo-terminal in its
// place. The wake-ups the panel has to have are the refresh tick's and one per chart sample;
// the aim allows 50 a second beyond those.
//
//   MELVORT_REST_ROUNDS (default 3) and MELVORT_REST_SECONDS (default 3) change the run.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "BenchSummary.h"
#include "app/Connection.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "core/CompilePass.h"
#include "core/NumberText.h"
#include "elements/TabBar.h"
#include "persistence/FileHandling.h"
#include "persistence/ScratchSettings.h"

namespace melvort {
namespace {

// What the panel may wake for: the 400 ms refresh tick and the samples of its two charts
// (every 50 and every 100 ms). Charts whose inputs keep still take their samples at the
// tick, so a panel at rest stays below this and the figure beyond it is negative.
constexpr double kNeededWakeups = 1000.0 / TConnection::kRefreshInterval + 20 + 10;
constexpr double kSpareWakeups = 50;

struct Usage {
    double cpu = 0;                            // seconds of the whole process
    std::map<std::string, double> switches;    // voluntary context switches per thread
    std::map<std::string, double> threadCpu;   // seconds on a processor per thread
    std::map<std::string, std::string> names;  // thread id -> its name
    double wall = 0;                           // seconds
};

double Wall() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Voluntary context switches of each thread of the process, by thread id.
std::map<std::string, double> VoluntarySwitches() {
    std::map<std::string, double> counts;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return counts;
    }
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        std::ifstream status(std::string("/proc/self/task/") + task->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                counts[task->d_name] = std::atof(line.c_str() + line.find(':') + 1);
            }
        }
    }
    ::closedir(tasks);
    return counts;
}

// Each thread's time on a processor (schedstat, in ns) and its name, by thread id.
void ThreadTimes(std::map<std::string, double>& cpu, std::map<std::string, std::string>& names) {
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return;
    }
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        const std::string dir = std::string("/proc/self/task/") + task->d_name;
        std::ifstream schedstat(dir + "/schedstat");
        double ns = 0;
        if (schedstat >> ns) {
            cpu[task->d_name] = ns / 1e9;
        }
        std::ifstream comm(dir + "/comm");
        std::getline(comm, names[task->d_name]);
    }
    ::closedir(tasks);
}

// The switches between two readings; a thread that ended meanwhile took its count along and
// is left out, one that began counts from zero.
double SwitchesBetween(const std::map<std::string, double>& before,
                       const std::map<std::string, double>& after) {
    double sum = 0;
    for (const auto& [tid, count] : after) {
        const auto earlier = before.find(tid);
        sum += count - (earlier != before.end() ? earlier->second : 0);
    }
    return sum;
}

double ProcessCpuSeconds() {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Reading the threads' counts takes a millisecond or so: the CPU time is taken inside them,
// so that the window's CPU does not include the reading.
Usage Start() {
    Usage u;
    u.switches = VoluntarySwitches();
    ThreadTimes(u.threadCpu, u.names);
    u.wall = Wall();
    u.cpu = ProcessCpuSeconds();
    return u;
}

Usage End() {
    Usage u;
    u.cpu = ProcessCpuSeconds();
    u.wall = Wall();
    ThreadTimes(u.threadCpu, u.names);
    u.switches = VoluntarySwitches();
    return u;
}

void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU share (per cent of a core) and wake-ups per second over `seconds` of the event loop.
struct Rate {
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
    std::string byThread;  // " name xN: CPU µs/s, wake-ups/s;" for each kind of thread
};

// The threads' CPU and wake-ups per second, summed over the threads of one name, so that a
// figure that misses its aim shows where the time goes.
std::string ByThread(const Usage& before, const Usage& after, double wall) {
    std::map<std::string, std::pair<double, double>> byName;  // CPU s, switches
    std::map<std::string, int> count;
    for (const auto& [tid, cpu] : after.threadCpu) {
        const auto earlierCpu = before.threadCpu.find(tid);
        const auto earlierSwitches = before.switches.find(tid);
        const auto nowSwitches = after.switches.find(tid);
        const auto name = after.names.find(tid);
        auto& sum = byName[name != after.names.end() ? name->second : tid];
        sum.first += cpu - (earlierCpu != before.threadCpu.end() ? earlierCpu->second : 0);
        if (nowSwitches != after.switches.end()) {
            sum.second += nowSwitches->second -
                          (earlierSwitches != before.switches.end() ? earlierSwitches->second : 0);
        }
        ++count[name != after.names.end() ? name->second : tid];
    }
    std::string text;
    for (const auto& [name, sum] : byName) {
        if (sum.second == 0 && sum.first == 0) {
            continue;
        }
        char part[160];
        std::snprintf(part, sizeof part, " %s x%d: %.0f us/s %.1f/s;", name.c_str(), count[name],
                      1e6 * sum.first / wall, sum.second / wall);
        text += part;
    }
    return text;
}

Rate Measure(double seconds) {
    RunEventLoop(300);  // let what connecting or disconnecting started settle
    const Usage before = Start();
    RunEventLoop(static_cast<int>(seconds * 1000));
    const Usage after = End();
    const double wall = after.wall - before.wall;
    return {100 * (after.cpu - before.cpu) / wall,
            SwitchesBetween(before.switches, after.switches) / wall, ByThread(before, after, wall)};
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The example with its port section replaced by `portSection`.
QString WriteProject(const QTemporaryDir& dir, const QString& portSection) {
    QFile in(QStringLiteral(MELVORT_EXAMPLES_DIR "/instruments.melv"));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(in.fileName()));
        std::exit(1);
    }
    QString text = QString::fromUtf8(in.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("KXUDPPORT"));
    const qsizetype to = text.indexOf(QStringLiteral("KXSHEET"), from);
    text.replace(from, to - from, portSection);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("instruments.melv"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text.toUtf8());
    return path;
}

void RunVariant(const char* name, const QString& portSection, int rounds, double seconds) {
    QTemporaryDir dir;  // the recorder writes beside the project
    const QString path = WriteProject(dir, portSection);
    TMainForm form;
    form.show();
    form.Files().OpenFile(path);
    form.ModeBar->SelectTab(TPageBand::kRun);
    form.CompilePass().CompileAll();
    bench::Samples cpuOn, cpuOff, wakeOn, wakeOff;
    for (int r = 0; r < rounds; ++r) {
        if (!form.Connection().Connect()) {
            std::fprintf(stderr, "%s: the panel did not connect\n", name);
            std::exit(1);
        }
        const Rate on = Measure(seconds);
        form.Connection().Disconnect();
        const Rate off = Measure(seconds);
        std::printf(
            "%-8s round %d: connected %6.3f %% CPU %7.1f wake-ups/s | disconnected "
            "%6.3f %% CPU %7.1f wake-ups/s\n",
            name, r + 1, on.cpuPercent, on.wakeupsPerSecond, off.cpuPercent, off.wakeupsPerSecond);
        std::printf("  connected:   %s\n  disconnected:%s\n", on.byThread.c_str(),
                    off.byThread.c_str());
        cpuOn.seconds.push_back(on.cpuPercent);
        cpuOff.seconds.push_back(off.cpuPercent);
        wakeOn.seconds.push_back(on.wakeupsPerSecond);
        wakeOff.seconds.push_back(off.wakeupsPerSecond);
    }
    const double ratio = cpuOn.Median() / std::max(cpuOff.Median(), 1e-3);
    bench::SummaryLine(
        std::string("panel at rest, ") + name + ": CPU connected/disconnected",
        bench::Format("%.3f", cpuOn.Min()) + " / " + bench::Format("%.3f %%", cpuOn.Median()),
        bench::Format("%.3f %%", cpuOff.Median()), bench::Format("%.2f", ratio), "<= 2",
        ratio <= 2);
    const double beyond = wakeOn.Median() - kNeededWakeups;
    bench::SummaryLine(std::string("panel at rest, ") + name + ": wake-ups/s beyond needed",
                       bench::Format("%.1f", wakeOn.Min() - kNeededWakeups) + " / " +
                           bench::Format("%.1f", beyond),
                       bench::Format("%.1f needed", kNeededWakeups), "-",
                       bench::Format("<= %.0f", kSpareWakeups), beyond <= kSpareWakeups);
}

// A free loopback UDP port, for the panel's own and the remote one.
QString FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return QString::number(ntohs(a.sin_port));
}

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    using namespace melvort;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    const TScratchSettings settings;
    SetDecimalSeparator(',');
    const int rounds = EnvInt("MELVORT_REST_ROUNDS", 3);
    const double seconds = EnvInt("MELVORT_REST_SECONDS", 3);

    // The device end of the serial line stays open and sends nothing.
    int master = -1;
    int slave = -1;
    char slaveName[256] = {};
    if (::openpty(&master, &slave, slaveName, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);

    RunVariant("serial", QStringLiteral("KXCOMPORT\nport \"%1\"\nbaudrate 115200\n").arg(slaveName),
               rounds, seconds);
    RunVariant("UDP",
               QStringLiteral("KXUDPPORT\nip \"127.0.0.1\"\nport \"%1\"\nclientIp "
                              "\"127.0.0.1\"\nclientPort \"%2\"\n")
                   .arg(FreeUdpPort(), FreeUdpPort()),
               rounds, seconds);
    ::close(slave);
    ::close(master);
    return 0;
}
