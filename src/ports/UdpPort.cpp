#include "UdpPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ArrivalRate.h"
#include "DatagramBatch.h"
#include "GatherWindow.h"
#include "PortFailure.h"
#include "UdpSendBatch.h"
#include "core/Framing.h"
#include "core/Terminal.h"
#include "core/Trace.h"

namespace melvort {
namespace {

// How long a sender waits for room in the socket's send buffer.
constexpr int kSendWaitMs = 10;
// A wake-up that brought fewer datagrams than this gathers more before it decodes; one that
// brought more is a busy stream, decoded at once.
constexpr int kFewDatagrams = TDatagramBatch::kCount / 4;

// Qt asks the system for every datagram's destination address and hop limit. The receive
// loop reads no control messages, and preparing them costs the system time per datagram.
void DropControlMessages(int fd) {
    const int off = 0;
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &off, sizeof off);
    ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &off, sizeof off);
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &off, sizeof off);
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &off, sizeof off);
}
// The system takes at most this many messages in one sendmmsg (UIO_MAXIOV).
constexpr size_t kMaxMessagesPerCall = 1024;
// Room for bursts from the device; the system may grant less (it caps the request at
// net.core.rmem_max and reports twice the size it keeps for its bookkeeping).
constexpr int kReceiveBufferBytes = 8 << 20;

TUdpEndpoint FromQt(const QHostAddress& address, uint16_t port) {
    TUdpEndpoint e;
    e.Port = port;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);  // also unmaps ::ffff:a.b.c.d
    if (isV4) {
        e.Family = AF_INET;
        const uint32_t net = htonl(v4);
        std::memcpy(e.Address.data(), &net, 4);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        e.Family = AF_INET6;
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        std::memcpy(e.Address.data(), v6.c, 16);
    }
    return e;
}

QHostAddress ToQt(const TUdpEndpoint& e) {
    if (e.Family == AF_INET) {
        uint32_t net = 0;
        std::memcpy(&net, e.Address.data(), 4);
        return QHostAddress(ntohl(net));
    }
    return QHostAddress(e.Address.data());
}

// A broadcast (everywhere, or the broadcast address of a network of this machine) or a
// multicast address.
bool ReachesManyHosts(const TUdpEndpoint& e) {
    if (!e.Valid()) {
        return false;
    }
    const QHostAddress address = ToQt(e);
    if (address.isMulticast() || address.isBroadcast()) {
        return true;
    }
    if (e.Family != AF_INET) {
        return false;
    }
    for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : net.addressEntries()) {
            if (entry.broadcast() == address) {
                return true;
            }
        }
    }
    return false;
}

// An address at which this machine receives: its loopback network, any of its interfaces'
// addresses, or the any-address itself (a datagram sent there stays on this machine).
bool IsOwnAddress(const TUdpEndpoint& e) {
    const QHostAddress address = ToQt(e);
    if (address.isLoopback() || e.Address == decltype(e.Address){}) {
        return true;
    }
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.begin(), own.end(), [&](const QHostAddress& a) {
        const TUdpEndpoint o = FromQt(a, e.Port);
        return o.Family == e.Family && o.Address == e.Address;
    });
}

// The debug trace says a remote end that is the port itself in its own fixed words.
std::string UdpTraceReason(const TFailureReason& reason) {
    return reason.Code == TPortReason::AimsAtItself ? "ist zugleich seine eigene Gegenstelle"
                                                    : TraceReason(reason);
}

bool ParsePort(const std::string& text, bool allowZero, uint16_t& port) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535 ||
        (value == 0 && !allowZero)) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

// --- TUdpEndpoint

TUdpEndpoint TUdpEndpoint::FromSockaddr(const sockaddr* address, socklen_t length) {
    TUdpEndpoint e;
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        sockaddr_in in{};
        std::memcpy(&in, address, sizeof in);
        e.Family = AF_INET;
        std::memcpy(e.Address.data(), &in.sin_addr, 4);
        e.Port = ntohs(in.sin_port);
    } else if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, address, sizeof in6);
        e.Port = ntohs(in6.sin6_port);
        if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
            e.Family = AF_INET;
            std::memcpy(e.Address.data(), in6.sin6_addr.s6_addr + 12, 4);
        } else {
            e.Family = AF_INET6;
            std::memcpy(e.Address.data(), in6.sin6_addr.s6_addr, 16);
        }
    }
    return e;
}

bool TUdpEndpoint::ToSockaddr(int socketFamily, sockaddr_storage& out, socklen_t& length) const {
    std::memset(&out, 0, sizeof out);
    if (socketFamily == AF_INET && Family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&out);
        in->sin_family = AF_INET;
        in->sin_port = htons(Port);
        std::memcpy(&in->sin_addr, Address.data(), 4);
        length = sizeof(sockaddr_in);
        return true;
    }
    if (socketFamily == AF_INET6 && Family != 0) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(Port);
        if (Family == AF_INET) {
            in6->sin6_addr.s6_addr[10] = 0xff;
            in6->sin6_addr.s6_addr[11] = 0xff;
            std::memcpy(in6->sin6_addr.s6_addr + 12, Address.data(), 4);
        } else {
            std::memcpy(in6->sin6_addr.s6_addr, Address.data(), 16);
        }
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

std::string TUdpEndpoint::ToString() const {
    if (!Valid()) {
        return "-";
    }
    return ToQt(*this).toString().toStdString() + ":" + std::to_string(Port);
}

bool ResolveUdpEndpoint(const std::string& host, const std::string& port, bool forBind,
                        int preferFamily, TUdpEndpoint& out, TFailureReason& error) {
    uint16_t portNumber = 0;
    if (!ParsePort(port, forBind, portNumber)) {
        error = Because(TPortReason::PortInvalid);
        return false;
    }
    if (host.empty() && forBind) {
        out = FromQt(QHostAddress(QHostAddress::AnyIPv4), portNumber);
        return true;
    }
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host))) {
        // A name: asks the system resolver, as the socket library does (blocks).
        const QHostInfo info = QHostInfo::fromName(QString::fromStdString(host));
        const QList<QHostAddress> found = info.addresses();
        if (found.isEmpty()) {
            const std::string systemText = info.errorString().toStdString();
            error = info.error() == QHostInfo::HostNotFound || systemText.empty()
                        ? Because(TPortReason::NotFound)
                        : BecauseOfText(systemText);
            return false;
        }
        address = found.front();
        for (const QHostAddress& a : found) {
            if (FromQt(a, 0).Family == preferFamily) {
                address = a;
                break;
            }
        }
    }
    out = FromQt(address, portNumber);
    if (!out.Valid()) {
        error = Because(TPortReason::AddressInvalid);
        return false;
    }
    return true;
}

// --- TUDPThread

TUDPThread::TUDPThread(TTerminal& terminal, TUDPPort& port, TTerminalEcho* echo, TUdpEndpoint local)
    : TReceiveThread("UdpRecv"), terminal_(terminal), port_(port), echo_(echo), local_(local) {}

TUDPThread::~TUDPThread() {
    RequestStop();
    Finish();
}

bool TUDPThread::Open() {
    socket_ = std::make_unique<QUdpSocket>();
    // A device on the network is reached directly; this also spares the lookup of the
    // system's proxy settings, which runs a thread of its own.
    socket_->setProxy(QNetworkProxy::NoProxy);
    // Not shared: a second port on the same address and port must fail, as it would with
    // any socket library that does not ask for address reuse.
    if (!socket_->bind(ToQt(local_), local_.Port, QAbstractSocket::DontShareAddress)) {
        const std::string systemText = socket_->errorString().toStdString();
        Trace("UDP:Bind fehlgeschlagen;", systemText);
        SetOpenFailure(SocketErrorReason(socket_->error(), systemText));
        return false;
    }
    {
        std::lock_guard lock(fdLock_);
        fd_ = static_cast<int>(socket_->socketDescriptor());
    }
    boundPort_ = socket_->localPort();
    family_ =
        socket_->localAddress().protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET;
    if (fd_ < 0) {
        SetOpenFailure(SocketErrorReason(socket_->error(), socket_->errorString().toStdString()));
        return false;
    }
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
    DropControlMessages(fd_);
    // Qt makes its sockets non-blocking; the receive loop waits in recvmmsg itself (senders
    // pass MSG_DONTWAIT, so a full send buffer never holds one up).
    if (const int flags = ::fcntl(fd_, F_GETFL); flags >= 0) {
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    // Every datagram then carries the count of those the socket had to drop before it.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    int granted = 0;
    socklen_t size = sizeof granted;
    if (::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &granted, &size) == 0) {
        receiveBufferBytes_ = granted;
        Trace("UDP: Empfangspuffer ", std::to_string(granted), " Bytes");
    }
    return true;
}

bool TUDPThread::AimsAtItself(const TUdpEndpoint& remote) const {
    if (remote.Port != boundPort_) {
        return false;
    }
    if (local_.Address == decltype(local_.Address){}) {
        return IsOwnAddress(remote);  // bound to every address of this machine
    }
    return remote.Family == local_.Family && remote.Address == local_.Address;
}

void TUDPThread::SetDestination(const TUdpEndpoint& destination, const std::string& host,
                                const std::string& port, uint64_t generation) {
    std::lock_guard lock(destinationLock_);
    destinationGeneration_ = generation;
    SetDestinationLocked(destination);
    destinationHost_ = host;
    destinationPort_ = port;
    resolveError_ = {};
}

bool TUDPThread::TSenderFilter::Passes(const sockaddr_storage& source, socklen_t length) const {
    if (AnySender) {
        return true;
    }
    // Devices often answer from another port than the one they listen on, so only the host
    // counts; the answers to a broadcast or multicast come from the devices' own addresses.
    if (source.ss_family == AF_INET && length >= sizeof(sockaddr_in) &&
        Destination.Family == AF_INET) {
        // The usual case, compared in place: it is looked at for every datagram.
        sockaddr_in in;
        std::memcpy(&in, &source, sizeof in);
        return std::memcmp(&in.sin_addr, Destination.Address.data(), 4) == 0;
    }
    const TUdpEndpoint sender =
        TUdpEndpoint::FromSockaddr(reinterpret_cast<const sockaddr*>(&source), length);
    return sender.Family == Destination.Family && sender.Address == Destination.Address;
}

void TUDPThread::SetDestinationLocked(const TUdpEndpoint& destination) {
    if (!(destination == destination_)) {
        destination_ = destination;
        destinationChanges_.fetch_add(1, std::memory_order_release);
    }
}

const TUDPThread::TSenderFilter& TUDPThread::CurrentSenderFilter() {
    if (destinationChanges_.load(std::memory_order_acquire) == filterChanges_) {
        return filter_;
    }
    std::lock_guard lock(destinationLock_);
    filterChanges_ = destinationChanges_.load(std::memory_order_relaxed);
    // Worked out once per destination: finding a network's broadcast address asks the system
    // for its interfaces.
    filter_ = {destination_, ReachesManyHosts(destination_)};
    return filter_;
}

void TUDPThread::Receive() {
    TDatagramFramer framer(terminal_, &port_, echo_);
    TDatagramBatch batch;
    TUdpSendBatch sends;
    TGatherWindow window;
    // The system may end a sleep up to 50 us late to pool wake-ups; the window is meant to
    // hold an in/out channel's forward to well under a millisecond.
    ::prctl(PR_SET_TIMERSLACK, 10000UL);
    TArrivalRate arrivals;
    // The last batch was not full and the stream brings more than a datagram per window: it
    // goes on, so the next gather starts at once instead of waiting in the socket for its
    // first datagram.
    bool flowing = false;
    while (!StopRequested()) {
        // Senders (an in/out channel forwarding from another port's thread, a click) use the
        // socket beside this loop; it holds no gate.
        const int n =
            flowing ? GatherNext(batch, window, arrivals) : WaitAndGather(batch, window, arrivals);
        flowing =
            n > 0 && n < TDatagramBatch::kCount && arrivals.WorthGathering(TGatherWindow::kLongest);
        if (n > 0 && !StopRequested()) {
            CountDrops(batch, n);
            DecodeBatch(batch, n, framer, sends);
        }
    }
}

int TUDPThread::WaitAndGather(TDatagramBatch& batch, TGatherWindow& window,
                              TArrivalRate& arrivals) {
    // One call per wake-up: it returns with the first datagram and whatever is queued behind
    // it, and without one only when the stop shut the receiving down.
    const int n = batch.Receive(fd_, MSG_WAITFORONE);
    if (n < 0) {
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            PauseUnlessStopped(1);  // a lasting socket error must not spin the loop
        }
        return 0;
    }
    arrivals.Received(n, TArrivalRate::TClock::now());
    // A slow stream is decoded at once: its next datagram would not come within the window,
    // which would then cost a second wake-up for this one.
    if (n >= kFewDatagrams || StopRequested() ||
        !arrivals.WorthGathering(TGatherWindow::kLongest)) {
        return n;
    }
    window.Wait();
    const int more = std::max(batch.Receive(fd_, MSG_DONTWAIT, n), 0);
    arrivals.Received(more, TArrivalRate::TClock::now());
    const int total = n + more;
    window.Gathered(total == TDatagramBatch::kCount);
    return total;
}

int TUDPThread::GatherNext(TDatagramBatch& batch, TGatherWindow& window, TArrivalRate& arrivals) {
    window.Wait();
    const int n = std::max(batch.Receive(fd_, MSG_DONTWAIT), 0);
    arrivals.Received(n, TArrivalRate::TClock::now());
    if (n > 0) {
        window.Gathered(n == TDatagramBatch::kCount);
    }
    return n;
}

void TUDPThread::WakeForStop() {
    std::lock_guard lock(fdLock_);
    if (fd_ >= 0) {
        // Fails with ENOTCONN on a socket without a peer, but wakes its waiting receiver
        // all the same, and every later receive returns at once.
        ::shutdown(fd_, SHUT_RD);
    }
}

void TUDPThread::CountDrops(const TDatagramBatch& batch, int count) {
    uint32_t drops = 0;
    if (!batch.DropCount(count - 1, drops) || drops == dropsSeen_) {
        return;
    }
    // The socket's counter is 32 bits wide and may wrap in a long flood.
    port_.AddLostDatagrams(static_cast<uint32_t>(drops - dropsSeen_));
    dropsSeen_ = drops;
}

void TUDPThread::DecodeBatch(const TDatagramBatch& batch, int count, TDatagramFramer& framer,
                             TUdpSendBatch& sends) {
    const TSenderFilter& filter = CurrentSenderFilter();  // once per batch
    // The decode lock is taken once the batch holds something from the device and held
    // until the sends the batch caused have left (the scope below ends first): they leave
    // under it, in the order of decoding, as if each had been sent at once.
    TDatagramFramer::TDecodeLock lock = framer.DeferredDecodeLock();
    const TUdpSendBatch::TScope collecting(sends);
    static_assert(TDatagramBatch::kCount <= TTerminal::kMaxWarmed);
    std::array<std::string_view, TDatagramBatch::kCount> fromDevice;
    size_t taken = 0;  // the others have nothing in them, or do not come from the device
    for (int i = 0; i < count; ++i) {
        const TDatagramBatch::TDatagram d = batch.At(i);
        if (d.Size > 0 && filter.Passes(*d.Source, d.SourceLength)) {
            fromDevice[taken++] = std::string_view(d.Data, d.Size);
        }
    }
    if (taken == 0) {
        return;
    }
    lock.lock();
    terminal_.WarmReaders(fromDevice.data(), taken);
    for (size_t i = 0; i < taken; ++i) {
        framer.Frame(fromDevice[i].data(), fromDevice[i].size(), lock);
    }
    terminal_.TickDemand().Mark();  // once for the batch, after its values are stored
}

void TUDPThread::Close() {
    std::lock_guard lock(fdLock_);
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
    fd_ = -1;
}

bool TUDPThread::CurrentDestination(sockaddr_storage& to, socklen_t& length) {
    // The settings are read again only after they changed, not for every datagram.
    const uint64_t generation = port_.RemoteGeneration();
    TFailureReason error;
    bool ok = false;
    {
        std::lock_guard lock(destinationLock_);
        if (generation != destinationGeneration_) {
            destinationGeneration_ = generation;
            const std::string host = port_.GetRemoteIP();
            const std::string port = port_.GetRemotePort();
            if (host != destinationHost_ || port != destinationPort_) {
                TUdpEndpoint resolved;
                destinationHost_ = host;
                destinationPort_ = port;
                resolveError_ = {};
                if (ResolveUdpEndpoint(host, port, false, family_, resolved, resolveError_)) {
                    if (AimsAtItself(resolved)) {
                        resolveError_ = Because(TPortReason::AimsAtItself);
                    } else {
                        SetDestinationLocked(resolved);
                    }
                }
            }
        }
        // After a failure the socket keeps its previous destination.
        error = resolveError_;
        ok = destination_.ToSockaddr(family_, to, length);
    }
    if (error.Code != TPortReason::None) {
        Trace("UDP.Connect:Fehler beim Senden; ", UdpTraceReason(error));
    }
    return ok;
}

void TUDPThread::Transmit(std::string_view text) {
    if (TUdpSendBatch* batch = TUdpSendBatch::OfThisThread()) {
        batch->Add(*this, text);  // leaves when the batch's decode ends
        return;
    }
    iovec data{const_cast<char*>(text.data()), text.size()};
    mmsghdr message{};
    message.msg_hdr.msg_iov = &data;
    message.msg_hdr.msg_iovlen = 1;
    SendDatagrams(&message, 1);
}

void TUDPThread::SendDatagrams(mmsghdr* messages, size_t count) {
    sockaddr_storage to{};
    socklen_t length = 0;
    if (!CurrentDestination(to, length)) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        messages[i].msg_hdr.msg_name = &to;
        messages[i].msg_hdr.msg_namelen = length;
    }
    size_t next = 0;
    bool waited = false;  // for room in the send buffer, once per datagram
    while (next < count) {
        const auto chunk = static_cast<unsigned>(std::min(count - next, kMaxMessagesPerCall));
        const int sent = ::sendmmsg(fd_, messages + next, chunk, MSG_DONTWAIT);
        if (sent > 0) {
            next += static_cast<size_t>(sent);
            waited = false;
            continue;
        }
        // The call failed at messages[next]; those before it are out.
        const int err = errno;
        if (err == EINTR) {
            continue;
        }
        if ((err == EAGAIN || err == EWOULDBLOCK) && !waited) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, kSendWaitMs);
            waited = true;
            continue;
        }
        Trace("UDP: Senden fehlgeschlagen; ", std::strerror(err));
        ++next;
        waited = false;
    }
}

// --- TUDPPort

TUDPPort::TUDPPort(TTerminal& terminal, TTerminalEcho* echo) : TDevicePort(terminal, echo) {}

TUDPPort::~TUDPPort() {
    DropThread();
}

bool TUDPPort::Connect() {
    if (Connected.load()) {
        ReportStatus();
        return true;
    }
    DropThread();  // left over from a connect that failed
    lostDatagrams_ = 0;
    lossReported_ = 0;
    const uint64_t generation = RemoteGeneration();
    const std::string localIp = GetLocalIP();
    const std::string localPort = GetLocalPort();
    const std::string remoteIp = GetRemoteIP();
    const std::string remotePort = GetRemotePort();

    bool ok = false;
    TFailureReason error;
    TPortFailure failure;
    TUdpEndpoint local;
    if (!ResolveUdpEndpoint(localIp, localPort, true, AF_INET, local, error)) {
        Trace("UDP:Bind fehlgeschlagen;", TraceReason(error));
        failure = FailureAt(TPortPlace::Udp, localIp, localPort, error);
    } else {
        auto thread = std::make_unique<TUDPThread>(terminal_, *this, echo_, local);
        if (thread->OpenDevice()) {
            TUdpEndpoint remote;
            if (!ResolveUdpEndpoint(remoteIp, remotePort, false, thread->SocketFamily(), remote,
                                    error)) {
                Trace("UDP:Connect fehlgeschlagen;", TraceReason(error));
                failure = FailureAt(TPortPlace::UdpRemote, remoteIp, remotePort, error);
            } else if (thread->AimsAtItself(remote)) {
                // Every datagram it sent would come back to it, and an in/out channel would
                // send it on again, for ever.
                const TFailureReason itself = Because(TPortReason::AimsAtItself);
                Trace("UDP:Connect fehlgeschlagen;", UdpTraceReason(itself));
                failure = FailureAt(TPortPlace::Udp, localIp, localPort, itself);
            } else {
                thread->SetDestination(remote, remoteIp, remotePort, generation);
                Trace("UDP:Connect erfolgreich");
                ok = true;
            }
        } else {
            failure = FailureAt(TPortPlace::Udp, localIp, localPort, thread->OpenFailure());
        }
        InstallThread(std::move(thread));
    }
    SetFailure(failure);
    Connected = ok;
    ReportStatus();
    return ok;
}

void TUDPPort::AddLostDatagrams(uint64_t lost) {
    const uint64_t total = lostDatagrams_.fetch_add(lost) + lost;
    const auto now = std::chrono::steady_clock::now();
    if (lossReported_ != 0 && now - lossReportedAt_ < kLossReportInterval) {
        return;  // told with the first batch after the interval
    }
    const uint64_t newly = total - lossReported_;
    lossReported_ = total;
    lossReportedAt_ = now;
    if (OnDataLost) {
        OnDataLost(LossFailure(total), newly);
    }
}

TPortFailure TUDPPort::LossFailure(uint64_t lost) const {
    return FailureAt(TPortPlace::Udp, GetLocalIP(), GetLocalPort(),
                     CountedReason(TPortReason::DatagramsLost, lost));
}

uint16_t TUDPPort::BoundPort() const {
    const auto* thread = static_cast<const TUDPThread*>(Thread());
    return Connected.load() && thread != nullptr ? thread->BoundPort() : 0;
}

int TUDPPort::ReceiveBufferBytes() const {
    const auto* thread = static_cast<const TUDPThread*>(Thread());
    return Connected.load() && thread != nullptr ? thread->ReceiveBufferBytes() : 0;
}

std::string TUDPPort::GetLocalIP() const {
    std::lock_guard lock(settingsLock_);
    return localIp_;
}

void TUDPPort::SetLocalIP(const std::string& ip) {
    std::lock_guard lock(settingsLock_);
    localIp_ = ip;
}

std::string TUDPPort::GetLocalPort() const {
    std::lock_guard lock(settingsLock_);
    return localPort_;
}

void TUDPPort::SetLocalPort(const std::string& port) {
    std::lock_guard lock(settingsLock_);
    localPort_ = port;
}

std::string TUDPPort::GetRemoteIP() const {
    std::lock_guard lock(settingsLock_);
    return remoteIp_;
}

void TUDPPort::SetRemoteIP(const std::string& ip) {
    {
        std::lock_guard lock(settingsLock_);
        remoteIp_ = ip;
    }
    remoteGeneration_.fetch_add(1);
}

std::string TUDPPort::GetRemotePort() const {
    std::lock_guard lock(settingsLock_);
    return remotePort_;
}

void TUDPPort::SetRemotePort(const std::string& port) {
    {
        std::lock_guard lock(settingsLock_);
        remotePort_ = port;
    }
    remoteGeneration_.fetch_add(1);
}

}  // namespace melvort
