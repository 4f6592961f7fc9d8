#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "PortTestSupport.h"
#include "ports/DatagramBatch.h"

namespace melvort {
namespace {

using testing::UdpPeer;

// The receiving end as the UDP port sets it up: on loopback, with the drop count asked for.
class Receiver {
  public:
    Receiver() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    }
    ~Receiver() { ::close(fd_); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    int Fd() const { return fd_; }
    uint16_t Port() const { return port_; }
    // Room for a few datagrams only, so a burst overflows it.
    void ShrinkBuffer() const {
        const int tiny = 1;  // the system raises it to its least
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &tiny, sizeof tiny);
    }
    bool WaitReadable() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1;
    }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

uint16_t SenderPort(const TDatagramBatch::TDatagram& d) {
    sockaddr_in in{};
    std::memcpy(&in, d.Source, sizeof in);
    return ntohs(in.sin_port);
}

// A batch takes its slots again and again, a gather continuing behind what a receive left;
// every receive must find its slots ready however many the calls before it filled: the whole
// sender address, every byte of a datagram, and room for the drop count.
TEST(DatagramBatch, SlotsFilledBeforeReceiveWholeAgain) {
    struct Round {
        const char* name;
        int first;                      // where the receive continues
        std::vector<std::string> sent;  // alternately from two senders
    };
    const Round rounds[] = {
        {"a first batch", 0, {"#1F1;", "#2F22;", "#3F333;", "#4F4444;", "#5F5;"}},
        {"fewer than before", 0, {"#6F6;", "#7F77;"}},
        {"a gather continuing behind them", 2, {"#8F8;", "#9F99;", "#10F1000;"}},
        {"longer datagrams in the slots of short ones",
         0,
         {std::string(2000, 'a'), std::string(70, 'b'), std::string(9000, 'c')}},
        {"one", 0, {"#11F1;"}},
        {"more than all before",
         0,
         {"a", "bb", "ccc", "dddd", "eeeee", "ffffff", "ggggggg", "hhhhhhhh", "iiiiiiiii"}},
    };
    Receiver receiver;
    UdpPeer senders[2];
    TDatagramBatch batch;
    std::vector<std::string> kept;  // the datagrams before `first`
    std::vector<uint16_t> keptFrom;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        kept.resize(static_cast<size_t>(round.first));
        keptFrom.resize(static_cast<size_t>(round.first));
        for (size_t i = 0; i < round.sent.size(); ++i) {
            senders[i % 2].SendTo(receiver.Port(), round.sent[i]);
        }
        // Mostly one call; a datagram late on its way is taken by a gather behind it.
        int received = 0;
        while (received < static_cast<int>(round.sent.size())) {
            ASSERT_TRUE(receiver.WaitReadable());
            const int n = batch.Receive(receiver.Fd(), MSG_DONTWAIT, round.first + received);
            ASSERT_GT(n, 0);
            received += n;
        }
        ASSERT_EQ(received, static_cast<int>(round.sent.size()));
        for (size_t i = 0; i < round.sent.size(); ++i) {
            kept.push_back(round.sent[i]);
            keptFrom.push_back(senders[i % 2].Port());
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            const TDatagramBatch::TDatagram d = batch.At(static_cast<int>(i));
            EXPECT_EQ(std::string(d.Data, d.Size), kept[i]) << "slot " << i;
            EXPECT_EQ(d.SourceLength, sizeof(sockaddr_in)) << "slot " << i;
            EXPECT_EQ(SenderPort(d), keptFrom[i]) << "slot " << i;
        }
    }

    // The socket drops most of a burst. The datagram queued after the drops tells how many,
    // also in a slot whose last datagram brought no count.
    receiver.ShrinkBuffer();
    for (int i = 0; i < 2000; ++i) {
        senders[0].SendTo(receiver.Port(), std::string(200, 'x'));
    }
    while (batch.Receive(receiver.Fd(), MSG_DONTWAIT) > 0) {
    }
    senders[1].SendTo(receiver.Port(), "#12F12;");
    ASSERT_TRUE(receiver.WaitReadable());
    const int n = batch.Receive(receiver.Fd(), MSG_DONTWAIT);
    ASSERT_GT(n, 0);
    const TDatagramBatch::TDatagram last = batch.At(n - 1);
    EXPECT_EQ(std::string(last.Data, last.Size), "#12F12;");
    uint32_t dropped = 0;
    ASSERT_TRUE(batch.DropCount(n - 1, dropped));
    EXPECT_GT(dropped, 0u);
}

}  // namespace
}  // namespace melvort
