// The queue that holds what a serial port's receive thread sends itself, against a pipe whose
// reader can stop reading, as a device that takes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ports/SendQueue.h"

namespace melvort {
namespace {

// A pipe of one page with a non-blocking writing end.
class SmallPipe {
  public:
    SmallPipe() {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            read_ = fds[0];
            write_ = fds[1];
            ::fcntl(write_, F_SETPIPE_SZ, 4096);
        }
    }
    ~SmallPipe() {
        CloseReader();
        ::close(write_);
    }
    int Writer() const { return write_; }
    std::string ReadAll() {
        std::string out;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(read_, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void CloseReader() {
        if (read_ >= 0) {
            ::close(read_);
            read_ = -1;
        }
    }

  private:
    int read_ = -1;
    int write_ = -1;
};

std::string Command(int i) {
    return "#6F" + std::to_string(i) + ";";
}

TEST(SendQueue, HoldsUpToItsBoundAndCountsWhatItDrops) {
    struct Case {
        const char* name;
        std::string command;
        size_t fits;  // commands taken before the first drop
    };
    const std::vector<Case> cases{
        {"bytes run out", std::string(100, 'x'), TSendQueue::kCapacity / 100},
        {"command slots run out", "#;", TSendQueue::kMaxCommands},
        {"one larger than the queue", std::string(TSendQueue::kCapacity + 1, 'x'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSendQueue queue;
        size_t taken = 0;
        while (taken < c.fits + 1 && queue.Push(c.command)) {
            ++taken;
        }
        EXPECT_EQ(taken, c.fits);
        EXPECT_EQ(queue.Dropped(), 1u);
        EXPECT_FALSE(queue.Push(c.command));
        EXPECT_EQ(queue.Dropped(), 2u);
    }
}

// The device takes a page, then nothing; what it took and what is left are whole commands in
// order, and once it reads again the queue takes new commands.
TEST(SendQueue, CommandsLeaveWholeAndInOrder) {
    SmallPipe pipe;
    TSendQueue queue;
    int pushed = 0;
    while (queue.Push(Command(pushed))) {
        ++pushed;
    }
    EXPECT_TRUE(queue.WriteSome(pipe.Writer()));
    EXPECT_FALSE(queue.Empty());

    std::string seen = pipe.ReadAll();
    EXPECT_EQ(seen.size(), 4096u);  // the pipe's page, ending inside a command
    std::string rest;
    queue.FinishHead(rest);
    EXPECT_FALSE(rest.empty());
    seen += rest;
    queue.FinishHead(rest);
    EXPECT_TRUE(rest.empty());  // nothing left in part

    while (!queue.Empty()) {
        EXPECT_TRUE(queue.WriteSome(pipe.Writer()));
        seen += pipe.ReadAll();
    }
    std::string expected;
    for (int i = 0; i < pushed; ++i) {
        expected += Command(i);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(queue.Push(Command(pushed)));
    EXPECT_EQ(queue.Dropped(), 1u);
}

TEST(SendQueue, AWriteErrorEmptiesIt) {
    ::signal(SIGPIPE, SIG_IGN);  // a pipe without reader fails with EPIPE instead
    SmallPipe pipe;
    TSendQueue queue;
    ASSERT_TRUE(queue.Push(Command(1)));
    pipe.CloseReader();
    EXPECT_FALSE(queue.WriteSome(pipe.Writer()));
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Dropped(), 0u);
}

}  // namespace
}  // namespace melvort
