#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PortFailure.h"

namespace melvort {

// What the TCP client and the TCP server port share: the stop signal of a receive thread,
// the reasons of failures, the parsing of ports and addresses, writing without blocking.

// An event descriptor that a thread polls beside its sockets: raised to make it leave a wait
// at once, with no time-out to poll.
class TWakeSignal {
  public:
    TWakeSignal();
    ~TWakeSignal();
    TWakeSignal(const TWakeSignal&) = delete;
    TWakeSignal& operator=(const TWakeSignal&) = delete;

    int Fd() const { return fd_; }
    void Raise();

  private:
    int fd_ = -1;
};

// An address and port a socket connects to or binds.
struct TSocketAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Storage); }
    int Family() const { return Storage.ss_family; }
};

// The reason of a failed socket call (an errno) or name lookup (a getaddrinfo code, given
// as `lookupError`): Refused, HostNotFound.
TFailureReason TcpErrorReason(int err);
TFailureReason LookupErrorReason(int lookupError);

// "23" gives 23; anything but a number from `lowest` to 65535 gives nothing.
std::optional<uint16_t> ParsePortText(std::string_view text, uint16_t lowest = 1);

// Looks `host` up (an address is taken as it is, a name is asked of the resolver) and
// gives the first address with `port`. Waits at most until `deadline` and stops early when
// `wakeFd` becomes readable; empty with the reason in `reason` otherwise.
std::optional<TSocketAddress> ResolveHost(const std::string& host, uint16_t port, bool passive,
                                          std::chrono::steady_clock::time_point deadline,
                                          int wakeFd, TFailureReason& reason);

// "192.168.1.7", "::1"; an IPv4 address that came in as IPv6 is shown as IPv4.
std::string AddressText(const sockaddr_storage& address);

// Writes all of `text` to a non-blocking socket, waiting for room up to `stall` without
// progress; false when the socket failed or stalled (the rest is not written).
bool WriteAllWithin(int fd, std::string_view text, std::chrono::milliseconds stall);

// One address or a network ("192.168.1.0/24", "fd00::/8"); an empty text is any address.
class TAddressFilter {
  public:
    // False when the text is neither; the filter is then unchanged.
    bool Parse(std::string_view text);
    bool Any() const { return family_ == 0; }
    bool Admits(const sockaddr_storage& address) const;

  private:
    int family_ = 0;  // 0: any address
    uint8_t bytes_[16] = {};
    int prefix_ = 0;
};

}  // namespace melvort
