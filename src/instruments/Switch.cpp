/*
 * Paints latching buttons and joins up to ten of them into a bar that sends a number when one is
 * clicked. A TSwitch only reports the click; TKXSwitch decides which switches change state, builds
 * the payload for the current mode, sends it through the workspace's terminal and starts an
 * animation with the outcome. Changes of label, count and orientation all end in PanelResize,
 * which places the label band and divides the remaining space among the switches.
 * DeclareProperties ties the getters and setters to panel rows and file keys, and the caption rows
 * are shown or hidden to match the count.
 */
#include "Switch.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/Workspace.h"
#include "instruments/Anim.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Outcomes of a click, handed to TAnim::Start: the command went out, it did not (also when
// offline), or the output did not compile.
constexpr int kSent = 1;
constexpr int kNotSent = 2;
constexpr int kNoOutput = 3;
constexpr TColor kSwitchBackground = Rgb(238, 238, 238);

// The "Schaltflächen" row: once it shows a switch's count, the caption rows of that many
// switches show.
class TSwitchQtyRow : public TEEEIntFeld {
  public:
    using TEEEIntFeld::TEEEIntFeld;

    // Loading the count is the moment the panel turns to another switch bar, so the caption rows
    // are matched to that bar here. The cast gives null for other objects, which then load like a
    // plain integer row.
    void LoadValue(TFileObject& object) override {
        if (const auto* bar = dynamic_cast<const TKXSwitch*>(&object)) {
            bar->ShowCaptionRows();
        }
        TEEEIntFeld::LoadValue(object);
    }
};

QColor Grey(int level) {
    return QColor(level, level, level);
}

// A line from a to b without b, 1 pixel wide.
void Line(QPainter& p, int x0, int y0, int x1, int y1, const QColor& color) {
    p.setPen(color);
    // Since b is left out, a line whose ends coincide has no pixels; without this return the code
    // below would paint one.
    if (x0 == x1 && y0 == y1) {
        return;
    }
    // QPainter::drawLine paints both ends, so the far end is pulled back one pixel towards the
    // start. From x 119 to -1 this gives 0 to 119, and from 0 to 119 it gives 0 to 118.
    if (y0 == y1) {
        p.drawLine(std::min(x0, x1 + (x1 < x0 ? 1 : 0)), y0, std::max(x0, x1 - (x1 > x0 ? 1 : 0)),
                   y0);
    } else {
        // Callers pass only horizontal or vertical lines, so x1 plays no part here.
        p.drawLine(x0, std::min(y0, y1 + (y1 < y0 ? 1 : 0)), x0,
                   std::max(y0, y1 - (y1 > y0 ? 1 : 0)));
    }
}

// Centres the caption on one line without wrapping or shortening it. A caption wider than the face
// gets a negative start and is cut off equally at both sides.
void DrawCaption(QPainter& p, int w, int h, const QString& caption, const QFont& font,
                 const QColor& color) {
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(caption);
    const int th = metrics.height();
    // drawText takes the baseline, not the top of the text, hence the ascent. With h 50, a text
    // height of 16 and an ascent of 13, the baseline is at 17 + 13 = 30.
    p.drawText((w - tw) / 2, (h - th) / 2 + metrics.ascent(), caption);
}

}  // namespace

// --- TSwitch

TSwitch::TSwitch(QWidget* parent, int index) : QWidget(parent), FIndex(index) {
    // Switches start hidden because the bar creates all of them at once and shows just as many as
    // its count asks for.
    hide();
}

void TSwitch::SetPressed(bool pressed) {
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    // repaint() paints before it returns, so in SwitchClicked the new look is on screen before the
    // command is sent; update() would wait for the event loop.
    repaint();
}

void TSwitch::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

QImage TSwitch::ReleasedLook(int w, int h, const QString& caption, const QFont& font,
                             const QColor& textColor) {
    // A QImage with a zero side is null and cannot be painted on, so each side is at least 1 pixel
    // even while the layout leaves no room.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Line(p, 0, 0, w - 1, 0, Qt::white);
    Line(p, 0, 0, 0, h - 1, Qt::white);
    Line(p, w - 1, 0, w - 1, h - 1, Grey(160));
    // The end at -1 makes column 0 part of the bottom edge. As each line omits its last pixel,
    // every corner is painted by the edge that starts there or runs through it.
    Line(p, w - 1, h - 1, -1, h - 1, Grey(160));
    // The face inside the border is split into an upper part of 40 % and a lower part with the
    // rest. For h 50 that is a = 19 and b = 29 rows. The minimum of 2 keeps a - 1 and b - 1 from
    // becoming zero divisors in the gradients below.
    const int a = std::max(2, static_cast<int>((h - 2) * 0.4));
    const int b = std::max(2, h - 2 - a);
    for (int y = 1; y <= a; ++y) {
        // Darkens from 245 in the first row to 221 in row a; integer division spreads the 24
        // levels over a - 1 steps.
        Line(p, 1, y, w - 1, y, Grey(245 + ((y - 1) * -24) / (a - 1)));
    }
    for (int y = a + 1; y <= h - 2; ++y) {
        // Carries on at 220, one level below the upper part, and ends at 205 in row h - 2.
        Line(p, 1, y, w - 1, y, Grey(220 + ((y - a - 1) * -15) / (b - 1)));
    }
    DrawCaption(p, w, h, caption, font, textColor);
    return image;
}

QImage TSwitch::PressedLook(int w, int h, const QString& caption, const QFont& font,
                            const QColor& textColor) {
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(QColor(135, 179, 250));
    QPainter p(&image);
    const QColor outerLight(130, 156, 176);
    const QColor outerDark(226, 237, 245);
    Line(p, 0, 0, w - 1, 0, outerLight);
    Line(p, 0, 0, 0, h - 1, outerLight);
    Line(p, w - 1, 0, w - 1, h - 1, outerDark);
    Line(p, w - 1, h - 1, -1, h - 1, outerDark);
    // A second frame, one pixel further in, gives the sunken edge its depth; the flat fill from
    // above stays visible inside it.
    Line(p, 1, 1, w - 2, 1, QColor(143, 167, 184));
    Line(p, 1, 1, 1, h - 2, QColor(143, 167, 184));
    Line(p, w - 2, 1, w - 2, h - 2, QColor(199, 219, 235));
    Line(p, w - 2, h - 2, 0, h - 2, QColor(199, 219, 235));
    DrawCaption(p, w, h, caption, font, textColor);
    return image;
}

void TSwitch::paintEvent(QPaintEvent*) {
    const QColor text = palette().color(QPalette::WindowText);
    // The look is rendered anew at each paint from the current size, font and caption, so there is
    // no cached image to invalidate when one of them changes.
    const QImage look = pressed_ ? PressedLook(width(), height(), FCaption, font(), text)
                                 : ReleasedLook(width(), height(), FCaption, font(), text);
    QPainter(this).drawImage(0, 0, look);
}

void TSwitch::mousePressEvent(QMouseEvent* event) {
    // Pressing another button clears the flag, so a left press followed by a right press no longer
    // counts as the start of a click.
    mouseDown_ = event->button() == Qt::LeftButton;
}

void TSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the left button pressed and released on this switch. Dragging off the face
    // before letting go cancels it, and the state stays as it was.
    const bool click = mouseDown_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    mouseDown_ = false;
    if (click) {
        emit clicked();
    }
}

// --- TKXSwitch

TKXSwitch::TKXSwitch() : TKXElement(kOutput, QSize(120, 50)) {
    SetBckGndColor(kSwitchBackground);
    for (int i = 0; i < MaxSwitches; ++i) {
        auto* s = new TSwitch(this, i);
        // The index is captured by value, so each switch reports its own position in switches_ to
        // SwitchClicked.
        connect(s, &TSwitch::clicked, this, [this, i] { SwitchClicked(i); });
        switches_[static_cast<size_t>(i)] = s;
    }
    switches_[0]->show();
    switches_[1]->show();
    switches_[0]->SetPressed(true);
    switches_[0]->SetCaption(QStringLiteral("Aus"));
    switches_[1]->SetCaption(QStringLiteral("Ein"));
    // PanelResize uses label_ unconditionally, so the label has to exist before the resize handler
    // is installed and the first layout runs.
    label_ = new QLabel(this);
    label_->hide();
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
}

// Builds the label from the parts that are switched on. With the name "Lampe" and the source "#5"
// it reads "Lampe=#5", with the source alone "=#5", and with the name alone "Lampe". With neither,
// the text is empty and PanelResize hides the label.
void TKXSwitch::UpdateCaption() {
    std::string text;
    if (FShowDenom) {
        text = GetDenom();
        if (FShowSource) {
            text += "=";
            text += Source;
        }
    } else if (FShowSource) {
        text = "=";
        text += Source;
    }
    label_->setText(Q(text));
    PanelResize();
}

void TKXSwitch::SourceChanged() {
    UpdateCaption();
}

// Lays out the label band above the switches, then the switches themselves. If the band's height
// changed, the whole element grows or shrinks by the difference so that the switches keep their
// size.
void TKXSwitch::PanelResize() {
    const int f = GetFrameWidth();
    int band = 0;
    const bool labelShown = FShowDenom || FShowSource;
    if (labelShown) {
        band = WS().TextMeasure.TextHeight(label_->font()) + 4;
        label_->setGeometry(f + 4, f + 2, std::max(0, width() - 2 * f - 8), band - 4);
    }
    label_->setVisible(labelShown);
    if (band != labelBand_) {
        const int grow = band - labelBand_;
        // Must be stored before SetHeight: the nested call then finds band equal to labelBand_ and
        // goes on to place the switches instead of resizing again. With a text height of 16 the
        // band is 20, so an element 50 high becomes 70 high, and 50 again once the label is
        // hidden.
        labelBand_ = band;
        SetHeight(height() + grow);  // runs this again through the resize handler
        return;
    }
    const int top = f + band;
    const int w = width() - 2 * f;
    const int h = height() - top - f;
    // SetSwitchQty keeps the count between 1 and 10, so the divisions below cannot divide by zero.
    const int qty = FSwitchQty;
    int pos = FVertical ? top : f;
    for (int i = 0; i < qty; ++i) {
        TSwitch* s = switches_[static_cast<size_t>(i)];
        if (FVertical) {
            // The remainder goes to the first switches, one pixel each, so that no gap is left at
            // the end. For a width of 120 and 7 switches, 120 / 7 is 17 with 1 left over: the
            // first switch is 18 wide, the other six 17.
            const int sh = h / qty + (i < h % qty ? 1 : 0);
            s->setGeometry(f, pos, w, sh);
            pos += sh;
        } else {
            const int sw = w / qty + (i < w % qty ? 1 : 0);
            s->setGeometry(pos, top, sw, h);
            pos += sw;
        }
        s->show();
    }
    for (int i = qty; i < MaxSwitches; ++i) {
        switches_[static_cast<size_t>(i)]->hide();
    }
}

// Changes the pressed state first and sends afterwards, so the bar shows the new state even if
// nothing could be sent. An index beyond the count is treated as switch 0.
void TKXSwitch::SwitchClicked(int index) {
    const int i = index < FSwitchQty ? index : 0;
    std::string payload;
    if (FMode == kXor) {
        // Clicking the pressed switch in xor mode neither releases it nor sends or animates
        // anything, so one switch stays selected.
        if (i == selected_) {
            return;
        }
        switches_[static_cast<size_t>(selected_)]->SetPressed(false);
        selected_ = i;
        switches_[static_cast<size_t>(i)]->SetPressed(true);
        payload = std::to_string(i);
    } else {
        TSwitch* s = switches_[static_cast<size_t>(i)];
        s->SetPressed(!s->Pressed());
        if (FMode == kSwitchbar) {
            // The index is followed by the new state: switch 2 sends "21" when it goes down and
            // "20" when it comes up.
            payload = std::to_string(i) + (s->Pressed() ? "1" : "0");
        } else {
            int sum = 0;
            // Only switches within the count add to the sum, so a hidden one that is still pressed
            // has no effect. Switches 0 and 2 give 1 + 4 = 5; all ten give 1023.
            for (int k = 0; k < FSwitchQty; ++k) {
                if (switches_[static_cast<size_t>(k)]->Pressed()) {
                    sum += 1 << k;
                }
            }
            payload = std::to_string(sum);
        }
    }
    int state = kNotSent;
    // Offline, the state stays kNotSent whether or not the output compiled; kNoOutput is reported
    // only while connected.
    if (WS().Connected()) {
        if (!CompiledOk) {
            state = kNoOutput;
        } else {
            const std::string command = ChannelCommand(OutChannel, 'F', payload);
            bool sent = false;
            WS().Terminal->Send(OutChannel, command, sent);
            state = sent ? kSent : kNotSent;
        }
    }
    TAnim::Start(this, state);
}

// Clamps to 1 to 10 and divides the present area anew, so the element keeps its outer size and the
// switches get narrower or wider.
void TKXSwitch::SetSwitchQty(int32_t qty) {
    qty = std::clamp(qty, 1, static_cast<int32_t>(MaxSwitches));
    if (qty == FSwitchQty) {
        return;
    }
    FSwitchQty = qty;
    PanelResize();
    RefreshEditComp();
    ShowCaptionRows();
}

// Works on the class's listing, which is shared by all switch bars, so it has to run again
// whenever another bar or another count is shown.
void TKXSwitch::ShowCaptionRows() const {
    if (Class() == nullptr || Class()->Listing == nullptr) {
        return;
    }
    for (TEEEintrag* row : Class()->Listing->Entries) {
        // Row 0 is left alone because a bar has at least one switch. The cast picks the text rows,
        // so other rows with an index are not hidden by mistake.
        if (row->Index >= 1 && dynamic_cast<TEEEZeichenfeld*>(row) != nullptr) {
            row->setVisible(row->Index < FSwitchQty);
        }
    }
    WS().Panel.ArrangeEntries();
}

// Turns the bar while each switch keeps roughly its size, so the outer size changes instead.
// Values other than 0 and 1 are ignored.
void TKXSwitch::SetOrientation(int32_t orientation) {
    const bool toVertical = orientation == 1;
    if ((orientation != 0 && orientation != 1) || toVertical == FVertical) {
        return;
    }
    FVertical = toVertical;
    const int f = GetFrameWidth();
    // Read before SetWidth and SetHeight, which lay the switches out again. Without a frame or
    // label, 120 x 50 with two switches of 60 x 50 becomes 60 x 100.
    const int sw = switches_[0]->width();
    const int sh = switches_[0]->height();
    if (FVertical) {
        SetWidth(sw + 2 * f);
        SetHeight(sh * FSwitchQty + 2 * f + labelBand_);
    } else {
        SetWidth(sw * FSwitchQty + 2 * f);
        SetHeight(sh + 2 * f + labelBand_);
    }
    PanelResize();
    RefreshEditComp();
    UpdateMarks();
    // The size has changed along with the orientation, so a panel showing this bar reloads its
    // values.
    if (WS().Panel.PanelObject() == this) {
        WS().Panel.ReloadValues();
    }
}

std::string TKXSwitch::GetCaption() const {
    const int k = CurrentIndex();
    if (k < 0 || k >= MaxSwitches) {
        return {};
    }
    return U8(switches_[static_cast<size_t>(k)]->Caption());
}

void TKXSwitch::SetCaption(const std::string& caption) {
    const int k = CurrentIndex();
    // Stricter than GetCaption, which reads up to MaxSwitches: a caption beyond the count is
    // dropped, so a larger count must be set before the captions that belong to it.
    if (k < 0 || k >= FSwitchQty) {
        return;
    }
    TSwitch* s = switches_[static_cast<size_t>(k)];
    if (U8(s->Caption()) != caption) {
        s->SetCaption(Q(caption));
        RefreshEditComp();
    }
}

// Switch 0 stands for all of them, since SetFont gives every switch the same font. The text colour
// lives in the palette, where paintEvent picks it up.
TFontSpec TKXSwitch::GetFont() const {
    const TSwitch* s = switches_[0];
    return FromQFont(s->font(), FromQColor(s->palette().color(QPalette::WindowText)));
}

void TKXSwitch::SetFont(const TFontSpec& font) {
    // Hidden switches are included, so one that appears when the count rises already has the right
    // font.
    for (TSwitch* s : switches_) {
        s->setFont(ToQFont(font));
        QPalette palette = s->palette();
        palette.setColor(QPalette::WindowText, ToQColor(font.Color));
        s->setPalette(palette);
        s->update();
    }
    RefreshEditComp();
}

void TKXSwitch::SetShowDenom(bool show) {
    FShowDenom = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXSwitch::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

TKXElement* TKXSwitch::Clone() {
    return CloneByFileSet();
}

void TKXSwitch::DeclareProperties(TPropertyList& list) {
    // Must equal the context in the QT_TRANSLATE_NOOP calls below, as Qt finds a translation by
    // context and source text together.
    list.SetTextContext("melvort::TKXSwitch");
    using C = TKXSwitch;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Schalterleiste"));
    list.Line();
    list.Property(DenomAccess(), Bind<C>(&C::GetShowDenom, &C::SetShowDenom))
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Name"),
                                  QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Zeigen"))
        .Key<TFLEString>(0, "denom")
        .KeyOf<1, TFLEBool>(1, "showDenom");
    list.Property(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource))
        .Row<TEEEAusgangUAuswahl>()
        .Key<TFLEString>(0, "source")
        .KeyOf<1, TFLEBool>(1, "showSource");
    list.Line();
    // Both lists follow GetOrientation's values: 0 is horizontal, 1 is vertical.
    list.Property(Bind<C>(&C::GetOrientation, &C::SetOrientation))
        .Row<TEEEAuswahlbox>(QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Ausrichtung"),
                             TSourceList{QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Horizontal"),
                                         QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Vertikal")})
        .Key<TFLEEnum>(2, "orientation", std::vector<std::string>{"horz", "vert"});
    // The panel texts and the file names stand in the order of TMode, 0 to 2. Reordering one list
    // alone would make panel, file and SwitchClicked disagree.
    list.Property(Bind<C>(&C::GetMode, &C::SetMode))
        .Row<TEEEAuswahlbox>(
            QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Modus"),
            TSourceList{QT_TRANSLATE_NOOP("melvort::TKXSwitch", "XOR - Radioleiste"),
                        QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Schalterleiste"),
                        QT_TRANSLATE_NOOP("melvort::TKXSwitch", "DIP-Schalter")})
        .Key<TFLEEnum>(3, "mode", std::vector<std::string>{"xor", "switchbar", "dipSwitch"});
    list.Line();
    DeclareBounds(list, 4);
    list.Line();
    list.Property(Bind<C>(&C::GetSwitchQty, &C::SetSwitchQty))
        .Row<TSwitchQtyRow>(QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Schaltflächen"))
        .Key<TFLEInteger>(5, "switchQty");
    // Declares a row and a key for all ten captions, "caption0" to "caption9". The index k tells
    // GetCaption and SetCaption which switch is meant, and the first two rows start visible to fit
    // the initial count.
    for (int k = 0; k < MaxSwitches; ++k) {
        // Only the captions of the existing switches are saved.
        list.Property(Bind<C, std::string>(&C::GetCaption, &C::SetCaption))
            .Row<TEEEZeichenfeld>(
                TNumberedSource{QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Beschriftung (=%1)"), k})
            .Key<TFLEString>(6, "caption" + std::to_string(k))
            .Index(k)
            .OnRow([k](TEEEintrag& row) { row.setVisible(k < 2); })
            .OnKey([k](TFLEintrag& key) {
                // Caption 0 needs no condition because switch 0 exists at any count. For k = 3 the
                // key is written from a count of 4 upwards.
                if (k >= 1) {
                    key.WrittenFor = [k](TFileObject& object) {
                        return k < static_cast<C&>(object).GetSwitchQty();
                    };
                }
            });
    }
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXSwitch", "Schriftart"))
        .Key<TFLEFont>(7, "font");
    DeclareBackgroundAndFrame(list, 8);
    list.Line();
    // The help text spells out the payloads of the three modes and the limit of 10, so it has to
    // change together with SwitchClicked and MaxSwitches.
    list.Description(
        450,
        QT_TRANSLATE_NOOP(
            "melvort::TKXSwitch",
            "Schalterleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi "
            "möglich:\n"
            "1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer Schalter "
            "gedrückt, löst sich automatisch der zuvor gedrückte. In diesem Modus wird der Index "
            "(0..9) als Wert an die Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang "
            "ergibt sich der Befehl #5F2; wenn der dritte Schalter von links (bzw. oben) gedrückt "
            "wurde.\n"
            "2. Im Modus \"Schaltleiste\" können auch mehrere Schalter gleichzeitig gedrückt sein. "
            "Beim Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) gesendet. Bei "
            "Drücken des dritten Schalters ergibt sich #5F20;, wenn er zuvor schon gedrückt war, "
            "ansonsten #5F21; (ist nun gedrückt).\n"
            "3. Beim Modus DIP-Schalter können ebenfalls mehrere Schalter gleichzeitig gedrückt "
            "sein. Der Schalterindex wird binär interpretiert (2 hoch Index) und bei Druck einer "
            "Taste gesendet. Bei gedrückten Tasten 0 und 2 ergibt sich der Wert 5 (=1+4) für den "
            "Ausgang (z.B. #5F5;)."));
    list.Line();
}

}  // namespace melvort
