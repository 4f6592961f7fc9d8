// Data going out of the panel at full load: an in/out channel forwarding a UDP flood (one
// command per datagram) into a second UDP port, and a file recorder taking 100 000 values
// per second while connected, with the CPU it costs.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "GuiBenchMain.h"
#include "app/Connection.h"
#include "app/MainForm.h"
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/FileRec.h"
#include "instruments/InOut.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A loopback UDP socket with a large receive buffer.
struct Socket {
    Socket() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int buffer = 8 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Socket() { ::close(fd); }
    // Sends datagrams [first, first + count) with sendmmsg, as a flooding device would.
    void SendMany(uint16_t to, const std::vector<std::string>& d, size_t first,
                  size_t count) const {
        constexpr size_t kPerCall = 64;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(to);
        std::array<iovec, kPerCall> vectors{};
        std::array<mmsghdr, kPerCall> headers{};
        while (count > 0) {
            const size_t n = std::min(count, kPerCall);
            for (size_t i = 0; i < n; ++i) {
                vectors[i] = {const_cast<char*>(d[first + i].data()), d[first + i].size()};
                headers[i] = mmsghdr{};
                headers[i].msg_hdr.msg_iov = &vectors[i];
                headers[i].msg_hdr.msg_iovlen = 1;
                headers[i].msg_hdr.msg_name = &a;
                headers[i].msg_hdr.msg_namelen = sizeof a;
            }
            const int sent = ::sendmmsg(fd, headers.data(), static_cast<unsigned>(n), 0);
            if (sent <= 0) {
                return;
            }
            first += static_cast<size_t>(sent);
            count -= static_cast<size_t>(sent);
        }
    }
    // Takes what is queued in batches; the number of datagrams, 0 when none came in time.
    long ReceiveMany(int waitMs) const {
        constexpr int kBatch = 64;
        std::array<char, kBatch * 64> buffer{};
        std::array<iovec, kBatch> vectors{};
        std::array<mmsghdr, kBatch> headers{};
        for (int i = 0; i < kBatch; ++i) {
            vectors[i] = {buffer.data() + i * 64, 64};
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(fd, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
        if (n > 0) {
            return n;
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, waitMs);
        return 0;
    }
    // From now on the system stamps every datagram with the moment it reached the socket.
    void StampArrivals() const {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    }
    // The next datagram's arrival stamp (CLOCK_REALTIME, as the system stamps), after
    // StampArrivals; false when none came within `waitMs`.
    bool ReceiveStamped(int waitMs, timespec& arrived) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) {
            return false;
        }
        char data[64];
        iovec vector{data, sizeof data};
        alignas(cmsghdr) char control[64];
        msghdr m{};
        m.msg_iov = &vector;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        if (::recvmsg(fd, &m, MSG_DONTWAIT) < 0) {
            return false;
        }
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                std::memcpy(&arrived, CMSG_DATA(c), sizeof arrived);
                return true;
            }
        }
        return false;
    }
    int fd = -1;
    uint16_t port = 0;
};

double MicrosecondsBetween(const timespec& from, const timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e6 +
           static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-3;
}

TUDPPort& AddUdp(TMainForm& form, uint16_t remote, int filterChannel) {
    auto& port = *static_cast<TUDPPort*>(form.AddUdpPort());
    port.SetLocalIP("127.0.0.1");
    port.SetLocalPort("0");
    port.SetRemoteIP("127.0.0.1");
    port.SetRemotePort(std::to_string(remote));
    // Each port only passes its own channel, so the forwarded commands leave by the second.
    port.FilterActive = true;
    port.FilterFrom = filterChannel;
    port.FilterTo = filterChannel;
    return port;
}

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// CPU seconds of all threads named `name` (the ports' receive threads), from the scheduler's
// figures.
double NamedThreadsCpuSeconds(const std::string& name) {
    double total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) {
        return 0;
    }
    while (dirent* entry = ::readdir(dir)) {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string n;
        long ns = 0;
        if (std::getline(comm, n) && n == name && (std::ifstream(task + "/schedstat") >> ns)) {
            total += static_cast<double>(ns) * 1e-9;
        }
    }
    ::closedir(dir);
    return total;
}

// A device sends "#100F<i>;" datagrams to the first port; the in/out (#100 -> #200) forwards
// each through the second port to a sink that counts them. Device and sink use sendmmsg and
// recvmmsg, so the figure is the panel's forwarding rather than theirs.
void BM_InOutForwardUdpFlood(benchmark::State& state) {
    constexpr long kCommands = 200000;
    // Commands on their way at most, as a device waiting for its answers would keep them;
    // far below what the loopback buffers hold, so a loss is the panel's.
    const long window = state.range(0);
    TMainForm form;
    form.Ports().Clear();
    Socket device;
    Socket sink;
    sink.StampArrivals();
    TUDPPort& in = AddUdp(form, device.port, 100);
    AddUdp(form, sink.port, 200);
    auto* forward = static_cast<TKXInOut*>(WS().Classes.Find(TKXInOut::SectionName)->ElemCreate());
    forward->SetSource("#100");
    forward->SetOutSource("#200");
    form.CompilePass().CompileAll();
    if (!form.Connection().Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    std::vector<std::string> datagrams;
    for (long i = 0; i < kCommands; ++i) {
        datagrams.push_back("#100F" + std::to_string(i) + ";");
    }
    long forwarded = 0;
    long expectedTotal = 0;
    double seconds = 0;
    bench::Samples rates;  // commands per second of each round, in the seconds field
    const double processCpu0 = ProcessCpuSeconds();
    const double receiveCpu0 = NamedThreadsCpuSeconds("UdpRecv");
    for (auto _ : state) {
        std::atomic<long> got{0};
        std::atomic<bool> stop{false};
        std::thread counter([&] {
            while (!stop.load()) {
                if (const long n = sink.ReceiveMany(20); n > 0) {
                    got.fetch_add(n);
                    got.notify_one();
                }
            }
        });
        const auto start = Clock::now();
        std::thread sender([&] {
            size_t next = 0;
            while (next < datagrams.size() && !stop.load()) {
                const long seen = got.load();
                const long room = window - (static_cast<long>(next) - seen);
                if (room < std::min(window / 4, 64L)) {
                    got.wait(seen);  // woken by the sink's next batch
                    continue;
                }
                const size_t count = std::min(static_cast<size_t>(room), datagrams.size() - next);
                device.SendMany(in.BoundPort(), datagrams, next, count);
                next += count;
            }
        });
        long last = -1;
        auto lastChange = Clock::now();
        while (got.load() < kCommands && Clock::now() - lastChange < 500ms) {
            if (got.load() != last) {
                last = got.load();
                lastChange = Clock::now();
            }
            QApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        const auto end = lastChange;
        const long received = got.load();
        stop = true;
        got.fetch_add(kCommands);  // a sender waiting for answers that never come wakes up
        got.notify_all();
        sender.join();
        counter.join();
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        forwarded += received;
        rates.seconds.push_back(static_cast<double>(received) / s);
        expectedTotal += kCommands;
        seconds += s;
    }
    // CPU per forwarded command tells what the machine allows when it is not shared: the
    // receive threads' figure bounds the rate of the one thread that forwards, the process
    // figure (device and sink included) that of two cores.
    const double perCommand = 1e6 / static_cast<double>(std::max(forwarded, 1L));
    state.counters["receive_threads_cpu_us_per_cmd"] =
        (NamedThreadsCpuSeconds("UdpRecv") - receiveCpu0) * perCommand;
    state.counters["process_cpu_us_per_cmd"] = (ProcessCpuSeconds() - processCpu0) * perCommand;
    form.Connection().Disconnect();
    state.counters["forwarded_per_s"] = static_cast<double>(forwarded) / seconds;
    state.counters["lost"] = static_cast<double>(expectedTotal - forwarded);
    const std::string title =
        "In/out forwarding UDP, " + std::to_string(window) + " in flight: per s, lost";
    bench::SummaryLine(
        title,
        bench::Format("%.0f/", rates.Min()) + bench::Format("%.0f, ", rates.Median()) +
            bench::Format("%.0f lost", static_cast<double>(expectedTotal - forwarded)),
        bench::Format("%.1f us CPU/cmd", state.counters["process_cpu_us_per_cmd"].value), "-",
        ">= 200 k/s, 0 lost", rates.Median() >= 200000 && forwarded == expectedTotal);
}
BENCHMARK(BM_InOutForwardUdpFlood)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A slow stream through an in/out channel: a device sends one "#100F<i>;" datagram every 1 to
// 3 ms (a sensor at a few hundred Hz), the in/out (#100 -> #200) forwards each through the
// second port to a sink. The time from the device's send to the forward's arrival at the
// sink shows what the receive thread's gathering adds. Alone the stream is too slow to be
// gathered and is decoded at each wake-up; with the argument's datagrams per second of other
// sensors beside it (#101, which the port's filter passes over) the thread gathers, and the
// delay is bounded by its window. The time the forward left is the system's stamp of its
// arrival in the sink's socket (`left_*`): it leaves out the wake-up of the bench's own
// receiving thread, which the first figures include.
void BM_InOutForwardDelaySlowStream(benchmark::State& state) {
    constexpr int kDatagrams = 2000;
    const auto others = static_cast<int>(state.range(0));
    TMainForm form;
    form.Ports().Clear();
    Socket device;
    Socket sink;
    sink.StampArrivals();
    TUDPPort& in = AddUdp(form, device.port, 100);
    AddUdp(form, sink.port, 200);
    auto* forward = static_cast<TKXInOut*>(WS().Classes.Find(TKXInOut::SectionName)->ElemCreate());
    forward->SetSource("#100");
    forward->SetOutSource("#200");
    form.CompilePass().CompileAll();
    if (!form.Connection().Connect()) {
        state.SkipWithError("connect failed");
        return;
    }
    std::atomic<bool> othersStop{false};
    std::thread othersThread;
    if (others > 0) {
        othersThread = std::thread([&, port = in.BoundPort()] {
            const Socket sensors;
            const std::vector<std::string> value{"#101F1.5;"};
            const auto gap = std::chrono::microseconds(1'000'000 / others);
            auto next = Clock::now();
            while (!othersStop.load()) {
                next += gap;
                std::this_thread::sleep_until(next);
                sensors.SendMany(port, value, 0, 1);
            }
        });
    }
    bench::Samples delays;     // microseconds, in the seconds field
    std::vector<double> left;  // microseconds from the device's send to the forward's arrival
    long lost = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDatagrams; ++i) {
            // Irregular gaps, so the sends fall on every phase of the receive thread's window.
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + 37 * (i % 53)));
            const std::string datagram = "#100F" + std::to_string(i) + ";";
            timespec sent{};
            ::clock_gettime(CLOCK_REALTIME, &sent);
            const auto start = Clock::now();
            device.SendMany(in.BoundPort(), {datagram}, 0, 1);
            timespec arrived{};
            bool got = false;
            while (!got && Clock::now() - start < 500ms) {
                got = sink.ReceiveStamped(100, arrived);
            }
            if (!got) {
                ++lost;
                continue;
            }
            delays.seconds.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            left.push_back(MicrosecondsBetween(sent, arrived));
        }
    }
    othersStop = true;
    if (othersThread.joinable()) {
        othersThread.join();
    }
    form.Connection().Disconnect();
    std::vector<double> sorted = delays.seconds;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double share) {
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(share * (sorted.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p90_us"] = at(0.9);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["lost"] = static_cast<double>(lost);
    std::sort(left.begin(), left.end());
    auto leftAt = [&](double share) {
        return left.empty() ? 0.0 : left[static_cast<size_t>(share * (left.size() - 1))];
    };
    state.counters["left_median_us"] = leftAt(0.5);
    state.counters["left_p99_us"] = leftAt(0.99);
    state.counters["left_p999_us"] = leftAt(0.999);
    state.counters["left_max_us"] = left.empty() ? 0.0 : left.back();
    bench::SummaryLine(others == 0
                           ? std::string("In/out forwarding delay, slow UDP stream: median/p90/p99")
                           : bench::Format("Its delay among %.0f datagrams/s (gathered)", others),
                       bench::Format("%.0f/", at(0.5)) + bench::Format("%.0f/", at(0.9)) +
                           bench::Format("%.0f us", at(0.99)),
                       bench::Format("max %.0f us", state.counters["max_us"].value), "-",
                       "p90 <= 1100 us, 0 lost", at(0.9) <= 1100 && lost == 0);
    bench::SummaryLine(bench::Format("  its forward left after (median/p99/p99.9, %.0f/s)", others),
                       bench::Format("%.0f/", leftAt(0.5)) + bench::Format("%.0f/", leftAt(0.99)) +
                           bench::Format("%.0f us", leftAt(0.999)),
                       bench::Format("max %.0f us", state.counters["left_max_us"].value), "-",
                       "p99 <= 1000 us", leftAt(0.99) <= 1000);
}
BENCHMARK(BM_InOutForwardDelaySlowStream)
    ->Arg(0)
    ->Arg(3000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A receive thread decodes 100 000 values per second for three seconds into a connected
// panel with one recorder; the refresh tick writes them. Counts the lines in the file and the
// CPU of the user-interface thread (the writing) and of the whole process.
void BM_RecorderAt100kPerSecond(benchmark::State& state) {
    constexpr long kPerSecond = 100000;
    constexpr int kSeconds = 3;
    constexpr long kValues = kPerSecond * kSeconds;
    QTemporaryDir dir;
    for (auto _ : state) {
        TMainForm form;
        form.Ports().Clear();
        auto* rec =
            static_cast<TKXFileRec*>(WS().Classes.Find(TKXFileRec::SectionName)->ElemCreate());
        rec->SetSource("#100");
        rec->SetFileName(dir.filePath("rec.dat").toStdString());
        rec->SetTimestamp(true);
        form.CompilePass().CompileAll();
        if (!form.Connection().Connect()) {
            state.SkipWithError("connect failed");
            return;
        }
        TTerminal& terminal = form.Terminal();
        const double uiCpu0 = ThreadCpuSeconds();
        const double cpu0 = ProcessCpuSeconds();
        const auto start = Clock::now();
        std::atomic<bool> done{false};
        std::atomic<double> feederCpu{0};
        std::thread feeder([&] {
            const double c0 = ThreadCpuSeconds();
            // 100 commands every millisecond, on schedule, each under the decode lock.
            for (long i = 0; i < kValues; ++i) {
                if (i % 100 == 0) {
                    std::this_thread::sleep_until(start + std::chrono::milliseconds(i / 100));
                }
                const std::string command = "#100F" + std::to_string(i) + ";";
                bool forwarded = false;
                TDecodeLockGuard lock(terminal.DecodeLock());
                terminal.Decode(command, nullptr, forwarded);
            }
            feederCpu = ThreadCpuSeconds() - c0;
            done = true;
        });
        while (!done.load()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(1ms);
        }
        feeder.join();
        form.Connection().Disconnect();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double uiCpu = ThreadCpuSeconds() - uiCpu0;
        const double cpu = ProcessCpuSeconds() - cpu0;
        QFile file(dir.filePath("rec.dat"));
        long lines = 0;
        if (file.open(QIODevice::ReadOnly)) {
            lines = file.readAll().count("\r\n") - 1;  // without the date line
        }
        state.SetIterationTime(wall);
        state.counters["values_sent"] = static_cast<double>(kValues);
        state.counters["lines_written"] = static_cast<double>(lines);
        state.counters["ui_thread_cpu_pct"] = 100.0 * uiCpu / wall;
        state.counters["decoding_thread_cpu_pct"] = 100.0 * feederCpu.load() / wall;
        state.counters["process_cpu_pct"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(BM_RecorderAt100kPerSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

int main(int argc, char** argv) {
    return melvort::bench::RunGuiBenchmarks(argc, argv);
}
