/*
 * Paints a filled triangle over the top-left corner of its parent element and masks the widget to
 * the same shape, so the element stays visible beside the slanted edge.
 */
#include "ErrorCorner.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

namespace melvort {
namespace {

// Mask and painting share this shape and must agree.
QPolygon Triangle() {
    return QPolygon({QPoint(0, 0), QPoint(TErrorCorner::kSide, 0), QPoint(0, TErrorCorner::kSide)});
}

}  // namespace

TErrorCorner::TErrorCorner(QWidget* element) : QWidget(element) {
    setObjectName(QStringLiteral("errorCorner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, kSide, kSide);
    setMask(QRegion(Triangle()));
}

void TErrorCorner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kColor));
    painter.drawPolygon(Triangle());
}

}  // namespace melvort
