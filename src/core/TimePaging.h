#pragma once

namespace melvort {

// The window of a time chart: the configured time and value scales with their setter rules,
// the extent the chart shows when the user has not zoomed, and the paging of the time
// window by whole windows as the recording runs past its right edge. While the user looks
// at a zoomed part, the pages are collected and applied when the zoom is undone.
class TTimePaging {
  public:
    TTimePaging();

    // The scale setters keep the span when the new end would cross the other one:
    // SetTMax(5) with TMin 10 and a span of 20 gives TMin -15. Each resets the extent to the
    // configured window (time or value). Numbers that are not finite, and ends whose span
    // would not be positive (beyond the precision of a double), are refused.
    void SetTMin(double v);
    void SetTMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);

    double TMin() const { return tMin_; }
    double TMax() const { return tMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    double TimeRange() const { return tMax_ - tMin_; }
    double ValueRange() const { return yMax_ - yMin_; }

    // The extent shown without zoom.
    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double PendingShift() const { return pending_; }

    // After a flush with the recorded time: pages the window by as many whole windows as
    // bring the recorded time back into it; while zoomed, only collects the shift.
    void Page(double recordedTime, bool zoomed);
    // The zoom was undone: the collected shift is applied.
    void ApplyPending();
    // Back to the configured window, nothing pending.
    void Reset();

  private:
    // Whole windows needed so that `time` lies at or before `edge` + shift.
    double ShiftFor(double time, double edge) const;

    double tMin_ = 0, tMax_ = 20;
    double yMin_ = 0, yMax_ = 10;
    double xMin_ = 0, xMax_ = 20;
    double pending_ = 0;
};

}  // namespace melvort
