/*
 * Discards input already waiting on a descriptor, flushing a terminal's queue in one call and
 * reading anything else away in chunks.
 */
#include "PendingInput.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace melvort {

size_t DropPendingInput(int fd, size_t limit) {
    if (fd < 0) {
        return 0;
    }
    if (::isatty(fd) == 1) {
        ::tcflush(fd, TCIFLUSH);
        return 0;
    }
    size_t dropped = 0;
    char buffer[4096];
    while (dropped < limit) {
        pollfd p{fd, POLLIN, 0};
        // The zero timeout keeps this from waiting: with nothing readable the loop ends before
        // read could block.
        if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) {
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        dropped += static_cast<size_t>(n);
    }
    return dropped;
}

}  // namespace melvort
