#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "core/FontSpec.h"

namespace melvort {

// Colours are stored as $00BBGGRR (red in the low byte).
inline QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

// Builds a colour from its red, green and blue parts.
constexpr TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

// Texts are UTF-8 in the core and in project files.
inline QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string U8(const QString& s) {
    return s.toStdString();
}

// Fonts: name, point size, style flags; the colour travels separately (QFont has none).
inline QFont ToQFont(const TFontSpec& f) {
    // The constructor taking a family splits it at commas and strips quotes; a stored name is
    // one family, exactly as written.
    QFont font;
    font.setFamily(Q(f.Name));
    if (f.Size > 0) {
        font.setPointSize(f.Size);
    }
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

inline TFontSpec FromQFont(const QFont& font, TColor color) {
    TFontSpec f;
    f.Name = U8(font.family());
    f.Size = font.pointSize() > 0 ? font.pointSize() : f.Size;
    f.Color = color;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    return f;
}

}  // namespace melvort
