#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "Kanal.h"

namespace melvort {

// An interface to the device (serial port, UDP socket). The core needs only the channel
// filter, the terminal flag and Send; the concrete ports add their devices and threads.
// Fields that the receive threads read while the user interface may change them are atomic.
class TKXPort {
  public:
    TKXPort() = default;
    TKXPort(const TKXPort&) = delete;
    TKXPort& operator=(const TKXPort&) = delete;
    virtual ~TKXPort() = default;

    // Opens the device; true when it is connected afterwards.
    virtual bool Connect() { return Connected.load(); }
    virtual void Disconnect() {}
    virtual void StartReceiving() {}
    // True when the device reports that it has gone away (and has not come back yet).
    virtual bool ConnectionLost() { return false; }
    // Transmits the command text unchanged (when connected). May be called from the
    // user-interface thread and from receive threads at once; the port serialises them.
    virtual void Send(std::string_view text) { (void)text; }
    // False for a port that plays input only (a recording): a command sent to it finds
    // nothing connected.
    virtual bool TakesCommands() const { return true; }

    // Channels 0 to 49 always pass; others only inside the range when the filter is on.
    bool PassesFilter(int channel) const {
        if (channel < kFirstFilteredChannel || !FilterActive.load(std::memory_order_relaxed)) {
            return true;
        }
        return channel >= FilterFrom.load(std::memory_order_relaxed) &&
               channel <= FilterTo.load(std::memory_order_relaxed);
    }

    std::atomic<bool> Connected{false};
    std::atomic<bool> TerminalPort{false};
    // A port whose device goes away while connected keeps trying to open it again, once a
    // second, and receives again when it is back. Read by the receive thread.
    std::atomic<bool> RetryWhenLost{false};
    std::atomic<bool> FilterActive{false};
    std::atomic<int32_t> FilterFrom{50};
    std::atomic<int32_t> FilterTo{999};
};

}  // namespace melvort
