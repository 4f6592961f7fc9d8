// The recorder's file writes: a write that fails part-way leaves only whole lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/RecordFile.h"

namespace melvort {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file-size limit fails a write part-way as a full disk does, and works for root too.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // A write beyond the limit also raises SIGXFSZ, whose default action ends the process.
        // Ignored, it leaves write to fail with EFBIG, which the test can check.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without root.
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool Ok() const { return ok_; }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("melvort-recordfile-" + std::to_string(std::random_device{}()) + ".dat");
        // O_APPEND puts each write at the file's current end. After a truncation to 0 the next
        // line therefore starts at byte 0, not at the old offset behind a gap of zero bytes.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        ::close(fd_);
        std::error_code ec;
        fs::remove(path_, ec);
    }

    fs::path path_;
    int fd_ = -1;
};

TEST_F(RecordFile, WholeTextIsWritten) {
    const TRecordWrite first = WriteWholeLines(fd_, "1;0,40;12,5;\r\n");
    const TRecordWrite second = WriteWholeLines(fd_, "2;0,80;12,6;\r\n3;1,20;13;\r\n");
    EXPECT_EQ(first.Error, 0);
    EXPECT_EQ(second.Error, 0);
    // Written covers its own call only: 14 bytes for the line of 2 and 12 for the line of 3,
    // without the 14 of the first call.
    EXPECT_EQ(second.Written, 26u);
    EXPECT_EQ(Read(path_), "1;0,40;12,5;\r\n2;0,80;12,6;\r\n3;1,20;13;\r\n");
}

TEST_F(RecordFile, WriteFailingPartWayKeepsOnlyWholeLines) {
    const std::string line = "3757;1,32;4,5;\r\n";  // 16 bytes
    const struct {
        const char* what;
        // The limit counts the whole file, so the 16 bytes written before are part of it. At 16 +
        // 16 + 7 = 39 there is room for 23 of the 48 new bytes: one whole line stays and the 7
        // bytes of the next must go.
        rlim_t limit;
        size_t kept;  // whole lines of the second write that stay
    } cases[] = {
        {"inside the second line", 16 + 16 + 7, 1},
        {"at a line's end", 16 + 32, 2},
        {"inside the first line", 16 + 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(WriteWholeLines(fd_, line).Error, 0);
        TRecordWrite result;
        {
            // The limit holds for the whole process, so this scope ends it before the checks read
            // the file or print anything.
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Ok());
            result = WriteWholeLines(fd_, line + line + line);
        }
        EXPECT_EQ(result.Error, EFBIG);
        EXPECT_EQ(result.Written, c.kept * line.size());
        std::string expected = line;
        for (size_t i = 0; i < c.kept; ++i) {
            expected += line;
        }
        // Comparing the file itself shows that the cut-off bytes are gone from it and not merely
        // left out of Written.
        EXPECT_EQ(Read(path_), expected);
    }
}

TEST_F(RecordFile, ClosedFileIsAnError) {
    EXPECT_EQ(WriteWholeLines(-1, "1\r\n").Error, EBADF);
}

}  // namespace
}  // namespace melvort
