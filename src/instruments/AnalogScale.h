#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "core/FontSpec.h"

class QPainter;

namespace melvort {

// The scale of the analog gauge: a horizontal row of major and minor ticks over a filled
// background, with a needle below the ticks. The ticks and the fill do not change with the
// value; they are drawn once into a cached layer and drawn again only after a property or the
// size changed. A new value repaints the control from that layer and one needle.
class TAnalogDisp : public QWidget {
    Q_OBJECT
  public:
    explicit TAnalogDisp(QWidget* parent);

    double MinScale() const { return FMinScale; }
    double MaxScale() const { return FMaxScale; }
    // The ends come from the gauge, which keeps them apart.
    void SetScale(double minScale, double maxScale);
    double Value() const { return FValue; }
    // Stores the needle value and requests a repaint if the needle moves.
    void SetValue(double value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    int Subspacing() const { return FSubspacing; }
    void SetSubspacing(int subspacing);
    double Thickness() const { return FThickness; }
    void SetThickness(double thickness);
    double SubThickness() const { return FSubThickness; }
    void SetSubThickness(double thickness);
    TColor ScaleBckGndColor() const { return FScaleBckGndColor; }
    void SetScaleBckGndColor(TColor color);
    TColor ScaleColor() const { return FScaleColor; }
    void SetScaleColor(TColor color);
    TColor NeedleColor() const { return FNeedleColor; }
    void SetNeedleColor(TColor color);

    // Tick geometry in control pixels: x0 = w div 8, x1 = 7 w div 8.
    int ScaleLeft() const { return width() / 8; }
    int ScaleRight() const { return 7 * width() / 8; }
    // x of the centre of the needle for the stored value: NaN at the left end, values
    // outside the scale at the nearer end.
    int NeedleX() const;
    // x of the major ticks, the last one at the right end.
    std::vector<int> MajorTickXs() const;
    // x of the minor ticks of the major division that starts at `majorX`.
    std::vector<int> MinorTickXs(int majorX) const;

    // Paints the control onto `painter` at (0, 0); the paint handler and the benchmarks use it.
    void PaintTo(QPainter& painter);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Forgets the cached layer and repaints.
    void Invalidate();
    void BuildTickLayer(qreal dpr);
    void PaintTicks(QPainter& painter) const;

    double FMinScale = 0;
    double FMaxScale = 100;
    double FValue = 0;
    int FSpacing = 4;
    int FSubspacing = 5;
    double FThickness = 3.0;
    double FSubThickness = 2.0;
    TColor FScaleBckGndColor = 0xFFFFFF;
    TColor FScaleColor = 0x000000;
    TColor FNeedleColor = 0x0000FF;

    // The ticks on a transparent ground, at the device pixel ratio it was built for.
    QPixmap tickLayer_;
    bool tickLayerValid_ = false;
};

}  // namespace melvort
