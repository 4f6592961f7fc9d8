#pragma once

// Loopback TCP ends for the port tests: a listening device for the client port, a
// connecting device for the server port.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace melvort::testing {

// One connected TCP stream, closed with the object.
class TcpStream {
  public:
    explicit TcpStream(int fd = -1) : fd_(fd) {}
    ~TcpStream() { Close(); }
    TcpStream(TcpStream&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TcpStream& operator=(TcpStream&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    // Connects to 127.0.0.1:port (from `source`, another loopback address if given).
    static TcpStream Connect(uint16_t port, uint32_t source = 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source != 0) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(source);
            ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return TcpStream();
        }
        return TcpStream(fd);
    }

    // Starts a connect to 127.0.0.1:port without waiting for its answer.
    static TcpStream StartConnect(uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return TcpStream(fd);
    }

    bool Ok() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Write(std::string_view bytes) {
        while (fd_ >= 0 && !bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }
    // Reads until `size` bytes are there, the stream ends or `limit` has passed.
    std::string Read(size_t size,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (fd_ >= 0 && out.size() < size && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                out.append(buffer, static_cast<size_t>(n));
            }
        }
        return out;
    }
    // True once the other end has closed (read gives 0 or an error) within `limit`.
    bool ClosedByPeer(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (fd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buffer[4096];
                if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) {
                    return true;
                }
            }
        }
        return false;
    }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

// A listening socket on 127.0.0.1, on a free port or the one given (a restarted device).
class TcpListener {
  public:
    explicit TcpListener(uint16_t port = 0, int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd_, backlog) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TcpListener() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool Ok() const { return fd_ >= 0; }
    uint16_t Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }

    // The next connection, or a stream that is not Ok after `limit`.
    TcpStream Accept(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) {
            return TcpStream();
        }
        return TcpStream(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A loopback TCP port on which nobody listens (it was free a moment ago).
inline uint16_t ClosedTcpPort() {
    return TcpListener().Port();
}

}  // namespace melvort::testing
