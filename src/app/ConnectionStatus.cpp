#include "ConnectionStatus.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace melvort {
namespace {

constexpr int kReasonGap = 6;
constexpr int kAliveSize = 5;

// A failure reads "<port>: <reason>". A port path can be very long (/dev/serial/by-id/...);
// it is cut in its middle, so that its start and end, and the reason after it, still stand.
// When not even the reason fits, the text is cut at the front: the reason is what matters.
QString ElidedFailure(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    if (colon > 0) {
        const QString reason = text.mid(colon);
        const int room = width - metrics.horizontalAdvance(reason);
        if (room >= metrics.horizontalAdvance(QStringLiteral("/dev…0"))) {
            return metrics.elidedText(text.left(colon), Qt::ElideMiddle, room) + reason;
        }
    }
    return metrics.elidedText(text, Qt::ElideLeft, width);
}

}  // namespace

TActivityMark::TActivityMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // it covers all its pixels: nothing below is painted
}

void TActivityMark::SetOn(bool on) {
    if (on != on_) {
        on_ = on;
        update();
    }
}

QColor TActivityMark::Color() const {
    return on_ ? Qt::white : Qt::black;
}

void TActivityMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Color());
}

TConnectionStatus::TConnectionStatus(QWidget* parent) : TRetranslating<QWidget>(parent) {
    resize(kBoxWidth, kBoxHeight);
    StatusLabel = new QLabel(this);
    StatusLabel->setAlignment(Qt::AlignCenter);
    Alive = new TActivityMark(this);
    Reason = new QLabel(this);
    Reason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Reason->hide();
    Arrange();
    Blink(false);
    Show(State::Disconnected);
}

void TConnectionStatus::Show(State state) {
    state_ = state;
    switch (state) {
        case State::Disconnected:
            color_ = QColor(0xC0, 0xC0, 0xC0);
            StatusLabel->setText(tr("Getrennt"));
            Alive->hide();
            break;
        case State::Connecting:
            color_ = QColor(0xFF, 0xFF, 0x00);
            StatusLabel->setText(tr("Verbinden..."));
            break;
        case State::Connected:
            color_ = QColor(0x00, 0xFF, 0x00);
            StatusLabel->setText(tr("Verbunden"));
            Alive->show();
            break;
        case State::Waiting:
            color_ = QColor(0xFF, 0xA5, 0x00);  // orange; the text says what is wrong
            StatusLabel->setText(tr("Verbindung verloren – warte auf Gerät"));
            Alive->show();
            break;
    }
    Arrange();
    update();
}

// The state's words in the language installed now; the rectangle follows their width.
void TConnectionStatus::RetranslateUi() {
    Show(state_);
    if (failureWords_) {
        failure_ = failureWords_();
        Reason->setToolTip(failure_);
        Arrange();
    }
}

void TConnectionStatus::Blink(bool on) {
    Alive->SetOn(on);
}

void TConnectionStatus::ShowFailure(const QString& text) {
    failureWords_ = nullptr;
    failure_ = text;
    Reason->setToolTip(text);
    Arrange();
}

void TConnectionStatus::ShowFailureWords(std::function<QString()> words) {
    ShowFailure(words ? words() : QString());
    failureWords_ = std::move(words);
}

void TConnectionStatus::PlaceAt(int right, int top, int reasonRoom) {
    right_ = right;
    reasonRoom_ = std::max(0, reasonRoom);
    move(x(), top);
    Arrange();
}

// The rectangle stays at its place; the failure text widens the widget to the left.
void TConnectionStatus::Arrange() {
    constexpr int kMargin = 12;  // room for the activity mark at the right
    boxWidth_ = std::max(
        kBoxWidth, StatusLabel->fontMetrics().horizontalAdvance(StatusLabel->text()) + 2 * kMargin);
    // Two pixels spare: the advance is rounded, and eliding measures the unrounded one.
    const int textWidth =
        failure_.isEmpty() ? 0 : Reason->fontMetrics().horizontalAdvance(failure_) + 2;
    // A status text wider than the rectangle's least width takes that much from the room.
    const int room = reasonRoom_ - (boxWidth_ - kBoxWidth) - kReasonGap;
    const int reasonWidth = std::min(textWidth, std::max(0, room));
    const int left = reasonWidth > 0 ? reasonWidth + kReasonGap : 0;
    setGeometry(right_ - boxWidth_ - left, y(), left + boxWidth_, kBoxHeight);
    Reason->setGeometry(0, 0, reasonWidth, kBoxHeight);
    Reason->setText(ElidedFailure(Reason->fontMetrics(), failure_, reasonWidth));
    Reason->setVisible(reasonWidth > 0);
    StatusLabel->setGeometry(left, 0, boxWidth_, kBoxHeight);
    Alive->setGeometry(left + boxWidth_ - kAliveSize - 3, (kBoxHeight - kAliveSize) / 2, kAliveSize,
                       kAliveSize);
    if (reasonWidth > 0 || boxWidth_ > kBoxWidth) {
        raise();  // over the empty end of the mode tab bar
    }
}

void TConnectionStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(color_);
    p.drawRect(StatusLabel->geometry().adjusted(0, 0, -1, -1));
}

}  // namespace melvort
