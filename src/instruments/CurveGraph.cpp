#include "CurveGraph.h"

#include <algorithm>
#include <cmath>

namespace melvort {

namespace {

// A line's smoothed edge and cap and a point's square reach two pixels beyond their points;
// one more for safety.
constexpr double kInkReach = 3;

bool Drawn(const QPointF& point) {
    return !std::isnan(point.x()) && !std::isnan(point.y());
}

}  // namespace

TCurveGraph::TCurveGraph(QCPAxis* timeAxis, QCPAxis* valueAxis, const TPointStore::TView& view,
                         size_t column)
    : QCPGraph(timeAxis, valueAxis), view_(view), column_(column) {
    // The view holds at most a few rows per pixel column already. QCustomPlot's own thinning
    // would group them by where the drawn rows begin, so a draw of only some columns could
    // not give them what a whole draw gives.
    setAdaptiveSampling(false);
    setLineStyle(QCPGraph::lsLine);
}

size_t TCurveGraph::Rows() const {
    if (column_ >= view_.Values.size()) {
        return 0;
    }
    return std::min(view_.Keys.size(), view_.Values[column_].size());
}

size_t TCurveGraph::FirstRowReaching(double left) const {
    const double from = keyAxis()->pixelToCoord(left - kInkReach);
    const auto end = view_.Keys.begin() + static_cast<std::ptrdiff_t>(Rows());
    const size_t at =
        static_cast<size_t>(std::lower_bound(view_.Keys.begin(), end, from) - view_.Keys.begin());
    // The line into that row starts at the row before.
    return at == 0 ? 0 : at - 1;
}

void TCurveGraph::TakeViewAsData() {
    const size_t rows = Rows();
    QVector<double> keys(static_cast<qsizetype>(rows));
    QVector<double> values(static_cast<qsizetype>(rows));
    for (size_t i = 0; i < rows; ++i) {
        keys[static_cast<qsizetype>(i)] = view_.Keys[i];
        values[static_cast<qsizetype>(i)] = view_.Values[column_][i];
    }
    setData(keys, values, true);
}

void TCurveGraph::draw(QCPPainter* painter) {
    // The layer has set the clip and the smoothing already.
    DrawRows(painter, 0);
}

void TCurveGraph::DrawFrom(QCPPainter* painter, size_t first) {
    if (!realVisibility()) {
        return;
    }
    // As QCPLayer draws each of its children.
    painter->save();
    painter->setClipRect(clipRect().translated(0, -1));
    applyDefaultAntialiasingHint(painter);
    DrawRows(painter, first);
    painter->restore();
}

void TCurveGraph::DrawRows(QCPPainter* painter, size_t first) {
    const size_t rows = Rows();
    points_.clear();
    if (first >= rows || keyAxis()->range().size() <= 0) {
        return;
    }
    const std::vector<double>& values = view_.Values[column_];
    for (size_t i = first; i < rows; ++i) {
        points_.emplace_back(keyAxis()->coordToPixel(view_.Keys[i]),
                             valueAxis()->coordToPixel(values[i]));
    }
    DrawLine(painter);
    DrawSquares(painter);
}

// Segments between neighbouring drawn points; a NaN point breaks the line.
void TCurveGraph::DrawLine(QCPPainter* painter) {
    if (mPen.style() == Qt::NoPen || mPen.color().alpha() == 0) {
        return;
    }
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    // Without smoothing QCustomPlot draws its lines on whole pixels.
    const bool smooth = painter->antialiasing();
    lines_.clear();
    pixelLines_.clear();
    for (size_t i = 1; i < points_.size(); ++i) {
        if (!Drawn(points_[i - 1]) || !Drawn(points_[i])) {
            continue;
        }
        const QLineF line(points_[i - 1], points_[i]);
        if (smooth) {
            lines_.push_back(line);
        } else {
            pixelLines_.push_back(line.toLine());
        }
    }
    if (!lines_.empty()) {
        painter->QPainter::drawLines(lines_.data(), static_cast<int>(lines_.size()));
    }
    if (!pixelLines_.empty()) {
        painter->QPainter::drawLines(pixelLines_.data(), static_cast<int>(pixelLines_.size()));
    }
}

void TCurveGraph::DrawSquares(QCPPainter* painter) {
    if (mScatterStyle.isNone()) {
        return;
    }
    applyScattersAntialiasingHint(painter);
    mScatterStyle.applyTo(painter, mPen);
    for (const QPointF& point : points_) {
        if (Drawn(point)) {
            mScatterStyle.drawShape(painter, point);
        }
    }
}

}  // namespace melvort
