#pragma once

#include <QString>
#include <optional>

namespace melvort {

class TFileObject;

// The two ends of an instrument's scale. The ends never become equal and never stop being
// finite numbers, so the fraction of a value along the scale never divides by zero.
//
// A file or a copy sets the low end before the high end. A low end that equals the present
// high end (loading 100 ... 0 onto the default 0 ... 100) is therefore held back and taken
// together with the next high end, if the two then differ.
class TScaleRange {
  public:
    TScaleRange(double min, double max) : FMin(min), FMax(max) {}

    double Min() const { return FMin; }
    double Max() const { return FMax; }

    // False when the value is refused (it may still be held back, see above).
    bool SetMin(double value);
    bool SetMax(double value);
    // Forgets a held-back low end; the panel does so, as it shows the refusal at once.
    void DropHeldMin() { heldMin_.reset(); }

    // Where `value` lies between the ends: 0 at Min, 1 at Max, not clamped; NaN stays NaN.
    double Fraction(double value) const { return (value - FMin) / (FMax - FMin); }
    // The value at a fraction of the scale.
    double ValueAt(double fraction) const { return FMin + (FMax - FMin) * fraction; }

  private:
    double FMin;
    double FMax;
    std::optional<double> heldMin_;
};

// Whether the property panel is showing `object` now, so that a setter call comes from it.
bool EditedInPanel(const TFileObject* object);

// Tells the user in the panel why a typed value was refused and shows the kept values again.
// Only when the panel shows `object`; files and copies refuse silently.
void TellRefused(const TFileObject* object, const QString& message);

// The nearest integer, an exact half going to the even neighbour; NaN gives 0 and values
// beyond +-1e9 are clamped, so the result always fits an int.
int RoundHalfEven(double value);

}  // namespace melvort
