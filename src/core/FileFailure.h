#pragma once

namespace melvort {

// Why a file could not be opened, read or written, as a code with the system's errno; the
// user-interface layer words it (wording/FileFailureText.h), so the core holds no sentence.
enum class TFileFault {
    None,
    Missing,          // the file or a folder on its way does not exist
    NoPermission,     // the user may not read or write it
    ReadOnlyMedium,   // the medium takes no writes
    MediumFull,       // no room left, or the user's quota is spent
    FileTooBig,       // the file system takes no larger file
    Folder,           // a folder where a file was wanted
    NotRegular,       // a device, a pipe or a socket
    DanglingLink,     // a symbolic link that points to no file
    OtherError,       // another errno, kept in Errno
    ReadFailed,       // reading failed after the file had opened
    LargerThanLimit,  // larger than a project file may be
    OutOfMemory,      // no room in memory for its content
    NotAProject,      // not a Melvort project
    NotARecording,    // not a recording of the run page
};

struct TFileFailure {
    TFileFailure() = default;
    TFileFailure(TFileFault fault, int error = 0) : Fault(fault), Errno(error) {}

    TFileFault Fault = TFileFault::None;
    int Errno = 0;  // the system's reason, where one was given

    bool Failed() const { return Fault != TFileFault::None; }
    bool operator==(const TFileFailure&) const = default;
};

// The code for an errno of opening or writing a file.
TFileFailure FileFailureOfErrno(int error);

}  // namespace melvort
