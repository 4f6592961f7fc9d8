#pragma once

#include <limits>
#include <optional>
#include <utility>

#include "core/FontSpec.h"
#include "core/PointStore.h"
#include "instruments/ZoomPlot.h"

namespace melvort {

class TCurveGraph;

// The plot of a time chart: one line per curve of a point store, a time axis and a value
// axis. The user zooms with the mouse wheel or by drawing a rectangle; double-click asks
// for the full view again. The plot remembers whether the user has zoomed, so that the
// flush leaves the view alone meanwhile. Before every replot the curves take the rows in
// view from the store, reduced to a min/max pair per pixel column, so a repaint costs the
// same however many points the store holds.
class TChartPlot : public TZoomPlot {
    Q_OBJECT
  public:
    TChartPlot(QWidget* parent, const TPointStore& store);

    // Shows the given time and value span without counting as a zoom.
    void ShowSpan(double xMin, double xMax, double yMin, double yMax);
    // The store changed: the curves take their rows again at the next replot.
    void MarkDirty() { dirty_ = true; }
    // Rows after `time` are not drawn (the chart is paused; infinity draws all), and the
    // plot says "Angehalten" meanwhile.
    void ShowUntil(double time);
    double ShownUntil() const { return shownUntil_; }
    // Only the curves drew new points, the view stayed: a plot that is seen draws its curves'
    // layer again at once and leaves the axes, the grid and their texts as they are, which
    // costs a fraction of a whole replot; otherwise as RequestReplot.
    void RequestCurvesReplot();
    // Whole replots and curve-layer draws so far.
    int Draws() const { return draws_; }
    // Curve-layer draws that drew only the pixels the new points changed (none when they
    // changed only beyond the value axis, where nothing shows).
    int PartialDraws() const { return partialDraws_; }

    void SetCurveColor(int curve, TColor color);
    // The value axis is labelled with the chart's unit (none when empty); time is in "s".
    void SetValueUnit(const QString& unit);

    // Points handed to the curves at the last replot, all curves together.
    size_t PointsDrawn() const { return pointsDrawn_; }

    // The drawn point of a shown curve nearest to a pixel of the plot, in pixels; none while
    // no curve has a point in view. Lines' breaks (NaN) are no points.
    struct THoverPoint {
        int Curve = -1;
        double Time = 0;
        double Value = 0;
    };
    std::optional<THoverPoint> NearestPoint(const QPointF& pixel) const;
    // The hover marker follows the mouse: a ring on the nearest point and its time and value.
    QCPItemTracer* HoverRing() const { return hoverRing_; }
    QCPItemText* HoverLabel() const { return hoverLabel_; }
    // Shows the marker at the point nearest to `pixel` (inside the curves' area), or hides it.
    void ShowHover(const QPointF& pixel);
    void HideHover();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void BeforeContextMenu() override;

  private:
    void SetUpHover();
    QString HoverText(const THoverPoint& point) const;
    // Puts the marker at the point nearest to `pixel`; false when there is none.
    bool PlaceHover(const QPointF& pixel);
    void TakeRows();
    // The curves' picture now shows view_ at the present axes.
    void NoteCurvesDrawn();
    // Draws only the columns of the curves' picture where view_ differs from what it shows;
    // false when that cannot give the picture a whole draw gives.
    bool DrawChangedColumns();
    // The pixel rows [top, bottom] (top > bottom: none) where the strokes of a curve's rows
    // from `from` on lie, in the drawn view and in the new one.
    std::pair<int, int> ChangedRows(size_t curve, size_t from) const;
    // The part `changed` of the curves' picture (columns from `left` on), drawn from the rows
    // that reach into it; false when the picture's pixel ratio is no whole number.
    bool DrawColumns(const QRegion& changed, int left);

    const TPointStore& store_;
    TPointStore::TView view_;
    bool dirty_ = true;
    QCPRange lastRange_;
    int lastWidth_ = -1;
    size_t pointsDrawn_ = 0;
    int draws_ = 0;
    int partialDraws_ = 0;
    // What the curves' picture shows, and at which axes; valid while the picture exists.
    TPointStore::TView drawnView_;
    QCPRange drawnTime_;
    QCPRange drawnValues_;
    QRect drawnArea_;
    bool drawnValid_ = false;
    QPixmap scratch_;                   // the changed columns are drawn here first
    std::vector<TCurveGraph*> curves_;  // owned by the plot, one per column of the store
    bool graphDataStale_ = true;        // the graphs' own data is older than view_
    double shownUntil_ = std::numeric_limits<double>::infinity();
    QCPItemTracer* hoverRing_ = nullptr;
    QCPItemText* hoverLabel_ = nullptr;
    QPointF hoverPixel_;
};

}  // namespace melvort
