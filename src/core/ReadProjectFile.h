#pragma once

#include <cstddef>
#include <string>

#include "FileFailure.h"

namespace melvort {

// The largest project file that is read. Real panels stay far below; anything bigger is taken
// for a wrong file rather than read into memory.
inline constexpr size_t kMaxProjectFileBytes = 64 * 1024 * 1024;

// Reads the whole project file at `path` into `text`. Only a regular file (a link to one is
// fine) of at most kMaxProjectFileBytes is read: a FIFO, a device or a folder is refused
// before a byte is read, so none can block or fill the memory. False with `failure` when the
// file is refused or reading failed.
bool ReadProjectFile(const std::string& path, std::string& text, TFileFailure& failure);

}  // namespace melvort
