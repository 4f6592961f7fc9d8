/*
 * A horizontal gauge element: a TAnalogDisp child draws the scale, and this class adds a caption
 * above it and a row of numbers below. When a change affects the texts, UpdateCaption measures
 * both text rows, PanelResize shares out the height and PlaceScaleNumbers writes the numbers.
 * Spacing, thicknesses and colours are kept by the scale alone and read back from it, while range,
 * decimals and caption switches are kept here. DeclareProperties binds the getters and setters to
 * panel rows and keys.
 */
#include "AnalogDisp.h"

#include <QCoreApplication>
#include <QLabel>
#include <algorithm>

#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "elements/Workspace.h"
#include "instruments/AnalogScale.h"
#include "instruments/Caption.h"
#include "instruments/CaptionGroup.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// A source text, worded when it is said.
constexpr const char* kEqualEnds = QT_TRANSLATE_NOOP(
    "melvort::TKXAnalogDisp",
    "Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.");

// The parent owns the label. It stays hidden until ShowLabelAt has given it a text and a place.
QLabel* NewScaleLabel(QWidget* parent, int top) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->move(0, top);
    label->hide();
    return label;
}

}  // namespace

TKXAnalogDisp::TKXAnalogDisp() : TKXElement(kNumericInput, QSize(200, 40)) {
    scale_ = new TAnalogDisp(this);
    scale_->move(0, 0);
    scale_->show();
    caption_ = CreateCaptionLabel(this);
    // The first label must exist before UpdateCaption runs, which takes the font for the row
    // height from labels_.front(). RebuildScaleLabels adds the others later.
    labels_.push_back(NewScaleLabel(this, 0));
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    InDisplayList = true;
    RebuildScaleLabels();
    UpdateCaption();
}

// A value that is not numeric leaves the scale at the last number it was given; the change mark is
// cleared either way.
void TKXAnalogDisp::UpdateDisplay() {
    SetChanged(false);
    if (IsNumeric()) {
        scale_->SetValue(Value());
    }
}

void TKXAnalogDisp::ResetValue() {
    // The qualified call goes straight to the core class, past any override of SetValue in
    // between.
    TKXElementCore::SetValue(0.0);
    UpdateDisplay();
}

void TKXAnalogDisp::UpdateCaption() {
    const TCaptionParts parts{GetDenom(), FUnit, Source, FShowName, FShowUnit, FShowSource};
    captionHeight_ = ApplyCaption(caption_, HasCaption(parts), Q(CaptionText(parts)));
    // With labelling off the row height is 0, and PanelResize then leaves that space to the scale.
    labelRowHeight_ = FScaleLabeling ? WS().TextMeasure.TextHeight(labels_.front()->font()) : 0;
    PanelResize();
}

void TKXAnalogDisp::SourceChanged() {
    UpdateCaption();
}

// Shares the height between caption, scale and number row, from top to bottom. With height 100,
// frame 2, caption 15 and number row 14, the scale starts at 2 + 15 + 5 = 22 and gets 96 - 20 - 14
// = 62 pixels; the numbers start at 84 and end at 98, just above the lower frame.
void TKXAnalogDisp::PanelResize() {
    const int fw = GetFrameWidth();
    const int scaleTop = captionHeight_ == 0 ? fw : fw + captionHeight_ + 5;
    int a = height() - 2 * fw;
    if (captionHeight_ != 0) {
        a -= captionHeight_ + 5;
    }
    if (labelRowHeight_ > 0) {
        a -= labelRowHeight_;
        labelRowTop_ = scaleTop + a;
    }
    // A very small gauge leaves the scale no room; it then has none rather than less.
    scale_->setGeometry(fw, scaleTop, std::max(0, width() - 2 * fw), std::max(0, a));
    PlaceCaptionLabel(caption_, width(), fw);
    // Must come last, because the numbers use the labelRowTop_ computed above.
    PlaceScaleNumbers();
}

TKXElement* TKXAnalogDisp::Clone() {
    return CloneByFileSet();
}

// Leaves one label per main tick: a spacing of 4 has 5 ticks and so 5 labels. The first label is
// never deleted, since other methods read its font. New labels are hidden and empty, so the caller
// has to run PlaceScaleNumbers afterwards, directly or through UpdateCaption.
void TKXAnalogDisp::RebuildScaleLabels() {
    while (labels_.size() > 1) {
        delete labels_.back();
        labels_.pop_back();
    }
    const int count = scale_->Spacing() + 1;
    for (int i = 1; i < count; ++i) {
        labels_.push_back(NewScaleLabel(this, labelRowTop_));
    }
}

QString TKXAnalogDisp::NumberText(double value) const {
    return Q(FormatDecimals(FormatNumber(value), FDecimal, false));
}

void TKXAnalogDisp::ShowLabelAt(QLabel* label, const QString& text, int centreX, int width) {
    label->setText(text);
    label->setGeometry(centreX - width / 2, labelRowTop_, width,
                       WS().TextMeasure.TextHeight(label->font()));
    // With labelling off the label is still given its text and place but stays hidden.
    label->setVisible(FScaleLabeling);
}

// The numbers stand centred under their ticks. An inner number that would come closer than
// 5 pixels to the previous one is left out; the right end is always numbered unless only the
// left end fits, and takes the place of the last inner number when it does not fit itself.
void TKXAnalogDisp::PlaceScaleNumbers() {
    if (labels_.empty()) {
        return;
    }
    // The loop below skips numbers that do not fit; without hiding them all first, a skipped label
    // would go on showing its old number.
    for (QLabel* label : labels_) {
        label->hide();
    }
    const int fw = GetFrameWidth();
    const int inner = width() - 2 * fw;
    // The ticks run from 1/8 to 7/8 of the inner width. With width 200 and no frame, x0 is 25, the
    // right end 175 and span 150.
    const int x0 = fw + inner / 8;
    const int span = fw + (7 * inner) / 8 - x0;
    const QFont font = labels_.front()->font();
    const int spacing = scale_->Spacing();

    QString text = NumberText(FRange.Min());
    int w = WS().TextMeasure.TextWidth(text, font);
    ShowLabelAt(labels_.front(), text, x0, w);

    const double step = (FRange.Max() - FRange.Min()) / spacing;
    double v = FRange.Min();
    int x = x0;
    int previousX = x0;
    int previousWidth = w;
    size_t lastPlaced = 0;
    for (size_t i = 1; i < labels_.size(); ++i) {
        v += step;
        // Multiplying before dividing keeps rounding errors from adding up and puts the last tick
        // exactly at x0 + span. With span 150, spacing 4 and x0 25 the ticks are at 62, 100, 137
        // and 175.
        x = (static_cast<int>(i) * span) / spacing + x0;
        text = NumberText(v);
        w = WS().TextMeasure.TextWidth(text, font);
        // Compares half of both widths plus 5 pixels with the distance of the centres. Two numbers
        // 30 wide need more than 35, so they fit at 37; two that are 32 wide need more than 37 and
        // do not.
        if ((previousWidth + w + 10) / 2 < x - previousX) {
            ShowLabelAt(labels_[i], text, x, w);
            previousX = x;
            previousWidth = w;
            lastPlaced = i;
        }
    }
    const size_t last = labels_.size() - 1;
    // After the loop, text, x and w still belong to the right end. With ticks at 25, 75, 125 and
    // 175 and numbers 60 wide, more than 65 is needed: 75 is skipped, 125 is placed, 175 does not
    // fit, so 125 gives way to 175. If lastPlaced is 0, the left end stands alone and stays.
    if (lastPlaced != last && lastPlaced != 0) {
        labels_[lastPlaced]->hide();
        ShowLabelAt(labels_[last], text, x, w);
    }
}

void TKXAnalogDisp::SetUnit(const std::string& unit) {
    FUnit = CutToChars(unit, MaxUnitLength);
    UpdateCaption();
    RefreshEditComp();
}

// Like the other caption switches, this can change the caption's height, so UpdateCaption lays out
// the whole gauge again.
void TKXAnalogDisp::SetShowName(bool show) {
    FShowName = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXAnalogDisp::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXAnalogDisp::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXAnalogDisp::SetScaleLabeling(bool show) {
    FScaleLabeling = show;
    // Comes before UpdateCaption, whose PanelResize places and shows the new labels.
    RebuildScaleLabels();
    UpdateCaption();
    RefreshEditComp();
}

void TKXAnalogDisp::SetDecimal(int32_t decimal) {
    FDecimal = decimal;
    // The decimals change the width of the numbers and so which of them fit; UpdateCaption reaches
    // PlaceScaleNumbers through PanelResize.
    UpdateCaption();
    RefreshEditComp();
}

// The new minimum is checked against the present maximum, so moving 0..100 to 100..200 minimum
// first meets equal ends. Outside the panel such a refusal is silent and FRange keeps what it
// holds for the maximum that may follow; in the panel the held value is dropped and the user is
// told.
void TKXAnalogDisp::SetMinScale(double value) {
    if (!FRange.SetMin(value)) {
        if (EditedInPanel(this)) {
            FRange.DropHeldMin();
            TellRefused(this, QCoreApplication::translate("melvort::TKXAnalogDisp", kEqualEnds));
        }
        return;
    }
    scale_->SetScale(FRange.Min(), FRange.Max());
    PlaceScaleNumbers();
    RefreshEditComp();
}

void TKXAnalogDisp::SetMaxScale(double value) {
    if (EditedInPanel(this)) {
        // A maximum typed in the panel must not be paired with a minimum still held from an
        // earlier call, so that one is dropped first.
        FRange.DropHeldMin();
    }
    if (!FRange.SetMax(value)) {
        TellRefused(this, QCoreApplication::translate("melvort::TKXAnalogDisp", kEqualEnds));
        return;
    }
    scale_->SetScale(FRange.Min(), FRange.Max());
    PlaceScaleNumbers();
    RefreshEditComp();
}

int32_t TKXAnalogDisp::GetSpacing() const {
    return scale_->Spacing();
}

void TKXAnalogDisp::SetSpacing(int32_t spacing) {
    // PlaceScaleNumbers divides by the spacing, so 0 must not reach the scale.
    if (spacing < 1 || spacing > MaxSpacing) {
        TellRefused(this, QCoreApplication::translate("melvort::TKXAnalogDisp",
                                                      "Die Teilung muss zwischen 1 und %1 liegen; "
                                                      "der bisherige Wert bleibt.")
                              .arg(MaxSpacing));
        return;
    }
    // The scale has to take the new spacing first, because RebuildScaleLabels reads the number of
    // labels from it. The row height depends only on the font, so no new layout is needed.
    scale_->SetSpacing(spacing);
    RebuildScaleLabels();
    PlaceScaleNumbers();
    RefreshEditComp();
}

int32_t TKXAnalogDisp::GetSubspacing() const {
    return scale_->Subspacing();
}

void TKXAnalogDisp::SetSubspacing(int32_t subspacing) {
    if (subspacing > MaxSubspacing) {
        TellRefused(this, QCoreApplication::translate("melvort::TKXAnalogDisp",
                                                      "Die Feinteilung darf höchstens %1 sein; "
                                                      "der bisherige Wert bleibt.")
                              .arg(MaxSubspacing));
        return;
    }
    // Numbers stand under the main ticks only, so finer ticks leave the labels as they are.
    scale_->SetSubspacing(subspacing);
    RefreshEditComp();
}

double TKXAnalogDisp::GetThickness() const {
    return scale_->Thickness();
}

void TKXAnalogDisp::SetThickness(double thickness) {
    scale_->SetThickness(thickness);
    RefreshEditComp();
}

double TKXAnalogDisp::GetSubThickness() const {
    return scale_->SubThickness();
}

void TKXAnalogDisp::SetSubThickness(double thickness) {
    scale_->SetSubThickness(thickness);
    RefreshEditComp();
}

TColor TKXAnalogDisp::GetScaleBckGndColor() const {
    return scale_->ScaleBckGndColor();
}

void TKXAnalogDisp::SetScaleBckGndColor(TColor color) {
    scale_->SetScaleBckGndColor(color);
    RefreshEditComp();
}

TColor TKXAnalogDisp::GetNeedleColor() const {
    return scale_->NeedleColor();
}

void TKXAnalogDisp::SetNeedleColor(TColor color) {
    scale_->SetNeedleColor(color);
    RefreshEditComp();
}

TColor TKXAnalogDisp::GetScaleColor() const {
    return scale_->ScaleColor();
}

void TKXAnalogDisp::SetScaleColor(TColor color) {
    scale_->SetScaleColor(color);
    RefreshEditComp();
}

// Rows are declared in the order of the calls, which the numbers given to the keys do not follow:
// background and scale background, 8 and 9, come after 10 and 11. When moving a row, keep its
// number and key name.
void TKXAnalogDisp::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXAnalogDisp");
    using C = TKXAnalogDisp;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Analoganzeige horizontal"));
    list.Line();
    TCaptionGroup::NameInputAndUnit<C>(0, 1).Declare(list);
    list.Line();
    list.Property(Bind<C>(&C::GetScaleLabeling, &C::SetScaleLabeling))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Skalenbeschriftung"),
                              QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Zeigen"))
        .Key<TFLEBool>(3, "scaleLabeling");
    list.Property(Bind<C>(&C::GetDecimal, &C::SetDecimal))
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Nachkommastellen"))
        .Key<TFLEInteger>(4, "decimal");
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    // In a row with two values, Key belongs to the first binding and KeyOf<1> to the second; both
    // share the number, here 5, and differ by name.
    list.Property(Bind<C>(&C::GetMinScale, &C::SetMinScale),
                  Bind<C>(&C::GetMaxScale, &C::SetMaxScale))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Skalenbereich"),
                           QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Max"))
        .Key<TFLEReal>(5, "minScale")
        .KeyOf<1, TFLEReal>(5, "maxScale");
    list.Line();
    list.Property(Bind<C>(&C::GetSpacing, &C::SetSpacing),
                  Bind<C>(&C::GetSubspacing, &C::SetSubspacing))
        .Row<TEEEIntDoppel>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Teilung"),
                            QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Feinteilung"))
        .Key<TFLEInteger>(6, "spacing")
        .KeyOf<1, TFLEInteger>(6, "subspacing");
    list.Property(Bind<C>(&C::GetThickness, &C::SetThickness),
                  Bind<C>(&C::GetSubThickness, &C::SetSubThickness))
        .Row<TEEERealDoppel>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Skalenstärke"),
                             QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Fein"))
        .Key<TFLEReal>(7, "thickness")
        .KeyOf<1, TFLEReal>(7, "subThickness");
    list.Line();
    list.Property(Bind<C>(&C::GetNeedleColor, &C::SetNeedleColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Zeigerfarbe"))
        .Key<TFLEColor>(10, "needleColor");
    list.Property(Bind<C>(&C::GetScaleColor, &C::SetScaleColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Skalenfarbe"))
        .Key<TFLEColor>(11, "scaleColor");
    DeclareBackground(list, 8);
    list.Property(Bind<C>(&C::GetScaleBckGndColor, &C::SetScaleBckGndColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp", "Skalenhintergrund"))
        .Key<TFLEColor>(9, "scaleBckGndColor");
    DeclareFrame(list, 12);
    list.Line();
    list.Description(
        140, QT_TRANSLATE_NOOP("melvort::TKXAnalogDisp",
                               "Zeigt Zahlenwert, der sich aus der in Eingang definierten "
                               "Berechnungsvorschrift bestimmt, auf einer Analogskala an. "
                               "Eingangswerte müssen als Zahlenwert (\"F\") formatiert sein \n"
                               "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12;\" zur Darstellung "
                               "des Wertes \"12\" auf der Skala."));
    list.Line();
}

}  // namespace melvort
