/*
 * Listens on a local address and exchanges data with several TCP clients from a single receive
 * thread. TTcpServerPort keeps the settings and hands a copy to a new TTcpServerThread when it
 * connects, so later edits do not touch a running server. Open binds the listening socket, Receive
 * polls it together with the clients and the wake signal, and each client's bytes go to its own
 * framer. Outgoing text goes through Transmit, which shares the client list with the receive
 * thread under clientsLock_. Stopping takes RequestStop first and Wake second.
 */
#include "TcpServerPort.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <utility>

#include "PortClass.h"
#include "core/FileLoad.h"
#include "core/Framing.h"
#include "core/Trace.h"

namespace melvort {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr int kListenBacklog = 16;
// How long a send waits for a client that takes nothing before it is cut off.
constexpr auto kClientStall = std::chrono::milliseconds(20);
// Bounds the wait for a local address given as a name; a numeric one needs no lookup.
constexpr auto kLookupTime = std::chrono::milliseconds(3000);
constexpr int kAcceptRetryMs = 100;
// Wake-ups closer together than this make a busy stream, worth gathering.
constexpr auto kBusySpacing = std::chrono::microseconds(200);

// A server with three lines to stations around it.
void DrawTcpServerIcon(TIconCanvas& c) {
    constexpr uint32_t kFrame = 0x303030;
    c.Pen(kFrame, 1);
    c.Brush(0x5A8CC8);
    for (double y : {0.5, 7.5}) {
        c.Rect(0.5, y, 7, 4);  // stations on the left
    }
    c.Rect(36.5, 4, 7, 4);  // and one on the right
    c.NoPen();
    c.Brush(kFrame);
    // The connectors join edge to edge: 8 + 10 = 18 is where the upright starts, 18 + 1.5 = 19.5
    // where the stub to the server starts, and 19.5 + 2 = 21.5 is the server's left side.
    c.Rect(8, 2, 10, 1.5);
    c.Rect(8, 9, 10, 1.5);
    c.Rect(18, 2, 1.5, 8.5);
    c.Rect(19.5, 5.25, 2, 1.5);
    c.Rect(31, 5.25, 5.5, 1.5);
    c.Pen(kFrame, 1);
    c.Brush(0xB8B8C8);
    c.Rect(21.5, 0.5, 9, 11);  // the server in the middle
    c.NoPen();
    c.Brush(0x30A030);
    c.Ellipse(26, 3.5, 1.2, 1.2);
    c.Brush(kFrame);
    c.Rect(23, 6, 6, 1);
    c.Rect(23, 8.5, 6, 1);
}

// With port 15010, a limit of 4 and no filter, the untranslated text after the address reads "
// /15010 | max. 4 |". The filter gets a section of its own only when one is set.
std::string ServerSummary(const TTcpServerPort& port, const TPortClass::TWords& words) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal plus a
    // temporary string.
    std::string text = port.GetLocalIP();
    text.append(" /").append(port.GetLocalPort()).append(" | ");
    text.append(words(QT_TRANSLATE_NOOP("PortClass", "max.")));
    text.append(" ").append(std::to_string(port.GetMaxClients())).append(" |");
    if (!port.GetAllowFrom().empty()) {
        text.append(" ").append(words(QT_TRANSLATE_NOOP("PortClass", "nur von")));
        text.append(" ").append(port.GetAllowFrom()).append(" |");
    }
    return text;
}

// Digits only; anything else keeps the count as it is.
std::optional<int32_t> CountFromText(std::string_view text) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number that fits 32 bits: "12" gives 12, while "12a", " 12" and
    // an empty text give nothing. from_chars also takes a leading minus, so "-3" comes out as -3
    // and SetMaxClients raises it to 1.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void AddTcpServerKeys(TFLSet& set) {
    using P = TTcpServerPort;
    set.AddString("ip", Bind<P>(&P::GetLocalIP, &P::SetLocalIP));
    set.AddString("port", Bind<P>(&P::GetLocalPort, &P::SetLocalPort));
    // Uses the same setter as the panel row, so a count of 500 is cut to 64 and 0 becomes 1.
    set.AddInteger("maxClients", Bind<P>(&P::GetMaxClients, &P::SetMaxClients));
    set.AddString("allowFrom", Bind<P>(&P::GetAllowFrom, &P::SetAllowFrom));
}

}  // namespace

TPortFailure TcpServerFailure(const std::string& host, const std::string& port,
                              TFailureReason reason) {
    return FailureAt(TPortPlace::TcpServer, host, port, std::move(reason));
}

// --- TTcpServerThread

TTcpServerThread::TTcpServerThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                                   TTcpServerSettings settings)
    : TReceiveThread("TcpServer"),
      terminal_(terminal),
      port_(port),
      echo_(echo),
      settings_(std::move(settings)) {}

// The thread is stopped here and not left to the base destructor, which runs after wake_, clients_
// and the overrides of this class are gone.
TTcpServerThread::~TTcpServerThread() {
    RequestStop();
    Wake();
    Finish();
}

bool TTcpServerThread::Open() {
    auto fail = [this](TFailureReason reason) {
        Trace("TcpServer: ", "TCP-Server " + settings_.LocalIp + ":" + settings_.Port + " ",
              TraceReason(reason));
        SetOpenFailure(std::move(reason));
        return false;
    };
    // Port 0 is allowed: the system then picks a free port, which is read back after the bind.
    const std::optional<uint16_t> port = ParsePortText(settings_.Port, 0);
    if (!port) {
        return fail(Because(TPortReason::PortInvalid));
    }
    if (!allowed_.Parse(settings_.AllowFrom)) {
        return fail({TPortReason::AllowFromInvalid, settings_.AllowFrom});
    }
    TFailureReason reason;
    // ResolveHost refuses an empty host, so an empty setting is turned into the IPv4 wildcard
    // here.
    const std::string host = settings_.LocalIp.empty() ? std::string("0.0.0.0") : settings_.LocalIp;
    const std::optional<TSocketAddress> address = ResolveHost(
        host, *port, true, std::chrono::steady_clock::now() + kLookupTime, wake_.Fd(), reason);
    if (!address) {
        // The name looked up is a local address, so "not found" is reported as an address this
        // machine does not have.
        return fail(reason.Code == TPortReason::HostNotFound
                        ? Because(TPortReason::AddressUnavailable)
                        : reason);
    }
    // Non-blocking, because AcceptAll calls accept4 until the queue is empty; on a blocking socket
    // the last call would hold up all clients.
    const int fd = ::socket(address->Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return fail(TcpErrorReason(errno));
    }
    // A restarted panel can listen again at once, while the old connections time out.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, address->Get(), address->Length) != 0 || ::listen(fd, kListenBacklog) != 0) {
        // Saved at once, as close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(TcpErrorReason(err));
    }
    // With port "0" the settings do not tell the port in use, so the socket is asked. The answer
    // is in network byte order, hence ntohs.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort_ =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                          : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    // Set only once the socket listens: after a failed Open, Close finds -1 here and has no
    // listening socket to close.
    listenFd_ = fd;
    // Admit never goes beyond MaxClients, so the list does not reallocate; Receive also sizes its
    // poll list from this capacity.
    clients_.reserve(static_cast<size_t>(settings_.MaxClients));
    return true;
}

void TTcpServerThread::Receive() {
    std::vector<pollfd> polled;
    polled.reserve(clients_.capacity() + 2);
    // The poll list is rebuilt on each round because clients come and go. Its places are fixed: 0
    // is the listening socket, 1 the wake signal, and client i sits at i + 2.
    while (!StopRequested()) {
        polled.clear();
        polled.push_back({listenFd_, POLLIN, 0});
        polled.push_back({wake_.Fd(), POLLIN, 0});
        for (const TClient& client : clients_) {
            polled.push_back({client.Fd, POLLIN, 0});
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            continue;  // interrupted
        }
        // Back to the loop condition, which finds the stop request only if it was made before the
        // wake-up was raised.
        if ((polled[1].revents & POLLIN) != 0) {
            continue;  // woken to stop
        }
        // Busy streams: take what the clients send within the window along, so they cost one
        // wake-up per window instead of one per segment, whatever the number of clients. A
        // slow stream (wake-ups further apart than kBusySpacing) is read at once, where the
        // window's own wake-up would cost more than it saves.
        const auto now = std::chrono::steady_clock::now();
        // Wake-ups 150 µs apart count as busy, 300 µs apart do not. lastWake_ starts at the
        // clock's epoch, so the first wake-up normally finds no busy stream.
        const bool busy = now - lastWake_ < kBusySpacing;
        if (busy) {
            gather_.Wait();
        }
        bool filled = false;
        // From the last, so that dropping one leaves the others' places as polled.
        for (size_t i = clients_.size(); i-- > 0;) {
            // Any event leads to a read, not just POLLIN: a hang-up or an error, such as after the
            // shutdown in Transmit, shows in the result of recv. One read per client and round
            // keeps a fast sender from starving the others; what is left makes the next poll
            // return at once.
            if (polled[i + 2].revents != 0 && !ReadClient(clients_[i], filled)) {
                DropClient(i);
            }
        }
        if (busy) {
            gather_.Gathered(filled);
        }
        // After a gathered round the spacing counts from the end of the reads. Counted from the
        // start, the wait itself would be part of it and could make a busy stream look slow.
        lastWake_ = busy ? std::chrono::steady_clock::now() : now;
        // Accepting comes last, because a client added before the reading loop would have no entry
        // in polled.
        if ((polled[0].revents & POLLIN) != 0) {
            AcceptAll();
        }
    }
}

// Takes all waiting connections in one go. Any error ends the loop, usually EAGAIN for an empty
// queue; if connections still wait, the next poll reports them.
void TTcpServerThread::AcceptAll() {
    while (true) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting connection stays queued and poll would report it at once
                // again: give the system a moment instead of spinning.
                Trace("TcpServer: Verbindung nicht angenommen; keine Ressourcen frei");
                PauseUnlessStopped(kAcceptRetryMs);
            }
            return;  // none left
        }
        Admit(fd, peer);
    }
}

// Takes over fd: it is either closed here or owned by the new entry in clients_. The size is read
// without the lock, which is fine because only this thread changes the list.
void TTcpServerThread::Admit(int fd, const sockaddr_storage& peer) {
    const std::string who = AddressText(peer);
    if (!allowed_.Admits(peer)) {
        Trace("TcpServer: Verbindung von ", who,
              " abgewiesen: nicht aus „nur von“ " + settings_.AllowFrom);
        ::close(fd);
        return;
    }
    if (clients_.size() >= static_cast<size_t>(settings_.MaxClients)) {
        Trace("TcpServer: Verbindung von ", who,
              " abgewiesen: schon " + std::to_string(clients_.size()) + " Clients verbunden");
        ::close(fd);
        return;
    }
    // Sends short commands at once instead of holding them back until earlier data are
    // acknowledged.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    TClient client;
    client.Fd = fd;
    client.Peer = who;
    client.Framer = std::make_unique<TSerialFramer>(terminal_, &port_, echo_);
    {
        // Transmit may be walking the list in another thread, and push_back must not change it
        // meanwhile. The atomic count lets ClientCount answer without the lock.
        std::lock_guard lock(clientsLock_);
        clients_.push_back(std::move(client));
        clientCount_ = static_cast<int>(clients_.size());
    }
    Trace("TcpServer: Client verbunden; ", who);
}

bool TTcpServerThread::ReadClient(TClient& client, bool& filled) {
    char buffer[kReadChunk];
    const ssize_t n = ::recv(client.Fd, buffer, sizeof buffer, 0);
    if (n > 0) {
        // A full buffer suggests that more is waiting; the flag collects this over all clients of
        // the round for gather_.
        filled = filled || static_cast<size_t>(n) == sizeof buffer;
        client.Framer->Feed(buffer, static_cast<size_t>(n));
        return true;
    }
    // 0 means the peer closed its side, which ends the client. Nothing to read or an interrupted
    // call is no loss, so the client stays.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

void TTcpServerThread::DropClient(size_t index) {
    Trace("TcpServer: Client getrennt; ", clients_[index].Peer);
    clients_[index].Framer->Abandon();  // the rest of its command will never come
    // Taken only after the framer is done, so senders wait no longer than needed. Closing and
    // erasing under one lock means Transmit never writes to a closed descriptor or one already
    // reused.
    std::lock_guard lock(clientsLock_);
    ::close(clients_[index].Fd);
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
    clientCount_ = static_cast<int>(clients_.size());
}

void TTcpServerThread::Close() {
    std::lock_guard lock(clientsLock_);
    for (TClient& client : clients_) {
        ::close(client.Fd);
    }
    clients_.clear();
    clientCount_ = 0;
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    boundPort_ = 0;
}

// The lock is held over all writes, so texts of several senders do not mix. The price is waiting:
// four clients that take nothing hold it for about 4 × 20 = 80 ms. A failing client is only shut
// down, not closed, since its entry belongs to the receive thread, whose next poll reports it.
void TTcpServerThread::Transmit(std::string_view text) {
    std::lock_guard lock(clientsLock_);
    for (const TClient& client : clients_) {
        if (!WriteAllWithin(client.Fd, text, kClientStall)) {
            // Its stream lost part of a command: the receive thread drops it.
            Trace("TcpServer: Client nimmt nichts an, getrennt; ", client.Peer);
            ::shutdown(client.Fd, SHUT_RDWR);
        }
    }
}

// --- TTcpServerPort

TTcpServerPort::TTcpServerPort(TTerminal& terminal, TTerminalEcho* echo)
    : TDevicePort(terminal, echo) {}

TTcpServerPort::~TTcpServerPort() {
    StopThread();
}

void TTcpServerPort::SetMaxClients(int32_t count) {
    settings_.MaxClients = std::clamp(count, int32_t{1}, kMostClients);
}

void TTcpServerPort::StopThread() {
    // There may be no thread yet. Otherwise it is woken first, as its poll would sleep on until
    // some network event.
    if (TTcpServerThread* thread = ServerThread()) {
        thread->RequestStop();
        thread->Wake();
    }
    DropThread();
}

// While connected this only reports the status, so changed settings need a Disconnect first. A
// thread whose open failed is installed too and is cleared away by the next call.
bool TTcpServerPort::Connect() {
    if (Connected.load()) {
        ReportStatus();
        return true;
    }
    StopThread();  // left over from a connect that failed
    auto thread = std::make_unique<TTcpServerThread>(terminal_, *this, echo_, settings_);
    const bool ok = thread->OpenDevice();
    // The failure has to be read before InstallThread, which takes the thread over and leaves the
    // pointer empty.
    SetFailure(ok ? TPortFailure()
                  : TcpServerFailure(settings_.LocalIp, settings_.Port, thread->OpenFailure()));
    InstallThread(std::move(thread));
    Connected = ok;
    Trace(ok ? "TcpServer: lauscht" : "TcpServer: konnte nicht lauschen");
    ReportStatus();
    return ok;
}

void TTcpServerPort::Disconnect() {
    StopThread();
}

uint16_t TTcpServerPort::BoundPort() const {
    const TTcpServerThread* thread = ServerThread();
    // Both checks are needed: after a failed Connect a thread exists but does not listen.
    return Connected.load() && thread != nullptr ? thread->BoundPort() : 0;
}

int TTcpServerPort::ClientCount() const {
    const TTcpServerThread* thread = ServerThread();
    return Connected.load() && thread != nullptr ? thread->ClientCount() : 0;
}

void TTcpServerPort::Register(TPortClasses& classes) {
    using P = TTcpServerPort;
    TPortClass& c = classes.Register(TPortKind::TcpServer, "KXTCPSERVER");
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "TCP-Server");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "TCP-Server");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "TCP-Server");
    c.DrawIcon = DrawTcpServerIcon;
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords& words) {
        return ServerSummary(static_cast<const P&>(p), words);
    };
    c.Rows = {
        {QT_TRANSLATE_NOOP("PortClass", "IP-Adresse"), Bind<P>(&P::GetLocalIP, &P::SetLocalIP),
         140},
        {QT_TRANSLATE_NOOP("PortClass", "Port"), Bind<P>(&P::GetLocalPort, &P::SetLocalPort), 80},
        {QT_TRANSLATE_NOOP("PortClass", "Max. Clients"),
         Bind<P>([](P& p) { return std::to_string(p.GetMaxClients()); },
                 [](P& p, const std::string& text) {
                     // Unreadable input leaves the old count; a readable one is still clamped by
                     // the setter.
                     if (auto count = CountFromText(text)) {
                         p.SetMaxClients(*count);
                     }
                 }),
         60},
        {QT_TRANSLATE_NOOP("PortClass", "nur von"), Bind<P>(&P::GetAllowFrom, &P::SetAllowFrom),
         200},
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TTcpServerPort>(terminal, echo);
    };
    c.AddKeys = AddTcpServerKeys;
}

}  // namespace melvort
