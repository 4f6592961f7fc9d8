/*
 * Builds the scrollable sheets of the run page and switches between them. Each sheet has a content
 * widget that paints the background, with the edit overlay on top. The workspace's SheetList and
 * CurrentSheet are the shared state: a sheet enters the list in its constructor and leaves it in
 * its destructor, and the free functions take indexes into that list. The content's size follows
 * the elements: it grows at once, but shrinks through a queued walk that ends in UpdateExtent.
 */
#include "Sheet.h"

#include <QPainter>
#include <algorithm>
#include <cassert>
#include <iterator>

#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/RunSheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"

namespace melvort {
namespace {

// Counting starts at 1, so 0 is not given to the first sheets. RestoreId leaves this counter
// alone.
uint32_t g_nextSheetId = 1;

}  // namespace

// --- TSheetContent

TSheetContent::TSheetContent(TSheet& sheet) : sheet_(sheet) {
    // The background covers the whole page: Qt paints nothing below it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSheetContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The edit overlay above is see-through: its colour is painted here.
    const TSheetBckgnd& background = sheet_.Background();
    const bool editing = sheet_.EditPanel() != nullptr && !sheet_.EditPanel()->isHidden();
    background.Paint(painter, rect(), editing ? background.EditColor : background.RunColor);
}

void TSheetContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay is a child of the content without a layout, so its size is carried along by
    // hand.
    if (sheet_.EditPanel() != nullptr) {
        sheet_.EditPanel()->setGeometry(rect());
    }
}

// --- TSheet

TSheet::TSheet(QWidget* host)
    : QScrollArea(host), FBackground(std::make_unique<TSheetBckgnd>(*this)), id_(g_nextSheetId++) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    content_ = new TSheetContent(*this);
    setWidget(content_);
    content_->show();
    FEditPanel = new TEditPanel(*this, content_);
    FEditPanel->setVisible(WS().Edit.EditMode);
    // An explicit hide keeps the sheet out of sight when its host is shown later; otherwise Qt
    // would show it along with the host.
    hide();
    FitToHost();
    WS().SheetList.push_back(this);
    // Qt holds back the resize event of a hidden widget until it is shown, so the extent is worked
    // out here directly.
    UpdateExtent();
}

// The panel is released before the background it may show is destroyed; Clear does the same for
// the elements. The sheet leaves the list before a successor is picked, so the front of the list
// cannot be the dying sheet. The successor becomes current but is not shown here.
TSheet::~TSheet() {
    if (WS().Panel.IsPanelVisible() && WS().Panel.PanelObject() == FBackground.get()) {
        WS().Panel.HidePanel();
    }
    Clear();
    delete FEditPanel;
    // TSheetContent tests this pointer before it touches the overlay.
    FEditPanel = nullptr;
    Workspace& ws = WS();
    auto& list = ws.SheetList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (ws.CurrentSheet == this) {
        ws.CurrentSheet = list.empty() ? nullptr : list.front();
    }
}

void TSheet::ShowWaitingValues() {
    // The elements that stream were served at every tick; a changed display waits here.
    for (TKXElement* element : Elements) {
        if (element->InDisplayList && !element->Streaming && element->Changed()) {
            element->UpdateDisplay();
        }
    }
}

bool TSheet::Contains(const TKXElement* element) const {
    return std::find(Elements.begin(), Elements.end(), element) != Elements.end();
}

// Hides the panel only if it shows one of this sheet's elements; a panel showing the background
// stays open, which is why the destructor checks for that itself.
void TSheet::Clear() {
    // The panel must not stay bound to an element that is about to go.
    if (WS().Panel.IsPanelVisible()) {
        TFileObject* object = WS().Panel.PanelObject();
        for (TKXElement* element : Elements) {
            if (object == element) {
                WS().Panel.HidePanel();
                break;
            }
        }
    }
    // From the last main element to the first; a main element takes its sub-elements along,
    // wherever they stand in the list.
    for (;;) {
        // The search starts afresh each round because a deletion changes the list and invalidates
        // the iterators. The loop relies on a deleted element leaving Elements. With main A, its
        // sub a, main B and its sub b in the list, B goes first and takes b along, then A takes a.
        auto last = std::find_if(Elements.rbegin(), Elements.rend(),
                                 [](const TKXElement* e) { return !e->IsSubElement; });
        if (last == Elements.rend()) {
            break;
        }
        delete *last;
    }
    // What may remain are pointers to sub-elements; they are dropped here, not deleted.
    Elements.clear();
}

void TSheet::RemoveElement(TKXElement* element) {
    // Elements go from the last to the first (clearing, undoing a paste): search from the end.
    auto it = std::find(Elements.rbegin(), Elements.rend(), element);
    if (it != Elements.rend()) {
        // A reverse iterator's base lies one place behind its element, hence the step first: for
        // the element at index 3, it.base() is index 4 and std::next(it).base() is index 3.
        Elements.erase(std::next(it).base());
    }
    // UpdateExtent skips sub-elements, so losing one cannot change the extent.
    if (!element->IsSubElement) {
        ScheduleExtentUpdate();
    }
}

void TSheet::ElementBoundsChanged(const QRect& before, const QRect& after) {
    const QSize content = content_->size();
    const QSize needed(after.x() + after.width(), after.y() + after.height());
    // With content of 800 by 600, an element moved to x 780 with width 100 needs 880, and the
    // content becomes 880 by 600; expandedTo never reduces the other side.
    if (needed.width() > content.width() || needed.height() > content.height()) {
        content_->resize(content.expandedTo(needed));
    }
    // Compared with the size before any growth: only an element that reached the old edge can have
    // been holding the content open. At a width of 800, a right edge of 800 counts and 799 does
    // not.
    if (before.x() + before.width() >= content.width() ||
        before.y() + before.height() >= content.height()) {
        ScheduleExtentUpdate();
    }
}

// Requests made before the event loop turns are folded into one walk, so deleting a thousand
// elements costs one. With the sheet as context object, Qt drops the queued call if the sheet is
// destroyed first.
void TSheet::ScheduleExtentUpdate() {
    if (extentQueued_) {
        return;
    }
    extentQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the walk, so that a request raised during it is queued again instead
            // of being lost.
            extentQueued_ = false;
            UpdateExtent();
        },
        Qt::QueuedConnection);
}

void TSheet::UpdateExtent() {
    // Starting from the visible area keeps the content from becoming smaller than it: a viewport
    // of 1000 by 700 with elements reaching 1200 by 300 gives 1200 by 700.
    QSize extent = viewport()->size();
    for (const TKXElement* element : Elements) {
        if (!element->IsSubElement) {
            const QRect r = element->geometry();
            extent = extent.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
        }
    }
    if (content_->size() != extent) {
        content_->resize(extent);
    }
}

void TSheet::FitToHost() {
    if (QWidget* host = parentWidget()) {
        // A host 600 high leaves 579 for the sheet; one lower than the tab strip gives 0 instead
        // of a negative height.
        setGeometry(0, 0, host->width(), std::max(0, host->height() - TabStripSpace));
    }
}

bool TSheet::OutsideView(const QRect& area) const {
    // The content's position is the negative scroll offset. Scrolled down by 500, an area from y
    // 300 to 400 lands at -200 to -100, above the viewport.
    return !area.translated(content_->pos()).intersects(viewport()->rect());
}

void TSheet::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    UpdateExtent();
}

std::string TSheet::GetPicFile() const {
    return FBackground->GetPicFile();
}
void TSheet::SetPicFile(const std::string& file) {
    FBackground->SetPicFile(file);
}
int32_t TSheet::GetPicMode() const {
    return FBackground->GetPicMode();
}
void TSheet::SetPicMode(int32_t mode) {
    FBackground->SetPicMode(mode);
}
int32_t TSheet::GetPicWidth() const {
    return FBackground->GetReqWidth();
}
void TSheet::SetPicWidth(int32_t width) {
    FBackground->SetReqWidth(width);
}
int32_t TSheet::GetPicHeight() const {
    return FBackground->GetReqHeight();
}
void TSheet::SetPicHeight(int32_t height) {
    FBackground->SetReqHeight(height);
}
TColor TSheet::GetBckColor() const {
    return FBackground->GetRunColor();
}
void TSheet::SetBckColor(TColor color) {
    FBackground->SetRunColor(color);
}
TColor TSheet::GetEditColor() const {
    return FBackground->GetEditColor();
}
void TSheet::SetEditColor(TColor color) {
    FBackground->SetEditColor(color);
}

// --- Sheet operations

TSheet* CreateFirstSheet() {
    Workspace& ws = WS();
    assert(ws.RunSheet != nullptr);
    auto* sheet = new TSheet(ws.RunSheet);
    sheet->show();
    ws.CurrentSheet = sheet;
    ws.ReuseFirstSheet = true;
    return sheet;
}

// An index outside the list changes nothing. The panel and the marks are dropped while the old
// sheet is still current. The tab colour comes last because CurrentTabColor reads CurrentSheet.
void SheetChange(int activeIndex) {
    Workspace& ws = WS();
    if (activeIndex < 0 || activeIndex >= static_cast<int>(ws.SheetList.size())) {
        return;
    }
    WS().Panel.HidePanel();
    UnmarkAll();
    if (ws.CurrentSheet != nullptr) {
        ws.CurrentSheet->hide();
    }
    ws.CurrentSheet = ws.SheetList[static_cast<size_t>(activeIndex)];
    // While the sheet is still hidden the displays' repaints cost nothing: showing it paints
    // it whole, with the values that came while it was hidden.
    ws.CurrentSheet->ShowWaitingValues();
    ws.CurrentSheet->show();
    ws.CurrentSheet->EditPanel()->RefreshImages();
    ws.CallTabColorChanged(CurrentTabColor());
}

// The constructor appends the sheet to the list and the host owns it as a Qt child. It does not
// become current until SheetChange selects it.
TSheet* AddSheet() {
    assert(WS().RunSheet != nullptr);
    return new TSheet(WS().RunSheet);
}

void DeleteSheet(int index) {
    Workspace& ws = WS();
    if (index < 0 || index >= static_cast<int>(ws.SheetList.size())) {
        return;
    }
    TSheet* sheet = ws.SheetList[static_cast<size_t>(index)];
    sheet->Clear();
    // The destructor takes the sheet off the list, so the indexes behind it move down by one.
    delete sheet;
}

void MoveSheets(int a, int b) {
    auto& list = WS().SheetList;
    const int n = static_cast<int>(list.size());
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return;
    }
    // The two trade places and nothing between them shifts: A, B, C, D with 0 and 3 becomes D, B,
    // C, A. CurrentSheet is a pointer and so stays on the same sheet.
    std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
}

void ResetToFirstSheet() {
    Workspace& ws = WS();
    if (ws.SheetList.empty()) {
        return;
    }
    if (ws.CurrentSheet != nullptr) {
        ws.CurrentSheet->hide();
    }
    // Deleting from the end keeps the first sheet object alive, with its id, for reuse.
    while (ws.SheetList.size() > 1) {
        DeleteSheet(static_cast<int>(ws.SheetList.size()) - 1);
    }
    TSheet* first = ws.SheetList.front();
    first->Clear();
    ws.CurrentSheet = first;
    first->Background().Reset();
    first->show();
    ws.ReuseFirstSheet = true;
}

void EnterEditMode() {
    Workspace& ws = WS();
    SetEditMode(true);
    RefreshAllImages();
    if (ws.CurrentSheet != nullptr) {
        ws.CurrentSheet->setFocus();
    }
    if (ws.RunSheet != nullptr) {
        ws.RunSheet->SetModeColor(true);
    }
    // Told after the switch, since CurrentTabColor chooses by the mode.
    ws.CallTabColorChanged(CurrentTabColor());
}

void LeaveEditMode() {
    Workspace& ws = WS();
    SetEditMode(false);
    if (ws.RunSheet != nullptr) {
        ws.RunSheet->SetModeColor(false);
    }
    ws.CallTabColorChanged(CurrentTabColor());
}

// Without a current sheet the default edit colour is returned in either mode.
TColor CurrentTabColor() {
    const Workspace& ws = WS();
    if (ws.CurrentSheet == nullptr) {
        return TSheetBckgnd::DefaultEditColor;
    }
    const TSheetBckgnd& background = ws.CurrentSheet->Background();
    return ws.Edit.EditMode ? background.EditColor : background.RunColor;
}

void ShowBackgroundListing() {
    Workspace& ws = WS();
    ws.CallHideChannelList();
    if (ws.CurrentSheet != nullptr) {
        // One listing serves all sheets; the background passed along decides which one its rows
        // read and change.
        WS().Panel.ShowListing(ws.BackgroundListing, &ws.CurrentSheet->Background());
    }
}

}  // namespace melvort
