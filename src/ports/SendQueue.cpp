/*
 * Keeps waiting commands in two rings under one lock: their bytes back to back, and their lengths.
 * Push appends to both, while WriteSome and FinishHead take bytes from the front and leave it to
 * Consume to work out which commands are thereby complete.
 */
#include "SendQueue.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace melvort {

bool TSendQueue::Push(std::string_view text) {
    // An empty command counts as accepted and takes up no length entry.
    if (text.empty()) {
        return true;
    }
    std::lock_guard guard(lock_);
    // byteCount_ never exceeds kCapacity, so the subtraction cannot wrap.
    if (text.size() > kCapacity - byteCount_ || commandCount_ == kMaxCommands) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    size_t at = (byteHead_ + byteCount_) % kCapacity;
    for (size_t done = 0; done < text.size();) {
        // A text may wrap: 10 bytes at position 16380 go in as 4 at the end and 6 at the start.
        const size_t piece = std::min(text.size() - done, kCapacity - at);
        std::copy_n(text.data() + done, piece, bytes_.data() + at);
        done += piece;
        at = (at + piece) % kCapacity;
    }
    byteCount_ += text.size();
    lengths_[(commandHead_ + commandCount_) % kMaxCommands] = static_cast<uint32_t>(text.size());
    ++commandCount_;
    return true;
}

bool TSendQueue::Empty() const {
    std::lock_guard guard(lock_);
    return byteCount_ == 0;
}

bool TSendQueue::WriteSome(int fd) {
    std::lock_guard guard(lock_);
    while (byteCount_ > 0) {
        // One write reaches at most to the array's end; the wrapped part follows in the next pass.
        const size_t piece = std::min(byteCount_, kCapacity - byteHead_);
        const ssize_t n = ::write(fd, bytes_.data() + byteHead_, piece);
        if (n > 0) {
            Consume(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            DropAll();
            return false;
        }
        break;  // the device's buffer is full
    }
    return true;
}

void TSendQueue::FinishHead(std::string& rest) {
    rest.clear();
    std::lock_guard guard(lock_);
    // The first command has not been started, so it stays queued whole.
    if (headWritten_ == 0) {
        return;
    }
    const size_t size = lengths_[commandHead_] - headWritten_;
    for (size_t i = 0; i < size; ++i) {
        rest.push_back(bytes_[(byteHead_ + i) % kCapacity]);
    }
    Consume(size);
}

void TSendQueue::Clear() {
    std::lock_guard guard(lock_);
    DropAll();
}

void TSendQueue::DropAll() {
    byteHead_ = byteCount_ = commandHead_ = commandCount_ = headWritten_ = 0;
}

void TSendQueue::Consume(size_t bytes) {
    byteHead_ = (byteHead_ + bytes) % kCapacity;
    byteCount_ -= bytes;
    headWritten_ += bytes;
    // With lengths 5 and 8, writing 7 bytes removes the first command and leaves headWritten_ at 2
    // for the second.
    while (commandCount_ > 0 && headWritten_ >= lengths_[commandHead_]) {
        headWritten_ -= lengths_[commandHead_];
        commandHead_ = (commandHead_ + 1) % kMaxCommands;
        --commandCount_;
    }
}

}  // namespace melvort
