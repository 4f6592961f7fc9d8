#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "DevicePort.h"
#include "SendQueue.h"

class QSerialPort;

namespace melvort {

class TPortClasses;

// How one read of the serial device ended.
enum class TReadOutcome { Data, Timeout, Lost, Error };

// Classifies a read that followed a poll with result `revents`: `n` bytes read, or -1 with
// errno `err`. A removed adapter hangs the tty up (poll reports a hang-up, read returns 0);
// a pseudo-terminal whose master was closed answers EIO. Both mean the device is gone.
TReadOutcome ClassifySerialRead(short revents, long n, int err);

struct TComSettings {
    std::string Port = "COM5";
    int32_t Baudrate = 115200;
    int32_t Databit = 8;
    char Parity = 'N';    // N, E, O, M, S
    int32_t Stopbit = 0;  // 0 one stop bit, 2 two
};

// The receive thread of a serial port. It opens and configures the device itself, waits for
// data without a time-out (a sender or a stop wakes it), and frames the bytes into commands.
// What it sends itself waits in a bounded queue and leaves when the device takes it.
class TComThread : public TReceiveThread {
  public:
    TComThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
               TComSettings settings);
    ~TComThread() override;

    // The device reported that it is gone, and it has not come back.
    bool Lost() const { return lost_.load(); }
    // Commands the thread sent itself that the device did not take in time; any thread.
    uint64_t Dropped() const { return queue_.Dropped(); }
    // What the thread was started with.
    const TComSettings& Settings() const { return settings_; }
    // How often a lost device is looked for while the port retries.
    static constexpr int kRetryIntervalMs = 1000;

  protected:
    bool Open() override;
    void Receive() override;
    void Close() override;
    void Transmit(std::string_view text) override;
    void SendFromReceiver(std::string_view text) override;

  private:
    // After a decode: tells the port when the queue began to drop commands.
    void NoticeDrops();
    // The device has gone: releases it and, while the port retries, opens it again every
    // second until it is back. False when asked to stop first.
    bool AwaitDevice();

    TTerminal& terminal_;
    const TKXPort& port_;
    TTerminalEcho* echo_;
    const TComSettings settings_;
    std::unique_ptr<QSerialPort> serial_;  // receive thread only
    int fd_ = -1;                          // set before the open result is published
    std::atomic<bool> lost_{false};
    TSendQueue queue_;
    bool dropsNoticed_ = false;  // receive thread
};

// A serial interface of the panel ("KXCOMPORT").
class TComPort : public TDevicePort {
  public:
    explicit TComPort(TTerminal& terminal, TTerminalEcho* echo = nullptr);
    ~TComPort() override;

    TPortKind Kind() const override { return TPortKind::Serial; }
    static void Register(TPortClasses& classes);

    // Opens and configures the device (no flow control) and waits 100 ms.
    bool Connect() override;
    // Also brings Failure up to date when the thread dropped commands of its own
    // (CommandsDropped with the count), and says that once per connection in the console.
    bool ConnectionLost() override;

    // Settings (user-interface thread); they take effect at the next Connect.
    const std::string& GetPort() const { return settings_.Port; }
    void SetPort(const std::string& port) { settings_.Port = port; }
    int32_t GetBaudrate() const { return settings_.Baudrate; }
    void SetBaudrate(int32_t baudrate) { settings_.Baudrate = baudrate; }
    int32_t GetDatabit() const { return settings_.Databit; }
    void SetDatabit(int32_t databit) { settings_.Databit = databit; }
    char GetParity() const { return settings_.Parity; }
    void SetParity(char parity) { settings_.Parity = parity; }
    int32_t GetStopbit() const { return settings_.Stopbit; }
    void SetStopbit(int32_t stopbit) { settings_.Stopbit = stopbit; }

  private:
    TComThread* ComThread() const { return static_cast<TComThread*>(Thread()); }
    void ShowDrops(const TComThread& thread);

    TComSettings settings_;
    // User-interface thread.
    uint64_t dropsShown_ = 0;  // the count of dropped commands in Failure
    bool dropsSaid_ = false;   // the console was told of dropped commands
};

}  // namespace melvort
