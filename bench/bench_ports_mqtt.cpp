// The MQTT port against a broker of its own (Debian's mosquitto, started here on a free
// loopback port): one-command messages into a panel of 100 readers of channel 5, its
// receive thread's CPU per message against a bare libmosquitto subscriber that only counts,
// on the same broker in the same run, interleaved; the latency from publish to the channel's
// value; and the messages per second one panel takes from a publisher that sends flat out.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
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
#include "core/CompilePass.h"
#include "core/ElementCore.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/MqttPort.h"
#include "wording/PortFailureText.h"

// Each benchmark starts its own Broker, connects a Publisher to its port and gives a Panel one
// TMqttPort as subscriber. Commands such as "#5F12.3;" go from Publisher through the broker to the
// port and end in CountingElement::SetValue, which leaves a count and a time in two atomics of the
// Panel. The benchmark thread polls that count to learn when a round is over, so a message is
// complete only once it has raised the count by kReaders. The order is fixed: broker first, then
// the publisher's connection, then a port added to the panel, then Panel::Connect, and publishing
// last.
extern char** environ;

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kReaders = 100;
constexpr const char* kTopic = "melvort/bench/tx";

// Binding with port 0 lets the kernel choose a free port, and getsockname reads the number back.
// The socket must be closed before the return, or the broker could not listen on that number.
uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The broker, with room to queue every message of a round for a slow subscriber (its
// default keeps 1000 and drops the rest even at QoS 1).
class Broker {
  public:
    // Ok() only tells that the process was spawned. The 300 ms pause gives the broker time to read
    // its file and listen; that it really answers shows later, when Publisher connects.
    Broker() : port_(FreePort()) {
        char dir[] = "/tmp/melvort-mqtt-benchXXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so `dir` has to be a writable
        // array and holds the real path afterwards.
        dir_ = ::mkdtemp(dir) != nullptr ? dir : "/tmp";
        const std::string conf = dir_ + "/broker.conf";
        // The stream is a temporary that dies at the end of this statement, so the file is flushed
        // and closed before the broker is spawned to read it.
        std::ofstream(conf) << "user root\npersistence false\nlog_dest none\n"
                            << "max_queued_messages 0\nmax_inflight_messages 0\n"
                            << "listener " << port_ << " 127.0.0.1\nallow_anonymous true\n";
        std::string program = "/usr/sbin/mosquitto";
        std::string flag = "-c";
        std::string confCopy = conf;
        char* argv[] = {program.data(), flag.data(), confCopy.data(), nullptr};
        ok_ = ::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) == 0;
        std::this_thread::sleep_for(300ms);
    }
    ~Broker() {
        // Without a spawned child pid_ must not be signalled, since kill with -1 addresses every
        // process the user may signal. waitpid then blocks until the broker has exited and leaves
        // no zombie.
        if (ok_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // The file goes first because rmdir removes only an empty directory.
        std::remove((dir_ + "/broker.conf").c_str());
        ::rmdir(dir_.c_str());
    }
    bool Ok() const { return ok_; }
    uint16_t Port() const { return port_; }

  private:
    uint16_t port_;
    std::string dir_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

class CountingElement : public TKXElementCore {
  public:
    CountingElement(std::atomic<long>& counter, std::atomic<long>& lastNs)
        : received_(counter), lastNs_(lastNs) {}
    // Counts with a plain load and store instead of fetch_add, which spares the measured thread a
    // locked instruction per reader. This holds only while a single thread delivers values to the
    // panel; with two, increments would be lost.
    void SetValue(double v) override {
        received_.store(received_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        // Stores raw steady_clock ticks. The benchmarks rebuild the time point with
        // Clock::duration, so both sides agree whatever the tick length is.
        lastNs_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        TKXElementCore::SetValue(v);
    }

  private:
    std::atomic<long>& received_;
    std::atomic<long>& lastNs_;
};

class Panel : public TElementWalk {
  public:
    // The elements must be in the vector before CompileAll, because the compile pass is given this
    // panel as its walk and reaches them through ForEachElement.
    Panel() {
        for (int i = 0; i < kReaders; ++i) {
            auto e = std::make_unique<CountingElement>(received, lastNs);
            e->Source = "#5";
            e->InputKind = kNumericInput;
            e->InDisplayList = true;
            elements.push_back(std::move(e));
        }
        terminal.SetPortList(&ports);
        TCompilePass(terminal, *this).CompileAll();
    }
    // Members are destroyed in reverse order, so `elements` would go before `ports`. Clearing the
    // ports here removes them while the elements and the terminal they deliver to still exist.
    ~Panel() override {
        terminal.Connected = false;
        ports.Clear();
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& e : elements) {
            visit(*e);
        }
    }
    // The list takes ownership, and the returned reference is good only while the port stays in
    // it. Call this before Connect, which connects the ports the list holds at that moment.
    TMqttPort& AddPort(uint16_t brokerPort, int qos) {
        auto port = std::make_unique<TMqttPort>(terminal);
        port->SetHost("127.0.0.1");
        port->SetPortText(std::to_string(brokerPort));
        port->SetQos(qos);
        return *static_cast<TMqttPort*>(ports.Add(std::move(port)));
    }
    bool Connect() {
        if (!ports.ConnectAll()) {
            return false;
        }
        // Set between ConnectAll and StartAll, so the terminal already counts as connected when
        // the ports start. If ConnectAll fails, the flag stays false and nothing is started.
        terminal.Connected = true;
        ports.StartAll();
        return true;
    }

    // Each atomic gets its own cache line, so polling `received` does not disturb writes to
    // `lastNs`. Both are declared before `elements`, whose objects hold references to them, and
    // therefore outlive them.
    alignas(64) std::atomic<long> received{0};
    alignas(64) std::atomic<long> lastNs{0};
    TTerminal terminal;
    TPortList ports;
    std::vector<std::unique_ptr<CountingElement>> elements;
};

// The first field of schedstat is the thread's time on the CPU in nanoseconds. The entry vanishes
// with the thread and the result is then 0, so read it before disconnecting the port.
long ThreadCpuNs(const std::string& tid) {
    std::ifstream schedstat("/proc/self/task/" + tid + "/schedstat");
    long ns = 0;
    return schedstat >> ns ? ns : 0;
}

// Compares the name in each task's comm file and keeps the highest thread id, normally the newest
// thread of that name. No match gives an empty string. Linux cuts comm to 15 characters, so a
// longer name would never match.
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

// A device that publishes, with libmosquitto's own network thread.
class Publisher {
  public:
    explicit Publisher(uint16_t port) {
        mosquitto_lib_init();
        client_ = mosquitto_new("bench-publisher", true, nullptr);
        mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        // 0 lifts the limit on unacknowledged QoS 1 messages, so waiting for acknowledgements does
        // not hold back the stream.
        mosquitto_max_inflight_messages_set(client_, 0);
        ok_ = mosquitto_connect(client_, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
              mosquitto_loop_start(client_) == MOSQ_ERR_SUCCESS;
    }
    ~Publisher() {
        // The disconnect must come first: loop_stop without force joins the network thread, which
        // ends only once the client has disconnected.
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    bool Ok() const { return ok_; }
    void Publish(const std::string& payload, int qos) {
        mosquitto_publish(client_, nullptr, kTopic, static_cast<int>(payload.size()),
                          payload.data(), qos, false);
    }
    // `count` messages of one command each, at `rate` per second (0: flat out).
    void Stream(long count, long rate, int qos) {
        const auto start = Clock::now();
        for (long i = 0; i < count; ++i) {
            if (rate > 0) {
                // Each send is timed from `start`, not from the previous send, so a late wake-up
                // does not delay the rest. At 2000 per second, message 3 is due at 3 * 1000000000
                // / 2000 = 1500000 ns, or 1.5 ms.
                std::this_thread::sleep_until(start +
                                              std::chrono::nanoseconds(i * 1000000000L / rate));
            }
            Publish("#5F12.3;", qos);
        }
    }

  private:
    mosquitto* client_ = nullptr;
    bool ok_ = false;
};

// The baseline: a subscriber that drives libmosquitto in one thread with mosquitto_loop, as the
// port does, and only counts the messages. CPU seconds of its thread per message.
double BareRead(Publisher& publisher, uint16_t port, long count, long rate, int qos) {
    std::atomic<long> received{0};
    std::atomic<bool> subscribed{false};
    double cpu = 0;
    std::thread reader([&] {
        // `received` is passed as the client's user pointer because the C callback below cannot
        // capture anything.
        mosquitto* c = mosquitto_new(nullptr, true, &received);
        mosquitto_int_option(c, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_message_callback_set(c, [](mosquitto*, void* counter, const mosquitto_message*) {
            auto* n = static_cast<std::atomic<long>*>(counter);
            n->store(n->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        });
        mosquitto_connect(c, "127.0.0.1", port, 30);
        mosquitto_subscribe(c, nullptr, "melvort/+/tx", qos);
        // Up to 20 passes of about 10 ms handle the connection and subscription answers before
        // `subscribed` lets the publisher start. Messages sent before the subscription stands
        // would not reach this client.
        for (int i = 0; i < 20; ++i) {
            mosquitto_loop(c, 10, 1);
        }
        subscribed = true;
        // Taken after the setup, so that connecting and subscribing do not count towards the cost
        // per message.
        const double start = bench::ThreadCpuSeconds();
        const auto deadline = Clock::now() + 60s;
        while (received.load() < count && Clock::now() < deadline) {
            mosquitto_loop(c, 100, 1);
        }
        cpu = bench::ThreadCpuSeconds() - start;
        mosquitto_disconnect(c);
        mosquitto_destroy(c);
    });
    while (!subscribed.load()) {
        std::this_thread::sleep_for(1ms);
    }
    publisher.Stream(count, rate, qos);
    reader.join();
    return cpu / static_cast<double>(count);
}

// The port: `count` messages into the panel. CPU seconds of its receive thread per message,
// and whether every message reached every reader.
double PortRead(Publisher& publisher, uint16_t brokerPort, long count, long rate, int qos,
                bool& complete) {
    Panel panel;
    TMqttPort& port = panel.AddPort(brokerPort, qos);
    if (!panel.Connect()) {
        std::printf("connect: %s\n", PortFailureText(port.Failure()).toStdString().c_str());
        complete = false;
        return 0;
    }
    // The receive thread is looked up by name once the panel is connected, and its CPU time so far
    // is subtracted later, which leaves start-up out of the result.
    const std::string tid = ThreadId("MqttRecv");
    const long before = ThreadCpuNs(tid);
    publisher.Stream(count, rate, qos);
    const auto deadline = Clock::now() + 60s;
    while (panel.received.load() < count * kReaders && Clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    const double cpu = static_cast<double>(ThreadCpuNs(tid) - before) / 1e9;
    // Exact equality, so duplicates fail a round just as losses do. For 4000 messages the count
    // must be 4000 * 100 = 400000.
    complete = panel.received.load() == count * kReaders;
    panel.ports.DisconnectAll();
    return cpu / static_cast<double>(count);
}

// Sorts its own copy, so the caller's order stays. An even number of values gives the upper middle
// one: {1, 2, 3, 4} yields 3. The vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The index is p times the size, capped at the last element: 2000 values at 0.99 give index 1980,
// and p = 1 gives 1999 instead of running past the end.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Unset and empty variables give the fallback, but text that is not a number gives 0 through atol.
long EnvLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

void BM_MqttCommandMessages(benchmark::State& state) {
    const long rate = state.range(0);
    const long count = rate * EnvLong("MELVORT_MQTT_SECONDS", 2);
    // At least one round, because Median needs a value to index.
    const long rounds = std::max(1L, EnvLong("MELVORT_MQTT_ROUNDS", 3));
    Broker broker;
    Publisher publisher(broker.Port());
    if (!broker.Ok() || !publisher.Ok()) {
        state.SkipWithError("no broker");
        return;
    }
    std::vector<double> ratios;
    std::vector<double> portNs;
    std::vector<double> bareNs;
    bool allDecoded = true;
    for (auto _ : state) {
        for (long r = 0; r < rounds; ++r) {
            // The baseline runs before and after the port, and the mean of both cancels steady
            // drift of the machine. With 1000 and 1200 ns around a port result of 1320 ns, the
            // ratio is 1320 / 1100 = 1.2.
            const double bareBefore = BareRead(publisher, broker.Port(), count, rate, 1);
            bool complete = false;
            const double port = PortRead(publisher, broker.Port(), count, rate, 1, complete);
            const double bareAfter = BareRead(publisher, broker.Port(), count, rate, 1);
            const double bare = (bareBefore + bareAfter) / 2;
            allDecoded = allDecoded && complete;
            portNs.push_back(port * 1e9);
            bareNs.push_back(bare * 1e9);
            ratios.push_back(bare > 0 ? port / bare : 0);
            std::printf("round %ld: port %.0f ns/message%s, bare subscriber %.0f ns; ratio %.2f\n",
                        r + 1, portNs.back(), complete ? "" : " (not all decoded)", bareNs.back(),
                        ratios.back());
            std::fflush(stdout);
        }
    }
    state.counters["cpu_ns_per_message"] = Median(portNs);
    state.counters["bare_cpu_ns_per_message"] = Median(bareNs);
    state.counters["cpu_ratio_median"] = Median(ratios);
    bench::SummaryLine("MQTT " + std::to_string(rate / 1000) + " k/s QoS 1, 100 readers: CPU/msg",
                       bench::Format("%.0f ns", Median(portNs)),
                       bench::Format("bare %.0f ns", Median(bareNs)),
                       bench::Format("%.2f", Median(ratios)), "0 lost, ratio <= 1.3",
                       allDecoded && Median(ratios) <= 1.3);
}
// One iteration is enough, since the body repeats its own rounds and takes the median.
BENCHMARK(BM_MqttCommandMessages)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One message at a time: from the publish call to the readers' value, on loopback.
void BM_MqttLatency(benchmark::State& state) {
    Broker broker;
    Publisher publisher(broker.Port());
    Panel panel;
    panel.AddPort(broker.Port(), 0);
    if (!broker.Ok() || !publisher.Ok() || !panel.Connect()) {
        state.SkipWithError("no broker");
        return;
    }
    std::vector<double> us;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const long before = panel.received.load();
            const auto sent = Clock::now();
            publisher.Publish("#5F" + std::to_string(i) + ";", 0);
            const auto deadline = sent + 1s;
            while (panel.received.load() < before + kReaders && Clock::now() < deadline) {
            }
            // The end time comes from the reader's own stamp, so the moment at which the loop
            // above notices the count does not enter the latency.
            const auto arrived = Clock::time_point(Clock::duration(panel.lastNs.load()));
            us.push_back(std::chrono::duration<double, std::micro>(arrived - sent).count());
            std::this_thread::sleep_for(200us);
        }
    }
    state.counters["median_us"] = Median(us);
    state.counters["p99_us"] = Percentile(us, 0.99);
    bench::SummaryLine("MQTT publish -> channel value, loopback",
                       bench::Format("median %.0f us", Median(us)),
                       bench::Format("p99 %.0f us", Percentile(us, 0.99)), "-", "median <= 1 ms",
                       Median(us) <= 1000);
    panel.ports.DisconnectAll();
}
BENCHMARK(BM_MqttLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// A publisher that sends flat out at QoS 0: the messages per second the panel takes, counted
// from its first message to its last; what it does not take waits in the broker.
void BM_MqttMostAPanelTakes(benchmark::State& state) {
    const long count = EnvLong("MELVORT_MQTT_FLOOD", 200000);
    Broker broker;
    Publisher publisher(broker.Port());
    Panel panel;
    panel.AddPort(broker.Port(), 0);
    if (!broker.Ok() || !publisher.Ok() || !panel.Connect()) {
        state.SkipWithError("no broker");
        return;
    }
    double perSecond = 0;
    double published = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        publisher.Stream(count, 0, 0);
        // This covers only the time the publish calls took, not delivery to the panel.
        published = static_cast<double>(count) /
                    std::chrono::duration<double>(Clock::now() - start).count();
        const auto deadline = Clock::now() + 60s;
        // -1 cannot equal a count, so the loop gets its first pass. After that it stops as soon as
        // 100 ms bring no new value, so lost QoS 0 messages do not cost the full 60 seconds.
        long last = -1;
        while (panel.received.load() < count * kReaders && Clock::now() < deadline &&
               panel.received.load() != last) {
            last = panel.received.load();
            std::this_thread::sleep_for(100ms);
        }
        // Ends at the last value's stamp, which keeps the idle wait of the loop above out of the
        // rate. 19000000 values are 190000 messages; over 1.9 s that makes 100000 per second.
        const double seconds = std::chrono::duration<double>(
                                   Clock::time_point(Clock::duration(panel.lastNs.load())) - start)
                                   .count();
        perSecond = static_cast<double>(panel.received.load() / kReaders) / seconds;
        std::printf("published %.0f/s, panel took %ld of %ld at %.0f/s\n", published,
                    panel.received.load() / kReaders, count, perSecond);
    }
    state.counters["messages_per_second"] = perSecond;
    bench::SummaryLine("MQTT flat-out QoS 0, 100 readers: panel takes",
                       bench::Format("%.0f msg/s", perSecond),
                       bench::Format("sent %.0f/s", published), "-", "measured", true);
    panel.ports.DisconnectAll();
}
BENCHMARK(BM_MqttMostAPanelTakes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvort

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
