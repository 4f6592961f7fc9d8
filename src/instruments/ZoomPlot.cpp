#include "ZoomPlot.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "instruments/LayerAccess.h"
#include "properties/QtConvert.h"

namespace melvort {

TZoomPlot::TZoomPlot(QWidget* parent) : QCustomPlot(parent) {
    setAutoAddPlottableToLegend(false);
    SetUpAxis(xAxis);
    SetUpAxis(yAxis);
    setInteractions(QCP::iRangeZoom);
    setSelectionRectMode(QCP::srmZoom);
    setNoAntialiasingOnDrag(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TZoomPlot::SetUpAxis(QCPAxis* axis) {
    axis->setTickLabelFont(QFont(QStringLiteral("Arial"), 10));
    axis->setLabelFont(QFont(QStringLiteral("Arial"), 9));
    axis->setLabelPadding(2);
    axis->grid()->setPen(QPen(QColor(128, 128, 128), 0, Qt::SolidLine));
    axis->ticker()->setTickCount(5);
}

void TZoomPlot::CreatePausedMark() {
    pausedMark_ = new QCPItemText(this);
    pausedMark_->setClipToAxisRect(false);
    pausedMark_->position->setType(QCPItemPosition::ptAxisRectRatio);
    pausedMark_->position->setCoords(1, 0);
    pausedMark_->setPositionAlignment(Qt::AlignTop | Qt::AlignRight);
    pausedMark_->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    pausedMark_->setColor(QColor(80, 80, 80));
    pausedMark_->setBrush(QBrush(QColor(255, 255, 200, 220)));
    pausedMark_->setPadding(QMargins(4, 1, 4, 1));
    pausedMark_->setVisible(false);
}

void TZoomPlot::ShowPausedMark(bool shown) {
    if (pausedMark_ != nullptr) {
        // Worded when it shows, so that it speaks the language of that moment.
        pausedMark_->setText(QCoreApplication::translate("melvort::TChartPlot", "Angehalten"));
        pausedMark_->setVisible(shown);
    }
}

void TZoomPlot::SetUpLegend() {
    legend->setVisible(false);
    legend->setFont(QFont(QStringLiteral("Arial"), 8));
    legend->setBrush(QBrush(QColor(255, 255, 255, 200)));
    legend->setBorderPen(QPen(QColor(160, 160, 160)));
    legend->setIconSize(14, 8);
    legend->setRowSpacing(0);
    legend->setColumnSpacing(6);
    // One row as long as the names fit beside each other (WrapLegend).
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setMargins(QMargins(4, 2, 4, 2));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    FillLegend();
}

void TZoomPlot::FillLegend() {
    legend->clearItems();
    for (int c = 0; c < plottableCount(); ++c) {
        if (plottable(c)->visible()) {
            plottable(c)->addToLegend();
        }
    }
    // With every curve hidden there is nothing to name, and an empty box would remain.
    legend->setVisible(legendShown_ && legend->itemCount() > 0);
    legendChanged_ = true;
}

bool TZoomPlot::LegendToWrap() const {
    return legend->visible() && (legendChanged_ || Area()->width() != legendWidth_);
}

void TZoomPlot::WrapLegend() {
    // Measured again only when the names or the room changed, not at every replot.
    const int plotWidth = Area()->width();
    if (!legend->visible() || legend->itemCount() == 0 ||
        (!legendChanged_ && plotWidth == legendWidth_)) {
        return;
    }
    legendChanged_ = false;
    legendWidth_ = plotWidth;
    int widest = 0;
    for (int i = 0; i < legend->itemCount(); ++i) {
        widest = std::max(widest, legend->item(i)->minimumOuterSizeHint().width());
    }
    const int room = plotWidth - legend->margins().left() - legend->margins().right();
    const int perRow = std::max(
        1, (room + legend->columnSpacing()) / std::max(1, widest + legend->columnSpacing()));
    const int wrap = std::min(perRow, legend->itemCount());
    if (legend->wrap() != wrap) {
        legend->setWrap(wrap);
    }
}

void TZoomPlot::SetCurveName(int curve, const QString& name) {
    if (QCPAbstractPlottable* p = plottable(curve)) {
        p->setName(name);
        legendChanged_ = true;
    }
}

void TZoomPlot::SetLegendShown(bool shown) {
    legendShown_ = shown;
    FillLegend();
}

void TZoomPlot::SetCurveVisible(int curve, bool visible) {
    if (QCPAbstractPlottable* p = plottable(curve)) {
        p->setVisible(visible);
        FillLegend();
    }
}

void TZoomPlot::SetPlotBackground(TColor color) {
    setBackground(QBrush(ToQColor(color)));
}

void TZoomPlot::SetCurveBackground(TColor color) {
    axisRect()->setBackground(QBrush(ToQColor(color)));
}

void TZoomPlot::SetTickCounts(int xCount, int yCount) {
    xAxis->ticker()->setTickCount(xCount);
    yAxis->ticker()->setTickCount(yCount);
}

void TZoomPlot::RequestReplot() {
    if (visibleRegion().isEmpty()) {
        replotAtPaint_ = true;
        return;
    }
    replot(rpQueuedReplot);
}

void TZoomPlot::resizeEvent(QResizeEvent* /*event*/) {
    setViewport(rect());
    // The axes take their new place at once: a wheel or a drag over the plot zooms by it.
    setPlottingHint(QCP::phCacheLabels, !visibleRegion().isEmpty());
    updateLayout();
    replotAtPaint_ = true;
}

void TZoomPlot::paintEvent(QPaintEvent* event) {
    if (replotAtPaint_) {
        replotAtPaint_ = false;
        // Draws the buffers now and asks for one more paint, which finds them drawn.
        replot(rpQueuedRefresh);
    }
    // A new pixel ratio (the window went to another screen) wants pictures of its own first.
    if (!qFuzzyCompare(bufferDevicePixelRatio(), devicePixelRatioF())) {
        QCustomPlot::paintEvent(event);
        return;
    }
    // As QCustomPlot paints, but without the pictures that hold nothing (the hover marker's
    // while it is hidden, the zoom rectangle's while none is drawn): at a short refresh tick
    // every picture painted is a good part of what a frame costs.
    QCPPainter painter(this);
    if (!painter.isActive()) {
        return;
    }
    if (mBackgroundBrush.style() != Qt::NoBrush) {
        painter.fillRect(mViewport, mBackgroundBrush);
    }
    drawBackground(&painter);
    for (const QSharedPointer<QCPAbstractPaintBuffer>& picture : std::as_const(mPaintBuffers)) {
        if (PictureShowsSomething(picture)) {
            picture->draw(&painter);
        }
    }
}

bool TZoomPlot::PictureShowsSomething(const QSharedPointer<QCPAbstractPaintBuffer>& picture) const {
    for (QCPLayer* layer : mLayers) {
        if (TLayerAccess::Picture(layer) != picture) {
            continue;
        }
        for (QCPLayerable* child : layer->children()) {
            // The zoom rectangle is always visible but draws only while the user drags it.
            const bool idleRectangle = child == selectionRect() && !selectionRect()->isActive();
            if (child->realVisibility() && !idleRectangle) {
                return true;
            }
        }
    }
    return false;
}

void TZoomPlot::wheelEvent(QWheelEvent* event) {
    zoomed_ = true;
    QCustomPlot::wheelEvent(event);
}

void TZoomPlot::processRectZoom(QRect rect, QMouseEvent* event) {
    // A click without a drag gives an empty rectangle; that is no zoom.
    if (rect.width() > 2 && rect.height() > 2) {
        zoomed_ = true;
        QCustomPlot::processRectZoom(rect, event);
    }
}

void TZoomPlot::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    if (OnUnzoom) {
        OnUnzoom();
    }
}

void TZoomPlot::contextMenuEvent(QContextMenuEvent* event) {
    // The right button's press began a zoom rectangle whose release goes to the menu; left
    // alone, it would follow the mouse afterwards and zoom at the next click.
    if (selectionRect() != nullptr && selectionRect()->isActive()) {
        selectionRect()->cancel();
    }
    BeforeContextMenu();
    if (OnContextMenu) {
        OnContextMenu(event->globalPos());
        event->accept();
    }
}

}  // namespace melvort
