#pragma once

#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace melvort {

// Receives up to kCount datagrams with one system call. Every slot holds the largest
// datagram, so a datagram is never cut and stays one unit for the framer. The slots are
// allocated once; the system only touches the pages a datagram fills.
class TDatagramBatch {
  public:
    static constexpr int kCount = 32;
    static constexpr size_t kMaxDatagram = 65536;
    // Slots 64 KiB apart would all start in the same cache set; each is moved on by a line.
    static constexpr size_t kSlotStride = kMaxDatagram + 64;

    struct TDatagram {
        const char* Data;
        size_t Size;
        const sockaddr_storage* Source;
        socklen_t SourceLength;
    };

    TDatagramBatch();
    // recvmmsg on `fd` into the slots from `first` on: the number of datagrams received, or
    // -1 with errno set. The datagrams before `first` stay as the last call left them.
    int Receive(int fd, int flags, int first = 0);
    // Datagram `i` of the last Receive.
    TDatagram At(int i) const;
    // The socket's count of datagrams it dropped for want of room, as it stood when datagram
    // `i` was queued; false when the datagram carries none (the socket was not asked for it).
    bool DropCount(int i, uint32_t& count) const;

  private:
    static void MakeReady(mmsghdr& header);

    // Room for the one control message a datagram may carry (the drop count).
    static constexpr size_t kControlBytes = 32;

    std::unique_ptr<char[]> buffers_;
    // The slots from here on are ready for a receive. A receive writes only the headers of
    // the datagrams it took, so the next one makes just those ready again, not all kCount:
    // a slow stream brings a few per call.
    size_t readyFrom_ = 0;
    std::array<sockaddr_storage, kCount> sources_{};
    std::array<iovec, kCount> vectors_{};
    std::array<mmsghdr, kCount> headers_{};
    alignas(cmsghdr) std::array<std::array<char, kControlBytes>, kCount> controls_{};
};

}  // namespace melvort
