#include "TimeChart.h"

#include "core/FileLoad.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "properties/EntryKinds.h"

namespace melvort {

void TKXTimeChart::Register(TElementClasses& classes) {
    TElementClass& c = classes.Register(SectionName, QStringLiteral("Zeitdiagramm"));
    c.Create = [] { return new TKXTimeChart(); };
    c.AddRows = &TKXTimeChart::AddRows;
    c.AddKeys = &TKXTimeChart::AddKeys;
}

TKXTimeChart::TKXTimeChart() : TChartElement({kDefaultCurveColor}) {
    SetClass(WS().Classes.Find(SectionName));
    SetInputs({this});
    CreateEditComp();
}

TCaptionParts TKXTimeChart::CaptionParts() const {
    TCaptionParts parts = TChartElement::CaptionParts();
    parts.Source = Source;
    parts.ShowSource = FShowSource;
    return parts;
}

std::vector<std::string> TKXTimeChart::CsvCurveNames() const {
    return {Source.empty() ? std::string("Eingang") : Source};
}

void TKXTimeChart::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXTimeChart::AddRows() {
    using C = TKXTimeChart;
    TEEETitel::Add(QStringLiteral("Zeitdiagramm"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QStringLiteral("Name"), QStringLiteral("Zeigen"), DenomAccess(),
                             Bind<C>(&C::GetShowName, &C::SetShowName));
    TEEEEingangUAuswahl::Add(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource));
    TEEEZeichenUAuswahl::Add(QStringLiteral("Einheit"), QStringLiteral("Zeigen"),
                             Bind<C>(&C::GetUnit, &C::SetUnit),
                             Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    TEEELinie::Add();
    AddBoundsRows();
    TEEELinie::Add();
    AddScaleRows();
    TEEEFarbe::Add(QStringLiteral("Farbe Messkurve"),
                   Bind<C>(&C::GetCurveColor0, &C::SetCurveColor0));
    AddFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(
        180, QStringLiteral(
                 "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
                 "Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen "
                 "definiert in \"Abtastperiode\" (in Sekunden) aus dem internen Speicher, es "
                 "ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich.\r\n"
                 "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von "
                 "\"12,3\""));
    TEEELinie::Add();
}

void TKXTimeChart::AddKeys(TFLSet& set) {
    using C = TKXTimeChart;
    set.AddString("denom", DenomAccess());
    set.AddString("source", SourceAccess());
    set.AddString("unit", Bind<C>(&C::GetUnit, &C::SetUnit));
    AddBoundsKeys(set);
    set.AddBool("showName", Bind<C>(&C::GetShowName, &C::SetShowName));
    set.AddBool("showSource", Bind<C>(&C::GetShowSource, &C::SetShowSource));
    set.AddBool("showUnit", Bind<C>(&C::GetShowUnit, &C::SetShowUnit));
    AddScaleKeys(set);
    set.AddColor("curveColor", Bind<C>(&C::GetCurveColor0, &C::SetCurveColor0));
    AddFrameKeys(set);
}

}  // namespace melvort
