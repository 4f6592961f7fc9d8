#pragma once

#include <sys/socket.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "DevicePort.h"

class QUdpSocket;

namespace melvort {

class TPortClasses;

class TArrivalRate;
class TDatagramBatch;
class TDatagramFramer;
class TGatherWindow;
class TUdpSendBatch;

// An address and port as the socket layer sees them. IPv4-mapped IPv6 addresses count as
// IPv4, so a datagram compares equal however the socket reports its sender.
struct TUdpEndpoint {
    int Family = 0;                     // AF_INET, AF_INET6; 0: none
    std::array<uint8_t, 16> Address{};  // IPv4 in the first four bytes
    uint16_t Port = 0;

    bool Valid() const { return Family != 0; }
    bool operator==(const TUdpEndpoint&) const = default;

    static TUdpEndpoint FromSockaddr(const sockaddr* address, socklen_t length);
    // For a socket of `socketFamily`; an IPv4 address on an IPv6 socket is mapped.
    // False when the socket cannot reach the address.
    bool ToSockaddr(int socketFamily, sockaddr_storage& out, socklen_t& length) const;
    std::string ToString() const;
};

// Resolves a host text (an address, or a name as the system resolver knows it) and a port
// text (decimal digits) the way the socket library would. `preferFamily` picks among the
// addresses of a name (AF_INET for an IPv4 socket); an empty host is the any-address when
// `forBind`, where port 0 is allowed too. False with the reason when it cannot.
bool ResolveUdpEndpoint(const std::string& host, const std::string& port, bool forBind,
                        int preferFamily, TUdpEndpoint& out, TFailureReason& error);

class TUDPPort;

// The receive thread of a UDP port. It binds its socket itself and waits in the socket until
// datagrams come (a stop shuts the socket's receiving down, which ends the wait at once); one
// that woke for a few of a stream that brings more than one per window gathers what comes in
// the next window before it decodes. Only datagrams
// from the host of the current destination are framed, from whichever port they come; when
// the destination is a broadcast or multicast address, those of every sender. The
// destination is set at Connect and again from the port's settings before every send.
class TUDPThread : public TReceiveThread {
  public:
    TUDPThread(TTerminal& terminal, TUDPPort& port, TTerminalEcho* echo, TUdpEndpoint local);
    ~TUDPThread() override;

    // User-interface thread, after a successful OpenDevice.
    int SocketFamily() const { return family_; }
    uint16_t BoundPort() const { return boundPort_; }
    // The socket receive buffer the system granted, in bytes as it reports them.
    int ReceiveBufferBytes() const { return receiveBufferBytes_; }
    // `generation` is the port's RemoteGeneration the texts were read at.
    void SetDestination(const TUdpEndpoint& destination, const std::string& host,
                        const std::string& port, uint64_t generation);

    // True when datagrams sent to `remote` would come back to this socket: the same port, and
    // the bound address or, when bound to every address, one of this machine's.
    bool AimsAtItself(const TUdpEndpoint& remote) const;

    // Any thread, while the socket is open: sends each of the `count` messages (their data
    // set, their addresses not) as one datagram to the destination, with as few system
    // calls as the socket allows. A datagram that cannot be sent is reported in the trace;
    // the ones after it are still sent.
    void SendDatagrams(mmsghdr* messages, size_t count);

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    void Transmit(std::string_view text) override;
    // A datagram socket takes sendto from any thread while another one receives.
    bool SendsWhileReading() const override { return true; }
    void WakeForStop() override;

  private:
    // Which senders' datagrams are framed: those of the destination's host, or all.
    struct TSenderFilter {
        TUdpEndpoint Destination;
        bool AnySender = false;
        bool Passes(const sockaddr_storage& source, socklen_t length) const;
    };
    // Receive thread: the filter for the current destination. It takes the destination's
    // lock only after the destination changed, not for every batch.
    const TSenderFilter& CurrentSenderFilter();
    // With destinationLock_ held; counts a change of the destination.
    void SetDestinationLocked(const TUdpEndpoint& destination);
    // The address to send to, resolved again when the port's remote settings changed.
    bool CurrentDestination(sockaddr_storage& to, socklen_t& length);
    // The next batch: waits in the socket for a datagram, and when it brought only a few of a
    // stream that brings more than one per window, for the gather window. 0 when nothing
    // came (a stop, an error).
    int WaitAndGather(TDatagramBatch& batch, TGatherWindow& window, TArrivalRate& arrivals);
    // The next batch of a stream that goes on: what came during one gather window.
    int GatherNext(TDatagramBatch& batch, TGatherWindow& window, TArrivalRate& arrivals);
    // Frames one received batch; the sends it causes through UDP ports leave at its end.
    void DecodeBatch(const TDatagramBatch& batch, int count, TDatagramFramer& framer,
                     TUdpSendBatch& sends);
    // Tells the port what the socket dropped up to the batch's last datagram.
    void CountDrops(const TDatagramBatch& batch, int count);

    TTerminal& terminal_;
    TUDPPort& port_;
    TTerminalEcho* echo_;
    const TUdpEndpoint local_;
    std::unique_ptr<QUdpSocket> socket_;  // receive thread only
    int fd_ = -1;                         // set before the open result is published
    // Open and Close change fd_ under it, so a stop from another thread never shuts down a
    // descriptor that was closed meanwhile (and perhaps reused).
    std::mutex fdLock_;
    uint32_t dropsSeen_ = 0;  // receive thread: the socket's drop count at the last batch
    int family_ = 0;
    uint16_t boundPort_ = 0;
    int receiveBufferBytes_ = 0;

    // The destination and the texts it was resolved from; a failed resolution is remembered
    // too, so a name that does not resolve is not looked up again for every send.
    std::mutex destinationLock_;
    TUdpEndpoint destination_;
    std::string destinationHost_;
    std::string destinationPort_;
    TFailureReason resolveError_;
    uint64_t destinationGeneration_ = 0;
    // Counts the changes of destination_, so the receive thread notices them without its
    // lock. Written under destinationLock_.
    std::atomic<uint64_t> destinationChanges_{0};
    // Receive thread: the filter and the count of changes it was worked out at (none yet).
    TSenderFilter filter_;
    uint64_t filterChanges_ = ~uint64_t{0};
};

// A UDP interface of the panel ("KXUDPPORT"): binds a local address and port, sends every
// command as one datagram to the remote address and port. A remote end that is the port
// itself is refused: its datagrams would loop.
class TUDPPort : public TDevicePort {
  public:
    explicit TUDPPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TUDPPort() override;

    TPortKind Kind() const override { return TPortKind::Udp; }
    static void Register(TPortClasses& classes);

    // Binds, then sets the destination; both must succeed.
    bool Connect() override;

    // Settings as typed, without validation. The local ones take effect at the next
    // Connect, the remote ones at the next send. The remote ones are read by senders in any
    // thread, so they are kept under a lock.
    std::string GetLocalIP() const;
    void SetLocalIP(const std::string& ip);
    std::string GetLocalPort() const;
    void SetLocalPort(const std::string& port);
    std::string GetRemoteIP() const;
    void SetRemoteIP(const std::string& ip);
    std::string GetRemotePort() const;
    void SetRemotePort(const std::string& port);

    // The port the socket is bound to while connected (useful with local port "0"), else 0.
    uint16_t BoundPort() const;
    // The receive buffer the system granted while connected, else 0.
    int ReceiveBufferBytes() const;

    // Datagrams the socket dropped for want of room since the last Connect (a device that
    // sends faster than the panel decodes, or a burst larger than the buffer). Any thread.
    uint64_t LostDatagrams() const { return lostDatagrams_.load(); }
    // DatagramsLost with the count, at the local settings.
    TPortFailure LossFailure(uint64_t lost) const;
    // OnDataLost is called at most once per kLossReportInterval; losses found sooner are
    // told with the first batch after it.
    static constexpr std::chrono::milliseconds kLossReportInterval{1000};

    // Receive thread.
    void AddLostDatagrams(uint64_t lost);
    // Counts the changes of the remote settings, so senders notice them without reading
    // the texts for every datagram.
    uint64_t RemoteGeneration() const { return remoteGeneration_.load(); }

  private:
    mutable std::mutex settingsLock_;
    std::string localIp_ = "192.168.1.10";
    std::string localPort_ = "15005";
    std::string remoteIp_ = "192.168.1.20";
    std::string remotePort_ = "15005";
    std::atomic<uint64_t> remoteGeneration_{0};
    std::atomic<uint64_t> lostDatagrams_{0};
    // Receive thread: the total OnDataLost was last told of, and when.
    uint64_t lossReported_ = 0;
    std::chrono::steady_clock::time_point lossReportedAt_{};
};

}  // namespace melvort
