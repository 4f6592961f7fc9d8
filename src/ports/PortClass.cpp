/*
 * Holds the table of port classes, filled once by RegisterPortClasses and then looked up by kind
 * through PortClassOf.
 */
#include "PortClass.h"

#include <stdexcept>

#include "ComPort.h"
#include "MqttPort.h"
#include "ReplayPort.h"
#include "TcpClientPort.h"
#include "TcpServerPort.h"
#include "UdpPort.h"

namespace melvort {

TPortClass& TPortClasses::Register(TPortKind kind, std::string sectionName) {
    auto entry = std::make_unique<TPortClass>();
    entry->Kind = kind;
    entry->SectionName = std::move(sectionName);
    classes_.push_back(std::move(entry));
    // The entry lives on the heap, so this reference stays valid when later registrations make the
    // vector grow.
    return *classes_.back();
}

const TPortClass* TPortClasses::Find(TPortKind kind) const {
    for (const auto& c : classes_) {
        if (c->Kind == kind) {
            return c.get();
        }
    }
    return nullptr;
}

// Serial, UDP, TCP client, TCP server, MQTT, replay; each port kind registers itself at its place
// in this list.
void RegisterPortClasses(TPortClasses& classes) {
    TComPort::Register(classes);
    TUDPPort::Register(classes);
    TTcpClientPort::Register(classes);
    TTcpServerPort::Register(classes);
    TMqttPort::Register(classes);
    TReplayPort::Register(classes);
}

const TPortClasses& PortClasses() {
    // Initialising a function's static is thread-safe, so concurrent first callers get one
    // finished table.
    static const TPortClasses classes = [] {
        TPortClasses all;
        RegisterPortClasses(all);
        return all;
    }();
    return classes;
}

const TPortClass& PortClassOf(TPortKind kind) {
    const TPortClass* c = PortClasses().Find(kind);
    if (c == nullptr) {
        // Reached only when a kind lacks its line in RegisterPortClasses, which is a programming
        // error and not a user's.
        throw std::logic_error("port kind without a class");
    }
    return *c;
}

}  // namespace melvort
