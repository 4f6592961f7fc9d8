/*
 * Shows a number as a bar between two scale ends and turns a released bar position into a command
 * for an output channel. Received values enter through SetValue and reach the bar in
 * UpdateDisplay; outgoing ones start at the bar's release callback and pass through SendPosition
 * to the terminal. FRange converts between value and bar fraction in both directions. The layout
 * rests on shared sizes: UpdateCaption sets the caption height, PlaceScaleNumbers the mark sizes,
 * and PanelResize derives the bar's rectangle from them. Toggling the caption line or the numbers,
 * or turning the bar, resizes the whole element through Reshape.
 */
#include "Bargraph.h"

#include <QCoreApplication>
#include <QLabel>
#include <algorithm>

#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/Workspace.h"
#include "instruments/Anim.h"
#include "instruments/BarControl.h"
#include "instruments/Caption.h"
#include "instruments/CaptionGroup.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Send indicator states.
constexpr int kSent = 1;
// Covers two cases in SendPosition: there is no connection, or Send leaves `sent` false.
constexpr int kNotSent = 2;
// Set only while connected, when the output part has not compiled.
constexpr int kNoOutput = 3;

// The gap between the caption and the bar.
constexpr int kCaptionGap = 5;

// A source text, worded when it is said.
constexpr const char* kEqualEnds = QT_TRANSLATE_NOOP(
    "melvort::TKXBargraph",
    "Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.");

// The label is owned by `parent` through Qt's parent relation. Plain text keeps a unit such as
// "<b>" from being read as markup. It starts hidden at the origin because PlaceScaleNumbers later
// sets its text, place and visibility.
QLabel* NewMarkLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->move(0, 0);
    label->hide();
    return label;
}

}  // namespace

// The bar, the caption and both number labels must exist before PanelResize runs, since it
// dereferences them. The closing UpdateCaption measures the texts and lays the element out once
// more.
TKXBargraph::TKXBargraph() : TKXElement(kNumericInput, QSize(50, 100)) {
    output_ = new TKXElement(this);
    output_->InputKind = kOutput;
    SetBckGndColor(Rgb(166, 166, 166));
    bar_ = new TBargraph(this);
    bar_->SetBckGndColor(Rgb(112, 112, 112));
    bar_->SetLightColor(Rgb(255, 128, 0));
    bar_->SetDarkColor(Rgb(233, 233, 233));
    // Reads the range and the value at the time of the call, so a repaint after a change of the
    // scale ends already uses the new ones.
    bar_->ShownFraction = [this] { return FRange.Fraction(Value()); };
    bar_->OnRelease = [this] { SendPosition(); };
    bar_->show();
    caption_ = CreateCaptionLabel(this);
    minLabel_ = NewMarkLabel(this, Qt::AlignLeft);
    maxLabel_ = NewMarkLabel(this, Qt::AlignRight);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    InDisplayList = true;
    UpdateCaption();
}

void TKXBargraph::SetValue(double value) {
    // In output-only mode a received value is dropped before the base class sees it, so it cannot
    // replace the value the user dragged to.
    if (GetMode() == ModeOutput) {
        return;
    }
    TKXElement::SetValue(value);
}

void TKXBargraph::UpdateDisplay() {
    // The flag is cleared before the value is read. A change flagged while the bar is being set
    // then stays flagged instead of being wiped out afterwards.
    SetChanged(false);
    if (IsNumeric()) {
        bar_->SetPosition(FRange.Fraction(Value()));
    }
}

void TKXBargraph::ResetValue() {
    // Calls the core setter directly, past the mode check in SetValue above, so a reset also takes
    // effect in output-only mode.
    TKXElementCore::SetValue(0.0);
    UpdateDisplay();
}

void TKXBargraph::UpdateCaption() {
    // The fixed false is ShowUnit: here the unit follows the scale numbers instead of standing in
    // the caption. Whether there is a caption line therefore depends on name and input expression
    // alone.
    const TCaptionParts parts{GetDenom(), FUnit, Source, FShowName, false, FShowSource};
    captionHeight_ = ApplyCaption(caption_, HasCaption(parts), Q(CaptionText(parts)));
    // Must come before PanelResize, which subtracts the mark sizes computed here from the bar.
    // PanelResize then calls it again to put the labels beside the bar's new rectangle.
    PlaceScaleNumbers();
    PanelResize();
}

void TKXBargraph::SourceChanged() {
    UpdateCaption();
}

int TKXBargraph::CaptionSpace() const {
    return captionHeight_ > 0 ? captionHeight_ + kCaptionGap : 0;
}

// Gives the bar what frame, caption and numbers leave over. A vertical bar loses width to the
// numbers, a horizontal one height. For a vertical bar in a 50 x 100 element with frame 2, caption
// height 14 and mark width 24, the bar starts at y = 2 + 19 = 21 and measures 22 x 77. Sizes are
// held at 0 or more, as a small element would make them negative.
void TKXBargraph::PanelResize() {
    const int fw = GetFrameWidth();
    const int barTop = fw + CaptionSpace();
    PlaceCaptionLabel(caption_, width(), fw);
    const int barWidth = width() - 2 * fw - (bar_->Vertical() ? markWidth_ : 0);
    const int barHeight = height() - barTop - fw - (bar_->Vertical() ? 0 : markHeight_);
    bar_->setGeometry(fw, barTop, std::max(0, barWidth), std::max(0, barHeight));
    PlaceScaleNumbers();
}

void TKXBargraph::PlaceScaleNumbers() {
    const std::string unit = FShowUnit ? FUnit : std::string();
    minLabel_->setText(Q(FormatNumber(FRange.Min()) + unit));
    maxLabel_->setText(Q(FormatNumber(FRange.Max()) + unit));
    const TTextMeasure& measure = WS().TextMeasure;
    const int minWidth = measure.TextWidth(minLabel_->text(), minLabel_->font());
    const int maxWidth = measure.TextWidth(maxLabel_->text(), maxLabel_->font());
    const int minHeight = measure.TextHeight(minLabel_->font());
    const int maxHeight = measure.TextHeight(maxLabel_->font());
    // The needed sizes are computed even while the numbers are hidden, because SetShowMarks must
    // know how far to grow the element before they appear. Of the 6 extra pixels, 2 separate a
    // vertical bar from its numbers and 4 remain to their right.
    markWidthNeeded_ = std::max(minWidth, maxWidth) + 6;
    markHeightNeeded_ = minHeight;
    // Zero mark sizes hand the space back to the bar at the next PanelResize.
    if (!FShowMarks) {
        markWidth_ = 0;
        markHeight_ = 0;
        minLabel_->hide();
        maxLabel_->hide();
        return;
    }
    markWidth_ = markWidthNeeded_;
    markHeight_ = markHeightNeeded_;
    const int fw = GetFrameWidth();
    const int mx = bar_->MarginX();
    const int my = bar_->MarginY();
    // Beside a vertical bar the maximum stands at the top and the minimum at the bottom, each
    // moved 4 pixels outwards past the bar's margin.
    if (bar_->Vertical()) {
        const int left = bar_->width() + fw + 2;
        minLabel_->setGeometry(left, height() - fw - my - maxHeight + 4, minWidth, minHeight);
        maxLabel_->setGeometry(left, bar_->y() + my - 4, maxWidth, maxHeight);
        minLabel_->show();
        // If both numbers do not fit, the maximum gives way and the minimum stays. With margin 5
        // and text height 14, a bar 77 high leaves 77 - 10 - 28 - 2 = 37 and shows both; one 38
        // high gives -2 and hides the maximum.
        maxLabel_->setVisible(bar_->height() - 2 * my - 2 * minHeight - 2 >= 0);
    } else {
        const int top = bar_->y() + bar_->height();
        minLabel_->setGeometry(mx + fw, top, minWidth, minHeight);
        maxLabel_->setGeometry(width() - fw - mx - maxWidth, top, maxWidth, maxHeight);
        minLabel_->show();
        // The same rule along the width: with margin 5, frame 2 and numbers 12 and 24 wide, a
        // width of 100 leaves 46, while a width of 50 gives -4 and hides the maximum.
        maxLabel_->setVisible(width() - 2 * mx - 2 * fw - minWidth - maxWidth - 4 >= 0);
    }
}

TKXElement* TKXBargraph::Clone() {
    return CloneByFileSet();
}

// The size has to be set first, since UpdateCaption lays out the bar and the labels from the
// current width and height.
void TKXBargraph::Reshape(int w, int h) {
    SetSize(w, h);
    UpdateCaption();
    UpdateMarks();
    WS().Panel.ReloadValues();
    RefreshEditComp();
}

void TKXBargraph::SendPosition() {
    const double value = FRange.ValueAt(bar_->Position());
    // The value is stored before the connection is checked, so the element keeps the dragged value
    // even if nothing can be sent.
    StoreValue(value);
    int state = kNotSent;
    // Without a connection the state stays kNotSent, even if the output has not compiled either;
    // kNoOutput is reported only while connected.
    if (WS().Connected()) {
        if (!output_->CompiledOk) {
            state = kNoOutput;
        } else {
            const std::string command =
                ChannelCommand(output_->OutChannel, 'F', FormatNumber(value));
            bool sent = false;
            WS().Terminal->Send(output_->OutChannel, command, sent);
            state = sent ? kSent : kNotSent;
        }
    }
    TAnim::Start(this, state);
}

const std::string& TKXBargraph::GetOutSource() const {
    return output_->GetSource();
}

const std::string& TKXBargraph::GetOutError() const {
    return output_->CompileError;
}

void TKXBargraph::SetOutSource(const std::string& source) {
    output_->SetSource(source);
    SourceChanged();
    RefreshEditComp();
}

void TKXBargraph::SetUnit(const std::string& unit) {
    // The unit is cut to MaxUnitLength characters. It widens the scale numbers when shown, so the
    // layout is redone within the same element size and the bar gives up the space.
    FUnit = CutToChars(unit, MaxUnitLength);
    UpdateCaption();
    RefreshEditComp();
}

void TKXBargraph::SetShowName(bool show) {
    const bool changed = show != FShowName;
    FShowName = show;
    // If the input expression is already shown, the caption line exists either way and only its
    // text changes. A repeated call with the same flag also ends here, otherwise it would resize
    // the element a second time.
    if (!changed || FShowSource) {
        UpdateCaption();
        RefreshEditComp();
        return;
    }
    // The caption line comes or goes; the bar keeps its size.
    const int space = WS().TextMeasure.TextHeight(caption_->font()) + kCaptionGap;
    Reshape(width(), height() + (show ? space : -space));
}

void TKXBargraph::SetShowSource(bool show) {
    const bool changed = show != FShowSource;
    FShowSource = show;
    if (!changed || FShowName) {
        UpdateCaption();
        RefreshEditComp();
        return;
    }
    // This is the height ApplyCaption measures plus the gap from CaptionSpace, so the element
    // changes by exactly what the caption takes. With a text height of 14, an element 100 high
    // becomes 119, and 100 again when the line goes.
    const int space = WS().TextMeasure.TextHeight(caption_->font()) + kCaptionGap;
    Reshape(width(), height() + (show ? space : -space));
}

void TKXBargraph::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXBargraph::SetMode(int32_t mode) {
    // Relaxed order is enough because the receive thread needs just this number and no other data
    // published with it. The bar holds its own copy, so both must be set together.
    FMode.store(mode, std::memory_order_relaxed);
    bar_->Mode = mode;
    RefreshEditComp();
}

int32_t TKXBargraph::GetOrientation() const {
    return bar_->Vertical() ? 1 : 0;
}

// The bar turns by 90 degrees: its width becomes its height and the other way round; caption
// and numbers keep their sides.
void TKXBargraph::SetOrientation(int32_t orientation) {
    const bool vertical = orientation != 0;
    if (vertical == bar_->Vertical()) {
        RefreshEditComp();
        return;
    }
    // The bar's size is taken before the turn, because Reshape lays the bar out anew. Without
    // caption or numbers and with frame 2, a vertical 46 x 96 bar in a 50 x 100 element leads to
    // an element of 100 x 50 holding a 96 x 46 bar.
    const int fw = GetFrameWidth();
    const int c = CaptionSpace();
    const int b = bar_->width();
    const int h = bar_->height();
    bar_->SetVertical(vertical);
    // PlaceScaleNumbers keeps both mark sizes up to date whatever the orientation, so the one for
    // the new direction is ready here. It is 0 while the numbers are hidden.
    if (vertical) {
        Reshape(2 * fw + h + markWidth_, 2 * fw + c + b);
    } else {
        Reshape(2 * fw + h, 2 * fw + c + b + markHeight_);
    }
}

void TKXBargraph::SetShowMarks(bool show) {
    if (show == FShowMarks) {
        RefreshEditComp();
        return;
    }
    // Must be set before Reshape, which reaches PlaceScaleNumbers and decides there by this flag.
    FShowMarks = show;
    if (bar_->Vertical()) {
        // When showing, markWidth_ is still 0, so the growth comes from the needed size; when
        // hiding, the size in use is taken off. With 30 needed, a width of 50 becomes 80 and then
        // 50 again.
        Reshape(width() + (show ? markWidthNeeded_ : -markWidth_), height());
    } else {
        Reshape(width(), height() + (show ? markHeightNeeded_ : -markHeight_));
    }
}

void TKXBargraph::SetMinScale(double value) {
    if (!FRange.SetMin(value)) {
        // Outside the panel the refusal is silent and the minimum stays held in FRange. Going from
        // 0..100 to 100..200, Min = 100 meets the old Max first, and only the SetMaxScale that
        // follows completes the pair.
        if (EditedInPanel(this)) {
            FRange.DropHeldMin();
            // The context must be the same string as in QT_TRANSLATE_NOOP for kEqualEnds, or the
            // lookup finds no translation and returns the German source text.
            TellRefused(this, QCoreApplication::translate("melvort::TKXBargraph", kEqualEnds));
        }
        return;
    }
    PlaceScaleNumbers();
    PanelResize();
    bar_->update();
    RefreshEditComp();
}

void TKXBargraph::SetMaxScale(double value) {
    // An edit by hand changes this end alone, so a minimum still held from before is dropped first
    // and cannot take part in it.
    if (EditedInPanel(this)) {
        FRange.DropHeldMin();
    }
    if (!FRange.SetMax(value)) {
        TellRefused(this, QCoreApplication::translate("melvort::TKXBargraph", kEqualEnds));
        return;
    }
    // New ends can have longer numbers, such as 1000 after 100, so the marks are measured before
    // the bar gets the remaining space.
    PlaceScaleNumbers();
    PanelResize();
    // Needed because a change of the ends alone may leave the bar's rectangle as it was, and then
    // nothing else would ask for a repaint.
    bar_->update();
    RefreshEditComp();
}

int32_t TKXBargraph::GetStepQty() const {
    return bar_->StepQty();
}

void TKXBargraph::SetStepQty(int32_t count) {
    // Both limits are allowed: 1 and 1000 pass, 0 and 1001 are refused.
    if (count < 1 || count > MaxStepQty) {
        TellRefused(this, QCoreApplication::translate(
                              "melvort::TKXBargraph",
                              "Die Anzahl Stufen muss zwischen 1 und %1 liegen; der bisherige "
                              "Wert bleibt.")
                              .arg(MaxStepQty));
        return;
    }
    bar_->SetStepQty(count);
    RefreshEditComp();
}

int32_t TKXBargraph::GetStepClearance() const {
    return bar_->StepGap();
}

void TKXBargraph::SetStepClearance(int32_t gap) {
    bar_->SetStepGap(gap);
    RefreshEditComp();
}

int32_t TKXBargraph::GetMarginX() const {
    return bar_->MarginX();
}

void TKXBargraph::SetMarginX(int32_t margin) {
    // The bar takes both margins at once, so the other one is read back and passed on unchanged.
    bar_->SetMargins(margin, bar_->MarginY());
    RefreshEditComp();
}

int32_t TKXBargraph::GetMarginY() const {
    return bar_->MarginY();
}

void TKXBargraph::SetMarginY(int32_t margin) {
    bar_->SetMargins(bar_->MarginX(), margin);
    RefreshEditComp();
}

bool TKXBargraph::GetEffectA() const {
    return bar_->EffectA();
}

void TKXBargraph::SetEffectA(bool on) {
    bar_->SetEffectA(on);
    RefreshEditComp();
}

bool TKXBargraph::GetEffectB() const {
    return bar_->EffectB();
}

void TKXBargraph::SetEffectB(bool on) {
    bar_->SetEffectB(on);
    RefreshEditComp();
}

TColor TKXBargraph::GetScaleBckGndColor() const {
    return bar_->BckGndColor();
}

void TKXBargraph::SetScaleBckGndColor(TColor color) {
    bar_->SetBckGndColor(color);
    RefreshEditComp();
}

TColor TKXBargraph::GetLightColor() const {
    return bar_->LightColor();
}

void TKXBargraph::SetLightColor(TColor color) {
    bar_->SetLightColor(color);
    RefreshEditComp();
}

TColor TKXBargraph::GetDarkColor() const {
    return bar_->DarkColor();
}

void TKXBargraph::SetDarkColor(TColor color) {
    bar_->SetDarkColor(color);
    RefreshEditComp();
}

void TKXBargraph::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXBargraph");
    using C = TKXBargraph;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Balkenanzeige"));
    list.Line();
    TCaptionGroup caption = TCaptionGroup::NameInputAndUnit<C>(0, 1);
    // The element has two expressions, so the input's key is named apart from the "outSource" key
    // below.
    caption.SourceKey = "inSource";
    caption.DeclareName(list);
    caption.DeclareInput(list);
    list.Property(Bind<C>(&C::GetOutSource, &C::SetOutSource))
        .Row<TEEEAusgang>()
        .Key<TFLEString>(0, "outSource")
        .OnRow<TEEEAusgang>([](TEEEAusgang& row) {
            // The cast is to a reference, so an object of another class would throw std::bad_cast
            // instead of giving a null pointer.
            row.Error = [](TFileObject& object) { return dynamic_cast<C&>(object).GetOutError(); };
        });
    caption.DeclareUnit(list);
    list.Line();
    // The labels and the file words must keep the order of ModeInput 0, ModeOutput 1 and ModeInOut
    // 2, as the value serves as the index into both lists.
    list.Property(Bind<C>(&C::GetMode, &C::SetMode))
        .Row<TEEEAuswahlbox>(
            QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Modus"),
            TSourceList{QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Eingang"),
                        QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Ausgang"),
                        QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Ein- und Ausgang")})
        .Key<TFLEEnum>(2, "mode", std::vector<std::string>{"in", "out", "inOut"});
    list.Property(Bind<C>(&C::GetOrientation, &C::SetOrientation))
        .Row<TEEEAuswahlbox>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Ausrichtung"),
                             TSourceList{QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Horizontal"),
                                         QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Vertikal")})
        .Key<TFLEEnum>(3, "orientation", std::vector<std::string>{"horz", "vert"});
    list.Line();
    DeclareBounds(list, 5);
    list.Line();
    list.Property(Bind<C>(&C::GetShowMarks, &C::SetShowMarks))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Skalenbeschriftung"),
                              QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Zeigen"))
        .Key<TFLEBool>(4, "showMarks");
    list.Line();
    // One row edits both ends: Key belongs to the first binding, KeyOf<1> to the second.
    list.Property(Bind<C>(&C::GetMinScale, &C::SetMinScale),
                  Bind<C>(&C::GetMaxScale, &C::SetMaxScale))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Skalenbereich"),
                           QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Max"))
        .Key<TFLEReal>(6, "minScale")
        .KeyOf<1, TFLEReal>(6, "maxScale");
    list.Line();
    list.Property(Bind<C>(&C::GetStepQty, &C::SetStepQty))
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Anzahl Stufen"))
        .Key<TFLEInteger>(7, "stepQty");
    list.Property(Bind<C>(&C::GetStepClearance, &C::SetStepClearance))
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Stufenabstand"))
        .Key<TFLEInteger>(8, "stepClearance");
    list.Property(Bind<C>(&C::GetMarginX, &C::SetMarginX), Bind<C>(&C::GetMarginY, &C::SetMarginY))
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Randabstand"),
                          QT_TRANSLATE_NOOP("melvort::TKXBargraph", "X="),
                          QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Y="))
        .KeyOfAll<TFLEIntXY>(9, "clearance");
    list.Line();
    list.Property(Bind<C>(&C::GetEffectA, &C::SetEffectA))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Leuchteffekt"),
                              QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Leuchtfarbe"))
        .Key<TFLEBool>(10, "effectA");
    list.Property(Bind<C>(&C::GetEffectB, &C::SetEffectB))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Leuchteffekt"),
                              QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Schattenfarbe"))
        .Key<TFLEBool>(11, "effectB");
    list.Line();
    // The key numbers do not follow the order of the rows: 14 and 15 stand before 13 and 12 here.
    // Moving a row is no reason to renumber it.
    list.Property(Bind<C>(&C::GetLightColor, &C::SetLightColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Leuchtfarbe"))
        .Key<TFLEColor>(14, "lightColor");
    list.Property(Bind<C>(&C::GetDarkColor, &C::SetDarkColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Schattenfarbe"))
        .Key<TFLEColor>(15, "darkColor");
    list.Property(Bind<C>(&C::GetScaleBckGndColor, &C::SetScaleBckGndColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXBargraph", "Balkenhintergrund"))
        .Key<TFLEColor>(13, "scaleBckGndColor");
    DeclareBackground(list, 12);
    DeclareFrame(list, 16);
    list.Line();
    list.Description(
        140, QT_TRANSLATE_NOOP("melvort::TKXBargraph",
                               "Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe "
                               "verwendet werden (entsprechend Modus einstellen). Bei Verwendung "
                               "als Ausgabe wird der Wert bei Loslassen der Maustaste gesendet.\n"
                               "Dieses Instrument verarbeitet und sendet als Zahlenwert (\"F\") "
                               "formatierte Werte. "));
    list.Line();
}

}  // namespace melvort
