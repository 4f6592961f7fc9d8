/*
 * Sends 1 or 0 as a number command on the output channel when the inner push button is used. Two
 * paths lead there: the clicked signal, and mouse presses and releases caught by an event filter.
 * Both are always connected, and FDoubleNotify decides in the handlers which of them sends, so a
 * single press never takes both. They meet in SendValue, which composes the command, hands it to
 * the terminal and starts the send indicator with the outcome.
 */
#include "Button.h"

#include <QEvent>
#include <QPushButton>
#include <array>
#include <charconv>

#include "core/FileLoad.h"
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/Anim.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Send indicator states.
constexpr int kSent = 1;
// Stands for a missing connection as well as for a Send that leaves `sent` false.
constexpr int kNotSent = 2;
constexpr int kNoOutput = 3;

constexpr TColor kButtonBackground = Rgb(112, 112, 112);

// "#", any 32-bit channel number, "F", one digit, ";".
using TCommandBuffer = std::array<char, 16>;

// Composes "#<channel>F1;" or "#<channel>F0;" in `buffer` and returns it.
std::string_view NumberCommand(TCommandBuffer& buffer, int32_t channel, bool on) {
    // The returned view points into `buffer`, so the caller must keep the buffer alive and
    // unchanged while using it. Channel 5 with `on` set gives the five characters "#5F1;", without
    // a terminating zero.
    char* p = buffer.data();
    *p++ = '#';
    // The limit reserves 3 characters for "F", the digit and ";". After "#" that leaves 12 for the
    // channel, and the longest 32-bit number, -2147483648, takes 11, so the conversion always fits
    // and its error code need not be checked.
    p = std::to_chars(p, buffer.data() + buffer.size() - 3, channel).ptr;
    *p++ = 'F';
    *p++ = on ? '1' : '0';
    *p++ = ';';
    return {buffer.data(), static_cast<size_t>(p - buffer.data())};
}

}  // namespace

TKXButton::TKXButton() : TKXElement(kOutput, QSize(100, 50)) {
    button_ = new QPushButton(QStringLiteral("Start"), this);
    // A provisional place: PanelResize below replaces it with one that follows the frame width.
    button_->setGeometry(6, 6, width() - 12, height() - 12);
    button_->show();
    connect(button_, &QPushButton::clicked, this, &TKXButton::OnClick);
    // Presses and releases of any mouse button, but not those of the keyboard's space key,
    // which only make a click.
    button_->installEventFilter(this);
    SetBckGndColor(kButtonBackground);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
}

bool TKXButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            // Qt reports the second press of a double click as this event instead of a press.
            // Without this case, on/off mode would send 0 for the second release but no 1 before
            // it.
            case QEvent::MouseButtonDblClick:
                OnMouseDown();
                break;
            case QEvent::MouseButtonRelease:
                OnMouseUp();
                break;
            default:
                break;
        }
    }
    // The event is passed on and not consumed at this point, so the push button can still react to
    // it and emit clicked.
    return TKXElement::eventFilter(watched, event);
}

void TKXButton::UpdateCaption() {
    std::string caption;
    // The space before "=" appears only after a name. With name "Licht" and source "#5" the text
    // is "Licht =#5", with the source alone "=#5", and with neither it is empty.
    if (FShowDenom) {
        caption = GetDenom();
        if (FShowSource) {
            caption += " =";
            caption += Source;
        }
    } else if (FShowSource) {
        caption = "=";
        caption += Source;
    }
    button_->setText(Q(caption));
}

void TKXButton::SourceChanged() {
    UpdateCaption();
}

void TKXButton::PanelResize() {
    const int fw = GetFrameWidth();
    // The button overlaps the frame by one pixel on each side. With frame 2, an element of 100 x
    // 50 gets a button at (1, 1) of 98 x 48.
    button_->setGeometry(fw - 1, fw - 1, width() - 2 * fw + 2, height() - 2 * fw + 2);
}

TKXElement* TKXButton::Clone() {
    return CloneByFileSet();
}

void TKXButton::SetShowDenom(bool show) {
    FShowDenom = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXButton::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXButton::SetDoubleNotify(bool on) {
    FDoubleNotify = on;
    RefreshEditComp();
}

TFontSpec TKXButton::GetFont() const {
    return FromQFont(button_->font(), FromQColor(button_->palette().color(QPalette::ButtonText)));
}

void TKXButton::SetFont(const TFontSpec& font) {
    button_->setFont(ToQFont(font));
    // A QFont carries no colour, so it is kept in the palette's ButtonText role, the same one
    // GetFont reads.
    QPalette palette = button_->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
    button_->setPalette(palette);
    RefreshEditComp();
}

void TKXButton::OnClick() {
    // In on/off mode the press has already sent 1, so the click that follows a release must stay
    // silent. A click made with the keyboard therefore sends nothing in that mode.
    if (!FDoubleNotify) {
        SendValue(true);
    }
}

void TKXButton::OnMouseDown() {
    if (FDoubleNotify) {
        SendValue(true);
    }
}

void TKXButton::OnMouseUp() {
    if (FDoubleNotify) {
        SendValue(false);
    }
}

void TKXButton::SendValue(bool on) {
    // This result stands when there is no connection, even if the output has not compiled;
    // kNoOutput is reported only while connected.
    int state = kNotSent;
    if (WS().Connected()) {
        if (!CompiledOk) {
            state = kNoOutput;
        } else {
            // The buffer has to outlive the Send call, because the command is only a view into it.
            TCommandBuffer buffer;
            bool sent = false;
            WS().Terminal->Send(OutChannel, NumberCommand(buffer, OutChannel, on), sent);
            state = sent ? kSent : kNotSent;
        }
    }
    TAnim::Start(this, state);
}

void TKXButton::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXButton");
    using C = TKXButton;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXButton", "Taster"));
    list.Line();
    // Two bindings share this row: Key names the file entry of the text, KeyOf<1> that of the
    // check box beside it.
    list.Property(DenomAccess(), Bind<C>(&C::GetShowDenom, &C::SetShowDenom))
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TKXButton", "Name"),
                                  QT_TRANSLATE_NOOP("melvort::TKXButton", "Zeigen"))
        .Key<TFLEString>(0, "denom")
        .KeyOf<1, TFLEBool>(1, "showDenom");
    list.Property(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource))
        .Row<TEEEAusgangUAuswahl>()
        .Key<TFLEString>(0, "source")
        .KeyOf<1, TFLEBool>(1, "showSource");
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    list.Property(Bind<C>(&C::GetDoubleNotify, &C::SetDoubleNotify))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXButton", "Ein-Aus-Signal"),
                              QT_TRANSLATE_NOOP("melvort::TKXButton", "Aktiv"))
        .Key<TFLEBool>(3, "doubleNotify");
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXButton", "Schriftart"))
        .Key<TFLEFont>(4, "font");
    DeclareFrame(list, 5);
    list.Line();
    list.Description(
        140, QT_TRANSLATE_NOOP("melvort::TKXButton",
                               "Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (\"F\"). "
                               "Im Modus \"Ein-Aus-Signal\" wird beim Durchdrücken des Tasters der "
                               "Wert 1 und beim Loslassen der Wert 0 gesendet.\n"
                               "Bsp: Mit Ausgang \"#5\" erzeugt ein Drücken den Befehl \"#5F1;\""));
    list.Line();
}

}  // namespace melvort
