#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace melvort {

class TKXPort;
class TTerminal;

// Longest command that can be received, "#" and ";" included.
constexpr size_t kMaxCommandLength = 255;

// The terminal page as the receive threads see it. Both calls come from a receive thread;
// an implementation only stores into its own protected buffers.
class TTerminalEcho {
  public:
    virtual ~TTerminalEcho() = default;
    virtual void AddChar(char c) = 0;
    // text is the command between two apostrophes.
    virtual void AddCommand(std::string_view text, bool forwarded) = 0;
};

// Replaces control characters (codes below 32) by blanks.
inline char CleanChar(char c) {
    return static_cast<unsigned char>(c) < 32 ? ' ' : c;
}

// Common part of both framers: decoding one command under the decode lock and listing it
// on the terminal when the port feeds the terminal.
class TFramerBase {
  protected:
    TFramerBase(TTerminal& terminal, const TKXPort* port, TTerminalEcho* echo)
        : terminal_(terminal), port_(port), echo_(echo) {}

    bool Echoing() const;
    void EchoChar(char c) {
        if (Echoing()) {
            echo_->AddChar(c);
        }
    }
    void DecodeCommand(std::string_view command);
    void ListCommand(std::string_view command, bool forwarded);

    // Decoding without the echo: a run of commands from one read shares one hold of the
    // decode lock, taken at the first command.
    using TDecodeLock = std::unique_lock<std::mutex>;
    TDecodeLock DeferredDecodeLock();
    void DecodeQuietly(std::string_view command, TDecodeLock& lock);
    // Decodes under `lock` (taken if not held yet, and kept) and lists the command.
    void DecodeListed(std::string_view command, TDecodeLock& lock);

    TTerminal& terminal_;
    const TKXPort* port_;
    TTerminalEcho* echo_;
};

// Cuts a serial byte stream into commands: from "#" to the next ";", at most 255 characters.
// Longer input is dropped and the search for the next "#" starts with the next character.
// Owned by one receive thread; keeps its state between reads, allocates nothing while
// framing (apart from what the terminal echo needs).
class TSerialFramer : private TFramerBase {
  public:
    TSerialFramer(TTerminal& terminal, const TKXPort* port, TTerminalEcho* echo)
        : TFramerBase(terminal, port, echo) {}

    void Feed(const char* data, size_t size);
    void Feed(char c);
    // The thread stops: a command in progress is incomplete and is dropped, so a number
    // cut short is never taken for the value the device sent.
    void Abandon() { length_ = 0; }
    bool InCommand() const { return length_ > 0; }

  private:
    void FeedQuietly(const char* data, size_t size, TDecodeLock& lock);

    char buffer_[kMaxCommandLength];
    size_t length_ = 0;  // 0: looking for "#"
};

// Frames one UDP datagram by itself: every complete command in it is decoded in order; an
// incomplete command at its end is discarded, never joined with the next datagram. A caller
// with its own hold of the lock marks the tick demand itself, once for its whole batch.
class TDatagramFramer : private TFramerBase {
  public:
    TDatagramFramer(TTerminal& terminal, const TKXPort* port, TTerminalEcho* echo)
        : TFramerBase(terminal, port, echo) {}

    void Frame(const char* data, size_t size);

    // Frames with the caller's hold of the decode lock: taken at the first command and left
    // held, so the datagrams of one receive call share one hold, and what their commands
    // caused can be finished under it.
    using TFramerBase::DeferredDecodeLock;
    using TFramerBase::TDecodeLock;
    void Frame(const char* data, size_t size, TDecodeLock& lock);

  private:
    void FrameListed(const char* data, size_t size, TDecodeLock& lock);
    void FrameQuietly(const char* data, size_t size, TDecodeLock& lock);

    std::string clean_;  // reused between datagrams
};

}  // namespace melvort
