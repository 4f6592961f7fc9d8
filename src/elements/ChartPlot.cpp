/*
 * Draws the columns of a point store as curves over time, with a legend, a pause mark and zooming
 * by wheel or dragged rectangle. Data is pulled, not pushed: each replot first runs TakeRows,
 * which asks the store for the rows in view, thinned to the plot's width, and hands them to the
 * graphs. The setters only change state and do not replot, so their effect shows at the next
 * replot. Graph c stands for column c of the store throughout.
 */
#include "ChartPlot.h"

#include <QContextMenuEvent>

#include "properties/QtConvert.h"

namespace melvort {

TChartPlot::TChartPlot(QWidget* parent, const TPointStore& store)
    : QCustomPlot(parent), store_(store) {
    // FillLegend alone decides which curves are listed, so new graphs must not enter the legend by
    // themselves.
    setAutoAddPlottableToLegend(false);
    SetUpAxis(xAxis);
    SetUpAxis(yAxis);
    xAxis->setLabel(QStringLiteral("s"));
    for (size_t c = 0; c < store_.Columns(); ++c) {
        QCPGraph* graph = addGraph();
        graph->setAdaptiveSampling(true);
        graph->setLineStyle(QCPGraph::lsLine);
    }
    SetUpLegend();
    pausedMark_ = new QCPItemText(this);
    pausedMark_->setClipToAxisRect(false);
    // Ratio coordinates run from 0, 0 at the top left of the axis rectangle to 1, 1 at its bottom
    // right, so 1, 0 is the top right corner. The text's own top right corner sits there, and it
    // follows when the plot is resized.
    pausedMark_->position->setType(QCPItemPosition::ptAxisRectRatio);
    pausedMark_->position->setCoords(1, 0);
    pausedMark_->setPositionAlignment(Qt::AlignTop | Qt::AlignRight);
    pausedMark_->setText(QStringLiteral("Angehalten"));
    pausedMark_->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    pausedMark_->setColor(QColor(80, 80, 80));
    pausedMark_->setBrush(QBrush(QColor(255, 255, 200, 220)));
    pausedMark_->setPadding(QMargins(4, 1, 4, 1));
    pausedMark_->setVisible(false);
    setInteractions(QCP::iRangeZoom);
    setSelectionRectMode(QCP::srmZoom);
    setNoAntialiasingOnDrag(true);
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The signal comes before the plot draws, so the rows taken are in the very picture being
    // made.
    connect(this, &QCustomPlot::beforeReplot, this, [this] { TakeRows(); });
}

void TChartPlot::SetUpAxis(QCPAxis* axis) {
    axis->setTickLabelFont(QFont(QStringLiteral("Arial"), 10));
    axis->setLabelFont(QFont(QStringLiteral("Arial"), 9));
    axis->setLabelPadding(2);
    // A pen of width 0 is cosmetic: one pixel at any scale.
    axis->grid()->setPen(QPen(QColor(128, 128, 128), 0, Qt::SolidLine));
    axis->ticker()->setTickCount(5);
}

// Small and see-through, so the curves it lies over stay visible.
void TChartPlot::SetUpLegend() {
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
    // Inset element 0 is the legend, which QCustomPlot itself puts into its default axis
    // rectangle.
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    FillLegend();
}

// Built anew each time, so a curve shown again returns to its place by index instead of landing at
// the end.
void TChartPlot::FillLegend() {
    legend->clearItems();
    for (int c = 0; c < graphCount(); ++c) {
        if (graph(c)->visible()) {
            graph(c)->addToLegend();
        }
    }
}

// As many names in a row as fit into the plot's width.
void TChartPlot::WrapLegend() {
    if (!legend->visible() || legend->itemCount() == 0) {
        return;
    }
    int widest = 0;
    for (int i = 0; i < legend->itemCount(); ++i) {
        widest = std::max(widest, legend->item(i)->minimumOuterSizeHint().width());
    }
    const int room = axisRect()->width() - legend->margins().left() - legend->margins().right();
    // n names need n widths and n - 1 gaps, hence the one spacing added to the room. With room
    // 300, widest 90 and spacing 6 this gives 306 / 96 = 3 names, which take 282. The inner max
    // keeps the divisor above 0, the outer one keeps a name in the row even if it is too wide.
    const int perRow = std::max(
        1, (room + legend->columnSpacing()) / std::max(1, widest + legend->columnSpacing()));
    const int wrap = std::min(perRow, legend->itemCount());
    if (legend->wrap() != wrap) {
        legend->setWrap(wrap);
    }
}

void TChartPlot::SetCurveName(int curve, const QString& name) {
    if (QCPGraph* g = graph(curve)) {
        g->setName(name);
    }
}

void TChartPlot::SetLegendShown(bool shown) {
    legend->setVisible(shown);
}

// TakeRows notices a new x range by comparing it with lastRange_; a change of the y range alone
// needs no new rows. zoomed_ stays as it is.
void TChartPlot::ShowSpan(double xMin, double xMax, double yMin, double yMax) {
    xAxis->setRange(xMin, xMax);
    yAxis->setRange(yMin, yMax);
}

void TChartPlot::SetCurveColor(int curve, TColor color) {
    QCPGraph* g = graph(curve);
    if (g == nullptr) {
        return;
    }
    const QColor c = ToQColor(color);
    g->setPen(QPen(c));
    // Small squares in the curve's colour mark the points, so a single point, which has no line,
    // still shows.
    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::NoPen, QBrush(c), 2));
}

void TChartPlot::SetCurveVisible(int curve, bool visible) {
    if (QCPGraph* g = graph(curve)) {
        g->setVisible(visible);
        FillLegend();
    }
}

void TChartPlot::SetPlotBackground(TColor color) {
    setBackground(QBrush(ToQColor(color)));
}

void TChartPlot::SetCurveBackground(TColor color) {
    axisRect()->setBackground(QBrush(ToQColor(color)));
}

void TChartPlot::SetTickCounts(int timeCount, int valueCount) {
    xAxis->ticker()->setTickCount(timeCount);
    yAxis->ticker()->setTickCount(valueCount);
}

// Infinity means not paused. Any other time cuts the curves off there and shows the mark. Range
// and width may be unchanged, so only dirty_ makes TakeRows read again.
void TChartPlot::ShowUntil(double time) {
    shownUntil_ = time;
    pausedMark_->setVisible(time != std::numeric_limits<double>::infinity());
    dirty_ = true;
}

void TChartPlot::SetValueUnit(const QString& unit) {
    yAxis->setLabel(unit);
}

void TChartPlot::wheelEvent(QWheelEvent* event) {
    zoomed_ = true;
    QCustomPlot::wheelEvent(event);
}

// Gets the rectangle dragged in srmZoom mode. Both sides must exceed 2: one 40 wide and 2 high is
// dropped, and zoomed_ keeps its value.
void TChartPlot::processRectZoom(QRect rect, QMouseEvent* event) {
    // A click without a drag gives an empty rectangle; that is no zoom.
    if (rect.width() > 2 && rect.height() > 2) {
        zoomed_ = true;
        QCustomPlot::processRectZoom(rect, event);
    }
}

// Neither the ranges nor zoomed_ are reset here; that is left to OnUnzoom.
void TChartPlot::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    if (OnUnzoom) {
        OnUnzoom();
    }
}

void TChartPlot::contextMenuEvent(QContextMenuEvent* event) {
    if (OnContextMenu) {
        OnContextMenu(event->globalPos());
        event->accept();
    }
}

// The rows in view, one min/max pair per pixel column at most, are set as the curves' data.
void TChartPlot::TakeRows() {
    // Comes before the early return, because names or legend visibility can change while the rows
    // stay the same.
    WrapLegend();
    const QCPRange range = xAxis->range();
    const int width = std::max(1, axisRect()->width());
    if (!dirty_ && range == lastRange_ && width == lastWidth_) {
        return;
    }
    dirty_ = false;
    lastRange_ = range;
    lastWidth_ = width;
    store_.View(range.lower, std::min(range.upper, shownUntil_), static_cast<size_t>(width), view_);
    // The row beyond the end came after the pause.
    while (!view_.Keys.empty() && view_.Keys.back() > shownUntil_) {
        // Keys and columns shrink together, so key i still belongs to value i. Paused at 12.5, the
        // keys 12, 12.4, 12.6 lose 12.6.
        view_.Keys.pop_back();
        for (std::vector<double>& column : view_.Values) {
            column.pop_back();
        }
    }
    pointsDrawn_ = 0;
    const QVector<double> keys(view_.Keys.begin(), view_.Keys.end());
    for (int c = 0; c < graphCount() && c < static_cast<int>(view_.Values.size()); ++c) {
        const std::vector<double>& values = view_.Values[static_cast<size_t>(c)];
        // The last argument says the keys are already ascending, which spares the sort; the
        // store's view has to keep that order. Hidden curves get their data, and count in
        // pointsDrawn_, too.
        graph(c)->setData(keys, QVector<double>(values.begin(), values.end()), true);
        pointsDrawn_ += values.size();
    }
}

}  // namespace melvort
