#include "DatagramBatch.h"

#include <algorithm>
#include <cstring>

namespace melvort {

static_assert(CMSG_SPACE(sizeof(uint32_t)) <= 32, "the drop count fits the control room");

TDatagramBatch::TDatagramBatch() : buffers_(new char[kCount * kSlotStride]) {
    for (size_t i = 0; i < kCount; ++i) {
        vectors_[i].iov_base = buffers_.get() + i * kSlotStride;
        vectors_[i].iov_len = kMaxDatagram;
        headers_[i].msg_hdr.msg_iov = &vectors_[i];
        headers_[i].msg_hdr.msg_iovlen = 1;
        headers_[i].msg_hdr.msg_name = &sources_[i];
        headers_[i].msg_hdr.msg_control = controls_[i].data();
        MakeReady(headers_[i]);
    }
    readyFrom_ = 0;
}

void TDatagramBatch::MakeReady(mmsghdr& header) {
    header.msg_hdr.msg_namelen = sizeof(sockaddr_storage);
    header.msg_hdr.msg_controllen = kControlBytes;
    header.msg_len = 0;
}

int TDatagramBatch::Receive(int fd, int flags, int first) {
    const auto from = static_cast<size_t>(first);
    for (size_t i = from; i < readyFrom_; ++i) {
        MakeReady(headers_[i]);
    }
    const int n = ::recvmmsg(fd, headers_.data() + from, static_cast<unsigned>(kCount - first),
                             flags, nullptr);
    // The slots before `first` hold datagrams still, those from it on the ones this call
    // delivered; the one after them counts as written too, should a call that stops there
    // leave anything in it.
    readyFrom_ = std::min(from + static_cast<size_t>(std::max(n, 0)) + 1, size_t{kCount});
    return n;
}

// The result points into the slots, so the next Receive may overwrite it.
TDatagramBatch::TDatagram TDatagramBatch::At(int i) const {
    const size_t k = static_cast<size_t>(i);
    return {static_cast<const char*>(vectors_[k].iov_base), headers_[k].msg_len, &sources_[k],
            headers_[k].msg_hdr.msg_namelen};
}

bool TDatagramBatch::DropCount(int i, uint32_t& count) const {
    // The header is a const copy: the CMSG macros want a non-const message to walk.
    msghdr h = headers_[static_cast<size_t>(i)].msg_hdr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&h); c != nullptr; c = CMSG_NXTHDR(&h, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
            c->cmsg_len >= CMSG_LEN(sizeof(uint32_t))) {
            std::memcpy(&count, CMSG_DATA(c), sizeof count);
            return true;
        }
    }
    return false;
}

}  // namespace melvort
