#include "BarControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "instruments/ScaleRange.h"

namespace melvort {
namespace {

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
    TRaster(QImage& image, qreal dpr, QRgb outside) : FImage(image), FDpr(dpr), FOutside(outside) {}

    // The rectangle x1 <= x < x2, y1 <= y < y2.
    void Fill(int x1, int y1, int x2, int y2, QRgb color) {
        const int dx1 = std::max(0, Device(x1));
        const int dx2 = std::min(FImage.width(), Device(x2));
        const int dy1 = std::max(0, Device(y1));
        const int dy2 = std::min(FImage.height(), Device(y2));
        for (int y = dy1; y < dy2; ++y) {
            auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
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
        if (x < 0 || y < 0 || dx >= FImage.width() || dy >= FImage.height()) {
            return FOutside;
        }
        return reinterpret_cast<const QRgb*>(FImage.constScanLine(dy))[dx] | 0xFF000000u;
    }

  private:
    int Device(int v) const { return static_cast<int>(std::lround(v * FDpr)); }

    QImage& FImage;
    qreal FDpr;
    QRgb FOutside;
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
    TRunPainter(TRaster& raster, const TBarLook& look, QRgb color, bool effect)
        : R(raster),
          L(look),
          C(color),
          Effect(effect),
          Half(Blend(color, look.Background, 0.5)),
          Fifth(Blend(color, look.Background, 0.2)) {}

    void Paint(const std::vector<TBargraph::TSegment>& segments, size_t first, size_t end) {
        if (first >= end) {
            return;
        }
        if (Effect) {
            LeadingCap(segments[first].Begin);
        }
        for (size_t i = first; i < end; ++i) {
            Segment(segments[i]);
        }
        if (Effect) {
            TrailingCap(segments[end - 1].End);
        }
    }

  private:
    QRgb Glow(int x, int y, double t) const { return Blend(C, R.Pixel(x, y), t); }

    void Segment(const TBargraph::TSegment& s) {
        if (L.Vertical) {
            const int x1 = L.MarginX, x2 = L.W - L.MarginX;
            R.Fill(x1, s.Begin, x2, s.End, C);
            if (Effect) {
                VerticalGlow(x1, s.Begin, x2, s.End);
            }
        } else {
            const int y1 = L.MarginY, y2 = L.H - L.MarginY;
            R.Fill(s.Begin, y1, s.End, y2, C);
            if (Effect) {
                HorizontalGlow(s.Begin, y1, s.End, y2);
            }
        }
    }

    void VerticalGlow(int x1, int y1, int x2, int y2) {
        QRgb c = Glow(x1 - 1, y1, 0.5);
        R.VLine(x1 - 1, y1, y2, c);
        R.VLine(x2, y1, y2, c);
        c = Glow(x1 - 2, y1, 0.2);
        R.VLine(x1 - 2, y1, y2, c);
        R.VLine(x2 + 1, y1, y2, c);
        if (L.Gap > 0) {
            R.HLine(x1, x2, y1 - 1, Glow(x1, y1 - 1, 0.5));
            R.HLine(x1, x2, y2, Glow(x1, y2, 0.5));
            c = Glow(x1 - 1, y1 - 1, 0.2);
            R.Dot(x1 - 1, y1 - 1, c);
            R.Dot(x2, y1 - 1, c);
            c = Glow(x1 - 1, y2, 0.2);
            R.Dot(x1 - 1, y2, c);
            R.Dot(x2, y2, c);
        }
        if (L.Gap >= 3) {
            R.HLine(x1, x2, y1 - 2, Glow(x1, y1 - 2, 0.2));
            R.HLine(x1, x2, y2 + 1, Glow(x1, y2 + 1, 0.2));
        }
    }

    void HorizontalGlow(int x1, int y1, int x2, int y2) {
        QRgb c = Glow(x1, y1 - 1, 0.5);
        R.HLine(x1, x2, y1 - 1, c);
        R.HLine(x1, x2, y2, c);
        c = Glow(x1, y1 - 2, 0.2);
        R.HLine(x1, x2, y1 - 2, c);
        R.HLine(x1, x2, y2 + 1, c);
        if (L.Gap > 0) {
            R.VLine(x1 - 1, y1, y2, Glow(x1 - 1, y1, 0.5));
            R.VLine(x2, y1, y2, Glow(x2, y1, 0.5));
            c = Glow(x1 - 1, y1 - 1, 0.2);
            R.Dot(x1 - 1, y1 - 1, c);
            R.Dot(x1 - 1, y2, c);
            c = Glow(x2, y1 - 1, 0.2);
            R.Dot(x2, y1 - 1, c);
            R.Dot(x2, y2, c);
        }
        if (L.Gap >= 3) {
            R.VLine(x1 - 2, y1, y2, Glow(x1 - 2, y1, 0.2));
            R.VLine(x2 + 1, y1, y2, Glow(x2 + 1, y1, 0.2));
        }
    }

    // Two fading lines across the bar before the first segment of the run.
    void LeadingCap(int s) {
        if (L.Vertical) {
            const int x1 = L.MarginX, x2 = L.W - L.MarginX;
            R.HLine(x1, x2, s - 1, Glow(x1, s - 1, 0.5));
            R.HLine(x1, x2, s - 2, Glow(x1, s - 2, 0.2));
            const QRgb c = Glow(x1 - 1, s - 1, 0.2);
            R.Dot(x1 - 1, s - 1, c);
            R.Dot(x2, s - 1, c);
        } else {
            const int y1 = L.MarginY, y2 = L.H - L.MarginY;
            R.VLine(s - 1, y1, y2, Glow(s - 1, y1, 0.5));
            R.VLine(s - 2, y1, y2, Glow(s - 2, y1, 0.2));
            const QRgb c = Glow(s - 1, y1 - 1, 0.2);
            R.Dot(s - 1, y1 - 1, c);
            R.Dot(s - 1, y2, c);
        }
    }

    // The same after the last segment, in the run's fixed half and fifth colours.
    void TrailingCap(int e) {
        if (L.Vertical) {
            const int x1 = L.MarginX, x2 = L.W - L.MarginX;
            R.HLine(x1, x2, e, Half);
            R.HLine(x1, x2, e + 1, Fifth);
            R.Dot(x1 - 1, e, Fifth);
            R.Dot(x2, e, Fifth);
        } else {
            const int y1 = L.MarginY, y2 = L.H - L.MarginY;
            R.VLine(e, y1, y2, Half);
            R.VLine(e + 1, y1, y2, Fifth);
            R.Dot(e, y1 - 1, Fifth);
            R.Dot(e, y2, Fifth);
        }
    }

    TRaster& R;
    const TBarLook& L;
    QRgb C;
    bool Effect;
    QRgb Half;
    QRgb Fifth;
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
    if (fraction == FPosition) {
        return;
    }
    const int before = LitCount();
    FPosition = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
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
    return std::clamp(RoundHalfEven(FStepQty * FPosition), 0, std::max(0, FStepQty));
}

void TBargraph::PaintTo(QPainter& painter) {
    const qreal dpr = std::max<qreal>(1.0, painter.device()->devicePixelRatioF());
    const int lit = LitCount();
    if (!FImageValid || FImageLit != lit || FImage.devicePixelRatio() != dpr) {
        Render(dpr, lit);
    }
    painter.drawImage(QPoint(0, 0), FImage);
}

void TBargraph::Render(qreal dpr, int lit) {
    const QSize device = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    if (FImage.size() != device || FImage.format() != QImage::Format_RGB32) {
        FImage = QImage(device, QImage::Format_RGB32);
    }
    FImage.setDevicePixelRatio(dpr);
    const QRgb background = ToRgb(FBckGndColor);
    FImage.fill(background);
    const TBarLook look{width(), height(), FVertical, FMarginX, FMarginY, FStepGap, background};
    TRaster raster(FImage, dpr, background);
    const std::vector<TSegment> segments = Segments();
    const size_t n = segments.size();
    const size_t litCount = static_cast<size_t>(lit);
    TRunPainter dark(raster, look, ToRgb(FDarkColor), FEffectB);
    TRunPainter light(raster, look, ToRgb(FLightColor), FEffectA);
    if (FVertical) {
        // Fills from the bottom: the unlit run above the lit one.
        dark.Paint(segments, 0, n - litCount);
        light.Paint(segments, n - litCount, n);
    } else {
        light.Paint(segments, 0, litCount);
        dark.Paint(segments, litCount, n);
    }
    FImageValid = true;
    FImageLit = lit;
}

void TBargraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTo(painter);
}

void TBargraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FImageValid = false;
}

void TBargraph::Invalidate() {
    FImageValid = false;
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
        fraction = FVertical ? static_cast<double>(end - pos.y()) / (end - start)
                             : static_cast<double>(pos.x() - start) / (end - start);
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int n = std::max(1, FStepQty);
    SetPosition(static_cast<double>(RoundHalfEven(n * fraction)) / n);
}

void TBargraph::mousePressEvent(QMouseEvent* event) {
    if (Mode == 0) {
        return;
    }
    FDragging = event->button() == Qt::LeftButton;
    if (FDragging) {
        FollowPointer(event->position().toPoint());
    }
}

void TBargraph::mouseMoveEvent(QMouseEvent* event) {
    if (Mode == 0 || !FDragging) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (OutsideAcross(pos)) {
        SetPosition(ShownFraction ? ShownFraction() : FPosition);
    } else {
        FollowPointer(pos);
    }
}

void TBargraph::mouseReleaseEvent(QMouseEvent* event) {
    if (Mode == 0 || !FDragging || event->button() != Qt::LeftButton) {
        return;
    }
    FDragging = false;
    const QPoint pos = event->position().toPoint();
    if (OutsideAcross(pos)) {
        SetPosition(ShownFraction ? ShownFraction() : FPosition);
        return;
    }
    FollowPointer(pos);
    if (OnRelease) {
        OnRelease();
    }
}

}  // namespace melvort
