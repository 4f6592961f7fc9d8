/*
 * Keeps the one workspace behind a file-local pointer: the constructor sets it, WS() hands it out
 * and the destructor clears it last. The remaining methods walk the elements sheet by sheet or
 * turn plain calls into signals, so that holders of a const workspace can raise them.
 */
#include "Workspace.h"

#include <cassert>

#include "core/Terminal.h"
#include "elements/Element.h"
#include "elements/Sheet.h"

namespace melvort {
namespace {

Workspace* g_workspace = nullptr;

}  // namespace

Workspace::Workspace(TPropertyPanel& panel) : Panel(panel) {
    assert(g_workspace == nullptr);
    g_workspace = this;
}

Workspace::~Workspace() {
    // Sheets normally die with the run page form; free the ones still alive while their
    // elements can still reach the workspace.
    while (!SheetList.empty()) {
        // The loop relies on the sheet's destructor to take the sheet off SheetList; without that
        // it would not end.
        delete SheetList.back();
    }
    g_workspace = nullptr;
}

// The loops run over the live lists, so `visit` must not add or delete sheets or elements.
void Workspace::ForEachElement(const std::function<void(TKXElementCore&)>& visit) const {
    for (TSheet* sheet : SheetList) {
        for (TKXElement* element : sheet->Elements) {
            visit(*element);
        }
    }
}

void Workspace::ForEachKXElement(const std::function<void(TKXElement&)>& visit) const {
    for (TSheet* sheet : SheetList) {
        for (TKXElement* element : sheet->Elements) {
            visit(*element);
        }
    }
}

void Workspace::CallHideChannelList() const {
    emit HideChannelList();
}

void Workspace::CallTabColorChanged(TColor color) const {
    emit TabColorChanged(color);
}

void Workspace::CallShowNotice(const QString& text) const {
    if (ShowNotice) {
        ShowNotice(text);
    }
}

void Workspace::BeginEdit() const {
    emit EditStarting();
}

void Workspace::CommitEdit() const {
    emit EditCommitted();
}

bool Workspace::Connected() const {
    return Terminal != nullptr && Terminal->Connected.load();
}

Workspace& WS() {
    assert(g_workspace != nullptr);
    return *g_workspace;
}

bool HasWorkspace() {
    return g_workspace != nullptr;
}

}  // namespace melvort
