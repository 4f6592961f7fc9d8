/*
 * Draws the boxes that stand for ports and keeps their text, selection colour and connect result
 * up to date. The base class does nearly all of it; the two derived classes add only the settings
 * line of their kind of port. A connect result enters through ShowStatus, which fetches the reason
 * from the port and passes it on to be fitted beside the filter range. The box only points to its
 * port, and the pointer may become null, so code that reads the port later checks it first. Clicks
 * and the Delete key leave through callbacks.
 */
#include "PortBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ports/ComPort.h"
#include "ports/PortSettings.h"
#include "ports/UdpPort.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr int kIconWidth = 44;
constexpr int kIconHeight = 12;
constexpr int kTextLeft = 58;

// A cable running into a nine-pin D connector.
QPixmap DrawComIcon() {
    QPixmap pixmap(kIconWidth, kIconHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawRect(QRectF(0, 5, 10, 2));  // cable
    p.drawRect(QRectF(10, 3, 5, 6));  // strain relief
    QPainterPath shell;
    shell.moveTo(15, 0.5);
    shell.lineTo(43.5, 0.5);
    shell.lineTo(40.5, 11.5);
    shell.lineTo(18, 11.5);
    shell.closeSubpath();
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xB8, 0xB8, 0xC8));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    // Five pins from 21 to 39 above four from 23.25 to 36.75; the lower row is set off by half the
    // spacing of 4.5.
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QPointF(21.0 + 4.5 * i, 4.0), 1.1, 1.1);
    }
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(23.25 + 4.5 * i, 8.0), 1.1, 1.1);
    }
    return pixmap;
}

// Two stations with a datagram travelling from one to the other.
QPixmap DrawUdpIcon() {
    QPixmap pixmap(kIconWidth, kIconHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame(0x30, 0x30, 0x30);
    const QColor screen(0x5A, 0x8C, 0xC8);
    for (int x : {0, 33}) {
        p.setPen(QPen(frame, 1));
        p.setBrush(screen);
        // The half pixel puts the one-pixel outline on pixel centres, so antialiasing does not
        // blur it.
        p.drawRect(QRectF(x + 0.5, 0.5, 10, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        p.drawRect(QRectF(x + 3, 9, 5, 3));
    }
    p.setPen(QPen(frame, 1, Qt::DotLine));
    p.drawLine(QPointF(12, 4.5), QPointF(31, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x80, 0x00));
    p.drawRect(QRectF(18, 2, 6, 5));  // the datagram
    p.setBrush(frame);
    QPainterPath arrow;
    arrow.moveTo(32, 4.5);
    arrow.lineTo(28, 2);
    arrow.lineTo(28, 7);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pixmap;
}

}  // namespace

const QPixmap& PortIcon(TPortKind kind) {
    // Drawn on the first call, which needs a running QGuiApplication. The references stay valid
    // afterwards. Any kind other than Udp gets the serial picture.
    static const QPixmap com = DrawComIcon();
    static const QPixmap udp = DrawUdpIcon();
    return kind == TPortKind::Udp ? udp : com;
}

TPortBox::TPortBox(TDevicePort& port, QWidget* parent)
    : QWidget(parent), kind_(port.Kind()), port_(&port) {
    // Without focus on a click, the Delete key would not reach the box.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    // resizeEvent uses labels that do not exist yet. Qt holds the event back while the new widget
    // is hidden, so it arrives after construction.
    resize(200, kHeight);

    auto label = [this](int y) {
        auto* l = new QLabel(this);
        // Clicks on the text go to the box itself.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->move(kTextLeft, y);
        return l;
    };
    Icon = new QLabel(this);
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    Icon->setGeometry(8, 6, kIconWidth, kIconHeight);
    Icon->setPixmap(PortIcon(kind_));
    Title = label(3);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Title->setText(kind_ == TPortKind::Udp ? QStringLiteral("IP/UDP Socket")
                                           : QStringLiteral("Serielle Schnittstelle"));
    Summary = label(20);
    FilterText = label(36);
    // As the page shows it later: empty while the filter is off.
    FilterText->setText(FilterLine(port));
    // On the same line as the filter text; LayoutThirdLine divides the room between them.
    Failure = label(36);

    StatusMark = new QWidget(this);
    StatusMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    StatusMark->setAutoFillBackground(true);
    StatusMark->hide();

    Paint(this, kNormalColor);
}

void TPortBox::SetSelected(bool selected) {
    selected_ = selected;
    Paint(this, Color());
}

void TPortBox::ShowStatus(bool connected) {
    statusColor_ = connected ? kStatusConnectedColor : kStatusFailedColor;
    Paint(StatusMark, statusColor_);
    StatusMark->show();
    // Success, or a port already detached, passes an empty text and so clears an earlier reason.
    ShowFailure(connected || port_ == nullptr ? QString() : Q(port_->FailureText()));
}

void TPortBox::HideStatus() {
    // The last colour stays in statusColor_; StatusShown tells whether it is on display.
    StatusMark->hide();
    ShowFailure({});
}

void TPortBox::ShowFailure(const QString& text) {
    failure_ = text;
    Failure->setToolTip(text);
    LayoutThirdLine();
}

void TPortBox::LayoutThirdLine() {
    // At a width of 200 the line ends at 188. A filter text 50 wide puts the failure at 58 + 50 +
    // 12 = 120 with 68 pixels left; without a filter it starts at 58 and has 130.
    const int right = width() - kStatusWidth - 6;
    const QString filter = FilterText->text();
    const int filterWidth =
        filter.isEmpty() ? 0 : FilterText->fontMetrics().horizontalAdvance(filter);
    FilterText->setGeometry(kTextLeft, FilterText->y(), std::max(0, right - kTextLeft), 16);
    const int left = kTextLeft + (filterWidth > 0 ? filterWidth + 12 : 0);
    const int room = std::max(0, right - left);
    Failure->setGeometry(left, FilterText->y(), room, 16);
    // Cut at the front: the reason at the end is what the user needs to read.
    Failure->setText(Failure->fontMetrics().elidedText(failure_, Qt::ElideLeft, room));
}

bool TPortBox::StatusShown() const {
    // isVisible() would also be false while the page itself is not on screen.
    return !StatusMark->isHidden();
}

void TPortBox::Paint(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(pal);
}

QString TPortBox::FilterLine(const TDevicePort& port) {
    return Q(FilterSummary(port.FilterActive.load(), port.FilterFrom.load(), port.FilterTo.load()));
}

void TPortBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OnClick) {
        // The box touches none of its members after the callback, here and for the Delete key.
        OnClick(this);
    }
}

void TPortBox::keyPressEvent(QKeyEvent* event) {
    // Unless the box is selected and a handler is set, the key takes the normal way through
    // QWidget.
    if (event->key() == Qt::Key_Delete && selected_ && OnDeleteKey) {
        event->accept();
        OnDeleteKey(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPortBox::resizeEvent(QResizeEvent*) {
    const int textWidth = std::max(0, width() - kTextLeft - kStatusWidth - 6);
    for (QLabel* l : {Title, Summary, FilterText}) {
        l->resize(textWidth, 16);
    }
    LayoutThirdLine();
    // The mark keeps 2 pixels to the edges: at a width of 200 it covers 192 to 197.
    StatusMark->setGeometry(width() - kStatusWidth - 2, 2, kStatusWidth, height() - 4);
}

// --- Serial

TPBCom::TPBCom(TComPort& port, QWidget* parent) : TPortBox(port, parent) {
    // Done here because a virtual call from the base constructor would not reach this class. The
    // filter text is already set there.
    UpdateSummaryLine();
}

TComPort* TPBCom::ComPort() const {
    // The constructor accepts only a TComPort, so the cast holds; null stays null.
    return static_cast<TComPort*>(Port());
}

void TPBCom::UpdateSummaryLine() {
    if (const TComPort* port = ComPort()) {
        Summary->setText(Q(ComPortSummary(*port)));
    }
}

void TPBCom::UpdateSummary() {
    if (const TComPort* port = ComPort()) {
        UpdateSummaryLine();
        FilterText->setText(FilterLine(*port));
        // A changed filter text changes the room left for the failure.
        LayoutThirdLine();
    }
}

// --- UDP

TPBUDP::TPBUDP(TUDPPort& port, QWidget* parent) : TPortBox(port, parent) {
    // As for the serial box, the base constructor cannot fill this line.
    UpdateSummaryLine();
}

TUDPPort* TPBUDP::UdpPort() const {
    return static_cast<TUDPPort*>(Port());
}

void TPBUDP::UpdateSummaryLine() {
    if (const TUDPPort* port = UdpPort()) {
        Summary->setText(Q(UdpPortSummary(*port)));
    }
}

void TPBUDP::UpdateSummary() {
    // After DetachPort this does nothing and the old texts stay.
    if (const TUDPPort* port = UdpPort()) {
        UpdateSummaryLine();
        FilterText->setText(FilterLine(*port));
        LayoutThirdLine();
    }
}

}  // namespace melvort
