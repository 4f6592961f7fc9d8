/*
 * Passes a device between a reader and its senders, using two flags and a waiter count under one
 * mutex. EnterRead and LeaveRead bracket a read, AcquireSend and ReleaseSend a write. The
 * condition variable reaches threads waiting here; the eventfd reaches a reader blocked in its
 * poll.
 */
#include "DeviceGate.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace melvort {

TDeviceGate::TDeviceGate() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TDeviceGate::~TDeviceGate() {
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

bool TDeviceGate::EnterRead(const std::atomic<bool>& stop, std::chrono::milliseconds poll) {
    std::unique_lock lock(lock_);
    while (sending_ || waitingSenders_ > 0) {
        if (stop.load()) {
            return false;
        }
        changed_.wait_for(lock, poll);
    }
    reading_ = true;
    return true;
}

void TDeviceGate::LeaveRead() {
    std::lock_guard lock(lock_);
    reading_ = false;
    if (waitingSenders_ > 0) {
        changed_.notify_all();
    }
}

void TDeviceGate::ClearWake() {
    uint64_t count = 0;
    // A read resets the counter to zero, so the next one fails at once on the non-blocking
    // descriptor and ends the loop.
    while (::read(wakeFd_, &count, sizeof count) > 0) {
    }
}

void TDeviceGate::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void TDeviceGate::AcquireSend() {
    std::unique_lock lock(lock_);
    ++waitingSenders_;
    changed_.wait(lock, [this] { return !sending_; });  // another sender holds the device
    sending_ = true;
    if (reading_) {
        Wake();
        changed_.wait(lock, [this] { return !reading_; });
    }
    // Counted until here because LeaveRead notifies only when a sender is waiting; dropped
    // earlier, this sender could sleep on.
    --waitingSenders_;
}

void TDeviceGate::ReleaseSend() {
    std::lock_guard lock(lock_);
    sending_ = false;
    changed_.notify_all();
}

bool TDeviceGate::Reading() const {
    std::lock_guard lock(lock_);
    return reading_;
}

bool TDeviceGate::Sending() const {
    std::lock_guard lock(lock_);
    return sending_;
}

}  // namespace melvort
