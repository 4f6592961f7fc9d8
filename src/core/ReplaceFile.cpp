#include "ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace melvort {
namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> g_tempCounter{0};

// The file a symbolic link points to; the path itself otherwise.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) {
            return resolved;
        }
    }
    return target;
}

// A file the user may not write, or one marked read-only for everybody (which the
// administrator could still write), is left alone.
bool Writable(const fs::path& target, const struct stat& info) {
    return ::access(target.c_str(), W_OK) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

// Creates a new file beside `target` that no one else is using; -1 with `error` set if the
// folder does not allow it. Only its owner may read it until it has the old file's bits.
int CreateTemp(const fs::path& target, bool replacing, fs::path& temp, int& error) {
    // A leftover from an interrupted save may hold a name; take the next one then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".tmp" + std::to_string(g_tempCounter.fetch_add(1));
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0) {
            return fd;
        }
        error = errno;
        if (error != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // The data must be on disk before the file counts as saved: after a rename, a crash could
    // otherwise leave an empty file in place of both versions.
    return ::fsync(fd) == 0;
}

// Owner, group and permission bits of the old file; best effort, as a user may not give a
// file away.
void TakeOver(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Keeps our own owner; the bits below still apply.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

bool ReplaceThroughTemp(const fs::path& target, int fd, const fs::path& temp,
                        const struct stat* old, std::string_view bytes) {
    bool ok = WriteAll(fd, bytes);
    if (ok && old != nullptr) {
        TakeOver(fd, *old);
    }
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
    }
    return ok;
}

// Writes over the file itself, for a folder that takes no new file. A new file that fails is
// removed again; an old one that fails half-way cannot be restored.
bool WriteInPlace(const fs::path& target, bool exists, std::string_view bytes) {
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL), 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok && !exists) {
        ::unlink(target.c_str());
    }
    return ok;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = Resolved(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !Writable(target, old))) {
        return false;
    }
    fs::path temp;
    int error = 0;
    const int fd = CreateTemp(target, exists, temp, error);
    if (fd >= 0) {
        return ReplaceThroughTemp(target, fd, temp, exists ? &old : nullptr, bytes);
    }
    // The folder refuses new files (no permission) or the name leaves no room for the
    // temporary suffix: the file is written where it is.
    if (error == EACCES || error == EPERM || error == ENAMETOOLONG) {
        return WriteInPlace(target, exists, bytes);
    }
    return false;
}

}  // namespace melvort
