#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace melvort {
namespace {

TFileFailure KindRefused(mode_t mode) {
    return {S_ISDIR(mode) ? TFileFault::Folder : TFileFault::NotRegular};
}

}  // namespace

TFileFailure FileFailureOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {TFileFault::Missing, error};
        case EACCES:
        case EPERM:
            return {TFileFault::NoPermission, error};
        case EROFS:
            return {TFileFault::ReadOnlyMedium, error};
        case ENOSPC:
        case EDQUOT:
            return {TFileFault::MediumFull, error};
        case EFBIG:
            return {TFileFault::FileTooBig, error};
        case ENXIO:  // a FIFO without a reader, or a device that is not there
            return {TFileFault::NotRegular, error};
        case EISDIR:
            return {TFileFault::Folder, error};
        case ELOOP:
            return {TFileFault::DanglingLink, error};
        default:
            return {TFileFault::OtherError, error};
    }
}

int OpenRegularFile(const std::string& path, bool forWriting, bool append, TFileFailure& failure) {
    // A name that is there already is checked before it is opened, so that not even opening
    // touches a device.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        failure = KindRefused(info.st_mode);
        return -1;
    }
    int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A link at the end of a name to be written is refused: one that points nowhere would
    // have the file created wherever it points.
    flags |= forWriting ? (O_WRONLY | O_CREAT | O_NOFOLLOW | (append ? O_APPEND : 0)) : O_RDONLY;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        failure = FileFailureOfErrno(errno);
        return -1;
    }
    // The name may have been replaced by another kind of file in between.
    if (::fstat(fd, &info) != 0) {
        failure = FileFailureOfErrno(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        failure = KindRefused(info.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace melvort
