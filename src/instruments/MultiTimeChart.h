#pragma once

#include <array>

#include "instruments/ChartElement.h"
#include "instruments/ChartInput.h"

namespace melvort {

class TElementClasses;
class TFLSet;
class TPropertyList;

// The multi time chart: four input expressions sampled together at one period and drawn
// as four lines. Input 1 is the element's own input, inputs 2 to 4 are sub-elements. An
// inactive input's curve is hidden; its values are still recorded.
class TKXMultiTimeChart : public TChartElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXMULTITIMECHART";
    static constexpr int kCurves = 4;
    static constexpr std::array<TColor, kCurves> kDefaultCurveColors = {
        0x1C46F0,  // (240, 70, 28)
        0x926221,  // (33, 98, 146)
        0x0F8815,  // (21, 136, 15)
        0x4E34A7,  // (167, 52, 78)
    };

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new chart on the current sheet at 0, 0, 300 x 200, inputs "#5", "#5+2", "#5+4",
    // "#5+6", all active, idle.
    TKXMultiTimeChart();

    // Input k = 1 ... 4: the element's own input or a sub-element's.
    std::string GetInput(int k) const;
    // Why input k does not compile; empty when it does.
    std::string GetInputError(int k) const;
    void SetInput(int k, const std::string& source);
    bool GetActive(int k) const;
    void SetActive(int k, bool active);
    TKXElement* SubInput(int k) const;
    // The legend with the curves' names; on for a new chart, off for a file without it.
    bool GetShowLegend() const;
    void SetShowLegend(bool show);

    void ShowCompileState() override;

  protected:
    std::vector<std::string> CsvCurveNames() const override;
    std::string Title() const override { return "Mehrfach-Zeitdiagramm"; }

  private:
    static void DeclareProperties(TPropertyList& list);
    void NameCurves();

    std::array<TChartInput*, kCurves - 1> subInputs_{};
    std::array<bool, kCurves> FActive{true, true, true, true};
};

}  // namespace melvort
