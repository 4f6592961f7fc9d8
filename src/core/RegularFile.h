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

// The same with the reason in German words without a final full stop, for the callers that
// show it themselves ("keine gewöhnliche Datei (Gerät, Pipe oder Socket)").
int OpenRegularFile(const std::string& path, bool forWriting, bool append, std::string& reason);

// The German words for an errno of opening or writing a file ("Datenträger voll").
std::string FileErrorText(int error);

}  // namespace melvort
