#include "FreePlace.h"

#include <algorithm>

namespace melvort {
namespace {

constexpr int kGrid = 10;
// Room kept free between a placed element and its neighbours.
constexpr int kGap = 5;
// The step between the corners tried when the visible part is full.
constexpr int kCascade = 20;

int GridUp(int v) {
    return v >= 0 ? (v + kGrid - 1) / kGrid * kGrid : -(-v / kGrid * kGrid);
}

// The first rectangle in `taken` that `area` comes too close to, or nullptr.
const QRect* Blocker(const QRect& area, const std::vector<QRect>& taken) {
    const QRect kept = area.adjusted(-kGap, -kGap, kGap, kGap);
    for (const QRect& r : taken) {
        if (kept.intersects(r)) {
            return &r;
        }
    }
    return nullptr;
}

bool CornerTaken(const QPoint& at, const std::vector<QRect>& taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&at](const QRect& r) { return r.topLeft() == at; });
}

}  // namespace

QPoint FreePlace(const QRect& visible, const QSize& size, const std::vector<QRect>& taken) {
    const int left = std::max(0, GridUp(visible.left()));
    const int top = std::max(0, GridUp(visible.top()));
    // The last corners at which the element still lies wholly in view.
    const int right = visible.left() + visible.width() - size.width();
    const int bottom = visible.top() + visible.height() - size.height();
    for (int y = top; y <= bottom; y += kGrid) {
        for (int x = left; x <= right;) {
            const QRect* blocker = Blocker(QRect(QPoint(x, y), size), taken);
            if (blocker == nullptr) {
                return {x, y};
            }
            // Nothing left of the blocker's right edge is free on this row.
            x = std::max(x + kGrid, GridUp(blocker->left() + blocker->width() + kGap));
        }
    }
    // The view is full, or smaller than the element: a corner of its own, in steps through
    // the view from the top left.
    for (int y = top; y <= std::max(top, bottom); y += kCascade) {
        for (int x = left; x <= std::max(left, right); x += kCascade) {
            if (!CornerTaken(QPoint(x, y), taken)) {
                return {x, y};
            }
        }
    }
    // Every corner in view is someone's: down the diagonal until one is not.
    QPoint at(left, top);
    while (CornerTaken(at, taken)) {
        at += QPoint(kCascade, kCascade);
    }
    return at;
}

}  // namespace melvort
