#pragma once

#include <functional>

namespace melvort {

class TComPort;
class TFileLoad;
class TFLSet;
class TPortList;
class TSettings;
class TSheet;
class TTabLeiste;
class TUDPPort;
class Workspace;

// The sections of a project file in registration order — "KXSHEET", "KXGENERAL",
// "KXCOMPORT", "KXUDPPORT", then one per element class — and writing a whole project:
// the general settings, the ports in list order, then each sheet followed by its elements.
class TProjectSections {
  public:
    struct PortFactory {
        std::function<TComPort*()> addSerial;
        std::function<TUDPPort*()> addUdp;
    };

    TProjectSections(TFileLoad& fileLoad, TSettings& settings, TPortList& ports,
                     TTabLeiste& tabStrip, Workspace& workspace, PortFactory factory);

    void WriteProject(TFileLoad& fileLoad);

  private:
    void BuildSheetSection();
    TSheet* SheetForSection();
    int IndexOf(const TSheet& sheet) const;

    TFileLoad& fileLoad_;
    TSettings& settings_;
    TPortList& ports_;
    TTabLeiste& tabStrip_;
    Workspace& workspace_;
    TFLSet* sheetSet_ = nullptr;
    TFLSet* generalSet_ = nullptr;
    TFLSet* comSet_ = nullptr;
    TFLSet* udpSet_ = nullptr;
};

}  // namespace melvort
