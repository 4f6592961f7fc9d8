#pragma once

#include <limits>
#include <vector>

#include "core/PixelTrace.h"
#include "core/XYPointStore.h"
#include "instruments/ZoomPlot.h"

namespace melvort {

// One curve of an XY chart on its plot: the points of the store, thinned into pixels at
// every draw (TracePixels), as a line that breaks at a non-finite value, or as dots; the
// newest point is marked with a ring. Drawing costs what the pixels cost, so a million
// points held redraw as fast as the few thousand pixels they cover.
class TXYCurve : public QCPAbstractPlottable {
    Q_OBJECT
  public:
    TXYCurve(QCPAxis* xAxis, QCPAxis* yAxis, const TXYPointStore& store, size_t curve);

    void SetDots(bool dots) { dots_ = dots; }
    // Rows after `time` are not drawn (the chart is paused).
    void SetUntil(double time) { until_ = time; }
    // Points drawn at the last draw, after thinning.
    size_t PointsDrawn() const { return pointsDrawn_; }

    double selectTest(const QPointF& pos, bool onlySelectable,
                      QVariant* details = nullptr) const override;
    // The chart sets the axes' ranges itself.
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange& inKeyRange) const override;

  protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

  private:
    TPixelFrame Frame() const;
    void DrawRuns(QCPPainter* painter);

    const TXYPointStore& store_;
    const size_t curve_;
    bool dots_ = false;
    double until_ = std::numeric_limits<double>::infinity();
    TPixelTrace trace_;
    std::vector<QPointF> points_;
    size_t pointsDrawn_ = 0;
};

// The plot of an XY chart: up to four curves of x against y, with the zoom, the legend and
// the paused mark of the time charts.
class TXYPlot : public TZoomPlot {
    Q_OBJECT
  public:
    TXYPlot(QWidget* parent, const TXYPointStore& store);

    // Shows the given spans without counting as a zoom.
    void ShowSpan(double xMin, double xMax, double yMin, double yMax);
    void SetCurveColor(int curve, TColor color);
    void SetDots(bool dots);
    // Rows after `time` are not drawn, and the plot says "Angehalten" meanwhile (infinity
    // draws all).
    void ShowUntil(double time);
    TXYCurve* Curve(int curve) const;
    // Points drawn at the last replot, all curves together.
    size_t PointsDrawn() const;

  private:
    std::vector<TXYCurve*> curves_;  // owned by the plot
};

}  // namespace melvort
