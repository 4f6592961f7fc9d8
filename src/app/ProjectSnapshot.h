#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "core/EditHistory.h"

namespace melvort {

class TFileLoad;
class TFileObject;
class TFLSet;
class TKXElement;
class TPortList;
class TPropertyPanel;
class TSettings;
class TSheet;
class TTabLeiste;
class Workspace;

// Takes the project apart into its file sections, and puts it back together from them. A
// snapshot is written by the project-file engine exactly as a save would write it; restoring
// changes only what differs: sections that differ are read again, elements that differ are
// rebuilt in their place with their former identifiers, sheets come and go through the tab
// strip, and the element lists and stacking take the snapshot's order.
class TProjectSnapshot : public QObject {
    Q_OBJECT
  public:
    TProjectSnapshot(TFileLoad& fileLoad, TSettings& settings, TPortList& ports,
                     TTabLeiste& tabStrip, Workspace& workspace);

    TProjectState Capture();
    TEditContext Context() const;

    // Makes the project what `target` describes; `present` describes it now.
    void Restore(const TProjectState& target, const TProjectState& present);
    // Selects the context's sheet; on the edit page also marks its elements and shows what
    // the property panel showed.
    void ShowContext(const TEditContext& context, bool onEditPage);

  signals:
    // The ports changed: the interface page shows them again.
    void PortsRestored();

  private:
    const TFLSet& SetNamed(const char* name) const;
    std::string Write(const TFLSet& set, TFileObject& object);
    TSheetState CaptureSheet(TSheet& sheet);

    void RestorePorts(const TProjectState& target, const TProjectState& present);
    void RestoreSheetList(const TProjectState& target);
    void RestoreElements(TSheet& sheet, const TSheetState& target, const TSheetState* present);
    TKXElement* Rebuild(TSheet& sheet, const TElementState& state);
    // The sheet whose identifier is `id`, or nullptr.
    TSheet* SheetWithId(uint32_t id) const;
    int IndexOfSheet(uint32_t id) const;

    TFileLoad& fileLoad_;
    TSettings& settings_;
    TPortList& ports_;
    TTabLeiste& tabStrip_;
    Workspace& workspace_;

  public:
    // The property panel that shows the restored step's element.
    TPropertyPanel& Panel() const;
};

}  // namespace melvort
