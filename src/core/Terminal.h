#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "Interpreter.h"
#include "Kanal.h"
#include "TickDemand.h"

namespace melvort {

class TConsoleSink;
class TKXElementCore;
class TKXPort;
class TPortList;

// Sees every command a port framed, before it is decoded (the recording). Called by the
// receive threads under the decode lock; must neither wait nor allocate.
class TCommandTap {
  public:
    virtual ~TCommandTap() = default;
    virtual void Received(const TKXPort* port, std::string_view command) = 0;
};

// The channel core: the table of 1000 channels, the decoder of received commands, the
// sender, and the decode lock under which every decode and every evaluation runs.
class TTerminal {
  public:
    TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    // Channel table. Readers and Writers are rebuilt by the compile pass under the lock.
    std::array<TKanal, kChannelCount> Kanal;
    void AddReader(int channel, TKXElementCore* element);
    void AddWriter(int channel, TKXElementCore* element);
    void ClearReaders();
    void ClearWriters();

    // Set while the interfaces are connected; read by senders in any thread.
    std::atomic<bool> Connected{false};

    // Serialises Decode, evaluation and the rebuilding of the channel lists.
    void AcquireDecodeLock() { decodeLock_.lock(); }
    void ReleaseDecodeLock() { decodeLock_.unlock(); }
    std::mutex& DecodeLock() { return decodeLock_; }

    // Decodes one framed command. `port` is where it came from (its channel filter applies),
    // or nullptr for a typed command. forwarded tells whether the command reached at least
    // one element or the console. The caller holds the decode lock.
    void Decode(std::string_view command, const TKXPort* port, bool& forwarded);

    // A hint before decoding a batch of datagrams (at most kMaxWarmed): starts loading what
    // the number command at the start of each will reach (its channel, the channel's reader
    // list, the first reader), so that the memory accesses of a batch overlap instead of
    // waiting one after the other. Changes nothing. The caller holds the decode lock.
    static constexpr size_t kMaxWarmed = 64;
    void WarmReaders(const std::string_view* datagrams, size_t count) const;

    // Hands a complete command to every port whose filter passes `channel`; sent is false
    // when nothing is connected or no port took it.
    void Send(int channel, std::string_view text, bool& sent);

    // Runs an element's program and stores the result (a number arrived on its channel).
    void Calculate(TKXElementCore& element);
    // Hands the string of the element's channel to a string input.
    void DeliverString(TKXElementCore& element);

    void SetConsole(TConsoleSink* console) { console_ = console; }
    TConsoleSink* Console() const { return console_; }
    void SetPortList(TPortList* ports) { ports_ = ports; }
    TPortList* PortList() const { return ports_; }
    // Set and cleared under the decode lock; nullptr: no tap.
    void SetCommandTap(TCommandTap* tap) { tap_ = tap; }
    TCommandTap* CommandTap() const { return tap_; }

    // Marked by the receive threads once per decoded batch (after its last command, so the
    // values are stored first), for a refresh tick that runs only when something came.
    TTickDemand& TickDemand() { return tickDemand_; }

  private:
    void DecodeNumber(int channel, std::string_view payload, bool& forwarded);
    void DecodeString(int channel, std::string_view payload, bool& forwarded);

    std::mutex decodeLock_;
    TInterpreter interpreter_;
    uint64_t readerPass_;  // the listing pass the reader lists belong to
    uint64_t writerPass_;
    TConsoleSink* console_ = nullptr;
    TPortList* ports_ = nullptr;
    TCommandTap* tap_ = nullptr;
    TTickDemand tickDemand_;
};

// Holds the decode lock for a scope.
using TDecodeLockGuard = std::lock_guard<std::mutex>;

}  // namespace melvort
