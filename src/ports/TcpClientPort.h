#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "DevicePort.h"
#include "GatherWindow.h"
#include "TcpSupport.h"

namespace melvort {

class TPortClasses;

struct TTcpClientSettings {
    std::string Host = "192.168.1.50";
    std::string Port = "23";
};

// The receive thread of a TCP client port. It connects to the device's server (at most
// kConnectTimeoutMs), frames the stream as a serial line, and sleeps in poll until data
// arrive or it is woken to stop. A server that closes or goes away is a lost device: while
// the port retries, the thread connects again once a second.
class TTcpClientThread : public TReceiveThread {
  public:
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kRetryIntervalMs = 1000;

    TTcpClientThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                     TTcpClientSettings settings);
    ~TTcpClientThread() override;

    bool Lost() const { return lost_.load(); }
    const TTcpClientSettings& Settings() const { return settings_; }
    // Any thread: ends a wait of the receive thread (reading, connecting, looking the name
    // up); used with RequestStop.
    void Wake() { wake_.Raise(); }

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    void Transmit(std::string_view text) override;
    // A socket takes writes beside a read; senders queue on sendLock_ instead.
    bool SendsWhileReading() const override { return true; }

  private:
    // Waits for data on the socket or the wake signal; false when the connection ended.
    bool ReadSome(class TSerialFramer& framer);
    bool AwaitServer();

    TTerminal& terminal_;
    const TKXPort& port_;
    TTerminalEcho* echo_;
    const TTcpClientSettings settings_;
    TWakeSignal wake_;
    TGatherWindow gather_;  // receive thread only
    std::chrono::steady_clock::time_point lastRead_;
    // One sender at a time; the socket is closed only under it, so no write meets a closed
    // (or reused) descriptor.
    std::mutex sendLock_;
    int fd_ = -1;
    std::atomic<bool> lost_{false};
};

// A TCP client interface of the panel ("KXTCPCLIENT"): connects to a device that listens,
// such as a board with a serial-to-WiFi bridge on port 23.
class TTcpClientPort : public TDevicePort {
  public:
    explicit TTcpClientPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TTcpClientPort() override;

    TPortKind Kind() const override { return TPortKind::TcpClient; }
    static void Register(TPortClasses& classes);

    bool Connect() override;
    void Disconnect() override;
    bool ConnectionLost() override;

    // As typed; they take effect at the next Connect.
    const std::string& GetHost() const { return settings_.Host; }
    void SetHost(const std::string& host) { settings_.Host = host; }
    const std::string& GetPort() const { return settings_.Port; }
    void SetPort(const std::string& port) { settings_.Port = port; }

  private:
    TTcpClientThread* ClientThread() const { return static_cast<TTcpClientThread*>(Thread()); }
    void StopThread();

    TTcpClientSettings settings_;
};

// A failure of the client to the server at `host` and `port`.
TPortFailure TcpClientFailure(const std::string& host, const std::string& port,
                              TFailureReason reason);

}  // namespace melvort
