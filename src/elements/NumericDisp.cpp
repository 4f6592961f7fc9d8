/*
 * Shows the value of an input expression in a right-aligned label, after an optional prefix in a
 * second label. Each display setter stores its field and then rebuilds what depends on it:
 * UpdateDisplay for number and unit, UpdateCaption for the prefix. UpdateCaption ends in
 * PanelResize, because the width of the prefix decides where the value starts. AddRows and AddKeys
 * bind the same getters and setters to the edit page and to the project section.
 */
#include "NumericDisp.h"

#include <QLabel>
#include <algorithm>

#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort {

void TKXNumericDisp::Register(TElementClasses& classes) {
    TElementClass& c = classes.Register(SectionName, QStringLiteral("Digitalanzeige"));
    c.Create = [] { return new TKXNumericDisp(); };
    c.AddRows = &TKXNumericDisp::AddRows;
    c.AddKeys = &TKXNumericDisp::AddKeys;
}

TKXNumericDisp::TKXNumericDisp() {
    InputKind = kNumericInput;
    // Find returns null for an unregistered section, so the class has to be registered before the
    // first display is made; GetListing copes with a null class.
    SetClass(WS().Classes.Find(SectionName));
    // The size is set before the labels are made, since MakeLabel derives their first geometry
    // from it: 200 x 50 gives labels of 184 x 34 at (8, 8).
    SetSize(200, 50);
    FValueLabel = MakeLabel(Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0,00"));
    FNameLabel = MakeLabel(Qt::AlignLeft | Qt::AlignVCenter, QString());
    InstallResizeHandler();
    CreateEditComp();
    // UpdateDisplay below reads the stored value and writes to the value label, so both must exist
    // by then.
    StoreValue(0.0);
    InDisplayList = true;
    UpdateDisplay();
}

QLabel* TKXNumericDisp::MakeLabel(Qt::Alignment alignment, const QString& caption) {
    auto* label = new QLabel(caption, this);
    // By default a QLabel guesses the format, and a name or unit such as "<b>" would vanish as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPointSize(LabelFontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    // A provisional place with an 8-pixel margin, the same for both labels; PanelResize sets them
    // side by side.
    label->setGeometry(8, 8, width() - 16, height() - 16);
    label->show();
    return label;
}

void TKXNumericDisp::UpdateDisplay() {
    // A string leaves the last number; Changed stays set, so every tick shows the value.
    if (!IsNumeric()) {
        return;
    }
    // The number becomes text first and is then fitted to the decimals setting. The unit is
    // appended after that, so it never takes part in the cutting. No space is put between them:
    // "13,3" with the unit "V" shows "13,3V".
    std::string text = FormatDecimals(FormatNumber(Value()), FDecimal, FFixedDecimal);
    if (FShowUnit) {
        text += FUnit;
    }
    FValueLabel->setText(Q(text));
}

void TKXNumericDisp::ResetValue() {
    StoreValue(0.0);
    UpdateDisplay();
}

// Builds the prefix from the parts that are switched on and not empty, so no lone "=" appears.
// Name "U" and input "#5" give "U=#5="; with only the input shown it is "#5=".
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
    FNameLabel->setText(Q(caption));
    PanelResize();
}

// The prefix may quote the input, so a new input can change its text and the room left for the
// value.
void TKXNumericDisp::SourceChanged() {
    UpdateCaption();
}

// Splits the area inside the frame: the prefix gets its measured width, the value the rest. At 200
// x 50 with a frame of 2 and a prefix 40 wide, the height is 46, the prefix starts at x = 2 and
// the value at x = 42 with a width of 156. The limits at 0 keep the sizes from going negative when
// the frame or the prefix takes up all the room.
void TKXNumericDisp::PanelResize() {
    const int fw = GetFrameWidth();
    const int h = std::max(0, height() - 2 * fw);
    const int nameWidth = WS().TextMeasure.TextWidth(FNameLabel->text(), FNameLabel->font());
    FNameLabel->setGeometry(fw, fw, nameWidth, h);
    FValueLabel->setGeometry(fw + nameWidth, fw, std::max(0, width() - 2 * fw - nameWidth), h);
}

TKXElement* TKXNumericDisp::Clone() {
    return CloneByFileSet();
}

TEEListing* TKXNumericDisp::GetListing() {
    return Class() != nullptr ? Class()->Listing : nullptr;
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
    // The unit is cut before it is stored, so GetUnit, and with it the edit row and the "unit"
    // key, gives back the shortened text.
    FUnit = CutToChars(unit, MaxUnitLength);
    UpdateDisplay();
    RefreshEditComp();
}

void TKXNumericDisp::SetShowName(bool show) {
    FShowName = show;
    // This also lays out the labels again, since the value moves when the prefix appears or goes.
    UpdateCaption();
    RefreshEditComp();
}

void TKXNumericDisp::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXNumericDisp::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateDisplay();
    RefreshEditComp();
}

TFontSpec TKXNumericDisp::GetFont() const {
    // The text colour is kept in the label's palette, not in its QFont, so the two are put
    // together here. SetFont gives both labels the same font and colour, which lets one label
    // answer for both.
    return FromQFont(FValueLabel->font(),
                     FromQColor(FValueLabel->palette().color(QPalette::WindowText)));
}

void TKXNumericDisp::SetFont(const TFontSpec& value) {
    const QFont font = ToQFont(value);
    for (QLabel* label : {FNameLabel, FValueLabel}) {
        label->setFont(font);
        // Changing a copy of the label's own palette leaves its other colour roles as they are.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToQColor(value.Color));
        label->setPalette(palette);
    }
    // The prefix was measured in the old font; without a new layout a larger font would have its
    // prefix cut off.
    PanelResize();
    RefreshEditComp();
}

void TKXNumericDisp::AddRows() {
    using C = TKXNumericDisp;
    TEEETitel::Add(QStringLiteral("Numerische Digitalanzeige"));
    TEEELinie::Add();
    // Name, input and unit each share a row with the switch that shows them; in the project
    // section text and switch are separate keys.
    TEEEZeichenUAuswahl::Add(QStringLiteral("Name"), QStringLiteral("Zeigen"), DenomAccess(),
                             Bind<C>(&C::GetShowName, &C::SetShowName));
    TEEEEingangUAuswahl::Add(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource));
    TEEEZeichenUAuswahl::Add(QStringLiteral("Einheit"), QStringLiteral("Zeigen"),
                             Bind<C>(&C::GetUnit, &C::SetUnit),
                             Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    TEEELinie::Add();
    AddBoundsRows();
    TEEELinie::Add();
    TEEEIntFeld::Add(QStringLiteral("Nachkommastellen"), Bind<C>(&C::GetDecimal, &C::SetDecimal));
    TEEEAuswahlFeld::Add(QStringLiteral("Feste Kommastellen"), QString(),
                         Bind<C>(&C::GetFixedDecimal, &C::SetFixedDecimal));
    TEEELinie::Add();
    TEEEFont::Add(QStringLiteral("Schriftart"), Bind<C>(&C::GetFont, &C::SetFont));
    TEEEFarbe::Add(QStringLiteral("Hintergrundfarbe"), BckGndColorAccess());
    TEEEFarbe::Add(QStringLiteral("Rahmenfarbe"), FrameColorAccess());
    TEEEIntFeld::Add(QStringLiteral("Rahmenbreite"), FrameWidthAccess());
    TEEELinie::Add();
    TEEEBeschreibung::Add(
        140, QStringLiteral("Zeigt Zahlenwert numerisch an, der sich aus der in Eingang "
                            "definierten Berechnungsvorschrift bestimmt. Eingangswerte müssen "
                            "als Zahlenwert (\"F\") formatiert sein \r\n"
                            "Bsp: Eingang \"#5+1\" führt mit Befehl \"#5F12,3;\" zur Anzeige "
                            "\"13,3\""));
    TEEELinie::Add();
}

// The key names are part of the project file format, including the lower-case "framewidth". A
// renamed key would no longer match the files already saved.
void TKXNumericDisp::AddKeys(TFLSet& set) {
    using C = TKXNumericDisp;
    set.AddString("denom", DenomAccess());
    set.AddString("source", SourceAccess());
    set.AddString("unit", Bind<C>(&C::GetUnit, &C::SetUnit));
    AddBoundsKeys(set);
    set.AddBool("showName", Bind<C>(&C::GetShowName, &C::SetShowName));
    set.AddBool("showSource", Bind<C>(&C::GetShowSource, &C::SetShowSource));
    set.AddBool("showUnit", Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    set.AddInteger("decimal", Bind<C>(&C::GetDecimal, &C::SetDecimal));
    set.AddBool("fixedDecimal", Bind<C>(&C::GetFixedDecimal, &C::SetFixedDecimal));
    set.AddFont("font", Bind<C>(&C::GetFont, &C::SetFont));
    set.AddColor("bckGndColor", BckGndColorAccess());
    set.AddColor("frameColor", FrameColorAccess());
    set.AddInteger("framewidth", FrameWidthAccess());
}

}  // namespace melvort
