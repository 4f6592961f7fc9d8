#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace melvort {
namespace {

std::string KindRefused(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "ein Ordner, keine Datei";
    }
    return "keine gewöhnliche Datei (Gerät, Pipe oder Socket)";
}

std::string OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "Datei oder Ordner existiert nicht";
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case EROFS:
            return "Datenträger ist schreibgeschützt";
        case ENOSPC:
        case EDQUOT:
            return "Datenträger voll";
        case EFBIG:
            return "Datei zu groß";
        case ENXIO:  // a FIFO without a reader, or a device that is not there
            return KindRefused(S_IFIFO);
        case EISDIR:
            return KindRefused(S_IFDIR);
        case ELOOP:
            return "ein symbolischer Link, der auf keine Datei zeigt";
        default:
            return std::strerror(error);
    }
}

}  // namespace

std::string FileErrorText(int error) {
    return OpenFailure(error);
}

int OpenRegularFile(const std::string& path, bool forWriting, bool append, std::string& reason) {
    // A name that is there already is checked before it is opened, so that not even opening
    // touches a device.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason = KindRefused(info.st_mode);
        return -1;
    }
    int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A link at the end of a name to be written is refused: one that points nowhere would
    // have the file created wherever it points.
    flags |= forWriting ? (O_WRONLY | O_CREAT | O_NOFOLLOW | (append ? O_APPEND : 0)) : O_RDONLY;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        reason = OpenFailure(errno);
        return -1;
    }
    // The name may have been replaced by another kind of file in between.
    if (::fstat(fd, &info) != 0) {
        reason = OpenFailure(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = KindRefused(info.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace melvort
