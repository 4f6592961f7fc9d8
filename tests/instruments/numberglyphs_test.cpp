// Number texts drawn from looked-up glyphs must look exactly as drawText draws them, in any
// font, size, rect and pixel ratio; whatever the short cut does not serve goes to drawText.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "elements/ElementsFixture.h"
#include "instruments/NumberGlyphs.h"

namespace melvort::testing {
namespace {

// Compares two ways of drawing number texts with Qt's own drawText, pixel by pixel.
// DrawRightCentred works through a painter and may hand a text on to drawText, while Compose
// writes into an opaque image itself and returns false when it cannot. Both come from a glyph set
// that TNumberGlyphs::For supplies for a font and a device. The helpers here make equal canvases,
// painters and fonts for both sides, so a differing pixel comes from the drawing. Counters at the
// end of the large tests make sure that the short cuts were really taken.
QImage Canvas(QImage::Format format, qreal ratio) {
    QImage image(QSize(140, 60) * ratio, format);
    // The image has 140x60 times `ratio` pixels, so with the ratio set its logical size stays
    // 140x60 and the same rects fit each resolution.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// A painter as a widget's paint event has it: clipped to the area to paint.
void Begin(QPainter& painter) {
    // Both sides need the same clip. One of the tested rects reaches beyond it, from (2, 2) with
    // size 131x55, so text is also cut by the clip and not just by its rect.
    painter.setClipRect(QRect(0, 0, 128, 52));
    painter.setPen(QColor(20, 40, 200));
}

QImage ByDrawText(const QFont& font, const QRect& rect, const QString& text, QImage::Format format,
                  qreal ratio) {
    QImage image = Canvas(format, ratio);
    QPainter painter(&image);
    Begin(painter);
    painter.setFont(font);
    // This alignment is what DrawRightCentred has to reproduce. Without the flag Qt::TextDontClip,
    // drawText cuts the text at the rect.
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, text);
    return image;
}

QImage ByGlyphs(const QFont& font, const QRect& rect, const QString& text, QImage::Format format,
                qreal ratio) {
    QImage image = Canvas(format, ratio);
    QPainter painter(&image);
    Begin(painter);
    // The glyph set is looked up for the image because its resolution matters as well as the font.
    // The font is passed along and not set on the painter beforehand.
    TNumberGlyphs::For(font, image)->DrawRightCentred(painter, font, rect, text);
    return image;
}

QFont Font(const QString& family, int points, bool bold = false, bool italic = false) {
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

std::vector<QFont> Fonts() {
    const QString sans = QFont().family();
    std::vector<QFont> fonts;
    // Small and large sizes are mixed because rounding of glyph positions and smoothing of edges
    // differ from size to size.
    for (int points : {6, 8, 9, 10, 11, 13, 16, 21, 30, 47}) {
        fonts.push_back(Font(sans, points));
    }
    fonts.push_back(Font(sans, 16, true));
    fonts.push_back(Font(sans, 15, false, true));
    fonts.push_back(Font(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), 14));
    // If this family is not installed Qt substitutes another one, the same for both sides, so the
    // comparison still holds.
    fonts.push_back(Font(QStringLiteral("DejaVu Serif"), 19, true, true));
    QFont pixels(sans);
    // A font sized in pixels reports a point size of -1, so a lookup that went by point size alone
    // could not tell such fonts apart.
    pixels.setPixelSize(23);
    fonts.push_back(pixels);
    // Served by drawText: the lines, and the spacing that moves the glyphs apart.
    QFont lined = Font(sans, 12);
    lined.setUnderline(true);
    lined.setStrikeOut(true);
    fonts.push_back(lined);
    QFont spaced = Font(sans, 12);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    fonts.push_back(spaced);
    return fonts;
}

TEST_F(ElementsTest, NumberGlyphsDrawExactlyAsDrawText) {
    // Plain numbers are mixed with texts that contain other letters or signs and with the empty
    // text, so both the short cut and the way through drawText are compared.
    const QStringList texts = {
        "0",    "0,00", "-12,5", "1,23456E-6", "+1E20", "-0", "3.14159265", "7,", "999999999999999",
        "12 V", "Nan",  "+Inf",  "1,5°C",      ""};
    // Rects of odd and even heights, and rects too small for the text, which cut it.
    const QList<QRect> rects = {{3, 4, 120, 30}, {2, 2, 131, 55}, {0, 0, 60, 23}, {5, 7, 90, 24},
                                {1, 3, 97, 25},  {0, 1, 20, 12},  {4, 4, 33, 40}, {10, 20, 30, 9}};
    int direct = 0;
    for (const QFont& font : Fonts()) {
        for (const QString& text : texts) {
            for (const QRect& rect : rects) {
                for (qreal ratio : {1.0, 2.0}) {
                    for (QImage::Format format :
                         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                        const QImage want = ByDrawText(font, rect, text, format, ratio);
                        // The first difference ends the test, and the message names the font,
                        // text, rect and ratio that caused it.
                        ASSERT_EQ(ByGlyphs(font, rect, text, format, ratio), want)
                            << font.toString().toStdString() << " \"" << text.toStdString()
                            << "\" in " << rect.width() << "x" << rect.height() << " at " << ratio;
                    }
                }
                QImage device = Canvas(QImage::Format_RGB32, 1);
                // Direct does not depend on the rect, so each pair of font and text that qualifies
                // counts eight times, once per rect. The limit of 300 is passed with 38 such
                // pairs, as 38 * 8 = 304.
                direct += TNumberGlyphs::For(font, device)->Direct(text) ? 1 : 0;
            }
        }
    }
    // Most number texts took the short cut: the comparison above tested it, not drawText.
    EXPECT_GT(direct, 300);
}

// The rect of a display's picture where its value goes, in the background colour.
QImage Background(QRgb background, qreal ratio) {
    QImage image(QSize(140, 60) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor::fromRgb(background));
    return image;
}

// `got`, with each pixel that is at most two steps away from `want` in every colour set to
// `want`'s.
QImage Nearly(QImage got, const QImage& want) {
    // `got` is a copy, so the caller's image keeps its real pixels. Both images must have the same
    // size, as `want` is read at the same coordinates.
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y);
            const QRgb b = want.pixel(x, y);
            // All three components must be close: 200 against 198 is levelled, 200 against 197 is
            // not and makes the later comparison fail.
            if (std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                std::abs(qBlue(a) - qBlue(b)) <= 2) {
                got.setPixel(x, y, b);
            }
        }
    }
    return got;
}

TEST_F(ElementsTest, ComposedNumbersMatchDrawText) {
    const QStringList texts = {"0",  "0,00", "-12,5",  "1,23456E-6",     "+1E20",
                               "-0", "3.14", "1001,5", "999999999999999"};
    const QList<QRect> rects = {{3, 4, 120, 30}, {0, 0, 60, 23},  {5, 7, 90, 24}, {1, 3, 97, 25},
                                {4, 4, 33, 40},  {10, 20, 30, 9}, {2, 2, 50, 36}};
    // Pairs of pen and background colour, with dark text on light ground and light text on dark,
    // since smoothed edges are blends of the two.
    const QList<std::pair<QRgb, QRgb>> colours = {{qRgb(20, 40, 200), qRgb(255, 255, 255)},
                                                  {qRgb(0, 0, 0), qRgb(255, 255, 200)},
                                                  {qRgb(250, 250, 0), qRgb(10, 60, 10)}};
    int composed = 0;
    int cut = 0;
    for (const QFont& font : Fonts()) {
        for (const QString& text : texts) {
            for (const QRect& rect : rects) {
                for (qreal ratio : {1.0, 2.0}) {
                    for (const auto& [pen, background] : colours) {
                        QImage want = Background(background, ratio);
                        {
                            // The painter lives in its own block so that it has finished with the
                            // image before the image is compared.
                            QPainter painter(&want);
                            painter.setPen(QColor::fromRgb(pen));
                            painter.setFont(font);
                            painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, text);
                        }
                        QImage got = Background(background, ratio);
                        const auto glyphs = TNumberGlyphs::For(font, got);
                        QRect written;
                        // A refusal is allowed here, but it must come before the first pixel is
                        // written, so that the caller can still draw the text another way. Refused
                        // combinations are not counted.
                        if (!glyphs->Compose(got, rect, text, pen, background, written)) {
                            EXPECT_EQ(got, Background(background, ratio)) << "left untouched";
                            continue;
                        }
                        ++composed;
                        // The text counts as cut when it is wider or higher than the rect, both
                        // measured in logical units. Uncut texts must match exactly.
                        const bool isCut =
                            QFontMetrics(font).horizontalAdvance(text) > rect.width() ||
                            QFontMetrics(font).height() > rect.height();
                        cut += isCut ? 1 : 0;
                        // Qt blends glyphs cut at the border with other rounding; a cut text
                        // may differ from drawText there by a step or two of a colour.
                        ASSERT_EQ(isCut ? Nearly(got, want) : got, want)
                            << font.toString().toStdString() << " \"" << text.toStdString()
                            << "\" in " << rect.width() << "x" << rect.height() << " at " << ratio;
                        // Clearing what it wrote gives the bare background back.
                        QImage cleared = got;
                        // `written` is in pixels of the image, not in logical units. The ratio is
                        // set to 1 while filling, since at ratio 2 the painter would double the
                        // rect's position and size.
                        cleared.setDevicePixelRatio(1);
                        QPainter(&cleared).fillRect(written, QColor::fromRgb(background));
                        cleared.setDevicePixelRatio(ratio);
                        // Any pixel changed outside `written` would survive the fill and show up
                        // here. A caller that clears this rect can therefore write the next number
                        // without remains of the last.
                        ASSERT_EQ(cleared, Background(background, ratio))
                            << written.x() << "," << written.y() << " " << written.width() << "x"
                            << written.height() << " \"" << text.toStdString() << "\" at " << ratio;
                    }
                }
            }
        }
    }
    // Most texts were composed, cut ones among them.
    EXPECT_GT(composed, 1500);
    EXPECT_GT(cut, 300);
}

TEST_F(ElementsTest, ComposingNeedsAnOpaqueImageAtRatioOneOrTwo) {
    const QFont font = Font(QFont().family(), 16);
    const QRect rect(2, 2, 100, 30);
    QRect written;
    for (qreal ratio : {1.0, 2.0}) {
        QImage image = Background(qRgb(255, 255, 255), ratio);
        EXPECT_TRUE(TNumberGlyphs::For(font, image)
                        ->Compose(image, rect, QStringLiteral("12,5"), qRgb(0, 0, 0),
                                  qRgb(255, 255, 255), written));
    }
    // 1.5 is neither of the two ratios that the loop above accepts.
    QImage odd = Background(qRgb(255, 255, 255), 1.5);
    QImage alpha(100, 40, QImage::Format_ARGB32_Premultiplied);
    // The image is filled with opaque white and still refused: the format with an alpha channel
    // decides, not the pixels in it.
    alpha.fill(Qt::white);
    const auto glyphs = TNumberGlyphs::For(font, alpha);
    EXPECT_FALSE(glyphs->Compose(odd, rect, QStringLiteral("1"), qRgb(0, 0, 0), qRgb(255, 255, 255),
                                 written));
    EXPECT_FALSE(glyphs->Compose(alpha, rect, QStringLiteral("1"), qRgb(0, 0, 0),
                                 qRgb(255, 255, 255), written));
    // This target is of the kind accepted in the loop; here the letter V in the text and then the
    // half transparent pen are the reasons to refuse.
    QImage image = Background(qRgb(255, 255, 255), 1);
    EXPECT_FALSE(glyphs->Compose(image, rect, QStringLiteral("12V"), qRgb(0, 0, 0),
                                 qRgb(255, 255, 255), written));
    EXPECT_FALSE(glyphs->Compose(image, rect, QStringLiteral("1"), qRgba(0, 0, 0, 128),
                                 qRgb(255, 255, 255), written));
}

TEST_F(ElementsTest, NumberGlyphsLeaveOtherTextsToDrawText) {
    QFont font = Font(QFont().family(), 16);
    QImage device = Canvas(QImage::Format_RGB32, 1);
    const auto glyphs = TNumberGlyphs::For(font, device);
    // Sign, digits, decimal comma and the E of an exponent all count as number characters; one
    // other letter sends the whole text to drawText.
    EXPECT_TRUE(glyphs->Direct(QStringLiteral("-1,25E-3")));
    EXPECT_FALSE(glyphs->Direct(QStringLiteral("12V")));
    EXPECT_FALSE(glyphs->Direct(QStringLiteral("Nan")));
    EXPECT_FALSE(glyphs->Direct(QString()));
    QFont lined = font;
    lined.setUnderline(true);
    // The characters alone do not decide: the same digit is refused when the font has lines or
    // extra spacing.
    EXPECT_FALSE(TNumberGlyphs::For(lined, device)->Direct(QStringLiteral("1")));
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    EXPECT_FALSE(TNumberGlyphs::For(spaced, device)->Direct(QStringLiteral("1")));
    // One set of glyphs per font and resolution.
    EXPECT_EQ(TNumberGlyphs::For(font, device), glyphs);
    // `glyphs` still belongs to the 16 point font, so after the change of size the lookup must
    // give a different set.
    font.setPointSize(17);
    EXPECT_NE(TNumberGlyphs::For(font, device), glyphs);
}

}  // namespace
}  // namespace melvort::testing
