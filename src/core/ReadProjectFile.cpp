/*
 * Loads a project file into a string and turns failures into a TFileFailure. ReadProjectFile opens
 * the path, checks kind and size on the open descriptor, then lets ReadAll pull in the bytes. The
 * checks come first so that nothing is read from a file they refuse. On a false return the text is
 * empty and `failure` says why; on success `failure` is left untouched.
 */
#include "ReadProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace melvort {
namespace {

TFileFailure OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {TFileFault::Missing, error};
        case EACCES:
        case EPERM:
            return {TFileFault::NoPermission, error};
        default:
            return {TFileFault::OtherError, error};
    }
}

TFileFailure KindRefused(mode_t mode) {
    return {S_ISDIR(mode) ? TFileFault::Folder : TFileFault::NotRegular};
}

// Closes the descriptor however reading ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Reads at most `limit` + 1 bytes, so that a file that grew past the limit is noticed.
bool ReadAll(int fd, size_t limit, std::string& text, TFileFailure& failure) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure = {TFileFault::ReadFailed, errno};
            return false;
        }
        // Checked before appending, so the text stays within the limit even when the file grows
        // after fstat gave its size; a file of exactly `limit` bytes still passes.
        if (text.size() + static_cast<size_t>(n) > limit) {
            failure = {TFileFault::LargerThanLimit};
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

bool ReadProjectFile(const std::string& path, std::string& text, TFileFailure& failure) {
    text.clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer, for good if none comes.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        failure = OpenFailure(errno);
        return false;
    }
    struct stat info {};
    // fstat asks about the descriptor already open, so kind and size belong to the file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        failure = {TFileFault::ReadFailed, errno};
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        failure = KindRefused(info.st_mode);
        return false;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > kMaxProjectFileBytes) {
        failure = {TFileFault::LargerThanLimit};
        return false;
    }
    try {
        text.reserve(static_cast<size_t>(info.st_size));
        if (!ReadAll(fd.Get(), kMaxProjectFileBytes, text, failure)) {
            text.clear();
            return false;
        }
    } catch (const std::bad_alloc&) {
        // Assigning a new string gives the reserved storage back, which clear() need not do.
        text = std::string();
        failure = {TFileFault::OutOfMemory};
        return false;
    }
    return true;
}

}  // namespace melvort
