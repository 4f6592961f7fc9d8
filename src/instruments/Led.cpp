/*
 * Turns a number into the colour of a lamp and paints it. A value goes through SetValue to
 * ApplyColorOfValue, which looks up its colour in FColors, keeps it in lamp_ and asks for a
 * repaint; paintEvent then fills the lamp and lays the cached frame and caption over it. When a
 * value comes from another thread, the colour change is posted to the widget's own thread, and
 * applyQueued_ keeps such calls from piling up. Changes to the colours or their number send the
 * current value through SetValue again, so the lamp follows them.
 */
#include "Led.h"

#include <QPainter>
#include <QThread>
#include <algorithm>

#include "core/FileLoad.h"
#include "elements/ElementClass.h"
#include "elements/UiPost.h"
#include "elements/Workspace.h"
#include "instruments/Caption.h"
#include "instruments/CaptionGroup.h"
#include "instruments/NumberedItems.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {

const std::array<TColor, 11>& TKXled::DefaultColors() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<TColor, 11> colors{
        Rgb(34, 17, 0),   Rgb(19, 241, 7),  Rgb(255, 0, 0),    Rgb(255, 255, 0),
        Rgb(255, 128, 0), Rgb(19, 84, 255), Rgb(255, 0, 128),  Rgb(0, 255, 255),
        Rgb(128, 128, 0), Rgb(0, 128, 0),   Rgb(245, 245, 245)};
    return colors;
}

TKXled::TKXled()
    : TKXElement(kNumericInput, QSize(50, 50)),
      FColors(DefaultColors()),
      lamp_(DefaultColors()[0]) {
    FFont = FromQFont(font(), CaptionColor);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    InDisplayList = false;
}

void TKXled::SetValue(double value) {
    // The value must be stored before the flag is swapped below, since a call already on its way
    // reads it back with Value().
    TKXElementCore::SetValue(value);
    if (QThread::currentThread() == thread()) {
        ApplyColorOfValue();
        return;
    }
    // One call on its way is enough: it shows the latest value when it runs. Both sides swap
    // the flag, so either the call on its way takes this value or this swap finds the flag
    // cleared and sends a new call.
    if (!applyQueued_.exchange(true, std::memory_order_acq_rel)) {
        PostToUserInterface(this, [this] { ApplyColorOfValue(); });
    }
}

void TKXled::ApplyColorOfValue() {
    // Cleared before reading the value, so a value stored after the read queues a new call.
    applyQueued_.exchange(false, std::memory_order_acq_rel);
    const TColor color = ColorForValue(Value());
    // Values that select the colour already shown cost no repaint, however often they arrive.
    if (color == lamp_) {
        return;
    }
    lamp_ = color;
    update(LampRect());
    if (WS().Edit.EditMode) {
        RefreshEditComp();
    }
}

TColor TKXled::ColorForValue(double value) const {
    // The index must lie within the eleven entries of FColors; a negative item number would turn
    // into a huge index in the cast.
    return FColors[static_cast<size_t>(ItemForValue(value, FColorQty))];
}

QRect TKXled::LampRect() const {
    // A negative frame width counts as none, and a frame too thick for the element leaves an empty
    // lamp. At 50 x 50 a frame of 2 gives 2, 2, 46 x 46; a frame of 30 gives a size of 0 x 0.
    const int fw = std::max(0, GetFrameWidth());
    return {fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw)};
}

void TKXled::SetBckGndColor(TColor color) {
    // Changes the shown colour but not FColors, so it lasts until ApplyColorOfValue next runs and
    // finds that the value selects another colour.
    lamp_ = color;
    update();
    RefreshEditComp();
}

void TKXled::UpdateCaption() {
    const TCaptionParts parts{GetDenom(), {}, Source, FShowDenom, false, FShowSource};
    caption_ = Q(NameSourceCaption(parts));
    update();
}

void TKXled::SourceChanged() {
    UpdateCaption();
}

void TKXled::PanelResize() {
    // The caption covers the lamp; both are painted from the size, so a repaint suffices.
    update();
}

TKXElement* TKXled::Clone() {
    return CloneByFileSet();
}

void TKXled::SetNightColor(TColor color) {
    SetColor(0, color);
}

TColor TKXled::GetLightColor() const {
    // With index 0 this reads the night colour, while SetLightColor ignores index 0 and so cannot
    // overwrite it.
    return Color(CurrentIndex());
}

void TKXled::SetLightColor(TColor color) {
    if (CurrentIndex() >= 1) {
        SetColor(CurrentIndex(), color);
    }
}

TColor TKXled::Color(int index) const {
    if (index < 0 || index > kMaxNumberedItems) {
        return 0;
    }
    return FColors[static_cast<size_t>(index)];
}

void TKXled::SetColor(int index, TColor color) {
    // FColors has eleven entries, so kMaxNumberedItems must not exceed 10 unless the array grows
    // with it.
    if (index < 0 || index > kMaxNumberedItems) {
        return;
    }
    FColors[static_cast<size_t>(index)] = color;
    // Selects the colour anew for the unchanged value: the lamp is repainted if the changed entry
    // is the one it shows, and otherwise the call ends at the colour comparison.
    SetValue(Value());
    RefreshEditComp();
}

int32_t TKXled::GetColorQty() const {
    return FColorQty;
}

void TKXled::SetColorQty(int32_t count) {
    count = ClampItemCount(count);
    if (count != FColorQty) {
        FColorQty = count;
        ApplyNumberedItems();
        // The same value may now select another colour.
        SetValue(Value());
    }
    // Also runs when the count stays the same, so an entry that was clamped back to the old count
    // is replaced by the count in force.
    RefreshEditComp();
}

void TKXled::ApplyNumberedItems() {
    // The rows and keys are reached through the class, not held by this LED, so they are set from
    // this LED's count; without a class there is nothing to set.
    if (Class() != nullptr) {
        ShowNumberedRows(Class()->Listing, FColorQty);
        EnableNumberedKeys(Class()->FileSet, "ledColor", FColorQty);
    }
}

void TKXled::SetShowDenom(bool show) {
    FShowDenom = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXled::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXled::SetFont(const TFontSpec& font) {
    // No cache needs clearing here: the font goes into the key that Overlay compares at the next
    // paint.
    FFont = font;
    update();
    RefreshEditComp();
}

const QPixmap& TKXled::Overlay() {
    const TFrameCaptionKey key = TFrameCaptionKey::Of(*this, caption_, FFont);
    // The null test forces the first drawing even if the new key happens to equal the initial one.
    if (key == overlayKey_ && !overlay_.isNull()) {
        return overlay_;
    }
    overlayKey_ = key;
    // The pixmap is sized in device pixels, and the ratio set on it lets the painting below use
    // widget coordinates. At ratio 2 an LED of 50 x 50 gets 100 x 100 pixels.
    overlay_ = QPixmap(size() * key.Ratio);
    overlay_.setDevicePixelRatio(key.Ratio);
    overlay_.fill(Qt::transparent);
    QPainter painter(&overlay_);
    const int fw = GetFrameWidth();
    if (fw > 0) {
        const QColor pen = ToQColor(PenColor());
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, fw, pen);
        painter.fillRect(0, h - fw, w, fw, pen);
        painter.fillRect(0, 0, fw, h, pen);
        painter.fillRect(w - fw, 0, fw, h, pen);
    }
    if (!caption_.isEmpty()) {
        painter.setFont(ToQFont(FFont));
        painter.setPen(ToQColor(FFont.Color));
        // Keeps a caption that is too long for the lamp from running over the frame.
        painter.setClipRect(LampRect());
        painter.drawText(LampRect(), Qt::AlignCenter, caption_);
    }
    return overlay_;
}

void TKXled::paintEvent(QPaintEvent*) {
    // An empty size would give Overlay a null pixmap, on which no painter can be opened.
    if (width() <= 0 || height() <= 0) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(LampRect(), ToQColor(lamp_));
    painter.drawPixmap(0, 0, Overlay());
}

void TKXled::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXled");
    using C = TKXled;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXled", "LED-Anzeige"));
    list.Line();
    TCaptionGroup::DenomAndInput<C>(0, 1).Declare(list);
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    // Lets the count's row and key bring the numbered rows and keys in line for the object they
    // are handed; the declaration is static and has no LED of its own.
    const TFollowItemCount follow = [](TFileObject& object) {
        static_cast<C&>(object).ApplyNumberedItems();
    };
    list.Property(Bind<C>(&C::GetColorQty, &C::SetColorQty))
        .Row<TItemCountRow>(QT_TRANSLATE_NOOP("melvort::TKXled", "Anzahl Farben"), follow)
        .Key<TItemCountKey>(3, "colorQty", follow);
    list.Property(Bind<C>(&C::GetNightColor, &C::SetNightColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXled", "Nachtfarbe (=0)"))
        .Key<TFLEColor>(4, "ledOff");
    // The ten light colours share one getter and setter, and Index tells them apart through
    // CurrentIndex(). Only number 1 starts visible and enabled, which matches the initial
    // FColorQty of 1; ApplyNumberedItems adjusts this later. The key names "ledColor1" to
    // "ledColor10" must keep the prefix used there.
    for (int i = 1; i <= kMaxNumberedItems; ++i) {
        list.Property(Bind<C>(&C::GetLightColor, &C::SetLightColor))
            .Row<TEEEFarbe>(
                TNumberedSource{QT_TRANSLATE_NOOP("melvort::TKXled", "Leuchtfarbe (=%1)"), i})
            .Key<TFLEColor>(5, "ledColor" + std::to_string(i))
            .Index(i)
            .OnRow([i](TEEEintrag& row) { row.setHidden(i >= 2); })
            .OnKey([i](TFLEintrag& key) { key.Enabled = i == 1; });
    }
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXled", "Schriftart"))
        .Key<TFLEFont>(6, "font");
    DeclareFrame(list, 7);
    list.Line();
    list.Description(
        200, QT_TRANSLATE_NOOP(
                 "melvort::TKXled",
                 "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben "
                 "eingestellt werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über "
                 "welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 "
                 "zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte "
                 "werden aufgerundet. Die Anzeige wird direkt übernommen und sollte daher nicht "
                 "übertrieben oft aktualisiert werden."));
    list.Line();
}

}  // namespace melvort
