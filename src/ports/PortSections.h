#pragma once

#include <functional>

#include "core/FileLoad.h"

namespace melvort {

class TComPort;
class TDevicePort;
class TPortList;
class TUDPPort;

// The project-file sections of the ports. getItem creates the port a section is read into
// (the application appends it to the port list and gives it its box); nullptr skips it.
TFLSet& AddComPortSection(TFileLoad& fileLoad, std::function<TComPort*()> getItem);
TFLSet& AddUdpPortSection(TFileLoad& fileLoad, std::function<TUDPPort*()> getItem);

// Writes one section per port in list order, with the sections registered above.
void WritePortSections(TFileLoad& fileLoad, const TPortList& ports, const TFLSet& comSection,
                       const TFLSet& udpSection);

}  // namespace melvort
