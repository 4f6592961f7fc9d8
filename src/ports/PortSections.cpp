/*
 * Connects the port classes with the project file's sections. AddPortSections registers a section
 * per port class, made of the class's own keys and the shared filter keys, and returns the
 * sections; WritePortSections later matches them to the ports by section name. The `getItem`
 * callbacks supply the port object a section works on.
 */
#include "PortSections.h"

#include <string>
#include <utility>

#include "ComPort.h"
#include "PortClass.h"
#include "UdpPort.h"
#include "core/PortList.h"

namespace melvort {
namespace {

// The channel filter keys every port kind shares.
void AddFilterKeys(TFLSet& set) {
    using P = TDevicePort;
    set.AddBool("filterActive", Bind<P>([](P& p) { return p.FilterActive.load(); },
                                        [](P& p, bool v) { p.FilterActive = v; }));
    // Both bounds share one key, the lower accessor first.
    set.AddIntXY(
        "filterBounds",
        Bind<P>([](P& p) { return p.FilterFrom.load(); },
                [](P& p, int32_t v) { p.FilterFrom = v; }),
        Bind<P>([](P& p) { return p.FilterTo.load(); }, [](P& p, int32_t v) { p.FilterTo = v; }));
}

}  // namespace

TFLSet& AddPortSection(TFileLoad& fileLoad, const TPortClass& portClass,
                       std::function<TDevicePort*()> getItem) {
    TFLSet& set =
        fileLoad.AddSet(portClass.SectionName,
                        [getItem = std::move(getItem)]() -> TFileObject* { return getItem(); });
    // A class may leave AddKeys unset, and calling an empty std::function would throw.
    if (portClass.AddKeys) {
        portClass.AddKeys(set);
    }
    AddFilterKeys(set);
    return set;
}

std::vector<const TFLSet*> AddPortSections(TFileLoad& fileLoad,
                                           std::function<TDevicePort*(const TPortClass&)> getItem) {
    std::vector<const TFLSet*> sections;
    for (const auto& c : PortClasses().All()) {
        const TPortClass* portClass = c.get();
        // The closure holds its own copy of getItem and a pointer to the class, which stays valid
        // because PortClasses() lives until the program ends.
        sections.push_back(&AddPortSection(fileLoad, *portClass,
                                           [getItem, portClass] { return getItem(*portClass); }));
    }
    return sections;
}

TFLSet& AddComPortSection(TFileLoad& fileLoad, std::function<TComPort*()> getItem) {
    return AddPortSection(fileLoad, PortClassOf(TPortKind::Serial),
                          [getItem = std::move(getItem)]() -> TDevicePort* { return getItem(); });
}

TFLSet& AddUdpPortSection(TFileLoad& fileLoad, std::function<TUDPPort*()> getItem) {
    return AddPortSection(fileLoad, PortClassOf(TPortKind::Udp),
                          [getItem = std::move(getItem)]() -> TDevicePort* { return getItem(); });
}

// Writes in the order of the port list, not of the sections. Entries that are no TDevicePort are
// skipped, as is a port whose section name is not among `sections`; a kind without a class makes
// PortClassOf throw.
void WritePortSections(TFileLoad& fileLoad, const TPortList& ports,
                       const std::vector<const TFLSet*>& sections) {
    for (int i = 0; i < ports.Count(); ++i) {
        auto* port = dynamic_cast<TDevicePort*>(ports.At(i));
        if (port == nullptr) {
            continue;
        }
        const std::string& name = PortClassOf(port->Kind()).SectionName;
        for (const TFLSet* set : sections) {
            if (set->Name == name) {
                fileLoad.WriteSet(*set, *port);
                break;
            }
        }
    }
}

}  // namespace melvort
