#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace melvort {

class TXYPointStore;

// The values at the edges of a plot area and the area in pixels (y grows downwards).
struct TPixelFrame {
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    double Left = 0, Top = 0, Width = 1, Height = 1;

    double PixelX(double x) const;
    double PixelY(double y) const;
};

// One curve of an XY chart in pixels, thinned so that drawing it costs what the pixels it
// covers cost, not what the points held cost: of the points in a row that fall into the same
// pixel, only the first is kept, which moves no line by as much as a pixel; and a step into a
// neighbouring pixel of the plot is left out when both pixels are drawn already (a one-pixel
// line between neighbours covers just them), so a figure that runs over itself again and
// again is drawn once. Dots are left out where a dot is already. A point with a non-finite x
// or y is no point and breaks the line: the points of one run are joined, runs are not.
struct TPixelTrace {
    std::vector<double> Points;   // x, y pairs in pixels
    std::vector<size_t> RunEnds;  // run i ends before point RunEnds[i]
    bool HasNewest = false;       // the newest point, which the chart marks
    double NewestX = 0;
    double NewestY = 0;

    size_t PointCount() const { return Points.size() / 2; }
    void Clear();

    std::vector<unsigned char> Drawn;  // per pixel of the frame, room kept between traces
};

// The points of `curve` (0 based) held by `store`, up to the time `until`, in `frame`.
void TracePixels(const TXYPointStore& store, size_t curve, const TPixelFrame& frame,
                 TPixelTrace& out, double until = std::numeric_limits<double>::infinity(),
                 bool dots = false);

// The smallest and largest finite x and y of the given curves up to `until`; false when
// they have none.
struct TXYExtent {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
bool CurvesExtent(const TXYPointStore& store, const std::vector<bool>& curves, TXYExtent& out,
                  double until = std::numeric_limits<double>::infinity());

}  // namespace melvort
