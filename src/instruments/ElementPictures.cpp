/*
 * Paints three pictures in code and hands each out by reference from a function-local static, so
 * it is built at the first call and later callers share the same image. The send icon differs: the
 * program's own icon is tried first, and the painted one stands in when that cannot be loaded.
 */
#include "ElementPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace melvort {
namespace {

const QColor kIconBackground(221, 221, 221);
const QColor kArrowColor(40, 110, 40);

QImage DrawForward() {
    QImage image(20, 28, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrowColor);
    // A shaft down the left, bending right into an arrow head: input above, output below.
    p.drawRect(3, 0, 4, 20);
    // Overlaps the shaft's last four rows (16 to 19), so the bend has no gap.
    p.drawRect(3, 16, 8, 4);
    const QPolygon head({QPoint(10, 10), QPoint(19, 18), QPoint(10, 26)});
    p.drawPolygon(head);
    return image;
}

QImage DrawFileRec() {
    QImage image(24, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with lines and a red recording dot.
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 13, 17);
    for (int y = 5; y <= 14; y += 3) {
        p.drawLine(4, y, 12, y);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // Centre 18 and radius 5 span x 13 to 23, over the sheet's right edge and just inside the 24
    // pixels.
    p.drawEllipse(QPoint(18, 13), 5, 5);
    return image;
}

QImage DrawSendIcon() {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(kIconBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    p.drawRect(10, 40, 50, 20);
    p.drawPolygon(QPolygon({QPoint(55, 20), QPoint(92, 50), QPoint(55, 80)}));
    return image;
}

}  // namespace

const QImage& ForwardPicture() {
    static const QImage image = DrawForward();
    return image;
}

const QImage& FileRecPicture() {
    static const QImage image = DrawFileRec();
    return image;
}

const QImage& SendIconPicture() {
    static const QImage image = [] {
        QImage icon(QStringLiteral(":/icons/ausgang4.png"));
        // scaled() without an aspect mode stretches, so an icon of another shape still fills 100 x
        // 100.
        return icon.isNull() ? DrawSendIcon() : icon.scaled(100, 100);
    }();
    return image;
}

}  // namespace melvort
