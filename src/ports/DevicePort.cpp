#include "DevicePort.h"

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "core/ThreadHandoff.h"
#include "core/Trace.h"

namespace melvort {
namespace {

using namespace std::chrono_literals;

struct HookState {
    std::mutex lock;
    TReadErrorHook hook;
};

HookState& Hook() {
    static HookState state;
    return state;
}

}  // namespace

void SetReadErrorHook(TReadErrorHook hook) {
    HookState& s = Hook();
    std::lock_guard lock(s.lock);
    s.hook = std::move(hook);
}

void ReportReadError(int code, const std::function<bool()>& stopRequested) {
    const std::string text = "LastError:" + std::to_string(code);
    TReadErrorHook hook;
    {
        HookState& s = Hook();
        std::lock_guard lock(s.lock);
        hook = s.hook;
    }
    if (!hook) {
        Trace(text);
        return;
    }
    // The flag outlives this call: the box may be closed after the thread has stopped.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    hook(text, [closed] { closed->store(true); });
    while (!closed->load() && !stopRequested()) {
        std::this_thread::sleep_for(5ms);
    }
}

TReceiveThread::TReceiveThread(const char* name) {
    setObjectName(QString::fromLatin1(name));  // shown as the thread's name by the system
    closed_ = true;
}

TReceiveThread::~TReceiveThread() {
    RequestStop();
    Finish();
}

bool TReceiveThread::OpenDevice() {
    start();
    std::unique_lock lock(lock_);
    wake_.wait(lock, [this] { return opened_; });
    return openOk_;
}

void TReceiveThread::StartReceiving() {
    std::lock_guard lock(lock_);
    go_ = true;
    wake_.notify_all();
}

void TReceiveThread::RequestStop() {
    {
        std::lock_guard lock(lock_);
        stop_ = true;
        wake_.notify_all();
    }
    WakeForStop();
    gate_.Wake();  // a serial receive loop waits for data and this descriptor only
}

void TReceiveThread::Finish() {
    if (isRunning() || isFinished()) {
        wait();
        // QThread::wait synchronises through Qt's own primitives; this makes the end of run()
        // visible in terms the thread sanitizer understands as well.
        while (!ended_.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
}

void TReceiveThread::run() {
    const bool ok = Open();
    {
        std::lock_guard lock(lock_);
        closed_ = !ok;
        opened_ = true;
        openOk_ = ok;
        wake_.notify_all();
    }
    if (ok) {
        bool go = false;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return go_ || stop_.load(); });
            go = go_ && !stop_.load();
        }
        if (go) {
            receiving_ = true;
            Receive();
        }
        // No sender may be writing while the device goes away, and none starts afterwards.
        gate_.AcquireSend();
        closed_ = true;
        gate_.ReleaseSend();
        // A sender that passed the gate by counted itself before it looked at closed_.
        while (freeSenders_.load() != 0) {
            std::this_thread::yield();
        }
    }
    Close();
    ended_.store(true, std::memory_order_release);
}

void TReceiveThread::Send(std::string_view text) {
    if (stop_.load() || closed_.load()) {
        return;
    }
    if (SendsWhileReading()) {
        freeSenders_.fetch_add(1);
        if (!closed_.load()) {
            Transmit(text);
        }
        freeSenders_.fetch_sub(1);
        return;
    }
    if (QThread::currentThread() == this) {
        SendFromReceiver(text);
        return;
    }
    SendUnderGate(text);
}

void TReceiveThread::SendFromReceiver(std::string_view text) {
    SendUnderGate(text);
}

void TReceiveThread::SendUnderGate(std::string_view text) {
    gate_.AcquireSend();
    if (!closed_.load()) {
        Transmit(text);
    }
    gate_.ReleaseSend();
}

void TReceiveThread::PauseUnlessStopped(int ms) {
    std::unique_lock lock(lock_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void TReceiveThread::ReleaseDevice() {
    gate_.AcquireSend();  // waits for a sender that is writing
    closed_ = true;
    gate_.ReleaseSend();
    Close();
}

bool TReceiveThread::ReopenDevice() {
    if (!Open()) {
        Close();
        return false;
    }
    closed_ = false;  // publishes what Open set up to the senders
    return true;
}

// --- TDevicePort

TDevicePort::~TDevicePort() {
    DropThread();
}

void TDevicePort::InstallThread(std::unique_ptr<TReceiveThread> thread) {
    std::unique_lock lock(threadLock_);
    thread_ = std::move(thread);
}

void TDevicePort::DropThread() {
    if (!thread_) {
        return;
    }
    Connected = false;
    // Without the lock: the thread may still be decoding, and its in/out elements may send
    // on this very port.
    thread_->RequestStop();
    thread_->Finish();
    std::unique_ptr<TReceiveThread> old;
    {
        std::unique_lock lock(threadLock_);
        old = std::move(thread_);
    }
}

bool TDevicePort::ShowLoss(bool lost, const std::function<TPortFailure()>& lostFailure) {
    if (lost && !lossShown_) {
        lossShown_ = true;
        SetFailure(lostFailure());
        ReportStatus(false);
        return true;
    }
    if (!lost && lossShown_ && Connected.load()) {
        // The device came back while the port waited for it.
        lossShown_ = false;
        SetFailure({});
        ReportStatus(true);
    }
    return false;
}

void TDevicePort::PostDeviceChange() {
    if (changePosted_.exchange(true)) {
        return;
    }
    handoff::Released();
    handoff::QueueWorkBegins();
    QMetaObject::invokeMethod(
        &notifier_,
        [this] {
            handoff::Acquired();
            changePosted_ = false;  // a change after this point posts again
            if (OnDeviceChange) {
                OnDeviceChange();
            }
        },
        Qt::QueuedConnection);
    handoff::QueueWorkEnds();
}

void TDevicePort::StartReceiving() {
    if (thread_ && Connected.load()) {
        thread_->StartReceiving();
    }
}

void TDevicePort::Send(std::string_view text) {
    if (!Connected.load()) {
        return;
    }
    std::shared_lock lock(threadLock_);
    if (thread_) {
        thread_->Send(text);
    }
}

}  // namespace melvort
