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
        shown_ = QImage();
    } else {
        shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
        const QRgb alpha = ToQColor(FAlpha).rgb();
        for (int y = 0; y < shown_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < shown_.width(); ++x) {
                if ((line[x] | 0xFF000000u) == alpha) {
                    line[x] = 0;
                }
            }
        }
    }
    update();
}

TColor TIconButton::Background() const {
    if (held_) {
        return PressedColor;
    }
    return hover_ ? HoverColor : color_;
}

void TIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Background()));
    // The caption is for the tool tip: a 29-pixel button has no room for it beside the
    // picture.
    if (!shown_.isNull()) {
        p.drawImage(1, 1, shown_);
    }
}

void TIconButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TIconButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TIconButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button presses it; the right one opens a context menu, which takes the
    // release, so the button would stay drawn as held.
    if (event->button() == Qt::LeftButton) {
        held_ = true;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void TIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Restored before the click is reported: its handler may open a dialog.
    held_ = false;
    update();
    QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace melvort
