#include "TcpClientPort.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <utility>

#include "GatherWindow.h"
#include "PortClass.h"
#include "core/FileLoad.h"
#include "core/Framing.h"
#include "core/Trace.h"

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 4096;
// A read that brought less than this waits for the gathering window before it decodes.
constexpr size_t kGatherBelow = 512;
// Wake-ups closer together than this make a busy stream, worth gathering.
constexpr auto kBusySpacing = std::chrono::microseconds(200);
// A write that makes no progress for this long (the device reads nothing) is given up.
constexpr auto kWriteStall = std::chrono::milliseconds(100);

// A board that is switched off sends no reset: without keep-alive probes the socket would
// wait for hours. These notice it within about 10 s, and an unanswered send within 5 s.
void WatchForSilentLoss(int fd) {
    const int on = 1;
    const int idle = 4;
    const int interval = 2;
    const int probes = 3;
    const unsigned userTimeoutMs = 5000;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

// Connects `fd` (non-blocking) until `deadline`; 0 or the errno of the failure.
int ConnectWithin(int fd, const TSocketAddress& address, Clock::time_point deadline, int wakeFd) {
    if (::connect(fd, address.Get(), address.Length) == 0) {
        return 0;
    }
    if (errno != EINPROGRESS) {
        return errno;
    }
    pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return ETIMEDOUT;
        }
        const int ready = ::poll(p, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready > 0 && (p[1].revents & POLLIN) != 0) {
            return ECANCELED;
        }
        if (ready > 0) {
            int err = 0;
            socklen_t length = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length);
            return err;
        }
    }
}

// A station on the left talks through a cable to a listening server on the right.
void DrawTcpClientIcon(TIconCanvas& c) {
    constexpr uint32_t kFrame = 0x303030;
    c.Pen(kFrame, 1);
    c.Brush(0x5A8CC8);
    c.Rect(0.5, 0.5, 10, 8);  // the station's screen
    c.NoPen();
    c.Brush(kFrame);
    c.Rect(3, 9, 5, 3);
    c.Rect(12, 4, 20, 1.5);                       // the connection
    c.Polygon({{32, 4.75}, {28, 2}, {28, 7.5}});  // towards the server
    c.Pen(kFrame, 1);
    c.Brush(0xB8B8C8);
    c.Rect(34.5, 0.5, 9, 11);  // the server
    c.NoPen();
    c.Brush(0x30A030);
    c.Ellipse(39, 3.5, 1.2, 1.2);  // its lamp
    c.Brush(kFrame);
    c.Rect(36, 6, 6, 1);
    c.Rect(36, 8.5, 6, 1);
}

void AddTcpClientKeys(TFLSet& set) {
    set.AddString("ip", Bind<TTcpClientPort>(&TTcpClientPort::GetHost, &TTcpClientPort::SetHost));
    set.AddString("port", Bind<TTcpClientPort>(&TTcpClientPort::GetPort, &TTcpClientPort::SetPort));
}

}  // namespace

TPortFailure TcpClientFailure(const std::string& host, const std::string& port,
                              TFailureReason reason) {
    return FailureAt(TPortPlace::TcpClient, host, port, std::move(reason));
}

// --- TTcpClientThread

TTcpClientThread::TTcpClientThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                                   TTcpClientSettings settings)
    : TReceiveThread("TcpRecv"),
      terminal_(terminal),
      port_(port),
      echo_(echo),
      settings_(std::move(settings)) {}

TTcpClientThread::~TTcpClientThread() {
    RequestStop();
    Wake();
    Finish();
}

bool TTcpClientThread::Open() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    auto fail = [this](TFailureReason reason) {
        Trace("TcpClient: ", "TCP " + settings_.Host + ":" + settings_.Port + ": ",
              TraceReason(reason));
        SetOpenFailure(std::move(reason));
        return false;
    };
    const std::optional<uint16_t> port = ParsePortText(settings_.Port);
    if (!port) {
        return fail(Because(TPortReason::PortInvalid));
    }
    TFailureReason reason;
    const std::optional<TSocketAddress> address =
        ResolveHost(settings_.Host, *port, false, deadline, wake_.Fd(), reason);
    if (!address) {
        return fail(reason);
    }
    const int fd = ::socket(address->Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return fail(TcpErrorReason(errno));
    }
    const int err = ConnectWithin(fd, *address, deadline, wake_.Fd());
    if (err != 0) {
        ::close(fd);
        return fail(err == ECANCELED ? Because(TPortReason::Cancelled) : TcpErrorReason(err));
    }
    // A click's command leaves at once instead of waiting for more to fill a segment.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    WatchForSilentLoss(fd);
    std::lock_guard lock(sendLock_);
    fd_ = fd;
    return true;
}

void TTcpClientThread::Receive() {
    TSerialFramer framer(terminal_, &port_, echo_);
    while (!StopRequested()) {
        if (ReadSome(framer) || StopRequested()) {
            continue;
        }
        Trace("TcpClient: Verbindung verloren; ", settings_.Host + ":" + settings_.Port);
        framer.Abandon();  // the rest of that command will never come
        lost_ = true;
        NoticeChange();
        if (AwaitServer()) {
            Trace("TcpClient: wieder verbunden; ", settings_.Host + ":" + settings_.Port);
            lost_ = false;
            NoticeChange();
        }
    }
    framer.Abandon();
}

bool TTcpClientThread::ReadSome(TSerialFramer& framer) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_.Fd(), POLLIN, 0}};
    const int ready = ::poll(p, 2, -1);
    if (ready < 0) {
        return errno == EINTR;
    }
    if ((p[1].revents & POLLIN) != 0 || p[0].revents == 0) {
        return true;  // woken to stop
    }
    char buffer[kReadChunk];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    // A few commands of a busy stream: take what the device sends within the window along,
    // so it costs one wake-up per window instead of one per segment. A slow stream (wake-ups
    // further apart than kBusySpacing) would only pay the window's own wake-up.
    const Clock::time_point now = Clock::now();
    const bool busy = now - lastRead_ < kBusySpacing;
    if (n > 0 && static_cast<size_t>(n) < kGatherBelow && busy) {
        gather_.Wait();
        const ssize_t more =
            ::recv(fd_, buffer + n, sizeof buffer - static_cast<size_t>(n), MSG_DONTWAIT);
        n += std::max<ssize_t>(more, 0);
        gather_.Gathered(static_cast<size_t>(n) == sizeof buffer);
        lastRead_ = Clock::now();
    } else {
        lastRead_ = now;
    }
    if (n > 0) {
        framer.Feed(buffer, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return true;
    }
    return false;  // closed by the server (0) or broken (reset, time-out)
}

bool TTcpClientThread::AwaitServer() {
    ReleaseDevice();
    while (!StopRequested()) {
        PauseUnlessStopped(kRetryIntervalMs);
        if (!StopRequested() && port_.RetryWhenLost.load() && ReopenDevice()) {
            return true;
        }
    }
    return false;
}

void TTcpClientThread::Close() {
    std::lock_guard lock(sendLock_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void TTcpClientThread::Transmit(std::string_view text) {
    std::lock_guard lock(sendLock_);
    if (fd_ >= 0 && !WriteAllWithin(fd_, text, kWriteStall)) {
        Trace("TcpClient: Senden fehlgeschlagen; ", settings_.Host + ":" + settings_.Port);
    }
}

// --- TTcpClientPort

TTcpClientPort::TTcpClientPort(TTerminal& terminal, TTerminalEcho* echo)
    : TDevicePort(terminal, echo) {}

TTcpClientPort::~TTcpClientPort() {
    StopThread();
}

void TTcpClientPort::StopThread() {
    if (TTcpClientThread* thread = ClientThread()) {
        thread->RequestStop();
        thread->Wake();
    }
    DropThread();
}

bool TTcpClientPort::Connect() {
    if (Connected.load()) {
        ReportStatus();
        return true;
    }
    StopThread();  // left over from a connect that failed
    auto thread = std::make_unique<TTcpClientThread>(terminal_, *this, echo_, settings_);
    thread->SetChangeNotice([this] { PostDeviceChange(); });
    const bool ok = thread->OpenDevice();
    SetFailure(ok ? TPortFailure()
                  : TcpClientFailure(settings_.Host, settings_.Port, thread->OpenFailure()));
    ForgetLoss();
    InstallThread(std::move(thread));
    Connected = ok;
    Trace(ok ? "TcpClient: Verbindung erfolgreich"
             : "TcpClient: Verbindung konnte nicht hergestellt werden");
    ReportStatus();
    return ok;
}

void TTcpClientPort::Disconnect() {
    StopThread();
}

bool TTcpClientPort::ConnectionLost() {
    const TTcpClientThread* thread = ClientThread();
    const bool lost =
        Connected.load() && thread != nullptr && thread->Receiving() && thread->Lost();
    // Once per loss: the box says which server went.
    ShowLoss(lost, [thread] {
        return TcpClientFailure(thread->Settings().Host, thread->Settings().Port,
                                Because(TPortReason::ConnectionDropped));
    });
    return lost;
}

void TTcpClientPort::Register(TPortClasses& classes) {
    TPortClass& c = classes.Register(TPortKind::TcpClient, "KXTCPCLIENT");
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "TCP-Client");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "TCP-Client");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "TCP-Client");
    c.DrawIcon = DrawTcpClientIcon;
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords&) {
        const auto& port = static_cast<const TTcpClientPort&>(p);
        return port.GetHost() + " /" + port.GetPort() + " |";
    };
    c.Rows = {
        {QT_TRANSLATE_NOOP("PortClass", "Adresse"),
         Bind<TTcpClientPort>(&TTcpClientPort::GetHost, &TTcpClientPort::SetHost), 200},
        {QT_TRANSLATE_NOOP("PortClass", "Port"),
         Bind<TTcpClientPort>(&TTcpClientPort::GetPort, &TTcpClientPort::SetPort), 80},
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TTcpClientPort>(terminal, echo);
    };
    c.AddKeys = AddTcpClientKeys;
}

}  // namespace melvort
