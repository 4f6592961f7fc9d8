/*
 * Lays out and paints a row of clickable tabs, one of them selected. A left press in a tab emits
 * its index; SelectTab then swaps the selected state, moves the two tabs concerned and announces
 * the change. The bar keeps the tabs, their widths and their left edges in three parallel vectors,
 * and PlaceTab turns these into widget geometry. A tab's flag must be set before PlaceTab is
 * called, because the geometry depends on it.
 */
#include "elements/TabBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "properties/QtConvert.h"

namespace melvort {

namespace {

// Grey level of gradient row r of an unselected tab: the first 9 rows from $F5 down to
// $DD in steps of 3, then from $DC one step darker per row.
int GradientLevel(int r) {
    if (r < 9) {
        return 0xF5 - 3 * r;
    }
    // Row 9 gives $DC and row 10 $DB; the floor of $80 is reached at row 101, so very tall tabs
    // stay mid grey instead of running to black.
    return std::max(0xDC - (r - 9), 0x80);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TTabElement

TTabElement::TTabElement(int index, const QString& caption, QWidget* parent)
    : QWidget(parent), FIndex(index), caption_(caption) {}

void TTabElement::SetCaption(const QString& caption) {
    caption_ = caption;
    pictures_[0] = QPixmap();
    pictures_[1] = QPixmap();
    update();
}

void TTabElement::SetActive(bool active) {
    if (FActive != active) {
        FActive = active;
        update();
    }
}

QImage TTabElement::Picture(QSize size, bool active, qreal dpr) const {
    const int w = size.width();
    const int h = size.height();
    QImage img(size * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    if (w <= 0 || h <= 0) {
        return img;
    }
    const QColor border = ToQColor(TTabBar::BorderColor);
    QPainter p(&img);
    if (active) {
        // White and open at the bottom, so it merges with the page below.
        img.fill(Qt::white);
        p.setPen(border);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    } else {
        // Rows 0 and h - 1 belong to the border, so gradient row 0 is drawn at y = 1.
        for (int y = 1; y < h - 1; ++y) {
            const int level = GradientLevel(y - 1);
            p.fillRect(QRect(1, y, w - 2, 1), QColor(level, level, level));
        }
        p.setPen(border);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, caption_);
    return img;
}

void TTabElement::paintEvent(QPaintEvent*) {
    QPixmap& pic = pictures_[FActive ? 1 : 0];
    const qreal dpr = devicePixelRatioF();
    // The pixmap is also painted anew when the pixel ratio changes, as on a move to another
    // screen. A resize needs no invalidation because the size is compared here.
    if (pic.isNull() || pic.deviceIndependentSize().toSize() != size() ||
        pic.devicePixelRatio() != dpr) {
        pic = QPixmap::fromImage(Picture(size(), FActive, dpr));
    }
    QPainter p(this);
    p.drawPixmap(0, 0, pic);
}

void TTabElement::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit Pressed(FIndex);
    }
}

void TTabElement::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        pictures_[0] = QPixmap();
        pictures_[1] = QPixmap();
        update();
    }
}

// ---------------------------------------------------------------------------------------
// TTabBar

TTabBar::TTabBar(QWidget* parent) : QWidget(parent) {
    resize(width(), 30);
}

int TTabBar::AddTab(const QString& caption, int width) {
    const int index = TabCount();
    // A one pixel gap separates the tabs: widths of 80 and 60 put them at 2 and 83, and a third at
    // 144.
    const int left = tabs_.empty() ? 2 : lefts_.back() + widths_.back() + 1;
    auto* tab = new TTabElement(index, caption, this);
    connect(tab, &TTabElement::Pressed, this, &TTabBar::SelectTab);
    tabs_.push_back(tab);
    widths_.push_back(width);
    lefts_.push_back(left);
    // The first tab becomes selected without OnChange.
    if (FActiveIndex < 0) {
        FActiveIndex = index;
        tab->SetActive(true);
    }
    PlaceTab(index);
    tab->show();
    // A new child widget lies above its siblings, so the selected tab is raised again to keep its
    // overhang visible.
    if (FActiveIndex >= 0) {
        tabs_[FActiveIndex]->raise();
    }
    return index;
}

TTabElement* TTabBar::Tab(int index) const {
    return index >= 0 && index < TabCount() ? tabs_[index] : nullptr;
}

QString TTabBar::Caption(int index) const {
    const TTabElement* tab = Tab(index);
    return tab ? tab->Caption() : QString();
}

int TTabBar::TabLeft(int index) const {
    return Tab(index) ? lefts_[index] : 0;
}

int TTabBar::TabWidth(int index) const {
    return Tab(index) ? widths_[index] : 0;
}

void TTabBar::SelectTab(int index) {
    if (index == FActiveIndex || index < 0 || index >= TabCount()) {
        return;
    }
    const int old = FActiveIndex;
    FActiveIndex = index;
    if (old >= 0) {
        tabs_[old]->SetActive(false);
        PlaceTab(old);
    }
    tabs_[index]->SetActive(true);
    PlaceTab(index);
    tabs_[index]->raise();
    // Sent last, so receivers find the indexes and geometry already updated.
    emit OnChange(index);
}

// In a bar 30 high, a tab stored with left 83 and width 80 gets x 81, y 0, 84 x 30 when selected
// and x 83, y 4, 80 x 26 otherwise.
void TTabBar::PlaceTab(int index) {
    TTabElement* tab = tabs_[index];
    if (tab->Active()) {
        // Reaches the top and covers the bottom line.
        tab->setGeometry(lefts_[index] - ActiveGrow, 0, widths_[index] + 2 * ActiveGrow, height());
    } else {
        tab->setGeometry(lefts_[index], InactiveTop, widths_[index], height() - InactiveTop);
    }
}

void TTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(BarColor));
    p.setPen(ToQColor(BorderColor));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TTabBar::resizeEvent(QResizeEvent*) {
    // Only the height of the bar matters to the tabs; their left edges and widths stay as stored.
    for (int i = 0; i < TabCount(); ++i) {
        PlaceTab(i);
    }
}

}  // namespace melvort
