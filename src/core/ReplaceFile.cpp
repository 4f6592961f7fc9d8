#include "ReplaceFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

namespace melvort {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempSuffix = ".tmp";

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

// A number no other save is likely to pick, as mkstemp picks its letters; the name is still
// created exclusively, so a clash only costs another try.
uint64_t TempNumber() {
    static std::mutex lock;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard guard(lock);
    return random() % 1'000'000'000'000ULL;
}

// Whether `name` is one of the temporary files a save of `target` makes: the target's name,
// ".tmp" and digits.
bool IsTempName(const std::string& name, const std::string& target) {
    if (name.size() <= target.size() + kTempSuffix.size() || !name.starts_with(target) ||
        std::string_view(name).substr(target.size(), kTempSuffix.size()) != kTempSuffix) {
        return false;
    }
    for (size_t i = target.size() + kTempSuffix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

// A save holds a lock on its temporary file until it is renamed; one that was killed holds
// none any more. Only such a left-over is removed, never the file of a save still running in
// another instance.
void RemoveIfLeftOver(const fs::path& temp) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(temp.c_str());
    }
    ::close(fd);
}

// Interrupted saves leave their temporary files behind, each as large as the project.
void RemoveLeftOverTemps(const fs::path& target) {
    const std::string name = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsTempName(it->path().filename().string(), name)) {
            RemoveIfLeftOver(it->path());
        }
    }
}

// Creates a new file beside `target` that no one else is using, locked for as long as it is
// open; -1 with `error` set if the folder does not allow it. Only its owner may read it until
// it has the old file's bits.
int CreateTemp(const fs::path& target, bool replacing, fs::path& temp, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += std::string(kTempSuffix) + std::to_string(TempNumber());
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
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
    // Renamed while still open and locked, so no other save takes it for a left-over first;
    // the data is on disk already.
    std::error_code ec;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
    }
    ::close(fd);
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
    RemoveLeftOverTemps(target);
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
