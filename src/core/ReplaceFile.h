#pragma once

#include <string>
#include <string_view>

namespace melvort {

// Replaces the content of the file at `path` by `bytes` such that a failure at any step
// leaves the old file as it was: writes a temporary file in the same folder, flushes it to
// disk, gives it the old file's owner and permission bits, then renames it over the old one.
// A symbolic link is followed, so its target is replaced. The temporary file is named after
// the file with ".tmp" and a random number; such files that interrupted saves left behind
// (no save holds them any more) are removed first.
// - An existing file that is not writable (or marked read-only for everybody), or that is
//   not a regular file, is refused.
// - A folder that takes no temporary file (no permission to create one, or a name with no
//   room for the suffix) gets the file written in place; that cannot be undone half-way.
// Returns false, and removes the temporary file, if the file could not be created, written,
// flushed or renamed.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace melvort
