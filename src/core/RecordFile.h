#pragma once

#include <cstddef>
#include <string_view>

namespace melvort {

// What became of one write of recorder lines.
struct TRecordWrite {
    size_t Written = 0;  // bytes that are in the file, whole lines only
    int Error = 0;       // errno of the failure; 0 when everything was written
};

// Appends `text`, whole lines ending in "\n", to the regular file open as `fd`. A write that
// fails part-way (the disk is full) leaves no cut-off line: the file is cut back to the end
// of the last line that went out whole.
TRecordWrite WriteWholeLines(int fd, std::string_view text);

}  // namespace melvort
