#include "Link.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace sim {

void Link::SendMany(const std::vector<std::string_view>& datagrams) {
    for (const std::string_view d : datagrams) {
        // fromRawData does not copy, so the memory behind the views must stay unchanged until Send
        // returns.
        Send(QByteArray::fromRawData(d.data(), static_cast<qsizetype>(d.size())));
    }
}

UdpLink::UdpLink(QHostAddress localIp, quint16 localPort, QHostAddress remoteIp, quint16 remotePort)
    : localIp_(localIp), localPort_(localPort), remoteIp_(remoteIp), remotePort_(remotePort) {}

// Defined here because the header only declares QUdpSocket, and deleting it through unique_ptr
// needs the complete type.
UdpLink::~UdpLink() = default;

bool UdpLink::Open(QString& error) {
    socket_ = std::make_unique<QUdpSocket>();
    socket_->setProxy(QNetworkProxy::NoProxy);
    // DontShareAddress makes the bind fail when the port is taken, instead of sharing it with
    // another socket.
    if (!socket_->bind(localIp_, localPort_, QAbstractSocket::DontShareAddress)) {
        error = QStringLiteral("cannot bind %1:%2: %3")
                    .arg(localIp_.toString())
                    .arg(localPort_)
                    .arg(socket_->errorString());
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
    // The descriptor exists only after the bind.
    fd_ = static_cast<int>(socket_->socketDescriptor());
    // A length of 0 sends SendMany down the one-by-one path through Qt.
    if (!RemoteAddress(remote_, remoteLength_)) {
        remoteLength_ = 0;
    }
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, [this] {
        // Drains everything pending, as one readyRead can stand for several datagrams. Without a
        // handler they are still read and discarded.
        while (socket_->hasPendingDatagrams()) {
            const QNetworkDatagram d = socket_->receiveDatagram();
            if (OnReceive) {
                OnReceive(d.data(), true);
            }
        }
    });
    return true;
}

void UdpLink::Send(const QByteArray& data) {
    // A full send buffer refuses the datagram for a moment; try again rather than lose it.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Any failure is retried, whatever its cause; 1000 pauses of 50 us mean at least 50 ms
        // before the datagram is given up.
        if (socket_->writeDatagram(data, remoteIp_, remotePort_) >= 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void UdpLink::SendMany(const std::vector<std::string_view>& datagrams) {
    constexpr size_t kPerCall = 64;
    if (remoteLength_ == 0 || fd_ < 0) {
        Link::SendMany(datagrams);
        return;
    }
    // The address copy and the arrays below belong to this call, so threads sending at once share
    // no data that is written here.
    sockaddr_storage to = remote_;
    const socklen_t toLength = remoteLength_;
    const int fd = fd_;
    std::array<iovec, kPerCall> vectors{};
    std::array<mmsghdr, kPerCall> headers{};
    size_t done = 0;
    int idle = 0;  // waits without progress
    while (done < datagrams.size()) {
        const size_t count = std::min(kPerCall, datagrams.size() - done);
        for (size_t i = 0; i < count; ++i) {
            const std::string_view d = datagrams[done + i];
            // iov_base is not const because the same struct serves for receiving; sending only
            // reads the bytes.
            vectors[i].iov_base = const_cast<char*>(d.data());
            vectors[i].iov_len = d.size();
            headers[i] = mmsghdr{};
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_name = &to;
            headers[i].msg_hdr.msg_namelen = toLength;
        }
        // The kernel may take fewer than asked: if 40 of 64 go out, the next round starts at
        // datagram 40.
        const int sent = ::sendmmsg(fd, headers.data(), static_cast<unsigned>(count), 0);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            idle = 0;
        } else if (idle++ < 1000) {
            // A full send buffer refuses datagrams for a moment; try again rather than lose them.
            pollfd w{fd, POLLOUT, 0};
            ::poll(&w, 1, 1);
        } else {
            // Reached after 1000 waits of up to 1 ms without progress; the remaining datagrams are
            // dropped.
            return;
        }
    }
}

bool UdpLink::RemoteAddress(sockaddr_storage& out, socklen_t& length) const {
    std::memset(&out, 0, sizeof out);
    // The family of the bound socket decides, because the address structure passed to sendmmsg has
    // to fit it.
    const bool socketV6 = socket_->localAddress().protocol() == QAbstractSocket::IPv6Protocol;
    bool isV4 = false;
    const quint32 v4 = remoteIp_.toIPv4Address(&isV4);
    if (isV4 && !socketV6) {
        auto* in = reinterpret_cast<sockaddr_in*>(&out);
        in->sin_family = AF_INET;
        in->sin_port = htons(remotePort_);
        in->sin_addr.s_addr = htonl(v4);
        length = sizeof(sockaddr_in);
        return true;
    }
    if (!isV4 && socketV6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(remotePort_);
        const Q_IPV6ADDR a = remoteIp_.toIPv6Address();
        // These bytes are already in network order, so unlike the port they are not swapped.
        std::memcpy(in6->sin6_addr.s6_addr, a.c, 16);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;  // mixed families: Qt maps the address
}

// Asks the socket for its local end, so a port chosen by the system (bound as 0) shows its real
// number. Needs a prior Open.
QString UdpLink::Describe() const {
    return QStringLiteral("udp %1:%2 -> %3:%4")
        .arg(socket_->localAddress().toString())
        .arg(socket_->localPort())
        .arg(remoteIp_.toString())
        .arg(remotePort_);
}

PtyLink::PtyLink() = default;

PtyLink::~PtyLink() {
    // The notifier watches master_, so it has to go before that descriptor is closed.
    notifier_.reset();
    if (master_ >= 0) {
        ::close(master_);
    }
    if (slave_ >= 0) {
        ::close(slave_);
    }
}

bool PtyLink::Open(QString& error) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        error = QStringLiteral("cannot create a pseudo-terminal: ") + qt_error_string(errno);
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // Raw until the panel configures it: no echo back to us, no line buffering.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char buffer[4096];
        // Whatever exceeds 4096 bytes triggers the notifier again. A read can end in the middle of
        // a command, hence the `false` passed on.
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0 && OnReceive) {
            OnReceive(QByteArray(buffer, static_cast<qsizetype>(n)), false);
        }
    });
    return true;
}

// The master is non-blocking, so a write may take only part of the data; `p` and `left` then move
// on. Any progress resets the count of waits, so only about a second (100 times 10 ms) of
// standstill ends the sending.
void PtyLink::Send(const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    int idle = 0;  // 10 ms waits without progress
    while (left > 0) {
        const ssize_t n = ::write(master_, p, static_cast<size_t>(left));
        if (n > 0) {
            p += n;
            left -= n;
            idle = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && idle < 100) {
            pollfd w{master_, POLLOUT, 0};
            ::poll(&w, 1, 10);  // the panel reads it away ...
            ++idle;
        } else {
            return;  // ... or nobody reads the line: drop the rest, as a real line would
        }
    }
}

// --- TCP

namespace {

bool ToSockaddr(const QHostAddress& address, quint16 port, sockaddr_storage& out,
                socklen_t& length) {
    std::memset(&out, 0, sizeof out);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(v4);
        length = sizeof(sockaddr_in);
        return true;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::memcpy(in6->sin6_addr.s6_addr, a.c, 16);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// Reads what is there; false when the peer has gone.
bool ReadStream(int fd, const std::function<void(const QByteArray&, bool)>& onReceive) {
    char buffer[4096];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (onReceive) {
                onReceive(QByteArray(buffer, static_cast<qsizetype>(n)), false);
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return true;
        }
        return false;
    }
}

void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

bool WriteStream(int fd, const char* data, size_t size) {
    int idle = 0;  // 10 ms waits without progress
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            idle = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && idle < 100) {
            pollfd w{fd, POLLOUT, 0};
            ::poll(&w, 1, 10);
            ++idle;
        } else {
            return false;
        }
    }
    return true;
}

TcpListenLink::TcpListenLink(QHostAddress localIp, quint16 port)
    : localIp_(std::move(localIp)), port_(port) {}

TcpListenLink::~TcpListenLink() {
    Drop();
    listenNotifier_.reset();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

bool TcpListenLink::Open(QString& error) {
    sockaddr_storage a{};
    socklen_t length = 0;
    if (!ToSockaddr(localIp_, port_, a, length)) {
        error = QStringLiteral("cannot listen on ") + localIp_.toString();
        return false;
    }
    listenFd_ = ::socket(a.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), length) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        error = QStringLiteral("cannot listen on %1:%2: %3")
                    .arg(localIp_.toString())
                    .arg(port_)
                    .arg(qt_error_string(errno));
        return false;
    }
    socklen_t got = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &got);
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);  // same place for IPv6
    listenNotifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated, [this] { Accept(); });
    return true;
}

void TcpListenLink::Accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    Drop();
    clientFd_ = fd;
    NoDelay(fd);
    clientNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(clientNotifier_.get(), &QSocketNotifier::activated, [this] {
        if (!ReadStream(clientFd_, OnReceive)) {
            Drop();
        }
    });
    std::fprintf(stderr, "melvort-sim: panel connected\n");
}

void TcpListenLink::Drop() {
    clientNotifier_.reset();
    if (clientFd_ >= 0) {
        ::close(clientFd_);
        clientFd_ = -1;
        std::fprintf(stderr, "melvort-sim: panel gone\n");
    }
}

void TcpListenLink::Send(const QByteArray& data) {
    if (clientFd_ >= 0 && !WriteStream(clientFd_, data.constData(), data.size())) {
        Drop();
    }
}

bool TcpListenLink::WaitConnected(int ms) {
    if (clientFd_ < 0) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, ms) > 0) {
            Accept();
        }
    }
    return clientFd_ >= 0;
}

QString TcpListenLink::Describe() const {
    return QStringLiteral("tcp listen %1:%2").arg(localIp_.toString()).arg(port_);
}

TcpConnectLink::TcpConnectLink(QString host, quint16 port) : host_(std::move(host)), port_(port) {}

TcpConnectLink::~TcpConnectLink() {
    Drop();
}

bool TcpConnectLink::Open(QString& error) {
    if (!address_.setAddress(host_)) {
        const QList<QHostAddress> found = QHostInfo::fromName(host_).addresses();
        if (found.isEmpty()) {
            error = QStringLiteral("cannot resolve ") + host_;
            return false;
        }
        address_ = found.front();
    }
    if (!TryConnect()) {
        RetryLater();  // the panel's server may not listen yet
    }
    return true;
}

bool TcpConnectLink::TryConnect() {
    sockaddr_storage a{};
    socklen_t length = 0;
    if (!ToSockaddr(address_, port_, a, length)) {
        return false;
    }
    const int fd = ::socket(a.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    NoDelay(fd);
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        if (!ReadStream(fd_, OnReceive)) {
            Drop();
            RetryLater();
        }
    });
    std::fprintf(stderr, "melvort-sim: connected to the panel\n");
    return true;
}

void TcpConnectLink::Drop() {
    notifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        std::fprintf(stderr, "melvort-sim: panel gone\n");
    }
}

void TcpConnectLink::RetryLater() {
    QTimer::singleShot(1000, [this] {
        if (fd_ < 0 && !TryConnect()) {
            RetryLater();
        }
    });
}

void TcpConnectLink::Send(const QByteArray& data) {
    if (fd_ >= 0 && !WriteStream(fd_, data.constData(), data.size())) {
        Drop();
        RetryLater();
    }
}

bool TcpConnectLink::WaitConnected(int ms) {
    for (int waited = 0; fd_ < 0 && waited < ms; waited += 100) {
        if (!TryConnect()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return fd_ >= 0;
}

QString TcpConnectLink::Describe() const {
    return QStringLiteral("tcp connect %1:%2").arg(host_).arg(port_);
}

}  // namespace sim
