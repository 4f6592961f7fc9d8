#include "ReplaceFile.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define MELVORT_HAVE_FSYNC 1
#endif

namespace melvort {
namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> g_tempCounter{0};

// Creates a new file beside `target` that no one else is using. nullptr if the folder does
// not allow it.
std::FILE* CreateTemp(const fs::path& target, fs::path& temp) {
    // A leftover from an interrupted save may hold a name; take the next one then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".tmp" + std::to_string(g_tempCounter.fetch_add(1));
        if (std::FILE* f = std::fopen(temp.string().c_str(), "wbx")) {
            return f;
        }
        std::error_code ec;
        if (!fs::exists(temp, ec)) {
            return nullptr;
        }
    }
    return nullptr;
}

bool WriteAll(std::FILE* f, std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        return false;
    }
    if (std::fflush(f) != 0) {
        return false;
    }
#ifdef MELVORT_HAVE_FSYNC
    // The data must be on disk before the rename makes it the file, or a crash right after
    // the save could leave an empty file in place of both versions.
    if (::fsync(::fileno(f)) != 0) {
        return false;
    }
#endif
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }

    fs::path temp;
    std::FILE* f = CreateTemp(target, temp);
    if (f == nullptr) {
        return false;
    }
    bool ok = WriteAll(f, bytes);
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::file_status old = fs::status(target, ec);
        if (!ec && fs::is_regular_file(old)) {
            // Best effort: a file the user made private stays private.
            fs::permissions(temp, old.permissions(), ec);
        }
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
    }
    return ok;
}

}  // namespace melvort
