/*
 * Writes recorder lines to a descriptor and, after a failure, cuts the file back to the last
 * complete line.
 */
#include "RecordFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace melvort {

TRecordWrite WriteWholeLines(int fd, std::string_view text) {
    TRecordWrite result;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        result.Error = fd < 0 ? EBADF : errno;
        return result;
    }
    // The cut-back offsets count from this size, so the writes must land at the end of the file.
    const off_t start = info.st_size;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            result.Error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    result.Written = done;
    if (result.Error != 0 && done > 0) {
        // If 4 bytes of "ab\ncd\n" went out, the last line feed is at 2 and keep is 3, which drops
        // the lone "c".
        const size_t lastEnd = text.rfind('\n', done - 1);
        const size_t keep = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        // Cutting frees room, so it works on a full disk too.
        if (keep < done && ::ftruncate(fd, start + static_cast<off_t>(keep)) == 0) {
            ::lseek(fd, start + static_cast<off_t>(keep), SEEK_SET);
            result.Written = keep;
        }
    }
    return result;
}

}  // namespace melvort
