#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/ChartSampler.h"
#include "core/XYPointStore.h"
#include "elements/Element.h"
#include "instruments/ChartInput.h"
#include "instruments/ScaleRange.h"

class QLabel;
class QMenu;

namespace melvort {

class TElementClasses;
class TPropertyList;
class TXYPlot;

// The XY chart: up to four curves, each the value of an X and a Y input expression sampled
// together once per period and drawn one against the other, as a line or as dots, with the
// newest point marked. It holds the newest N points (TXYPointStore). Both axes follow the
// points shown, or take the fixed ranges of the panel. The X input of curve 1 is the
// element's own input, the other seven are sub-elements; an inactive curve is hidden, its
// values are still recorded.
class TKXXYChart : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXXYCHART";
    static constexpr int kCurves = 4;
    static constexpr int32_t kDefaultPointCount = 1000;
    static constexpr int32_t kMaxPointCount = 1'000'000;
    static constexpr std::array<TColor, kCurves> kDefaultCurveColors = {
        0x1C46F0,  // (240, 70, 28)
        0x926221,  // (33, 98, 146)
        0x0F8815,  // (21, 136, 15)
        0x4E34A7,  // (167, 52, 78)
    };
    enum TStyle : int32_t { kLine = 0, kDots = 1 };

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new chart on the current sheet at 0, 0, 300 x 300: curve 1 from "#5" and "#6",
    // curves 2 to 4 inactive, idle.
    TKXXYChart();
    // Stops the sampling thread and waits for it.
    ~TKXXYChart() override;

    // The flush: moves the waiting samples into the store and draws them.
    void Flush();
    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void DeviceLost() override;
    void DeviceBack() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    void SetBckGndColor(TColor color) override;
    void ShowCompileState() override;
    TKXElement* Clone() override;
    // A value arrived on the chart's own input (the receive thread).
    void SetValue(double value) override;
    // Any input's value changed: a resting sampler takes samples again. Receive thread.
    void InputChanged();

    // The sampling thread's tick, public so that tests can sample without the thread.
    void Sample(uint64_t elapsedMs) { sampler_.Sample(elapsedMs); }
    void Repeat(uint64_t elapsedMs) { sampler_.Repeat(elapsedMs); }

    // Back to the full view: the points' extent or the fixed ranges.
    void Unzoom();
    // "Anhalten": the view stays as it is while recording goes on; "Fortsetzen" shows what
    // came meanwhile.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    // The menu of the plot, as the time charts'. The caller owns it.
    QMenu* CreateContextMenu();
    // Writes time, x and y of every point held for the active curves to `path`; false (and a
    // message) when the file cannot be written.
    bool SaveCsv(const QString& path);

    // Input i = 0 ... 7: curve i / 2, its x (even) or y (odd).
    std::string GetInput(int i) const;
    std::string GetInputError(int i) const;
    void SetInput(int i, const std::string& source);
    TKXElement* InputElement(int i) const;
    bool GetActive(int curve) const;
    void SetActive(int curve, bool active);
    TColor GetCurveColor(int curve) const;
    void SetCurveColor(int curve, TColor color);

    double GetPeriod() const { return FPeriod; }
    void SetPeriod(double seconds);
    int32_t GetPointCount() const { return FPointCount; }
    void SetPointCount(int32_t count);
    int32_t GetStyle() const { return FStyle; }
    void SetStyle(int32_t style);
    bool GetAutoScale() const { return FAutoScale; }
    void SetAutoScale(bool automatic);
    double GetXMin() const { return FXRange.Min(); }
    void SetXMin(double v);
    double GetXMax() const { return FXRange.Max(); }
    void SetXMax(double v);
    double GetYMin() const { return FYRange.Min(); }
    void SetYMin(double v);
    double GetYMax() const { return FYRange.Max(); }
    void SetYMax(double v);
    int32_t GetXDivisions() const { return FXDivisions; }
    void SetXDivisions(int32_t count);
    int32_t GetYDivisions() const { return FYDivisions; }
    void SetYDivisions(int32_t count);
    TColor GetCurveBackColor() const { return FCurveBackColor; }
    void SetCurveBackColor(TColor color);
    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowLegend() const;
    void SetShowLegend(bool show);

    TXYPlot* Plot() const { return plot_; }
    QLabel* CaptionLabel() const { return caption_; }
    const TXYPointStore& Store() const { return store_; }
    TCompareTimer& Timer() { return sampler_.Timer(); }

  private:
    static void DeclareProperties(TPropertyList& list);
    void ApplyView();
    void ApplyStyle();
    void NameCurves();
    std::vector<bool> ActiveCurves() const;
    double ShownUntil() const;
    // User-interface thread: what "Werte löschen" drops besides the samples.
    void ClearView();
    void SetRangeEnd(TScaleRange& range, bool low, double v);

    TXYPlot* plot_ = nullptr;
    QLabel* caption_ = nullptr;
    int captionHeight_ = 0;
    TXYPointStore store_;
    std::array<TChartInput*, 2 * kCurves - 1> subInputs_{};
    bool paused_ = false;
    double pausedAt_ = std::numeric_limits<double>::infinity();
    double FPeriod;
    int32_t FPointCount = kDefaultPointCount;
    int32_t FStyle = kLine;
    bool FAutoScale = true;
    TScaleRange FXRange{0, 10};
    TScaleRange FYRange{0, 10};
    int32_t FXDivisions = 5;
    int32_t FYDivisions = 5;
    TColor FCurveBackColor;
    std::array<TColor, kCurves> FCurveColors = kDefaultCurveColors;
    std::array<bool, kCurves> FActive{true, false, false, false};
    bool FShowName = false;
    // Last: its thread reads the inputs, so it is destroyed (joined) first.
    TChartSampler sampler_;
};

}  // namespace melvort
