#include "TextMeasure.h"

#include <QFontMetrics>

namespace melvort {

// QLabel draws with the metrics of its font on the screen device; measuring with the same
// metrics gives the same widths.
int TTextMeasure::TextWidth(const QString& text, const QFont& font) const {
    if (text.isEmpty()) {
        return 0;
    }
    return QFontMetrics(font).horizontalAdvance(text);
}

// The line height, which is what a text height of "Qg" yields on a drawing surface.
int TTextMeasure::TextHeight(const QFont& font) const {
    return QFontMetrics(font).height();
}

}  // namespace melvort
