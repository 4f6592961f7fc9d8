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
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"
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
    c.AddRows = &TKXBargraph::AddRows;
    c.AddKeys = &TKXBargraph::AddKeys;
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

void TKXBargraph::AddRows() {
    using C = TKXBargraph;
    TEEETitel::Add(QStringLiteral("Balkenanzeige"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QStringLiteral("Name"), QStringLiteral("Zeigen"), DenomAccess(),
                             Bind<C>(&C::GetShowName, &C::SetShowName));
    TEEEEingangUAuswahl::Add(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource));
    TEEEAusgang::Add(Bind<C>(&C::GetOutSource, &C::SetOutSource))->Error = [](TFileObject& object) {
        return dynamic_cast<C&>(object).GetOutError();
    };
    TEEEZeichenUAuswahl::Add(QStringLiteral("Einheit"), QStringLiteral("Zeigen"),
                             Bind<C>(&C::GetUnit, &C::SetUnit),
                             Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    TEEELinie::Add();
    TEEEAuswahlbox::Add(
        QStringLiteral("Modus"),
        {QStringLiteral("Eingang"), QStringLiteral("Ausgang"), QStringLiteral("Ein- und Ausgang")},
        Bind<C>(&C::GetMode, &C::SetMode));
    TEEEAuswahlbox::Add(QStringLiteral("Ausrichtung"),
                        {QStringLiteral("Horizontal"), QStringLiteral("Vertikal")},
                        Bind<C>(&C::GetOrientation, &C::SetOrientation));
    TEEELinie::Add();
    AddBoundsRows();
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(QStringLiteral("Skalenbeschriftung"), QStringLiteral("Zeigen"),
                         Bind<C>(&C::GetShowMarks, &C::SetShowMarks));
    TEEELinie::Add();
    TEEERealPaar::Add(QStringLiteral("Skalenbereich"), QStringLiteral("Min"), QStringLiteral("Max"),
                      Bind<C>(&C::GetMinScale, &C::SetMinScale),
                      Bind<C>(&C::GetMaxScale, &C::SetMaxScale));
    TEEELinie::Add();
    TEEEIntFeld::Add(QStringLiteral("Anzahl Stufen"), Bind<C>(&C::GetStepQty, &C::SetStepQty));
    TEEEIntFeld::Add(QStringLiteral("Stufenabstand"),
                     Bind<C>(&C::GetStepClearance, &C::SetStepClearance));
    TEEEIntPaar::Add(QStringLiteral("Randabstand"), QStringLiteral("X="), QStringLiteral("Y="),
                     Bind<C>(&C::GetMarginX, &C::SetMarginX),
                     Bind<C>(&C::GetMarginY, &C::SetMarginY));
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(QStringLiteral("Leuchteffekt"), QStringLiteral("Leuchtfarbe"),
                         Bind<C>(&C::GetEffectA, &C::SetEffectA));
    TEEEAuswahlFeld::Add(QStringLiteral("Leuchteffekt"), QStringLiteral("Schattenfarbe"),
                         Bind<C>(&C::GetEffectB, &C::SetEffectB));
    TEEELinie::Add();
    TEEEFarbe::Add(QStringLiteral("Leuchtfarbe"), Bind<C>(&C::GetLightColor, &C::SetLightColor));
    TEEEFarbe::Add(QStringLiteral("Schattenfarbe"), Bind<C>(&C::GetDarkColor, &C::SetDarkColor));
    TEEEFarbe::Add(QStringLiteral("Balkenhintergrund"),
                   Bind<C>(&C::GetScaleBckGndColor, &C::SetScaleBckGndColor));
    AddBackgroundAndFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(
        140, QStringLiteral("Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe "
                            "verwendet werden (entsprechend Modus einstellen). Bei Verwendung "
                            "als Ausgabe wird der Wert bei Loslassen der Maustaste gesendet.\r\n"
                            "Dieses Instrument verarbeitet und sendet als Zahlenwert (\"F\") "
                            "formatierte Werte. "));
    TEEELinie::Add();
}

void TKXBargraph::AddKeys(TFLSet& set) {
    using C = TKXBargraph;
    set.AddString("denom", DenomAccess());
    set.AddString("inSource", SourceAccess());
    set.AddString("outSource", Bind<C>(&C::GetOutSource, &C::SetOutSource));
    set.AddString("unit", Bind<C>(&C::GetUnit, &C::SetUnit));
    set.AddBool("showName", Bind<C>(&C::GetShowName, &C::SetShowName));
    set.AddBool("showSource", Bind<C>(&C::GetShowSource, &C::SetShowSource));
    set.AddBool("showUnit", Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    set.AddEnum("mode", {"in", "out", "inOut"}, Bind<C>(&C::GetMode, &C::SetMode));
    set.AddEnum("orientation", {"horz", "vert"}, Bind<C>(&C::GetOrientation, &C::SetOrientation));
    set.AddBool("showMarks", Bind<C>(&C::GetShowMarks, &C::SetShowMarks));
    AddBoundsKeys(set);
    set.AddReal("minScale", Bind<C>(&C::GetMinScale, &C::SetMinScale));
    set.AddReal("maxScale", Bind<C>(&C::GetMaxScale, &C::SetMaxScale));
    set.AddInteger("stepQty", Bind<C>(&C::GetStepQty, &C::SetStepQty));
    set.AddInteger("stepClearance", Bind<C>(&C::GetStepClearance, &C::SetStepClearance));
    set.AddIntXY("clearance", Bind<C>(&C::GetMarginX, &C::SetMarginX),
                 Bind<C>(&C::GetMarginY, &C::SetMarginY));
    set.AddBool("effectA", Bind<C>(&C::GetEffectA, &C::SetEffectA));
    set.AddBool("effectB", Bind<C>(&C::GetEffectB, &C::SetEffectB));
    set.AddColor("bckGndColor", BckGndColorAccess());
    set.AddColor("scaleBckGndColor", Bind<C>(&C::GetScaleBckGndColor, &C::SetScaleBckGndColor));
    set.AddColor("lightColor", Bind<C>(&C::GetLightColor, &C::SetLightColor));
    set.AddColor("darkColor", Bind<C>(&C::GetDarkColor, &C::SetDarkColor));
    AddFrameKeys(set);
}

}  // namespace melvort
