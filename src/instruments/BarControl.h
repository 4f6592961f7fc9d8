#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/FontSpec.h"

class QPainter;

namespace melvort {

// The bar of the bar graph: a row of segments ("steps") that light up from one end, like an
// LED bar, with an optional glow around the lit and the unlit ones. In the output modes the
// user drags the bar with the left mouse button; the bar follows in whole steps and tells
// its owner on release.
//
// The picture changes only with the number of lit segments, so a new position repaints only
// when that number changes; the picture itself is kept until a property or the size changes.
class TBargraph : public QWidget {
    Q_OBJECT
  public:
    // A bar on its own is white with red lit and black unlit segments; the bar graph sets its
    // own colours.
    explicit TBargraph(QWidget* parent);

    // One segment along the bar: first pixel and the pixel after the last.
    struct TSegment {
        int Begin;
        int End;
    };

    double Position() const { return position_; }
    // The lit fraction: NaN becomes 0, values outside 0 ... 1 the nearer end.
    void SetPosition(double fraction);

    // 0 input only, 1 output only, 2 both; dragging works in modes 1 and 2.
    int Mode = 2;
    bool Vertical() const { return FVertical; }
    void SetVertical(bool vertical);
    // Margins and the step gap are kept within 0 ... MaxSize (an element's largest size).
    static constexpr int MaxSize = 9000;
    int MarginX() const { return FMarginX; }
    int MarginY() const { return FMarginY; }
    void SetMargins(int x, int y);
    int StepGap() const { return FStepGap; }
    void SetStepGap(int gap);
    int StepQty() const { return FStepQty; }
    // The bar graph refuses counts below 1; a bar given one draws no segments.
    void SetStepQty(int count);
    TColor BckGndColor() const { return FBckGndColor; }
    void SetBckGndColor(TColor color);
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor color);
    TColor DarkColor() const { return FDarkColor; }
    void SetDarkColor(TColor color);
    bool EffectA() const { return FEffectA; }
    void SetEffectA(bool on);
    bool EffectB() const { return FEffectB; }
    void SetEffectB(bool on);

    // The segment area along the bar: margin Y ... H - margin Y (vertical) or margin X ...
    // W - margin X (horizontal).
    int RunStart() const;
    int RunEnd() const;
    // The segments from the run start, the first ones one pixel longer where the run does
    // not divide evenly.
    std::vector<TSegment> Segments() const;
    // Segments lit at the present position (n * position, halves to even).
    int LitCount() const;
    bool Dragging() const { return dragging_; }

    // The fraction the bar shows when a drag ends outside it (the owner's present value).
    std::function<double()> ShownFraction;
    // A drag ended on the bar at Position().
    std::function<void()> OnRelease;

    void PaintTo(QPainter& painter);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Invalidate();
    void Render(qreal dpr, int lit);
    // Whether the pointer left the bar across it (sideways for a vertical bar).
    bool OutsideAcross(const QPoint& pos) const;
    // Moves the bar to the pointer, snapped to whole steps.
    void FollowPointer(const QPoint& pos);

    double position_ = 0.5;
    bool FVertical = true;
    int FMarginX = 5;
    int FMarginY = 5;
    int FStepGap = 2;
    int FStepQty = 10;
    TColor FBckGndColor = 0xFFFFFF;
    TColor FLightColor = 0x0000FF;
    TColor FDarkColor = 0x000000;
    bool FEffectA = true;
    bool FEffectB = false;
    bool dragging_ = false;

    QImage image_;
    bool imageValid_ = false;
    int imageLit_ = -1;
};

}  // namespace melvort
