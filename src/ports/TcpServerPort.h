#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "DevicePort.h"
#include "GatherWindow.h"
#include "TcpSupport.h"

namespace melvort {

class TPortClasses;
class TSerialFramer;

struct TTcpServerSettings {
    std::string LocalIp = "127.0.0.1";
    std::string Port = "15010";
    int32_t MaxClients = 4;
    std::string AllowFrom;  // empty: any address
};

// The receive thread of a TCP server port: one thread for the listening socket and all its
// clients, asleep in poll until one of them has something or it is woken to stop. Every
// client's stream has its own framer, as a serial line would. A client beyond the limit or
// from outside "nur von" is closed at once; one that goes away is dropped, and the port
// keeps listening.
class TTcpServerThread : public TReceiveThread {
  public:
    TTcpServerThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                     TTcpServerSettings settings);
    ~TTcpServerThread() override;

    void Wake() { wake_.Raise(); }
    uint16_t BoundPort() const { return boundPort_.load(); }
    int ClientCount() const { return clientCount_.load(); }

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    // To every connected client. A client that takes nothing for a moment is cut off rather
    // than let it hold up the others.
    void Transmit(std::string_view text) override;
    bool SendsWhileReading() const override { return true; }

  private:
    struct TClient {
        int Fd = -1;
        std::string Peer;
        std::unique_ptr<TSerialFramer> Framer;
    };

    void AcceptAll();
    void Admit(int fd, const sockaddr_storage& peer);
    // False when the client has gone; `filled` is set when the read filled the buffer.
    bool ReadClient(TClient& client, bool& filled);
    void DropClient(size_t index);

    TTerminal& terminal_;
    const TKXPort& port_;
    TTerminalEcho* echo_;
    const TTcpServerSettings settings_;
    TAddressFilter allowed_;
    TWakeSignal wake_;
    TGatherWindow gather_;                              // receive thread only
    std::chrono::steady_clock::time_point lastWake_{};  // receive thread only
    int listenFd_ = -1;
    std::atomic<uint16_t> boundPort_{0};
    // Changed by the receive thread only, under clientsLock_, which senders hold while they
    // write to the clients.
    std::vector<TClient> clients_;
    std::mutex clientsLock_;
    std::atomic<int> clientCount_{0};
};

// A TCP server interface of the panel ("KXTCPSERVER"): devices connect to it.
class TTcpServerPort : public TDevicePort {
  public:
    static constexpr int32_t kMostClients = 64;

    explicit TTcpServerPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TTcpServerPort() override;

    TPortKind Kind() const override { return TPortKind::TcpServer; }
    static void Register(TPortClasses& classes);

    bool Connect() override;
    void Disconnect() override;

    // As typed; they take effect at the next Connect.
    const std::string& GetLocalIP() const { return settings_.LocalIp; }
    void SetLocalIP(const std::string& ip) { settings_.LocalIp = ip; }
    const std::string& GetLocalPort() const { return settings_.Port; }
    void SetLocalPort(const std::string& port) { settings_.Port = port; }
    int32_t GetMaxClients() const { return settings_.MaxClients; }
    // Kept within 1 to kMostClients.
    void SetMaxClients(int32_t count);
    const std::string& GetAllowFrom() const { return settings_.AllowFrom; }
    void SetAllowFrom(const std::string& from) { settings_.AllowFrom = from; }

    // While connected: the port listened on (useful with port "0"), else 0.
    uint16_t BoundPort() const;
    int ClientCount() const;

  private:
    TTcpServerThread* ServerThread() const { return static_cast<TTcpServerThread*>(Thread()); }
    void StopThread();

    TTcpServerSettings settings_;
};

// A failure of the server listening on `host` (empty: every local address) and `port`.
TPortFailure TcpServerFailure(const std::string& host, const std::string& port,
                              TFailureReason reason);

}  // namespace melvort
