/*
 * Changes the two ends of a scale so that they stay finite and different, and reports refused
 * panel input. SetMin may park a value that the next SetMax completes or drops, so the low end
 * must be set first. RoundHalfEven uses none of this state.
 */
#include "ScaleRange.h"

#include <cmath>

#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"

namespace melvort {

bool TScaleRange::SetMin(double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    if (value == FMax) {
        heldMin_ = value;
        return false;
    }
    FMin = value;
    heldMin_.reset();
    return true;
}

bool TScaleRange::SetMax(double value) {
    const std::optional<double> held = heldMin_;
    heldMin_.reset();
    if (!std::isfinite(value)) {
        return false;
    }
    // With ends 0 and 100, SetMin(100) is held and SetMax(0) then stores 100 and 0 together. A
    // held value equal to the new one is dropped, and FMin stays.
    if (held && *held != value) {
        FMin = *held;
        FMax = value;
        return true;
    }
    if (value == FMin) {
        return false;
    }
    FMax = value;
    return true;
}

// Scale ranges are also used without a workspace (in tests), where no panel shows them.
bool EditedInPanel(const TFileObject* object) {
    return object != nullptr && HasWorkspace() && WS().Panel.IsPanelVisible() &&
           WS().Panel.PanelObject() == object;
}

void TellRefused(const TFileObject* object, const QString& message) {
    if (!EditedInPanel(object)) {
        return;
    }
    TPropertyPanel& panel = WS().Panel;
    if (panel.ShowMessage) {
        panel.ShowMessage(message);
    }
    panel.ReloadValues();
}

int RoundHalfEven(double value) {
    constexpr double kLimit = 1e9;
    if (std::isnan(value)) {
        return 0;
    }
    // Clamping precedes the cast, because converting a double outside the int range is undefined.
    if (value > kLimit) {
        return static_cast<int>(kLimit);
    }
    if (value < -kLimit) {
        return static_cast<int>(-kLimit);
    }
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace melvort
