#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DevicePort.h"
#include "MqttValueTopics.h"

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;
typedef struct mqtt5__property mosquitto_property;

namespace melvort {

class TPortClasses;
class TDatagramFramer;

struct TMqttSettings {
    std::string Host = "localhost";
    std::string Port = "1883";
    std::string ClientId;  // "melvort-" and a suffix made once per port
    std::string User;
    std::string Password;  // never written into the project file
    bool Tls = false;
    std::string CaFile;
    std::string CertFile;  // optional client certificate and its key
    std::string KeyFile;
    int KeepAliveSeconds = 30;
    int Qos = 0;  // 0 or 1, for publishing and subscribing
    // Devices transmit their commands here; the panel subscribes to it.
    std::string CommandTopic = "melvort/+/tx";
    // The panel's own commands are published here: what a device receives.
    std::string SendTopic = "melvort/device/rx";
    std::vector<TMqttValueTopic> ValueTopics;
};

// The receive thread of an MQTT port: the one thread that drives its libmosquitto client.
// It connects, waits for the broker's answer, subscribes, and then sleeps in mosquitto_loop
// (a select on the socket and the library's own wake-up pipe) until messages come. Senders in
// other threads publish through the client, which only queues the message and wakes the loop,
// so every write to the socket happens in this thread. A broker that goes away is a lost
// device: while the port retries, the thread connects again with a growing pause.
class TMqttThread : public TReceiveThread {
  public:
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kFirstRetryMs = 500;
    static constexpr int kLastRetryMs = 8000;
    // Larger payloads are no command and no value; the broker is asked not to send packets
    // much larger either, so memory stays bounded whatever a device publishes.
    static constexpr size_t kMaxPayload = 65536;

    TMqttThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                TMqttSettings settings);
    ~TMqttThread() override;

    bool Lost() const { return lost_.load(); }
    const TMqttSettings& Settings() const { return settings_; }

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    void Transmit(std::string_view text) override;
    bool SendsWhileReading() const override { return true; }
    void WakeForStop() override;

  private:
    // Runs the client until the broker answered the connect; no reason, or why it refused.
    TFailureReason AwaitConnack();
    bool AwaitBroker();
    void Subscribe();
    void Publish(const std::string& topic, std::string_view payload, bool retain);
    void OnMessage(const mosquitto_message& message, const mosquitto_property* properties);
    void KeepForReceive(const mosquitto_message& message, const mosquitto_property* properties,
                        std::string_view payload);
    // Hands a message to the filters it came by (their identifiers), or that match its topic.
    void Route(const std::string& topic, const std::vector<uint32_t>& identifiers,
               std::string_view payload);
    // One copy of a message, for the filter it came by.
    void Dispatch(const std::string& filter, std::string_view payload);
    static std::vector<std::string> DistinctFilters(const TMqttSettings& settings);
    void OnValue(const TMqttValueTopic& row, std::string_view payload);
    // TlsFailed with OpenSSL's reason.
    TFailureReason TlsReason() const;

    static void ConnectCallback(mosquitto* client, void* self, int rc, int flags);
    static void MessageCallback(mosquitto* client, void* self, const mosquitto_message* message,
                                const mosquitto_property* properties);
    static void SubscribeCallback(mosquitto* client, void* self, int mid, int count,
                                  const int* granted);
    static void LogCallback(mosquitto* client, void* self, int level, const char* text);

    TTerminal& terminal_;
    const TKXPort& port_;
    TTerminalEcho* echo_;
    const TMqttSettings settings_;
    std::unique_ptr<TDatagramFramer> framer_;  // receive thread
    // The subscribed filters, each once; a filter's identifier is its place plus one.
    const std::vector<std::string> filters_;
    // The client; created and destroyed by the receive thread under it, used by senders
    // and by the stop under it.
    std::mutex clientLock_;
    mosquitto* client_ = nullptr;
    // Receive thread: the broker's answer to the last connect (-1: none yet), and how many
    // subscriptions it confirmed since.
    int connack_ = -1;
    size_t subacks_ = 0;
    // Receive thread: messages that came while Connect waited for the subscriptions.
    struct TEarlyMessage {
        std::string Topic;
        std::string Payload;
        std::vector<uint32_t> Identifiers;
    };
    static constexpr size_t kMaxEarlyMessages = 10000;
    static constexpr size_t kMaxEarlyBytes = 16 << 20;
    size_t earlyBytes_ = 0;
    std::vector<TEarlyMessage> early_;
    bool receiving_ = false;
    std::vector<uint32_t> identifiers_;
    std::string topic_;
    std::string lastTlsError_;
    std::atomic<bool> lost_{false};
};

// An MQTT interface of the panel ("KXMQTTPORT"): joins a broker, takes commands from the
// command topics and values from the value topics, and publishes the panel's commands and
// values. The password lives only in memory (and in the system's secret store).
class TMqttPort : public TDevicePort {
  public:
    explicit TMqttPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TMqttPort() override;

    TPortKind Kind() const override { return TPortKind::Mqtt; }
    static void Register(TPortClasses& classes);

    bool Connect() override;
    void Disconnect() override;
    bool ConnectionLost() override;

    // Asked at Connect when a user name is set and no password is known: for the broker
    // ("broker.local:1883") and the user name, `Refused` when the broker turned the last one
    // down. Nothing when the user cancelled. Replaced by the application (the secret store,
    // then a dialog) and by tests.
    struct TPasswordRequest {
        std::string Broker;
        std::string User;
        bool Refused = false;
    };
    using TAskPassword = std::function<std::optional<std::string>(const TPasswordRequest&)>;
    static void SetAskPassword(TAskPassword ask);

    // The settings as typed; they take effect at the next Connect.
    const TMqttSettings& Settings() const { return settings_; }
    TMqttSettings& EditSettings() { return settings_; }

    std::string GetHost() const { return settings_.Host; }
    void SetHost(const std::string& v) { settings_.Host = v; }
    std::string GetPortText() const { return settings_.Port; }
    void SetPortText(const std::string& v) { settings_.Port = v; }
    std::string GetClientId() const { return settings_.ClientId; }
    void SetClientId(const std::string& v) { settings_.ClientId = v; }
    std::string GetUser() const { return settings_.User; }
    void SetUser(const std::string& v) { settings_.User = v; }
    std::string GetPassword() const { return settings_.Password; }
    void SetPassword(const std::string& v) { settings_.Password = v; }
    bool GetTls() const { return settings_.Tls; }
    // The port follows TLS while it is the standard one (1883 without, 8883 with).
    void SetTls(bool on);
    std::string GetTlsText() const { return settings_.Tls ? "ein" : "aus"; }
    void SetTlsText(const std::string& v);
    std::string GetCaFile() const { return settings_.CaFile; }
    void SetCaFile(const std::string& v) { settings_.CaFile = v; }
    std::string GetCertFile() const { return settings_.CertFile; }
    void SetCertFile(const std::string& v) { settings_.CertFile = v; }
    std::string GetKeyFile() const { return settings_.KeyFile; }
    void SetKeyFile(const std::string& v) { settings_.KeyFile = v; }
    int32_t GetKeepAlive() const { return settings_.KeepAliveSeconds; }
    void SetKeepAlive(int32_t seconds);
    std::string GetKeepAliveText() const { return std::to_string(settings_.KeepAliveSeconds); }
    void SetKeepAliveText(const std::string& v);
    int32_t GetQos() const { return settings_.Qos; }
    void SetQos(int32_t qos) { settings_.Qos = qos == 1 ? 1 : 0; }
    std::string GetQosText() const { return std::to_string(settings_.Qos); }
    void SetQosText(const std::string& v) { SetQos(v == "1" ? 1 : 0); }
    std::string GetCommandTopic() const { return settings_.CommandTopic; }
    void SetCommandTopic(const std::string& v) { settings_.CommandTopic = v; }
    std::string GetSendTopic() const { return settings_.SendTopic; }
    void SetSendTopic(const std::string& v) { settings_.SendTopic = v; }
    std::string GetValueTopicsText() const { return MqttValueTopicsText(settings_.ValueTopics); }
    void SetValueTopicsText(const std::string& v) {
        settings_.ValueTopics = ParseMqttValueTopics(v);
    }

  private:
    TMqttThread* ClientThread() const { return static_cast<TMqttThread*>(Thread()); }
    void StopThread();
    // The password for this run: as known, or asked; false when the user cancelled.
    bool FindPassword();

    TMqttSettings settings_;
    // The password came from the question (not typed into the port), and the broker refused
    // it: the next Connect asks again.
    bool passwordAsked_ = false;
    bool passwordRefused_ = false;
};

// A failure of the client to the broker at `host` and `port`.
TPortFailure MqttFailure(const std::string& host, const std::string& port, TFailureReason reason);

}  // namespace melvort
