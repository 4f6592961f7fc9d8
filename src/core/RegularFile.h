#pragma once

#include <string>

#include "FileFailure.h"

namespace melvort {

// Opens `path` if it is a regular file (a link to one is fine), for pictures, sheet
// backgrounds and recorder files. A FIFO, a device, a socket or a folder is refused before
// anything is read or written: opening a FIFO alone could block for good, so the file is
// opened without blocking and its kind checked on the open descriptor.
// - `forWriting` false: read only.
// - `forWriting` true: write only, created (0666 less the umask) when missing, never
//   truncated here; `append` puts every write at the end. A symbolic link as the last part
//   of the name is refused (pass the resolved name of an existing file).
// Returns the descriptor (blocking again, closed on exec), or -1 with `failure` (NotRegular).
int OpenRegularFile(const std::string& path, bool forWriting, bool append, TFileFailure& failure);

}  // namespace melvort
