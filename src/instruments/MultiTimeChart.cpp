/*
 * Ties four input expressions to the four curves of a chart. Input 1 is the chart element itself
 * and inputs 2 to 4 are TChartInput objects; SubInput hides this difference behind a number k.
 * Inputs count from 1 and curves from 0, so input k belongs to curve k - 1 throughout. A source
 * changed through SetInput also renames the curves, which take their names from CsvCurveNames, and
 * the property declarations reach the inputs through the same numbered accessors.
 */
#include "MultiTimeChart.h"

#include <QCheckBox>
#include <QLabel>

#include "core/FileLoad.h"
#include "instruments/CaptionGroup.h"
#include "instruments/ChartPlot.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"
#include "properties/Retranslating.h"

namespace melvort {

TKXMultiTimeChart::TKXMultiTimeChart()
    : TChartElement(std::vector<TColor>(kDefaultCurveColors.begin(), kDefaultCurveColors.end())) {
    CreateEditComp();
    // The order of this list has to match the curves: the chart itself comes first for curve 0,
    // then inputs 2 to 4 for curves 1 to 3.
    std::vector<const TKXElementCore*> inputs{this};
    // The tooltip names input k as its row does.
    const char* title = QT_TRANSLATE_NOOP("melvort::TKXElement", "Eingang Kanal %1");
    InputTitle = title;
    InputNumber = 1;
    int k = 2;
    for (TChartInput*& sub : subInputs_) {
        // InputChanged runs on the chart, so a sub-input reports to the element that draws its
        // curve.
        sub = new TChartInput(this, [this] { InputChanged(); });
        sub->InputTitle = title;
        // The first sub-input gets number 2, since number 1 is the chart's own input, and the last
        // gets 4.
        sub->InputNumber = k++;
        inputs.push_back(sub);
    }
    SetInputs(std::move(inputs));
    // The sources can be set only after the loop above: until subInputs_ is filled, SubInput
    // returns null and SetInput would drop the text for inputs 2 to 4.
    SetInput(1, "#5");
    SetInput(2, "#5+2");
    SetInput(3, "#5+4");
    SetInput(4, "#5+6");
    SetShowLegend(true);
}

bool TKXMultiTimeChart::GetShowLegend() const {
    return Plot()->LegendShown();
}

void TKXMultiTimeChart::SetShowLegend(bool show) {
    Plot()->SetLegendShown(show);
    // The legend is part of the plot's picture, so switching it needs a new drawing even when no
    // new sample arrives.
    Plot()->RequestReplot();
    RefreshEditComp();
}

// The legend names the curves as the csv header does.
void TKXMultiTimeChart::NameCurves() {
    // Entry c names curve c, so the list must keep the order of the inputs.
    const std::vector<std::string> names = CsvCurveNames();
    for (size_t c = 0; c < names.size(); ++c) {
        Plot()->SetCurveName(static_cast<int>(c), Q(names[c]));
    }
    Plot()->RequestReplot();
}

TKXElement* TKXMultiTimeChart::SubInput(int k) const {
    // Number 1 has no sub-element and gives null just like a number out of range, so callers
    // handle input 1 first and then test for null. Numbers 2 to 4 map to array places 0 to 2.
    if (k < 2 || k > kCurves) {
        return nullptr;
    }
    return subInputs_[static_cast<size_t>(k - 2)];
}

std::string TKXMultiTimeChart::GetInput(int k) const {
    if (k == 1) {
        return GetSource();
    }
    const TKXElement* sub = SubInput(k);
    // A number outside 1 to 4 reads as an empty source.
    return sub != nullptr ? sub->GetSource() : std::string();
}

void TKXMultiTimeChart::SetInput(int k, const std::string& source) {
    if (k == 1) {
        SetSource(source);
    } else if (TKXElement* sub = SubInput(k)) {
        sub->SetSource(source);
        RefreshEditComp();
    }
    // The sources serve as curve names, so the legend must follow each change. With a k out of
    // range no source changes and the same names are set again.
    NameCurves();
}

std::string TKXMultiTimeChart::GetInputError(int k) const {
    if (k == 1) {
        return CompileError;
    }
    const TKXElement* sub = SubInput(k);
    return sub != nullptr ? sub->CompileError : std::string();
}

bool TKXMultiTimeChart::GetActive(int k) const {
    // The range is tested first, so the array is not read for a bad number, which counts as
    // inactive.
    return k >= 1 && k <= kCurves && FActive[static_cast<size_t>(k - 1)];
}

void TKXMultiTimeChart::SetActive(int k, bool active) {
    if (k < 1 || k > kCurves) {
        return;
    }
    FActive[static_cast<size_t>(k - 1)] = active;
    // Hides or shows just the line; the flag is kept separately because the row and the file key
    // read it back through GetActive.
    SetCurveVisible(k - 1, active);
    RefreshEditComp();
}

// The four inputs together: grey when all are empty, green when each compiled or is empty.
void TKXMultiTimeChart::ShowCompileState() {
    // Nothing reads this object by name: it has its effect by existing while the base class shows
    // the state, so it must stay a named local declared before that call.
    const TCombinedCompileState combined(
        *this, std::vector<const TKXElement*>(subInputs_.begin(), subInputs_.end()));
    TChartElement::ShowCompileState();
}

std::vector<std::string> TKXMultiTimeChart::CsvCurveNames() const {
    std::vector<std::string> names;
    for (int k = 1; k <= kCurves; ++k) {
        std::string name = GetInput(k);
        // An empty source gets a numbered stand-by name, so there are four names whatever the
        // inputs hold. With "#5", "", "#5+4" and "#5+6" the second name is "Eingang 2". Inactive
        // inputs are named too.
        names.push_back(name.empty() ? "Eingang " + std::to_string(k) : name);
    }
    return names;
}

namespace {

// Accessors of input k, its active flag and its curve colour.
TAccessor<std::string> InputAccess(int k) {
    using C = TKXMultiTimeChart;
    // The number is captured by value, because the accessors are used long after the declaring
    // loop has ended.
    return Bind<C>([k](C& c) { return c.GetInput(k); },
                   [k](C& c, const std::string& v) { c.SetInput(k, v); });
}

TAccessor<bool> ActiveAccess(int k) {
    using C = TKXMultiTimeChart;
    return Bind<C>([k](C& c) { return c.GetActive(k); }, [k](C& c, bool v) { c.SetActive(k, v); });
}

TAccessor<TColor> CurveColorAccess(int k) {
    using C = TKXMultiTimeChart;
    // Curve colours are counted from 0, so input 1 uses colour 0 and input 4 colour 3.
    return Bind<C>([k](C& c) { return c.GetCurveColor(k - 1); },
                   [k](C& c, TColor v) { c.SetCurveColor(k - 1, v); });
}

}  // namespace

void TKXMultiTimeChart::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXMultiTimeChart");
    using C = TKXMultiTimeChart;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Mehrfach-Zeitdiagramm"));
    list.Line();
    // Described once but declared in two steps, so that the input rows stand between the name and
    // the unit.
    const TCaptionGroup caption{.ShowName = Bind<C>(&C::GetShowName, &C::SetShowName),
                                .Unit = Bind<C>(&C::GetUnit, &C::SetUnit),
                                .ShowUnit = Bind<C>(&C::GetShowUnit, &C::SetShowUnit),
                                .TextsAt = 0,
                                .FlagsAt = 2};
    caption.DeclareName(list);
    for (int k = 1; k <= kCurves; ++k) {
        // One row edits two values, the source text and the active flag. Key saves the first
        // accessor and KeyOf<1> the second, so input 3 is stored as "source3" and "source3Active".
        list.Property(InputAccess(k), ActiveAccess(k))
            .Row<TEEEEingangUAuswahl>()
            .Key<TFLEString>(0, "source" + std::to_string(k))
            .KeyOf<1, TFLEBool>(3, "source" + std::to_string(k) + "Active")
            .OnRow<TEEEEingangUAuswahl>([k](TEEEEingangUAuswahl& row) {
                SetSourceText(row.TitleLabel, "melvort::TKXMultiTimeChart",
                              QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Eingang Kanal %1"),
                              k);
                // Asks the object the row is handed, since this static declaration has no chart to
                // capture; only the input number is fixed here.
                row.Error = [k](TFileObject& object) {
                    return dynamic_cast<C&>(object).GetInputError(k);
                };
                SetSourceText(row.Check, "melvort::TKXMultiTimeChart",
                              QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Aktiv"));
            });
    }
    caption.DeclareUnit(list);
    // Files from before the legend show none, and save as they were.
    list.Property(Bind<C>(&C::GetShowLegend, &C::SetShowLegend))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Legende"),
                              QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Zeigen"))
        .Key<TFLEBool>(2, "showLegend")
        .OnKey<TFLEBool>([](TFLEBool& legend) {
            // A hidden legend writes no key and a missing key reads as hidden, so both settings
            // survive saving and loading.
            legend.AbsentValue = false;
            legend.WrittenFor = [](TFileObject& object) {
                return static_cast<C&>(object).GetShowLegend();
            };
        });
    list.Line();
    DeclareBounds(list, 1);
    list.Line();
    DeclareScale(list, 4);
    // A loop of its own puts the colour rows behind the scale, not beside their inputs; curve 2 is
    // stored as "curve2Color".
    for (int k = 1; k <= kCurves; ++k) {
        list.Property(CurveColorAccess(k))
            .Row<TEEEFarbe>(TNumberedSource{
                QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart", "Farbe Messkurve %1"), k})
            .Key<TFLEColor>(5, "curve" + std::to_string(k) + "Color");
    }
    DeclareFrame(list, 6);
    list.Line();
    list.Description(
        160, QT_TRANSLATE_NOOP("melvort::TKXMultiTimeChart",
                               "Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier "
                               "Kurven, die sich aus der jeweiligen Formel bestimmen. Die "
                               "Aufzeichnung erfolgt in Intervallen definiert in \"Abtastperiode\" "
                               "(in Sekunden).\n"
                               "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung "
                               "von \"12,3\""));
    list.Line();
}

}  // namespace melvort
