#pragma once

// Devices for the port tests: a pseudo-terminal pair plays a serial device, a loopback UDP
// socket plays a network device. And a small panel: channel core, fake elements, port list.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Fakes.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/DevicePort.h"
#include "wording/PortFailureText.h"

namespace melvort::testing {

using namespace std::chrono_literals;

// What the user reads for the port's last failure.
inline std::string FailureWords(const TDevicePort& port) {
    return PortFailureText(port.Failure()).toStdString();
}

// Polls `condition` until it holds or `limit` has passed; generous limits, so slow
// sanitizer builds pass while a broken port still fails.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The device end of a serial line: the master of a pseudo-terminal pair. The port opens the
// slave by its path.
class Pty {
  public:
    Pty() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            path_ = name;
            termios t{};
            ::tcgetattr(slave_, &t);
            ::cfmakeraw(&t);  // no echo, no line editing until the port configures it
            ::tcsetattr(slave_, TCSANOW, &t);
        }
    }
    ~Pty() {
        CloseMaster();
        if (slave_ >= 0) {
            ::close(slave_);
        }
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return master_ >= 0; }
    const std::string& Path() const { return path_; }
    int Slave() const { return slave_; }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }
    // Reads whatever arrives until `size` bytes are there or `limit` has passed.
    std::string Read(size_t size, std::chrono::milliseconds limit = 5000ms) {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (out.size() < size && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                out.append(buffer, static_cast<size_t>(n));
            }
        }
        return out;
    }
    void CloseMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// A serial device under a fixed name, as a USB adapter keeps its name across replugging: a
// symbolic link in a temporary folder to the current pseudo-terminal. The device can be
// removed (pseudo-terminal closed, link gone) and brought back (a new pseudo-terminal, the
// link pointing at it).
class LinkedPty {
  public:
    LinkedPty() {
        char dir[] = "/tmp/melvort-linkXXXXXX";
        if (::mkdtemp(dir) != nullptr) {
            dir_ = dir;
            link_ = dir_ + "/device";
        }
        Restore();
    }
    ~LinkedPty() {
        Remove();
        if (!dir_.empty()) {
            ::rmdir(dir_.c_str());
        }
    }
    LinkedPty(const LinkedPty&) = delete;
    LinkedPty& operator=(const LinkedPty&) = delete;

    bool Ok() const { return pty_ != nullptr && pty_->Ok() && !link_.empty(); }
    // The name the port is given.
    const std::string& Path() const { return link_; }
    // The device while it is there.
    Pty& Device() { return *pty_; }

    void Remove() {
        pty_.reset();
        if (!link_.empty()) {
            ::unlink(link_.c_str());
        }
    }
    // `pending` is what the device has sent before the port can find it again.
    void Restore(std::string_view pending = {}) {
        Remove();
        pty_ = std::make_unique<Pty>();
        pty_->Write(pending);
        if (!link_.empty() && ::symlink(pty_->Path().c_str(), link_.c_str()) != 0) {
            link_.clear();
        }
    }

  private:
    std::string dir_;
    std::string link_;
    std::unique_ptr<Pty> pty_;
};

// A UDP socket on 127.0.0.1 with a port of its own.
class UdpPeer {
  public:
    // Another host on the loopback network: the whole of 127/8 reaches this machine.
    static constexpr uint32_t kOtherHost = 0x7F000002;  // 127.0.0.2

    explicit UdpPeer(uint32_t address = INADDR_LOOPBACK) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int buffer = 4 << 20;  // the system may grant less
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~UdpPeer() { ::close(fd_); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    uint16_t Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }

    void SendTo(uint16_t port, std::string_view datagram) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&a),
                 sizeof a);
    }
    // The next datagram, or nothing after `limit`.
    std::optional<std::string> Receive(std::chrono::milliseconds limit = 5000ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0) {
            return std::nullopt;
        }
        return std::string(buffer, static_cast<size_t>(n));
    }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A loopback port number that was free a moment ago.
inline uint16_t FreeUdpPort() {
    return UdpPeer().Port();
}

// An echo that may be read while the receive thread writes to it.
class LockedEcho : public TTerminalEcho {
  public:
    void AddChar(char c) override {
        std::lock_guard lock(lock_);
        chars_.push_back(c);
    }
    void AddCommand(std::string_view text, bool forwarded) override {
        std::lock_guard lock(lock_);
        commands_.push_back(std::string(text) + (forwarded ? " x" : ""));
    }
    std::string Chars() const {
        std::lock_guard lock(lock_);
        return chars_;
    }
    std::vector<std::string> Commands() const {
        std::lock_guard lock(lock_);
        return commands_;
    }

  private:
    mutable std::mutex lock_;
    std::string chars_;
    std::vector<std::string> commands_;
};

// An in/out channel: every value on channel `in` is sent at once as "#<out>F<value>;", from
// inside SetValue, that is in the thread that decodes the command.
class Forwarder : public FakeElement {
  public:
    Forwarder(TTerminal& terminal, int in, int out)
        : FakeElement("#" + std::to_string(in)), terminal_(terminal), out_(out) {}
    void SetValue(double v) override {
        FakeElement::SetValue(v);
        bool sent = false;
        terminal_.Send(
            out_, "#" + std::to_string(out_) + "F" + std::to_string(static_cast<long>(v)) + ";",
            sent);
    }

  private:
    TTerminal& terminal_;
    int out_;
};

// The channel core with one reading element on each of the given channels.
class Panel {
  public:
    explicit Panel(const std::vector<int>& numeric, const std::vector<int>& strings = {}) {
        for (int c : numeric) {
            readers_.emplace_back(c, &sheets.Add(0, "#" + std::to_string(c)));
        }
        for (int c : strings) {
            readers_.emplace_back(c, &sheets.Add(0, "#" + std::to_string(c), kStringInput));
        }
        terminal.SetPortList(&ports);
        TCompilePass(terminal, sheets).CompileAll();
    }
    ~Panel() {
        terminal.Connected = false;
        ports.Clear();
    }

    template <class P>
    P& AddPort(std::unique_ptr<P> port) {
        P& ref = *port;
        ports.Add(std::move(port));
        return ref;
    }

    // Connects all ports and starts reception, as "Verbinden" does.
    bool Connect() {
        if (!ports.ConnectAll()) {
            return false;
        }
        terminal.Connected = true;
        ports.StartAll();
        return true;
    }
    void Disconnect() {
        terminal.Connected = false;
        ports.DisconnectAll();
    }

    // What reached the reader of `channel`; read under the decode lock.
    std::vector<double> Values(int channel) {
        TDecodeLockGuard lock(terminal.DecodeLock());
        for (auto& [c, e] : readers_) {
            if (c == channel) {
                return e->values;
            }
        }
        return {};
    }
    std::vector<std::string> Strings(int channel) {
        TDecodeLockGuard lock(terminal.DecodeLock());
        for (auto& [c, e] : readers_) {
            if (c == channel) {
                return e->strings;
            }
        }
        return {};
    }

    TTerminal terminal;
    FakeSheets sheets;
    TPortList ports;

  private:
    std::vector<std::pair<int, FakeElement*>> readers_;
};

}  // namespace melvort::testing
