// The TCP client port's receive thread on a steady stream: "#5F12.3;" one command per
// segment into a panel of 100 readers of channel 5, against a bare loop that only reads the
// same kind of connection and scans it for commands, in the same run, interleaved.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
#include "core/Terminal.h"
#include "ports/TcpClientPort.h"
#include "ports/TcpServerPort.h"

namespace melvort {
namespace {

using bench::CountingElement;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kReaders = 100;
constexpr char kCommand[] = "#5F12.3;";
constexpr size_t kCommandSize = sizeof kCommand - 1;

// 100 elements, every one reading channel 5 (a command costs 100 evaluations).
class Panel : public TElementWalk {
  public:
    Panel() {
        for (int i = 0; i < kReaders; ++i) {
            auto e = std::make_unique<CountingElement>(received);
            e->Source = "#5";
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

    alignas(64) std::atomic<long> received{0};
    TTerminal terminal;
    TPortList ports;
    std::vector<std::unique_ptr<CountingElement>> elements;
};

long ThreadCpuNs(const std::string& tid) {
    std::ifstream schedstat("/proc/self/task/" + tid + "/schedstat");
    long ns = 0;
    return schedstat >> ns ? ns : 0;
}

std::string ThreadId(const std::string& name) {
    std::string found;
    long best = -1;
    DIR* dir = ::opendir("/proc/self/task");
    while (dir != nullptr) {
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string n;
        if (std::getline(comm, n) && n == name && std::atol(entry->d_name) > best) {
            best = std::atol(entry->d_name);
            found = entry->d_name;
        }
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    return found;
}

uint16_t FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The device: listens on loopback and, once a reader has connected, writes `count` commands
// at `rate` per second, each command its own send (and, without Nagle's delay, its own
// segment).
class Device {
  public:
    Device() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t length = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~Device() { ::close(listen_); }
    uint16_t Port() const { return port_; }

    // Accepts the next reader and streams to it; returns when all is written.
    void Stream(long count, long rate) {
        StreamOn(::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC), count, rate);
    }

    // Writes `count` commands at `rate` per second to the connected `fd`, then closes it.
    static void StreamOn(int fd, long count, long rate) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const auto start = Clock::now();
        long sent = 0;
        while (sent < count) {
            const double due = std::chrono::duration<double>(Clock::now() - start).count() * rate;
            while (sent < count && sent < static_cast<long>(due)) {
                ::send(fd, kCommand, kCommandSize, MSG_NOSIGNAL);
                ++sent;
            }
            std::this_thread::sleep_for(200us);
        }
        std::this_thread::sleep_for(50ms);  // the reader takes the last ones
        ::close(fd);
    }

  private:
    int listen_ = -1;
    uint16_t port_ = 0;
};

// The hand-written limit: a thread that connects as the port does (non-blocking, no Nagle),
// sleeps in poll on the socket and an event descriptor, reads and counts the ";" it finds.
// CPU seconds per command.
double BareRead(Device& device, long count, long rate) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(device.Port());
    std::thread writer([&] { device.Stream(count, rate); });
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    long commands = 0;
    double cpu = 0;
    std::thread reader([&] {
        const double start = bench::ThreadCpuSeconds();
        char buffer[4096];
        while (true) {
            pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            ::poll(p, 2, -1);
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) {
                break;
            }
            for (ssize_t i = 0; i < n; ++i) {
                commands += buffer[i] == ';';
            }
        }
        cpu = bench::ThreadCpuSeconds() - start;
    });
    writer.join();
    reader.join();
    ::close(wake);
    ::close(fd);
    return commands > 0 ? cpu / static_cast<double>(commands) : 0;
}

// The port: connects, receives `count` commands into the panel, disconnects. CPU seconds of
// its receive thread per command, and whether every command was decoded.
double PortRead(Device& device, long count, long rate, bool& complete) {
    Panel panel;
    auto& port = *static_cast<TTcpClientPort*>(
        panel.ports.Add(std::make_unique<TTcpClientPort>(panel.terminal)));
    port.SetHost("127.0.0.1");
    port.SetPort(std::to_string(device.Port()));
    std::thread writer([&] { device.Stream(count, rate); });
    if (!panel.ports.ConnectAll()) {
        writer.detach();
        complete = false;
        return 0;
    }
    panel.terminal.Connected = true;
    const std::string tid = ThreadId("TcpRecv");
    const long before = ThreadCpuNs(tid);
    panel.ports.StartAll();
    writer.join();
    while (panel.received.load() < count * kReaders && port.Connected.load() &&
           !port.ConnectionLost()) {
        std::this_thread::sleep_for(1ms);
    }
    const double cpu = static_cast<double>(ThreadCpuNs(tid) - before) / 1e9;
    complete = panel.received.load() == count * kReaders;
    panel.ports.DisconnectAll();
    return cpu / static_cast<double>(count);
}

// The TCP server port: listens on a free loopback port, a device connects to it and streams
// `count` commands into the panel. CPU seconds of its receive thread per command.
double ServerPortRead(long count, long rate, bool& complete) {
    Panel panel;
    auto& port = *static_cast<TTcpServerPort*>(
        panel.ports.Add(std::make_unique<TTcpServerPort>(panel.terminal)));
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort(std::to_string(FreeTcpPort()));
    complete = false;
    for (int attempt = 0; attempt < 20 && !panel.ports.ConnectAll(); ++attempt) {
        // Someone took the port between finding it free and listening on it: another one.
        port.SetLocalPort(std::to_string(FreeTcpPort()));
    }
    if (!port.Connected.load()) {
        return 0;
    }
    panel.terminal.Connected = true;
    const std::string tid = ThreadId("TcpServer");
    const long before = ThreadCpuNs(tid);
    panel.ports.StartAll();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(std::atoi(port.GetLocalPort().c_str())));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        panel.ports.DisconnectAll();
        return 0;
    }
    Device::StreamOn(fd, count, rate);
    const auto deadline = Clock::now() + 2s;
    while (panel.received.load() < count * kReaders && Clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    const double cpu = static_cast<double>(ThreadCpuNs(tid) - before) / 1e9;
    complete = panel.received.load() == count * kReaders;
    panel.ports.DisconnectAll();
    return cpu / static_cast<double>(count);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long EnvLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

void BM_TcpClientStream(benchmark::State& state) {
    const long rate = state.range(0);
    const long count = rate * EnvLong("MELVORT_TCP_SECONDS", 2);
    const long rounds = std::max(1L, EnvLong("MELVORT_TCP_ROUNDS", 3));
    Device device;
    std::vector<double> ratios;
    std::vector<double> portNs;
    std::vector<double> bareNs;
    bool allDecoded = true;
    for (auto _ : state) {
        for (long r = 0; r < rounds; ++r) {
            const double bareBefore = BareRead(device, count, rate);
            bool complete = false;
            const double port = PortRead(device, count, rate, complete);
            const double bareAfter = BareRead(device, count, rate);
            const double bare = (bareBefore + bareAfter) / 2;
            allDecoded = allDecoded && complete;
            portNs.push_back(port * 1e9);
            bareNs.push_back(bare * 1e9);
            ratios.push_back(bare > 0 ? port / bare : 0);
            std::printf("round %ld: port %.0f ns/command%s, bare loop %.0f ns; ratio %.2f\n", r + 1,
                        portNs.back(), complete ? "" : " (not all decoded)", bareNs.back(),
                        ratios.back());
            std::fflush(stdout);
        }
    }
    state.counters["cpu_ns_per_command"] = Median(portNs);
    state.counters["bare_cpu_ns_per_command"] = Median(bareNs);
    state.counters["cpu_ratio_median"] = Median(ratios);
    bench::SummaryLine("TCP client " + std::to_string(rate / 1000) + " k/s, 100 readers: CPU/cmd",
                       bench::Format("%.0f ns", Median(portNs)),
                       bench::Format("bare %.0f ns", Median(bareNs)),
                       bench::Format("%.2f", Median(ratios)), "all decoded, ratio <= 1.2",
                       allDecoded && Median(ratios) <= 1.2);
}
BENCHMARK(BM_TcpClientStream)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(400000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same stream into the TCP server port from a device that connects to it; the bare loop
// reads the same kind of loopback connection.
void BM_TcpServerStream(benchmark::State& state) {
    const long rate = state.range(0);
    const long count = rate * EnvLong("MELVORT_TCP_SECONDS", 2);
    const long rounds = std::max(1L, EnvLong("MELVORT_TCP_ROUNDS", 3));
    Device device;
    std::vector<double> ratios;
    std::vector<double> portNs;
    std::vector<double> bareNs;
    bool allDecoded = true;
    for (auto _ : state) {
        for (long r = 0; r < rounds; ++r) {
            const double bareBefore = BareRead(device, count, rate);
            bool complete = false;
            const double port = ServerPortRead(count, rate, complete);
            const double bareAfter = BareRead(device, count, rate);
            const double bare = (bareBefore + bareAfter) / 2;
            allDecoded = allDecoded && complete;
            portNs.push_back(port * 1e9);
            bareNs.push_back(bare * 1e9);
            ratios.push_back(bare > 0 ? port / bare : 0);
            std::printf("round %ld: server port %.0f ns/command%s, bare loop %.0f ns; ratio %.2f\n",
                        r + 1, portNs.back(), complete ? "" : " (not all decoded)", bareNs.back(),
                        ratios.back());
            std::fflush(stdout);
        }
    }
    state.counters["cpu_ns_per_command"] = Median(portNs);
    state.counters["bare_cpu_ns_per_command"] = Median(bareNs);
    state.counters["cpu_ratio_median"] = Median(ratios);
    bench::SummaryLine("TCP server " + std::to_string(rate / 1000) + " k/s, 100 readers: CPU/cmd",
                       bench::Format("%.0f ns", Median(portNs)),
                       bench::Format("bare %.0f ns", Median(bareNs)),
                       bench::Format("%.2f", Median(ratios)), "all decoded, ratio <= 1.2",
                       allDecoded && Median(ratios) <= 1.2);
}
BENCHMARK(BM_TcpServerStream)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(400000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

BENCHMARK_MAIN();
