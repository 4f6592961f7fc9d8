#include "AnalogScale.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "instruments/ScaleRange.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Pen widths are whole pixels; a width below one still draws one pixel, and no width exceeds
// what a screen can show.
int PenWidth(double thickness) {
    return std::clamp(RoundHalfEven(thickness), 1, 1000);
}

// A vertical line of `pen` pixels centred on x from y0 to y1 with square ends, as the filled
// rectangle it covers. Whole pixels keep the ticks sharp at every scale factor.
QRect VerticalLine(int x, int y0, int y1, int pen) {
    return QRect(x - pen / 2, y0 - pen / 2, pen, y1 - y0 + pen);
}

}  // namespace

TAnalogDisp::TAnalogDisp(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here, so the element below need not paint first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnalogDisp::SetScale(double minScale, double maxScale) {
    FMinScale = minScale;
    FMaxScale = maxScale;
    update();
}

void TAnalogDisp::SetValue(double value) {
    const int before = NeedleX();
    FValue = value;
    if (NeedleX() != before) {
        update();
    }
}

void TAnalogDisp::SetSpacing(int spacing) {
    FSpacing = spacing;
    Invalidate();
}

void TAnalogDisp::SetSubspacing(int subspacing) {
    FSubspacing = subspacing;
    Invalidate();
}

void TAnalogDisp::SetThickness(double thickness) {
    FThickness = thickness;
    Invalidate();
}

void TAnalogDisp::SetSubThickness(double thickness) {
    FSubThickness = thickness;
    Invalidate();
}

void TAnalogDisp::SetScaleBckGndColor(TColor color) {
    FScaleBckGndColor = color;
    update();
}

void TAnalogDisp::SetScaleColor(TColor color) {
    FScaleColor = color;
    Invalidate();
}

void TAnalogDisp::SetNeedleColor(TColor color) {
    FNeedleColor = color;
    update();
}

int TAnalogDisp::NeedleX() const {
    const int x0 = ScaleLeft();
    const int span = ScaleRight() - x0;
    // NaN, and an impossible range, put the needle at the left end.
    double r = std::isnan(FValue) ? 0.0 : (FValue - FMinScale) / (FMaxScale - FMinScale);
    if (std::isnan(r)) {
        r = 0.0;
    }
    r = std::clamp(r, 0.0, 1.0);
    return x0 + RoundHalfEven(span * r);
}

std::vector<int> TAnalogDisp::MajorTickXs() const {
    const int x0 = ScaleLeft();
    const int span = ScaleRight() - x0;
    std::vector<int> xs;
    for (int i = 0; i < FSpacing; ++i) {
        xs.push_back(x0 + (i * span) / FSpacing);
    }
    xs.push_back(ScaleRight());
    return xs;
}

std::vector<int> TAnalogDisp::MinorTickXs(int majorX) const {
    std::vector<int> xs;
    if (FSpacing < 1) {
        return xs;
    }
    const int span = ScaleRight() - ScaleLeft();
    for (int j = 1; j < FSubspacing; ++j) {
        xs.push_back(majorX + ((j * span) / FSpacing) / FSubspacing);
    }
    return xs;
}

void TAnalogDisp::PaintTo(QPainter& painter) {
    const qreal dpr = painter.device()->devicePixelRatioF();
    if (!tickLayerValid_ || tickLayer_.devicePixelRatio() != dpr ||
        tickLayer_.deviceIndependentSize().toSize() != size()) {
        BuildTickLayer(dpr);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ToQColor(FScaleBckGndColor));
    // The needle lies below the ticks.
    const int needlePen = PenWidth(FThickness) + 2;
    painter.fillRect(VerticalLine(NeedleX(), 0, height(), needlePen), ToQColor(FNeedleColor));
    painter.drawPixmap(0, 0, tickLayer_);
}

void TAnalogDisp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTo(painter);
}

void TAnalogDisp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tickLayerValid_ = false;
}

void TAnalogDisp::Invalidate() {
    tickLayerValid_ = false;
    update();
}

void TAnalogDisp::BuildTickLayer(qreal dpr) {
    const QSize device = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    tickLayer_ = QPixmap(device);
    tickLayer_.setDevicePixelRatio(dpr);
    tickLayer_.fill(Qt::transparent);
    QPainter painter(&tickLayer_);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTicks(painter);
    tickLayerValid_ = true;
}

void TAnalogDisp::PaintTicks(QPainter& painter) const {
    const QColor color = ToQColor(FScaleColor);
    const int h = height();
    const int majorPen = PenWidth(FThickness);
    const int minorPen = PenWidth(FSubThickness);
    const std::vector<int> majors = MajorTickXs();
    for (size_t i = 0; i + 1 < majors.size(); ++i) {
        painter.fillRect(VerticalLine(majors[i], 4, h - 4, majorPen), color);
        for (int xm : MinorTickXs(majors[i])) {
            painter.fillRect(VerticalLine(xm, 6, h - 6, minorPen), color);
        }
    }
    painter.fillRect(VerticalLine(majors.back(), 4, h - 4, majorPen), color);
}

}  // namespace melvort
