#include "Bargraph.h"

#include <QLabel>
#include <algorithm>

#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/ElementClass.h"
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
constexpr int kNotSent = 2;
constexpr int kNoOutput = 3;

// The gap between the caption and the bar.
constexpr int kCaptionGap = 5;

const QString kEqualEnds = QStringLiteral(
    "Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.");

QLabel* NewMarkLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->move(0, 0);
    label->hide();
    return label;
}

}  // namespace

void TKXBargraph::Register(TElementClasses& classes) {
    TElementClass& c = classes.Register(SectionName, QStringLiteral("Balken"));
    c.Create = [] { return new TKXBargraph(); };
    c.DeclareProperties(&TKXBargraph::DeclareProperties);
}

TKXBargraph::TKXBargraph() {
    InputKind = kNumericInput;
    SetClass(WS().Classes.Find(SectionName));
    FOutput = new TKXElement(this);
    FOutput->InputKind = kOutput;
    SetBckGndColor(Rgb(166, 166, 166));
    SetSize(50, 100);
    FBar = new TBargraph(this);
    FBar->SetBckGndColor(Rgb(112, 112, 112));
    FBar->SetLightColor(Rgb(255, 128, 0));
    FBar->SetDarkColor(Rgb(233, 233, 233));
    FBar->ShownFraction = [this] { return FRange.Fraction(Value()); };
    FBar->OnRelease = [this] { SendPosition(); };
    FBar->show();
    FCaption = CreateCaptionLabel(this);
    FMinLabel = NewMarkLabel(this, Qt::AlignLeft);
    FMaxLabel = NewMarkLabel(this, Qt::AlignRight);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    InDisplayList = true;
    UpdateCaption();
}

void TKXBargraph::SetValue(double value) {
    if (GetMode() == ModeOutput) {
        return;
    }
    TKXElement::SetValue(value);
}

void TKXBargraph::UpdateDisplay() {
    SetChanged(false);
    if (IsNumeric()) {
        FBar->SetPosition(FRange.Fraction(Value()));
    }
}

void TKXBargraph::ResetValue() {
    TKXElementCore::SetValue(0.0);
    UpdateDisplay();
}

void TKXBargraph::UpdateCaption() {
    const TCaptionParts parts{GetDenom(), FUnit, Source, FShowName, false, FShowSource};
    FCaptionHeight = ApplyCaption(FCaption, HasCaption(parts), Q(CaptionText(parts)));
    PlaceScaleNumbers();
    PanelResize();
}

void TKXBargraph::SourceChanged() {
    UpdateCaption();
}

int TKXBargraph::CaptionSpace() const {
    return FCaptionHeight > 0 ? FCaptionHeight + kCaptionGap : 0;
}

void TKXBargraph::PanelResize() {
    const int fw = GetFrameWidth();
    const int barTop = fw + CaptionSpace();
    PlaceCaptionLabel(FCaption, width(), fw);
    const int barWidth = width() - 2 * fw - (FBar->Vertical() ? FMarkWidth : 0);
    const int barHeight = height() - barTop - fw - (FBar->Vertical() ? 0 : FMarkHeight);
    FBar->setGeometry(fw, barTop, std::max(0, barWidth), std::max(0, barHeight));
    PlaceScaleNumbers();
}

void TKXBargraph::PlaceScaleNumbers() {
    const std::string unit = FShowUnit ? FUnit : std::string();
    FMinLabel->setText(Q(FormatNumber(FRange.Min()) + unit));
    FMaxLabel->setText(Q(FormatNumber(FRange.Max()) + unit));
    const TTextMeasure& measure = WS().TextMeasure;
    const int minWidth = measure.TextWidth(FMinLabel->text(), FMinLabel->font());
    const int maxWidth = measure.TextWidth(FMaxLabel->text(), FMaxLabel->font());
    const int minHeight = measure.TextHeight(FMinLabel->font());
    const int maxHeight = measure.TextHeight(FMaxLabel->font());
    FMarkWidthNeeded = std::max(minWidth, maxWidth) + 6;
    FMarkHeightNeeded = minHeight;
    if (!FShowMarks) {
        FMarkWidth = 0;
        FMarkHeight = 0;
        FMinLabel->hide();
        FMaxLabel->hide();
        return;
    }
    FMarkWidth = FMarkWidthNeeded;
    FMarkHeight = FMarkHeightNeeded;
    const int fw = GetFrameWidth();
    const int mx = FBar->MarginX();
    const int my = FBar->MarginY();
    if (FBar->Vertical()) {
        const int left = FBar->width() + fw + 2;
        FMinLabel->setGeometry(left, height() - fw - my - maxHeight + 4, minWidth, minHeight);
        FMaxLabel->setGeometry(left, FBar->y() + my - 4, maxWidth, maxHeight);
        FMinLabel->show();
        FMaxLabel->setVisible(FBar->height() - 2 * my - 2 * minHeight - 2 >= 0);
    } else {
        const int top = FBar->y() + FBar->height();
        FMinLabel->setGeometry(mx + fw, top, minWidth, minHeight);
        FMaxLabel->setGeometry(width() - fw - mx - maxWidth, top, maxWidth, maxHeight);
        FMinLabel->show();
        FMaxLabel->setVisible(width() - 2 * mx - 2 * fw - minWidth - maxWidth - 4 >= 0);
    }
}

TKXElement* TKXBargraph::Clone() {
    return CloneByFileSet();
}

void TKXBargraph::Reshape(int w, int h) {
    SetSize(w, h);
    UpdateCaption();
    UpdateMarks();
    TPropertyEditor::ReloadValues();
    RefreshEditComp();
}

void TKXBargraph::SendPosition() {
    const double value = FRange.ValueAt(FBar->Position());
    StoreValue(value);
    int state = kNotSent;
    if (WS().Connected()) {
        if (!FOutput->CompiledOk) {
            state = kNoOutput;
        } else {
            const std::string command =
                ChannelCommand(FOutput->OutChannel, 'F', FormatNumber(value));
            bool sent = false;
            WS().Terminal->Send(FOutput->OutChannel, command, sent);
            state = sent ? kSent : kNotSent;
        }
    }
    TAnim::Start(this, state);
}

const std::string& TKXBargraph::GetOutSource() const {
    return FOutput->GetSource();
}

const std::string& TKXBargraph::GetOutError() const {
    return FOutput->CompileError;
}

void TKXBargraph::SetOutSource(const std::string& source) {
    FOutput->SetSource(source);
    SourceChanged();
    RefreshEditComp();
}

void TKXBargraph::SetUnit(const std::string& unit) {
    FUnit = CutToChars(unit, MaxUnitLength);
    UpdateCaption();
    RefreshEditComp();
}

void TKXBargraph::SetShowName(bool show) {
    const bool changed = show != FShowName;
    FShowName = show;
    if (!changed || FShowSource) {
        UpdateCaption();
        RefreshEditComp();
        return;
    }
    // The caption line comes or goes; the bar keeps its size.
    const int space = WS().TextMeasure.TextHeight(FCaption->font()) + kCaptionGap;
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
    const int space = WS().TextMeasure.TextHeight(FCaption->font()) + kCaptionGap;
    Reshape(width(), height() + (show ? space : -space));
}

void TKXBargraph::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXBargraph::SetMode(int32_t mode) {
    FMode.store(mode, std::memory_order_relaxed);
    FBar->Mode = mode;
    RefreshEditComp();
}

int32_t TKXBargraph::GetOrientation() const {
    return FBar->Vertical() ? 1 : 0;
}

// The bar turns by 90 degrees: its width becomes its height and the other way round; caption
// and numbers keep their sides.
void TKXBargraph::SetOrientation(int32_t orientation) {
    const bool vertical = orientation != 0;
    if (vertical == FBar->Vertical()) {
        RefreshEditComp();
        return;
    }
    const int fw = GetFrameWidth();
    const int c = CaptionSpace();
    const int b = FBar->width();
    const int h = FBar->height();
    FBar->SetVertical(vertical);
    if (vertical) {
        Reshape(2 * fw + h + FMarkWidth, 2 * fw + c + b);
    } else {
        Reshape(2 * fw + h, 2 * fw + c + b + FMarkHeight);
    }
}

void TKXBargraph::SetShowMarks(bool show) {
    if (show == FShowMarks) {
        RefreshEditComp();
        return;
    }
    FShowMarks = show;
    if (FBar->Vertical()) {
        Reshape(width() + (show ? FMarkWidthNeeded : -FMarkWidth), height());
    } else {
        Reshape(width(), height() + (show ? FMarkHeightNeeded : -FMarkHeight));
    }
}

void TKXBargraph::SetMinScale(double value) {
    if (!FRange.SetMin(value)) {
        if (EditedInPanel(this)) {
            FRange.DropHeldMin();
            TellRefused(this, kEqualEnds);
        }
        return;
    }
    PlaceScaleNumbers();
    PanelResize();
    FBar->update();
    RefreshEditComp();
}

void TKXBargraph::SetMaxScale(double value) {
    if (EditedInPanel(this)) {
        FRange.DropHeldMin();
    }
    if (!FRange.SetMax(value)) {
        TellRefused(this, kEqualEnds);
        return;
    }
    PlaceScaleNumbers();
    PanelResize();
    FBar->update();
    RefreshEditComp();
}

int32_t TKXBargraph::GetStepQty() const {
    return FBar->StepQty();
}

void TKXBargraph::SetStepQty(int32_t count) {
    if (count < 1 || count > MaxStepQty) {
        TellRefused(this, QStringLiteral("Die Anzahl Stufen muss zwischen 1 und %1 liegen; der "
                                         "bisherige Wert bleibt.")
                              .arg(MaxStepQty));
        return;
    }
    FBar->SetStepQty(count);
    RefreshEditComp();
}

int32_t TKXBargraph::GetStepClearance() const {
    return FBar->StepGap();
}

void TKXBargraph::SetStepClearance(int32_t gap) {
    FBar->SetStepGap(gap);
    RefreshEditComp();
}

int32_t TKXBargraph::GetMarginX() const {
    return FBar->MarginX();
}

void TKXBargraph::SetMarginX(int32_t margin) {
    FBar->SetMargins(margin, FBar->MarginY());
    RefreshEditComp();
}

int32_t TKXBargraph::GetMarginY() const {
    return FBar->MarginY();
}

void TKXBargraph::SetMarginY(int32_t margin) {
    FBar->SetMargins(FBar->MarginX(), margin);
    RefreshEditComp();
}

bool TKXBargraph::GetEffectA() const {
    return FBar->EffectA();
}

void TKXBargraph::SetEffectA(bool on) {
    FBar->SetEffectA(on);
    RefreshEditComp();
}

bool TKXBargraph::GetEffectB() const {
    return FBar->EffectB();
}

void TKXBargraph::SetEffectB(bool on) {
    FBar->SetEffectB(on);
    RefreshEditComp();
}

TColor TKXBargraph::GetScaleBckGndColor() const {
    return FBar->BckGndColor();
}

void TKXBargraph::SetScaleBckGndColor(TColor color) {
    FBar->SetBckGndColor(color);
    RefreshEditComp();
}

TColor TKXBargraph::GetLightColor() const {
    return FBar->LightColor();
}

void TKXBargraph::SetLightColor(TColor color) {
    FBar->SetLightColor(color);
    RefreshEditComp();
}

TColor TKXBargraph::GetDarkColor() const {
    return FBar->DarkColor();
}

void TKXBargraph::SetDarkColor(TColor color) {
    FBar->SetDarkColor(color);
    RefreshEditComp();
}

void TKXBargraph::DeclareProperties(TPropertyList& list) {
    using C = TKXBargraph;
    list.Title(QStringLiteral("Balkenanzeige"));
    list.Line();
    const TCaptionGroup caption{.ShowName = Bind<C>(&C::GetShowName, &C::SetShowName),
                                .ShowSource = Bind<C>(&C::GetShowSource, &C::SetShowSource),
                                .Unit = Bind<C>(&C::GetUnit, &C::SetUnit),
                                .ShowUnit = Bind<C>(&C::GetShowUnit, &C::SetShowUnit),
                                .SourceKey = "inSource",
                                .TextsAt = 0,
                                .FlagsAt = 1};
    caption.DeclareName(list);
    caption.DeclareInput(list);
    list.Property(Bind<C>(&C::GetOutSource, &C::SetOutSource))
        .Row<TEEEAusgang>()
        .Key<TFLEString>(0, "outSource")
        .OnRow<TEEEAusgang>([](TEEEAusgang& row) {
            row.Error = [](TFileObject& object) { return dynamic_cast<C&>(object).GetOutError(); };
        });
    caption.DeclareUnit(list);
    list.Line();
    list.Property(Bind<C>(&C::GetMode, &C::SetMode))
        .Row<TEEEAuswahlbox>(QStringLiteral("Modus"),
                             QStringList{QStringLiteral("Eingang"), QStringLiteral("Ausgang"),
                                         QStringLiteral("Ein- und Ausgang")})
        .Key<TFLEEnum>(2, "mode", std::vector<std::string>{"in", "out", "inOut"});
    list.Property(Bind<C>(&C::GetOrientation, &C::SetOrientation))
        .Row<TEEEAuswahlbox>(QStringLiteral("Ausrichtung"),
                             QStringList{QStringLiteral("Horizontal"), QStringLiteral("Vertikal")})
        .Key<TFLEEnum>(3, "orientation", std::vector<std::string>{"horz", "vert"});
    list.Line();
    DeclareBounds(list, 5);
    list.Line();
    list.Property(Bind<C>(&C::GetShowMarks, &C::SetShowMarks))
        .Row<TEEEAuswahlFeld>(QStringLiteral("Skalenbeschriftung"), QStringLiteral("Zeigen"))
        .Key<TFLEBool>(4, "showMarks");
    list.Line();
    list.Property(Bind<C>(&C::GetMinScale, &C::SetMinScale),
                  Bind<C>(&C::GetMaxScale, &C::SetMaxScale))
        .Row<TEEERealPaar>(QStringLiteral("Skalenbereich"), QStringLiteral("Min"),
                           QStringLiteral("Max"))
        .Key<TFLEReal>(6, "minScale")
        .KeyOf<1, TFLEReal>(6, "maxScale");
    list.Line();
    list.Property(Bind<C>(&C::GetStepQty, &C::SetStepQty))
        .Row<TEEEIntFeld>(QStringLiteral("Anzahl Stufen"))
        .Key<TFLEInteger>(7, "stepQty");
    list.Property(Bind<C>(&C::GetStepClearance, &C::SetStepClearance))
        .Row<TEEEIntFeld>(QStringLiteral("Stufenabstand"))
        .Key<TFLEInteger>(8, "stepClearance");
    list.Property(Bind<C>(&C::GetMarginX, &C::SetMarginX), Bind<C>(&C::GetMarginY, &C::SetMarginY))
        .Row<TEEEIntPaar>(QStringLiteral("Randabstand"), QStringLiteral("X="), QStringLiteral("Y="))
        .KeyOfAll<TFLEIntXY>(9, "clearance");
    list.Line();
    list.Property(Bind<C>(&C::GetEffectA, &C::SetEffectA))
        .Row<TEEEAuswahlFeld>(QStringLiteral("Leuchteffekt"), QStringLiteral("Leuchtfarbe"))
        .Key<TFLEBool>(10, "effectA");
    list.Property(Bind<C>(&C::GetEffectB, &C::SetEffectB))
        .Row<TEEEAuswahlFeld>(QStringLiteral("Leuchteffekt"), QStringLiteral("Schattenfarbe"))
        .Key<TFLEBool>(11, "effectB");
    list.Line();
    list.Property(Bind<C>(&C::GetLightColor, &C::SetLightColor))
        .Row<TEEEFarbe>(QStringLiteral("Leuchtfarbe"))
        .Key<TFLEColor>(14, "lightColor");
    list.Property(Bind<C>(&C::GetDarkColor, &C::SetDarkColor))
        .Row<TEEEFarbe>(QStringLiteral("Schattenfarbe"))
        .Key<TFLEColor>(15, "darkColor");
    list.Property(Bind<C>(&C::GetScaleBckGndColor, &C::SetScaleBckGndColor))
        .Row<TEEEFarbe>(QStringLiteral("Balkenhintergrund"))
        .Key<TFLEColor>(13, "scaleBckGndColor");
    DeclareBackground(list, 12);
    DeclareFrame(list, 16);
    list.Line();
    list.Description(
        140, QStringLiteral("Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe "
                            "verwendet werden (entsprechend Modus einstellen). Bei Verwendung "
                            "als Ausgabe wird der Wert bei Loslassen der Maustaste gesendet.\r\n"
                            "Dieses Instrument verarbeitet und sendet als Zahlenwert (\"F\") "
                            "formatierte Werte. "));
    list.Line();
}

}  // namespace melvort
