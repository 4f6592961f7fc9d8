#pragma once

#include <cstddef>

namespace melvort {

// Drops what the system already holds for reading on `fd`, so that a panel that connects
// starts from the device's present: a terminal's input queue (what a device sent while the
// port was closed, or while the device was being looked for again), or what a socket has
// received before the first read. Returns the bytes dropped from a socket; a terminal's
// queue is dropped whole without counting. Reads at most `limit` bytes from a socket, so a
// peer that floods cannot hold the caller.
size_t DropPendingInput(int fd, size_t limit = 1 << 20);

}  // namespace melvort
