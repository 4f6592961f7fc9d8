/*
 * Implements what instruments on a sheet have in common: joining and leaving the sheet, bounds,
 * frame painting, input text with its error display, and the shared property rows. The panel and
 * the project file reach the values through accessors bound to the setters, and a setter stores
 * the value, repaints or resizes, and then lets the edit image catch up. Bounds set through these
 * setters pass through SetBounds, which also tells the sheet. An input fault is kept as a code,
 * worded into CompileError, and gathered by the main element into one tooltip. The free functions
 * at the end run over the elements of the workspace to switch compile colours, visibility and
 * values.
 */
#include "Element.h"

#include <QEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cassert>

#include "core/CompilePass.h"
#include "core/FileLoad.h"
#include "core/InputTranslator.h"
#include "elements/CompileMessage.h"
#include "elements/EditMode.h"
#include "elements/ElementClass.h"
#include "elements/ErrorCorner.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Identifiers are never reused within a run, so a stale clipboard never names a new element.
std::atomic<uint32_t> g_nextId{1};

// In UTF-8 the bytes after the first one of a character have the top bits 10, so 0x80 to 0xBF
// match, while ASCII and lead bytes do not.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Counts lead bytes and cuts just before the first character too many, so the last one kept
// retains all its bytes. With "aéb" (4 bytes) and maxChars 2, the lead byte at index 3 finds chars
// at 2 and the first 3 bytes are returned. A maxChars of 0 gives an empty text.
std::string CutToChars(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            if (chars == maxChars) {
                return std::string(text.substr(0, i));
            }
            ++chars;
        }
    }
    return std::string(text);
}

// The sheet current at this moment is kept for life, for a sub-element too, whose parent widget is
// its main element instead of the sheet's content. A current sheet must therefore exist before an
// element is built.
TKXElement::TKXElement(TKXElement* mainElement)
    : QWidget(mainElement != nullptr ? static_cast<QWidget*>(mainElement)
                                     : WS().CurrentSheet->Content()),
      sheet_(WS().CurrentSheet),
      main_(mainElement),
      id_(g_nextId.fetch_add(1)) {
    assert(sheet_ != nullptr);
    // The list holds a plain pointer, which the destructor takes out again.
    sheet_->Elements.push_back(this);
    IsSubElement = mainElement != nullptr;
    setGeometry(0, 0, 0, 0);
    // Qt leaves a child hidden when it is added to a parent already on screen, so it has to be
    // shown explicitly.
    show();
}

// The resize handler is still off here, so SetSize does not call PanelResize before the derived
// class has built its controls.
TKXElement::TKXElement(TInputKind inputKind, QSize size) : TKXElement(nullptr) {
    InputKind = inputKind;
    SetSize(size.width(), size.height());
}

TKXElement::~TKXElement() {
    // Sub-elements go first, while this element is still whole.
    for (TKXElement* sub : findChildren<TKXElement*>(Qt::FindDirectChildrenOnly)) {
        // The loop runs over a list findChildren built beforehand, so deleting does not disturb
        // it. Left to QWidget's destructor, the sub-elements would go only after this class's
        // members are gone.
        delete sub;
    }
    // The image is a child of the sheet's overlay, not of this element, so Qt would not free it
    // along with the element. If the image went first, it has cleared this pointer.
    delete FEditComp;
    if (sheet_ != nullptr) {
        sheet_->RemoveElement(this);
    }
    // An element may outlive the workspace at shutdown, so WS() is asked only while there is one.
    if (HasWorkspace() && WS().CompilePass != nullptr) {
        WS().CompilePass->Forget(this);
    }
}

TFLSet* TKXElement::FileSet() const {
    return class_ != nullptr ? class_->FileSet : nullptr;
}

TEEListing* TKXElement::GetListing() {
    return class_ != nullptr ? class_->Listing : nullptr;
}

// Updates the display directly instead of leaving the reset value to the next refresh tick.
void TKXElement::ResetValue() {
    SetValue(InitValue);
    UpdateDisplay();
}

void TKXElement::ShowCompileState() {
    if (IsSubElement) {
        return;
    }
    if (CompiledOk) {
        penColor_ = CompiledColor;
    } else if (InputEmpty) {
        penColor_ = EmptyColor;
    } else {
        penColor_ = FailedColor;
    }
    update();
}

void TKXElement::HideCompileState() {
    if (IsSubElement) {
        return;
    }
    penColor_ = FFrameColor;
    update();
}

void TKXElement::SetBckGndColor(TColor color) {
    FBckGndColor = color;
    update();
    RefreshEditComp();
}

void TKXElement::SetInitValue(double value) {
    InitValue = value;
    StoreValue(value);
}

// The old rectangle and the size comparison must be taken before setGeometry overwrites them.
// PanelResize can run both here and from resizeEvent for one change, so an override must bear
// being repeated with the same size.
void TKXElement::SetBounds(const QRect& bounds) {
    const QRect before = geometry();
    const bool resized = bounds.size() != size();
    setGeometry(bounds);
    // The handler runs at once, also while the sheet is hidden and Qt would defer the event.
    if (resized && resizeHandler_) {
        PanelResize();
    }
    // A sub-element's bounds are relative to its main element, not to the sheet, so they are not
    // reported.
    if (sheet_ != nullptr && !IsSubElement) {
        sheet_->ElementBoundsChanged(before, bounds);
    }
}

void TKXElement::SetSize(int32_t w, int32_t h) {
    SetBounds(QRect(x(), y(), w, h));
}

void TKXElement::SetLeft(int32_t value) {
    if (value > MaxCoordinate) {
        return;
    }
    value = std::max(value, MinPosition);
    SetBounds(QRect(value, y(), width(), height()));
    // The image must take the new bounds before the marks are updated, because the marking frames
    // are placed around the image, not around the element.
    RefreshEditComp();
    UpdateMarks();
}

void TKXElement::SetTop(int32_t value) {
    if (value > MaxCoordinate) {
        return;
    }
    value = std::max(value, MinPosition);
    SetBounds(QRect(x(), value, width(), height()));
    RefreshEditComp();
    UpdateMarks();
}

void TKXElement::SetWidth(int32_t value) {
    if (value < 0 || value > MaxCoordinate) {
        return;
    }
    SetBounds(QRect(x(), y(), value, height()));
    RefreshEditComp();
    UpdateMarks();
}

void TKXElement::SetHeight(int32_t value) {
    if (value < 0 || value > MaxCoordinate) {
        return;
    }
    SetBounds(QRect(x(), y(), width(), value));
    RefreshEditComp();
    UpdateMarks();
}

void TKXElement::SetDenom(const std::string& name) {
    FDenom = CutToChars(name, MaxNameLength);
    UpdateCaption();
    RefreshEditComp();
}

// The order matters: the check reads the shortened text, UpdateErrorTip reads the CompileError set
// just before, and SourceChanged runs last so that an override finds the text and its fault
// already in agreement.
void TKXElement::SetSource(const std::string& source) {
    Source = CutToChars(source, MaxSourceLength);
    // Checked as typed: the compile pass runs only when the panel is run.
    CompileFailure = CheckInputFailure(Source, InputKind);
    CompileError = CompileFailure.Fault == TCompileFault::None
                       ? std::string()
                       : DescribeCompileFailure(CompileFailure);
    UpdateErrorTip();
    SourceChanged();
    RefreshEditComp();
}

// The drawn colour is set as well, so the new colour shows at once, even in place of a compile
// state colour.
void TKXElement::SetFrameColor(TColor color) {
    FFrameColor = color;
    penColor_ = color;
    update();
    RefreshEditComp();
}

void TKXElement::SetFrameWidth(int32_t width) {
    if (width < 0 || width > MaxFrameWidth) {
        return;
    }
    FFrameWidth = width;
    update();
    // The element keeps its size, but the room inside the frame changes, so the controls are laid
    // out again. This call does not depend on the resize handler being installed.
    PanelResize();
    RefreshEditComp();
}

// The groups every instrument shares are translated in the element base's context, whatever
// the context of the class that declares them.
void TKXElement::DeclareBounds(TPropertyList& list, int place) {
    // Position comes before size, which fixes the order of the rows and of the keys sharing this
    // place.
    DeclarePosition(list, place);
    const TPropertyList::TContextScope context(list, "melvort::TKXElement");
    list.Property(WidthAccess(), HeightAccess())
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TKXElement", "Abmaße"),
                          QT_TRANSLATE_NOOP("melvort::TKXElement", "Breite"),
                          QT_TRANSLATE_NOOP("melvort::TKXElement", "Höhe"))
        .KeyOfAll<TFLEIntXY>(place, "size");
}

void TKXElement::DeclarePosition(TPropertyList& list, int place) {
    const TPropertyList::TContextScope context(list, "melvort::TKXElement");
    list.Property(LeftAccess(), TopAccess())
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TKXElement", "Position"),
                          QT_TRANSLATE_NOOP("melvort::TKXElement", "X ="),
                          QT_TRANSLATE_NOOP("melvort::TKXElement", "Y ="))
        .KeyOfAll<TFLEIntXY>(place, "position");
}

void TKXElement::DeclareBackground(TPropertyList& list, int place) {
    const TPropertyList::TContextScope context(list, "melvort::TKXElement");
    list.Property(BckGndColorAccess())
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXElement", "Hintergrundfarbe"))
        .Key<TFLEColor>(place, "bckGndColor");
}

void TKXElement::DeclareFrame(TPropertyList& list, int place) {
    const TPropertyList::TContextScope context(list, "melvort::TKXElement");
    list.Property(FrameColorAccess())
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXElement", "Rahmenfarbe"))
        .Key<TFLEColor>(place, "frameColor");
    list.Property(FrameWidthAccess())
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXElement", "Rahmenbreite"))
        .Key<TFLEInteger>(place, "framewidth");
}

void TKXElement::DeclareBackgroundAndFrame(TPropertyList& list, int place) {
    DeclareBackground(list, place);
    DeclareFrame(list, place);
}

// The accessors bind the ordinary setters, so a value from the panel or a file meets the same
// limits and triggers the same refresh as one set in code.
TAccessor<int32_t> TKXElement::LeftAccess() {
    return Bind<TKXElement>(&TKXElement::GetLeft, &TKXElement::SetLeft);
}
TAccessor<int32_t> TKXElement::TopAccess() {
    return Bind<TKXElement>(&TKXElement::GetTop, &TKXElement::SetTop);
}
TAccessor<int32_t> TKXElement::WidthAccess() {
    return Bind<TKXElement>(&TKXElement::GetWidth, &TKXElement::SetWidth);
}
TAccessor<int32_t> TKXElement::HeightAccess() {
    return Bind<TKXElement>(&TKXElement::GetHeight, &TKXElement::SetHeight);
}
TAccessor<std::string> TKXElement::DenomAccess() {
    return Bind<TKXElement>(&TKXElement::GetDenom, &TKXElement::SetDenom);
}
TAccessor<std::string> TKXElement::SourceAccess() {
    return Bind<TKXElement>(&TKXElement::GetSource, &TKXElement::SetSource);
}
// Getter and setter are virtual, and a pointer to a virtual member calls the override of the
// instrument's class.
TAccessor<TColor> TKXElement::BckGndColorAccess() {
    return Bind<TKXElement>(&TKXElement::GetBckGndColor, &TKXElement::SetBckGndColor);
}
TAccessor<TColor> TKXElement::FrameColorAccess() {
    return Bind<TKXElement>(&TKXElement::GetFrameColor, &TKXElement::SetFrameColor);
}
TAccessor<int32_t> TKXElement::FrameWidthAccess() {
    return Bind<TKXElement>(&TKXElement::GetFrameWidth, &TKXElement::SetFrameWidth);
}
TAccessor<double> TKXElement::InitValueAccess() {
    return Bind<TKXElement>(&TKXElement::GetInitValue, &TKXElement::SetInitValue);
}

void TKXElement::RefreshEditComp() {
    if (!EditUpdateLock && FEditComp != nullptr) {
        FEditComp->Refresh();
    }
}

bool TKXElement::WantsTick() const {
    // The sheets not shown are hidden explicitly, so this holds also before the window shows.
    return Streaming || sheet_ == nullptr || !sheet_->isHidden();
}

std::string TKXElement::DescribeCompileFailure(const TCompileFailure& failure) const {
    return U8(CompileMessage(Source, failure));
}

// CompileError must be worded anew before the tooltip is built from it. Without a fault the
// tooltip is still rebuilt, since TipNote may hold translated words.
void TKXElement::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) {
        return;
    }
    if (CompileFailure.Fault == TCompileFault::None) {
        UpdateErrorTip();
        return;
    }
    CompileError = DescribeCompileFailure(CompileFailure);
    UpdateErrorTip();
    // The panel's input rows show the failure below them as they load; a panel open on this
    // element (or on its main element) loads again, so its note speaks the new language too.
    const TFileObject* shown = WS().Panel.PanelObject();
    // The panel hands out the TFileObject base, whose address can differ from that of the whole
    // element; the casts bring both sides to the same base before comparing.
    if (shown != nullptr &&
        (shown == static_cast<const TFileObject*>(this) ||
         (main_ != nullptr && shown == static_cast<const TFileObject*>(main_)))) {
        WS().Panel.ReloadValues();
    }
}

// Builds the tip from scratch on the main element: its own input first, then its direct
// sub-elements, then the note. An input with an empty CompileError adds no line.
void TKXElement::UpdateErrorTip() {
    if (IsSubElement) {
        if (main_ != nullptr) {
            main_->UpdateErrorTip();
        }
        return;
    }
    QStringList lines;
    auto add = [&lines](const TKXElement& element) {
        if (element.CompileError.empty()) {
            return;
        }
        // "Eingang Kanal %1" with InputNumber 2 becomes "Eingang Kanal 2". With 0 arg is skipped,
        // as the title then has no place for a number. Title and reason later go into one arg
        // call, so a "%1" inside the title is not replaced by the reason.
        const QString title =
            element.InputTitle != nullptr
                ? (element.InputNumber > 0 ? tr(element.InputTitle).arg(element.InputNumber)
                                           : tr(element.InputTitle))
            : element.InputKind == kOutput ? tr("Ausgang")
                                           : tr("Eingang");
        //: The input's name ("Eingang", "Ausgang", "Eingang Kanal 2") and why it fails.
        lines << tr("%1 fehlerhaft: %2").arg(title, Q(element.CompileError));
    };
    add(*this);
    for (const TKXElement* sub : findChildren<TKXElement*>(Qt::FindDirectChildrenOnly)) {
        add(*sub);
    }
    if (const QString note = TipNote(); !note.isEmpty()) {
        lines << note;
    }
    const QString tip = lines.join(QLatin1Char('\n'));
    setToolTip(tip);
    // In edit mode the image lies over the element and takes the mouse, so it needs the same tip.
    if (FEditComp != nullptr) {
        FEditComp->setToolTip(tip);
    }
    // The corner follows the whole tip, so a note alone shows it too.
    ShowErrorCorner(!tip.isEmpty());
}

// The corner is built when first needed and afterwards only shown or hidden; asking to hide one
// that was never built does nothing.
void TKXElement::ShowErrorCorner(bool show) {
    if (show && errorCorner_ == nullptr) {
        errorCorner_ = new TErrorCorner(this);
    }
    if (errorCorner_ != nullptr) {
        errorCorner_->setVisible(show);
        if (show) {
            errorCorner_->raise();  // above the element's own controls
        }
    }
}

void TKXElement::CreateEditComp() {
    if (FEditComp == nullptr && !IsSubElement) {
        FEditComp = new TEditComp(*this);
    }
}

// The copy lands on the sheet current now, which may differ from this element's, and has an Id of
// its own. It is moved to 0, 0 only after ValueCopy, since a copied position would overwrite that.
// Returns null without a class; without a section the copy keeps its initial values.
TKXElement* TKXElement::CloneByFileSet() {
    if (class_ == nullptr) {
        return nullptr;
    }
    TKXElement* copy = class_->Create();
    if (TFLSet* set = FileSet()) {
        set->ValueCopy(*copy, *this);
    }
    copy->SetLeft(0);
    copy->SetTop(0);
    copy->RefreshEditComp();
    return copy;
}

// Returning true drops the repaint request. The ancestor test must precede mapTo, which requires
// the content to be an ancestor. Mapping makes nested elements comparable: a sub-element at 10, 5
// in a main element at 300, 200 is tested at 310, 205.
bool TKXElement::event(QEvent* event) {
    // A repaint asked for by showing, outside the visible part: see TSheet::OutsideView.
    if (event->type() == QEvent::UpdateLater && sheet_ != nullptr &&
        sheet_->Content()->isAncestorOf(this) &&
        sheet_->OutsideView(QRect(mapTo(sheet_->Content(), QPoint()), size()))) {
        return true;
    }
    return QWidget::event(event);
}

void TKXElement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter);
}

void TKXElement::PaintFrame(QPainter& painter) const {
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), ToQColor(FBckGndColor));
    if (FFrameWidth <= 0) {
        return;
    }
    // A rectangle pen of FrameWidth with mitred joins whose outer edge is the element's
    // border: four bands along the edges.
    const int fw = FFrameWidth;
    const QColor pen = ToQColor(penColor_);
    // For 200 by 80 with a width of 6 the bands cover rows 0 to 5 and 74 to 79, and columns 0 to 5
    // and 194 to 199. The corners are filled twice in the same colour.
    painter.fillRect(0, 0, w, fw, pen);
    painter.fillRect(0, h - fw, w, fw, pen);
    painter.fillRect(0, 0, fw, h, pen);
    painter.fillRect(w - fw, 0, fw, h, pen);
}

// Catches size changes that do not come through SetBounds.
void TKXElement::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resizeHandler_) {
        PanelResize();
    }
}

void ShowCompileStateAll() {
    Workspace& ws = WS();
    if (!ws.ShowCompileStateOption || ws.Connected() || ws.Edit.EditMode) {
        return;
    }
    ws.CompileStateShown = true;
    ws.ForEachKXElement([](TKXElement& element) {
        element.ShowCompileState();
        // An element hidden in run mode has to be visible for its frame colour to be seen.
        // Sub-elements are left out because they appear and vanish with their main element.
        if (element.HideInRun && !element.IsSubElement) {
            element.setVisible(true);
        }
    });
}

void HideCompileStateAll() {
    Workspace& ws = WS();
    // Without this test a call with no states shown would hide the HideInRun elements, for
    // instance during edit mode.
    if (!ws.CompileStateShown) {
        return;
    }
    ws.CompileStateShown = false;
    ws.ForEachKXElement([](TKXElement& element) {
        element.HideCompileState();
        if (element.HideInRun && !element.IsSubElement) {
            element.setVisible(false);
        }
    });
}

void SetInRunElementsVisible(bool visible) {
    WS().ForEachKXElement([visible](TKXElement& element) {
        if (element.HideInRun && !element.IsSubElement) {
            element.setVisible(visible);
        }
    });
}

void ResetAllValues() {
    // Sub-elements are not filtered out here, as each has an InitValue of its own.
    WS().ForEachKXElement([](TKXElement& element) { element.ResetValue(); });
}

}  // namespace melvort
