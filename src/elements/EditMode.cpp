#include "EditMode.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "elements/CopyPaste.h"
#include "elements/Element.h"
#include "elements/FreePlace.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr TColor kMarkColor = 0xCFC45A;
// A press followed by less movement than this in both directions is a click.
constexpr int kDragThreshold = 5;
constexpr int kGrid = 10;

TEditState& Edit() {
    return WS().Edit;
}

// The image's bounds in sheet coordinates (the overlay lies at the sheet's origin).
QRect SheetBounds(const TEditComp& image) {
    const QWidget* content = image.Element.Sheet()->Content();
    return QRect(image.mapTo(content, QPoint(0, 0)), image.size());
}

// The element takes its image's position; its image is refreshed once, afterwards.
void TakeImagePosition(TEditComp& image) {
    TKXElement& element = image.Element;
    // Read before the setters run: a refresh of the image between them would put it back on the
    // element's bounds and lose the new top.
    const QPoint target = image.pos();
    element.EditUpdateLock = true;
    element.SetLeft(target.x());
    element.SetTop(target.y());
    element.EditUpdateLock = false;
    element.RefreshEditComp();
}

// Pointer movement over the overlay or an image, in sheet coordinates.
void EditMouseMove(const QPoint& at) {
    TEditState& ed = Edit();
    if (ed.MarkCount() == 0) {
        return;
    }
    const QPoint d = at - ed.DragOrigin;
    if (ed.LeftPending || ed.RightPending) {
        if (std::abs(d.x()) >= kDragThreshold || std::abs(d.y()) >= kDragThreshold) {
            ed.Dragging = true;
            WS().Panel.HidePanel();
            WS().CallHideChannelList();
        }
    }
    if (ed.LeftPending && ed.Dragging) {
        ed.DragOrigin = at;
        for (TEditComp* image : ed.Marked) {
            image->move(image->pos() + d);
        }
        for (TMarkFrame* frame : ed.MarkFrames) {
            frame->hide();
        }
    }
}

// Takes an image that is going away out of the marks and the menu.
void ForgetImage(TEditComp* image) {
    TEditState& ed = Edit();
    auto it = std::find(ed.Marked.begin(), ed.Marked.end(), image);
    if (it != ed.Marked.end()) {
        // Taken before the erase, which invalidates the iterator; the same index then finds the
        // frame to remove, so the lists stay parallel.
        const auto index = it - ed.Marked.begin();
        ed.Marked.erase(it);
        if (index < static_cast<std::ptrdiff_t>(ed.MarkFrames.size())) {
            delete ed.MarkFrames[static_cast<size_t>(index)];
            ed.MarkFrames.erase(ed.MarkFrames.begin() + index);
        }
    }
    // Menu actions run later than the click that opened the menu, and with a null image they do
    // nothing.
    if (ed.PopupImage == image) {
        ed.PopupImage = nullptr;
    }
}

void PopupAt(QMenu* menu, const QPoint& globalPos) {
    if (menu != nullptr) {
        menu->popup(globalPos);
    }
}

// Moves `element` to `index` (0 or the end) of its sheet's element list.
void MoveInList(TKXElement& element, bool toEnd) {
    // The end of the list stands for the front and the beginning for the back, as the two menu
    // actions use it. An element that is not in the list leaves it unchanged.
    auto& list = element.Sheet()->Elements;
    auto it = std::find(list.begin(), list.end(), &element);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    if (toEnd) {
        list.push_back(&element);
    } else {
        list.insert(list.begin(), &element);
    }
}

// The element and its image come in front of the others on the sheet and last in its list.
void BringToFront(TKXElement& element) {
    element.raise();
    if (TEditComp* image = element.EditComp()) {
        image->raise();
    }
    MoveInList(element, true);
    element.Sheet()->EditPanel()->BringToFront();
}

// The part of the sheet the user sees, in sheet coordinates: the scrolled-to part less what
// the property panel covers of it (placing an element opens the panel).
QRect VisibleArea(const TSheet& sheet) {
    const QWidget* viewport = sheet.viewport();
    QRect area(sheet.Content()->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    const QWidget* panel = WS().Panel.PanelProperties();
    if (panel != nullptr && panel->window() == viewport->window()) {
        const QRect covered(sheet.Content()->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))),
                            panel->size());
        if (covered.intersects(area) && covered.left() > area.left()) {
            area.setRight(covered.left() - 1);
        }
    }
    return area;
}

}  // namespace

void PlaceNewElement(TKXElement& element) {
    TSheet* sheet = element.Sheet();
    if (sheet == nullptr) {
        return;
    }
    TEditComp* own = element.EditComp();
    std::vector<QRect> taken;
    for (const TEditComp* image : sheet->EditPanel()->EditComponentsList) {
        if (image != own) {
            taken.push_back(SheetBounds(*image));
        }
    }
    const QPoint at = FreePlace(VisibleArea(*sheet), element.size(), taken);
    element.SetLeft(at.x());
    element.SetTop(at.y());
    // A new element is last in the list already, followed by its sub-elements; on the sheet
    // they come in front in that order.
    auto it = std::find(sheet->Elements.begin(), sheet->Elements.end(), &element);
    for (; it != sheet->Elements.end(); ++it) {
        (*it)->raise();
        if (TEditComp* image = (*it)->EditComp()) {
            image->raise();
        }
    }
    sheet->EditPanel()->BringToFront();
    element.RefreshEditComp();
    if (!Edit().EditMode || own == nullptr) {
        return;
    }
    UnmarkAll();
    MarkElement(own);
    WS().CallHideChannelList();
    WS().Panel.ShowListing(element.GetListing(), &element);
}

// Goes to the next lower multiple of 10. The subtraction makes a value already on the grid move a
// full step: 37 gives 30, 30 gives 20.
int GridStepDown(int v) {
    return ((v - 1) / kGrid) * kGrid;
}
// Goes to the next higher multiple of 10, also from a value on the grid: 37 and 30 both give 40.
int GridStepUp(int v) {
    return (v / kGrid) * kGrid + kGrid;
}

// --- TMarkFrame

TMarkFrame::TMarkFrame(QWidget* parent) : QWidget(parent) {}

// An image of 100 by 50 at 20, 20 gets a frame of 106 by 56 at 17, 17. The mask cuts out the
// middle, so the image stays visible there and still receives the mouse.
void TMarkFrame::Surround(const QRect& image) {
    setGeometry(image.adjusted(-Ring, -Ring, Ring, Ring));
    const QRect outer = rect();
    setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(Ring, Ring, -Ring, -Ring))));
    show();
    raise();
}

void TMarkFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(kMarkColor));
}

// --- TEditPanel

TEditPanel::TEditPanel(TSheet& sheet, QWidget* parent)
    : QWidget(parent), Sheet(sheet), Background(sheet.Background()) {
    // See-through, also when rendered alone.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
}

TEditPanel::~TEditPanel() {
    // Images normally go with their elements; any left behind must not reach this list
    // from their destructors after it is gone.
    const auto images = EditComponentsList;
    EditComponentsList.clear();
    for (TEditComp* image : images) {
        delete image;
    }
}

void TEditPanel::RefreshImages() {
    for (TEditComp* image : EditComponentsList) {
        image->Refresh();
    }
}

void TEditPanel::BringToFront() {
    raise();
    for (TMarkFrame* frame : Edit().MarkFrames) {
        // raise() orders widgets among siblings only, so frames on other sheets are left alone.
        if (frame->parentWidget() == parentWidget()) {
            frame->raise();
        }
    }
}

void TEditPanel::mousePressEvent(QMouseEvent*) {
    if (!Edit().EditMode) {
        return;
    }
    UnmarkAll();
    WS().Panel.HidePanel();
    WS().CallHideChannelList();
}

void TEditPanel::mouseMoveEvent(QMouseEvent* event) {
    EditMouseMove(mapTo(Sheet.Content(), event->position().toPoint()));
}

void TEditPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && WS().RunSheet != nullptr) {
        PopupAt(WS().RunSheet->BackgroundMenu(), event->globalPosition().toPoint());
    }
}

// --- TEditComp

TEditComp::TEditComp(TKXElement& element)
    : QWidget(element.Sheet()->EditPanel()),
      Element(element),
      panel_(element.Sheet()->EditPanel()) {
    panel_->EditComponentsList.push_back(this);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(element.geometry());
    // In edit mode the image lies over the element, so it carries the element's tooltip.
    setToolTip(element.toolTip());
    show();
    panel_->BringToFront();
}

TEditComp::~TEditComp() {
    ForgetImage(this);
    // Images mostly go from the last to the first: search from the end.
    auto& list = panel_->EditComponentsList;
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend()) {
        list.erase(std::next(it).base());
    }
    if (Element.FEditComp == this) {
        Element.FEditComp = nullptr;
    }
}

void TEditComp::Refresh() {
    setGeometry(Element.geometry());
    stale_ = true;
    PutDown();
}

const QPixmap& TEditComp::Picture() {
    if (stale_) {
        // Grabbing walks every widget of the window in Qt: a picture is taken only when an
        // image is moved away from its element, and once per change of the element.
        picture_ = Element.grab();
        stale_ = false;
    }
    return picture_;
}

bool TEditComp::event(QEvent* event) {
    // A repaint asked for by showing, outside the visible part: see TSheet::OutsideView. The
    // overlay lies at the sheet's origin, so the image's geometry is in sheet coordinates.
    if (event->type() == QEvent::UpdateLater && panel_->Sheet.OutsideView(geometry())) {
        return true;
    }
    return QWidget::event(event);
}

void TEditComp::paintEvent(QPaintEvent*) {
    if (carrying_) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, Picture());
    }
}

void TEditComp::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only a visible image in edit mode may hide its element; a move onto the element's own
    // position is no carry.
    if (pos() != Element.pos() && Edit().EditMode && isVisible()) {
        Carry();
    }
}

void TEditComp::Carry() {
    if (carrying_) {
        return;
    }
    Picture();
    carrying_ = true;
    hidElement_ = !Element.isHidden();
    Element.hide();
    update();
}

void TEditComp::PutDown() {
    if (!carrying_) {
        return;
    }
    carrying_ = false;
    if (hidElement_) {
        Element.show();
    }
    hidElement_ = false;
    update();
}

void TEditComp::mousePressEvent(QMouseEvent* event) {
    TEditState& ed = Edit();
    if (!ed.EditMode) {
        return;
    }
    if (WS().CurrentSheet != nullptr) {
        WS().CurrentSheet->setFocus();
    }
    // Without Ctrl only this image ends up marked, even if it belonged to a group; moving a group
    // takes Ctrl held at the press.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        UnmarkAll();
    }
    MarkElement(this);
    if (event->button() == Qt::LeftButton) {
        ed.LeftPending = true;
    } else if (event->button() == Qt::RightButton) {
        ed.RightPending = true;
    }
    // Sheet coordinates are needed because the image itself moves during the drag, and its local
    // coordinates would move with it.
    ed.DragOrigin = mapTo(Element.Sheet()->Content(), event->position().toPoint());
    ed.Dragging = false;
}

void TEditComp::mouseMoveEvent(QMouseEvent* event) {
    EditMouseMove(mapTo(Element.Sheet()->Content(), event->position().toPoint()));
}

void TEditComp::mouseReleaseEvent(QMouseEvent* event) {
    TEditState& ed = Edit();
    UpdateMarks();
    if (ed.LeftPending) {
        if (ed.Dragging) {
            // The setters run instrument code; walk a guarded copy of the marks.
            std::vector<QPointer<TEditComp>> images(ed.Marked.begin(), ed.Marked.end());
            for (const QPointer<TEditComp>& image : images) {
                if (image) {
                    TakeImagePosition(*image);
                }
            }
            // A single marked element shows its panel again, with its new place.
            if (ed.MarkCount() == 1) {
                TKXElement& element = ed.Marked.front()->Element;
                WS().Panel.ShowListing(element.GetListing(), &element);
            }
            // The whole drag, of one element or of all marked ones, is one step.
            WS().CommitEdit();
        } else {
            WS().CallHideChannelList();
            if (ed.MarkCount() == 1) {
                TKXElement& element = ed.Marked.front()->Element;
                WS().Panel.ShowListing(element.GetListing(), &element);
            } else {
                WS().Panel.HidePanel();
            }
        }
    } else if (ed.RightPending && !ed.Dragging) {
        WS().Panel.HidePanel();
        WS().CallHideChannelList();
        ed.PopupImage = this;
        if (WS().RunSheet != nullptr) {
            PopupAt(WS().RunSheet->ElementMenu(), event->globalPosition().toPoint());
        }
    }
    ed.LeftPending = false;
    ed.RightPending = false;
}

// --- Operations

void SetEditMode(bool on) {
    Workspace& ws = WS();
    if (ws.Edit.EditMode == on) {
        return;
    }
    ws.Edit.EditMode = on;
    for (TSheet* sheet : ws.SheetList) {
        sheet->EditPanel()->setVisible(on);
        if (on) {
            sheet->EditPanel()->BringToFront();
        }
    }
    if (!on) {
        // An image left away from its element (a drag cut short) gives the element back.
        for (TEditComp* image : ws.Edit.Marked) {
            // Must come before UnmarkAll, which empties the list that names the moved images.
            image->Refresh();
        }
        UnmarkAll();
    }
}

void RefreshAllImages() {
    for (TSheet* sheet : WS().SheetList) {
        sheet->EditPanel()->RefreshImages();
    }
}

void MarkElement(TEditComp* image) {
    TEditState& ed = Edit();
    if (image == nullptr || ed.MarkCount() >= TEditState::MaxMarks || IsMarked(image)) {
        return;
    }
    // Image and frame are added as a pair, which keeps the indexes of both lists equal. The frame
    // is a child of the sheet's content like the overlay, so it can be raised above it.
    ed.Marked.push_back(image);
    auto* frame = new TMarkFrame(image->Element.Sheet()->Content());
    frame->Surround(SheetBounds(*image));
    ed.MarkFrames.push_back(frame);
}

bool IsMarked(const TEditComp* image) {
    const auto& marked = Edit().Marked;
    return std::find(marked.begin(), marked.end(), image) != marked.end();
}

void UnmarkAll() {
    TEditState& ed = Edit();
    const auto frames = ed.MarkFrames;
    // Both lists are emptied before the frames are deleted, so nothing that runs meanwhile finds a
    // dying frame in them.
    ed.MarkFrames.clear();
    ed.Marked.clear();
    for (TMarkFrame* frame : frames) {
        delete frame;
    }
}

void UpdateMarks() {
    TEditState& ed = Edit();
    // The smaller size bounds the loop, so a mark without a frame is passed over.
    const size_t n = std::min(ed.Marked.size(), ed.MarkFrames.size());
    for (size_t i = 0; i < n; ++i) {
        ed.MarkFrames[i]->Surround(SheetBounds(*ed.Marked[i]));
    }
}

void DeleteMarkedElements() {
    TEditState& ed = Edit();
    if (ed.Marked.empty()) {
        return;
    }
    WS().BeginEdit();
    WS().Panel.HidePanel();
    std::vector<QPointer<TEditComp>> images(ed.Marked.begin(), ed.Marked.end());
    UnmarkAll();
    for (const QPointer<TEditComp>& image : images) {
        if (image) {
            delete &image->Element;
        }
    }
    WS().CommitEdit();
}

bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    TEditState& ed = Edit();
    if (!ed.EditMode) {
        return false;
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (ctrl && key == Qt::Key_V) {
        MenuPaste();
    }
    if (ed.MarkCount() == 0) {
        return false;
    }
    if (ctrl && key == Qt::Key_C) {
        CopyElement(ed.Marked.front()->Element);
    }
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            for (TEditComp* image : ed.Marked) {
                QPoint p = image->pos();
                switch (key) {
                    case Qt::Key_Left:
                        p.setX(GridStepDown(p.x()));
                        break;
                    case Qt::Key_Right:
                        p.setX(GridStepUp(p.x()));
                        break;
                    case Qt::Key_Up:
                        p.setY(GridStepDown(p.y()));
                        break;
                    default:
                        p.setY(GridStepUp(p.y()));
                        break;
                }
                image->move(p);
            }
            UpdateMarks();
            std::vector<QPointer<TEditComp>> images(ed.Marked.begin(), ed.Marked.end());
            for (const QPointer<TEditComp>& image : images) {
                if (image) {
                    TakeImagePosition(*image);
                }
            }
            WS().Panel.ReloadValues();  // the panel shows where the element is now
            WS().CommitEdit();
            break;
        }
        case Qt::Key_Delete:
            DeleteMarkedElements();
            break;
        default:
            break;
    }
    return true;
}

void MenuToFront() {
    TEditComp* image = Edit().PopupImage;
    if (image == nullptr) {
        return;
    }
    BringToFront(image->Element);
    WS().CommitEdit();
}

void MenuToBack() {
    TEditComp* image = Edit().PopupImage;
    if (image == nullptr) {
        return;
    }
    TKXElement& element = image->Element;
    element.lower();
    image->lower();
    MoveInList(element, false);
    element.Sheet()->EditPanel()->BringToFront();
    WS().CommitEdit();
}

void MenuCopy() {
    TEditComp* image = Edit().PopupImage;
    const TSheet* current = WS().CurrentSheet;
    // Copies the image the menu was opened on, not the marks, and only if its element lies on the
    // current sheet.
    if (image != nullptr && current != nullptr && current->Contains(&image->Element)) {
        WS().CopyPaste.Copy(image->Element);
    }
}

void MenuPaste() {
    QString refusal;
    if (WS().CurrentSheet != nullptr && WS().CopyPaste.Paste().has_value() &&
        !WS().Bounds.MayAddElement(*WS().CurrentSheet, &refusal)) {
        WS().CallShowNotice(refusal);
        return;
    }
    if (TKXElement* pasted = PasteElement()) {
        PlaceNewElement(*pasted);
        WS().CommitEdit();
    }
}

void MenuDelete() {
    // Deletes every marked element, not just the one under the menu.
    DeleteMarkedElements();
}

}  // namespace melvort
