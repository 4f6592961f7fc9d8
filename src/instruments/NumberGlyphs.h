#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <memory>

#include "instruments/GlyphTiles.h"

class QImage;
class QPainter;
class QPaintDevice;

namespace melvort {

// Draws number texts the way QPainter::drawText(rect, AlignRight | AlignVCenter, text) does,
// pixel for pixel, but without laying out the text each time: the glyphs and advances of
// the characters of numbers are looked up once per font. A display that shows 500 changing
// numbers per refresh tick spends most of its time in the text layout otherwise.
//
// The short cut is taken only where it is exact: every character must be one of
// "0123456789+-.,E", the font must place them side by side without kerning or spacing
// (checked once on all pairs) and draw no lines, and the painter must lay out left to right.
// Everything else goes to drawText.
class TNumberGlyphs {
  public:
    // The glyphs of `font` as it is shown on `device`; shared by all displays with that font.
    static std::shared_ptr<const TNumberGlyphs> For(const QFont& font, const QPaintDevice& device);

    // Draws `text` in the painter's pen, right aligned and vertically centred in `rect`;
    // `font` is the font this was made for, set on the painter when drawText is needed.
    void DrawRightCentred(QPainter& painter, const QFont& font, const QRect& rect,
                          const QString& text) const;

    // True when `text` is drawn without drawText.
    bool Direct(const QString& text) const;

    // Writes `text` into `image`, whose `rect` (in its device independent pixels) is filled
    // with `background`, as DrawRightCentred in the pen colour `pen` would paint it there, by
    // copying glyph pictures that were painted once; `written` gets the device pixels it
    // wrote. Needs an opaque RGB32 image at a pixel ratio of 1 or 2, glyphs of at most 48
    // device pixels, and glyphs whose ink neither overlaps nor leaves the rect where the text
    // fits. Returns false and leaves `image` untouched when it cannot do this. Pixels of
    // glyphs cut at the rect may differ from Qt's by a step or two of a colour.
    bool Compose(QImage& image, const QRect& rect, const QString& text, QRgb pen, QRgb background,
                 QRect& written) const;

    static constexpr char kFirst = '+';
    static constexpr char kLast = 'E';

  private:
    // Where drawText puts a text of `width` in `rect`: the origin of its line, and whether
    // it fits (a text that does not is cut at the rect).
    struct TPlace {
        QPointF Origin;
        bool Fits;
    };

    TNumberGlyphs(const QFont& font, const QPaintDevice& device);
    void CheckPairs(const QFont& font);
    bool Lookup(const QString& text, qreal& width) const;
    TPlace Place(const QRect& rect, qreal width) const;

    QRawFont rawFont_;
    int dpi_ = 0;
    bool usable_ = false;
    qreal ascent_ = 0;
    qreal height_ = 0;
    // Glyph index and advance by character from kFirst to kLast; index 0 means not served.
    std::array<quint32, kLast - kFirst + 1> glyph_{};
    std::array<qreal, kLast - kFirst + 1> advance_{};
    // Pictures of the glyphs for Compose.
    std::unique_ptr<TGlyphTiles> tiles_;
};

}  // namespace melvort
