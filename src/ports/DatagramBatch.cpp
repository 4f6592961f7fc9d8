/*
 * Receives several datagrams with one recvmmsg call into a buffer allocated once, which the
 * constructor divides into slots, each with its own source address.
 */
#include "DatagramBatch.h"

namespace melvort {

TDatagramBatch::TDatagramBatch() : buffers_(new char[kCount * kSlotStride]) {
    for (size_t i = 0; i < kCount; ++i) {
        vectors_[i].iov_base = buffers_.get() + i * kSlotStride;
        vectors_[i].iov_len = kMaxDatagram;
        headers_[i].msg_hdr.msg_iov = &vectors_[i];
        headers_[i].msg_hdr.msg_iovlen = 1;
        headers_[i].msg_hdr.msg_name = &sources_[i];
    }
}

int TDatagramBatch::Receive(int fd, int flags) {
    for (mmsghdr& h : headers_) {
        // The kernel overwrites this with the real address length, so it is restored before each
        // call.
        h.msg_hdr.msg_namelen = sizeof(sockaddr_storage);
        h.msg_len = 0;
    }
    return ::recvmmsg(fd, headers_.data(), kCount, flags, nullptr);
}

// The result points into the slots, so the next Receive may overwrite it.
TDatagramBatch::TDatagram TDatagramBatch::At(int i) const {
    const size_t k = static_cast<size_t>(i);
    return {static_cast<const char*>(vectors_[k].iov_base), headers_[k].msg_len, &sources_[k],
            headers_[k].msg_hdr.msg_namelen};
}

}  // namespace melvort
