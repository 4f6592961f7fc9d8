#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

#include "Link.h"

struct mosquitto;
class QTimer;

namespace sim {

// The simulator as a device on an MQTT broker: what it sends is published on its command
// topic, or with value topics each value on a topic of its own ("<prefix><channel>"); what the
// panel publishes on its send topic (and, with value topics, on those topics) is received.
// The simulator's event loop drives the client; there is no network thread.
class MqttLink : public Link {
  public:
    struct Settings {
        QString Host;
        quint16 Port = 1883;
        QString Topic = QStringLiteral("melvort/sim/tx");
        QString ReceiveTopic = QStringLiteral("melvort/device/rx");
        bool ValueTopics = false;
        QString ValuePrefix = QStringLiteral("melvort/sim/value/");
        QString User;
        QString Password;
    };

    explicit MqttLink(Settings settings);
    ~MqttLink() override;
    bool Open(QString& error) override;
    void Send(const QByteArray& data) override;
    QString Describe() const override;
    bool WaitConnected(int ms) override;

    bool ValueTopics() const { return settings_.ValueTopics; }
    // A value the panel published on one of the value topics.
    std::function<void(const QByteArray& topic, const QByteArray& value)> OnValue;
    // Publishes one plain value on the channel's value topic.
    void SendValue(int channel, const QByteArray& value);

  private:
    static constexpr int kServiceMs = 2;
    static constexpr int kReconnectMs = 1000;

    void Publish(const QByteArray& topic, const QByteArray& payload);
    // Reads, writes and keeps the connection alive, waiting at most waitMs for the socket.
    void Service(int waitMs);

    Settings settings_;
    mosquitto* client_ = nullptr;
    bool connected_ = false;
    int subscribed_ = 0;  // confirmed since the last connect
    std::unique_ptr<QTimer> service_;
    QElapsedTimer reconnectClock_;
};

}  // namespace sim
