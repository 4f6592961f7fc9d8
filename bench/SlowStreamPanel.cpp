// The whole program with a project open, in run mode and connected, for a while: prints the
// process's CPU share over that time. bench/slow-stream-cpu builds this file in two trees (the
// present one and an older one), so it uses only what both have: the main window, opening a
// file as from the command line, the run page and "Verbinden".
//
//   melvort_slow_stream_panel PROJECT SECONDS [WARMUP_SECONDS]
//
// Prints "cpu_pct P threads T1:C1,T2:C2,..." (the busiest threads' shares) on success.
#include <dirent.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Connection.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "elements/TabBar.h"
#include "persistence/FileHandling.h"

namespace {

double ProcessCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// CPU nanoseconds so far of every thread, summed by thread name.
std::map<std::string, long> ThreadCpuByName() {
    std::map<std::string, long> out;
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) {
        return out;
    }
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        long ns = 0;
        if (std::getline(comm, name) && (std::ifstream(task + "/schedstat") >> ns)) {
            out[name] += ns;
        }
    }
    ::closedir(dir);
    return out;
}

// Runs the event loop for `seconds`, as the program's own loop would.
void RunFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROJECT SECONDS [WARMUP_SECONDS]\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const double seconds = std::atof(argv[2]);
    const double warmup = argc > 3 ? std::atof(argv[3]) : 2.0;
    QApplication app(argc, argv);
    // The user's real settings stay untouched.
    QTemporaryDir settingsDir;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(format, QSettings::SystemScope, settingsDir.path());
    }

    melvort::TMainForm form;
    form.show();
    form.Files().OpenFromCommandLine(project);
    form.ModeBar->SelectTab(melvort::TPageBand::kRun);
    if (!form.Connection().Connect()) {
        std::fprintf(stderr, "connect failed\n");
        return 1;
    }
    RunFor(warmup);
    const auto threads0 = ThreadCpuByName();
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunFor(seconds);
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    const auto threads1 = ThreadCpuByName();
    std::vector<std::pair<double, std::string>> shares;
    for (const auto& [name, ns] : threads1) {
        const auto before = threads0.find(name);
        const long used = ns - (before == threads0.end() ? 0 : before->second);
        shares.emplace_back(100.0 * static_cast<double>(used) * 1e-9 / elapsed, name);
    }
    std::sort(shares.rbegin(), shares.rend());
    std::printf("cpu_pct %.3f threads", 100.0 * cpu / elapsed);
    for (size_t i = 0; i < shares.size() && i < 5; ++i) {
        std::printf("%s%s:%.3f", i == 0 ? " " : ",", shares[i].second.c_str(), shares[i].first);
    }
    std::printf("\n");
    std::fflush(stdout);
    form.Connection().Disconnect();
    return 0;
}
