#pragma once

#include <QFont>
#include <QString>

namespace melvort {

// Pixel sizes of texts as the labels draw them; the instruments lay out their labels with it.
class TTextMeasure {
  public:
    // Width of `text` in `font`; 0 for an empty text.
    int TextWidth(const QString& text, const QFont& font) const;
    // Height of "Qg" in `font`.
    int TextHeight(const QFont& font) const;
};

}  // namespace melvort
