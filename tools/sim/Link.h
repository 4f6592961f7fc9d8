#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/socket.h>

class QSocketNotifier;
class QUdpSocket;

namespace sim {

// The simulator's end of the line to the panel.
class Link {
  public:
    virtual ~Link() = default;
    virtual bool Open(QString& error) = 0;
    // Sends `data`: one datagram over UDP, plain bytes on the pseudo-terminal. Waits while
    // the line is full.
    virtual void Send(const QByteArray& data) = 0;
    // Sends several datagrams at once (plain bytes one after the other on the
    // pseudo-terminal); waits while the line is full.
    virtual void SendMany(const std::vector<std::string_view>& datagrams);
    // What the user needs to know to connect the panel.
    virtual QString Describe() const = 0;
    // Waits until the line can carry data (a TCP peer is there); false after `ms`.
    virtual bool WaitConnected(int ms) {
        (void)ms;
        return true;
    }

    // Called with what arrives; `datagram` tells whether it is one whole datagram.
    std::function<void(const QByteArray& bytes, bool datagram)> OnReceive;
};

class UdpLink : public Link {
  public:
    UdpLink(QHostAddress localIp, quint16 localPort, QHostAddress remoteIp, quint16 remotePort);
    ~UdpLink() override;
    bool Open(QString& error) override;
    void Send(const QByteArray& data) override;
    // One sendmmsg per 64 datagrams; safe from several threads at once.
    void SendMany(const std::vector<std::string_view>& datagrams) override;
    QString Describe() const override;

  private:
    bool RemoteAddress(sockaddr_storage& out, socklen_t& length) const;

    std::unique_ptr<QUdpSocket> socket_;
    // Worked out once at Open, so sending threads do not ask the socket object.
    int fd_ = -1;
    sockaddr_storage remote_{};
    socklen_t remoteLength_ = 0;  // 0: families differ, Qt maps the address
    QHostAddress localIp_;
    quint16 localPort_;
    QHostAddress remoteIp_;
    quint16 remotePort_;
};

// A pseudo-terminal: the panel opens the slave as its serial device, the simulator keeps the
// master.
class PtyLink : public Link {
  public:
    PtyLink();
    ~PtyLink() override;
    bool Open(QString& error) override;
    void Send(const QByteArray& data) override;
    QString Describe() const override { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the master stays usable while the panel is away
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Writes all of `data` to a non-blocking descriptor, waiting while it is full; gives up (drops
// the rest, as a line nobody reads would) after a second without progress.
bool WriteStream(int fd, const char* data, size_t size);

// The simulator as a device that listens for the panel's TCP client (a board with a WiFi
// bridge). One panel at a time: a new connection replaces the one before.
class TcpListenLink : public Link {
  public:
    TcpListenLink(QHostAddress localIp, quint16 port);
    ~TcpListenLink() override;
    bool Open(QString& error) override;
    void Send(const QByteArray& data) override;
    QString Describe() const override;
    bool WaitConnected(int ms) override;

  private:
    void Accept();
    void Drop();

    QHostAddress localIp_;
    quint16 port_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::unique_ptr<QSocketNotifier> clientNotifier_;
};

// The simulator as a device that connects to the panel's TCP server. It tries once a second
// until the server takes it, and again after the server has closed the connection.
class TcpConnectLink : public Link {
  public:
    TcpConnectLink(QString host, quint16 port);
    ~TcpConnectLink() override;
    bool Open(QString& error) override;
    void Send(const QByteArray& data) override;
    QString Describe() const override;
    bool WaitConnected(int ms) override;

  private:
    bool TryConnect();
    void Drop();
    void RetryLater();

    QString host_;
    quint16 port_;
    QHostAddress address_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sim
