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

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "CountingElement.h"
#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/PortList.h"
#include "core/Recording.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using bench::CountingElement;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kFirstChannel = 100;
constexpr int kElements = 100;

// A panel of 100 elements, each reading one of the channels 100 to 199.
class Panel : public TElementWalk {
  public:
    explicit Panel(int count = kElements) {
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<CountingElement>(received);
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
    long Received() const { return received.load(std::memory_order_relaxed); }
    bool Connect() {
        if (!ports.ConnectAll()) {
            return false;
        }
        terminal.Connected = true;
        ports.StartAll();
        return true;
    }

    alignas(64) std::atomic<long> received{0};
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

// The context switches of thread `tid` so far: every wake-up is one.
long ThreadSwitches(const std::string& tid) {
    std::ifstream status("/proc/self/task/" + tid + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
            total += std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return total;
}

// A connected UDP port that receives nothing: its receive thread should wait in the socket
// without waking, as the panel rests while the device is silent.
void BM_UdpIdleReceiveThread(benchmark::State& state) {
    constexpr auto kQuiet = 3s;
    Panel panel;
    auto& port =
        *static_cast<TUDPPort*>(panel.ports.Add(std::make_unique<TUDPPort>(panel.terminal)));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort("9");
    if (!panel.Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    const std::string tid = ThreadId("UdpRecv");
    std::this_thread::sleep_for(100ms);  // the thread has reached its wait
    double wakeups = 0;
    double cpuPct = 0;
    for (auto _ : state) {
        const long switches = ThreadSwitches(tid);
        const long cpu = ThreadCpuNs(tid);
        std::this_thread::sleep_for(kQuiet);
        const double seconds = std::chrono::duration<double>(kQuiet).count();
        wakeups = static_cast<double>(ThreadSwitches(tid) - switches) / seconds;
        cpuPct = 100.0 * static_cast<double>(ThreadCpuNs(tid) - cpu) / 1e9 / seconds;
    }
    panel.ports.Clear();
    state.counters["wakeups_per_s"] = wakeups;
    state.counters["cpu_pct"] = cpuPct;
    bench::SummaryLine("UDP port connected, nothing received: wake-ups/s, CPU",
                       bench::Format("%.1f/s, ", wakeups) + bench::Format("%.3f %%", cpuPct), "-",
                       "-", "<= 1 wake-up/s", wakeups <= 1.0);
}
BENCHMARK(BM_UdpIdleReceiveThread)->Iterations(1)->Unit(benchmark::kMillisecond);

// A pseudo-terminal in raw mode playing a serial device: `master` is the device's end, the
// panel's serial port opens `name`. Closed when it goes.
struct RawDevice {
    RawDevice() {
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
            master = slave = -1;
            return;
        }
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    ~RawDevice() {
        if (Opened()) {
            ::close(master);
            ::close(slave);
        }
    }
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;
    bool Opened() const { return master >= 0; }

    int master = -1;
    int slave = -1;
    char name[256] = {};
};

// Connects `panel` through a serial port at 921600 baud on `device`: the port, or null when
// the connection failed.
TComPort* ConnectSerial(Panel& panel, const RawDevice& device) {
    auto& port =
        *static_cast<TComPort*>(panel.ports.Add(std::make_unique<TComPort>(panel.terminal)));
    port.SetPort(device.name);
    port.SetBaudrate(921600);
    return panel.Connect() ? &port : nullptr;
}

// A device writes a 921600-baud line's worth of commands (92160 bytes/s) in 1 ms slices.
void BM_SerialStreamCpu(benchmark::State& state) {
    constexpr long kBytesPerSecond = 92160;
    constexpr auto kRun = 3s;
    RawDevice device;
    Panel panel;
    if (!device.Opened()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    if (!ConnectSerial(panel, device)) {
        state.SkipWithError("connect failed");
        return;
    }
    const int master = device.master;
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
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_pct"] = 100.0 * cpuShare / n;
    state.counters["bytes_per_s"] =
        static_cast<double>(bytes) / (n * std::chrono::duration<double>(kRun).count());
    state.counters["values"] = static_cast<double>(panel.Received());
}
BENCHMARK(BM_SerialStreamCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// A send on an idle serial port: its receive thread waits for data (without a time-out) and
// has to leave that wait first. Wall time from Send to the bytes at the device, over 200
// sends a few milliseconds apart.
void BM_SerialSendLatency(benchmark::State& state) {
    constexpr int kSends = 200;
    RawDevice device;
    Panel panel;
    if (!device.Opened()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    TComPort* const port = ConnectSerial(panel, device);
    if (port == nullptr) {
        state.SkipWithError("connect failed");
        return;
    }
    const int master = device.master;
    std::vector<double> micros;
    for (auto _ : state) {
        for (int i = 0; i < kSends; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + 37 * (i % 50)));
            const auto start = Clock::now();
            port->Send("#5F1;");
            size_t got = 0;
            char buffer[64];
            while (got < 5) {
                pollfd p{master, POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) {
                    break;
                }
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                got += static_cast<size_t>(n);
            }
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    panel.ports.Clear();
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SerialSendLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// melvort-sim sending `commands` commands at `rate` per second (0: as fast as it can), one per
// datagram, round-robin on channels 100 to 100 + channels - 1, from `from` to `to`, with
// `threads` sending threads. Returns what it reports (nothing on failure).
SimReport RunSimulator(long commands, long rate, uint16_t from, uint16_t to, int channels,
                       int threads) {
    QStringList args = {QStringLiteral("--flood"),       QString::number(commands),
                        QStringLiteral("--local-port"),  QString::number(from),
                        QStringLiteral("--remote-port"), QString::number(to),
                        QStringLiteral("--threads"),     QString::number(threads),
                        QStringLiteral("--quiet")};
    if (rate > 0) {
        args << QStringLiteral("--rate-cmds") << QString::number(rate);
    }
    for (int i = 0; i < channels; ++i) {
        args << QStringLiteral("--signal")
             << QString::number(kFirstChannel + i) + QStringLiteral(":counter");
    }
    QProcess sim;
    sim.start(QStringLiteral(MELVORT_SIM_PATH), args);
    // A loaded machine may not reach the rate; the sender then takes longer.
    const long seconds = rate > 0 ? commands / rate : commands / 100000;
    if (!sim.waitForFinished(static_cast<int>(seconds * 4 + 30) * 1000)) {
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

// What a receiving thread did with a flood: datagrams taken, its CPU seconds.
struct ReceiveRun {
    long received = 0;
    double cpu = 0;
    SimReport sim;
    double CpuPerDatagram() const { return received > 0 ? cpu / static_cast<double>(received) : 0; }
};

// The hand-written limit: a thread that only receives with a blocking recvmmsg
// (MSG_WAITFORONE: one call per wake-up, with whatever is queued), in batches of 32 (the
// panel's batch), and counts. A shutdown of the socket's receiving wakes it for the end.
ReceiveRun BareReceive(long commands, long rate, uint16_t simPort, int channels, int threads) {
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
    ReceiveRun run;
    std::thread reader([&, fd] {
        constexpr int kBatch = 32;
        constexpr size_t kSize = 65536;
        std::vector<char> buffers(kBatch * kSize);
        std::array<iovec, kBatch> vectors{};
        std::array<mmsghdr, kBatch> headers{};
        std::array<sockaddr_storage, kBatch> sources{};
        const double start = bench::ThreadCpuSeconds();
        while (!stop.load(std::memory_order_relaxed)) {
            for (int i = 0; i < kBatch; ++i) {
                vectors[i] = {buffers.data() + i * kSize, kSize};
                headers[i].msg_hdr = {};
                headers[i].msg_hdr.msg_iov = &vectors[i];
                headers[i].msg_hdr.msg_iovlen = 1;
                headers[i].msg_hdr.msg_name = &sources[i];
                headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
            }
            const int n = ::recvmmsg(fd, headers.data(), kBatch, MSG_WAITFORONE, nullptr);
            if (n > 0 && !stop.load(std::memory_order_relaxed)) {
                run.received += n;
            }
        }
        run.cpu = bench::ThreadCpuSeconds() - start;
    });
    run.sim = RunSimulator(commands, rate, simPort, ntohs(a.sin_port), channels, threads);
    std::this_thread::sleep_for(200ms);
    stop = true;
    ::shutdown(fd, SHUT_RD);  // fails with ENOTCONN, but wakes the reader
    reader.join();
    ::close(fd);
    return run;
}

// The machine's CPU time so far, and the part of it that the host gave to other guests
// ("steal" in /proc/stat), in clock ticks: on a shared virtual machine a round that loses
// datagrams often had the host take time away.
struct MachineTicks {
    long total = 0;
    long steal = 0;
};
MachineTicks ReadMachineTicks() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    MachineTicks t;
    if (!(stat >> cpu) || cpu != "cpu") {
        return t;
    }
    long value = 0;
    for (int i = 1; i <= 8 && stat >> value; ++i) {
        t.total += value;
        if (i == 8) {
            t.steal = value;
        }
    }
    return t;
}
double StealPercent(const MachineTicks& from, const MachineTicks& to) {
    const long total = to.total - from.total;
    return total > 0 ? 100.0 * static_cast<double>(to.steal - from.steal) / total : 0.0;
}

long EnvLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// melvort-sim floods a connected UDP port of a panel of `range(1)` reading elements at exactly
// `range(0)` commands per second, one command per datagram: 500 000/s into 500 elements, where
// the batches are full, and 200 000/s into 100, where a wake-up finds only a few datagrams.
// Every round runs the bare recvmmsg loop for a few seconds before and after the panel's run,
// so both see the same machine.
// The loss counts against what the simulator reports as sent, in every round; the CPU ratio
// is the median of the rounds, as the bare loop's own figure varies by some per cent from
// run to run on a shared machine. `make bench` runs three 10 s rounds; bench/udp-flood-60s
// runs the full 60 s rounds (MELVORT_FLOOD_SECONDS, MELVORT_FLOOD_ROUNDS,
// MELVORT_BARE_SECONDS, MELVORT_FLOOD_THREADS set the run).
void BM_UdpFloodExactRate(benchmark::State& state) {
    const long rate = state.range(0);
    const int displays = static_cast<int>(state.range(1));
    const long seconds = EnvLong("MELVORT_FLOOD_SECONDS", 10);
    const long rounds = std::max(1L, EnvLong("MELVORT_FLOOD_ROUNDS", 3));
    const int threads = static_cast<int>(EnvLong("MELVORT_FLOOD_THREADS", 2));
    const long programCommands = rate * seconds;
    const long baselineCommands = rate * EnvLong("MELVORT_BARE_SECONDS", 3);
    Panel panel(displays);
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
    std::vector<double> lostPct;
    std::vector<double> ratios;
    std::vector<double> programNs;
    std::vector<double> bareNs;
    std::vector<double> sentRates;
    bool allSent = true;
    for (auto _ : state) {
        for (long r = 0; r < rounds; ++r) {
            const ReceiveRun before =
                BareReceive(baselineCommands, rate, simPort, displays, threads);
            const long decodedBefore = panel.Received();
            const long cpuBefore = tid.empty() ? 0 : ThreadCpuNs(tid);
            const MachineTicks ticksBefore = ReadMachineTicks();
            const SimReport report =
                RunSimulator(programCommands, rate, simPort, port.BoundPort(), displays, threads);
            WaitForArrivals(panel, decodedBefore + report.sent);
            const double steal = StealPercent(ticksBefore, ReadMachineTicks());
            const long decoded = panel.Received() - decodedBefore;
            const double cpu = static_cast<double>(ThreadCpuNs(tid) - cpuBefore) / 1e9;
            const ReceiveRun after =
                BareReceive(baselineCommands, rate, simPort, displays, threads);

            const double perDatagram = cpu / static_cast<double>(std::max(decoded, 1L));
            const double bare = (before.CpuPerDatagram() + after.CpuPerDatagram()) / 2;
            allSent = allSent && report.sent == programCommands;
            lostPct.push_back(100.0 * static_cast<double>(programCommands - decoded) /
                              static_cast<double>(programCommands));
            programNs.push_back(perDatagram * 1e9);
            bareNs.push_back(bare * 1e9);
            ratios.push_back(bare > 0 ? perDatagram / bare : 0);
            sentRates.push_back(report.rate);
            std::printf(
                "round %ld: sent %ld at %.0f/s, decoded %ld, lost %.3f %%, %.0f ns/datagram, "
                "host took %.1f %%; "
                "bare loop %.0f ns (%.0f/s, %.3f %% lost before; %.0f/s after); ratio %.2f\n",
                r + 1, report.sent, report.rate, decoded, lostPct.back(), programNs.back(), steal,
                bareNs.back(), before.sim.rate,
                before.sim.sent > 0
                    ? 100.0 * static_cast<double>(before.sim.sent - before.received) /
                          static_cast<double>(before.sim.sent)
                    : 0.0,
                after.sim.rate, ratios.back());
            std::fflush(stdout);
        }
    }
    const double maxLost = *std::max_element(lostPct.begin(), lostPct.end());
    state.counters["cpu_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["sent_per_s"] = Median(sentRates);
    state.counters["lost_pct_median"] = Median(lostPct);
    state.counters["lost_pct_max"] = maxLost;
    state.counters["cpu_ns_per_datagram"] = Median(programNs);
    state.counters["bare_cpu_ns_per_datagram"] = Median(bareNs);
    state.counters["cpu_ratio_median"] = Median(ratios);
    state.counters["rcvbuf_granted"] = port.ReceiveBufferBytes();
    const std::string title = "UDP " + std::to_string(rate / 1000) + " k/s, " +
                              std::to_string(displays) + " displays, " + std::to_string(seconds) +
                              " s x " + std::to_string(rounds) + ": lost, CPU/datagram";
    bench::SummaryLine(title,
                       bench::Format("%.3f/", *std::min_element(lostPct.begin(), lostPct.end())) +
                           bench::Format("%.3f %%, ", Median(lostPct)) +
                           bench::Format("%.0f ns", Median(programNs)),
                       bench::Format("bare %.0f ns", Median(bareNs)),
                       bench::Format("%.2f/", *std::min_element(ratios.begin(), ratios.end())) +
                           bench::Format("%.2f", Median(ratios)),
                       "0 % lost, ratio <= 1.1",
                       allSent && maxLost <= 0.0 && Median(ratios) <= 1.1);
    std::printf(
        "UDP receive buffer granted: %d bytes (asked 8 MB); sender reached %.0f/s "
        "(median), %d sending thread(s)\n",
        port.ReceiveBufferBytes(), Median(sentRates), threads);
}
BENCHMARK(BM_UdpFloodExactRate)
    ->Args({500000, 500})
    ->Args({200000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The UDP receive thread's CPU per datagram with "Mitschnitt" on against off, at 500 000
// datagrams/s into 500 elements from melvort-sim, rounds of each in alternation on the same
// connected port, so both see the same machine. The recording goes to a temporary file and
// must drop nothing.
void BM_UdpFloodRecording(benchmark::State& state) {
    const long rate = state.range(0);
    const int displays = static_cast<int>(state.range(1));
    const long seconds = EnvLong("MELVORT_RECORDING_SECONDS", 5);
    const long rounds = std::max(1L, EnvLong("MELVORT_RECORDING_ROUNDS", 3));
    const int threads = static_cast<int>(EnvLong("MELVORT_FLOOD_THREADS", 2));
    const long commands = rate * seconds;
    Panel panel(displays);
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
    char folder[] = "/tmp/melvort-bench-recording-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(folder) + "/flut.melvrec";
    TSteadyRecordClock clock;
    std::vector<double> onNs;
    std::vector<double> offNs;
    std::vector<double> ratios;
    uint64_t dropped = 0;
    uint64_t written = 0;
    long lost = 0;
    // One run: CPU ns per decoded datagram; counts what did not arrive.
    auto run = [&](bool recording) {
        TRecording recorder(clock);
        if (recording) {
            recorder.Start(file, TRecordingHeader{"bench", "-", "bench", {"UDP"}}, {&port});
            TDecodeLockGuard lock(panel.terminal.DecodeLock());
            panel.terminal.SetCommandTap(&recorder);
        }
        const long decodedBefore = panel.Received();
        const long cpuBefore = ThreadCpuNs(tid);
        const SimReport report =
            RunSimulator(commands, rate, simPort, port.BoundPort(), displays, threads);
        WaitForArrivals(panel, decodedBefore + report.sent);
        const long decoded = panel.Received() - decodedBefore;
        const double cpu = static_cast<double>(ThreadCpuNs(tid) - cpuBefore);
        lost += commands - decoded;
        if (recording) {
            {
                TDecodeLockGuard lock(panel.terminal.DecodeLock());
                panel.terminal.SetCommandTap(nullptr);
            }
            recorder.Stop();
            dropped += recorder.Dropped();
            written += recorder.Written();
        }
        return cpu / static_cast<double>(std::max(decoded, 1L));
    };
    for (auto _ : state) {
        for (long r = 0; r < rounds; ++r) {
            const double off1 = run(false);
            const double on = run(true);
            const double off2 = run(false);
            const double off = (off1 + off2) / 2;
            onNs.push_back(on);
            offNs.push_back(off);
            ratios.push_back(off > 0 ? on / off : 0);
            std::printf("round %ld: recording on %.0f ns/datagram, off %.0f ns; ratio %.2f\n",
                        r + 1, on, off, ratios.back());
            std::fflush(stdout);
        }
    }
    std::remove(file.c_str());
    ::rmdir(folder);
    state.counters["cpu_ns_on"] = Median(onNs);
    state.counters["cpu_ns_off"] = Median(offNs);
    state.counters["cpu_ratio_median"] = Median(ratios);
    state.counters["recording_dropped"] = static_cast<double>(dropped);
    state.counters["recording_written"] = static_cast<double>(written);
    state.counters["lost"] = static_cast<double>(lost);
    bench::SummaryLine("UDP " + std::to_string(rate / 1000) + " k/s, Mitschnitt on vs off",
                       bench::Format("%.0f ns", Median(onNs)) +
                           bench::Format(", %.0f dropped", static_cast<double>(dropped)),
                       bench::Format("off %.0f ns", Median(offNs)),
                       bench::Format("%.2f", Median(ratios)), "ratio <= 1.15, 0 dropped",
                       Median(ratios) <= 1.15 && dropped == 0 && lost == 0);
}
BENCHMARK(BM_UdpFloodRecording)->Args({500000, 500})->Iterations(1)->Unit(benchmark::kMillisecond);

// What melvort-sim reaches alone against the bare recvmmsg loop, without a rate: shows
// whether a missed 500 k/s is the sender's or the panel's.
void BM_SimulatorUnpaced(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    double rate = 0;
    double lost = 0;
    for (auto _ : state) {
        const ReceiveRun run = BareReceive(1000000, 0, FreeUdpPort(), 500, threads);
        rate = run.sim.rate;
        lost = run.sim.sent > 0 ? 100.0 * static_cast<double>(run.sim.sent - run.received) /
                                      static_cast<double>(run.sim.sent)
                                : 0;
    }
    state.counters["sent_per_s"] = rate;
    state.counters["bare_loop_lost_pct"] = lost;
}
BENCHMARK(BM_SimulatorUnpaced)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
