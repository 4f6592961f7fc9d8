// Draws Melvort's icons with QPainter and writes them as PNG files. The pictures are kept in
// the repository as resources; this program is only needed to change them.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// The palette lives in one place so that outlines and fills match from icon to icon.
const QColor kInk(0x33, 0x44, 0x55);
const QColor kPaper(0xFB, 0xFB, 0xF6);
const QColor kBlue(0x2B, 0x6C, 0xB0);
const QColor kGreen(0x2E, 0x8B, 0x57);
const QColor kFolder(0xE8, 0xB9, 0x4A);

// Gives `draw` a painter on its own w by h image, one unit per pixel with the origin at the top
// left, and writes the result as `name`.png in `dir`. Since the painter is new for each call, a
// transform or pen left behind by one drawing cannot reach the next icon.
void Save(const QString& dir, const QString& name, int w, int h,
          const std::function<void(QPainter&)>& draw) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without the fill the untouched background would hold
    // leftovers instead of being transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    image.save(QDir(dir).filePath(name + ".png"));
}

// A sheet whose top right corner is cut from (16, 3) to (21, 8); the two lines after the path draw
// the fold there. Its pen and brush stay set, so a caller picks its own before drawing on top.
void Page(QPainter& p) {
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(16, 3);
    page.lineTo(21, 8);
    page.lineTo(21, 24);
    page.lineTo(6, 24);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(16, 3), QPointF(16, 8));
    p.drawLine(QPointF(16, 8), QPointF(21, 8));
}

// Later shapes cover earlier ones, so the order is body, shutter, label, then the slot inside the
// shutter. It ends with no pen set: a caller that wants outlines afterwards must set one.
void Disk(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 4, 19, 19), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 4, 11, 7));
    p.setBrush(QColor(0xDD, 0xE6, 0xF0));
    p.drawRect(QRectF(7, 15, 13, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(15, 5, 2, 5));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, double width) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // The line runs backwards from the tip because setLength and setAngle keep the first point and
    // move the second, so both barbs stay attached to the tip. For an arrow from (2, 16) to (20,
    // 16) its angle is 180, which puts the barbs at 215 and 145 degrees.
    QLineF line(to, from);
    QLineF a = line;
    a.setLength(5);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(5);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// Undo and redo: a curved arrow turning back to the left, or mirrored to the right.
void TurnArrow(QPainter& p, bool right) {
    if (right) {
        // The scale, set last, acts on the coordinates first: x becomes -x and then 22 - x, so the
        // tip at 2.5 lands at 19.5. In the other order everything would fall left of the image.
        // The 22 is the width of the icon.
        p.translate(22, 0);
        p.scale(-1, 1);
    }
    const QColor color = kBlue;
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(17.5, 18);
    arc.cubicTo(19.5, 11.5, 15.5, 6.5, 10, 7);
    // The shaft ends at 7.5, inside the head that spans 2.5 to 9, so no gap shows between them.
    arc.lineTo(7.5, 7);
    p.drawPath(arc);
    p.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    QPainterPath head;
    head.moveTo(2.5, 7);
    head.lineTo(9, 2);
    head.lineTo(9, 12);
    head.closeSubpath();
    p.drawPath(head);
}

// The application icon: a panel with a gauge, drawn on a 256 grid and scaled to `size`.
void AppIcon(QPainter& p, int size) {
    // The division must be in floating point; as integers every size below 256 would give 0. At
    // size 16 the factor is 0.0625, and the pen of 8 becomes half a pixel.
    p.scale(size / 256.0, size / 256.0);
    p.setPen(QPen(kInk, 8));
    p.setBrush(QColor(0x3A, 0x4B, 0x5C));
    p.drawRoundedRect(QRectF(12, 12, 232, 232), 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(36, 44, 184, 120), 14, 14);
    // The scale arc with ticks, and a red needle.
    const QPointF centre(128, 150);
    p.setPen(QPen(kInk, 8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock: the arc
    // starts at 20 degrees and spans 140, ending at 160.
    p.drawArc(QRectF(centre.x() - 80, centre.y() - 80, 160, 160), 20 * 16, 140 * 16);
    // Ticks at 20, 55, 90, 125 and 160 degrees, so the first and last sit on the ends of the arc.
    // Each runs from the arc's radius of 80 inwards to 62.
    for (int i = 0; i <= 4; ++i) {
        QLineF tick = QLineF::fromPolar(80, 20 + i * 35).translated(centre);
        QLineF inner = QLineF::fromPolar(62, 20 + i * 35).translated(centre);
        p.drawLine(tick.p2(), inner.p2());
    }
    p.setPen(QPen(QColor(0xD0, 0x30, 0x20), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QLineF::fromPolar(72, 60).translated(centre).p2());
    // A bar of lit segments below the gauge.
    p.setPen(Qt::NoPen);
    // Segments start every 30 units and are 24 wide, leaving gaps of 6; the last ends at 214. The
    // first four are lit.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i < 4 ? QColor(0xFF, 0x80, 0x00) : QColor(0xE9, 0xE9, 0xE9));
        p.drawRoundedRect(QRectF(40 + i * 30, 184, 24, 36), 4, 4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? argv[1] : ".";
    // Creates missing parent folders too, since saving an image does not create its folder.
    QDir().mkpath(dir);

    Save(dir, "neu", 27, 27, [](QPainter& p) {
        Page(p);
        // Replaces the thin pen left by Page; the two strokes cross at (18, 21) to form a plus
        // sign.
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 17), QPointF(18, 25));
        p.drawLine(QPointF(14, 21), QPointF(22, 21));
    });
    Save(dir, "oeffnen", 27, 27, [](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        // The darker back goes first, so that the front flap drawn over it leaves only its upper
        // part visible.
        p.setBrush(kFolder.darker(115));
        QPainterPath back;
        back.moveTo(3, 7);
        back.lineTo(10, 7);
        back.lineTo(12, 9);
        back.lineTo(22, 9);
        back.lineTo(22, 22);
        back.lineTo(3, 22);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(kFolder);
        QPainterPath front;
        front.moveTo(3, 22);
        front.lineTo(7, 13);
        front.lineTo(25, 13);
        front.lineTo(22, 22);
        front.closeSubpath();
        p.drawPath(front);
    });
    Save(dir, "speichern_unter", 27, 27, [](QPainter& p) {
        Disk(p);
        // Disk leaves the painter without a pen, so the pencil's outline needs a new one.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xF2, 0xC1, 0x4E));
        QPainterPath pencil;
        pencil.moveTo(14, 25);
        pencil.lineTo(15, 21);
        pencil.lineTo(24, 12);
        pencil.lineTo(27, 15);
        pencil.lineTo(18, 24);
        pencil.closeSubpath();
        p.drawPath(pencil);
    });
    Save(dir, "speichern", 27, 27, [](QPainter& p) { Disk(p); });
    Save(dir, "info", 27, 27, [](QPainter& p) {
        p.setPen(QPen(kBlue.darker(120), 1.2));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3.5, 3.5, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 7, 3, 3));
        p.drawRoundedRect(QRectF(12, 11.5, 3, 8.5), 1, 1);
    });
    // Manual receive and send: a command going into and out of the panel.
    Save(dir, "eingang", 32, 32, [](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(14, 5, 15, 22), 2, 2);
        // The panel starts at x = 14 and the tip is at 20, so the arrow ends inside it.
        Arrow(p, QPointF(2, 16), QPointF(20, 16), kGreen, 3);
    });
    Save(dir, "ausgang4", 32, 32, [](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(3, 5, 15, 22), 2, 2);
        // Here the panel ends at x = 18: the arrow starts inside at 11 and points out to 29.
        Arrow(p, QPointF(11, 16), QPointF(29, 16), kBlue, 3);
    });
    Save(dir, "rueckgaengig", 22, 22, [](QPainter& p) { TurnArrow(p, false); });
    Save(dir, "wiederholen", 22, 22, [](QPainter& p) { TurnArrow(p, true); });
    // The application icon in the sizes desktops look for; the larger ones serve the window.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        Save(dir, QStringLiteral("melvort-%1").arg(size), size, size,
             [size](QPainter& p) { AppIcon(p, size); });
    }
    return 0;
}
