#pragma once

#include <functional>
#include <vector>

namespace melvort {

class TDevicePort;
class TFileLoad;
class TFLSet;
class TPortList;
class TSettings;
class TSheet;
class TTabLeiste;
class TPortClass;
class Workspace;

// The sections of a project file in registration order — "KXSHEET", "KXGENERAL",
// one per port class, then one per element class — and writing a whole project:
// the general settings, the ports in list order, then each sheet followed by its elements.
class TProjectSections {
  public:
    // Makes a port of the class for a section being read; the application lists it and
    // gives it its box.
    using PortFactory = std::function<TDevicePort*(const TPortClass&)>;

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
    std::vector<const TFLSet*> portSets_;
};

}  // namespace melvort
