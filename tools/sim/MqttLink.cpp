#include "MqttLink.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace sim {

MqttLink::MqttLink(Settings settings) : settings_(std::move(settings)) {}

MqttLink::~MqttLink() {
    if (client_ != nullptr) {
        mosquitto_disconnect(client_);
        mosquitto_destroy(client_);
    }
}

bool MqttLink::Open(QString& error) {
    mosquitto_lib_init();
    const QByteArray id =
        QStringLiteral("melvort-sim-%1").arg(QCoreApplication::applicationPid()).toUtf8();
    client_ = mosquitto_new(id.constData(), true, this);
    if (client_ == nullptr) {
        error = QStringLiteral("cannot create an MQTT client");
        return false;
    }
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    if (!settings_.User.isEmpty()) {
        mosquitto_username_pw_set(client_, settings_.User.toUtf8().constData(),
                                  settings_.Password.toUtf8().constData());
    }
    mosquitto_connect_v5_callback_set(client_, [](mosquitto* client, void* self, int rc, int,
                                                  const mosquitto_property*) {
        auto* link = static_cast<MqttLink*>(self);
        if (rc != 0) {
            return;
        }
        // Subscribed again after every connect; no-local, so its own values stay away.
        mosquitto_subscribe_v5(client, nullptr, link->settings_.ReceiveTopic.toUtf8().constData(),
                               1, MQTT_SUB_OPT_NO_LOCAL, nullptr);
        if (link->settings_.ValueTopics) {
            mosquitto_subscribe_v5(client, nullptr,
                                   (link->settings_.ValuePrefix + u'#').toUtf8().constData(), 1,
                                   MQTT_SUB_OPT_NO_LOCAL, nullptr);
        }
        link->subscribed_ = 0;
    });
    // Ready once the broker confirmed every subscription: nothing the panel sends is missed.
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
        auto* link = static_cast<MqttLink*>(self);
        if (++link->subscribed_ >= (link->settings_.ValueTopics ? 2 : 1)) {
            link->connected_ = true;
        }
    });
    mosquitto_disconnect_callback_set(client_, [](mosquitto*, void* self, int) {
        static_cast<MqttLink*>(self)->connected_ = false;
    });
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
        // Runs in the simulator's own thread, inside Service(), where it prints.
        auto* link = static_cast<MqttLink*>(self);
        const QByteArray topic(m->topic);
        const QByteArray payload(static_cast<const char*>(m->payload), m->payloadlen);
        if (link->settings_.ValueTopics && topic.startsWith(link->settings_.ValuePrefix.toUtf8())) {
            if (link->OnValue) {
                link->OnValue(topic, payload);
            }
        } else if (link->OnReceive) {
            link->OnReceive(payload, true);
        }
    });
    const int rc =
        mosquitto_connect(client_, settings_.Host.toUtf8().constData(), settings_.Port, 30);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = QStringLiteral("cannot reach the MQTT broker %1:%2: %3")
                    .arg(settings_.Host)
                    .arg(settings_.Port)
                    .arg(QString::fromUtf8(mosquitto_strerror(rc)));
        return false;
    }
    // The client is driven from the simulator's event loop, not from a network thread of its
    // own, so that its callbacks and the signals' publishing never meet across threads.
    service_ = std::make_unique<QTimer>();
    service_->setInterval(kServiceMs);
    QObject::connect(service_.get(), &QTimer::timeout, [this] { Service(0); });
    service_->start();
    constexpr int kSubscribeWaitMs = 10000;
    if (!WaitConnected(kSubscribeWaitMs)) {
        error = QStringLiteral("the MQTT broker %1:%2 did not answer")
                    .arg(settings_.Host)
                    .arg(settings_.Port);
        return false;
    }
    return true;
}

void MqttLink::Service(int waitMs) {
    if (mosquitto_loop(client_, waitMs, 1) == MOSQ_ERR_SUCCESS) {
        return;
    }
    // Lost the broker: try again once a second, so that a restarted broker is found again.
    connected_ = false;
    if (!reconnectClock_.isValid() || reconnectClock_.elapsed() >= kReconnectMs) {
        reconnectClock_.start();
        mosquitto_reconnect(client_);
    }
}

bool MqttLink::WaitConnected(int ms) {
    QElapsedTimer t;
    t.start();
    while (!connected_ && t.elapsed() < ms) {
        Service(kServiceMs);
    }
    return connected_;
}

void MqttLink::Publish(const QByteArray& topic, const QByteArray& payload) {
    mosquitto_publish(client_, nullptr, topic.constData(), static_cast<int>(payload.size()),
                      payload.constData(), 0, false);
    // What the socket did not take at once is written before the next value, which paces a
    // flood to what the broker takes.
    while (connected_ && mosquitto_want_write(client_)) {
        Service(kServiceMs);
    }
}

void MqttLink::Send(const QByteArray& data) {
    Publish(settings_.Topic.toUtf8(), data);
}

void MqttLink::SendValue(int channel, const QByteArray& value) {
    Publish((settings_.ValuePrefix + QString::number(channel)).toUtf8(), value);
}

QString MqttLink::Describe() const {
    if (settings_.ValueTopics) {
        return QStringLiteral("mqtt %1:%2 values %3<channel> receives %4")
            .arg(settings_.Host)
            .arg(settings_.Port)
            .arg(settings_.ValuePrefix, settings_.ReceiveTopic);
    }
    return QStringLiteral("mqtt %1:%2 sends %3 receives %4")
        .arg(settings_.Host)
        .arg(settings_.Port)
        .arg(settings_.Topic, settings_.ReceiveTopic);
}

}  // namespace sim
