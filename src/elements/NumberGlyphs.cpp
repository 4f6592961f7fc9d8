#include "NumberGlyphs.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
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

std::vector<TCacheEntry>& Cache() {
    static std::vector<TCacheEntry> cache;
    return cache;
}

void ClearCache() {
    Cache().clear();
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
    : FDpi(device.logicalDpiY()) {
    // Lines through or under the text are drawn by the text layout.
    if (font.underline() || font.strikeOut() || font.overline()) {
        return;
    }
    // The font as a painter on the device resolves it.
    const QFont shown(font, &device);
    FRawFont = QRawFont::fromFont(shown);
    if (!FRawFont.isValid()) {
        return;
    }
    const QString served = QString::fromLatin1(kServed);
    const QList<quint32> glyphs = FRawFont.glyphIndexesForString(served);
    if (glyphs.size() != served.size()) {
        return;
    }
    const QList<QPointF> advances = FRawFont.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < served.size(); ++i) {
        if (glyphs[i] == 0) {
            return;  // the font lacks the character; another font would stand in for it
        }
        const int slot = served[i].unicode() - kFirst;
        FGlyph[slot] = glyphs[i];
        FAdvance[slot] = advances[i].x();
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
    FAscent = line.ascent();
    FHeight = line.ascent() + line.descent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    qsizetype at = 0;
    qreal x = 0;
    for (const QGlyphRun& run : runs) {
        if (run.rawFont() != FRawFont) {
            return;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i, ++at) {
            if (at >= pairs.size()) {
                return;
            }
            const int slot = pairs[at].unicode() - kFirst;
            if (indexes[i] != FGlyph[slot] || positions[i].x() != x ||
                positions[i].y() != FAscent) {
                return;
            }
            x += FAdvance[slot];
        }
    }
    FUsable = at == pairs.size() && x == line.naturalTextWidth();
}

bool TNumberGlyphs::Lookup(const QString& text, qreal& width) const {
    width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < kFirst || u > kLast || FGlyph[u - kFirst] == 0) {
            return false;
        }
        width += FAdvance[u - kFirst];
    }
    return true;
}

bool TNumberGlyphs::Direct(const QString& text) const {
    qreal width = 0;
    return FUsable && !text.isEmpty() && Lookup(text, width);
}

void TNumberGlyphs::DrawRightCentred(QPainter& painter, const QFont& font, const QRect& rect,
                                     const QString& text) const {
    qreal width = 0;
    const bool direct = FUsable && !text.isEmpty() && painter.device() != nullptr &&
                        painter.device()->logicalDpiY() == FDpi &&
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
        indexes[i] = FGlyph[slot];
        positions[i] = QPointF(x, FAscent);
        x += FAdvance[slot];
    }
    QGlyphRun run;
    run.setRawFont(FRawFont);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QRectF r(rect);
    const qreal xoff = r.width() - width;
    const qreal yoff = (r.height() - FHeight) / 2;
    // A text that does not fit is cut at the rect, as drawText cuts it.
    const bool fits = xoff >= 0 && yoff >= 0;
    if (!fits) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    painter.drawGlyphRun(QPointF(r.x() + xoff, r.y() + yoff), run);
    if (!fits) {
        painter.restore();
    }
}

}  // namespace melvort
