/*
 * Supplies the socket helpers for TCP ports: address lookup with a deadline, a wake-up descriptor
 * for poll, writing with a stall limit, an address filter, and the mapping of system errors to
 * port reasons. ResolveHost tries the cheap answers first and otherwise starts a detached thread
 * that shares a TLookup with it, so a slow resolver cannot hold the caller past its deadline.
 * Waits are done in poll with the time left computed anew each round, so interruptions do not
 * lengthen them.
 */
#include "TcpSupport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace melvort {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as "wait for ever". Fractions are cut
// off, so with 0.7 ms left the result is 0, which the callers take as expired.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// The answer of a name lookup that runs in a thread of its own, so the caller can give up
// at its deadline; the thread finishes the lookup and frees the state by itself.
struct TLookup {
    // Guards Done, Error and Found, which the lookup thread writes and the caller reads.
    std::mutex Lock;
    bool Done = false;
    int Error = 0;
    TSocketAddress Found;
    int WakeFd = -1;  // readable when Done; closed by the last owner
    // Runs when the last shared_ptr goes, be it the caller's or the lookup thread's, so neither
    // finds the descriptor closed while it still uses it.
    ~TLookup() {
        if (WakeFd >= 0) {
            ::close(WakeFd);
        }
    }
};

void RunLookup(const std::shared_ptr<TLookup>& lookup, const std::string& host, uint16_t port,
               bool passive) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | (passive ? AI_PASSIVE : 0);
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    // May block for long, so it runs before the lock is taken; the caller must be able to look at
    // Done and give up meanwhile.
    const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    std::lock_guard lock(lookup->Lock);
    lookup->Error = error;
    if (error == 0 && list != nullptr) {
        // Only the first address of the list is used; the others are not tried.
        std::memcpy(&lookup->Found.Storage, list->ai_addr, list->ai_addrlen);
        lookup->Found.Length = list->ai_addrlen;
    } else if (error == 0) {
        // Keeps the rule that Done with Error 0 means Found is filled.
        lookup->Error = EAI_NONAME;
    }
    if (list != nullptr) {
        ::freeaddrinfo(list);
    }
    lookup->Done = true;
    // Done is set before the signal, so a caller woken by it finds the answer once it gets the
    // lock.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(lookup->WakeFd, &one, sizeof one);
}

// Tries IPv4, then IPv6, and returns nothing for a name. inet_pton asks no name server, so this
// cannot block.
std::optional<TSocketAddress> NumericAddress(const std::string& host, uint16_t port) {
    TSocketAddress a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.Storage);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        a.Length = sizeof(sockaddr_in);
        return a;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.Storage);
    if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        a.Length = sizeof(sockaddr_in6);
        return a;
    }
    return std::nullopt;
}

// Names under "invalid" never exist (RFC 6761); a resolver that cannot reach its name server
// would only let the user wait for the time-out to learn it.
bool IsReservedInvalidName(std::string host) {
    // A name may end in the root dot, so "Device.INVALID." has to match as well.
    while (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view name(host);
    // ".invalid" has 8 characters, dot included: "x.invalid" matches, "notinvalid" does not.
    return name == "invalid" || (name.size() > 8 && name.substr(name.size() - 8) == ".invalid");
}

}  // namespace

TWakeSignal::TWakeSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TWakeSignal::~TWakeSignal() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Raising twice does no harm: the eventfd adds up its counter and simply stays readable until it
// is read.
void TWakeSignal::Raise() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

TFailureReason TcpErrorReason(int err) {
    switch (err) {
        case ECONNREFUSED:
            return Because(TPortReason::Refused);
        case ETIMEDOUT:
            return Because(TPortReason::Timeout);
        case ENETUNREACH:
        case ENETDOWN:
            return Because(TPortReason::NetUnreachable);
        case EHOSTUNREACH:
        case EHOSTDOWN:
            return Because(TPortReason::HostUnreachable);
        case ECONNRESET:
        case EPIPE:
            return Because(TPortReason::ConnectionDropped);
        case EADDRINUSE:
            return Because(TPortReason::InUse);
        case EADDRNOTAVAIL:
            return Because(TPortReason::AddressUnavailable);
        case EACCES:
        case EPERM:
            return Because(TPortReason::AccessDenied);
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            return Because(TPortReason::NoResources);
        default: {
            // Keeps the number, so an error without a reason of its own can still be told apart.
            TFailureReason reason = Because(TPortReason::SystemError);
            reason.Errno = err;
            return reason;
        }
    }
}

TFailureReason LookupErrorReason(int lookupError) {
    switch (lookupError) {
        case EAI_NONAME:
        case EAI_NODATA:
        case EAI_FAIL:
        case EAI_AGAIN:  // no name server answered: the name was not found either
        case EAI_ADDRFAMILY:
            return Because(TPortReason::HostNotFound);
        case EAI_MEMORY:
            return Because(TPortReason::NoResources);
        case EAI_SYSTEM:
            return TcpErrorReason(errno);
        default:
            return BecauseOfText(::gai_strerror(lookupError));
    }
}

// The whole text must be the number, without sign or blanks: "23" gives 23, while "+23", "23 " and
// "65536" give nothing. `lowest` lets a caller decide whether port 0 is acceptable.
std::optional<uint16_t> ParsePortText(std::string_view text, uint16_t lowest) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lowest || value > 65535) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

// Returns an address, or nothing with `reason` set. `reason` is left alone on success. A negative
// `wakeFd` means the wait cannot be cancelled.
std::optional<TSocketAddress> ResolveHost(const std::string& host, uint16_t port, bool passive,
                                          Clock::time_point deadline, int wakeFd,
                                          TFailureReason& reason) {
    if (host.empty()) {
        reason = Because(TPortReason::HostNotFound);
        return std::nullopt;
    }
    if (auto numeric = NumericAddress(host, port)) {
        return numeric;
    }
    if (IsReservedInvalidName(host)) {
        reason = Because(TPortReason::HostNotFound);
        return std::nullopt;
    }
    auto lookup = std::make_shared<TLookup>();
    lookup->WakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (lookup->WakeFd < 0) {
        reason = TcpErrorReason(errno);
        return std::nullopt;
    }
    // The lambda holds copies of everything, because the thread may outlive this call and its
    // arguments.
    std::thread([lookup, host, port, passive] { RunLookup(lookup, host, port, passive); }).detach();
    pollfd p[2] = {{lookup->WakeFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (true) {
        {
            std::lock_guard lock(lookup->Lock);
            // Checked before the deadline, so an answer that arrives in the last moment still
            // counts.
            if (lookup->Done) {
                if (lookup->Error != 0) {
                    reason = LookupErrorReason(lookup->Error);
                    return std::nullopt;
                }
                return lookup->Found;
            }
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            reason = Because(TPortReason::Timeout);
            return std::nullopt;
        }
        const int ready = ::poll(p, wakeFd >= 0 ? 2 : 1, left);
        // A cancel wins even if the answer came at the same time. If only the answer is ready, or
        // poll was interrupted, the loop goes round to check Done again.
        if (ready > 0 && (p[1].revents & POLLIN) != 0) {
            reason = Because(TPortReason::Cancelled);
            return std::nullopt;
        }
    }
}

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        // An IPv4 client on an IPv6 socket appears as a mapped address; its last four bytes are
        // shown as plain IPv4. For other families the text stays empty.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            ::inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        }
    }
    return text;
}

// The limit runs from the last progress, not from the start: with 20 ms, a peer that takes some
// bytes every 15 ms may take as long as it needs. After false, part of the text may already have
// been sent.
bool WriteAllWithin(int fd, std::string_view text, std::chrono::milliseconds stall) {
    auto lastProgress = Clock::now();
    while (!text.empty()) {
        // MSG_NOSIGNAL turns the SIGPIPE of a closed connection, which would by default end the
        // process, into an error. MSG_DONTWAIT leaves all waiting to the poll below, even on a
        // blocking socket.
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            text.remove_prefix(static_cast<size_t>(n));
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        const int left = MillisecondsLeft(lastProgress + stall);
        if (left == 0) {
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, left);
    }
    return true;
}

// Accepts an address with an optional "/prefix". The members change only on success, so a text
// that cannot be read leaves the former filter in force.
bool TAddressFilter::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        // Family 0 stands for no filter; Admits then lets every address through.
        family_ = 0;
        return true;
    }
    const size_t slash = text.find('/');
    const std::string address(text.substr(0, slash));
    uint8_t bytes[16] = {};
    int family = 0;
    int maxPrefix = 0;
    if (::inet_pton(AF_INET, address.c_str(), bytes) == 1) {
        family = AF_INET;
        maxPrefix = 32;
    } else if (::inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        family = AF_INET6;
        maxPrefix = 128;
    } else {
        return false;
    }
    // Without a slash the full length applies, so exactly one address matches.
    int prefix = maxPrefix;
    if (slash != std::string_view::npos) {
        const std::string_view digits = text.substr(slash + 1);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
            prefix < 0 || prefix > maxPrefix) {
            return false;
        }
    }
    family_ = family;
    std::memcpy(bytes_, bytes, sizeof bytes_);
    prefix_ = prefix;
    return true;
}

bool TAddressFilter::Admits(const sockaddr_storage& address) const {
    if (family_ == 0) {
        return true;
    }
    // Stays null when the families do not fit, and the address is then refused. An IPv4 filter
    // also covers mapped IPv4 addresses, but an IPv6 filter never matches a plain IPv4 peer.
    const uint8_t* bytes = nullptr;
    if (address.ss_family == AF_INET && family_ == AF_INET) {
        bytes = reinterpret_cast<const uint8_t*>(
            &reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (family_ == AF_INET6) {
            bytes = v6.s6_addr;
        } else if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            bytes = &v6.s6_addr[12];
        }
    }
    if (bytes == nullptr) {
        return false;
    }
    // Whole bytes are compared first, then the remaining bits. A prefix of 20 gives 2 whole bytes
    // and 4 bits, with mask 0xF0: a third byte of 0x1F matches 0x10, but 0x20 does not.
    const int whole = prefix_ / 8;
    if (std::memcmp(bytes, bytes_, static_cast<size_t>(whole)) != 0) {
        return false;
    }
    const int rest = prefix_ % 8;
    // Needed for full-length prefixes too: with 32 bits in IPv4, bytes[4] would lie beyond the
    // address.
    if (rest == 0) {
        return true;
    }
    const auto mask = static_cast<uint8_t>(0xFF << (8 - rest));
    return (bytes[whole] & mask) == (bytes_[whole] & mask);
}

}  // namespace melvort
