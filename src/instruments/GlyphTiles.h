#pragma once

#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QRgb>
#include <array>
#include <unordered_map>
#include <vector>

namespace melvort {

// A glyph as Qt paints it on a background, cut to its ink. Qt blends a glyph that reaches
// the clip's border in another way, which rounds some pixels differently; both pictures are
// kept, and the room the glyph needs from the clip on each side (left, top, right, bottom)
// to be blended the first way.
struct TGlyphTile {
    QRect Ink;  // relative to the pixel that holds the glyph's origin
    std::vector<QRgb> Free;
    std::vector<QRgb> Clipped;
    std::array<int, 4> Room{};
    bool Usable = false;  // false where the pictures could not be taken
};

// What a glyph's picture depends on.
struct TGlyphTileKey {
    quint32 Glyph;
    int Ratio;      // device pixels per pixel
    int FractionX;  // the origin's place within its device pixel, in 1/kSubPixel
    int FractionY;
    QRgb Pen;
    QRgb Background;
    bool operator==(const TGlyphTileKey&) const = default;
};

// The pictures of the glyphs of one font, painted with Qt on first use, so that a text can
// be written by copying them. User-interface thread only.
class TGlyphTiles {
  public:
    static constexpr int kSubPixel = 128;

    explicit TGlyphTiles(const QRawFont& font) : font_(font) {}

    const TGlyphTile& Get(const TGlyphTileKey& key);
    // Lets go of all pictures once there are many; references from Get stay valid until then.
    void Trim();

  private:
    struct THash {
        size_t operator()(const TGlyphTileKey& k) const;
    };
    TGlyphTile Paint(const TGlyphTileKey& key) const;
    QImage PaintGlyph(const TGlyphTileKey& key, const QRect& box, const QRect* clip) const;

    QRawFont font_;
    std::unordered_map<TGlyphTileKey, TGlyphTile, THash> tiles_;
};

}  // namespace melvort
