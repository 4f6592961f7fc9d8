#include "XYPlot.h"

#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr double kNewestRing = 4;

}  // namespace

TXYCurve::TXYCurve(QCPAxis* xAxis, QCPAxis* yAxis, const TXYPointStore& store, size_t curve)
    : QCPAbstractPlottable(xAxis, yAxis), store_(store), curve_(curve) {
    // Smoothed edges would cost more than the thinning saves, and a dot stays one pixel.
    setAntialiased(false);
}

double TXYCurve::selectTest(const QPointF& /*pos*/, bool /*onlySelectable*/,
                            QVariant* /*details*/) const {
    return -1;
}

QCPRange TXYCurve::getKeyRange(bool& foundRange, QCP::SignDomain /*inSignDomain*/) const {
    foundRange = false;
    return {};
}

QCPRange TXYCurve::getValueRange(bool& foundRange, QCP::SignDomain /*inSignDomain*/,
                                 const QCPRange& /*inKeyRange*/) const {
    foundRange = false;
    return {};
}

// The axes' ranges on the axis rectangle as QCustomPlot maps them: a value's pixel is the
// same as that of a tick at it.
TPixelFrame TXYCurve::Frame() const {
    const QCPRange x = keyAxis()->range();
    const QCPRange y = valueAxis()->range();
    const QRect area = keyAxis()->axisRect()->rect();
    TPixelFrame frame;
    frame.XMin = x.lower;
    frame.XMax = x.upper;
    frame.YMin = y.lower;
    frame.YMax = y.upper;
    frame.Left = area.left();
    frame.Top = area.top() - 1;
    frame.Width = area.width();
    frame.Height = area.height();
    return frame;
}

void TXYCurve::draw(QCPPainter* painter) {
    TracePixels(store_, curve_, Frame(), trace_, until_, dots_);
    pointsDrawn_ = trace_.PointCount();
    if (pointsDrawn_ == 0) {
        return;
    }
    points_.resize(pointsDrawn_);
    for (size_t i = 0; i < pointsDrawn_; ++i) {
        points_[i] = QPointF(trace_.Points[2 * i], trace_.Points[2 * i + 1]);
    }
    applyDefaultAntialiasingHint(painter);
    DrawRuns(painter);
    if (trace_.HasNewest) {
        // A ring, not a disc: the point itself stays visible inside it.
        painter->setPen(QPen(mPen.color(), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(trace_.NewestX, trace_.NewestY), kNewestRing, kNewestRing);
    }
}

// A run of one point (between two breaks) is a dot in either style, so it stays visible.
void TXYCurve::DrawRuns(QCPPainter* painter) {
    QPen pen = mPen;
    pen.setWidth(dots_ ? 2 : 1);
    pen.setCapStyle(Qt::SquareCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (dots_) {
        painter->drawPoints(points_.data(), static_cast<int>(points_.size()));
        return;
    }
    size_t start = 0;
    for (const size_t end : trace_.RunEnds) {
        const int count = static_cast<int>(end - start);
        if (count == 1) {
            painter->drawPoints(&points_[start], count);
        } else {
            painter->drawPolyline(&points_[start], count);
        }
        start = end;
    }
}

void TXYCurve::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

TXYPlot::TXYPlot(QWidget* parent, const TXYPointStore& store) : TZoomPlot(parent) {
    for (size_t c = 0; c < store.Curves(); ++c) {
        curves_.push_back(new TXYCurve(xAxis, yAxis, store, c));
    }
    SetUpLegend();
    CreatePausedMark();
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        // The pictures of the tick labels are kept only for a plot that is seen.
        setPlottingHint(QCP::phCacheLabels, !visibleRegion().isEmpty());
        WrapLegend();
    });
    // A plot that nobody sees lets its pictures go again and draws at its next paint.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        if (visibleRegion().isEmpty()) {
            mPaintBuffers.clear();
            replotAtPaint_ = true;
        }
    });
}

TXYCurve* TXYPlot::Curve(int curve) const {
    return curve >= 0 && curve < static_cast<int>(curves_.size())
               ? curves_[static_cast<size_t>(curve)]
               : nullptr;
}

void TXYPlot::ShowSpan(double xMin, double xMax, double yMin, double yMax) {
    xAxis->setRange(xMin, xMax);
    yAxis->setRange(yMin, yMax);
}

void TXYPlot::SetCurveColor(int curve, TColor color) {
    if (TXYCurve* c = Curve(curve)) {
        c->setPen(QPen(ToQColor(color)));
    }
}

void TXYPlot::SetDots(bool dots) {
    for (TXYCurve* curve : curves_) {
        curve->SetDots(dots);
    }
}

void TXYPlot::ShowUntil(double time) {
    for (TXYCurve* curve : curves_) {
        curve->SetUntil(time);
    }
    ShowPausedMark(time != std::numeric_limits<double>::infinity());
}

size_t TXYPlot::PointsDrawn() const {
    size_t drawn = 0;
    for (const TXYCurve* curve : curves_) {
        if (curve->visible()) {
            drawn += curve->PointsDrawn();
        }
    }
    return drawn;
}

}  // namespace melvort
