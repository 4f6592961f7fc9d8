#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace melvort {

class TUDPThread;

// The commands that elements send through UDP ports while a receive thread decodes one
// batch of received datagrams (an in/out channel forwarding a flood). They are kept in
// order, per port, and leave with one sendmmsg per port when the batch's decode ends, so
// forwarding costs about one system call per batch instead of one per command. Every
// command stays a datagram of its own.
//
// Belongs to the decoding thread: only that thread adds to it and flushes it, so it needs
// no lock. A port with collected commands keeps its socket open until they have left.
class TUdpSendBatch {
  public:
    TUdpSendBatch() = default;
    ~TUdpSendBatch();
    TUdpSendBatch(const TUdpSendBatch&) = delete;
    TUdpSendBatch& operator=(const TUdpSendBatch&) = delete;

    // Collects the UDP sends of the calling thread from the construction to the end of the
    // scope, where they leave, also when the decode ends by an exception.
    class TScope {
      public:
        explicit TScope(TUdpSendBatch& batch);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

      private:
        TUdpSendBatch& batch_;
    };

    // The collection of the calling thread, or nullptr when it decodes no batch.
    static TUdpSendBatch* OfThisThread();

    // Keeps `text` for `port`. Called by the port's Transmit, while its socket is open.
    void Add(TUDPThread& port, std::string_view text);

  private:
    struct TCommand {
        size_t Offset;
        size_t Size;
    };
    // The commands for one port, their texts one after the other.
    struct TPortSends {
        TUDPThread* Port = nullptr;
        std::string Texts;
        std::vector<TCommand> Commands;
    };

    void Flush();
    void SendTo(TPortSends& sends);

    // The ports of this batch come first; entries after them keep their buffers for later
    // batches, so a steady flood allocates nothing.
    std::vector<TPortSends> ports_;
    size_t portCount_ = 0;
    std::vector<iovec> vectors_;
    std::vector<mmsghdr> headers_;
};

}  // namespace melvort
