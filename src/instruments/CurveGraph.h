#pragma once

#include <qcustomplot.h>
#include <cstddef>
#include <vector>

#include "core/PointStore.h"

namespace melvort {

// One curve of a time chart: a QCPGraph (pen, points, legend icon, visibility) that draws one
// column of the plot's view itself, straight from the view's rows, so a draw copies nothing
// into QCustomPlot's data. It draws what a QCPGraph of those rows draws (a line of segments
// that breaks at NaN, then a square at each point) in the same order, so a draw of the rows
// that reach into a few columns gives those columns what a whole draw gives them.
class TCurveGraph : public QCPGraph {
    Q_OBJECT
  public:
    TCurveGraph(QCPAxis* timeAxis, QCPAxis* valueAxis, const TPointStore::TView& view,
                size_t column);

    // The first row whose strokes can reach a pixel column at `left` or right of it.
    size_t FirstRowReaching(double left) const;
    // Draws the rows from `first` on as the plot's layer draws the curve: within the curves'
    // area and with the curve's smoothing.
    void DrawFrom(QCPPainter* painter, size_t first);
    // Gives the graph's own data the view's rows, for whoever reads the graph.
    void TakeViewAsData();

  protected:
    void draw(QCPPainter* painter) override;

  private:
    size_t Rows() const;
    void DrawRows(QCPPainter* painter, size_t first);
    void DrawLine(QCPPainter* painter);
    void DrawSquares(QCPPainter* painter);

    const TPointStore::TView& view_;
    const size_t column_;
    std::vector<QPointF> points_;  // the rows drawn, in pixels; NaN where the line breaks
    std::vector<QLineF> lines_;
    std::vector<QLine> pixelLines_;
};

}  // namespace melvort
