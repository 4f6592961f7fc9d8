#pragma once

#include <functional>
#include <vector>

#include "core/FileLoad.h"

namespace melvort {

class TComPort;
class TDevicePort;
class TPortClass;
class TPortList;
class TUDPPort;

// The project-file section of a port class: the class's keys, then the channel filter keys.
// getItem creates the port a section is read into (the application appends it to the port
// list and gives it its box); nullptr skips it.
TFLSet& AddPortSection(TFileLoad& fileLoad, const TPortClass& portClass,
                       std::function<TDevicePort*()> getItem);
// One section per registered port class, in registration order.
std::vector<const TFLSet*> AddPortSections(TFileLoad& fileLoad,
                                           std::function<TDevicePort*(const TPortClass&)> getItem);

// The sections of the serial and the UDP class on their own.
TFLSet& AddComPortSection(TFileLoad& fileLoad, std::function<TComPort*()> getItem);
TFLSet& AddUdpPortSection(TFileLoad& fileLoad, std::function<TUDPPort*()> getItem);

// Writes one section per port in list order, each with the section of its class's name among
// `sections`; a port whose class has none there is left out.
void WritePortSections(TFileLoad& fileLoad, const TPortList& ports,
                       const std::vector<const TFLSet*>& sections);
template <class... Sets>
void WritePortSections(TFileLoad& fileLoad, const TPortList& ports, const TFLSet& first,
                       const Sets&... more) {
    WritePortSections(fileLoad, ports, std::vector<const TFLSet*>{&first, &more...});
}

}  // namespace melvort
