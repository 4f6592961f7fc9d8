/*
 * Gives tests a private MQTT broker process and a client to exercise it with. Building the broker
 * makes a temporary folder, fills it with keys, certificates and a password file, then picks
 * ports, writes the configuration and starts the process. The result is held in a flag the test
 * reads before using the ports. The client shares its message list and a count of subscription
 * answers between libmosquitto's network thread and the test thread, under one mutex. Tests
 * subscribe first, then publish, then wait for a total number of messages.
 */
#pragma once

// A Mosquitto broker of the test's own, on free loopback ports, and a device that talks to it
// through libmosquitto. The broker runs as a child process with a configuration the fixture
// writes: an open listener, one that wants a user name and password, and a TLS listener
// whose certificate a CA made here with openssl has signed.

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "support/ChildProgram.h"

namespace melvort::testing {

// Binding with port 0 lets the system pick a free port, and getsockname reads back which one. The
// socket is closed before returning, so the number is not reserved for the caller.
inline uint16_t FreeTcpPort() {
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

// Tests only the TCP handshake and closes at once; no MQTT or TLS is spoken, so one check fits all
// three listeners.
inline bool AcceptsConnections(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Runs a program to its end; true when it exited with 0.
inline bool RunToEnd(const QString& program, const QStringList& arguments) {
    TChildProgram child;
    if (!child.Start(program, arguments)) {
        return false;
    }
    // Bounds a helper that hangs: one still running after 30 seconds gives false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (child.Running() && std::chrono::steady_clock::now() < deadline) {
        child.ReadOutput(20);
    }
    return !child.Running();
}

class MqttBroker {
  public:
    static constexpr const char* kUser = "sensor";
    static constexpr const char* kPassword = "geheim-42";

    MqttBroker() {
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/melvort-mqttXXXXXX";
        if (::mkdtemp(dir) == nullptr) {
            return;
        }
        dir_ = dir;
        if (!MakeCertificates() || !MakePasswordFile()) {
            return;
        }
        // A port found free may be taken by another test's connection before the broker binds
        // it, when tests run side by side: then the broker ends at once, and new ports are
        // tried.
        for (int attempt = 0; attempt < kStartAttempts && !ok_; ++attempt) {
            open_ = FreeTcpPort();
            login_ = FreeTcpPort();
            tls_ = FreeTcpPort();
            // The configuration holds the port numbers, so it is written anew for each attempt,
            // while the certificates and password file are made once.
            ok_ = WriteConfig() && Start();
            if (!ok_) {
                // Start can also fail with the process alive but not yet listening, so it is ended
                // before the next attempt.
                Stop();
            }
        }
    }
    ~MqttBroker() {
        Stop();
        QDir(QString::fromStdString(dir_)).removeRecursively();
    }
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    bool Ok() const { return ok_; }
    uint16_t OpenPort() const { return open_; }
    uint16_t LoginPort() const { return login_; }
    uint16_t TlsPort() const { return tls_; }
    std::string CaFile() const { return dir_ + "/ca.crt"; }
    // A CA that signed nothing the broker shows.
    std::string OtherCaFile() const { return dir_ + "/other.crt"; }
    std::string Dir() const { return dir_; }

    // Also usable after Stop to bring the broker back with the same ports and files. Persistence
    // is off, so retained messages and sessions do not survive that.
    bool Start() {
        if (!broker_.Start(QStringLiteral("/usr/sbin/mosquitto"),
                           {QStringLiteral("-c"), QString::fromStdString(dir_ + "/broker.conf")})) {
            return false;
        }
        // An early exit ends the wait too, so a failed bind costs no ten seconds.
        WaitUntil([&] { return !broker_.Running() || Listening(); }, 10000ms);
        // The wait ends on either outcome, so both are checked again. Listening alone is not
        // enough: another process holding the ports could be answering.
        return broker_.Running() && Listening();
    }
    void Stop() { broker_.Kill(); }

  private:
    static constexpr int kStartAttempts = 5;

    bool Listening() const {
        return AcceptsConnections(open_) && AcceptsConnections(login_) && AcceptsConnections(tls_);
    }
    bool Openssl(const QStringList& arguments) {
        return RunToEnd(QStringLiteral("/usr/bin/openssl"), arguments);
    }
    QString Path(const char* name) const { return QString::fromStdString(dir_ + "/" + name); }

    bool MakeCertificates() {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before openssl reads it. The names let a client that verifies the host connect by
        // localhost or 127.0.0.1.
        std::ofstream(dir_ + "/ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        // With -nodes the keys are stored unencrypted, so nothing asks for a passphrase.
        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        // The order matters: the last step signs server.csr with ca.key, both written by earlier
        // steps.
        return Openssl(QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", Path("ca.key"), "-out", Path("ca.crt"), "-days", "2",
                                   "-subj", "/CN=Melvort Test CA"}) &&
               Openssl(QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", Path("other.key"), "-out", Path("other.crt"), "-days",
                                   "2", "-subj", "/CN=Someone Else"}) &&
               Openssl(QStringList{"req"} + ec +
                       QStringList{"-keyout", Path("server.key"), "-out", Path("server.csr"),
                                   "-subj", "/CN=localhost"}) &&
               Openssl({"x509", "-req", "-in", Path("server.csr"), "-CA", Path("ca.crt"), "-CAkey",
                        Path("ca.key"), "-CAcreateserial", "-out", Path("server.crt"), "-days", "2",
                        "-extfile", Path("ext.cnf")});
    }
    bool MakePasswordFile() {
        // Without -c, mosquitto_passwd updates an existing file, so an empty one is made first.
        std::ofstream(dir_ + "/passwords").flush();
        return RunToEnd(QStringLiteral("/usr/bin/mosquitto_passwd"),
                        {"-b", Path("passwords"), kUser, kPassword});
    }
    bool WriteConfig() {
        // With per_listener_settings, the access lines belong to the listener line before them.
        // Moving one changes which port it governs.
        std::ofstream conf(dir_ + "/broker.conf");
        // As root the broker would switch to its own user, which may not read this folder.
        conf << "user root\n"
             << "per_listener_settings true\n"
             << "persistence false\n"
             << "log_dest none\n"
             << "listener " << open_ << " 127.0.0.1\n"
             << "allow_anonymous true\n"
             << "listener " << login_ << " 127.0.0.1\n"
             << "allow_anonymous false\n"
             << "password_file " << dir_ << "/passwords\n"
             << "listener " << tls_ << " 127.0.0.1\n"
             << "allow_anonymous true\n"
             << "cafile " << dir_ << "/ca.crt\n"
             << "certfile " << dir_ << "/server.crt\n"
             << "keyfile " << dir_ << "/server.key\n";
        return conf.good();
    }

    std::string dir_;
    uint16_t open_ = 0;
    uint16_t login_ = 0;
    uint16_t tls_ = 0;
    bool ok_ = false;
    TChildProgram broker_;
};

// A device on the broker: libmosquitto with its own network thread, collecting what arrives
// on its subscriptions.
class MqttDevice {
  public:
    struct Message {
        std::string Topic;
        std::string Payload;
        // Set when the broker delivers a stored message to a new subscription, clear for one
        // passed on live.
        bool Retain = false;
    };

    // Sets no login and no TLS, so it suits the open listener. Devices connected at the same time
    // need different ids, since a broker drops the older client when an id is reused.
    explicit MqttDevice(uint16_t port, const std::string& id = "test-device") {
        mosquitto_lib_init();
        client_ = mosquitto_new(id.c_str(), true, this);
        mosquitto_message_callback_set(
            client_, [](mosquitto*, void* self, const mosquitto_message* m) {
                auto* d = static_cast<MqttDevice*>(self);
                std::lock_guard lock(d->lock_);
                // Copied here because libmosquitto frees the message after the callback. The
                // explicit length keeps payloads with zero bytes whole.
                d->messages_.push_back({m->topic,
                                        std::string(static_cast<const char*>(m->payload),
                                                    static_cast<size_t>(m->payloadlen)),
                                        m->retain});
            });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            auto* d = static_cast<MqttDevice*>(self);
            std::lock_guard lock(d->lock_);
            ++d->subscribed_;
        });
        // Callbacks are set before the network thread starts. Success means the TCP connection
        // stands and the thread runs; the broker's reply to the login arrives later, on that
        // thread.
        connected_ = mosquitto_connect(client_, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
                     mosquitto_loop_start(client_) == MOSQ_ERR_SUCCESS;
    }
    ~MqttDevice() {
        mosquitto_disconnect(client_);
        // Without force, this waits for the thread to end, which needs the disconnect before it.
        // Afterwards no callback can reach this object.
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    MqttDevice(const MqttDevice&) = delete;
    MqttDevice& operator=(const MqttDevice&) = delete;

    bool Ok() const { return connected_; }

    // Subscribes and waits for the broker's answer.
    bool Subscribe(const std::string& filter) {
        int before = 0;
        {
            std::lock_guard lock(lock_);
            // Taken before sending, since the answer may arrive before the wait begins: with 1
            // counted so far, the wait ends at 2. Overlapping calls would count each other's
            // answers, so subscribe from one thread at a time.
            before = subscribed_;
        }
        if (mosquitto_subscribe(client_, nullptr, filter.c_str(), 1) != MOSQ_ERR_SUCCESS) {
            return false;
        }
        return WaitUntil([&] {
            std::lock_guard lock(lock_);
            return subscribed_ > before;
        });
    }
    bool Publish(const std::string& topic, std::string_view payload, bool retain = false,
                 int qos = 1) {
        // Success means libmosquitto took the message, not that the broker has confirmed it.
        return mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                 payload.data(), qos, retain) == MOSQ_ERR_SUCCESS;
    }
    std::vector<Message> Messages() {
        std::lock_guard lock(lock_);
        return messages_;
    }
    // Waits until `count` messages have come.
    bool AwaitMessages(size_t count) {
        // The list is never emptied, so `count` is the total since construction: after two
        // messages, waiting for one more takes 3.
        return WaitUntil([&] { return Messages().size() >= count; });
    }

  private:
    mosquitto* client_ = nullptr;
    bool connected_ = false;
    // Guards messages_ and subscribed_, which the network thread changes.
    std::mutex lock_;
    std::vector<Message> messages_;
    int subscribed_ = 0;
};

}  // namespace melvort::testing
