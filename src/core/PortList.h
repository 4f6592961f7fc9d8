#pragma once

#include <memory>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "Port.h"

namespace melvort {

// All ports in creation order. The list owns its ports. It is changed only by the
// user-interface thread; receive threads walk it when they send (the in/out element), so
// changes take the lock exclusively and sends take it shared.
class TPortList {
  public:
    ~TPortList();

    TKXPort* Add(std::unique_ptr<TKXPort> port);
    // Disconnects and frees the port.
    void Remove(TKXPort* port);
    // Frees every port, from the last to the first.
    void Clear();

    int Count() const { return static_cast<int>(ports_.size()); }
    TKXPort* At(int index) const { return ports_[static_cast<size_t>(index)].get(); }
    int IndexOf(const TKXPort* port) const;

    // Connects every port (all are tried); if any fails, disconnects them all again.
    bool ConnectAll();
    void DisconnectAll();
    void StartAll();
    bool AnyLost();
    // Routes a command to the ports whose filter passes the channel.
    void SendAll(int channel, std::string_view text, bool& sent);
    // Marks port number n (1-based) as the terminal port; 0 marks none.
    void SetTerminalPort(int n);
    // Whether the ports wait for a lost device to come back (see TKXPort::RetryWhenLost).
    void SetRetryWhenLost(bool on);

  private:
    std::unique_ptr<TKXPort> Take(TKXPort* port);

    std::vector<std::unique_ptr<TKXPort>> ports_;
    mutable std::shared_mutex lock_;
};

}  // namespace melvort
