#include "Link.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <thread>

namespace sim {

UdpLink::UdpLink(QHostAddress localIp, quint16 localPort, QHostAddress remoteIp, quint16 remotePort)
    : localIp_(localIp), localPort_(localPort), remoteIp_(remoteIp), remotePort_(remotePort) {}

UdpLink::~UdpLink() = default;

bool UdpLink::Open(QString& error) {
    socket_ = std::make_unique<QUdpSocket>();
    socket_->setProxy(QNetworkProxy::NoProxy);
    if (!socket_->bind(localIp_, localPort_, QAbstractSocket::DontShareAddress)) {
        error = QStringLiteral("cannot bind %1:%2: %3")
                    .arg(localIp_.toString())
                    .arg(localPort_)
                    .arg(socket_->errorString());
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, [this] {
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
        if (socket_->writeDatagram(data, remoteIp_, remotePort_) >= 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

QString UdpLink::Describe() const {
    return QStringLiteral("udp %1:%2 -> %3:%4")
        .arg(socket_->localAddress().toString())
        .arg(socket_->localPort())
        .arg(remoteIp_.toString())
        .arg(remotePort_);
}

PtyLink::PtyLink() = default;

PtyLink::~PtyLink() {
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
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0 && OnReceive) {
            OnReceive(QByteArray(buffer, static_cast<qsizetype>(n)), false);
        }
    });
    return true;
}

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

}  // namespace sim
