/*
 * Gathers the datagrams a thread sends while a scope is open and passes them to each port's
 * SendDatagrams when it closes. The scope publishes the batch in a thread-local pointer, which
 * TUDPThread::Transmit looks up before calling Add. Order is kept within a port, but not between
 * ports: they are flushed in order of first use.
 */
#include "UdpSendBatch.h"

#include <algorithm>

#include "UdpPort.h"

namespace melvort {
namespace {

thread_local TUdpSendBatch* tCollecting = nullptr;

}  // namespace

TUdpSendBatch::~TUdpSendBatch() {
    Flush();
}

TUdpSendBatch::TScope::TScope(TUdpSendBatch& batch) : batch_(batch) {
    tCollecting = &batch_;
}

TUdpSendBatch::TScope::~TScope() {
    // Sending needs no collection, so the thread is left collecting nothing first.
    tCollecting = nullptr;
    batch_.Flush();
}

TUdpSendBatch* TUdpSendBatch::OfThisThread() {
    return tCollecting;
}

void TUdpSendBatch::Add(TUDPThread& port, std::string_view text) {
    const auto used = ports_.begin() + static_cast<std::ptrdiff_t>(portCount_);
    auto sends = std::find_if(ports_.begin(), used,
                              [&port](const TPortSends& s) { return s.Port == &port; });
    if (sends == used) {
        if (portCount_ == ports_.size()) {
            ports_.emplace_back();
        }
        sends = ports_.begin() + static_cast<std::ptrdiff_t>(portCount_++);
        sends->Port = &port;
        port.HoldDevice();  // its socket stays open until Flush has sent these
    }
    // Offsets, not pointers, because the append may move the buffer. The offset must be read
    // before the append: "ab" then "cde" gives {0, 2} and {2, 3}.
    sends->Commands.push_back({sends->Texts.size(), text.size()});
    sends->Texts.append(text);
}

void TUdpSendBatch::Flush() {
    for (size_t i = 0; i < portCount_; ++i) {
        TPortSends& sends = ports_[i];
        SendTo(sends);
        sends.Port->ReleaseHold();  // the last use of the port: it may close from now on
        sends.Port = nullptr;
        sends.Texts.clear();
        sends.Commands.clear();
    }
    portCount_ = 0;
}

void TUdpSendBatch::SendTo(TPortSends& sends) {
    const size_t count = sends.Commands.size();
    // Sized in full before the loop, as the headers point into vectors_ and growing it later could
    // move its elements.
    vectors_.resize(count);
    headers_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const TCommand& c = sends.Commands[i];
        vectors_[i] = {sends.Texts.data() + c.Offset, c.Size};
        headers_[i] = {};
        headers_[i].msg_hdr.msg_iov = &vectors_[i];
        headers_[i].msg_hdr.msg_iovlen = 1;
    }
    sends.Port->SendDatagrams(headers_.data(), count);
}

}  // namespace melvort
