/*
 * Sets up the common chart element for a single curve fed by the chart's own source expression. It
 * adds the source to the caption, names the csv column and declares the properties, while
 * TChartElement supplies the rest.
 */
#include "TimeChart.h"

#include "core/FileLoad.h"
#include "instruments/CaptionGroup.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"

namespace melvort {

TKXTimeChart::TKXTimeChart() : TChartElement({kDefaultCurveColor}) {
    // The chart is its own and only input, matching the single colour passed to the base.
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
    // An empty source still gets a column name.
    return {Source.empty() ? std::string("Eingang") : Source};
}

void TKXTimeChart::SetShowSource(bool show) {
    // The flag must be set first, because CaptionParts reads it.
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXTimeChart::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXTimeChart");
    using C = TKXTimeChart;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXTimeChart", "Zeitdiagramm"));
    list.Line();
    TCaptionGroup::NameInputAndUnit<C>(0, 2).Declare(list);
    list.Line();
    DeclareBounds(list, 1);
    list.Line();
    DeclareScale(list, 3);
    // Bind takes accessors without a curve index, hence the pair fixed to curve 0.
    list.Property(Bind<C>(&C::GetCurveColor0, &C::SetCurveColor0))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXTimeChart", "Farbe Messkurve"))
        .Key<TFLEColor>(4, "curveColor");
    DeclareFrame(list, 5);
    list.Line();
    list.Description(
        180, QT_TRANSLATE_NOOP(
                 "melvort::TKXTimeChart",
                 "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
                 "Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen "
                 "definiert in \"Abtastperiode\" (in Sekunden) aus dem internen Speicher, es "
                 "ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich.\n"
                 "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von "
                 "\"12,3\""));
    list.Line();
}

}  // namespace melvort
