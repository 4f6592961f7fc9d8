#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>

#include "DeviceGate.h"
#include "PortFailure.h"
#include "core/FileObject.h"
#include "core/Port.h"

namespace melvort {

class TTerminal;
class TTerminalEcho;

// Colours of a port box's status mark ($00BBGGRR).
constexpr uint32_t kStatusConnectedColor = 0x00008000;
constexpr uint32_t kStatusFailedColor = 0x000000FF;

enum class TPortKind { Serial = 1, Udp = 2, TcpClient = 3, TcpServer = 4, Mqtt = 5, Replay = 6 };

// A read error other than a time-out is shown to the user as "LastError:" and the number.
// The receive thread calls the hook with the text and a `closed` callback; the hook hands
// the message to the user-interface thread and returns at once, and `closed` is called (from
// any thread, at most once) when the user has closed the box. The receive thread waits for
// that, or for being asked to stop, before it reads again, so a failing device never has
// more than one box open. Without a hook the text goes to the debug trace.
using TReadErrorHook = std::function<void(const std::string& text, std::function<void()> closed)>;
void SetReadErrorHook(TReadErrorHook hook);

// Receive-thread side of the hook: reports `code` and returns when the box was closed or
// stopRequested() became true (checked every few milliseconds).
void ReportReadError(int code, const std::function<bool()>& stopRequested);

// The receive thread of a port. It owns the device object from creation to close, so the
// Qt device classes are used only in the thread they belong to: it opens the device when
// started, waits for the start of reception, receives until asked to stop, and closes the
// device. Senders in other threads use the device's OS handle under the gate.
class TReceiveThread : public QThread {
  public:
    explicit TReceiveThread(const char* name);
    ~TReceiveThread() override;

    // User-interface thread: starts the thread and returns whether it opened the device.
    bool OpenDevice();
    void StartReceiving();
    void RequestStop();
    // Waits until the thread has ended.
    void Finish();

    bool StopRequested() const { return stop_.load(); }
    bool Receiving() const { return receiving_.load(); }
    // After OpenDevice returned false: why (NotFound, InUse).
    const TFailureReason& OpenFailure() const { return openFailure_; }

    // Any thread: transmits the command unless the thread is stopping or the device closed.
    // Where the device takes a write only outside reads (serial), one sender at a time and
    // never while the receive loop is inside a read; otherwise (UDP) at once, except from a
    // thread that decodes a received UDP batch: then when that batch's decode ends.
    void Send(std::string_view text);

    // Any thread: the device is gone, is back, or refused commands; the port tells the
    // user-interface thread (TDevicePort::OnDeviceChange).
    void SetChangeNotice(std::function<void()> notice) { changeNotice_ = std::move(notice); }

    // A sender that keeps a command to write it later (a UDP port collecting the sends of a
    // batch decode) holds the device: the thread does not close it while holds are out.
    // HoldDevice only from inside Transmit, where the device is known to be open.
    void HoldDevice() { freeSenders_.fetch_add(1); }
    void ReleaseHold() { freeSenders_.fetch_sub(1); }

  protected:
    // In the thread. Open returns true when the device is usable.
    virtual bool Open() = 0;
    // Receives until StopRequested(); the device may be used only under the gate.
    virtual void Receive() = 0;
    // Closes the device; no sender is using it, and none will.
    virtual void Close() = 0;
    // Writes the command to the device; called by Send, with the gate held unless
    // SendsWhileReading.
    virtual void Transmit(std::string_view text) = 0;
    // True when the device takes writes from any thread while the receive thread is inside
    // a read (a UDP socket), so senders pass the gate by; false for a serial device.
    virtual bool SendsWhileReading() const { return false; }
    // Any thread, from RequestStop after the stop flag is set: a receive loop that waits in
    // its device without a time-out is woken here.
    virtual void WakeForStop() {}
    // A command the receive thread sends itself, while it decodes (an in/out channel). By
    // default it goes out like any other; a port whose device may stop taking writes keeps
    // it for later, so the thread never waits for its own sends.
    virtual void SendFromReceiver(std::string_view text);
    // The receive thread, to its port: something the user should learn of has changed.
    void NoticeChange() {
        if (changeNotice_) {
            changeNotice_();
        }
    }

    // Receive thread: waits for the gate; false when asked to stop meanwhile.
    bool EnterRead() { return gate_.EnterRead(stop_); }
    void LeaveRead() { gate_.LeaveRead(); }
    // Readable while a sender waits for the read to end: poll it beside the device, and
    // call ClearWake and leave the read when it fired.
    int WakeFd() const { return gate_.WakeFd(); }
    void ClearWake() { gate_.ClearWake(); }

    // Sleeps up to `ms` milliseconds; returns early when asked to stop.
    void PauseUnlessStopped(int ms);

    // Open, before it returns false. Published to OpenDevice with the open result.
    void SetOpenFailure(TFailureReason reason) { openFailure_ = std::move(reason); }
    // Receive thread, outside a read: the device has gone. Closes it, so that it can come back
    // under the same name; senders skip it from now on.
    void ReleaseDevice();
    // Receive thread, after ReleaseDevice: opens the device again; true when it is usable,
    // and senders use it again from then on.
    bool ReopenDevice();

  private:
    void run() final;
    void SendUnderGate(std::string_view text);

    TDeviceGate gate_;
    std::function<void()> changeNotice_;  // set before the thread starts
    std::mutex lock_;
    std::condition_variable wake_;
    bool opened_ = false;  // under lock_: Open has returned
    bool openOk_ = false;
    TFailureReason openFailure_;
    bool go_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> receiving_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> ended_{false};
    // Senders inside Transmit without the gate, and holds; the device is closed when none
    // is left.
    std::atomic<int> freeSenders_{0};
};

// What the serial and the UDP port share: the channel core they decode into, the terminal
// echo, and the status report for the port box.
class TDevicePort : public TKXPort, public TFileObject {
  public:
    TDevicePort(TTerminal& terminal, TTerminalEcho* echo) : terminal_(terminal), echo_(echo) {}
    ~TDevicePort() override;

    virtual TPortKind Kind() const = 0;

    // The terminal page; read when the receive thread is created (next Connect).
    void SetTerminalEcho(TTerminalEcho* echo) { echo_ = echo; }

    // Called by Connect with its result, so the port box can paint its status mark
    // (kStatusConnectedColor / kStatusFailedColor). User-interface thread.
    std::function<void(bool connected)> OnStatus;
    // Called in the user-interface thread, from its event loop, when the receive thread saw
    // the device go or come back, or drop commands: ConnectionLost and Failure tell
    // what it is now. Several changes may come as one call.
    std::function<void()> OnDeviceChange;
    // A note for the console, said once (user-interface thread).
    std::function<void(const TPortFailure& note)> OnNote;

    // Called by the receive thread when the system dropped data for this port before it
    // could be read (datagrams lost in a full socket buffer): `loss` says so for the user
    // (DatagramsLost with the total since Connect), `newly` counts the datagrams lost since
    // the last call. Set before Connect; it must hand the news on without blocking the thread.
    std::function<void(const TPortFailure& loss, uint64_t newly)> OnDataLost;

    // Why the last Connect failed or the device went away (the device /dev/ttyUSB0,
    // AccessDenied); none after a Connect that succeeded. It stays over Disconnect.
    // User-interface thread.
    const TPortFailure& Failure() const { return failure_; }

    // Asks the receive thread to stop (it closes the device) and waits until it has ended.
    void Disconnect() override { DropThread(); }
    void StartReceiving() override;
    void Send(std::string_view text) override;

  protected:
    // User-interface thread: the thread of a Connect, kept until Disconnect (also when the
    // device could not be opened).
    void InstallThread(std::unique_ptr<TReceiveThread> thread);
    void DropThread();
    TReceiveThread* Thread() const { return thread_.get(); }

    void ReportStatus() { ReportStatus(Connected.load()); }
    void ReportStatus(bool connected) {
        if (OnStatus) {
            OnStatus(connected);
        }
    }
    void SetFailure(TPortFailure failure) { failure_ = std::move(failure); }
    // User-interface thread: a lost device is said in the box and the status once, and its
    // return once. `lostFailure` makes the box's failure at the loss. True when the loss is
    // new.
    bool ShowLoss(bool lost, const std::function<TPortFailure()>& lostFailure);
    // A new connection starts with no loss shown.
    void ForgetLoss() { lossShown_ = false; }
    // Any thread: has OnDeviceChange called soon in the user-interface thread; calls that
    // come while one is on its way are folded into it. Hand it to the receive thread with
    // SetChangeNotice.
    void PostDeviceChange();

    TTerminal& terminal_;
    TTerminalEcho* echo_;

  private:
    bool lossShown_ = false;  // user-interface thread: the box says the device is gone
    // Written only by the user-interface thread; senders in other threads read it shared.
    std::unique_ptr<TReceiveThread> thread_;
    std::shared_mutex threadLock_;
    TPortFailure failure_;
    // Lives in the user-interface thread; posted calls die with it, so none reaches a port
    // that is gone.
    QObject notifier_;
    std::atomic<bool> changePosted_{false};
};

}  // namespace melvort
