#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace melvort {

// One user of a serial device at a time: the receive thread while it is inside a read call,
// or one sender. A sender that finds the reader inside a read wakes it through WakeFd (the
// reader polls that descriptor beside the device) and waits until it has left; the reader
// does not enter again while a sender holds or waits for the device. So a send waits about
// one wake-up, not one read time-out, and the receive thread, which is outside its read
// while it decodes, can send on its own device without waiting for itself.
class TDeviceGate {
  public:
    TDeviceGate();
    ~TDeviceGate();
    TDeviceGate(const TDeviceGate&) = delete;
    TDeviceGate& operator=(const TDeviceGate&) = delete;

    // Receive thread. Waits while a sender holds or waits for the device; false when `stop`
    // became true meanwhile (looked at every `poll`).
    bool EnterRead(const std::atomic<bool>& stop,
                   std::chrono::milliseconds poll = std::chrono::milliseconds(10));
    void LeaveRead();
    // Readable while a sender waits for the reader to leave its read; the reader polls it
    // together with the device and calls ClearWake when it fired.
    int WakeFd() const { return wakeFd_; }
    void ClearWake();
    // Makes WakeFd readable, so a reader blocked on it returns (to see that it is to stop).
    void Wake();

    // Senders, any thread.
    void AcquireSend();
    void ReleaseSend();

    bool Reading() const;
    bool Sending() const;

  private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool reading_ = false;
    bool sending_ = false;
    int waitingSenders_ = 0;
    int wakeFd_ = -1;
};

}  // namespace melvort
