#include "ChartPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/ChartCsv.h"
#include "core/NumberText.h"
#include "instruments/CurveGraph.h"
#include "instruments/LayerAccess.h"
#include "properties/QtConvert.h"

namespace melvort {

namespace {

// A line's smoothed edge and cap and a point's square reach two pixels beyond their points;
// one more for safety.
constexpr int kInkReach = 3;

bool SameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// How many values two columns share from their start, of the first `count`. Most of a view
// is the one drawn before, so whole blocks equal bit for bit are passed at memory speed; the
// values are weighed one by one only from the first block that differs in a bit (a NaN of
// another kind, or -0 against 0, is still the same value there).
size_t SharedValues(const std::vector<double>& a, const std::vector<double>& b, size_t count) {
    constexpr size_t kBlock = 256;
    size_t same = 0;
    while (same + kBlock <= count &&
           std::memcmp(&a[same], &b[same], kBlock * sizeof(double)) == 0) {
        same += kBlock;
    }
    while (same < count && SameValue(a[same], b[same])) {
        ++same;
    }
    return same;
}

// The rows both views share from their start.
size_t SharedRows(const TPointStore::TView& a, const TPointStore::TView& b) {
    if (a.Values.size() != b.Values.size()) {
        return 0;
    }
    size_t same = SharedValues(a.Keys, b.Keys, std::min(a.Keys.size(), b.Keys.size()));
    for (size_t c = 0; c < a.Values.size(); ++c) {
        same = SharedValues(a.Values[c], b.Values[c], same);
    }
    return same;
}

}  // namespace

TChartPlot::TChartPlot(QWidget* parent, const TPointStore& store)
    : TZoomPlot(parent), store_(store) {
    xAxis->setLabel(QStringLiteral("s"));
    for (size_t c = 0; c < store_.Columns(); ++c) {
        curves_.push_back(new TCurveGraph(xAxis, yAxis, view_, c));  // owned by the plot
    }
    SetUpLegend();
    CreatePausedMark();
    SetUpHover();
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    // The curves have a picture of their own, so new points redraw only them.
    layer(QStringLiteral("main"))->setMode(QCPLayer::lmBuffered);
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        // The pictures of the tick labels are kept only for a plot that is seen.
        setPlottingHint(QCP::phCacheLabels, !visibleRegion().isEmpty());
        TakeRows();
        if (graphDataStale_) {
            for (TCurveGraph* curve : curves_) {
                curve->TakeViewAsData();
            }
            graphDataStale_ = false;
        }
    });
    // QCustomPlot replots once after it is made, and Qt's own calls replot whatever is seen.
    // A plot that nobody sees lets its pictures go again and draws at its next paint.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        ++draws_;
        NoteCurvesDrawn();
        if (visibleRegion().isEmpty()) {
            mPaintBuffers.clear();
            drawnValid_ = false;
            replotAtPaint_ = true;
        }
    });
}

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
    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::NoPen, QBrush(c), 2));
}

// The marker lies on a buffered layer of its own, so following the mouse repaints only it.
void TChartPlot::SetUpHover() {
    addLayer(QStringLiteral("hover"), layer(QStringLiteral("overlay")), QCustomPlot::limBelow);
    QCPLayer* hover = layer(QStringLiteral("hover"));
    hover->setMode(QCPLayer::lmBuffered);
    hoverRing_ = new QCPItemTracer(this);
    hoverRing_->setLayer(hover);
    hoverRing_->setStyle(QCPItemTracer::tsCircle);
    hoverRing_->setSize(9);
    hoverRing_->setVisible(false);
    hoverLabel_ = new QCPItemText(this);
    hoverLabel_->setLayer(hover);
    hoverLabel_->setClipToAxisRect(false);
    hoverLabel_->position->setType(QCPItemPosition::ptAbsolute);
    hoverLabel_->setFont(QFont(QStringLiteral("Arial"), 8));
    hoverLabel_->setTextAlignment(Qt::AlignLeft);
    hoverLabel_->setBrush(QBrush(QColor(255, 255, 255, 230)));
    hoverLabel_->setPen(QPen(QColor(160, 160, 160)));
    hoverLabel_->setPadding(QMargins(3, 1, 3, 1));
    hoverLabel_->setVisible(false);
    setMouseTracking(true);
}

std::optional<TChartPlot::THoverPoint> TChartPlot::NearestPoint(const QPointF& pixel) const {
    // Points within this many pixels of the mouse in time are weighed; beyond them only the
    // nearest in time on each side, so a sparse curve is still found.
    constexpr double kReach = 40;
    std::optional<THoverPoint> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const double from = xAxis->pixelToCoord(pixel.x() - kReach);
    const double to = xAxis->pixelToCoord(pixel.x() + kReach);
    const double at = xAxis->pixelToCoord(pixel.x());
    const std::vector<double>& keys = view_.Keys;
    auto index = [&keys](double time) {
        return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), time) - keys.begin());
    };
    const size_t first = index(from);
    const size_t end = std::max(
        first, static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), to) - keys.begin()));
    const size_t after = index(at);
    for (size_t c = 0; c < curves_.size() && c < view_.Values.size(); ++c) {
        if (!curves_[c]->visible()) {
            continue;
        }
        const std::vector<double>& values = view_.Values[c];
        auto consider = [&](size_t i) {
            if (i >= keys.size() || i >= values.size() || std::isnan(values[i]) ||
                keys[i] > shownUntil_) {
                return;
            }
            const double dx = xAxis->coordToPixel(keys[i]) - pixel.x();
            const double dy = yAxis->coordToPixel(values[i]) - pixel.y();
            const double distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = THoverPoint{static_cast<int>(c), keys[i], values[i]};
            }
        };
        for (size_t i = first; i < end; ++i) {
            consider(i);
        }
        consider(after);
        if (after > 0) {
            consider(after - 1);
        }
    }
    return best;
}

QString TChartPlot::HoverText(const THoverPoint& point) const {
    const char separator = DecimalSeparator();
    // Six digits are what the eye takes in on a chart; the csv export keeps them all.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6g", point.Value);
    QString value = QString::fromLatin1(digits);
    value.replace(u'.', QChar::fromLatin1(separator));
    if (!yAxis->label().isEmpty()) {
        value += u' ' + yAxis->label();
    }
    return Q(CsvTimeText(point.Time, separator)) + QStringLiteral(" s\n") + value;
}

void TChartPlot::ShowHover(const QPointF& pixel) {
    if (PlaceHover(pixel)) {
        layer(QStringLiteral("hover"))->replot();
    } else {
        HideHover();
    }
}

bool TChartPlot::PlaceHover(const QPointF& pixel) {
    hoverPixel_ = pixel;
    const std::optional<THoverPoint> point =
        Area()->rect().contains(pixel.toPoint()) ? NearestPoint(pixel) : std::nullopt;
    if (!point) {
        return false;
    }
    const QColor color = graph(point->Curve)->pen().color();
    hoverRing_->setPen(QPen(color, 1.5));
    hoverRing_->position->setCoords(point->Time, point->Value);
    hoverLabel_->setText(HoverText(*point));
    // Beside the ring, on the side with room.
    const QPointF ring(xAxis->coordToPixel(point->Time), yAxis->coordToPixel(point->Value));
    const QRect area = Area()->rect();
    const bool left = ring.x() > area.center().x();
    const bool below = ring.y() < area.top() + 30;
    hoverLabel_->setPositionAlignment((left ? Qt::AlignRight : Qt::AlignLeft) |
                                      (below ? Qt::AlignTop : Qt::AlignBottom));
    hoverLabel_->position->setPixelPosition(ring + QPointF(left ? -7 : 7, below ? 7 : -7));
    hoverRing_->setVisible(true);
    hoverLabel_->setVisible(true);
    return true;
}

void TChartPlot::HideHover() {
    if (!hoverRing_->visible()) {
        return;
    }
    hoverRing_->setVisible(false);
    hoverLabel_->setVisible(false);
    layer(QStringLiteral("hover"))->replot();
}

void TChartPlot::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    // While a zoom rectangle is drawn the marker would only be in the way.
    if (event->buttons() == Qt::NoButton) {
        ShowHover(event->position());
    } else {
        HideHover();
    }
}

void TChartPlot::leaveEvent(QEvent* event) {
    QCustomPlot::leaveEvent(event);
    HideHover();
}

void TChartPlot::ShowUntil(double time) {
    shownUntil_ = time;
    ShowPausedMark(time != std::numeric_limits<double>::infinity());
    dirty_ = true;
}

void TChartPlot::SetValueUnit(const QString& unit) {
    yAxis->setLabel(unit);
}

void TChartPlot::RequestCurvesReplot() {
    // A legend to wrap again, or pictures that are missing or due to be drawn, want it all.
    if (visibleRegion().isEmpty() || replotAtPaint_ || LegendToWrap() || !HasPaintBuffers()) {
        RequestReplot();
        return;
    }
    TakeRows();
    if (!DrawChangedColumns()) {
        layer(QStringLiteral("main"))->replot();
    }
    NoteCurvesDrawn();
    if (hoverRing_->visible()) {
        layer(QStringLiteral("hover"))->replot();
    }
    ++draws_;
}

void TChartPlot::NoteCurvesDrawn() {
    drawnView_.Keys = view_.Keys;
    drawnView_.Values = view_.Values;
    drawnTime_ = xAxis->range();
    drawnValues_ = yAxis->range();
    drawnArea_ = Area()->rect();
    drawnValid_ = !mPaintBuffers.isEmpty();
}

// New points within a page change the last few columns of the curves: only these are drawn
// again, from the rows that reach into them, and only they are painted on the screen. Each
// pixel then sees the same strokes in the same order as in a whole draw, so the picture is
// the same.
bool TChartPlot::DrawChangedColumns() {
    QCPLayer* curves = layer(QStringLiteral("main"));
    if (!drawnValid_ || hasInvalidatedPaintBuffers() || xAxis->range() != drawnTime_ ||
        yAxis->range() != drawnValues_ || Area()->rect() != drawnArea_ || xAxis->rangeReversed() ||
        TLayerAccess::Picture(curves).isNull()) {
        return false;
    }
    // Anything on the layer but the curves (the paused mark) is drawn whole. The plot's layout
    // lies there too but draws nothing itself.
    for (QCPLayerable* child : curves->children()) {
        const bool drawsNothing = child->metaObject() == &QCPLayoutGrid::staticMetaObject;
        if (child->realVisibility() && qobject_cast<QCPGraph*>(child) == nullptr && !drawsNothing) {
            return false;
        }
    }
    const size_t same = SharedRows(drawnView_, view_);
    if (same == view_.Keys.size() && same == drawnView_.Keys.size()) {
        return true;  // nothing changed
    }
    if (same == 0) {
        return false;
    }
    auto pixel = [this](double key) { return xAxis->coordToPixel(key); };
    const double lastX = std::max(drawnView_.Keys.empty() ? 0.0 : pixel(drawnView_.Keys.back()),
                                  view_.Keys.empty() ? 0.0 : pixel(view_.Keys.back()));
    // The line into the first changed row starts at the last shared one.
    const int left = static_cast<int>(std::floor(pixel(view_.Keys[same - 1]))) - kInkReach;
    const int right = static_cast<int>(std::ceil(lastX)) + kInkReach;
    // A pixel changes only where a stroke of the rows that changed lies, before or now: per
    // curve, the rows between the highest and the lowest of them.
    QRegion changed;
    for (size_t c = 0; c < curves_.size() && c < view_.Values.size(); ++c) {
        if (curves_[c]->realVisibility()) {
            const auto [top, bottom] = ChangedRows(c, same - 1);
            if (top <= bottom) {
                changed += QRect(QPoint(left, top), QPoint(right, bottom));
            }
        }
    }
    return DrawColumns(changed, left);
}

std::pair<int, int> TChartPlot::ChangedRows(size_t curve, size_t from) const {
    // Far beyond the area (or infinite) counts as its edge, which is as far as a stroke shows.
    const QRect area = Area()->rect();
    const double highest = area.top() - 2.0 * kInkReach;
    const double lowest = area.bottom() + 2.0 * kInkReach;
    double top = lowest;
    double bottom = highest;
    for (const TPointStore::TView* view : {&drawnView_, &view_}) {
        const std::vector<double>& values = view->Values[curve];
        for (size_t i = from; i < values.size(); ++i) {
            if (!std::isnan(values[i])) {
                const double y = std::clamp(yAxis->coordToPixel(values[i]), highest, lowest);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {static_cast<int>(std::floor(top)) - kInkReach,
            static_cast<int>(std::ceil(bottom)) + kInkReach};
}

bool TChartPlot::DrawColumns(const QRegion& changed, int left) {
    QCPLayer* curves = layer(QStringLiteral("main"));
    const QSharedPointer<QCPAbstractPaintBuffer> picture = TLayerAccess::Picture(curves);
    const double ratio = picture->devicePixelRatio();
    if (ratio != std::round(ratio)) {
        return false;
    }
    // The curves draw only within their area (a row higher, as QCustomPlot clips them).
    const QRegion columns =
        changed & Area()->rect().translated(0, -1) & QRect(QPoint(0, 0), picture->size());
    if (columns.isEmpty()) {
        ++partialDraws_;  // the rows changed only beyond the value axis, where nothing shows
        return true;
    }
    const QSize pixels = picture->size() * ratio;
    if (scratch_.size() != pixels || scratch_.devicePixelRatio() != ratio) {
        scratch_ = QPixmap(pixels);
        scratch_.setDevicePixelRatio(ratio);
        scratch_.fill(Qt::transparent);  // gives the picture its transparency, as the layer's
    }
    // Drawn aside with the clip of a whole draw, so that each stroke is drawn as it is there,
    // and only then the changed pixels are taken.
    {
        QCPPainter painter(&scratch_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : columns) {
            painter.fillRect(rect, Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (TCurveGraph* curve : curves_) {
            curve->DrawFrom(&painter, curve->FirstRowReaching(left));
        }
    }
    QCPPainter* painter = picture->startPainting();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : columns) {
        painter->drawPixmap(QRectF(rect), scratch_,
                            QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    }
    picture->donePainting();
    delete painter;
    update(columns);
    ++partialDraws_;
    return true;
}

void TChartPlot::BeforeContextMenu() {
    HideHover();
}

// The rows in view, one min/max pair per pixel column at most, are set as the curves' data.
void TChartPlot::TakeRows() {
    WrapLegend();
    const QCPRange range = xAxis->range();
    const int width = std::max(1, Area()->width());
    if (!dirty_ && range == lastRange_ && width == lastWidth_) {
        return;
    }
    dirty_ = false;
    lastRange_ = range;
    lastWidth_ = width;
    store_.View(range.lower, std::min(range.upper, shownUntil_), static_cast<size_t>(width), view_);
    // The row beyond the end came after the pause.
    while (!view_.Keys.empty() && view_.Keys.back() > shownUntil_) {
        view_.Keys.pop_back();
        for (std::vector<double>& column : view_.Values) {
            column.pop_back();
        }
    }
    pointsDrawn_ = 0;
    for (size_t c = 0; c < curves_.size() && c < view_.Values.size(); ++c) {
        pointsDrawn_ += view_.Values[c].size();
    }
    graphDataStale_ = true;
    // A resting mouse: the marker follows the points under it as they come and page.
    if (hoverRing_->visible() && !PlaceHover(hoverPixel_)) {
        hoverRing_->setVisible(false);
        hoverLabel_->setVisible(false);
    }
}

}  // namespace melvort
