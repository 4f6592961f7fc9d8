#include "Switch.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "instruments/Anim.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr int kSent = 1;
constexpr int kNotSent = 2;
constexpr int kNoOutput = 3;
constexpr TColor kSwitchBackground = Rgb(238, 238, 238);

// The class's caption rows and keys, for the switch count to show and enable.
std::array<TEEEintrag*, TKXSwitch::MaxSwitches> g_captionRows{};
std::array<TFLEintrag*, TKXSwitch::MaxSwitches> g_captionKeys{};

QColor Grey(int level) {
    return QColor(level, level, level);
}

// A line from a to b without b, 1 pixel wide.
void Line(QPainter& p, int x0, int y0, int x1, int y1, const QColor& color) {
    p.setPen(color);
    if (x0 == x1 && y0 == y1) {
        return;
    }
    if (y0 == y1) {
        p.drawLine(std::min(x0, x1 + (x1 < x0 ? 1 : 0)), y0, std::max(x0, x1 - (x1 > x0 ? 1 : 0)),
                   y0);
    } else {
        p.drawLine(x0, std::min(y0, y1 + (y1 < y0 ? 1 : 0)), x0,
                   std::max(y0, y1 - (y1 > y0 ? 1 : 0)));
    }
}

void DrawCaption(QPainter& p, int w, int h, const QString& caption, const QFont& font,
                 const QColor& color) {
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(caption);
    const int th = metrics.height();
    p.drawText((w - tw) / 2, (h - th) / 2 + metrics.ascent(), caption);
}

}  // namespace

// --- TSwitch

TSwitch::TSwitch(QWidget* parent, int index) : QWidget(parent), FIndex(index) {
    hide();
}

void TSwitch::SetPressed(bool pressed) {
    if (pressed == FPressed) {
        return;
    }
    FPressed = pressed;
    repaint();
}

void TSwitch::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

QImage TSwitch::ReleasedLook(int w, int h, const QString& caption, const QFont& font,
                             const QColor& textColor) {
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Line(p, 0, 0, w - 1, 0, Qt::white);
    Line(p, 0, 0, 0, h - 1, Qt::white);
    Line(p, w - 1, 0, w - 1, h - 1, Grey(160));
    Line(p, w - 1, h - 1, -1, h - 1, Grey(160));
    const int a = std::max(2, static_cast<int>((h - 2) * 0.4));
    const int b = std::max(2, h - 2 - a);
    for (int y = 1; y <= a; ++y) {
        Line(p, 1, y, w - 1, y, Grey(245 + ((y - 1) * -24) / (a - 1)));
    }
    for (int y = a + 1; y <= h - 2; ++y) {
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
    Line(p, 1, 1, w - 2, 1, QColor(143, 167, 184));
    Line(p, 1, 1, 1, h - 2, QColor(143, 167, 184));
    Line(p, w - 2, 1, w - 2, h - 2, QColor(199, 219, 235));
    Line(p, w - 2, h - 2, 0, h - 2, QColor(199, 219, 235));
    DrawCaption(p, w, h, caption, font, textColor);
    return image;
}

void TSwitch::paintEvent(QPaintEvent*) {
    const QColor text = palette().color(QPalette::WindowText);
    const QImage look = FPressed ? PressedLook(width(), height(), FCaption, font(), text)
                                 : ReleasedLook(width(), height(), FCaption, font(), text);
    QPainter(this).drawImage(0, 0, look);
}

void TSwitch::mousePressEvent(QMouseEvent* event) {
    FMouseDown = event->button() == Qt::LeftButton;
}

void TSwitch::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = FMouseDown && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FMouseDown = false;
    if (click) {
        emit clicked();
    }
}

// --- TKXSwitch

void TKXSwitch::Register(TElementClasses& classes) {
    TElementClass& c = classes.Register(SectionName, QStringLiteral("Schalter"));
    c.Create = [] { return new TKXSwitch(); };
    c.AddRows = &TKXSwitch::AddRows;
    c.AddKeys = &TKXSwitch::AddKeys;
}

TKXSwitch::TKXSwitch() {
    InputKind = kOutput;
    SetClass(WS().Classes.Find(SectionName));
    SetSize(120, 50);
    SetBckGndColor(kSwitchBackground);
    for (int i = 0; i < MaxSwitches; ++i) {
        auto* s = new TSwitch(this, i);
        connect(s, &TSwitch::clicked, this, [this, i] { SwitchClicked(i); });
        FSwitches[static_cast<size_t>(i)] = s;
    }
    FSwitches[0]->show();
    FSwitches[1]->show();
    FSwitches[0]->SetPressed(true);
    FSwitches[0]->SetCaption(QStringLiteral("Aus"));
    FSwitches[1]->SetCaption(QStringLiteral("Ein"));
    FLabel = new QLabel(this);
    FLabel->hide();
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
}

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
    FLabel->setText(Q(text));
    PanelResize();
}

void TKXSwitch::SourceChanged() {
    UpdateCaption();
}

void TKXSwitch::PanelResize() {
    const int f = GetFrameWidth();
    int band = 0;
    const bool labelShown = FShowDenom || FShowSource;
    if (labelShown) {
        band = WS().TextMeasure.TextHeight(FLabel->font()) + 4;
        FLabel->setGeometry(f + 4, f + 2, std::max(0, width() - 2 * f - 8), band - 4);
    }
    FLabel->setVisible(labelShown);
    if (band != FLabelBand) {
        const int grow = band - FLabelBand;
        FLabelBand = band;
        SetHeight(height() + grow);  // runs this again through the resize handler
        return;
    }
    const int top = f + band;
    const int w = width() - 2 * f;
    const int h = height() - top - f;
    const int qty = FSwitchQty;
    int pos = FVertical ? top : f;
    for (int i = 0; i < qty; ++i) {
        TSwitch* s = FSwitches[static_cast<size_t>(i)];
        if (FVertical) {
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
        FSwitches[static_cast<size_t>(i)]->hide();
    }
}

void TKXSwitch::SwitchClicked(int index) {
    const int i = index < FSwitchQty ? index : 0;
    std::string payload;
    if (FMode == kXor) {
        if (i == FSelected) {
            return;
        }
        FSwitches[static_cast<size_t>(FSelected)]->SetPressed(false);
        FSelected = i;
        FSwitches[static_cast<size_t>(i)]->SetPressed(true);
        payload = std::to_string(i);
    } else {
        TSwitch* s = FSwitches[static_cast<size_t>(i)];
        s->SetPressed(!s->Pressed());
        if (FMode == kSwitchbar) {
            payload = std::to_string(i) + (s->Pressed() ? "1" : "0");
        } else {
            int sum = 0;
            for (int k = 0; k < FSwitchQty; ++k) {
                if (FSwitches[static_cast<size_t>(k)]->Pressed()) {
                    sum += 1 << k;
                }
            }
            payload = std::to_string(sum);
        }
    }
    int state = kNotSent;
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

void TKXSwitch::SetSwitchQty(int32_t qty) {
    qty = std::clamp(qty, 1, static_cast<int32_t>(MaxSwitches));
    if (qty == FSwitchQty) {
        return;
    }
    FSwitchQty = qty;
    PanelResize();
    RefreshEditComp();
    ShowCaptionRowsAndKeys(qty);
}

void TKXSwitch::ShowCaptionRowsAndKeys(int qty) {
    for (int k = 1; k < MaxSwitches; ++k) {
        if (TEEEintrag* row = g_captionRows[static_cast<size_t>(k)]) {
            row->setVisible(k < qty);
        }
        if (TFLEintrag* key = g_captionKeys[static_cast<size_t>(k)]) {
            key->Enabled = k < qty;
        }
    }
    TPropertyEditor::ArrangeEntries();
}

void TKXSwitch::SetOrientation(int32_t orientation) {
    const bool toVertical = orientation == 1;
    if ((orientation != 0 && orientation != 1) || toVertical == FVertical) {
        return;
    }
    FVertical = toVertical;
    const int f = GetFrameWidth();
    const int sw = FSwitches[0]->width();
    const int sh = FSwitches[0]->height();
    if (FVertical) {
        SetWidth(sw + 2 * f);
        SetHeight(sh * FSwitchQty + 2 * f + FLabelBand);
    } else {
        SetWidth(sw * FSwitchQty + 2 * f);
        SetHeight(sh + 2 * f + FLabelBand);
    }
    PanelResize();
    RefreshEditComp();
    UpdateMarks();
    if (TPropertyEditor::PanelObject() == this) {
        TPropertyEditor::ReloadValues();
    }
}

std::string TKXSwitch::GetCaption() const {
    const int k = CurrentIndex();
    if (k < 0 || k >= MaxSwitches) {
        return {};
    }
    return U8(FSwitches[static_cast<size_t>(k)]->Caption());
}

void TKXSwitch::SetCaption(const std::string& caption) {
    const int k = CurrentIndex();
    if (k < 0 || k >= FSwitchQty) {
        return;
    }
    TSwitch* s = FSwitches[static_cast<size_t>(k)];
    if (U8(s->Caption()) != caption) {
        s->SetCaption(Q(caption));
        RefreshEditComp();
    }
}

TFontSpec TKXSwitch::GetFont() const {
    const TSwitch* s = FSwitches[0];
    return FromQFont(s->font(), FromQColor(s->palette().color(QPalette::WindowText)));
}

void TKXSwitch::SetFont(const TFontSpec& font) {
    for (TSwitch* s : FSwitches) {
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

namespace {

// The switch count as the file and the panel read it: reading it also shows the caption rows
// and enables the caption keys of the existing switches, so that only their captions are saved.
TAccessor<int32_t> QtyAccess() {
    return Bind<TKXSwitch, int32_t>(
        [](TKXSwitch& s) {
            TKXSwitch::ShowCaptionRowsAndKeys(s.GetSwitchQty());
            return s.GetSwitchQty();
        },
        &TKXSwitch::SetSwitchQty);
}

}  // namespace

void TKXSwitch::AddRows() {
    using C = TKXSwitch;
    TEEETitel::Add(QStringLiteral("Schalterleiste"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QStringLiteral("Name"), QStringLiteral("Zeigen"), DenomAccess(),
                             Bind<C>(&C::GetShowDenom, &C::SetShowDenom));
    TEEEAusgangUAuswahl::Add(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource));
    TEEELinie::Add();
    TEEEAuswahlbox::Add(QStringLiteral("Ausrichtung"),
                        {QStringLiteral("Horizontal"), QStringLiteral("Vertikal")},
                        Bind<C>(&C::GetOrientation, &C::SetOrientation));
    TEEEAuswahlbox::Add(QStringLiteral("Modus"),
                        {QStringLiteral("XOR - Radioleiste"), QStringLiteral("Schalterleiste"),
                         QStringLiteral("DIP-Schalter")},
                        Bind<C>(&C::GetMode, &C::SetMode));
    TEEELinie::Add();
    AddBoundsRows();
    TEEELinie::Add();
    TEEEIntFeld::Add(QStringLiteral("Schaltflächen"), QtyAccess());
    for (int k = 0; k < MaxSwitches; ++k) {
        TEEEZeichenfeld* row =
            TEEEZeichenfeld::Add(QStringLiteral("Beschriftung (=%1)").arg(k),
                                 Bind<C, std::string>(&C::GetCaption, &C::SetCaption));
        row->Index = k;
        row->setVisible(k < 2);
        g_captionRows[static_cast<size_t>(k)] = row;
    }
    TEEELinie::Add();
    TEEEFont::Add(QStringLiteral("Schriftart"), Bind<C>(&C::GetFont, &C::SetFont));
    AddBackgroundAndFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(
        450,
        QStringLiteral(
            "Schalterleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi "
            "möglich:\r"
            "1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer Schalter "
            "gedrückt, löst sich automatisch der zuvor gedrückte. In diesem Modus wird der Index "
            "(0..9) als Wert an die Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang "
            "ergibt sich der Befehl #5F2; wenn der dritte Schalter von links (bzw. oben) gedrückt "
            "wurde.\r"
            "2. Im Modus \"Schaltleiste\" können auch mehrere Schalter gleichzeitig gedrückt sein. "
            "Beim Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) gesendet. Bei "
            "Drücken des dritten Schalters ergibt sich #5F20;, wenn er zuvor schon gedrückt war, "
            "ansonsten #5F21; (ist nun gedrückt).\r"
            "3. Beim Modus DIP-Schalter können ebenfalls mehrere Schalter gleichzeitig gedrückt "
            "sein. Der Schalterindex wird binär interpretiert (2 hoch Index) und bei Druck einer "
            "Taste gesendet. Bei gedrückten Tasten 0 und 2 ergibt sich der Wert 5 (=1+4) für den "
            "Ausgang (z.B. #5F5;)."));
    TEEELinie::Add();
}

void TKXSwitch::AddKeys(TFLSet& set) {
    using C = TKXSwitch;
    set.AddString("denom", DenomAccess());
    set.AddString("source", SourceAccess());
    set.AddBool("showDenom", Bind<C>(&C::GetShowDenom, &C::SetShowDenom));
    set.AddBool("showSource", Bind<C>(&C::GetShowSource, &C::SetShowSource));
    set.AddEnum("orientation", {"horz", "vert"}, Bind<C>(&C::GetOrientation, &C::SetOrientation));
    set.AddEnum("mode", {"xor", "switchbar", "dipSwitch"}, Bind<C>(&C::GetMode, &C::SetMode));
    AddBoundsKeys(set);
    set.AddInteger("switchQty", QtyAccess());
    for (int k = 0; k < MaxSwitches; ++k) {
        g_captionKeys[static_cast<size_t>(k)] = &set.AddString(
            "caption" + std::to_string(k), Bind<C, std::string>(&C::GetCaption, &C::SetCaption), k);
    }
    set.AddFont("font", Bind<C>(&C::GetFont, &C::SetFont));
    AddBackgroundAndFrameKeys(set);
}

}  // namespace melvort
