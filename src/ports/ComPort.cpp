#include "ComPort.h"

#include <poll.h>
#include <unistd.h>

#include <QSerialPort>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "PendingInput.h"
#include "PortFailure.h"
#include "SendQueue.h"
#include "core/Framing.h"
#include "core/Terminal.h"
#include "core/Trace.h"

namespace melvort {
namespace {

TPortFailure SerialFailure(const std::string& device, TFailureReason reason) {
    return FailureAt(TPortPlace::Serial, device, {}, std::move(reason));
}

using namespace std::chrono_literals;

// How long a writer waits for room in a full output buffer before it looks again, and how
// long a thread whose device is gone waits between looks at whether it may search for it.
constexpr int kWaitStepMs = 10;
// A write that makes no progress for this long (output buffer full, line stalled) is given up.
constexpr auto kWriteStall = 100ms;
constexpr size_t kReadChunk = 4096;

QSerialPort::Parity ToQtParity(char parity) {
    switch (parity) {
        case 'E':
            return QSerialPort::EvenParity;
        case 'O':
            return QSerialPort::OddParity;
        case 'M':
            return QSerialPort::MarkParity;
        case 'S':
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits ToQtStopBits(int32_t stopbit) {
    switch (stopbit) {
        case 1:
            return QSerialPort::OneAndHalfStop;
        case 2:
            return QSerialPort::TwoStop;
        default:
            return QSerialPort::OneStop;
    }
}

// Waits without a time-out until the device has data or hangs up, or until `wakeFd` is
// readable (a sender waits for the device, or the thread is to stop: `woken`). While commands
// of the receive thread wait in `queue`, it also wakes when the device takes writes, and
// writes what it takes.
TReadOutcome ReadDevice(int fd, int wakeFd, TSendQueue& queue, char* buffer, size_t size,
                        long& count, int& err, bool& woken) {
    const short events = queue.Empty() ? POLLIN : POLLIN | POLLOUT;
    pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    const int ready = ::poll(p, 2, -1);
    if (ready < 0) {
        err = errno;
        return err == EINTR ? TReadOutcome::Timeout : TReadOutcome::Error;
    }
    woken = (p[1].revents & POLLIN) != 0;
    if ((p[0].revents & POLLOUT) != 0 && !queue.WriteSome(fd)) {
        Trace("ComPort: Schreiben fehlgeschlagen; ", std::to_string(errno));
    }
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
        return TReadOutcome::Timeout;
    }
    count = ::read(fd, buffer, size);
    err = count < 0 ? errno : 0;
    return ClassifySerialRead(p[0].revents, count, err);
}

// Writes all of `text`, waiting for room in the output buffer when it is full.
void WriteAll(int fd, std::string_view text) {
    auto lastProgress = std::chrono::steady_clock::now();
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<size_t>(n));
            lastProgress = std::chrono::steady_clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            Trace("ComPort: Schreiben fehlgeschlagen; ", std::to_string(errno));
            return;
        }
        if (std::chrono::steady_clock::now() - lastProgress > kWriteStall) {
            Trace("ComPort: Schreiben abgebrochen");
            return;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, kWaitStepMs);
    }
}

}  // namespace

TReadOutcome ClassifySerialRead(short revents, long n, int err) {
    const bool hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    // Bytes win over a hang-up: POLLIN with POLLHUP and n = 12 is Data, and a following read with
    // n = 0 is Lost, so the last input still reaches the framer.
    if (n > 0) {
        return TReadOutcome::Data;
    }
    if (n == 0) {
        // A raw tty answers 0 when nothing is there; after a hang-up it always does.
        return hungUp ? TReadOutcome::Lost : TReadOutcome::Timeout;
    }
    switch (err) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        // Where both names have one value, a second case label would not compile.
        case EWOULDBLOCK:
#endif
        case EINTR:
            return hungUp ? TReadOutcome::Lost : TReadOutcome::Timeout;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOENT:
        case EBADF:
            return TReadOutcome::Lost;
        default:
            return TReadOutcome::Error;
    }
}

// --- TComThread

TComThread::TComThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                       TComSettings settings)
    : TReceiveThread("ComRecv"),
      terminal_(terminal),
      port_(port),
      echo_(echo),
      settings_(std::move(settings)) {}

// Stopping belongs here: once this destructor has finished, the overrides and members that the
// thread uses are gone.
TComThread::~TComThread() {
    RequestStop();
    Finish();
}

bool TComThread::Open() {
    serial_ = std::make_unique<QSerialPort>();
    // A full path opens that device; another name ("COM5") is looked for under /dev.
    serial_->setPortName(QString::fromStdString(settings_.Port));
    auto fail = [this](TFailureReason reason) {
        Trace("ComPort: ", settings_.Port + ": ", serial_->errorString().toStdString());
        SetOpenFailure(std::move(reason));
        return false;
    };
    if (!serial_->open(QIODevice::ReadWrite)) {
        return fail(SerialErrorReason(serial_->error(), settings_.Port,
                                      serial_->errorString().toStdString()));
    }
    if (!serial_->setBaudRate(settings_.Baudrate)) {
        return fail(CountedReason(TPortReason::BaudrateUnsupported,
                                  static_cast<uint64_t>(settings_.Baudrate)));
    }
    const bool knownDatabit = settings_.Databit >= 5 && settings_.Databit <= 8;
    if (!knownDatabit ||
        !serial_->setDataBits(static_cast<QSerialPort::DataBits>(settings_.Databit))) {
        return fail(CountedReason(TPortReason::DatabitsUnsupported,
                                  static_cast<uint64_t>(settings_.Databit)));
    }
    if (!serial_->setParity(ToQtParity(settings_.Parity))) {
        return fail(Because(TPortReason::ParityUnsupported));
    }
    if (!serial_->setStopBits(ToQtStopBits(settings_.Stopbit))) {
        return fail(Because(TPortReason::StopbitsUnsupported));
    }
    if (!serial_->setFlowControl(QSerialPort::NoFlowControl)) {
        return fail(Because(TPortReason::FlowControlFixed));
    }
    fd_ = static_cast<int>(serial_->handle());
    if (fd_ < 0) {
        return fail(SerialErrorReason(serial_->error(), settings_.Port,
                                      serial_->errorString().toStdString()));
    }
    // What the device sent while no one listened is old: the panel starts from its present.
    DropPendingInput(fd_);
    return true;
}

void TComThread::Receive() {
    TSerialFramer framer(terminal_, &port_, echo_);
    char buffer[kReadChunk];
    while (!StopRequested()) {
        if (!EnterRead()) {
            break;
        }
        long count = 0;
        int err = 0;
        bool woken = false;
        const TReadOutcome outcome =
            ReadDevice(fd_, WakeFd(), queue_, buffer, sizeof buffer, count, err, woken);
        if (woken) {
            ClearWake();
        }
        LeaveRead();
        switch (outcome) {
            case TReadOutcome::Data:
                framer.Feed(buffer, static_cast<size_t>(count));
                NoticeDrops();
                break;
            case TReadOutcome::Timeout:
                break;
            case TReadOutcome::Lost:
                Trace("ComPort: Gerät entfernt; ", settings_.Port);
                framer.Abandon();  // the rest of that command will never come
                queue_.Clear();
                lost_ = true;
                NoticeChange();
                if (AwaitDevice()) {
                    Trace("ComPort: Gerät wieder verbunden; ", settings_.Port);
                    lost_ = false;
                    NoticeChange();
                }
                break;
            case TReadOutcome::Error:
                ReportReadError(err, [this] { return StopRequested(); });
                break;
        }
    }
    framer.Abandon();
}

bool TComThread::AwaitDevice() {
    ReleaseDevice();
    while (!StopRequested()) {
        if (!port_.RetryWhenLost.load()) {
            PauseUnlessStopped(kWaitStepMs);  // the panel disconnects soon
            continue;
        }
        PauseUnlessStopped(kRetryIntervalMs);
        if (!StopRequested() && port_.RetryWhenLost.load() && ReopenDevice()) {
            return true;
        }
    }
    return false;
}

void TComThread::Close() {
    if (serial_) {
        serial_->close();
        serial_.reset();
    }
    // Keeps a later call from using a number the system may since have given to another file.
    fd_ = -1;
}

void TComThread::Transmit(std::string_view text) {
    // A command of the receive thread that left in part is finished first: the device must
    // see whole commands.
    std::string rest;
    queue_.FinishHead(rest);
    if (!rest.empty()) {
        WriteAll(fd_, rest);
    }
    WriteAll(fd_, text);
}

void TComThread::SendFromReceiver(std::string_view text) {
    queue_.Push(text);  // leaves at the next pass of the receive loop
}

void TComThread::NoticeDrops() {
    // The first drop is told at once; how many follow, the user-interface thread reads when
    // it next looks at the port.
    if (!dropsNoticed_ && queue_.Dropped() > 0) {
        dropsNoticed_ = true;
        NoticeChange();
    }
}

// --- TComPort

TComPort::TComPort(TTerminal& terminal, TTerminalEcho* echo) : TDevicePort(terminal, echo) {}

// The thread holds a reference to this port, so it has to go before the port's members do.
TComPort::~TComPort() {
    DropThread();
}

bool TComPort::Connect() {
    if (Connected.load()) {
        Trace("ComPort: Verbindung ist bereits vorhanden");
        ReportStatus();
        return true;
    }
    DropThread();  // left over from a connect that failed
    auto thread = std::make_unique<TComThread>(terminal_, *this, echo_, settings_);
    thread->SetChangeNotice([this] { PostDeviceChange(); });
    const bool ok = thread->OpenDevice();
    std::this_thread::sleep_for(100ms);  // let the device settle
    SetFailure(ok ? TPortFailure() : SerialFailure(settings_.Port, thread->OpenFailure()));
    ForgetLoss();
    dropsShown_ = 0;
    dropsSaid_ = false;
    InstallThread(std::move(thread));
    Connected = ok;
    Trace(ok ? "ComPort: Verbindung erfolgreich"
             : "ComPort: Verbindung konnte nicht hergestellt werden");
    ReportStatus();
    return ok;
}

bool TComPort::ConnectionLost() {
    const TComThread* thread = ComThread();
    const bool lost =
        Connected.load() && thread != nullptr && thread->Receiving() && thread->Lost();
    // Once per loss: the box says which device went.
    if (ShowLoss(lost, [thread] {
            return SerialFailure(thread->Settings().Port, Because(TPortReason::DeviceLost));
        })) {
        dropsShown_ = 0;
    }
    if (!lost && Connected.load() && thread != nullptr) {
        ShowDrops(*thread);
    }
    return lost;
}

void TComPort::ShowDrops(const TComThread& thread) {
    const uint64_t dropped = thread.Dropped();
    if (dropped == 0 || dropped == dropsShown_) {
        return;
    }
    dropsShown_ = dropped;
    const TPortFailure note =
        SerialFailure(thread.Settings().Port, CountedReason(TPortReason::CommandsDropped, dropped));
    SetFailure(note);
    if (dropsSaid_) {
        return;  // the status counts on; the console was told once
    }
    dropsSaid_ = true;
    Trace("ComPort: ", thread.Settings().Port + ": Gerät nimmt nichts an, " +
                           std::to_string(dropped) + " Befehle verworfen");
    if (OnNote) {
        OnNote(note);
    }
}

}  // namespace melvort
