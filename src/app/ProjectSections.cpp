/*
 * Registers the sections of a project file with the loader and writes a whole project through
 * them. The constructor keeps the set pointers that registration yields, and WriteProject uses the
 * same sets, so reading and writing share one description of the keys. While reading, a sheet
 * section asks SheetForSection for its target.
 */
#include "ProjectSections.h"

#include <algorithm>

#include "core/Accessors.h"
#include "core/FileLoad.h"
#include "core/PortList.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"
#include "persistence/Settings.h"
#include "ports/PortSections.h"
#include "properties/QtConvert.h"

namespace melvort {

TProjectSections::TProjectSections(TFileLoad& fileLoad, TSettings& settings, TPortList& ports,
                                   TTabLeiste& tabStrip, Workspace& workspace, PortFactory factory)
    : fileLoad_(fileLoad),
      settings_(settings),
      ports_(ports),
      tabStrip_(tabStrip),
      workspace_(workspace) {
    // The sets are registered in the order of these calls.
    BuildSheetSection();
    generalSet_ = &settings_.BuildFileSet(fileLoad_);
    portSets_ = AddPortSections(fileLoad_, std::move(factory));
}

int TProjectSections::IndexOf(const TSheet& sheet) const {
    const auto& list = workspace_.SheetList;
    auto it = std::find(list.begin(), list.end(), &sheet);
    // Sheets are compared by address; one that is not in the list gives -1.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The object a sheet section is read into: the first sheet right after start-up or a new
// project, otherwise a new sheet behind a new tab, which becomes the current sheet; none
// beyond the bound of sheets.
TSheet* TProjectSections::SheetForSection() {
    if (!workspace_.Bounds.AdmitSheet()) {
        return nullptr;
    }
    if (workspace_.ReuseFirstSheet) {
        // Cleared at once so that one section alone reuses the sheet. With three sheet sections in
        // a new project, the first fills the existing sheet and the other two add a tab each.
        workspace_.ReuseFirstSheet = false;
        return workspace_.CurrentSheet;
    }
    tabStrip_.AddTab();
    tabStrip_.SelectTab(tabStrip_.TabCount() - 1);
    // Relies on AddTab putting the new sheet at the end of SheetList.
    return workspace_.SheetList.back();
}

void TProjectSections::BuildSheetSection() {
    sheetSet_ =
        &fileLoad_.AddSet("KXSHEET", [this]() -> TFileObject* { return SheetForSection(); });
    TFLSet& s = *sheetSet_;
    // The name is kept by the tab strip, so the sheet's index is looked up anew at each access; a
    // stored index would go stale when tabs move.
    s.AddString(
        "name",
        Bind<TSheet>([this](TSheet& sheet) { return U8(tabStrip_.GetCaption(IndexOf(sheet))); },
                     [this](TSheet& sheet, const std::string& name) {
                         tabStrip_.SetCaption(IndexOf(sheet), Q(name));
                     }));
    TSheetBckgnd::AddSectionKeys(s);
}

void TProjectSections::WriteProject(TFileLoad& fileLoad) {
    fileLoad.WriteSet(*generalSet_, settings_);
    WritePortSections(fileLoad, ports_, portSets_);
    for (TSheet* sheet : workspace_.SheetList) {
        // The sheet goes before its elements because reading it makes it current, and new elements
        // are created on the current sheet.
        fileLoad.WriteSet(*sheetSet_, *sheet);
        for (TKXElement* element : sheet->Elements) {
            if (element->IsSubElement) {
                continue;  // its main element writes what it needs
            }
            const TFLSet* set = element->FileSet();
            // An element without a set has no section and is left out.
            if (set != nullptr) {
                fileLoad.WriteSet(*set, *element);
            }
        }
    }
}

}  // namespace melvort
