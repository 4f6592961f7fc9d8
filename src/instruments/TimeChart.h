#pragma once

#include "instruments/ChartElement.h"

namespace melvort {

class TElementClasses;
class TFLSet;
class TPropertyList;

// The time chart: the value of its input expression sampled once per period and drawn as a
// line over time.
class TKXTimeChart : public TChartElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXTIMECHART";
    static constexpr TColor kDefaultCurveColor = 0x1C46F0;  // (240, 70, 28)

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new chart on the current sheet at 0, 0, 300 x 200, idle.
    TKXTimeChart();

    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    TColor GetCurveColor0() const { return GetCurveColor(0); }
    void SetCurveColor0(TColor color) { SetCurveColor(0, color); }

  protected:
    TCaptionParts CaptionParts() const override;
    // One column, named by the input as the multi time chart's columns are.
    std::vector<std::string> CsvCurveNames() const override;
    std::string Title() const override { return "Zeitdiagramm"; }

  private:
    static void DeclareProperties(TPropertyList& list);

    bool FShowSource = false;
};

}  // namespace melvort
