#include "ScaleRange.h"

#include <cmath>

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

bool EditedInPanel(const TFileObject* object) {
    return object != nullptr && TPropertyEditor::IsPanelVisible() &&
           TPropertyEditor::PanelObject() == object;
}

void TellRefused(const TFileObject* object, const QString& message) {
    if (!EditedInPanel(object)) {
        return;
    }
    if (TPropertyEditor::Forwarded().ShowMessage) {
        TPropertyEditor::Forwarded().ShowMessage(message);
    }
    TPropertyEditor::ReloadValues();
}

int RoundHalfEven(double value) {
    constexpr double kLimit = 1e9;
    if (std::isnan(value)) {
        return 0;
    }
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
