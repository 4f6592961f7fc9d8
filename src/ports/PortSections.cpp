/*
 * Maps the settings of serial and UDP ports to keys in project-file sections. Each Add function
 * registers a section with a callback that supplies the port and a getter and setter per setting,
 * and returns the set. WritePortSections takes those two sets and picks one by the kind of each
 * port, so both sections must be registered before anything is written.
 */
#include "PortSections.h"

#include <string>
#include <utility>

#include "ComPort.h"
#include "UdpPort.h"
#include "core/PortList.h"

namespace melvort {
namespace {

// The channel filter keys both port kinds share.
template <class P>
void AddFilterKeys(TFLSet& set) {
    // Read through load() so that the getter returns a plain value; an atomic itself cannot be
    // copied.
    set.AddBool("filterActive", Bind<P>([](P& p) { return p.FilterActive.load(); },
                                        [](P& p, bool v) { p.FilterActive = v; }));
    // One key carries both bounds, with the accessors of FilterFrom first and FilterTo second.
    // Setting them does no range check here.
    set.AddIntXY(
        "filterBounds",
        Bind<P>([](P& p) { return p.FilterFrom.load(); },
                [](P& p, int32_t v) { p.FilterFrom = v; }),
        Bind<P>([](P& p) { return p.FilterTo.load(); }, [](P& p, int32_t v) { p.FilterTo = v; }));
}

}  // namespace

TFLSet& AddComPortSection(TFileLoad& fileLoad, std::function<TComPort*()> getItem) {
    // The lambda keeps getItem and converts its TComPort pointer to the TFileObject base; a null
    // pointer stays null.
    TFLSet& set = fileLoad.AddSet(
        "KXCOMPORT", [getItem = std::move(getItem)]() -> TFileObject* { return getItem(); });
    set.AddString("port", Bind<TComPort>([](TComPort& p) { return p.GetPort(); },
                                         [](TComPort& p, const std::string& v) { p.SetPort(v); }));
    set.AddInteger("baudrate", Bind<TComPort>(&TComPort::GetBaudrate, &TComPort::SetBaudrate));
    set.AddInteger("databit", Bind<TComPort>(&TComPort::GetDatabit, &TComPort::SetDatabit));
    // One letter; reading takes the first character, an empty text changes nothing.
    set.AddString("parity",
                  Bind<TComPort>([](TComPort& p) { return std::string(1, p.GetParity()); },
                                 [](TComPort& p, const std::string& v) {
                                     if (!v.empty()) {
                                         // front() is undefined on an empty string, so the check
                                         // has to come first.
                                         p.SetParity(v.front());
                                     }
                                 }));
    set.AddInteger("stopbit", Bind<TComPort>(&TComPort::GetStopbit, &TComPort::SetStopbit));
    AddFilterKeys<TComPort>(set);
    return set;
}

TFLSet& AddUdpPortSection(TFileLoad& fileLoad, std::function<TUDPPort*()> getItem) {
    TFLSet& set = fileLoad.AddSet(
        "KXUDPPORT", [getItem = std::move(getItem)]() -> TFileObject* { return getItem(); });
    set.AddString("ip", Bind<TUDPPort>(&TUDPPort::GetLocalIP, &TUDPPort::SetLocalIP));
    set.AddString("port", Bind<TUDPPort>(&TUDPPort::GetLocalPort, &TUDPPort::SetLocalPort));
    set.AddString("clientIp", Bind<TUDPPort>(&TUDPPort::GetRemoteIP, &TUDPPort::SetRemoteIP));
    set.AddString("clientPort", Bind<TUDPPort>(&TUDPPort::GetRemotePort, &TUDPPort::SetRemotePort));
    AddFilterKeys<TUDPPort>(set);
    return set;
}

void WritePortSections(TFileLoad& fileLoad, const TPortList& ports, const TFLSet& comSection,
                       const TFLSet& udpSection) {
    for (int i = 0; i < ports.Count(); ++i) {
        // Gives null for a list entry that is not a device port; such entries get no section.
        auto* port = dynamic_cast<TDevicePort*>(ports.At(i));
        if (port == nullptr) {
            continue;
        }
        // Whatever is not Serial is written as UDP, which fits the two values of TPortKind; a
        // third kind would need its own choice here.
        fileLoad.WriteSet(port->Kind() == TPortKind::Serial ? comSection : udpSection, *port);
    }
}

}  // namespace melvort
