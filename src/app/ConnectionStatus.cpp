#include "ConnectionStatus.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace melvort {

TConnectionStatus::TConnectionStatus(QWidget* parent) : QWidget(parent) {
    resize(100, 22);
    StatusLabel = new QLabel(this);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setGeometry(0, 0, 100, 22);
    Alive = new QWidget(this);
    Alive->setGeometry(100 - 5 - 3, (22 - 5) / 2, 5, 5);
    Alive->setAutoFillBackground(true);
    Blink(false);
    Show(State::Disconnected);
}

void TConnectionStatus::Show(State state) {
    state_ = state;
    switch (state) {
        case State::Disconnected:
            color_ = QColor(0xC0, 0xC0, 0xC0);
            StatusLabel->setText(QStringLiteral("Getrennt"));
            Alive->hide();
            break;
        case State::Connecting:
            color_ = QColor(0xFF, 0xFF, 0x00);
            StatusLabel->setText(QStringLiteral("Verbinden..."));
            break;
        case State::Connected:
            color_ = QColor(0x00, 0xFF, 0x00);
            StatusLabel->setText(QStringLiteral("Verbunden"));
            Alive->show();
            break;
        case State::Waiting:
            color_ = QColor(0xFF, 0xA5, 0x00);  // orange; the text says what is wrong
            StatusLabel->setText(QStringLiteral("Verbindung verloren – warte auf Gerät"));
            Alive->show();
            break;
    }
    FitText();
    update();
}

void TConnectionStatus::FitText() {
    constexpr int kMargin = 12;  // room for the activity mark at the right
    const int wanted = std::max(
        kMinWidth, StatusLabel->fontMetrics().horizontalAdvance(StatusLabel->text()) + 2 * kMargin);
    if (wanted != width()) {
        setGeometry(geometry().right() + 1 - wanted, y(), wanted, height());
        raise();  // over the mode tab bar's free end
    }
    StatusLabel->setGeometry(0, 0, wanted, height());
    Alive->move(wanted - 5 - 3, Alive->y());
}

void TConnectionStatus::Blink(bool on) {
    QPalette pal = Alive->palette();
    pal.setColor(QPalette::Window, on ? Qt::white : Qt::black);
    Alive->setPalette(pal);
}

void TConnectionStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(color_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace melvort
