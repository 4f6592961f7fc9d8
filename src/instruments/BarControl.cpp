/*
 * Draws a segmented bar into a cached image and lets the user drag it in whole steps. A position
 * becomes a count of lit segments; painting renders a new image when that count, the pixel ratio
 * or the validity flag shows the old one is stale, and otherwise copies the kept one. The glow
 * reads back pixels already drawn, so the drawing order decides the colours. Mouse handling sets
 * the same position, and the owner's release callback runs only when a drag ends on the bar.
 */
#include "BarControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "instruments/ScaleRange.h"

namespace melvort {
namespace {

// TColor keeps red in the lowest byte while QRgb keeps it above green and blue, so 0x0000FF comes
// out as pure red.
QRgb ToRgb(TColor c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// t * a + (1 - t) * b per colour channel, truncated; t is clamped to 0 ... 1.
QRgb Blend(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return static_cast<int>(t * x + (1 - t) * y); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Drawing in control pixels on an image of device pixels. Every control pixel is drawn
// whole, so a pixel read back is the colour last drawn there; reading outside the image gives
// the background colour.
class TRaster {
  public:
    TRaster(QImage& image, qreal dpr, QRgb outside) : image_(image), dpr_(dpr), outside_(outside) {}

    // The rectangle x1 <= x < x2, y1 <= y < y2.
    void Fill(int x1, int y1, int x2, int y2, QRgb color) {
        const int dx1 = std::max(0, Device(x1));
        const int dx2 = std::min(image_.width(), Device(x2));
        const int dy1 = std::max(0, Device(y1));
        const int dy2 = std::min(image_.height(), Device(y2));
        for (int y = dy1; y < dy2; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            // A rectangle that is reversed or lies outside the image can give dx2 < dx1; the max
            // turns that into an empty range instead of a backwards fill.
            std::fill(line + dx1, line + std::max(dx1, dx2), color);
        }
    }
    // Lines exclude their end point.
    void HLine(int x1, int x2, int y, QRgb color) { Fill(x1, y, x2, y + 1, color); }
    void VLine(int x, int y1, int y2, QRgb color) { Fill(x, y1, x + 1, y2, color); }
    void Dot(int x, int y, QRgb color) { Fill(x, y, x + 1, y + 1, color); }

    QRgb Pixel(int x, int y) const {
        const int dx = Device(x);
        const int dy = Device(y);
        if (x < 0 || y < 0 || dx >= image_.width() || dy >= image_.height()) {
            return outside_;
        }
        // The top byte of an RGB32 pixel carries no colour, so it is forced to opaque before the
        // value is blended further.
        return reinterpret_cast<const QRgb*>(image_.constScanLine(dy))[dx] | 0xFF000000u;
    }

  private:
    // Edges are rounded, not sizes, so neighbours share an edge without gap or overlap: at a ratio
    // of 1.5, control pixel 0 covers device pixels 0 and 1, and control pixel 1 covers device
    // pixel 2.
    int Device(int v) const { return static_cast<int>(std::lround(v * dpr_)); }

    QImage& image_;
    qreal dpr_;
    QRgb outside_;
};

// What one paint of the bar needs to know.
struct TBarLook {
    int W, H;
    bool Vertical;
    int MarginX, MarginY, Gap;
    QRgb Background;
};

// One run of segments of one colour, with its glow when `effect` is set.
class TRunPainter {
  public:
    // The half and fifth colours are mixed with the plain background once, for the trailing cap;
    // the other glow is mixed with whatever the raster holds at that moment. The raster and the
    // look are kept by reference and must outlive the painter.
    TRunPainter(TRaster& raster, const TBarLook& look, QRgb color, bool effect)
        : raster_(raster),
          look_(look),
          color_(color),
          effect_(effect),
          half_(Blend(color, look.Background, 0.5)),
          fifth_(Blend(color, look.Background, 0.2)) {}

    void Paint(const std::vector<TBargraph::TSegment>& segments, size_t first, size_t end) {
        // An empty run is normal, with no segment lit or all of them, and must return before
        // segments[first] or segments[end - 1] is read.
        if (first >= end) {
            return;
        }
        if (effect_) {
            LeadingCap(segments[first].Begin);
        }
        for (size_t i = first; i < end; ++i) {
            Segment(segments[i]);
        }
        if (effect_) {
            TrailingCap(segments[end - 1].End);
        }
    }

  private:
    // Glow adds up where it is drawn twice: half strength over a half-strength pixel leaves three
    // quarters of the run's colour.
    QRgb Glow(int x, int y, double t) const { return Blend(color_, raster_.Pixel(x, y), t); }

    void Segment(const TBargraph::TSegment& s) {
        if (look_.Vertical) {
            const int x1 = look_.MarginX, x2 = look_.W - look_.MarginX;
            raster_.Fill(x1, s.Begin, x2, s.End, color_);
            if (effect_) {
                VerticalGlow(x1, s.Begin, x2, s.End);
            }
        } else {
            const int y1 = look_.MarginY, y2 = look_.H - look_.MarginY;
            raster_.Fill(s.Begin, y1, s.End, y2, color_);
            if (effect_) {
                HorizontalGlow(s.Begin, y1, s.End, y2);
            }
        }
    }

    void VerticalGlow(int x1, int y1, int x2, int y2) {
        // One sample on the left colours both sides, which works because the picture is symmetric
        // across the bar. Each sample is taken before its own line is drawn, as a later one would
        // pick up the new glow.
        QRgb c = Glow(x1 - 1, y1, 0.5);
        raster_.VLine(x1 - 1, y1, y2, c);
        raster_.VLine(x2, y1, y2, c);
        c = Glow(x1 - 2, y1, 0.2);
        raster_.VLine(x1 - 2, y1, y2, c);
        raster_.VLine(x2 + 1, y1, y2, c);
        // Without a gap the pixels before and after this segment belong to its neighbours, so glow
        // at the ends would stain them.
        if (look_.Gap > 0) {
            raster_.HLine(x1, x2, y1 - 1, Glow(x1, y1 - 1, 0.5));
            raster_.HLine(x1, x2, y2, Glow(x1, y2, 0.5));
            c = Glow(x1 - 1, y1 - 1, 0.2);
            raster_.Dot(x1 - 1, y1 - 1, c);
            raster_.Dot(x2, y1 - 1, c);
            c = Glow(x1 - 1, y2, 0.2);
            raster_.Dot(x1 - 1, y2, c);
            raster_.Dot(x2, y2, c);
        }
        // The second, fainter line needs room: with a gap of 3 the middle pixel is shared by the
        // faint lines of both neighbours, while with 2 it would fall on the neighbour's stronger
        // line.
        if (look_.Gap >= 3) {
            raster_.HLine(x1, x2, y1 - 2, Glow(x1, y1 - 2, 0.2));
            raster_.HLine(x1, x2, y2 + 1, Glow(x1, y2 + 1, 0.2));
        }
    }

    void HorizontalGlow(int x1, int y1, int x2, int y2) {
        QRgb c = Glow(x1, y1 - 1, 0.5);
        raster_.HLine(x1, x2, y1 - 1, c);
        raster_.HLine(x1, x2, y2, c);
        c = Glow(x1, y1 - 2, 0.2);
        raster_.HLine(x1, x2, y1 - 2, c);
        raster_.HLine(x1, x2, y2 + 1, c);
        if (look_.Gap > 0) {
            raster_.VLine(x1 - 1, y1, y2, Glow(x1 - 1, y1, 0.5));
            raster_.VLine(x2, y1, y2, Glow(x2, y1, 0.5));
            c = Glow(x1 - 1, y1 - 1, 0.2);
            raster_.Dot(x1 - 1, y1 - 1, c);
            raster_.Dot(x1 - 1, y2, c);
            // The left and right corners are sampled separately because the picture differs along
            // the bar; only top and bottom share a colour.
            c = Glow(x2, y1 - 1, 0.2);
            raster_.Dot(x2, y1 - 1, c);
            raster_.Dot(x2, y2, c);
        }
        if (look_.Gap >= 3) {
            raster_.VLine(x1 - 2, y1, y2, Glow(x1 - 2, y1, 0.2));
            raster_.VLine(x2 + 1, y1, y2, Glow(x2 + 1, y1, 0.2));
        }
    }

    // Two fading lines across the bar before the first segment of the run.
    void LeadingCap(int s) {
        if (look_.Vertical) {
            const int x1 = look_.MarginX, x2 = look_.W - look_.MarginX;
            raster_.HLine(x1, x2, s - 1, Glow(x1, s - 1, 0.5));
            raster_.HLine(x1, x2, s - 2, Glow(x1, s - 2, 0.2));
            const QRgb c = Glow(x1 - 1, s - 1, 0.2);
            raster_.Dot(x1 - 1, s - 1, c);
            raster_.Dot(x2, s - 1, c);
        } else {
            const int y1 = look_.MarginY, y2 = look_.H - look_.MarginY;
            raster_.VLine(s - 1, y1, y2, Glow(s - 1, y1, 0.5));
            raster_.VLine(s - 2, y1, y2, Glow(s - 2, y1, 0.2));
            const QRgb c = Glow(s - 1, y1 - 1, 0.2);
            raster_.Dot(s - 1, y1 - 1, c);
            raster_.Dot(s - 1, y2, c);
        }
    }

    // The same after the last segment, in the run's fixed half and fifth colours.
    void TrailingCap(int e) {
        if (look_.Vertical) {
            const int x1 = look_.MarginX, x2 = look_.W - look_.MarginX;
            raster_.HLine(x1, x2, e, half_);
            raster_.HLine(x1, x2, e + 1, fifth_);
            raster_.Dot(x1 - 1, e, fifth_);
            raster_.Dot(x2, e, fifth_);
        } else {
            const int y1 = look_.MarginY, y2 = look_.H - look_.MarginY;
            raster_.VLine(e, y1, y2, half_);
            raster_.VLine(e + 1, y1, y2, fifth_);
            raster_.Dot(e, y1 - 1, fifth_);
            raster_.Dot(e, y2, fifth_);
        }
    }

    TRaster& raster_;
    const TBarLook& look_;
    QRgb color_;
    bool effect_;
    QRgb half_;
    QRgb fifth_;
};

// Margins and gaps are sizes within an element: none is negative or larger than an element
// may be. The bound keeps the segment arithmetic (up to a thousand gaps) far inside int, so a
// file naming 2147483647 cannot overflow it.
int ClampedSize(int size) {
    return std::clamp(size, 0, TBargraph::MaxSize);
}

}  // namespace

TBargraph::TBargraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBargraph::SetPosition(double fraction) {
    if (fraction == position_) {
        return;
    }
    const int before = LitCount();
    // NaN is tested first because clamp would hand it back unchanged.
    position_ = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // With 10 steps, going from 0.5 to 0.54 keeps 5 lit and needs no repaint, while 0.56 lights 6.
    // The image is not invalidated here, since PaintTo compares the lit count itself.
    if (LitCount() != before) {
        update();
    }
}

void TBargraph::SetVertical(bool vertical) {
    FVertical = vertical;
    Invalidate();
}

void TBargraph::SetMargins(int x, int y) {
    FMarginX = ClampedSize(x);
    FMarginY = ClampedSize(y);
    Invalidate();
}

void TBargraph::SetStepGap(int gap) {
    FStepGap = ClampedSize(gap);
    Invalidate();
}

void TBargraph::SetStepQty(int count) {
    FStepQty = count;
    Invalidate();
}

void TBargraph::SetBckGndColor(TColor color) {
    FBckGndColor = color;
    Invalidate();
}

void TBargraph::SetLightColor(TColor color) {
    FLightColor = color;
    Invalidate();
}

void TBargraph::SetDarkColor(TColor color) {
    FDarkColor = color;
    Invalidate();
}

void TBargraph::SetEffectA(bool on) {
    FEffectA = on;
    Invalidate();
}

void TBargraph::SetEffectB(bool on) {
    FEffectB = on;
    Invalidate();
}

int TBargraph::RunStart() const {
    return FVertical ? FMarginY : FMarginX;
}

int TBargraph::RunEnd() const {
    return FVertical ? height() - FMarginY : width() - FMarginX;
}

// A run from 5 to 95 with 10 steps and gaps of 2 leaves 90 - 18 = 72 pixels: each step gets 7 and
// the first two get 8, so the last segment ends exactly at 95. When the gaps need more than the
// run, lengths are zero or negative and Fill covers nothing for them.
std::vector<TBargraph::TSegment> TBargraph::Segments() const {
    std::vector<TSegment> segments;
    const int n = FStepQty;
    if (n < 1) {
        return segments;
    }
    const int free = RunEnd() - RunStart() - (n - 1) * FStepGap;
    const int step = free / n;
    const int extra = free % n;
    int at = RunStart();
    for (int i = 0; i < n; ++i) {
        const int length = step + (i < extra ? 1 : 0);
        segments.push_back({at, at + length});
        at += length + FStepGap;
    }
    return segments;
}

int TBargraph::LitCount() const {
    // The inner max keeps the upper bound from dropping below 0, which clamp requires. The result
    // never exceeds the number of segments, so the unsigned subtraction in Render cannot wrap.
    return std::clamp(RoundHalfEven(FStepQty * position_), 0, std::max(0, FStepQty));
}

void TBargraph::PaintTo(QPainter& painter) {
    // A ratio of at least 1 gives every control pixel at least one device pixel, so single-pixel
    // glow lines do not vanish.
    const qreal dpr = std::max<qreal>(1.0, painter.device()->devicePixelRatioF());
    const int lit = LitCount();
    if (!imageValid_ || imageLit_ != lit || image_.devicePixelRatio() != dpr) {
        Render(dpr, lit);
    }
    painter.drawImage(QPoint(0, 0), image_);
}

void TBargraph::Render(qreal dpr, int lit) {
    // An empty control still gets a 1 x 1 image, because a null one could not be filled or painted
    // on.
    const QSize device = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    if (image_.size() != device || image_.format() != QImage::Format_RGB32) {
        // The raster accesses scan lines as QRgb, so the format must stay at 32 bits per pixel.
        image_ = QImage(device, QImage::Format_RGB32);
    }
    image_.setDevicePixelRatio(dpr);
    const QRgb background = ToRgb(FBckGndColor);
    image_.fill(background);
    const TBarLook look{width(), height(), FVertical, FMarginX, FMarginY, FStepGap, background};
    TRaster raster(image_, dpr, background);
    const std::vector<TSegment> segments = Segments();
    const size_t n = segments.size();
    const size_t litCount = static_cast<size_t>(lit);
    TRunPainter dark(raster, look, ToRgb(FDarkColor), FEffectB);
    TRunPainter light(raster, look, ToRgb(FLightColor), FEffectA);
    // In both directions the run nearer the origin is painted first. The second run's leading cap
    // then blends over the end of the first, and with no gap its segments cover the first run's
    // trailing cap.
    if (FVertical) {
        // Fills from the bottom: the unlit run above the lit one.
        dark.Paint(segments, 0, n - litCount);
        light.Paint(segments, n - litCount, n);
    } else {
        light.Paint(segments, 0, litCount);
        dark.Paint(segments, litCount, n);
    }
    imageValid_ = true;
    imageLit_ = lit;
}

void TBargraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTo(painter);
}

void TBargraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    imageValid_ = false;
}

void TBargraph::Invalidate() {
    imageValid_ = false;
    update();
}

bool TBargraph::OutsideAcross(const QPoint& pos) const {
    return FVertical ? (pos.x() < 0 || pos.x() >= width()) : (pos.y() < 0 || pos.y() >= height());
}

void TBargraph::FollowPointer(const QPoint& pos) {
    const int start = RunStart();
    const int end = RunEnd();
    double fraction = 0.0;
    // A bar without a run (margins as large as the bar) has only its empty end.
    if (end > start) {
        // Vertical bars count from the bottom: with a run from 5 to 95, y = 40 gives 55 / 90 =
        // 0.61, which snaps to 0.6 with 10 steps.
        fraction = FVertical ? static_cast<double>(end - pos.y()) / (end - start)
                             : static_cast<double>(pos.x() - start) / (end - start);
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    // At least one step is assumed, so a count of 0 does not divide by zero.
    const int n = std::max(1, FStepQty);
    SetPosition(static_cast<double>(RoundHalfEven(n * fraction)) / n);
}

void TBargraph::mousePressEvent(QMouseEvent* event) {
    if (Mode == 0) {
        return;
    }
    // Set from the latest press, so pressing another button during a drag ends it.
    dragging_ = event->button() == Qt::LeftButton;
    if (dragging_) {
        FollowPointer(event->position().toPoint());
    }
}

void TBargraph::mouseMoveEvent(QMouseEvent* event) {
    if (Mode == 0 || !dragging_) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Leaving sideways only shows the owner's value again; the drag goes on and the bar follows
    // once the pointer returns. Overshooting along the bar is clamped to its ends instead.
    if (OutsideAcross(pos)) {
        SetPosition(ShownFraction ? ShownFraction() : position_);
    } else {
        FollowPointer(pos);
    }
}

void TBargraph::mouseReleaseEvent(QMouseEvent* event) {
    if (Mode == 0 || !dragging_ || event->button() != Qt::LeftButton) {
        return;
    }
    // Cleared before the callback, so the owner sees the drag as finished. A release outside goes
    // back to the owner's value without calling OnRelease, which lets the user abandon a drag.
    dragging_ = false;
    const QPoint pos = event->position().toPoint();
    if (OutsideAcross(pos)) {
        SetPosition(ShownFraction ? ShownFraction() : position_);
        return;
    }
    FollowPointer(pos);
    if (OnRelease) {
        OnRelease();
    }
}

}  // namespace melvort
