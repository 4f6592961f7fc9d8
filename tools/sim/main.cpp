// melvort-sim: plays a device for the Melvort panel, over UDP, over TCP, through an MQTT
// broker or on a pseudo-terminal.
// Sends signals, strings and console text at a fixed rate, prints every command it
// receives, and can flood the panel for benchmarks.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "Flood.h"
#include "Link.h"
#include "MqttLink.h"
#include "Signals.h"

namespace {

// Turns the command line into an Options value, opens one transport behind the sim::Link interface
// and then either floods or runs a tick timer. Parse checks the options before a link exists, and
// main does the rest in a fixed order: open, place the symbolic link, print the description, then
// send. A flood returns from main without entering the event loop. In the other mode the timer and
// the receive callbacks share the loop of app.exec() and the locals of main, which they capture by
// reference. Errors found here end the process through Fail.
constexpr const char* kDescription = R"(Plays a device for the Melvort panel.

Every tick it sends one command per --signal and --string and the --console text, as one
datagram over UDP or as bytes on a TCP stream or the pseudo-terminal. Numbers use "." as the separator.
Every command it receives is printed on its own line on standard output.

UDP pairing with the defaults: configure a UDP port of the panel with
  Eigene Adresse 127.0.0.1 / 15005   (the panel binds this)
  Gegenstelle    127.0.0.1 / 15006   (the simulator binds this)
The simulator binds 127.0.0.1:15006 and sends to 127.0.0.1:15005.

With --pty the simulator creates a pseudo-terminal and prints its path (for example
/dev/pts/3) as the first line of its output; enter that path as the port of a serial
interface of the panel. Baud rate and the other line settings do not matter there.
With --pty-link PATH it also makes PATH a symbolic link to that pseudo-terminal, replacing
a link that is there: a panel given PATH as its port finds the simulator again after a
restart, as it finds a USB adapter that was plugged in again.

With --tcp-listen PORT the simulator is a device that listens, as a board with a WiFi bridge
does: it listens on --local-ip (default 127.0.0.1) and PORT; give a TCP client port of the
panel that address and port. One panel at a time; a new connection replaces the old one.
With --tcp-connect HOST:PORT it is a device that connects to a TCP server port of the panel
(for example 127.0.0.1:15010); it tries once a second until the panel listens, and again
when the panel closes the connection. Flooding over TCP waits for the connection first.

With --mqtt HOST:PORT it is a device on an MQTT broker: it publishes its commands on --topic
(default melvort/sim/tx, which the panel's default command topics melvort/+/tx take in) and
prints the commands the panel publishes on --rx-topic (default melvort/device/rx). With
--value-topics it publishes each signal and string as a plain value on a topic of its own,
--value-prefix and the channel (melvort/sim/value/5), as a Tasmota-like device does; map them in
the panel's "Werte-Themen" ("melvort/sim/value/5 5"), and it prints "TOPIC VALUE" for each value the
panel publishes under that prefix.

Examples:
  melvort-sim --signal 5:sine:2 --signal 6:counter --rate 20
  melvort-sim --pty --string 25:Hallo --console "Hallo\nWelt" --rate 1
  melvort-sim --pty-link /tmp/melvort-device --signal 5:sine:2 --rate 20
  melvort-sim --tcp-listen 2323 --signal 5:sine:2 --console "Hallo\n"
  melvort-sim --tcp-connect 127.0.0.1:15010 --signal 6:counter --timestamps
  melvort-sim --mqtt localhost:1883 --signal 5:sine:2 --string 7:Hallo
  melvort-sim --mqtt localhost:1883 --value-topics --signal 5:sine:2 --signal 6:ramp:5
  melvort-sim --flood 1000000 --signal 100:counter --batch 10
  melvort-sim --rate-cmds 100000 --flood 6000000 --signal 100:counter
  melvort-sim --rate-cmds 500000 --flood 30000000 --signal 100:counter --threads 2)";

// Filled once by Parse and constant afterwards. At most one of pty, tcpListen, tcpHost and
// mqttHost selects a transport; when none does, main uses UDP. A value above 0 in flood or
// rateCmds selects the flood instead of the tick timer.
struct Options {
    bool pty = false;
    QString ptyLink;     // empty: none
    int tcpListen = -1;  // the port, or -1: none
    QString tcpHost;     // of --tcp-connect; empty: none
    quint16 tcpPort = 0;
    QString mqttHost;  // of --mqtt; empty: none
    quint16 mqttPort = 1883;
    QString topic;
    QString rxTopic;
    bool valueTopics = false;
    QString valuePrefix;
    QString user;
    QHostAddress localIp;
    // Parse overwrites this from the default string in its option table, as it does remotePort,
    // rate, count, batch and threads. To change such a default, change the table; the initializer
    // alone has no effect.
    quint16 localPort = 15006;
    QHostAddress remoteIp;
    quint16 remotePort = 15005;
    // Kept in command-line order, which is also the sending order; a channel given twice is sent
    // twice per tick.
    std::vector<sim::Signal> channels;
    std::vector<std::pair<int, QString>> strings;
    QString console;
    // Separate from the text, so that the option being given, and not what the text holds, decides
    // whether console output is sent.
    bool hasConsole = false;
    double rate = 10;
    long count = 0;  // 0: forever
    long flood = 0;
    double rateCmds = 0;  // 0: no exact-rate flood
    int batch = 1;
    int threads = 1;
    bool quiet = false;
    bool timestamps = false;
};

// Exits with status 2 for bad options and for failures while opening or connecting. std::exit does
// not unwind the stack, so locals of main such as the link are not destroyed on this path. The
// noreturn attribute lets callers go on without a return value after the call.
[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "melvort-sim: %s\n", qPrintable(message));
    std::exit(2);
}

// Takes a literal address as it is and asks the resolver only for other text. The lookup blocks,
// which is acceptable only because it happens before the event loop runs. When a name has several
// addresses, the first one in the resolver's order is used.
QHostAddress Address(const QString& text) {
    QHostAddress a;
    if (a.setAddress(text)) {
        return a;
    }
    const QList<QHostAddress> found = QHostInfo::fromName(text).addresses();
    if (found.isEmpty()) {
        Fail(QStringLiteral("cannot resolve ") + text);
    }
    return found.front();
}

// Accepts 0 to 65535. The range is checked on the wider uint before the cast, since 65536 would
// otherwise wrap to 0.
quint16 PortNumber(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port > 65535) {
        Fail(QStringLiteral("not a port number: ") + text);
    }
    return static_cast<quint16>(port);
}

// Reads and checks everything in one pass and ends the process at the first problem, so main gets
// only values that passed these checks. The application object must exist before, as the parser
// takes its arguments from it.
Options Parse(const QCoreApplication& app) {
    QCommandLineParser p;
    // The text is decoded as Latin-1, so it has to stay plain ASCII; a UTF-8 umlaut would show up
    // as two wrong characters.
    p.setApplicationDescription(QString::fromLatin1(kDescription));
    p.addHelpOption();
    p.addOptions({
        {"pty", "Play a serial device on a new pseudo-terminal instead of UDP."},
        {"pty-link",
         "Like --pty, and make PATH a symbolic link to the pseudo-terminal (a link already "
         "there is replaced).",
         "PATH"},
        {"tcp-listen",
         "Play a device that listens for the panel's TCP client on PORT (at --local-ip).", "PORT"},
        {"tcp-connect", "Play a device that connects to the panel's TCP server.", "HOST:PORT"},
        {"mqtt", "Play a device on the MQTT broker at HOST:PORT.", "HOST:PORT"},
        {"topic", "Topic the simulator publishes its commands on (MQTT).", "topic",
         "melvort/sim/tx"},
        {"rx-topic", "Topic of the panel's commands, which the simulator prints (MQTT).", "topic",
         "melvort/device/rx"},
        {"value-topics",
         "Publish each signal and string as a plain value on its own topic, the prefix and "
         "the channel (MQTT)."},
        {"value-prefix", "Prefix of the value topics (MQTT).", "prefix", "melvort/sim/value/"},
        {"user",
         "User name at the broker (MQTT); the password is read from the environment "
         "variable MELVORT_SIM_PASSWORD.",
         "name"},
        {"local-ip", "Address the simulator binds (UDP, --tcp-listen).", "addr", "127.0.0.1"},
        {"local-port", "Port the simulator binds (UDP).", "port", "15006"},
        {"remote-ip", "Address of the panel (UDP).", "addr", "127.0.0.1"},
        {"remote-port", "Port of the panel (UDP).", "port", "15005"},
        {"signal",
         "Send a signal on a channel at every tick; repeatable. KIND is sine, ramp, square, "
         "random or counter; PERIOD in seconds (default 1), AMPLITUDE (default 1).",
         "CH:KIND[:PERIOD[:AMPLITUDE]]"},
        {"string", "Send a string on a channel at every tick; repeatable.", "CH:TEXT"},
        {"console",
         "Send console text on channel 0 at every tick; a backslash followed by n breaks the "
         "line on the panel's console.",
         "text"},
        {"rate", "Ticks per second (default 10).", "hz", "10"},
        {"count", "Stop after this many ticks (default: run until interrupted).", "n", "0"},
        {"flood",
         "Send n number commands as fast as possible on the --signal channels (channel 100 "
         "if none), values counting up, then print the rate and exit.",
         "n"},
        {"rate-cmds",
         "Send number commands like --flood, but exactly n per second (token bucket); with "
         "--flood for that many commands, else until interrupted. Prints the rate at the end.",
         "n"},
        {"batch", "Commands per datagram or write when flooding (default 1).", "k", "1"},
        {"threads",
         "Sending threads when flooding over UDP (default 1); each sends its share of the "
         "commands and of the rate.",
         "n", "1"},
        {"quiet", "Do not print received commands."},
        {"timestamps",
         "Print each received command after the seconds since the start, to the millisecond "
         "(\"12.345 #7F8;\")."},
    });
    // Ends the process by itself after --help or on an unknown option, so the code below sees only
    // known options.
    p.process(app);

    Options o;
    o.ptyLink = p.value("pty-link");
    // --pty-link alone is enough to select the pseudo-terminal.
    o.pty = p.isSet("pty") || !o.ptyLink.isEmpty();
    if (p.isSet("tcp-listen")) {
        o.tcpListen = PortNumber(p.value("tcp-listen"));
    }
    if (p.isSet("tcp-connect")) {
        const QString target = p.value("tcp-connect");
        // Splits at the last colon, so that a host containing colons stays whole: "::1:15010"
        // gives host "::1" and port 15010. A missing colon (-1) and an empty host (0) are both
        // refused by the check below.
        const qsizetype colon = target.lastIndexOf(u':');
        if (colon <= 0) {
            Fail("--tcp-connect needs HOST:PORT");
        }
        o.tcpHost = target.left(colon);
        o.tcpPort = PortNumber(target.mid(colon + 1));
    }
    if (p.isSet("mqtt")) {
        const QString target = p.value("mqtt");
        const qsizetype colon = target.lastIndexOf(u':');
        if (colon <= 0) {
            Fail("--mqtt needs HOST:PORT");
        }
        o.mqttHost = target.left(colon);
        o.mqttPort = PortNumber(target.mid(colon + 1));
    }
    o.topic = p.value("topic");
    o.rxTopic = p.value("rx-topic");
    o.valueTopics = p.isSet("value-topics");
    o.valuePrefix = p.value("value-prefix");
    o.user = p.value("user");
    // Adds up the chosen transports as 0 or 1 each: --pty with --mqtt gives 2 and is refused, none
    // gives 0 and means UDP. A new transport has to be added here, in the --threads check and in
    // main's selection.
    if (int(o.pty) + int(o.tcpListen >= 0) + int(!o.tcpHost.isEmpty()) +
            int(!o.mqttHost.isEmpty()) >
        1) {
        Fail("--pty, --tcp-listen, --tcp-connect and --mqtt exclude each other");
    }
    if (o.valueTopics && o.mqttHost.isEmpty()) {
        Fail("--value-topics needs --mqtt");
    }
    o.localIp = Address(p.value("local-ip"));
    o.localPort = PortNumber(p.value("local-port"));
    o.remoteIp = Address(p.value("remote-ip"));
    o.remotePort = PortNumber(p.value("remote-port"));
    QString error;
    for (const QString& s : p.values("signal")) {
        sim::Signal signal;
        if (!sim::ParseSignal(s, signal, error)) {
            Fail(error);
        }
        o.channels.push_back(signal);
    }
    for (const QString& s : p.values("string")) {
        int channel = 0;
        QString text;
        if (!sim::ParseString(s, channel, text, error)) {
            Fail(error);
        }
        o.strings.emplace_back(channel, text);
    }
    o.hasConsole = p.isSet("console");
    o.console = p.value("console");
    // Shared by the conversions below; each one overwrites it, so it must be tested before the
    // next conversion.
    bool ok = false;
    o.rate = p.value("rate").toDouble(&ok);
    if (!ok || o.rate <= 0 || o.rate > 100000) {
        Fail("--rate must be a number above 0");
    }
    o.count = p.value("count").toLong(&ok);
    if (!ok || o.count < 0) {
        Fail("--count must be 0 or more");
    }
    // This option has no default string, so it is converted only when given; otherwise flood stays
    // 0, which means no flood. The same holds for --rate-cmds.
    if (p.isSet("flood")) {
        o.flood = p.value("flood").toLong(&ok);
        if (!ok || o.flood <= 0) {
            Fail("--flood needs a positive number");
        }
    }
    if (p.isSet("rate-cmds")) {
        o.rateCmds = p.value("rate-cmds").toDouble(&ok);
        if (!ok || o.rateCmds <= 0 || o.rateCmds > 1e8) {
            Fail("--rate-cmds needs a positive number of commands per second");
        }
    }
    o.batch = p.value("batch").toInt(&ok);
    if (!ok || o.batch < 1) {
        Fail("--batch must be 1 or more");
    }
    o.threads = p.value("threads").toInt(&ok);
    if (!ok || o.threads < 1 || o.threads > 64) {
        Fail("--threads must be 1 to 64");
    }
    // UDP datagrams are independent, so several threads may send them at once. On a byte stream,
    // writes from different threads could mix in the middle of a command.
    if (o.threads > 1 &&
        (o.pty || o.tcpListen >= 0 || !o.tcpHost.isEmpty() || !o.mqttHost.isEmpty())) {
        Fail("--threads works over UDP only: a serial line or TCP carries one byte stream");
    }
    o.quiet = p.isSet("quiet");
    o.timestamps = p.isSet("timestamps");
    return o;
}

// Sends counting commands round-robin on the channels, `batch` per send, and prints the
// rate reached.
void Flood(sim::Link& link, const Options& o) {
    sim::FloodPlan plan;
    for (const auto& s : o.channels) {
        plan.channels.push_back(s.channel);
    }
    if (plan.channels.empty()) {
        plan.channels.push_back(100);
    }
    // Stays 0 when only --rate-cmds was given, the case the help text describes as running until
    // interrupted.
    plan.total = o.flood;
    plan.batch = o.batch;
    plan.commandsPerSecond = o.rateCmds;
    plan.threads = o.threads;
    const sim::FloodResult r = sim::Flood(link, plan);
    // The lower bound keeps the division below defined when the measured time is 0. For example,
    // 1000000 commands in 2.5 s print as 400000 commands/s.
    const double seconds = std::max(r.seconds, 1e-9);
    // Goes to stderr, so standard output carries only the link's description during a flood.
    std::fprintf(stderr, "melvort-sim: flooded %ld commands in %.3f s (%.0f commands/s)\n",
                 r.commands, seconds, static_cast<double>(r.commands) / seconds);
}

// Makes `path` a symbolic link to `target`; a link that is there is replaced, anything else
// is left alone.
void PointLink(const QString& path, const QString& target) {
    const QFileInfo existing(path);
    // Must be tested before exists(), which follows the link and returns false when its target is
    // gone, as with a link left over from an earlier run whose pseudo-terminal has vanished.
    // Removing the path deletes the link itself, not what it points to.
    if (existing.isSymLink()) {
        QFile::remove(path);
    } else if (existing.exists()) {
        Fail(path + QStringLiteral(" exists and is no symbolic link"));
    }
    // The first argument is what the link points to, the second is where it is created. Nothing
    // here removes the link at exit; the next run replaces it.
    if (!QFile::link(target, path)) {
        Fail(QStringLiteral("cannot create the link ") + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the link, because the sockets' notifiers and timers need it, and so destroyed
    // after it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("melvort-sim");
    const Options o = Parse(app);

    std::unique_ptr<sim::Link> link;
    if (o.pty) {
        link = std::make_unique<sim::PtyLink>();
    } else if (o.tcpListen >= 0) {
        link = std::make_unique<sim::TcpListenLink>(o.localIp, static_cast<quint16>(o.tcpListen));
    } else if (!o.tcpHost.isEmpty()) {
        link = std::make_unique<sim::TcpConnectLink>(o.tcpHost, o.tcpPort);
    } else if (!o.mqttHost.isEmpty()) {
        sim::MqttLink::Settings m;
        m.Host = o.mqttHost;
        m.Port = o.mqttPort;
        m.Topic = o.topic;
        m.ReceiveTopic = o.rxTopic;
        m.ValueTopics = o.valueTopics;
        m.ValuePrefix = o.valuePrefix;
        m.User = o.user;
        // Taken from the environment, so it does not show in the process's argument list.
        // MqttLink::Open passes it on only when a user name is set.
        m.Password = qEnvironmentVariable("MELVORT_SIM_PASSWORD");
        link = std::make_unique<sim::MqttLink>(m);
    } else {
        link = std::make_unique<sim::UdpLink>(o.localIp, o.localPort, o.remoteIp, o.remotePort);
    }
    QString error;
    if (!link->Open(error)) {
        Fail(error);
    }
    // A --pty-link path implies a PtyLink, whose Describe() is the bare slave path and can serve
    // as the link target. This comes before the path is printed, so whoever waits for that line
    // finds the link in place.
    if (!o.ptyLink.isEmpty()) {
        PointLink(o.ptyLink, link->Describe());
    }
    std::printf("%s\n", qPrintable(link->Describe()));
    // Standard output is normally block-buffered when it goes to a pipe or file, so without the
    // flush a script reading the path would wait for it.
    std::fflush(stdout);

    if (o.flood > 0 || o.rateCmds > 0) {
        constexpr int kWaitForPanelMs = 60000;
        // UdpLink and PtyLink do not override this and return true at once; the TCP links wait
        // here for their peer.
        if (!link->WaitConnected(kWaitForPanelMs)) {
            Fail("no panel connected within a minute");
        }
        Flood(*link, o);
        // Returns before the receive handlers are set, so received commands are not printed during
        // a flood.
        return 0;
    }

    // Received commands: each datagram is framed by itself, the serial stream continues.
    sim::CommandFramer framer;
    // Timestamps count from here, after the link has opened, and not from the start of the
    // process.
    QElapsedTimer started;
    started.start();
    link->OnReceive = [&](const QByteArray& bytes, bool datagram) {
        for (const QByteArray& command : framer.Feed(bytes)) {
            if (o.quiet) {
                continue;
            }
            if (o.timestamps) {
                const qint64 ms = started.elapsed();
                // Splits milliseconds into seconds and a zero-padded rest: 12345 prints as 12.345,
                // and 7 as 0.007.
                std::printf("%lld.%03lld %s\n", ms / 1000, ms % 1000, command.constData());
            } else {
                std::printf("%s\n", command.constData());
            }
        }
        // Drops an incomplete command at the end of a datagram. Without this, "#5F1" in one
        // datagram and "2;" in the next would join to "#5F12;", which is right only for a byte
        // stream.
        if (datagram) {
            framer.Reset();
        }
        std::fflush(stdout);
    };

    // Null for the other transports. The pointer does not own the object; link does.
    auto* mqtt = dynamic_cast<sim::MqttLink*>(link.get());
    if (mqtt != nullptr) {
        // Gets only messages under the value prefix while value topics are on; other MQTT messages
        // still go to OnReceive. These lines carry no time, even with --timestamps.
        mqtt->OnValue = [&](const QByteArray& topic, const QByteArray& value) {
            if (!o.quiet) {
                std::printf("%s %s\n", topic.constData(), value.constData());
                std::fflush(stdout);
            }
        };
    }
    const bool plainValues = mqtt != nullptr && mqtt->ValueTopics();

    // The fixed seed makes random signals repeat the same sequence in every run with the same
    // options.
    std::mt19937 random(12345);
    long tick = 0;
    QTimer timer;
    // Qt's default coarse timer may be off by about 5 percent, which would show in the tick rate.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (plainValues) {
            for (const auto& s : o.channels) {
                // Publishes the bare number, without the "#5F" and ";" of a command: 1.5 on
                // channel 5 goes out as "1.5" on the value prefix followed by 5.
                mqtt->SendValue(
                    s.channel,
                    QString::number(sim::SignalValue(s, tick, o.rate, random), 'g', 15).toLatin1());
            }
            for (const auto& [channel, text] : o.strings) {
                mqtt->SendValue(channel, text.toUtf8());
            }
        }
        QByteArray out;
        // Empty with plain values, since those signals have already gone out above; computing them
        // again could also draw from the random generator twice in one tick.
        for (const auto& s : plainValues ? std::vector<sim::Signal>() : o.channels) {
            out += sim::NumberCommand(s.channel, sim::SignalValue(s, tick, o.rate, random));
        }
        for (const auto& [channel, text] : o.strings) {
            if (!plainValues) {
                out += sim::StringCommand(channel, text);
            }
        }
        if (o.hasConsole) {
            // The console has no value topic, so even with --value-topics it goes out as a command
            // on channel 0 through Send.
            out += sim::StringCommand(0, o.console);
        }
        // One Send carries the whole tick, for example "#5F1.5;#25SHallo;". With nothing to send,
        // the simulator only listens, but its ticks still count.
        if (!out.isEmpty()) {
            link->Send(out);
        }
        // Counted after sending, so the first tick is number 0, and --count 3 sends ticks 0, 1 and
        // 2.
        ++tick;
        if (o.count > 0 && tick >= o.count) {
            // Let what was sent leave, and answers arrive, before ending.
            QTimer::singleShot(200, &app, &QCoreApplication::quit);
            // Stops further ticks while the event loop keeps running until the delayed quit, so
            // late answers are still printed.
            timer.stop();
        }
    });
    // Whole milliseconds: a rate of 20 gives 50. The minimum of 1 avoids an interval of 0, which
    // would fire on every pass of the event loop. The first tick comes one interval after the
    // start.
    timer.start(std::max(1, static_cast<int>(1000.0 / o.rate)));
    return app.exec();
}
