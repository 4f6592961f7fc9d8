#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ChartSampler.h"
#include "core/PointStore.h"
#include "core/TimePaging.h"
#include "elements/Element.h"
#include "instruments/Caption.h"

class QLabel;
class QMenu;

namespace melvort {

class TChartPlot;
class TFLSet;
class TPropertyList;

// What the time chart and the multi time chart share: a sampling thread that takes the
// current values of the inputs once per period, the hand-over of those samples to the
// user-interface thread, the flush at the refresh tick with paging of the time window, zoom
// and unzoom, the reset, the caption line and layout, the scale and colour properties, and
// the export of the points as csv.
class TChartElement : public TKXElement {
    Q_OBJECT
  public:
    static constexpr double kMinPeriod = 0.01;
    static constexpr double kMaxPeriod = 60;
    static constexpr double kDefaultPeriod = 0.2;
    static constexpr int kMaxDivisions = 50;
    static constexpr size_t MaxUnitLength = 10;
    static constexpr TColor kDefaultBckGnd = 0xF0F0F0;
    static constexpr TColor kDefaultCurveBack = 0xFFFFFF;

    // Stops the sampling thread and waits for it.
    ~TChartElement() override;

    // The flush: moves the waiting samples into the chart and pages the window.
    void Flush();
    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    // While the device is lost the chart records nothing but the time: the line breaks at
    // the loss, the window pages on, and the line starts again when values can come.
    void DeviceLost() override;
    void DeviceBack() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    void SetBckGndColor(TColor color) override;
    TKXElement* Clone() override;

    // The ticks of the sampling thread (TChartSampler), public so that tests can sample
    // without the thread.
    void Sample(uint64_t elapsedMs) { sampler_.Sample(elapsedMs); }
    void Repeat(uint64_t elapsedMs) { sampler_.Repeat(elapsedMs); }
    // A value arrived on the chart's own input (the receive thread).
    void SetValue(double value) override;
    // Any input's value changed: a resting sampler takes samples again. Receive thread.
    void InputChanged();

    // Back to the full view, with the pages collected while zoomed.
    void Unzoom();
    // "Anhalten": the view and its curves stay as they are while recording goes on, as while
    // zoomed; the pages collected meanwhile are applied at "Fortsetzen". Zooming still works
    // on what was recorded up to the pause.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    // The menu of the plot: "Ansicht zurücksetzen", and in run mode "Anhalten" or
    // "Fortsetzen" and "Als CSV speichern…". The caller owns it.
    QMenu* CreateContextMenu();
    // Writes every point to `path`; false (and a message) when the file cannot be written.
    bool SaveCsv(const QString& path);
    // The csv file offered: the chart's name in the project's folder.
    QString ProposedCsvPath() const;

    double GetPeriod() const { return FPeriod; }
    void SetPeriod(double seconds);
    double GetTMin() const { return paging_.TMin(); }
    void SetTMin(double v);
    double GetTMax() const { return paging_.TMax(); }
    void SetTMax(double v);
    double GetYMin() const { return paging_.YMin(); }
    void SetYMin(double v);
    double GetYMax() const { return paging_.YMax(); }
    void SetYMax(double v);
    int32_t GetTimeDivisions() const { return FTimeDivisions; }
    void SetTimeDivisions(int32_t count);
    int32_t GetValueDivisions() const { return FValueDivisions; }
    void SetValueDivisions(int32_t count);
    TColor GetCurveBackColor() const { return FCurveBackColor; }
    void SetCurveBackColor(TColor color);
    TColor GetCurveColor(int curve) const;
    void SetCurveColor(int curve, TColor color);
    const std::string& GetUnit() const { return FUnit; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowUnit() const { return FShowUnit; }
    void SetShowUnit(bool show);

    TChartPlot* Plot() const { return plot_; }
    QLabel* CaptionLabel() const { return caption_; }
    const TPointStore& Store() const { return store_; }
    const TTimePaging& Paging() const { return paging_; }
    TCompareTimer& Timer() { return sampler_.Timer(); }
    const TSampleExchange& Exchange() const { return sampler_.Exchange(); }
    int CurveCount() const { return static_cast<int>(FCurveColors.size()); }

    // Asks for the csv file name, offering `proposed` (empty when cancelled), and shows a
    // failure. Tests replace them.
    static std::function<QString(QWidget* parent, const QString& proposed)> AskCsvFile;
    static std::function<void(QWidget* parent, const QString& text)> ShowError;

  protected:
    // A chart of `curves` curves whose sampling thread reads the values of the given inputs
    // (set with SetInputs before the first StreamStart).
    explicit TChartElement(const std::vector<TColor>& curveColors);
    void SetInputs(std::vector<const TKXElementCore*> inputs);
    void SetCurveVisible(int curve, bool visible);

    // The caption parts of the class; the time chart also shows its input.
    virtual TCaptionParts CaptionParts() const;
    // The header names of the csv columns, one per curve.
    virtual std::vector<std::string> CsvCurveNames() const = 0;
    // The class's title: the csv file's name when the chart has none.
    virtual std::string Title() const = 0;

    // The sampling period, scales, divisions and background colours the two charts share;
    // their keys take the place `place` of the section.
    static void DeclareScale(TPropertyList& list, int place);

  private:
    void ApplyView();
    void SaveCsvAsked();
    // User-interface thread: what "Werte löschen" drops besides the samples.
    void ClearView();
    void UpdateReplayWindow();

    TChartPlot* plot_ = nullptr;
    QLabel* caption_ = nullptr;
    int captionHeight_ = 0;
    TPointStore store_;
    TTimePaging paging_;
    double flushedTime_ = 0;  // recorded time at the last flush that paged
    bool paused_ = false;
    double FPeriod = kDefaultPeriod;
    int32_t FTimeDivisions = 5;
    int32_t FValueDivisions = 5;
    TColor FCurveBackColor = kDefaultCurveBack;
    std::vector<TColor> FCurveColors;
    std::string FUnit;
    bool FShowName = false;
    bool FShowUnit = false;
    // Last: its thread reads the inputs, so it is destroyed (joined) first.
    TChartSampler sampler_;
};

}  // namespace melvort
