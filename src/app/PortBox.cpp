/*
 * Builds the widget that stands for one port and keeps its three text lines and status mark in
 * step with that port. The constructor fills the labels from the port and its class; later
 * UpdateSummary reads the port again, and ShowStatus takes its failure. The whole texts stay in
 * summary_ and failure_ while the labels hold cut copies, so a resize or new words can cut again
 * from the full text. After construction the port pointer may become null, which is why the
 * methods that read it test it first.
 */
#include "PortBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ports/PortClass.h"
#include "ports/PortSettings.h"
#include "properties/QtConvert.h"
#include "wording/PortClassText.h"
#include "wording/PortFailureText.h"

namespace melvort {
namespace {

constexpr int kIconWidth = 44;
constexpr int kIconHeight = 12;
constexpr int kTextLeft = 58;

// Paints a port class's icon calls with a painter.
class TPainterCanvas : public TIconCanvas {
  public:
    explicit TPainterCanvas(QPainter& painter) : p_(painter) {}

    void NoPen() override { p_.setPen(Qt::NoPen); }
    // QColor::fromRgb ignores the top byte of the value, so colours given without an alpha part
    // still paint opaque.
    void Pen(uint32_t rgb, double width, bool dotted) override {
        p_.setPen(QPen(QColor::fromRgb(rgb), width, dotted ? Qt::DotLine : Qt::SolidLine));
    }
    void Brush(uint32_t rgb) override { p_.setBrush(QColor::fromRgb(rgb)); }
    void Rect(double x, double y, double w, double h) override { p_.drawRect(QRectF(x, y, w, h)); }
    void Ellipse(double cx, double cy, double rx, double ry) override {
        p_.drawEllipse(QPointF(cx, cy), rx, ry);
    }
    void Line(double x1, double y1, double x2, double y2) override {
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Polygon(const std::vector<std::pair<double, double>>& points) override {
        if (points.empty()) {
            return;
        }
        // One closed path gives outline and filling together: three points make one moveTo, two
        // lineTo and the closing edge. The return above is needed because front() must not be
        // called on an empty vector.
        QPainterPath path;
        path.moveTo(points.front().first, points.front().second);
        for (size_t i = 1; i < points.size(); ++i) {
            path.lineTo(points[i].first, points[i].second);
        }
        path.closeSubpath();
        p_.drawPath(path);
    }

  private:
    QPainter& p_;
};

QPixmap DrawIcon(const TPortClass& portClass) {
    QPixmap pixmap(kIconWidth, kIconHeight);
    // A new pixmap has undefined content, so it is cleared before painting. A class without
    // DrawIcon thus gets a fully transparent picture.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (portClass.DrawIcon) {
        TPainterCanvas canvas(p);
        portClass.DrawIcon(canvas);
    }
    return pixmap;
}

}  // namespace

const QPixmap& PortIcon(TPortKind kind) {
    // Built once in the user-interface thread; the pictures never change.
    static std::map<TPortKind, QPixmap> icons;
    auto it = icons.find(kind);
    if (it == icons.end()) {
        it = icons.emplace(kind, DrawIcon(PortClassOf(kind))).first;
    }
    // The returned reference stays valid when icons of other kinds are added later, since a
    // std::map does not move its entries.
    return it->second;
}

TPortBox::TPortBox(TDevicePort& port, QWidget* parent)
    : TRetranslating<QWidget>(parent), kind_(port.Kind()), port_(&port) {
    // The box must be able to take the focus by a click, or the Delete key would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    resize(200, kHeight);

    auto label = [this](int y) {
        auto* l = new QLabel(this);
        // Without this a press on a label would go to the label first and not directly to the
        // box's mousePressEvent.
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
    Title->setText(PortClassText(PortClassOf(kind_).Title));
    Summary = label(20);
    // Needs Summary but none of the labels made below. The cut made here uses the label's initial
    // width; resizeEvent repeats it with the real one.
    UpdateSummaryLine();
    FilterText = label(36);
    // As the page shows it later: empty while the filter is off.
    FilterText->setText(FilterLine(port));
    Failure = label(36);

    StatusMark = new QWidget(this);
    StatusMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    StatusMark->setAutoFillBackground(true);
    StatusMark->hide();

    Paint(this, kNormalColor);
}

// The title, the summary and the port's failure, as it was when shown, in the words of the
// language installed now.
void TPortBox::RetranslateUi() {
    Title->setText(PortClassText(PortClassOf(kind_).Title));
    UpdateSummaryLine();
    if (shownFailure_) {
        // Copied because ShowFailure resets shownFailure_; the copy is put back afterwards so that
        // the next change of language finds it again. A text given from outside has no stored
        // failure and keeps its words.
        const TPortFailure failure = *shownFailure_;
        ShowFailure(PortFailureText(failure));
        shownFailure_ = failure;
    }
}

void TPortBox::SetSelected(bool selected) {
    // Set before painting, because Color() picks the colour from selected_.
    selected_ = selected;
    Paint(this, Color());
}

void TPortBox::ShowStatus(bool connected) {
    statusColor_ = connected ? kStatusConnectedColor : kStatusFailedColor;
    Paint(StatusMark, statusColor_);
    StatusMark->show();
    // A detached port can no longer be asked for its reason, so a failed connect then shows the
    // mark without a text.
    if (connected || port_ == nullptr) {
        ShowFailure({});
        return;
    }
    ShowFailure(PortFailureText(port_->Failure()));
    // Must follow ShowFailure, which clears shownFailure_.
    shownFailure_ = port_->Failure();
}

void TPortBox::HideStatus() {
    StatusMark->hide();
    ShowFailure({});
}

void TPortBox::ShowFailure(const QString& text) {
    shownFailure_.reset();
    failure_ = text;
    Failure->setToolTip(text);
    LayoutThirdLine();
}

void TPortBox::LayoutThirdLine() {
    // With a width of 200, right is 200 - 6 - 6 = 188. A filter text 40 wide puts the failure at
    // 58 + 40 + 12 = 110 with 78 left; without a filter it starts at 58 and has 130.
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
    // isHidden() tells whether the mark itself was hidden, so the answer holds even while the page
    // around the box is not on screen.
    return !StatusMark->isHidden();
}

void TPortBox::Paint(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    // The Window colour shows because the box and the mark both have autoFillBackground set.
    pal.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(pal);
}

QString TPortBox::FilterLine(const TDevicePort& port) {
    return Q(FilterSummary(port.FilterActive.load(), port.FilterFrom.load(), port.FilterTo.load()));
}

void TPortBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OnClick) {
        OnClick(this);
    }
}

void TPortBox::keyPressEvent(QKeyEvent* event) {
    // Delete is taken when the box is selected and a handler is set; other keys go on to QWidget.
    // The event is accepted before the callback and the method returns right after it, so no
    // member is touched once the callback has run.
    if (event->key() == Qt::Key_Delete && selected_ && OnDeleteKey) {
        event->accept();
        OnDeleteKey(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TPortBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    for (const QLabel* line : {Summary, Failure}) {
        // The line's rectangle goes along with the text so that the tooltip disappears when the
        // mouse leaves that line. A line with an empty tooltip is passed over.
        if (line->isVisible() && line->geometry().contains(help->pos()) &&
            !line->toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), line->toolTip(), this, line->geometry());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TPortBox::resizeEvent(QResizeEvent*) {
    // A box 200 wide leaves 200 - 58 - 6 - 6 = 130 for the text; the result never falls below 0.
    const int textWidth = std::max(0, width() - kTextLeft - kStatusWidth - 6);
    for (QLabel* l : {Title, Summary, FilterText}) {
        l->resize(textWidth, 16);
    }
    // Comes after the loop because the cut is measured against the new width of Summary.
    LayoutSummary();
    LayoutThirdLine();
    StatusMark->setGeometry(width() - kStatusWidth - 2, 2, kStatusWidth, height() - 4);
}

void TPortBox::UpdateSummaryLine() {
    const TPortClass& portClass = PortClassOf(kind_);
    // With a detached port or a class without Summary the last text stays as it is.
    if (port_ != nullptr && portClass.Summary) {
        summary_ = Q(portClass.Summary(
            *port_, [](const char* source) { return PortClassText(source).toStdString(); }));
        Summary->setToolTip(summary_);
        LayoutSummary();
    }
}

void TPortBox::LayoutSummary() {
    // Cut at the end with a mark, so the user sees that more follows, as the tooltip shows.
    Summary->setText(Summary->fontMetrics().elidedText(summary_, Qt::ElideRight, Summary->width()));
}

void TPortBox::UpdateSummary() {
    if (port_ != nullptr) {
        UpdateSummaryLine();
        // Set before LayoutThirdLine, which measures this text to place the failure beside it.
        FilterText->setText(FilterLine(*port_));
        LayoutThirdLine();
    }
}

}  // namespace melvort
