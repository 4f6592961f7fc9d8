#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/CompilePass.h"
#include "core/FontSpec.h"
#include "elements/CopyPaste.h"
#include "elements/EditMode.h"
#include "elements/ElementClass.h"
#include "elements/PanelBounds.h"
#include "elements/TextMeasure.h"

namespace melvort {

template <class V>
class TEEENumberPaar;
using TEEEIntPaar = TEEENumberPaar<int32_t>;
class TEEListing;
class TKXElement;
class TPropertyPanel;
class TRunSheet;
class TSheet;
class TTerminal;

// The state shared by sheets, elements and edit mode. The program has exactly one; it is
// created at start-up and reached through WS(), and its element classes are registered
// right after (RegisterElementClasses in instruments/Instruments.h). Tests create one per
// fixture.
class Workspace : public QObject, public TElementWalk {
    Q_OBJECT
  public:
    // `panel` shows the listings of the workspace's element classes and of the background;
    // it outlives the workspace.
    explicit Workspace(TPropertyPanel& panel);
    ~Workspace() override;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Every element (sub-elements included): sheets in tab order, each in list order.
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override;
    void ForEachKXElement(const std::function<void(TKXElement&)>& visit) const;

    // Sheets in tab order; index i belongs to tab i of the sheet tab strip.
    std::vector<TSheet*> SheetList;
    // The sheet shown, owner of new elements.
    TSheet* CurrentSheet = nullptr;
    // The next sheet section read from a project file takes CurrentSheet instead of adding.
    bool ReuseFirstSheet = false;

    TEditState Edit;

    // The property panel of the main window (or of a test fixture).
    TPropertyPanel& Panel;

    // The compile-state option ("Kompilierstatus"), and whether frames show compile states.
    bool ShowCompileStateOption = true;
    bool CompileStateShown = false;

    // Owned by the application; may stay null (then nothing counts as connected).
    TTerminal* Terminal = nullptr;
    TCompilePass* CompilePass = nullptr;
    // Set by the run page form while it exists.
    TRunSheet* RunSheet = nullptr;

    TElementClasses Classes;
    TTextMeasure TextMeasure;
    TCopyPaste CopyPaste;
    // How many sheets and elements the project may hold; what a load left out.
    TPanelBounds Bounds{*this};
    // The sheet background's property listing, once built, and its size row.
    TEEListing* BackgroundListing = nullptr;
    TEEEIntPaar* BackgroundSizeRow = nullptr;

    // Shell hooks, set by the application; unset ones do nothing.
    std::function<void()> SaveProject;
    std::function<void()> OpenProject;
    // Says in a message box why an edit was refused (a sheet that is full).
    std::function<void(const QString&)> ShowNotice;

    void CallShowNotice(const QString& text) const;
    // Tell the edit history through EditStarting and EditCommitted.
    void BeginEdit() const;
    void CommitEdit() const;
    void CallHideChannelList() const;
    void CallTabColorChanged(TColor color) const;

  signals:
    // The channel list window gives way to the property panel or the sheet.
    void HideChannelList() const;
    // The selected sheet tab takes this colour.
    void TabColorChanged(TColor color) const;
    // The edit history: an edit is about to take away what is marked or shown (so that undo
    // can show it again), and an edit of the project is complete (one step of undo).
    void EditStarting() const;
    void EditCommitted() const;

  public:
    // The terminal is connected.
    bool Connected() const;
};

// The one workspace; only valid while one exists.
Workspace& WS();
bool HasWorkspace();

}  // namespace melvort
