/*
 * Builds a text field with a send button and an optional caption, and sends the field's text to
 * the output channel. Both the button and Enter end in SendText, which passes the outcome to
 * TAnim. A change of source or of a show flag runs UpdateCaption, which sets labelBand_ and then
 * calls PanelResize to place the child widgets around that band. Text, font and colours are held
 * by the line edit itself, so the property accessors read and write the widget directly.
 */
#include "StringSend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "core/CommandText.h"
#include "core/FileLoad.h"
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/Anim.h"
#include "instruments/ElementPictures.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Outcomes that SendText passes to TAnim::Start. A missing connection counts as kNotSent, whatever
// the state of the output; kNoOutput is reported only while connected.
constexpr int kSent = 1;
constexpr int kNotSent = 2;
constexpr int kNoOutput = 3;
const QColor kTextBoxColor(112, 112, 112);
const QColor kIconTransparent(221, 221, 221);

// The send icon scaled by area averaging into a square of `side`, with its background
// colour made transparent.
QPixmap SendGlyph(int side) {
    side = std::max(side, 1);
    QImage scaled =
        SendIconPicture().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(scaled);
    // Only pixels of exactly this colour become transparent; edge pixels that the smooth scaling
    // blended keep their mixed colour.
    pixmap.setMask(pixmap.createMaskFromColor(kIconTransparent));
    return pixmap;
}

}  // namespace

// The text box is created before the button and the line edit, so both stack above it. PanelResize
// uses all four children and therefore runs after the last one exists; it also replaces the
// provisional geometries given here.
TKXStringSend::TKXStringSend() : TKXElement(kOutput, QSize(200, 50)) {
    textBox_ = new QWidget(this);
    textBox_->setAutoFillBackground(true);
    QPalette boxPalette = textBox_->palette();
    boxPalette.setColor(QPalette::Window, kTextBoxColor);
    textBox_->setPalette(boxPalette);
    textBox_->setGeometry(6, 6, width() - 12, height() - 12);
    textBox_->show();
    sendButton_ = new QToolButton(this);
    sendButton_->show();
    connect(sendButton_, &QToolButton::clicked, this, &TKXStringSend::SendText);
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setGeometry(8, 8, width() - 16, height() - 16);
    edit_->show();
    // Enter sends; QLineEdit never inserts it.
    connect(edit_, &QLineEdit::returnPressed, this, &TKXStringSend::SendText);
    label_ = new QLabel(this);
    label_->hide();
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
}

// With name "Pump" and source "#5", both shown, the text is "Pump => #5". The band is reserved as
// soon as one flag is set, even if the text stays empty, and its height must be known before
// PanelResize runs.
void TKXStringSend::UpdateCaption() {
    std::string text;
    if (FShowName && !GetDenom().empty()) {
        text = GetDenom() + " ";
    }
    if (FShowSource && !Source.empty()) {
        text += "=> ";
        text += Source;
    }
    label_->setText(Q(text));
    if (FShowName || FShowSource) {
        labelBand_ = WS().TextMeasure.TextHeight(label_->font());
        label_->show();
    } else {
        labelBand_ = 0;
        label_->hide();
    }
    PanelResize();
}

void TKXStringSend::SourceChanged() {
    UpdateCaption();
}

// Without a caption, a 200 x 50 element with a frame width of 6 gets a text box of 188 x 38 at 6,
// 6. The line edit is then 149 wide, and the button is a square of 40 at 155, 5, so it reaches one
// pixel past the box at the top, right and bottom.
void TKXStringSend::PanelResize() {
    const int f = GetFrameWidth();
    const int b = labelBand_;
    const int boxWidth = width() - 2 * f;
    label_->setGeometry(f + 6, f + 3, std::max(0, width() - 2 * f - 6), b);
    int boxTop = f;
    int boxHeight = height() - 2 * f;
    if (b > 0) {
        // The 5 pixels are the 3 above the label and a gap of 2 below it. With a frame of 6, a
        // band of 16 and a height of 50, the box starts at 27 and is 17 high.
        boxTop = f + b + 5;
        boxHeight = height() - (f + b + 5) - f;
    }
    textBox_->setGeometry(f, boxTop, boxWidth, boxHeight);
    const int editWidth = boxWidth - boxHeight - 1;
    edit_->setGeometry(f + 1, boxTop + 1, editWidth, boxHeight - 2);
    const int buttonSide = boxHeight + 2;
    sendButton_->setGeometry(editWidth + f, boxTop - 1, buttonSide, buttonSide);
    // The icon leaves 2 pixels free on each side of the button and is redrawn from the source
    // picture at each layout, so repeated resizing doesn't blur it.
    const int glyph = std::max(1, buttonSide - 4);
    sendButton_->setIconSize(QSize(glyph, glyph));
    sendButton_->setIcon(SendGlyph(glyph));
}

void TKXStringSend::SendText() {
    // This start value stands when there is no connection. The field keeps its text after sending,
    // so the same text can be sent again.
    int state = kNotSent;
    if (WS().Connected()) {
        if (!CompiledOk) {
            state = kNoOutput;
        } else {
            const std::string command = ChannelCommand(OutChannel, 'S', U8(edit_->text()));
            bool sent = false;
            WS().Terminal->Send(OutChannel, command, sent);
            state = sent ? kSent : kNotSent;
        }
    }
    TAnim::Start(this, state);
}

void TKXStringSend::SetShowName(bool show) {
    FShowName = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXStringSend::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

TColor TKXStringSend::GetEditBackColor() const {
    return FromQColor(edit_->palette().color(QPalette::Base));
}

void TKXStringSend::SetEditBackColor(TColor color) {
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    edit_->setPalette(palette);
    RefreshEditComp();
}

TFontSpec TKXStringSend::GetFont() const {
    return FromQFont(edit_->font(), FromQColor(edit_->palette().color(QPalette::Text)));
}

void TKXStringSend::SetFont(const TFontSpec& font) {
    edit_->setFont(ToQFont(font));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, ToQColor(font.Color));
    edit_->setPalette(palette);
    RefreshEditComp();
}

std::string TKXStringSend::GetEditText() const {
    return U8(edit_->text());
}

// Setting the text from code doesn't emit returnPressed, so loading a value never sends it.
void TKXStringSend::SetEditText(const std::string& text) {
    edit_->setText(Q(text));
    RefreshEditComp();
}

TKXElement* TKXStringSend::Clone() {
    return CloneByFileSet();
}

void TKXStringSend::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXStringSend");
    using C = TKXStringSend;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXStringSend", "Zeichenausgabe"));
    list.Line();
    // One row serves two bindings: Key stores the name, and KeyOf<1> addresses the second binding,
    // the show flag.
    list.Property(DenomAccess(), Bind<C>(&C::GetShowName, &C::SetShowName))
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TKXStringSend", "Name"),
                                  QT_TRANSLATE_NOOP("melvort::TKXStringSend", "Zeigen"))
        .Key<TFLEString>(0, "denom")
        .KeyOf<1, TFLEBool>(1, "showName");
    list.Property(SourceAccess(), Bind<C>(&C::GetShowSource, &C::SetShowSource))
        .Row<TEEEAusgangUAuswahl>()
        .OnRow([](TEEEintrag& row) { row.SetColor(kInputRowColor); })
        .Key<TFLEString>(0, "source")
        .KeyOf<1, TFLEBool>(1, "showSource");
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXStringSend", "Schriftart"))
        .Key<TFLEFont>(3, "font");
    // Background and frame are declared separately here, which leaves number 5 between them for
    // the colour of the text field.
    DeclareBackground(list, 4);
    list.Property(Bind<C>(&C::GetEditBackColor, &C::SetEditBackColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXStringSend", "Farbe Schriftfeld"))
        .Key<TFLEColor>(5, "editBackColor");
    DeclareFrame(list, 6);
    // This property has a key but no panel row; the user edits the text in the field itself.
    list.Property(Bind<C, std::string>(&C::GetEditText, &C::SetEditText))
        .Key<TFLEString>(7, "edittext");
    list.Line();
    list.Description(
        120, QT_TRANSLATE_NOOP("melvort::TKXStringSend",
                               "Sendet beliebige im Textfeld eingegebene Zeichenfolge an den in "
                               "Signalausgang angegebenen Kanal.\n"
                               "Bsp: Zeichenfolge \"Test12\" und Ausgang \"#5\" resultiert in "
                               "Ausgabe \"#5STest12;\""));
    list.Line();
}

}  // namespace melvort
