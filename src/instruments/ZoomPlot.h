#pragma once

#include <qcustomplot.h>
#include <functional>

#include "core/FontSpec.h"

namespace melvort {

// What the plots of the charts share: the look of the axes and of the legend, zoom with the
// mouse wheel or a drawn rectangle, which the plot remembers so that the chart leaves the
// view alone meanwhile, the double-click that asks for the full view, the context menu, the
// "Angehalten" mark, and drawing only when the plot is seen.
class TZoomPlot : public QCustomPlot {
    Q_OBJECT
  public:
    explicit TZoomPlot(QWidget* parent);

    // The user zoomed (wheel or rectangle) since the last SetZoomed(false).
    bool Zoomed() const { return zoomed_; }
    void SetZoomed(bool zoomed) { zoomed_ = zoomed; }

    // Something shown changed: a plot that is seen replots at the next turn of the event
    // loop, one that is not at its next paint.
    void RequestReplot();

    void SetPlotBackground(TColor color);
    void SetCurveBackground(TColor color);
    void SetTickCounts(int xCount, int yCount);
    // A hidden curve also leaves the legend.
    void SetCurveVisible(int curve, bool visible);
    // The legend in the plot's top left corner: the names of the shown curves.
    void SetCurveName(int curve, const QString& name);
    void SetLegendShown(bool shown);
    bool LegendShown() const { return legendShown_; }

    // Set by the element: a double-click, and a context menu asked for at a screen point.
    std::function<void()> OnUnzoom;
    std::function<void(const QPoint& globalPos)> OnContextMenu;
    // Whether the plot holds the pictures it paints from (QCustomPlot's paint buffers).
    bool HasPaintBuffers() const { return !mPaintBuffers.isEmpty(); }

  protected:
    // The plot's one axis rectangle. QCustomPlot's axisRect() searches the whole layout for it,
    // which the drawing of each frame would otherwise do several times.
    QCPAxisRect* Area() const { return xAxis->axisRect(); }
    static void SetUpAxis(QCPAxis* axis);
    // Small and see-through, so the curves it lies over stay visible.
    void SetUpLegend();
    // As many names in a row as fit into the plot's width.
    void WrapLegend();
    bool LegendToWrap() const;
    // In the top right corner, where the legend is not; made on the layer current then.
    void CreatePausedMark();
    void ShowPausedMark(bool shown);
    // The menu is about to open, or the mouse left.
    virtual void BeforeContextMenu() {}

    // QCustomPlot draws into pictures of its size at every resize, two per plot, even when
    // the plot is not seen (on another sheet, or scrolled away). Here a resize leaves the
    // drawing to the next paint, so a panel of many charts takes that room only for the ones
    // shown.
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    bool replotAtPaint_ = false;

  private:
    void FillLegend();
    // Whether a layer drawn into the picture shows anything now.
    bool PictureShowsSomething(const QSharedPointer<QCPAbstractPaintBuffer>& picture) const;

    bool zoomed_ = false;
    QCPItemText* pausedMark_ = nullptr;
    bool legendShown_ = false;
    bool legendChanged_ = true;  // names or shown curves changed since the last wrap
    int legendWidth_ = -1;       // plot width at the last wrap
};

}  // namespace melvort
