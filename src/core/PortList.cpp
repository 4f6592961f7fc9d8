/*
 * Owns a list of ports and fans calls out to them in creation order. Changes to the list go
 * through Add and Take under the exclusive lock, while SendAll walks it under the shared lock. The
 * other walks take no lock, which holds only as long as the thread that makes them is also the one
 * that changes the list.
 */
#include "PortList.h"

#include <algorithm>
#include <mutex>

namespace melvort {

TPortList::~TPortList() {
    Clear();
}

TKXPort* TPortList::Add(std::unique_ptr<TKXPort> port) {
    TKXPort* raw = port.get();
    std::unique_lock lock(lock_);
    ports_.push_back(std::move(port));
    return raw;
}

// Unhooks the port under the exclusive lock but hands ownership out, so the caller decides where
// it is destroyed; null when the port is not in the list.
std::unique_ptr<TKXPort> TPortList::Take(TKXPort* port) {
    std::unique_lock lock(lock_);
    auto it = std::find_if(ports_.begin(), ports_.end(),
                           [port](const auto& p) { return p.get() == port; });
    if (it == ports_.end()) {
        return nullptr;
    }
    std::unique_ptr<TKXPort> taken = std::move(*it);
    ports_.erase(it);
    return taken;
}

void TPortList::Remove(TKXPort* port) {
    if (port == nullptr) {
        return;
    }
    // Stop the port's thread before it leaves the list, and free it outside the lock so a
    // receive thread that is sending is never waited for while we hold it.
    port->Disconnect();
    std::unique_ptr<TKXPort> taken = Take(port);
    taken.reset();
}

void TPortList::Clear() {
    while (!ports_.empty()) {
        Remove(ports_.back().get());
    }
}

int TPortList::IndexOf(const TKXPort* port) const {
    for (size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i].get() == port) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TPortList::ConnectAll() {
    bool all = true;
    for (auto& port : ports_) {
        // Connect stands outside the && so that one failed port does not keep the later ones from
        // being tried.
        port->Connect();
        all = all && port->Connected.load();
    }
    if (!all) {
        DisconnectAll();
    }
    return all;
}

void TPortList::DisconnectAll() {
    for (auto& port : ports_) {
        port->Disconnect();
    }
}

void TPortList::StartAll() {
    for (auto& port : ports_) {
        port->StartReceiving();
    }
}

bool TPortList::AnyLost() {
    return std::any_of(ports_.begin(), ports_.end(),
                       [](const auto& port) { return port->ConnectionLost(); });
}

void TPortList::SendAll(int channel, std::string_view text, bool& sent) {
    sent = false;
    std::shared_lock lock(lock_);
    for (auto& port : ports_) {
        if (port->TakesCommands() && port->PassesFilter(channel)) {
            port->Send(text);
            sent = true;
        }
    }
}

void TPortList::SetTerminalPort(int n) {
    for (size_t i = 0; i < ports_.size(); ++i) {
        // With n = 2 only index 1 gets true; n = 0 matches no index, so every flag is cleared.
        ports_[i]->TerminalPort.store(static_cast<int>(i) + 1 == n);
    }
}

void TPortList::SetRetryWhenLost(bool on) {
    for (auto& port : ports_) {
        port->RetryWhenLost.store(on);
    }
}

}  // namespace melvort
