#pragma once

#include <qcustomplot.h>
#include <functional>
#include <limits>
#include <optional>

#include "core/FontSpec.h"
#include "core/PointStore.h"

namespace melvort {

// The plot of a time chart: one line per curve of a point store, a time axis and a value
// axis. The user zooms with the mouse wheel or by drawing a rectangle; double-click asks
// for the full view again. The plot remembers whether the user has zoomed, so that the
// flush leaves the view alone meanwhile. Before every replot the curves take the rows in
// view from the store, reduced to a min/max pair per pixel column, so a repaint costs the
// same however many points the store holds.
class TChartPlot : public QCustomPlot {
    Q_OBJECT
  public:
    TChartPlot(QWidget* parent, const TPointStore& store);

    // The user zoomed (wheel or rectangle) since the last SetZoomed(false).
    bool Zoomed() const { return zoomed_; }
    void SetZoomed(bool zoomed) { zoomed_ = zoomed; }

    // Shows the given time and value span without counting as a zoom.
    void ShowSpan(double xMin, double xMax, double yMin, double yMax);
    // The store changed: the curves take their rows again at the next replot.
    void MarkDirty() { dirty_ = true; }
    // Rows after `time` are not drawn (the chart is paused; infinity draws all), and the
    // plot says "Angehalten" meanwhile.
    void ShowUntil(double time);
    double ShownUntil() const { return shownUntil_; }
    // Something shown changed: a plot that is seen replots at the next turn of the event
    // loop, one that is not at its next paint.
    void RequestReplot();
    // Only the curves drew new points, the view stayed: a plot that is seen draws its curves'
    // layer again at once and leaves the axes, the grid and their texts as they are, which
    // costs a fraction of a whole replot; otherwise as RequestReplot.
    void RequestCurvesReplot();
    // Whole replots and curve-layer draws so far.
    int Draws() const { return draws_; }
    // Curve-layer draws that drew only the columns the new points changed.
    int PartialDraws() const { return partialDraws_; }

    void SetCurveColor(int curve, TColor color);
    // A hidden curve also leaves the legend.
    void SetCurveVisible(int curve, bool visible);
    // The legend in the plot's top left corner: the names of the shown curves.
    void SetCurveName(int curve, const QString& name);
    void SetLegendShown(bool shown);
    bool LegendShown() const { return legendShown_; }
    void SetPlotBackground(TColor color);
    void SetCurveBackground(TColor color);
    void SetTickCounts(int timeCount, int valueCount);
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

    // Set by the element: a double-click, and a context menu asked for at a screen point.
    std::function<void()> OnUnzoom;
    std::function<void(const QPoint& globalPos)> OnContextMenu;
    // Whether the plot holds the pictures it paints from (QCustomPlot's paint buffers).
    bool HasPaintBuffers() const { return !mPaintBuffers.isEmpty(); }

  protected:
    // QCustomPlot draws into pictures of its size at every resize, two per plot, even when
    // the plot is not seen (on another sheet, or scrolled away). Here a resize leaves the
    // drawing to the next paint, so a panel of many charts takes that room only for the ones
    // shown.
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void SetUpAxis(QCPAxis* axis);
    void SetUpLegend();
    void SetUpPausedMark();
    void FillLegend();
    void WrapLegend();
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
    // The columns [left, right] of the curves' picture, drawn from the rows from `first` on;
    // false when the picture's pixel ratio is no whole number.
    bool DrawColumns(int left, int right, size_t first);

    const TPointStore& store_;
    TPointStore::TView view_;
    bool zoomed_ = false;
    bool dirty_ = true;
    bool replotAtPaint_ = false;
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
    QPixmap scratch_;  // the changed columns are drawn here first
    std::vector<QSharedPointer<QCPGraphDataContainer>> tails_;  // the rows drawn, per curve
    double shownUntil_ = std::numeric_limits<double>::infinity();
    QCPItemText* pausedMark_ = nullptr;
    bool legendShown_ = false;
    bool legendChanged_ = true;  // names or shown curves changed since the last wrap
    int legendWidth_ = -1;       // plot width at the last wrap
    QCPItemTracer* hoverRing_ = nullptr;
    QCPItemText* hoverLabel_ = nullptr;
    QPointF hoverPixel_;
};

}  // namespace melvort
