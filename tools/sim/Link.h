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

}  // namespace sim
