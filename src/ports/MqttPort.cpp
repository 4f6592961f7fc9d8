/*
 * Connects the panel to an MQTT broker: incoming messages become commands for the terminal, and
 * the panel's own commands go out as publications. TMqttPort holds the settings, finds the
 * password and starts a TMqttThread with a copy of the settings at Connect. The thread opens the
 * client, waits until its filters are subscribed, then runs the library's loop, whose callbacks
 * lead through OnMessage, Route and Dispatch to the framer or OnValue. Sending goes through
 * Transmit and Publish, which share client_ with the receive thread under clientLock_. Messages
 * that arrive before Receive starts are kept and replayed in order.
 */
#include "MqttPort.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "PortClass.h"
#include "TcpSupport.h"
#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/Framing.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "core/Trace.h"

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;

// The largest packet the broker is asked to send: a command message or value with room to
// spare. Larger ones the broker drops for this client instead of sending them.
constexpr uint32_t kMaxPacket = TMqttThread::kMaxPayload + 4096;

// The library wants its global setup before a client is made. A function-local static runs it
// once, even when several ports open at the same time; later calls find it done.
void InitLibrary() {
    static const int done = [] {
        mosquitto_lib_init();
        return 0;
    }();
    (void)done;
}

// Guards the hook below, which is one for all ports. Both are function-local statics, so they
// exist from their first use, whatever the order in which other globals are built.
std::mutex& AskLock() {
    static std::mutex lock;
    return lock;
}
TMqttPort::TAskPassword& AskHook() {
    static TMqttPort::TAskPassword ask;
    return ask;
}

// A broker ends the older connection when a second client joins with the same id, so two panels
// must not share one. Eight of 36 characters give about 2.8 trillion suffixes.
std::string RandomSuffix() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < 8; ++i) {
        // bounded(36) yields 0 to 35, so the index never reaches the terminating zero of kDigits
        // at 36.
        s += kDigits[QRandomGenerator::global()->bounded(36)];
    }
    return s;
}

// A client library error at connect.
TFailureReason ConnectErrorReason(int rc, int err) {
    // `err` counts only for MOSQ_ERR_ERRNO, where the library leaves the cause in errno; the other
    // codes speak for themselves.
    switch (rc) {
        case MOSQ_ERR_EAI:
            return Because(TPortReason::HostNotFound);
        case MOSQ_ERR_ERRNO:
            return TcpErrorReason(err);
        case MOSQ_ERR_INVAL:
            return Because(TPortReason::SettingInvalid);
        default:
            return BecauseOfText(mosquitto_strerror(rc));
    }
}

// Covers the refusal codes of both MQTT 3.1.1 and MQTT 5. Only a login refusal makes the port ask
// for a password again, so it is kept apart from the broker's other refusals.
bool IsRefusedLogin(int reason) {
    return reason == CONNACK_REFUSED_BAD_USERNAME_PASSWORD ||
           reason == CONNACK_REFUSED_NOT_AUTHORIZED || reason == MQTT_RC_BAD_USERNAME_OR_PASSWORD ||
           reason == MQTT_RC_NOT_AUTHORIZED;
}

// A broker on its mast, sending to two devices.
void DrawMqttIcon(TIconCanvas& c) {
    constexpr uint32_t kFrame = 0x303030;
    c.Pen(kFrame, 1);
    c.Brush(0x7A4FA0);
    c.Ellipse(22, 5, 4.5, 4.5);  // the broker
    // The drawing mirrors around x = 22: the lines meet the broker at 17.5 and 26.5, 4.5 to either
    // side, and the devices begin at 0.5 and end at 43.5. Moving one side means moving the other.
    c.Line(4, 10.5, 17.5, 6.5);
    c.Line(40, 10.5, 26.5, 6.5);
    c.Brush(0x5A8CC8);
    c.Rect(0.5, 7.5, 7, 4);  // the devices
    c.Rect(36.5, 7.5, 7, 4);
    c.NoPen();
    c.Brush(0xFFFFFF);
    c.Ellipse(22, 5, 1.5, 1.5);
}

// The password has no key here on purpose of the settings' rule that it stays out of the project
// file; a new key for it would break that.
void AddMqttKeys(TFLSet& set) {
    set.AddString("broker", Bind<TMqttPort>(&TMqttPort::GetHost, &TMqttPort::SetHost));
    set.AddString("port", Bind<TMqttPort>(&TMqttPort::GetPortText, &TMqttPort::SetPortText));
    set.AddString("clientId", Bind<TMqttPort>(&TMqttPort::GetClientId, &TMqttPort::SetClientId));
    set.AddString("user", Bind<TMqttPort>(&TMqttPort::GetUser, &TMqttPort::SetUser));
    set.AddBool("tls", Bind<TMqttPort>(&TMqttPort::GetTls, &TMqttPort::SetTls));
    set.AddString("caFile", Bind<TMqttPort>(&TMqttPort::GetCaFile, &TMqttPort::SetCaFile));
    set.AddString("certFile", Bind<TMqttPort>(&TMqttPort::GetCertFile, &TMqttPort::SetCertFile));
    set.AddString("keyFile", Bind<TMqttPort>(&TMqttPort::GetKeyFile, &TMqttPort::SetKeyFile));
    set.AddInteger("keepAlive",
                   Bind<TMqttPort>(&TMqttPort::GetKeepAlive, &TMqttPort::SetKeepAlive));
    set.AddInteger("qos", Bind<TMqttPort>(&TMqttPort::GetQos, &TMqttPort::SetQos));
    set.AddString("commandTopic",
                  Bind<TMqttPort>(&TMqttPort::GetCommandTopic, &TMqttPort::SetCommandTopic));
    set.AddString("sendTopic", Bind<TMqttPort>(&TMqttPort::GetSendTopic, &TMqttPort::SetSendTopic));
    set.AddString("valueTopics",
                  Bind<TMqttPort>(&TMqttPort::GetValueTopicsText, &TMqttPort::SetValueTopicsText));
}

}  // namespace

TPortFailure MqttFailure(const std::string& host, const std::string& port, TFailureReason reason) {
    return FailureAt(TPortPlace::Mqtt, host, port, std::move(reason));
}

// --- TMqttThread

TMqttThread::TMqttThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                         TMqttSettings settings)
    : TReceiveThread("MqttRecv"),
      terminal_(terminal),
      port_(port),
      echo_(echo),
      settings_(std::move(settings)),
      framer_(std::make_unique<TDatagramFramer>(terminal, &port, echo)),
      filters_(DistinctFilters(settings_)) {}

// Stopped here and not left to the base class: by the time a base destructor runs, framer_,
// filters_ and the overridden methods are already gone, while the thread would still use them.
TMqttThread::~TMqttThread() {
    RequestStop();
    Finish();
}

// Runs for the first connect and again for a retry. Protocol version, callbacks, login and TLS are
// set before the connect, because the handshake already depends on them. Success means that the
// broker accepted the login and answered the subscriptions, not just that the socket is open.
bool TMqttThread::Open() {
    InitLibrary();
    auto fail = [this](TFailureReason reason) {
        Trace("Mqtt: ", "MQTT " + settings_.Host + ":" + settings_.Port + ": ",
              TraceReason(reason));
        SetOpenFailure(std::move(reason));
        return false;
    };
    const std::optional<uint16_t> port = ParsePortText(settings_.Port);
    if (!port) {
        return fail(Because(TPortReason::PortInvalid));
    }
    if (settings_.Host.empty()) {
        return fail(Because(TPortReason::HostNotFound));
    }
    // `true` asks for a clean session, which is why ConnectCallback subscribes after each connect.
    // `this` comes back as `self` in the callbacks.
    mosquitto* client = mosquitto_new(settings_.ClientId.c_str(), true, this);
    if (client == nullptr) {
        return fail(Because(TPortReason::ClientIdInvalid));
    }
    {
        std::lock_guard lock(clientLock_);
        client_ = client;
    }
    // Version 5 is what brings the packet size limit, no-local and the subscription identifiers
    // used below.
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // Publishing from other threads only queues and wakes the loop: one thread writes.
    mosquitto_threaded_set(client, true);
    mosquitto_connect_with_flags_callback_set(client, ConnectCallback);
    mosquitto_message_v5_callback_set(client, MessageCallback);
    mosquitto_subscribe_callback_set(client, SubscribeCallback);
    mosquitto_log_callback_set(client, LogCallback);
    if (!settings_.User.empty() &&
        mosquitto_username_pw_set(client, settings_.User.c_str(), settings_.Password.c_str()) !=
            MOSQ_ERR_SUCCESS) {
        return fail(Because(TPortReason::UserInvalid));
    }
    if (settings_.Tls) {
        // The library takes a null pointer, not an empty string, as "not given". A certificate and
        // its key belong together: with only one of them mosquitto_tls_set fails and the open ends
        // as TlsFilesUnreadable.
        const char* ca = settings_.CaFile.empty() ? nullptr : settings_.CaFile.c_str();
        const char* cert = settings_.CertFile.empty() ? nullptr : settings_.CertFile.c_str();
        const char* key = settings_.KeyFile.empty() ? nullptr : settings_.KeyFile.c_str();
        // Without a CA file the system's certificates vouch for the broker.
        const int rc = ca != nullptr ? mosquitto_tls_set(client, ca, nullptr, cert, key, nullptr)
                                     : mosquitto_tls_set(client, nullptr, "/etc/ssl/certs", cert,
                                                         key, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            return fail(Because(TPortReason::TlsFilesUnreadable));
        }
    }
    mosquitto_property* properties = nullptr;
    mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, kMaxPacket);
    // What the last connection left must go first: an old connack_ of 0 with a full count in
    // subacks_ would let AwaitConnack return at once, before the broker has said anything.
    connack_ = -1;
    subacks_ = 0;
    lastTlsError_.clear();
    // Cleared before the connect and copied right after it, because freeing the properties may
    // change errno before ConnectErrorReason reads it.
    errno = 0;
    const int rc = mosquitto_connect_bind_v5(client, settings_.Host.c_str(), *port,
                                             settings_.KeepAliveSeconds, nullptr, properties);
    const int err = errno;
    mosquitto_property_free_all(&properties);
    // A TLS failure can come back under another error code; the text that LogCallback caught then
    // still tells what happened.
    if (rc == MOSQ_ERR_TLS || (!lastTlsError_.empty() && rc != MOSQ_ERR_SUCCESS)) {
        return fail(TlsReason());
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        return fail(ConnectErrorReason(rc, err));
    }
    TFailureReason refused = AwaitConnack();
    if (refused.Code != TPortReason::None) {
        return fail(std::move(refused));
    }
    return true;
}

// Drives the loop itself, since the answers arrive only through callbacks run by mosquitto_loop.
// It waits in steps of at most 100 ms, so a stop or the deadline is noticed soon. With no filters
// it ends at the accepted connect; with two it needs subacks_ to reach 2. A refusal (connack_
// above 0) ends the wait without looking at subscriptions.
TFailureReason TMqttThread::AwaitConnack() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    // Connected means subscribed too: a device that publishes once Connect has returned is
    // heard.
    while (connack_ < 0 || (connack_ == 0 && subacks_ < filters_.size())) {
        if (StopRequested()) {
            return Because(TPortReason::Cancelled);
        }
        if (Clock::now() > deadline) {
            return Because(TPortReason::BrokerSilent);
        }
        const int rc = mosquitto_loop(client_, 100, 1);
        if (rc == MOSQ_ERR_TLS || !lastTlsError_.empty()) {
            return TlsReason();
        }
        // A broker that refuses usually closes the connection too. Once connack_ is above 0 the
        // loop's error is passed over, so that the refusal is reported and not a dropped
        // connection.
        if (rc != MOSQ_ERR_SUCCESS && connack_ <= 0) {
            return rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NO_CONN
                       ? Because(TPortReason::ConnectionDropped)
                       : BecauseOfText(mosquitto_strerror(rc));
        }
    }
    if (connack_ == 0) {
        return {};
    }
    if (IsRefusedLogin(connack_)) {
        return Because(TPortReason::LoginRefused);
    }
    return {TPortReason::BrokerRefused, mosquitto_reason_string(connack_)};
}

TFailureReason TMqttThread::TlsReason() const {
    // OpenSSL's texts end in the reason: "error:0A000086:SSL routines::certificate verify
    // failed".
    const size_t colon = lastTlsError_.rfind(':');
    // Text without a colon, or with one as its last character, has no reason to cut out and is
    // passed on whole.
    if (colon != std::string::npos && colon + 1 < lastTlsError_.size()) {
        return {TPortReason::TlsFailed, lastTlsError_.substr(colon + 1)};
    }
    return {TPortReason::TlsFailed, lastTlsError_};
}

// Called from within mosquitto_loop, so the members it sets need no lock.
void TMqttThread::ConnectCallback(mosquitto* /*client*/, void* self, int rc, int /*flags*/) {
    auto* t = static_cast<TMqttThread*>(self);
    t->connack_ = rc;
    if (rc == 0) {
        // A new session after every connect: the broker forgot what it was subscribed to.
        t->Subscribe();
    }
}

void TMqttThread::Subscribe() {
    // No-local: the panel does not get its own publications back, so a value it publishes
    // on a topic it also reads does not come back as a second change. Each filter carries
    // its number as the subscription identifier: a message that matches two overlapping
    // filters comes once per filter, and each copy is taken only by its own filter's rows.
    const int options = MQTT_SUB_OPT_NO_LOCAL;
    // One call per filter: each carries its own identifier, and each brings its own answer, which
    // is what AwaitConnack counts against filters_.size().
    for (size_t i = 0; i < filters_.size(); ++i) {
        mosquitto_property* properties = nullptr;
        mosquitto_property_add_varint(&properties, MQTT_PROP_SUBSCRIPTION_IDENTIFIER,
                                      static_cast<uint32_t>(i + 1));
        mosquitto_subscribe_v5(client_, nullptr, filters_[i].c_str(), settings_.Qos, options,
                               properties);
        mosquitto_property_free_all(&properties);
    }
}

// The order fixes the identifiers: command topic "a/+/tx" with rows "b", "b" and "c" gives
// "a/+/tx" = 1, "b" = 2, "c" = 3. Empty filters and ones the library rejects are left out, so they
// take no number. The constructor calls this with settings_, which must therefore stay declared
// before filters_.
std::vector<std::string> TMqttThread::DistinctFilters(const TMqttSettings& settings) {
    std::vector<std::string> filters;
    auto add = [&](const std::string& filter) {
        if (filter.empty() || mosquitto_sub_topic_check(filter.c_str()) != MOSQ_ERR_SUCCESS) {
            if (!filter.empty()) {
                Trace("Mqtt: Themenfilter ungültig; ", filter);
            }
            return;
        }
        if (std::find(filters.begin(), filters.end(), filter) == filters.end()) {
            filters.push_back(filter);
        }
    };
    add(settings.CommandTopic);
    for (const TMqttValueTopic& row : settings.ValueTopics) {
        add(row.Topic);
    }
    return filters;
}

void TMqttThread::SubscribeCallback(mosquitto* /*client*/, void* self, int /*mid*/, int /*count*/,
                                    const int* /*granted*/) {
    ++static_cast<TMqttThread*>(self)->subacks_;
}

// The library hands out OpenSSL's text only through its log. A later line replaces an earlier one;
// 13 is the length of "OpenSSL Error".
void TMqttThread::LogCallback(mosquitto* /*client*/, void* self, int /*level*/, const char* text) {
    if (text != nullptr && std::strncmp(text, "OpenSSL Error", 13) == 0) {
        static_cast<TMqttThread*>(self)->lastTlsError_ = text;
    }
}

void TMqttThread::MessageCallback(mosquitto* /*client*/, void* self,
                                  const mosquitto_message* message,
                                  const mosquitto_property* properties) {
    if (message != nullptr) {
        static_cast<TMqttThread*>(self)->OnMessage(*message, properties);
    }
}

void TMqttThread::OnMessage(const mosquitto_message& message,
                            const mosquitto_property* properties) {
    // The length is checked for a negative value before the cast, where -1 would become a huge
    // size_t.
    if (message.topic == nullptr || message.payloadlen < 0) {
        return;
    }
    const auto size = static_cast<size_t>(message.payloadlen);
    // A payload of exactly 65536 bytes still passes; 65537 is dropped.
    if (size > kMaxPayload) {
        Trace("Mqtt: Nachricht zu lang; ", std::to_string(size));
        return;
    }
    // A view into the library's message, valid only during the callback. An empty message may have
    // a null payload, which becomes an empty view.
    const std::string_view payload(
        message.payload != nullptr ? static_cast<const char*>(message.payload) : "", size);
    // False only until Receive first runs and never set back, so messages that come during a later
    // reconnect are routed at once.
    if (!receiving_) {
        KeepForReceive(message, properties, payload);
        return;
    }
    std::vector<uint32_t>& ids = identifiers_;  // reused, so a message allocates nothing
    ids.clear();
    uint32_t id = 0;
    // One message can carry several identifiers when the broker merges overlapping subscriptions.
    // The first read starts at the head of the list; the others pass `true` to skip the entry just
    // found.
    for (const mosquitto_property* p = mosquitto_property_read_varint(
             properties, MQTT_PROP_SUBSCRIPTION_IDENTIFIER, &id, false);
         p != nullptr;
         p = mosquitto_property_read_varint(p, MQTT_PROP_SUBSCRIPTION_IDENTIFIER, &id, true)) {
        ids.push_back(id);
    }
    topic_.assign(message.topic);
    Route(topic_, ids, payload);
}

void TMqttThread::KeepForReceive(const mosquitto_message& message,
                                 const mosquitto_property* properties, std::string_view payload) {
    // Retained values come right after the subscription, before reception starts: they are
    // kept for it, up to a bound.
    if (early_.size() >= kMaxEarlyMessages || earlyBytes_ + payload.size() > kMaxEarlyBytes) {
        Trace("Mqtt: zu viele Nachrichten vor dem Start; ", message.topic);
        return;
    }
    // Topic and payload are copied, because the library frees the message after the callback.
    TEarlyMessage m;
    m.Topic = message.topic;
    m.Payload.assign(payload);
    uint32_t id = 0;
    for (const mosquitto_property* p = mosquitto_property_read_varint(
             properties, MQTT_PROP_SUBSCRIPTION_IDENTIFIER, &id, false);
         p != nullptr;
         p = mosquitto_property_read_varint(p, MQTT_PROP_SUBSCRIPTION_IDENTIFIER, &id, true)) {
        m.Identifiers.push_back(id);
    }
    earlyBytes_ += payload.size();
    early_.push_back(std::move(m));
}

void TMqttThread::Route(const std::string& topic, const std::vector<uint32_t>& identifiers,
                        std::string_view payload) {
    // Identifiers 1 and 3 go to filters_[0] and filters_[2]. Zero or a number beyond the list
    // belongs to no filter and is skipped, which also keeps the index in range.
    if (!identifiers.empty()) {
        for (uint32_t id : identifiers) {
            if (id >= 1 && id <= filters_.size()) {
                Dispatch(filters_[id - 1], payload);
            }
        }
        return;
    }
    // A broker without identifiers: every filter that matches takes the message.
    for (const std::string& filter : filters_) {
        bool matched = false;
        if (mosquitto_topic_matches_sub(filter.c_str(), topic.c_str(), &matched) ==
                MOSQ_ERR_SUCCESS &&
            matched) {
            Dispatch(filter, payload);
        }
    }
}

// A filter may be the command topic and a value topic at once; then both take the payload. Several
// rows may share a topic, for example to read different JSON fields of one message, so the search
// does not stop at the first match.
void TMqttThread::Dispatch(const std::string& filter, std::string_view payload) {
    if (filter == settings_.CommandTopic) {
        framer_->Frame(payload.data(), payload.size());
    }
    for (const TMqttValueTopic& row : settings_.ValueTopics) {
        if (row.Topic == filter) {
            OnValue(row, payload);
        }
    }
}

// Turns a value into the same kind of command text a device would send, so it takes the terminal's
// normal way: 'F' for a number, always with a decimal point, 'S' for text. A payload that gives no
// value is traced and changes nothing.
void TMqttThread::OnValue(const TMqttValueTopic& row, std::string_view payload) {
    std::string why;
    const std::optional<TMqttValue> value = ReadMqttValue(payload, row.Field, why);
    if (!value) {
        Trace("Mqtt: ", row.Topic + ": " + why);
        return;
    }
    const std::string command =
        value->IsNumber ? ChannelCommand(row.Channel, 'F', FormatNumber(value->Number, '.'))
                        : ChannelCommand(row.Channel, 'S', value->Text);
    bool forwarded = false;
    // Taken only once the command is built, so parsing the payload does not hold up others who
    // decode.
    TDecodeLockGuard lock(terminal_.DecodeLock());
    terminal_.Decode(command, &port_, forwarded);
    terminal_.TickDemand().Mark();
}

// The kept messages go first, so an old retained value cannot overwrite a newer one. Nothing new
// can slip in between, because messages arrive only when this same thread calls mosquitto_loop.
void TMqttThread::Receive() {
    receiving_ = true;
    for (const TEarlyMessage& m : early_) {
        Route(m.Topic, m.Identifiers, m.Payload);
    }
    early_.clear();
    early_.shrink_to_fit();
    earlyBytes_ = 0;
    while (!StopRequested()) {
        // The library shortens the wait itself when a keep-alive ping is due.
        const int rc = mosquitto_loop(client_, settings_.KeepAliveSeconds * 1000, 1);
        // A requested stop also ends the loop with an error, since WakeForStop disconnects. The
        // second test keeps that from being shown as a lost broker.
        if (rc == MOSQ_ERR_SUCCESS || StopRequested()) {
            continue;
        }
        Trace("Mqtt: Verbindung verloren; ", settings_.Host + ":" + settings_.Port);
        // Atomic, because ConnectionLost reads it from the port's side. It stays true through all
        // retries and is cleared only after a full reopen.
        lost_ = true;
        if (AwaitBroker()) {
            Trace("Mqtt: wieder verbunden; ", settings_.Host + ":" + settings_.Port);
            lost_ = false;
        }
    }
}

// Pauses before each try: 500, 1000, 2000, 4000, then 8000 ms from there on. With RetryWhenLost
// off it keeps waiting without trying, so switching it on takes effect when the current pause
// ends. False means only that a stop was requested.
bool TMqttThread::AwaitBroker() {
    ReleaseDevice();
    int pause = kFirstRetryMs;
    while (!StopRequested()) {
        PauseUnlessStopped(pause);
        if (!StopRequested() && port_.RetryWhenLost.load() && ReopenDevice()) {
            return true;
        }
        pause = std::min(pause * 2, kLastRetryMs);
    }
    return false;
}

// The lock keeps Close from destroying the client while another thread is using it here.
void TMqttThread::WakeForStop() {
    std::lock_guard lock(clientLock_);
    if (client_ != nullptr) {
        // Queues the goodbye and wakes the loop, which sends it and returns.
        mosquitto_disconnect(client_);
    }
}

// The client is taken out under the lock and destroyed outside it: a sender either finishes first
// or finds nullptr and leaves. A second call finds nothing to do.
void TMqttThread::Close() {
    mosquitto* client = nullptr;
    {
        std::lock_guard lock(clientLock_);
        std::swap(client, client_);
    }
    if (client != nullptr) {
        mosquitto_disconnect(client);
        mosquitto_loop(client, 0, 1);  // sends the goodbye while the socket is still there
        mosquitto_destroy(client);
    }
}

// Success means the library accepted the message, not that it was delivered. While there is no
// client, the message is dropped and not kept for later.
void TMqttThread::Publish(const std::string& topic, std::string_view payload, bool retain) {
    std::lock_guard lock(clientLock_);
    if (client_ == nullptr) {
        return;
    }
    const int rc =
        mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), settings_.Qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        Trace("Mqtt: Senden fehlgeschlagen; ", topic);
    }
}

// With two publishable rows for channel 3, a command for channel 3 sends its plain value to both
// topics and nothing to SendTopic. A row whose topic cannot be published to does not count as
// mapped; if no other row fits, the whole command goes to SendTopic.
void TMqttThread::Transmit(std::string_view text) {
    int channel = -1;
    std::string value;
    if (SplitPanelCommand(text, channel, value)) {
        bool mapped = false;
        for (const TMqttValueTopic& row : settings_.ValueTopics) {
            if (row.Channel == channel && IsPublishableTopic(row.Topic)) {
                Publish(row.Topic, value, row.Retain);
                mapped = true;
            }
        }
        if (mapped) {
            return;  // a device of value topics reads plain values, not commands
        }
    }
    if (IsPublishableTopic(settings_.SendTopic)) {
        // Not retained: the broker would otherwise hand this command to each device that
        // subscribes later, as if it were new.
        Publish(settings_.SendTopic, text, false);
    }
}

// --- TMqttPort

TMqttPort::TMqttPort(TTerminal& terminal, TTerminalEcho* echo) : TDevicePort(terminal, echo) {
    settings_.ClientId = "melvort-" + RandomSuffix();
}

// The thread holds a reference to this port, so it has to end before the port's members do.
TMqttPort::~TMqttPort() {
    StopThread();
}

void TMqttPort::SetAskPassword(TAskPassword ask) {
    std::lock_guard lock(AskLock());
    AskHook() = std::move(ask);
}

// Compares with the old state, so it must run before settings_.Tls is set. Switching on moves 1883
// to 8883 and off moves it back; a port such as 1884 stays, and setting the same state again
// changes nothing.
void TMqttPort::SetTls(bool on) {
    if (on && !settings_.Tls && settings_.Port == "1883") {
        settings_.Port = "8883";
    } else if (!on && settings_.Tls && settings_.Port == "8883") {
        settings_.Port = "1883";
    }
    settings_.Tls = on;
}

// The words are matched exactly; other text, "aus" included, switches TLS off.
void TMqttPort::SetTlsText(const std::string& v) {
    SetTls(v == "ein" || v == "1" || v == "ja" || v == "an" || v == "on");
}

void TMqttPort::SetKeepAlive(int32_t seconds) {
    // The protocol's limits: 5 s keeps a link busy enough, 65535 is its largest.
    settings_.KeepAliveSeconds = std::clamp<int32_t>(seconds, 5, 65535);
}

void TMqttPort::SetKeepAliveText(const std::string& v) {
    double seconds = 0;
    // The range is tested before the cast, because converting a double that does not fit an
    // int32_t is undefined. "2.5" becomes 2 and is then raised to 5 by SetKeepAlive; rejected text
    // leaves the old value.
    if (ParseNumber(v, seconds) && seconds >= 0 && seconds < 1e6) {
        SetKeepAlive(static_cast<int32_t>(seconds));
    }
}

void TMqttPort::StopThread() {
    if (TMqttThread* thread = ClientThread()) {
        thread->RequestStop();
    }
    DropThread();
}

// An empty answer still counts as an answer and the connect goes on; only a missing one cancels
// it.
bool TMqttPort::FindPassword() {
    if (settings_.User.empty() || !settings_.Password.empty()) {
        return true;
    }
    TAskPassword ask;
    {
        std::lock_guard lock(AskLock());
        // Copied so that the lock is free while `ask` runs: it may wait for a user, and
        // SetAskPassword must not block meanwhile.
        ask = AskHook();
    }
    if (!ask) {
        return true;  // nobody to ask: try without one
    }
    const std::optional<std::string> answer =
        ask({settings_.Host + ":" + settings_.Port, settings_.User, passwordRefused_});
    if (!answer) {
        return false;
    }
    settings_.Password = *answer;  // for this run only
    passwordAsked_ = true;
    return true;
}

// Ends by reporting the status on each path, success or not. The thread works on a copy of the
// settings, so edits made while connected wait for the next Connect.
bool TMqttPort::Connect() {
    if (Connected.load()) {
        ReportStatus();
        return true;
    }
    StopThread();  // left over from a connect that failed
    if (!FindPassword()) {
        SetFailure(MqttFailure(settings_.Host, settings_.Port, Because(TPortReason::NoPassword)));
        Connected = false;
        ReportStatus();
        return false;
    }
    auto thread = std::make_unique<TMqttThread>(terminal_, *this, echo_, settings_);
    const bool ok = thread->OpenDevice();
    SetFailure(ok ? TPortFailure()
                  : MqttFailure(settings_.Host, settings_.Port, thread->OpenFailure()));
    // Only a password that came from the question is forgotten; one typed into the port stays.
    // Clearing it makes FindPassword ask again, and passwordRefused_ tells the asker that the last
    // answer was turned down.
    passwordRefused_ =
        !ok && passwordAsked_ && thread->OpenFailure().Code == TPortReason::LoginRefused;
    if (passwordRefused_) {
        settings_.Password.clear();  // asked again at the next Connect
        passwordAsked_ = false;
    }
    ForgetLoss();
    // Last, because `thread` is empty after the move and its OpenFailure is read above. A thread
    // that failed to open is installed too, and the next Connect drops it first.
    InstallThread(std::move(thread));
    Connected = ok;
    Trace(ok ? "Mqtt: Verbindung erfolgreich" : "Mqtt: Verbindung konnte nicht hergestellt werden");
    ReportStatus();
    return ok;
}

void TMqttPort::Disconnect() {
    StopThread();
}

bool TMqttPort::ConnectionLost() {
    const TMqttThread* thread = ClientThread();
    const bool lost =
        Connected.load() && thread != nullptr && thread->Receiving() && thread->Lost();
    // The text names the broker from the thread's own settings, since those of the port may have
    // been edited since the connect. `thread` is not null whenever `lost` is true.
    ShowLoss(lost, [thread] {
        return MqttFailure(thread->Settings().Host, thread->Settings().Port,
                           Because(TPortReason::LostRetrying));
    });
    return lost;
}

void TMqttPort::Register(TPortClasses& classes) {
    TPortClass& c = classes.Register(TPortKind::Mqtt, "KXMQTTPORT");
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "MQTT");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "MQTT");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "MQTT-Broker");
    c.DrawIcon = DrawMqttIcon;
    // Gives "localhost /1883 |", or "localhost /8883 TLS |" with TLS. The cast holds because
    // Create below makes a TMqttPort for this class.
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords&) {
        const auto& port = static_cast<const TMqttPort&>(p);
        return port.GetHost() + " /" + port.GetPortText() + (port.GetTls() ? " TLS" : "") + " |";
    };
    // The first five stand in the panel's left column, the rest in its right one.
    c.Rows = {
        {QT_TRANSLATE_NOOP("PortClass", "Broker"),
         Bind<TMqttPort>(&TMqttPort::GetHost, &TMqttPort::SetHost), 150},
        {QT_TRANSLATE_NOOP("PortClass", "Port"),
         Bind<TMqttPort>(&TMqttPort::GetPortText, &TMqttPort::SetPortText), 60},
        {QT_TRANSLATE_NOOP("PortClass", "Benutzer"),
         Bind<TMqttPort>(&TMqttPort::GetUser, &TMqttPort::SetUser), 150},
        {QT_TRANSLATE_NOOP("PortClass", "Befehle von"),
         Bind<TMqttPort>(&TMqttPort::GetCommandTopic, &TMqttPort::SetCommandTopic), 150},
        {QT_TRANSLATE_NOOP("PortClass", "Befehle an"),
         Bind<TMqttPort>(&TMqttPort::GetSendTopic, &TMqttPort::SetSendTopic), 150},
        {QT_TRANSLATE_NOOP("PortClass", "Werte-Themen"),
         Bind<TMqttPort>(&TMqttPort::GetValueTopicsText, &TMqttPort::SetValueTopicsText), 130,
         TPortRow::TTable{
             {QT_TRANSLATE_NOOP("PortClass", "Thema"), QT_TRANSLATE_NOOP("PortClass", "Kanal"),
              QT_TRANSLATE_NOOP("PortClass", "JSON-Feld"),
              QT_TRANSLATE_NOOP("PortClass", "retain")},
             [](const std::string& text) {
                 // The port keeps its value topics as one text; these two functions turn it into
                 // table cells for editing and back, so they must stay each other's inverse.
                 return MqttValueTopicCells(ParseMqttValueTopics(text));
             },
             [](const TPortRow::TCells& cells) {
                 return MqttValueTopicsText(MqttValueTopicsFromCells(cells));
             }}},
        {QT_TRANSLATE_NOOP("PortClass", "Client-ID"),
         Bind<TMqttPort>(&TMqttPort::GetClientId, &TMqttPort::SetClientId), 130},
        {QT_TRANSLATE_NOOP("PortClass", "TLS (ein/aus)"),
         Bind<TMqttPort>(&TMqttPort::GetTlsText, &TMqttPort::SetTlsText),
         50,
         std::nullopt,
         {QT_TRANSLATE_NOOP("PortClass", "ein"), QT_TRANSLATE_NOOP("PortClass", "aus")}},
        {QT_TRANSLATE_NOOP("PortClass", "CA-Datei"),
         Bind<TMqttPort>(&TMqttPort::GetCaFile, &TMqttPort::SetCaFile), 130},
        {QT_TRANSLATE_NOOP("PortClass", "Zertifikat"),
         Bind<TMqttPort>(&TMqttPort::GetCertFile, &TMqttPort::SetCertFile), 130},
        {QT_TRANSLATE_NOOP("PortClass", "Schlüssel"),
         Bind<TMqttPort>(&TMqttPort::GetKeyFile, &TMqttPort::SetKeyFile), 130},
        {QT_TRANSLATE_NOOP("PortClass", "Keep-Alive (s)"),
         Bind<TMqttPort>(&TMqttPort::GetKeepAliveText, &TMqttPort::SetKeepAliveText), 50},
        {QT_TRANSLATE_NOOP("PortClass", "QoS (0/1)"),
         Bind<TMqttPort>(&TMqttPort::GetQosText, &TMqttPort::SetQosText), 50},
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TMqttPort>(terminal, echo);
    };
    c.AddKeys = AddMqttKeys;
}

}  // namespace melvort
