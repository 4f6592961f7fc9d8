// The receive threads of the ports at full load: a UDP flood into a connected port, and the
// CPU share of a serial receive thread on a fully used 921600-baud line (a pseudo-terminal).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kFirstChannel = 100;
constexpr int kElements = 100;

// Counts the values that reach it.
class CountingElement : public TKXElementCore {
  public:
    void SetValue(double v) override {
        received.fetch_add(1, std::memory_order_relaxed);
        TKXElementCore::SetValue(v);
    }
    std::atomic<long> received{0};
};

// A panel of 100 elements, each reading one of the channels 100 to 199.
class Panel : public TElementWalk {
  public:
    Panel() {
        for (int i = 0; i < kElements; ++i) {
            auto e = std::make_unique<CountingElement>();
            e->Source = '#';
            e->Source += std::to_string(kFirstChannel + i);
            e->InputKind = kNumericInput;
            e->InDisplayList = true;
            elements.push_back(std::move(e));
        }
        terminal.SetPortList(&ports);
        TCompilePass(terminal, *this).CompileAll();
    }
    ~Panel() override {
        terminal.Connected = false;
        ports.Clear();
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& e : elements) {
            visit(*e);
        }
    }
    long Received() const {
        long n = 0;
        for (const auto& e : elements) {
            n += e->received.load(std::memory_order_relaxed);
        }
        return n;
    }
    bool Connect() {
        if (!ports.ConnectAll()) {
            return false;
        }
        terminal.Connected = true;
        ports.StartAll();
        return true;
    }

    TTerminal terminal;
    TPortList ports;
    std::vector<std::unique_ptr<CountingElement>> elements;
};

// "#100F0;#101F1;..." round-robin over the read channels.
std::string Commands(long first, long count) {
    std::string out;
    for (long i = first; i < first + count; ++i) {
        out += '#';
        out += std::to_string(kFirstChannel + i % kElements);
        out += 'F';
        out += std::to_string(i);
        out += ';';
    }
    return out;
}

// Waits until `total` values have arrived or nothing has arrived for a while; returns the
// time of the last arrival.
Clock::time_point WaitForArrivals(const Panel& panel, long total) {
    long last = -1;
    Clock::time_point lastChange = Clock::now();
    while (true) {
        const long now = panel.Received();
        if (now != last) {
            last = now;
            lastChange = Clock::now();
        }
        if (now >= total || Clock::now() - lastChange > 200ms) {
            return lastChange;
        }
        std::this_thread::sleep_for(200us);
    }
}

// A device floods a connected UDP port with `range(0)` commands per datagram.
void BM_UdpFlood(benchmark::State& state) {
    const long perDatagram = state.range(0);
    const long total = 200000;
    Panel panel;

    const int device = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(device, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(device, reinterpret_cast<sockaddr*>(&address), &length);

    auto& port =
        *static_cast<TUDPPort*>(panel.ports.Add(std::make_unique<TUDPPort>(panel.terminal)));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort(std::to_string(ntohs(address.sin_port)));
    if (!panel.Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    sockaddr_in to = address;
    to.sin_port = htons(port.BoundPort());

    std::vector<std::string> datagrams;
    for (long i = 0; i < total; i += perDatagram) {
        datagrams.push_back(Commands(i, perDatagram));
    }
    long decoded = 0;
    double seconds = 0;
    for (auto _ : state) {
        const long before = panel.Received();
        const auto start = Clock::now();
        std::thread sender([&] {
            for (const std::string& d : datagrams) {
                ::sendto(device, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to),
                         sizeof to);
            }
        });
        const auto end = WaitForArrivals(panel, before + total);
        sender.join();
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        decoded += panel.Received() - before;
        seconds += s;
    }
    ::close(device);
    const double sent = static_cast<double>(total) * static_cast<double>(state.iterations());
    state.counters["decoded_per_s"] = static_cast<double>(decoded) / seconds;
    state.counters["lost_pct"] = 100.0 * (sent - static_cast<double>(decoded)) / sent;
}
BENCHMARK(BM_UdpFlood)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// CPU time of thread `tid` in nanoseconds.
long ThreadCpuNs(const std::string& tid) {
    std::ifstream schedstat("/proc/self/task/" + tid + "/schedstat");
    long ns = 0;
    if (schedstat >> ns) {
        return ns;
    }
    std::ifstream stat("/proc/self/task/" + tid + "/stat");
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i == 14) {
            utime = std::stol(field);
        } else if (i == 15) {
            stime = std::stol(field);
        }
    }
    return (utime + stime) * (1000000000L / ::sysconf(_SC_CLK_TCK));
}

// The id of the thread named `name` (the newest one when several carry the name).
std::string ThreadId(const std::string& name) {
    std::string found;
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) {
        return found;
    }
    long best = -1;
    while (dirent* entry = ::readdir(dir)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string n;
        if (std::getline(comm, n) && n == name && std::atol(entry->d_name) > best) {
            best = std::atol(entry->d_name);
            found = entry->d_name;
        }
    }
    ::closedir(dir);
    return found;
}

// A device writes a 921600-baud line's worth of commands (92160 bytes/s) in 1 ms slices.
void BM_SerialStreamCpu(benchmark::State& state) {
    constexpr long kBytesPerSecond = 92160;
    constexpr auto kRun = 3s;
    Panel panel;
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    auto& port =
        *static_cast<TComPort*>(panel.ports.Add(std::make_unique<TComPort>(panel.terminal)));
    port.SetPort(name);
    port.SetBaudrate(921600);
    if (!panel.Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    const std::string tid = ThreadId("ComRecv");
    if (tid.empty()) {
        state.SkipWithError("receive thread not found");
        return;
    }
    // One second of the line, cut into 1 ms slices.
    const std::string second = Commands(0, 20000).substr(0, kBytesPerSecond);
    const size_t slice = second.size() / 1000;

    double cpuShare = 0;
    long bytes = 0;
    for (auto _ : state) {
        const long cpuBefore = ThreadCpuNs(tid);
        const auto start = Clock::now();
        auto next = start;
        size_t pos = 0;
        while (Clock::now() - start < kRun) {
            next += 1ms;
            std::this_thread::sleep_until(next);
            if (pos + slice > second.size()) {
                pos = 0;
            }
            bytes += ::write(master, second.data() + pos, slice);
            pos += slice;
        }
        std::this_thread::sleep_for(20ms);  // the last slice is read
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpuShare += static_cast<double>(ThreadCpuNs(tid) - cpuBefore) / 1e9 / wall;
    }
    panel.ports.Clear();
    ::close(master);
    ::close(slave);
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_pct"] = 100.0 * cpuShare / n;
    state.counters["bytes_per_s"] =
        static_cast<double>(bytes) / (n * std::chrono::duration<double>(kRun).count());
    state.counters["values"] = static_cast<double>(panel.Received());
}
BENCHMARK(BM_SerialStreamCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef MELVORT_SIM_PATH

// A UDP port number that is free right now.
uint16_t FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

struct SimReport {
    long sent = 0;
    double rate = 0;
};

// melvort-sim sending `commands` commands at `rate` per second, one per datagram, round-robin
// on the panel's channels, from `from` to `to`. Returns what it reports (nothing on failure).
SimReport RunSimulator(long commands, long rate, uint16_t from, uint16_t to) {
    QStringList args = {QStringLiteral("--rate-cmds"),   QString::number(rate),
                        QStringLiteral("--flood"),       QString::number(commands),
                        QStringLiteral("--local-port"),  QString::number(from),
                        QStringLiteral("--remote-port"), QString::number(to),
                        QStringLiteral("--quiet")};
    for (int i = 0; i < kElements; ++i) {
        args << QStringLiteral("--signal")
             << QString::number(kFirstChannel + i) + QStringLiteral(":counter");
    }
    QProcess sim;
    sim.start(QStringLiteral(MELVORT_SIM_PATH), args);
    // A loaded machine may not reach the rate; the sender then takes longer.
    if (!sim.waitForFinished(static_cast<int>(commands / rate * 4 + 30) * 1000)) {
        sim.kill();
        sim.waitForFinished();
        return {};
    }
    // "melvort-sim: flooded N commands in S s (R commands/s)"
    const QString report = QString::fromUtf8(sim.readAllStandardError());
    const qsizetype open = report.lastIndexOf('(');
    const qsizetype flooded = report.indexOf(QStringLiteral("flooded "));
    SimReport r;
    r.rate = open < 0 ? 0 : report.mid(open + 1).section(' ', 0, 0).toDouble();
    r.sent = flooded < 0 ? 0 : report.mid(flooded + 8).section(' ', 0, 0).toLong();
    return r;
}

// The hand-written limit: a thread that only receives with recvmmsg, in batches of 32, and
// counts. CPU time of the thread per datagram.
double BareReceiveCpuPerDatagram(long commands, long rate, uint16_t simPort) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int ask = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ask, sizeof ask);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    std::atomic<bool> stop{false};
    long received = 0;
    double cpu = 0;
    std::thread reader([&] {
        constexpr int kBatch = 32;
        constexpr size_t kSize = 65536;
        std::vector<char> buffers(kBatch * kSize);
        std::array<iovec, kBatch> vectors{};
        std::array<mmsghdr, kBatch> headers{};
        std::array<sockaddr_storage, kBatch> sources{};
        timespec start{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        while (!stop.load(std::memory_order_relaxed)) {
            for (int i = 0; i < kBatch; ++i) {
                vectors[i] = {buffers.data() + i * kSize, kSize};
                headers[i].msg_hdr = {};
                headers[i].msg_hdr.msg_iov = &vectors[i];
                headers[i].msg_hdr.msg_iovlen = 1;
                headers[i].msg_hdr.msg_name = &sources[i];
                headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
            }
            int n = ::recvmmsg(fd, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
            if (n < 0) {
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, 10);
                continue;
            }
            received += n;
        }
        timespec end{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        cpu = static_cast<double>(end.tv_sec - start.tv_sec) +
              static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    });
    RunSimulator(commands, rate, simPort, ntohs(a.sin_port));
    std::this_thread::sleep_for(200ms);
    stop = true;
    reader.join();
    ::close(fd);
    return received > 0 ? cpu / static_cast<double>(received) : 0;
}

// melvort-sim floods a connected UDP port at exactly 500 000 commands per second for 20 s,
// one command per datagram; before and after, the bare recvmmsg loop takes 5 s of the same.
// The loss counts against what the simulator reports as sent.
void BM_UdpFloodExactRate(benchmark::State& state) {
    constexpr long kRate = 500000;
    constexpr long kProgramCommands = kRate * 20;
    constexpr long kBaselineCommands = kRate * 5;
    Panel panel;
    const uint16_t simPort = FreeUdpPort();
    auto& port =
        *static_cast<TUDPPort*>(panel.ports.Add(std::make_unique<TUDPPort>(panel.terminal)));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort(std::to_string(simPort));
    if (!panel.Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    const std::string tid = ThreadId("UdpRecv");
    double programCpu = 0;
    double baseCpu = 0;
    long decoded = 0;
    long sent = 0;
    double sentRate = 0;
    for (auto _ : state) {
        baseCpu += BareReceiveCpuPerDatagram(kBaselineCommands, kRate, simPort) / 2;
        const long before = panel.Received();
        const long cpuBefore = tid.empty() ? 0 : ThreadCpuNs(tid);
        const SimReport report = RunSimulator(kProgramCommands, kRate, simPort, port.BoundPort());
        sent = report.sent;
        sentRate = report.rate;
        WaitForArrivals(panel, before + sent);
        decoded = panel.Received() - before;
        programCpu = static_cast<double>(ThreadCpuNs(tid) - cpuBefore) / 1e9 /
                     static_cast<double>(std::max(decoded, 1L));
        baseCpu += BareReceiveCpuPerDatagram(kBaselineCommands, kRate, simPort) / 2;
    }
    const double lost = 100.0 * static_cast<double>(kProgramCommands - decoded) /
                        static_cast<double>(kProgramCommands);
    const double ratio = baseCpu > 0 ? programCpu / baseCpu : 0;
    state.counters["sent_per_s"] = sentRate;
    state.counters["lost_pct"] = lost;
    state.counters["cpu_ns_per_datagram"] = programCpu * 1e9;
    state.counters["bare_cpu_ns_per_datagram"] = baseCpu * 1e9;
    state.counters["cpu_ratio"] = ratio;
    state.counters["rcvbuf_granted"] = port.ReceiveBufferBytes();
    bench::SummaryLine("UDP 500 k/s for 20 s: sent, lost, CPU/datagram",
                       bench::Format("%.0f/s, ", sentRate) + bench::Format("%.3f %%, ", lost) +
                           bench::Format("%.0f ns", programCpu * 1e9),
                       bench::Format("bare %.0f ns", baseCpu * 1e9), bench::Format("%.2f", ratio),
                       "0 % lost, ratio <= 1.1",
                       sent == kProgramCommands && decoded == sent && ratio <= 1.1);
    std::printf("UDP receive buffer granted: %d bytes (asked 8 MB); sender reached %.0f/s\n",
                port.ReceiveBufferBytes(), sentRate);
}
BENCHMARK(BM_UdpFloodExactRate)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
