#pragma once

#include <string>
#include <string_view>

namespace melvort {

// Replaces the content of the file at `path` by `bytes` such that a failure at any step
// leaves the old file as it was: writes a temporary file in the same folder, flushes it to
// disk, then renames it over the old one. A symbolic link is followed, so its target is
// replaced; an existing file keeps its permissions. Returns false, and removes the temporary
// file, if the file could not be created, written, flushed or renamed.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace melvort
