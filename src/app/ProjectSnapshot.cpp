/*
 * Captures the project as separate section texts and later brings the live project back to such a
 * state, touching as little as it can. Capture writes one text per object, and Restore compares
 * the target's texts with those of the present state, so the present state passed in must describe
 * the live project. Restore goes from the settings to the ports, then the list of sheets, then the
 * content of each sheet. Sheets and elements are matched by id, which is why ids are put back on
 * whatever is built anew. Context and ShowContext do the same for the shown sheet, the marks and
 * the property panel.
 */
#include "ProjectSnapshot.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/FileLoad.h"
#include "core/PortList.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"
#include "persistence/Settings.h"
#include "ports/DevicePort.h"
#include "ports/PortClass.h"
#include "properties/PropertyEditor.h"

namespace melvort {

TPropertyPanel& TProjectSnapshot::Panel() const {
    return workspace_.Panel;
}
namespace {

// The section line that starts a section text.
std::string_view SectionName(const TSectionText& text) {
    if (!text) {
        return {};
    }
    const std::string_view all(*text);
    // "AB\r\nx=1" gives "AB"; a text without a line end is returned whole. The view points into
    // the section text and must not outlive it.
    return all.substr(0, all.find_first_of("\r\n"));
}

TDevicePort* PortAt(const TPortList& ports, int index) {
    // Gives null for an entry that is not a TDevicePort, so callers have to test the result.
    return dynamic_cast<TDevicePort*>(ports.At(index));
}

// The stacking of `parent`'s children of type T, bottom first.
template <class T>
std::vector<QWidget*> StackOf(const QWidget* parent) {
    std::vector<QWidget*> stack;
    // Qt keeps children() in stacking order with the topmost last, so the list can be compared
    // directly with the wanted order. Children of other types are skipped.
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<T*>(child)) {
            stack.push_back(widget);
        }
    }
    return stack;
}

std::vector<QWidget*> Without(const std::vector<QWidget*>& list,
                              const std::unordered_set<const QWidget*>& left) {
    std::vector<QWidget*> rest;
    rest.reserve(list.size());
    for (QWidget* widget : list) {
        // The order of the remaining widgets is kept, which lets StackInOrder see whether the
        // older widgets already stand right among themselves.
        if (left.count(widget) == 0) {
            rest.push_back(widget);
        }
    }
    return rest;
}

// Stacks `actual` as `wanted`. Each raise costs a walk over the siblings, so where only the
// widgets just built are out of place (they were created on top), only those are moved,
// each right under its successor; otherwise all are raised in order.
void StackInOrder(const std::vector<QWidget*>& wanted, const std::vector<QWidget*>& actual,
                  const std::unordered_set<const QWidget*>& built) {
    if (wanted == actual) {
        return;
    }
    // With wanted A, N, B, actual A, B, N and N just built, both lists shrink to A, B, so moving N
    // under B is enough. If the older widgets differ in order too, raising each from bottom to top
    // sets the whole stack.
    if (Without(wanted, built) != Without(actual, built)) {
        for (QWidget* widget : wanted) {
            widget->raise();
        }
        return;
    }
    // Goes from the top down so that the successor is already in its place when a widget is put
    // under it. The test before the decrement ends the loop at 0 without an unsigned index running
    // below it.
    for (size_t i = wanted.size(); i-- > 0;) {
        if (built.count(wanted[i]) == 0) {
            continue;
        }
        // The topmost widget has no successor to go under.
        if (i + 1 == wanted.size()) {
            wanted[i]->raise();
        } else {
            wanted[i]->stackUnder(wanted[i + 1]);
        }
    }
}

// The main elements and their images stack as the element list says, the overlay above them.
void Restack(TSheet& sheet, const std::unordered_set<const TKXElement*>& rebuilt) {
    std::vector<QWidget*> elements;
    std::vector<QWidget*> images;
    std::unordered_set<const QWidget*> builtElements;
    std::unordered_set<const QWidget*> builtImages;
    for (TKXElement* element : sheet.Elements) {
        if (element->IsSubElement) {
            continue;
        }
        const bool built = rebuilt.count(element) != 0;
        elements.push_back(element);
        if (built) {
            builtElements.insert(element);
        }
        // An element need not have an image, so the second list can be shorter than the first. The
        // two are stacked separately because they have different parents.
        if (element->EditComp() != nullptr) {
            images.push_back(element->EditComp());
            if (built) {
                builtImages.insert(element->EditComp());
            }
        }
    }
    StackInOrder(elements, StackOf<TKXElement>(sheet.Content()), builtElements);
    StackInOrder(images, StackOf<TEditComp>(sheet.EditPanel()), builtImages);
    sheet.EditPanel()->BringToFront();
}

TKXElement* MainElementWithId(const TSheet& sheet, uint32_t id) {
    for (TKXElement* element : sheet.Elements) {
        if (element->Id() == id && !element->IsSubElement) {
            return element;
        }
    }
    return nullptr;
}

}  // namespace

TProjectSnapshot::TProjectSnapshot(TFileLoad& fileLoad, TSettings& settings, TPortList& ports,
                                   TTabLeiste& tabStrip, Workspace& workspace)
    : fileLoad_(fileLoad),
      settings_(settings),
      ports_(ports),
      tabStrip_(tabStrip),
      workspace_(workspace) {}

const TFLSet& TProjectSnapshot::SetNamed(const char* name) const {
    for (const auto& set : fileLoad_.Sets()) {
        if (set->Name == name) {
            return *set;
        }
    }
    // A section asked for here must have been registered beforehand; a missing one is a
    // programming error and not a matter of input.
    throw std::logic_error(std::string("no project-file section ") + name);
}

std::string TProjectSnapshot::Write(const TFLSet& set, TFileObject& object) {
    // The callback writes a single set, so the text holds just this object's section and can be
    // compared and loaded on its own.
    return fileLoad_.SaveText([&set, &object](TFileLoad& fl) { fl.WriteSet(set, object); });
}

// --- Capture

TProjectState TProjectSnapshot::Capture() {
    TProjectState state;
    // Each object gets its own text so that Restore can leave alone those that did not change.
    state.General = MakeSectionText(Write(SetNamed("KXGENERAL"), settings_));
    for (int i = 0; i < ports_.Count(); ++i) {
        if (TDevicePort* port = PortAt(ports_, i)) {
            const TFLSet& set = SetNamed(PortClassOf(port->Kind()).SectionName.c_str());
            state.Ports.push_back(MakeSectionText(Write(set, *port)));
        }
    }
    for (TSheet* sheet : workspace_.SheetList) {
        state.Sheets.push_back(CaptureSheet(*sheet));
    }
    return state;
}

TSheetState TProjectSnapshot::CaptureSheet(TSheet& sheet) {
    TSheetState state;
    state.Id = sheet.Id();
    state.Text = MakeSectionText(Write(SetNamed("KXSHEET"), sheet));
    std::unordered_map<const TKXElement*, std::vector<uint32_t>> subIds;
    for (const TKXElement* element : sheet.Elements) {
        // Order names sub-elements too, as they also have a place in the sheet's list.
        state.Order.push_back(element->Id());
        if (element->IsSubElement && element->MainElement() != nullptr) {
            // Collected in list order, the order in which Rebuild hands the ids out again.
            subIds[element->MainElement()].push_back(element->Id());
        }
    }
    for (TKXElement* element : sheet.Elements) {
        const TFLSet* set = element->FileSet();
        if (element->IsSubElement || set == nullptr) {
            continue;  // a main element writes what its sub-elements need
        }
        TElementState entry;
        entry.Id = element->Id();
        if (auto found = subIds.find(element); found != subIds.end()) {
            // Moving the ids out is fine here because each main element is visited once.
            entry.SubIds = std::move(found->second);
        }
        entry.Text = MakeSectionText(Write(*set, *element));
        state.Elements.push_back(std::move(entry));
    }
    return state;
}

TEditContext TProjectSnapshot::Context() const {
    TEditContext context;
    if (workspace_.CurrentSheet != nullptr) {
        context.SheetId = workspace_.CurrentSheet->Id();
    }
    for (const TEditComp* image : workspace_.Edit.Marked) {
        context.Marked.push_back(image->Element.Id());
    }
    if (workspace_.Panel.IsPanelVisible()) {
        TFileObject* shown = workspace_.Panel.PanelObject();
        if (auto* element = dynamic_cast<TKXElement*>(shown)) {
            context.Panel = TEditContext::TPanel::Element;
            // Stored as an id and not as a pointer, since the element may have been deleted and
            // rebuilt by the time the context is shown.
            context.PanelElement = element->Id();
        } else if (workspace_.CurrentSheet != nullptr && shown != nullptr &&
                   shown == &workspace_.CurrentSheet->Background()) {
            context.Panel = TEditContext::TPanel::Background;
        }
    }
    return context;
}

// --- Restore

void TProjectSnapshot::Restore(const TProjectState& target, const TProjectState& present) {
    auto loadInto = [this](const TSectionText& text, TFileObject& object) {
        if (text) {
            // Answers with the existing object for each section, so the text is read into it and
            // nothing new is created.
            fileLoad_.LoadSections(*text, [&object](const TFLSet&) { return &object; });
        }
    };
    if (!SameText(target.General, present.General)) {
        // Has to run before the load, so that values in the text win over the defaults.
        settings_.ApplyNewerKeyDefaults();  // a key at its default is not in the text
        loadInto(target.General, settings_);
    }
    RestorePorts(target, present);
    // The sheets of the target must exist under their ids before the loop below looks them up.
    RestoreSheetList(target);
    std::unordered_map<uint32_t, const TSheetState*> before;
    for (const TSheetState& sheet : present.Sheets) {
        before.emplace(sheet.Id, &sheet);
    }
    for (const TSheetState& wanted : target.Sheets) {
        TSheet* sheet = SheetWithId(wanted.Id);
        if (sheet == nullptr) {
            continue;
        }
        auto found = before.find(wanted.Id);
        // A sheet that was just brought back is unknown to the present state; null then makes its
        // text load and all its elements be built.
        const TSheetState* was = found == before.end() ? nullptr : found->second;
        if (was == nullptr || !SameText(was->Text, wanted.Text)) {
            loadInto(wanted.Text, *sheet);
        }
        RestoreElements(*sheet, wanted, was);
    }
}

void TProjectSnapshot::RestorePorts(const TProjectState& target, const TProjectState& present) {
    const size_t count = target.Ports.size();
    // The live list is counted as well because the indexes below are used on it.
    bool sameKinds = count == present.Ports.size() && ports_.Count() == static_cast<int>(count);
    bool same = sameKinds;
    for (size_t i = 0; sameKinds && i < count; ++i) {
        sameKinds = SectionName(target.Ports[i]) == SectionName(present.Ports[i]);
        // Tracks equal texts apart from equal kinds: two ports of unchanged kinds with one changed
        // setting give sameKinds true and same false, so one port is read again.
        same = same && SameText(target.Ports[i], present.Ports[i]);
    }
    // Nothing differs, so the signal is not sent either.
    if (same && sameKinds) {
        return;
    }
    if (sameKinds) {
        // The same ports: only the settings that differ are read again, the boxes stay.
        for (size_t i = 0; i < count; ++i) {
            TDevicePort* port = PortAt(ports_, static_cast<int>(i));
            if (port != nullptr && !SameText(target.Ports[i], present.Ports[i])) {
                TFileObject& object = *port;
                fileLoad_.LoadSections(*target.Ports[i],
                                       [&object](const TFLSet&) { return &object; });
            }
        }
    } else {
        // Ports added or removed: the list is built anew, each port with its box.
        ports_.Clear();
        // The target's order becomes the list order, because the ports are made one after the
        // other by their sets' GetItem.
        for (const TSectionText& text : target.Ports) {
            if (text) {
                fileLoad_.LoadSections(*text, [](const TFLSet& set) -> TFileObject* {
                    return set.GetItem ? set.GetItem() : nullptr;
                });
            }
        }
    }
    // Sent after both ways of restoring, whether ports were read again or built anew.
    emit PortsRestored();
}

void TProjectSnapshot::RestoreSheetList(const TProjectState& target) {
    // Sheets that are gone come back behind new tabs at the end, with their numbers.
    for (const TSheetState& wanted : target.Sheets) {
        // Missing sheets are added before surplus ones are deleted, so a target that shares no
        // sheet with the project does not empty the tab strip in between.
        if (SheetWithId(wanted.Id) == nullptr) {
            tabStrip_.AddTab();
            if (!workspace_.SheetList.empty()) {
                // The new sheet is the last in the list. It needs its old id, or it would be
                // deleted as surplus below.
                workspace_.SheetList.back()->RestoreId(wanted.Id);
            }
        }
    }
    // Sheets the target does not have go, through the tab strip like a deletion by the user.
    std::unordered_set<uint32_t> kept;
    for (const TSheetState& wanted : target.Sheets) {
        kept.insert(wanted.Id);
    }
    // Runs backwards so that a deletion does not shift the sheets still to be checked.
    for (int i = static_cast<int>(workspace_.SheetList.size()) - 1; i >= 0; --i) {
        if (kept.count(workspace_.SheetList[static_cast<size_t>(i)]->Id()) == 0) {
            tabStrip_.SetMenuTab(i);
            tabStrip_.TabDelete();
        }
    }
    // Then the order of the tabs, by moving each sheet left to its place.
    for (size_t place = 0; place < target.Sheets.size(); ++place) {
        // With tabs 1, 2, 3 and target 3, 1, 2, sheet 3 is found at 2 and moved left twice; the
        // others then stand right. Earlier places are already settled, so a sheet is not found
        // left of its own place. A missing sheet gives -1 and the loop does not run.
        int at = IndexOfSheet(target.Sheets[place].Id);
        while (at > static_cast<int>(place)) {
            tabStrip_.SetMenuTab(at);
            tabStrip_.MoveTabLeft();
            --at;
        }
    }
}

void TProjectSnapshot::RestoreElements(TSheet& sheet, const TSheetState& target,
                                       const TSheetState* present) {
    std::unordered_map<uint32_t, const TElementState*> was;
    if (present != nullptr) {
        for (const TElementState& element : present->Elements) {
            was.emplace(element.Id, &element);
        }
    }
    std::unordered_set<uint32_t> wanted;
    for (const TElementState& element : target.Elements) {
        wanted.insert(element.Id);
    }
    bool changed = false;
    std::unordered_set<const TKXElement*> rebuilt;
    // Elements the target does not have go; a main element takes its sub-elements along, so
    // only main elements are collected.
    std::vector<TKXElement*> gone;
    for (TKXElement* element : sheet.Elements) {
        // Elements without a file set are not recorded in the snapshot's Elements, so their
        // absence from the target must not delete them.
        if (!element->IsSubElement && element->FileSet() != nullptr &&
            wanted.count(element->Id()) == 0) {
            gone.push_back(element);
        }
    }
    // Deleting waits until the walk above is over, because it changes sheet.Elements.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        delete *it;
        changed = true;
    }
    // Elements that are new or differ are built from their sections.
    for (const TElementState& element : target.Elements) {
        TKXElement* existing = MainElementWithId(sheet, element.Id);
        auto before = was.find(element.Id);
        // Two stored texts are compared, which saves writing the live element again. An element
        // unknown to the present state is rebuilt.
        if (existing != nullptr && before != was.end() &&
            SameText(before->second->Text, element.Text)) {
            continue;
        }
        // The old element goes first, so that two elements with the same id do not stand on the
        // sheet together. Deleting null does nothing.
        delete existing;
        rebuilt.insert(Rebuild(sheet, element));
        changed = true;
    }
    // The list order is the z-order and the compile order.
    std::vector<uint32_t> order;
    order.reserve(sheet.Elements.size());
    for (const TKXElement* element : sheet.Elements) {
        order.push_back(element->Id());
    }
    // A pure change of stacking leaves changed false but gives another id order, so both are
    // tested.
    if (!changed && order == target.Order) {
        return;
    }
    std::unordered_map<uint32_t, TKXElement*> byId;
    for (TKXElement* element : sheet.Elements) {
        byId.emplace(element->Id(), element);
    }
    std::vector<TKXElement*> ordered;
    ordered.reserve(sheet.Elements.size());
    for (uint32_t id : target.Order) {
        if (auto found = byId.find(id); found != byId.end() && found->second != nullptr) {
            ordered.push_back(found->second);
            // Marks the element as taken: were an id named twice in Order, its element would still
            // enter the list once.
            found->second = nullptr;
        }
    }
    // Anything the snapshot did not name keeps its place at the end.
    for (TKXElement* element : sheet.Elements) {
        // This also catches newly built sub-elements for which no id was saved.
        if (std::find(ordered.begin(), ordered.end(), element) == ordered.end()) {
            ordered.push_back(element);
        }
    }
    sheet.Elements = std::move(ordered);
    // Needs the new list in place, since it reads the wanted stacking from sheet.Elements.
    Restack(sheet, rebuilt);
}

TKXElement* TProjectSnapshot::Rebuild(TSheet& sheet, const TElementState& state) {
    if (!state.Text) {
        return nullptr;
    }
    // New elements are created on the current sheet.
    TSheet* current = workspace_.CurrentSheet;
    // The sheet being restored need not be the shown one, so it is made current just for the load
    // and the former one is put back afterwards.
    workspace_.CurrentSheet = &sheet;
    TKXElement* built = nullptr;
    fileLoad_.LoadSections(*state.Text, [&built](const TFLSet& set) -> TFileObject* {
        // One element is built per text; once there is one, further sections get no object.
        if (built != nullptr || !set.GetItem) {
            return nullptr;
        }
        TFileObject* item = set.GetItem();
        built = dynamic_cast<TKXElement*>(item);
        return item;
    });
    workspace_.CurrentSheet = current;
    if (built == nullptr) {
        return nullptr;
    }
    built->RestoreId(state.Id);
    size_t next = 0;
    for (TKXElement* element : sheet.Elements) {
        // With saved ids 7 and 8 the first sub-element in the list gets 7 and the second 8; a
        // third would keep the id it was created with.
        if (element->MainElement() == built && next < state.SubIds.size()) {
            element->RestoreId(state.SubIds[next++]);
        }
    }
    return built;
}

// --- Context

void TProjectSnapshot::ShowContext(const TEditContext& context, bool onEditPage) {
    const int index = IndexOfSheet(context.SheetId);
    // If the sheet is not found the current one stays, and the ids below are looked up there.
    if (index >= 0) {
        tabStrip_.SelectTab(index);
    }
    if (!onEditPage || workspace_.CurrentSheet == nullptr) {
        return;
    }
    TSheet& sheet = *workspace_.CurrentSheet;
    // The old marks go first, so the context replaces them instead of adding to them.
    UnmarkAll();
    for (uint32_t id : context.Marked) {
        // Marked ids whose element no longer exists are passed over.
        if (TKXElement* element = MainElementWithId(sheet, id)) {
            MarkElement(element->EditComp());
        }
    }
    switch (context.Panel) {
        case TEditContext::TPanel::Element:
            // If the element is not found the panel is left as it is.
            if (TKXElement* element = MainElementWithId(sheet, context.PanelElement)) {
                workspace_.Panel.ShowListing(element->GetListing(), element);
            }
            break;
        case TEditContext::TPanel::Background:
            ShowBackgroundListing();
            break;
        case TEditContext::TPanel::None:
            workspace_.Panel.HidePanel();
            break;
    }
}

TSheet* TProjectSnapshot::SheetWithId(uint32_t id) const {
    for (TSheet* sheet : workspace_.SheetList) {
        if (sheet->Id() == id) {
            return sheet;
        }
    }
    return nullptr;
}

// The result also serves as a tab index, so SheetList and the tabs have to keep the same order.
int TProjectSnapshot::IndexOfSheet(uint32_t id) const {
    const auto& list = workspace_.SheetList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Id() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace melvort
