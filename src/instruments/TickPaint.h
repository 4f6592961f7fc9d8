#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace melvort {

// Gathers the repaints of one refresh tick. Qt's bookkeeping of hundreds of dirty widgets
// costs far more than painting their parent once, so while a tick runs an element only
// reports the area that changed, and at the end of the tick every parent that holds
// changed elements (normally the shown sheet) gets one update of the bounding area.
class TTickPaint {
  public:
    // User-interface thread; ticks do not nest.
    static void Begin();
    static void End();
    static bool Active();

    // `area` of `element` (in its coordinates) shows something else now: repainted at the
    // end of the tick (unless nothing of it can be seen), or at once outside a tick.
    static void Update(QWidget& element, const QRect& area);

  private:
    struct TDirty {
        QPointer<QWidget> Parent;
        QRect Area;  // in the parent's coordinates
    };
    static std::vector<TDirty>& Dirty();
};

}  // namespace melvort
