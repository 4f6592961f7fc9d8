#include "GlyphTiles.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

namespace melvort {
namespace {

// Pictures per font: 15 characters at up to 128 places within a pixel in a few colours
// make some thousands.
constexpr size_t kMaxTiles = 8192;

// How far the ink of a glyph may come to each side of the clip.
constexpr int kMaxRoom = 4;

QRect InkOf(const QImage& image, QRgb background) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

std::vector<QRgb> PixelsIn(const QImage& image, const QRect& area) {
    std::vector<QRgb> pixels;
    pixels.reserve(size_t(area.width()) * size_t(std::max(0, area.height())));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        pixels.insert(pixels.end(), line + area.left(), line + area.right() + 1);
    }
    return pixels;
}

// `rect` with side 0 to 3 (left, top, right, bottom) at `room` from the ink's.
QRect WithSideAt(QRect rect, const QRect& ink, int side, int room) {
    switch (side) {
        case 0:
            rect.setLeft(ink.left() - room);
            break;
        case 1:
            rect.setTop(ink.top() - room);
            break;
        case 2:
            rect.setRight(ink.right() + room);
            break;
        default:
            rect.setBottom(ink.bottom() + room);
            break;
    }
    return rect;
}

}  // namespace

size_t TGlyphTiles::THash::operator()(const TGlyphTileKey& k) const {
    size_t h = k.Glyph;
    for (size_t part : {size_t(k.Ratio), size_t(k.FractionX), size_t(k.FractionY), size_t(k.Pen),
                        size_t(k.Background)}) {
        h = h * 1000003u ^ part;
    }
    return h;
}

const TGlyphTile& TGlyphTiles::Get(const TGlyphTileKey& key) {
    auto it = tiles_.find(key);
    if (it == tiles_.end()) {
        it = tiles_.emplace(key, Paint(key)).first;
    }
    return it->second;
}

void TGlyphTiles::Trim() {
    if (tiles_.size() > kMaxTiles) {
        tiles_.clear();
    }
}

// Paints the glyph with Qt on the background where its origin lies at the key's place within
// the pixel at the box's (0, 0), cut at `clip` (device pixels of the box) when given.
QImage TGlyphTiles::PaintGlyph(const TGlyphTileKey& key, const QRect& box,
                               const QRect* clip) const {
    QImage image(box.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(key.Ratio);
    image.fill(QColor::fromRgb(key.Background));
    QPainter painter(&image);
    if (clip != nullptr) {
        const QRectF c(*clip);
        painter.setClipRect(QRectF(c.topLeft() / key.Ratio, c.size() / key.Ratio));
    }
    painter.setPen(QColor::fromRgb(key.Pen));
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes({key.Glyph});
    run.setPositions({QPointF(0, 0)});
    const QPointF origin(-box.left() + qreal(key.FractionX) / kSubPixel,
                         -box.top() + qreal(key.FractionY) / kSubPixel);
    painter.drawGlyphRun(origin / key.Ratio, run);
    return image;
}

TGlyphTile TGlyphTiles::Paint(const TGlyphTileKey& key) const {
    TGlyphTile tile;
    // The box is kept away from the ink so far that clips inside it can be tried.
    const int margin = kMaxRoom + 5;
    const QRectF bounds = font_.boundingRect(key.Glyph);
    const QRect box = QRectF(bounds.topLeft() * key.Ratio, bounds.size() * key.Ratio)
                          .toAlignedRect()
                          .adjusted(-margin, -margin, margin, margin);
    const QImage free = PaintGlyph(key, box, nullptr);
    const QRect ink = InkOf(free, key.Background);
    if (ink.isEmpty()) {
        tile.Usable = true;
        return tile;
    }
    // Ink near the border may go on beyond it, and the clips tried below must lie inside.
    const int keep = kMaxRoom + 2;
    if (!free.rect().adjusted(keep, keep, -keep, -keep).contains(ink)) {
        return tile;
    }
    tile.Free = PixelsIn(free, ink);
    // A clip on the ink's edges makes Qt blend the glyph the clipped way.
    const QImage clipped = PaintGlyph(key, box, &ink);
    tile.Clipped = PixelsIn(clipped, ink);
    // Per side, the least room to the clip at which the glyph comes out as unclipped.
    const QRect far = ink.adjusted(-kMaxRoom - 1, -kMaxRoom - 1, kMaxRoom + 1, kMaxRoom + 1);
    for (int side = 0; side < 4; ++side) {
        int room = 0;
        while (room <= kMaxRoom) {
            const QRect tried = WithSideAt(far, ink, side, room);
            if (PixelsIn(PaintGlyph(key, box, &tried), ink) == tile.Free) {
                break;
            }
            ++room;
        }
        if (room > kMaxRoom) {
            return tile;
        }
        tile.Room[side] = room;
    }
    tile.Ink = ink.translated(box.topLeft());
    tile.Usable = true;
    return tile;
}

}  // namespace melvort
