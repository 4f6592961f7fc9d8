#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace melvort {

// Where a new or pasted element of `size` goes within `visible` (sheet coordinates) among
// the elements at `taken`: the first place on the 10-pixel grid, row by row from the top
// left, where it keeps a gap to every other element. When none is free, a place in the
// visible part where no other element has its top-left corner, so two copies never lie
// exactly on one another.
QPoint FreePlace(const QRect& visible, const QSize& size, const std::vector<QRect>& taken);

}  // namespace melvort
