/*
 * Shows a number as text beside an optional caption and repaints as little as it can.
 * UpdateDisplay formats the value, and a text that differs requests a repaint of the value area.
 * Painting then works from a cached image of frame and caption: the value is written straight into
 * its pixels where that is possible, and drawn over it with a painter otherwise. Setters do not
 * touch the cache; the next paint compares its key with the present state and rebuilds it if they
 * differ. The glyphs are fetched together with that image, so it has to be brought up to date
 * before the value is drawn.
 */
#include "NumericDisp.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "elements/Workspace.h"
#include "instruments/CaptionGroup.h"
#include "instruments/NumberGlyphs.h"
#include "instruments/TickPaint.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {

TKXNumericDisp::TKXNumericDisp() : TKXElement(kNumericInput, QSize(200, 50)) {
    // Set before PanelResize, which measures the caption in FFont.
    FFont = font();
    FFont.setPointSize(LabelFontSize);
    valueText_ = QStringLiteral("0,00");
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    StoreValue(0.0);
    InDisplayList = true;
    UpdateDisplay();
}

void TKXNumericDisp::UpdateDisplay() {
    // A string leaves the last number; Changed stays set, so every tick shows the value.
    if (!IsNumeric()) {
        return;
    }
    std::string text = FormatDecimals(FormatNumber(Value()), FDecimal, FFixedDecimal);
    // The unit follows the number directly; a space between them has to be part of FUnit.
    if (FShowUnit) {
        text += FUnit;
    }
    ShowValueText(Q(text));
}

// Only a text that differs is painted again, and during a tick with the others at once.
void TKXNumericDisp::ShowValueText(const QString& text) {
    if (text == valueText_) {
        return;
    }
    valueText_ = text;
    TTickPaint::Update(*this, valueRect_);
}

void TKXNumericDisp::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    // At the pixel ratio of what is painted on: the window's, or a grab's.
    const QImage& layer = StaticLayer(painter.paintEngine()->paintDevice()->devicePixelRatio());
    // Has to run between StaticLayer, which may replace the layer and the glyphs, and drawImage.
    // `layer` refers to static_ itself, so the value written here is in what is drawn below.
    const bool composed = ComposeValue();
    // Unscaled: the layer has the widget's size in device pixels.
    const qreal ratio = layer.devicePixelRatio();
    // The source rect counts in device pixels: at a ratio of 2, an area at (10, 5) of 30 x 20 is
    // copied from (20, 10) with 60 x 40.
    painter.drawImage(area.topLeft(), layer,
                      QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
    if (!composed && area.intersects(valueRect_)) {
        painter.setPen(FTextColor);
        glyphs_->DrawRightCentred(painter, FFont, valueRect_, valueText_);
    }
}

// Brings the value in the layer up to the shown text; false when the text is to be painted
// over the layer instead.
bool TKXNumericDisp::ComposeValue() {
    if (!composable_) {
        return false;
    }
    // A failed attempt is remembered as well: for the same text on the same layer composed_ stays
    // false and Compose is not tried again.
    if (composedCurrent_ && composedText_ == valueText_) {
        return composed_;
    }
    // Back to the bare background where the last value was written.
    uchar* bits = static_.bits();
    const qsizetype stride = static_.bytesPerLine();
    // An empty written_ has top 0 and bottom -1, so on a fresh layer the loop does nothing.
    // QRect's right and bottom are inclusive, hence the + 1: left 40 and right 59 fill 20 pixels.
    for (int y = written_.top(); y <= written_.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + written_.left(), line + written_.right() + 1, valueBackground_);
    }
    written_ = QRect();
    composed_ = glyphs_->Compose(static_, valueRect_, valueText_, FTextColor.rgba(),
                                 valueBackground_, written_);
    composedText_ = valueText_;
    composedCurrent_ = true;
    return composed_;
}

// The value can be written into the layer where the layer shows one colour under it.
bool TKXNumericDisp::ValueAreaPlain() {
    // Rounded outwards, so that pixels only partly under the value count too: at a ratio of 1.5, a
    // rect at (3, 3) of 11 x 5 becomes (4, 4) with 17 x 8. The part outside the layer is dropped
    // before its lines are read.
    const qreal ratio = static_.devicePixelRatio();
    const QRect device =
        QRectF(QPointF(valueRect_.topLeft()) * ratio, QSizeF(valueRect_.size()) * ratio)
            .toAlignedRect() &
        static_.rect();
    if (device.isEmpty() || static_.format() != QImage::Format_RGB32) {
        return false;
    }
    // One pixel serves as the reference for the rest. ComposeValue later erases old values with
    // this colour, so it must be taken while the layer holds no value.
    valueBackground_ = static_.pixel(device.topLeft());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(static_.constScanLine(y));
        if (std::any_of(line + device.left(), line + device.right() + 1,
                        [this](QRgb p) { return p != valueBackground_; })) {
            return false;
        }
    }
    return true;
}

// Has the same eight fields that StaticLayerCurrent compares one by one. An input added here must
// be compared there too, or the layer stays old when only that input changes.
TKXNumericDisp::TStaticKey TKXNumericDisp::StaticKey(qreal ratio) const {
    return {size(), GetBckGndColor(), PenColor(), GetFrameWidth(), FTextColor,
            FFont,  nameText_,        ratio};
}

// Compared in place at every paint: building a key would copy the font and the caption.
bool TKXNumericDisp::StaticLayerCurrent(qreal ratio) const {
    const TStaticKey& k = staticKey_;
    return !static_.isNull() && k.Size == size() && k.BckGnd == GetBckGndColor() &&
           k.Pen == PenColor() && k.FrameWidth == GetFrameWidth() && k.Ratio == ratio &&
           k.TextColor == FTextColor && k.Font == FFont && k.Name == nameText_;
}

const QImage& TKXNumericDisp::StaticLayer(qreal ratio) {
    if (StaticLayerCurrent(ratio)) {
        return static_;
    }
    staticKey_ = StaticKey(ratio);
    glyphs_ = TNumberGlyphs::For(FFont, *this);
    // At least 1 x 1 before scaling: an image of size 0 is null, and StaticLayerCurrent never
    // accepts a null one.
    static_ =
        QImage(std::max(1, width()) * ratio, std::max(1, height()) * ratio, QImage::Format_RGB32);
    static_.setDevicePixelRatio(ratio);
    // The frame covers the whole layer: without an alpha channel it is copied, not blended.
    static_.fill(Qt::white);
    QPainter painter(&static_);
    PaintFrame(painter);
    if (!nameText_.isEmpty()) {
        painter.setFont(FFont);
        painter.setPen(FTextColor);
        painter.drawText(nameRect_, Qt::AlignLeft | Qt::AlignVCenter, nameText_);
    }
    // Painting has to be finished before ValueAreaPlain reads the pixels. A caption that reaches
    // into the value area makes it return false, and the value is then painted over the layer.
    painter.end();
    composable_ = ValueAreaPlain();
    // The new layer shows no value yet, even if composedText_ equals the present text. written_
    // belongs to the old layer; kept, it would make ComposeValue fill pixels that may lie outside
    // a smaller one.
    composedCurrent_ = false;
    written_ = QRect();
    return static_;
}

void TKXNumericDisp::ResetValue() {
    StoreValue(0.0);
    UpdateDisplay();
}

void TKXNumericDisp::UpdateCaption() {
    std::string caption;
    if (FShowName && !GetDenom().empty()) {
        caption += GetDenom();
        caption += '=';
    }
    if (FShowSource && !Source.empty()) {
        caption += Source;
        caption += '=';
    }
    // With name "P1" and input "#5+1" both shown, the caption is "P1=#5+1=". Its width decides
    // where the value begins, so the rects are computed anew and the whole display is repainted,
    // not just the value.
    nameText_ = Q(caption);
    PanelResize();
    update();
}

void TKXNumericDisp::SourceChanged() {
    UpdateCaption();
}

void TKXNumericDisp::PanelResize() {
    const int fw = GetFrameWidth();
    const int h = std::max(0, height() - 2 * fw);
    // With 200 x 50, a frame of 2 and a caption 60 wide, the caption gets (2, 2) with 60 x 46 and
    // the value (62, 2) with 136 x 46. A caption wider than the display leaves the value a width
    // of 0.
    const int nameWidth = WS().TextMeasure.TextWidth(nameText_, FFont);
    nameRect_ = QRect(fw, fw, nameWidth, h);
    valueRect_ = QRect(fw + nameWidth, fw, std::max(0, width() - 2 * fw - nameWidth), h);
}

TKXElement* TKXNumericDisp::Clone() {
    return CloneByFileSet();
}

void TKXNumericDisp::SetDecimal(int32_t decimal) {
    FDecimal = decimal;
    SetValue(Value());
    UpdateDisplay();
    RefreshEditComp();
}

void TKXNumericDisp::SetFixedDecimal(bool fixed) {
    FFixedDecimal = fixed;
    UpdateDisplay();
    RefreshEditComp();
}

void TKXNumericDisp::SetUnit(const std::string& unit) {
    FUnit = CutToChars(unit, MaxUnitLength);
    UpdateDisplay();
    RefreshEditComp();
}

void TKXNumericDisp::SetShowName(bool show) {
    FShowName = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXNumericDisp::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

// The unit belongs to the value text and not to the caption, so the text is formatted again while
// both rects stay.
void TKXNumericDisp::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateDisplay();
    RefreshEditComp();
}

// A QFont has no colour, so the colour is kept apart in FTextColor; it is joined to the font here
// and split off again in SetFont.
TFontSpec TKXNumericDisp::GetFont() const {
    return FromQFont(FFont, FromQColor(FTextColor));
}

void TKXNumericDisp::SetFont(const TFontSpec& value) {
    FFont = ToQFont(value);
    FTextColor = ToQColor(value.Color);
    // The caption's width depends on the font. The update() is needed because the value text stays
    // the same, and ShowValueText would not repaint for it.
    PanelResize();
    update();
    RefreshEditComp();
}

void TKXNumericDisp::DeclareProperties(TPropertyList& list) {
    // QT_TRANSLATE_NOOP only marks a text and returns it unchanged, so the context is handed over
    // separately and has to match the one in the marks.
    list.SetTextContext("melvort::TKXNumericDisp");
    using C = TKXNumericDisp;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Numerische Digitalanzeige"));
    list.Line();
    TCaptionGroup::NameInputAndUnit<C>(0, 2).Declare(list);
    list.Line();
    DeclareBounds(list, 1);
    list.Line();
    list.Property(Bind<C>(&C::GetDecimal, &C::SetDecimal))
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Nachkommastellen"))
        .Key<TFLEInteger>(3, "decimal");
    list.Property(Bind<C>(&C::GetFixedDecimal, &C::SetFixedDecimal))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Feste Kommastellen"),
                              QString())
        .Key<TFLEBool>(4, "fixedDecimal");
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXNumericDisp", "Schriftart"))
        .Key<TFLEFont>(5, "font");
    DeclareBackgroundAndFrame(list, 6);
    list.Line();
    list.Description(
        140, QT_TRANSLATE_NOOP("melvort::TKXNumericDisp",
                               "Zeigt Zahlenwert numerisch an, der sich aus der in Eingang "
                               "definierten Berechnungsvorschrift bestimmt. Eingangswerte müssen "
                               "als Zahlenwert (\"F\") formatiert sein \n"
                               "Bsp: Eingang \"#5+1\" führt mit Befehl \"#5F12,3;\" zur Anzeige "
                               "\"13,3\""));
    list.Line();
}

}  // namespace melvort
