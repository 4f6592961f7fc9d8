#include "elements/IconButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace melvort {

TIconButton::TIconButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TIconButton::SetAlpha(TColor alpha) {
    FAlpha = alpha;
    MakeShown();
}

void TIconButton::SetColor(TColor color) {
    color_ = color;
    update();
}

void TIconButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    MakeShown();
}

void TIconButton::MakeShown() {
    if (picture_.isNull()) {
        Shown = QImage();
    } else {
        Shown = picture_.convertToFormat(QImage::Format_ARGB32);
        const QRgb alpha = ToQColor(FAlpha).rgb();
        for (int y = 0; y < Shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(Shown.scanLine(y));
            for (int x = 0; x < Shown.width(); ++x) {
                if ((line[x] | 0xFF000000u) == alpha) {
                    line[x] = 0;
                }
            }
        }
    }
    update();
}

TColor TIconButton::Background() const {
    if (Held) {
        return PressedColor;
    }
    return Hover ? HoverColor : color_;
}

void TIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Background()));
    // The caption is for the tool tip: a 29-pixel button has no room for it beside the
    // picture.
    if (!Shown.isNull()) {
        p.drawImage(1, 1, Shown);
    }
}

void TIconButton::enterEvent(QEnterEvent* event) {
    Hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TIconButton::leaveEvent(QEvent* event) {
    Hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TIconButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button presses it; the right one opens a context menu, which takes the
    // release, so the button would stay drawn as held.
    if (event->button() == Qt::LeftButton) {
        Held = true;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void TIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Restored before the click is reported: its handler may open a dialog.
    Held = false;
    update();
    QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace melvort
