#include "TickPaint.h"

namespace melvort {
namespace {

bool gActive = false;

}  // namespace

std::vector<TTickPaint::TDirty>& TTickPaint::Dirty() {
    static std::vector<TDirty> dirty;
    return dirty;
}

void TTickPaint::Begin() {
    gActive = true;
}

bool TTickPaint::Active() {
    return gActive;
}

void TTickPaint::End() {
    gActive = false;
    for (const TDirty& d : Dirty()) {
        if (d.Parent != nullptr) {
            d.Parent->update(d.Area);
        }
    }
    Dirty().clear();
}

void TTickPaint::Update(QWidget& element, const QRect& area) {
    QWidget* parent = element.parentWidget();
    if (!gActive || parent == nullptr) {
        element.update(area);
        return;
    }
    // A hidden element is painted in full when it is shown.
    if (!element.isVisible()) {
        return;
    }
    const QRect inParent = area.translated(element.pos()) & element.geometry();
    std::vector<TDirty>& dirty = Dirty();
    // Elements of one sheet follow each other in the display list: the last entry matches.
    for (auto it = dirty.rbegin(); it != dirty.rend(); ++it) {
        if (it->Parent == parent) {
            it->Area |= inParent;
            return;
        }
    }
    dirty.push_back({parent, inParent});
}

}  // namespace melvort
