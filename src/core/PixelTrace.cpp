#include "PixelTrace.h"

#include <algorithm>
#include <cmath>

#include "XYPointStore.h"

namespace melvort {
namespace {

// Far beyond any plot: a point out there is kept at this distance, so that the painter never
// meets coordinates it cannot hold while the line still leaves the area towards it.
constexpr double kFarPixels = 1e6;

double Near(double pixel) {
    return std::clamp(pixel, -kFarPixels, kFarPixels);
}

}  // namespace

double TPixelFrame::PixelX(double x) const {
    return Near(Left + (x - XMin) / (XMax - XMin) * Width);
}

double TPixelFrame::PixelY(double y) const {
    return Near(Top + (YMax - y) / (YMax - YMin) * Height);
}

void TPixelTrace::Clear() {
    Points.clear();
    RunEnds.clear();
    HasNewest = false;
}

namespace {

// The pixels of a frame and which of them a trace has drawn so far; pixels outside the frame
// count as never drawn, so nothing that leaves the frame is left out.
class TDrawnPixels {
  public:
    TDrawnPixels(const TPixelFrame& frame, std::vector<unsigned char>& drawn)
        : left_(std::floor(frame.Left)),
          top_(std::floor(frame.Top)),
          columns_(static_cast<long>(std::ceil(frame.Width)) + 2),
          rows_(static_cast<long>(std::ceil(frame.Height)) + 2),
          drawn_(drawn) {
        drawn_.assign(static_cast<size_t>(std::max(0L, columns_ * rows_)), 0);
    }
    bool Drawn(double cx, double cy) const {
        const long i = Index(cx, cy);
        return i >= 0 && drawn_[static_cast<size_t>(i)] != 0;
    }
    void Mark(double cx, double cy) {
        if (const long i = Index(cx, cy); i >= 0) {
            drawn_[static_cast<size_t>(i)] = 1;
        }
    }

  private:
    long Index(double cx, double cy) const {
        const double x = cx - left_;
        const double y = cy - top_;
        if (x < 0 || y < 0 || x >= static_cast<double>(columns_) ||
            y >= static_cast<double>(rows_)) {
            return -1;
        }
        return static_cast<long>(y) * columns_ + static_cast<long>(x);
    }

    const double left_;
    const double top_;
    const long columns_;
    const long rows_;
    std::vector<unsigned char>& drawn_;
};

}  // namespace

void TracePixels(const TXYPointStore& store, size_t curve, const TPixelFrame& frame,
                 TPixelTrace& out, double until, bool dots) {
    out.Clear();
    if (curve >= store.Curves()) {
        return;
    }
    TDrawnPixels drawn(frame, out.Drawn);
    size_t runStart = 0;  // first point of the current run
    bool inRun = false;
    bool startWasDrawn = false;  // the run's first point lay on a pixel drawn before it
    double cellX = 0;
    double cellY = 0;
    auto endRun = [&] {
        if (!inRun) {
            return;
        }
        // A run of one point on a pixel drawn already would only draw it again.
        if (out.PointCount() - runStart == 1 && startWasDrawn) {
            out.Points.resize(out.Points.size() - 2);
        } else {
            out.RunEnds.push_back(out.PointCount());
        }
        inRun = false;
    };
    auto startRun = [&](double px, double py, double cx, double cy) {
        runStart = out.PointCount();
        startWasDrawn = drawn.Drawn(cx, cy);
        out.Points.push_back(px);
        out.Points.push_back(py);
        drawn.Mark(cx, cy);
        inRun = true;
    };
    const bool all = until == std::numeric_limits<double>::infinity();
    // The mapping of PixelX and PixelY, taken apart once, and the newest point in locals: the
    // loop runs once per point held.
    const double sx = frame.Width / (frame.XMax - frame.XMin);
    const double sy = frame.Height / (frame.YMax - frame.YMin);
    const double ox = frame.Left - frame.XMin * sx;
    const double oy = frame.Top + frame.YMax * sy;
    bool hasNewest = false;
    double newestX = 0;
    double newestY = 0;
    auto visit = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            endRun();
            return;
        }
        const double px = Near(ox + x * sx);
        const double py = Near(oy - y * sy);
        hasNewest = true;
        newestX = px;
        newestY = py;
        // Most points of a dense curve stay in the pixel of the one before.
        if (inRun && px >= cellX && px < cellX + 1 && py >= cellY && py < cellY + 1) {
            return;
        }
        const double cx = std::floor(px);
        const double cy = std::floor(py);
        const bool neighbour = std::abs(cx - cellX) <= 1 && std::abs(cy - cellY) <= 1;
        if (dots || !inRun || (neighbour && drawn.Drawn(cx, cy) && drawn.Drawn(cellX, cellY))) {
            // Nothing new between the two pixels: the line goes on from here.
            endRun();
            startRun(px, py, cx, cy);
        } else {
            out.Points.push_back(px);
            out.Points.push_back(py);
            drawn.Mark(cx, cy);
        }
        cellX = cx;
        cellY = cy;
    };
    if (all) {
        store.ForEachXY(curve, visit);
    } else {
        store.ForEachPoint(curve, [&](double t, double x, double y) {
            if (t <= until) {
                visit(x, y);
            }
        });
    }
    endRun();
    out.HasNewest = hasNewest;
    out.NewestX = newestX;
    out.NewestY = newestY;
}

bool CurvesExtent(const TXYPointStore& store, const std::vector<bool>& curves, TXYExtent& out,
                  double until) {
    bool any = false;
    for (size_t c = 0; c < store.Curves() && c < curves.size(); ++c) {
        if (!curves[c]) {
            continue;
        }
        store.ForEachPoint(c, [&](double t, double x, double y) {
            if (t > until || !std::isfinite(x) || !std::isfinite(y)) {
                return;
            }
            if (!any) {
                out = {x, x, y, y};
                any = true;
            }
            out.XMin = std::min(out.XMin, x);
            out.XMax = std::max(out.XMax, x);
            out.YMin = std::min(out.YMin, y);
            out.YMax = std::max(out.YMax, y);
        });
    }
    return any;
}

}  // namespace melvort
