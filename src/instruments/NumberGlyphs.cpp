#include "NumberGlyphs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <cstring>
#include <vector>

namespace melvort {
namespace {

constexpr const char* kServed = "0123456789+-.,E";

struct TCacheEntry {
    QFont Font;
    int Dpi;
    std::shared_ptr<const TNumberGlyphs> Glyphs;
};

// A panel has few fonts; the cache is emptied when an unusual panel has many.
constexpr size_t kMaxCached = 64;

// Qt draws large glyphs as outlines, and their pixels depend on more than the glyph and its
// place within a pixel: they are painted.
constexpr qreal kMaxTilePixelSize = 48;
// Longer texts are painted.
constexpr qsizetype kMaxComposed = 64;

// Splits a device coordinate into its pixel and its place within it in 1/128; false when it
// is no multiple of 1/128 (positions are, as advances come in 1/64 and centring halves them).
bool SplitCoordinate(qreal device, int& pixel, int& fraction) {
    const qreal whole = std::floor(device);
    const qreal part = (device - whole) * TGlyphTiles::kSubPixel;
    if (part != std::floor(part)) {
        return false;
    }
    pixel = static_cast<int>(whole);
    fraction = static_cast<int>(part);
    return true;
}

std::vector<TCacheEntry>& Cache() {
    static std::vector<TCacheEntry> cache;
    return cache;
}

void ClearCache() {
    Cache().clear();
}

// The room between the ink and each side of the clip, as TGlyphTile::Room counts it.
std::array<int, 4> RoomTo(const QRect& ink, const QRect& clip) {
    return {ink.left() - clip.left(), ink.top() - clip.top(), clip.right() - ink.right(),
            clip.bottom() - ink.bottom()};
}

// A glyph's picture where it goes.
struct TPlaced {
    const std::vector<QRgb>* Pixels;
    QRect Target;
    const QRgb* At(int x, int y) const {
        return Pixels->data() + size_t(y - Target.top()) * size_t(Target.width()) +
               size_t(x - Target.left());
    }
};

// True when both glyphs have ink on one pixel.
bool InkMeets(const TPlaced& a, const TPlaced& b, QRgb background) {
    const QRect both = a.Target & b.Target;
    for (int y = both.top(); y <= both.bottom(); ++y) {
        for (int x = both.left(); x <= both.right(); ++x) {
            if (*a.At(x, y) != background && *b.At(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// Copies the placed glyphs into `image`, cut at `clip`; where a glyph's box meets another's
// (`shared`), only its ink. Returns the pixels written.
QRect WriteTiles(QImage& image, const TPlaced* placed, const bool* shared, int count,
                 const QRect& clip, QRgb background) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    QRect written;
    for (int i = 0; i < count; ++i) {
        const TPlaced& p = placed[i];
        const QRect cut = p.Target & clip;
        written |= cut;
        for (int y = cut.top(); y <= cut.bottom(); ++y) {
            const QRgb* from = p.At(cut.left(), y);
            QRgb* to = reinterpret_cast<QRgb*>(bits + y * stride) + cut.left();
            if (!shared[i]) {
                std::memcpy(to, from, size_t(cut.width()) * sizeof(QRgb));
                continue;
            }
            for (int n = 0; n < cut.width(); ++n) {
                if (from[n] != background) {
                    to[n] = from[n];
                }
            }
        }
    }
    return written;
}

}  // namespace

std::shared_ptr<const TNumberGlyphs> TNumberGlyphs::For(const QFont& font,
                                                        const QPaintDevice& device) {
    const int dpi = device.logicalDpiY();
    std::vector<TCacheEntry>& cache = Cache();
    for (const TCacheEntry& entry : cache) {
        if (entry.Dpi == dpi && entry.Font == font) {
            return entry.Glyphs;
        }
    }
    if (cache.size() >= kMaxCached) {
        cache.clear();
    }
    if (cache.empty()) {
        // The fonts go with the application, before the font engines they hold are gone.
        qAddPostRoutine(&ClearCache);
    }
    std::shared_ptr<const TNumberGlyphs> glyphs(new TNumberGlyphs(font, device));
    cache.push_back({font, dpi, glyphs});
    return glyphs;
}

TNumberGlyphs::TNumberGlyphs(const QFont& font, const QPaintDevice& device)
    : dpi_(device.logicalDpiY()) {
    // Lines through or under the text are drawn by the text layout.
    if (font.underline() || font.strikeOut() || font.overline()) {
        return;
    }
    // The font as a painter on the device resolves it.
    const QFont shown(font, &device);
    rawFont_ = QRawFont::fromFont(shown);
    if (!rawFont_.isValid()) {
        return;
    }
    tiles_ = std::make_unique<TGlyphTiles>(rawFont_);
    const QString served = QString::fromLatin1(kServed);
    const QList<quint32> glyphs = rawFont_.glyphIndexesForString(served);
    if (glyphs.size() != served.size()) {
        return;
    }
    const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < served.size(); ++i) {
        if (glyphs[i] == 0) {
            return;  // the font lacks the character; another font would stand in for it
        }
        const int slot = served[i].unicode() - kFirst;
        glyph_[slot] = glyphs[i];
        advance_[slot] = advances[i].x();
    }
    CheckPairs(shown);
}

// Lays out every pair of served characters as drawText would and takes the short cut only
// when the glyphs stand exactly at the sums of their advances, on one line of known height.
void TNumberGlyphs::CheckPairs(const QFont& font) {
    const QString served = QString::fromLatin1(kServed);
    QString pairs;
    for (QChar a : served) {
        for (QChar b : served) {
            pairs += a;
            pairs += b;
        }
    }
    QTextLayout layout(pairs, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return;
    }
    ascent_ = line.ascent();
    height_ = line.ascent() + line.descent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    qsizetype at = 0;
    qreal x = 0;
    for (const QGlyphRun& run : runs) {
        if (run.rawFont() != rawFont_) {
            return;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i, ++at) {
            if (at >= pairs.size()) {
                return;
            }
            const int slot = pairs[at].unicode() - kFirst;
            if (indexes[i] != glyph_[slot] || positions[i].x() != x ||
                positions[i].y() != ascent_) {
                return;
            }
            x += advance_[slot];
        }
    }
    usable_ = at == pairs.size() && x == line.naturalTextWidth();
}

bool TNumberGlyphs::Lookup(const QString& text, qreal& width) const {
    width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < kFirst || u > kLast || glyph_[u - kFirst] == 0) {
            return false;
        }
        width += advance_[u - kFirst];
    }
    return true;
}

TNumberGlyphs::TPlace TNumberGlyphs::Place(const QRect& rect, qreal width) const {
    const QRectF r(rect);
    const qreal xoff = r.width() - width;
    const qreal yoff = (r.height() - height_) / 2;
    return {QPointF(r.x() + xoff, r.y() + yoff), xoff >= 0 && yoff >= 0};
}

bool TNumberGlyphs::Direct(const QString& text) const {
    qreal width = 0;
    return usable_ && !text.isEmpty() && Lookup(text, width);
}

void TNumberGlyphs::DrawRightCentred(QPainter& painter, const QFont& font, const QRect& rect,
                                     const QString& text) const {
    qreal width = 0;
    const bool direct = usable_ && !text.isEmpty() && painter.device() != nullptr &&
                        painter.device()->logicalDpiY() == dpi_ &&
                        painter.layoutDirection() != Qt::RightToLeft && Lookup(text, width);
    if (!direct) {
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, text);
        return;
    }
    const qsizetype n = text.size();
    QList<quint32> indexes(n);
    QList<QPointF> positions(n);
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int slot = text[i].unicode() - kFirst;
        indexes[i] = glyph_[slot];
        positions[i] = QPointF(x, ascent_);
        x += advance_[slot];
    }
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const TPlace place = Place(rect, width);
    // A text that does not fit is cut at the rect, as drawText cuts it.
    if (!place.Fits) {
        painter.save();
        painter.setClipRect(QRectF(rect), Qt::IntersectClip);
    }
    painter.drawGlyphRun(place.Origin, run);
    if (!place.Fits) {
        painter.restore();
    }
}

bool TNumberGlyphs::Compose(QImage& image, const QRect& rect, const QString& text, QRgb pen,
                            QRgb background, QRect& written) const {
    const qreal ratio = image.devicePixelRatio();
    qreal width = 0;
    if (!usable_ || text.isEmpty() || text.size() > kMaxComposed ||
        image.format() != QImage::Format_RGB32 || (ratio != 1 && ratio != 2) ||
        qAlpha(pen) != 255 || rawFont_.pixelSize() * ratio > kMaxTilePixelSize ||
        !Lookup(text, width)) {
        return false;
    }
    tiles_->Trim();
    const int r = static_cast<int>(ratio);
    background |= 0xff000000u;
    // Where DrawRightCentred puts the glyphs, in device pixels.
    const TPlace place = Place(rect, width);
    const QRect area = QRect(rect.topLeft() * r, rect.size() * r) & image.rect();
    int pixelY = 0;
    int fractionY = 0;
    if (!SplitCoordinate((place.Origin.y() + ascent_) * ratio, pixelY, fractionY)) {
        return false;
    }
    // Where Qt cuts the text: at the rect when it does not fit, else at the widget.
    const QRect clip = place.Fits ? image.rect() : area;
    std::array<TPlaced, kMaxComposed> placed;
    int count = 0;
    qreal x = 0;
    for (QChar c : text) {
        const int slot = c.unicode() - kFirst;
        int pixelX = 0;
        int fractionX = 0;
        if (!SplitCoordinate((place.Origin.x() + x) * ratio, pixelX, fractionX)) {
            return false;
        }
        x += advance_[slot];
        const TGlyphTile& tile =
            tiles_->Get({glyph_[slot], r, fractionX, fractionY, pen, background});
        if (!tile.Usable) {
            return false;
        }
        const QRect target = tile.Ink.translated(pixelX, pixelY);
        if (!target.intersects(clip)) {
            continue;
        }
        // Copies are exact only where the ink is blended onto the background.
        if (place.Fits && !area.contains(target)) {
            return false;
        }
        const std::array<int, 4> room = RoomTo(target, clip);
        bool free = true;
        for (int side = 0; side < 4; ++side) {
            free = free && room[side] >= tile.Room[side];
        }
        placed[count++] = {free ? &tile.Free : &tile.Clipped, target};
    }
    // Neighbours may share pixels of their boxes, but not of their ink; where boxes meet only
    // the ink is copied.
    std::array<bool, kMaxComposed> shared{};
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (placed[i].Target.intersects(placed[j].Target)) {
                if (InkMeets(placed[i], placed[j], background)) {
                    return false;
                }
                shared[i] = shared[j] = true;
            }
        }
    }
    // A text that does not fit is cut.
    written = WriteTiles(image, placed.data(), shared.data(), count, clip, background);
    return true;
}

}  // namespace melvort
