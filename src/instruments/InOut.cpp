/*
 * Each number or text this element receives is passed on at once as a short text command to the
 * channel of a second element, output_, which holds the output's source. SetValue and SetString
 * let the base class take the value first, then ask CanForward and hand the payload to Forward,
 * which builds the command and gives it to the terminal. The frame colour reports the compile
 * state of both sources together, and the labels show their texts. SetShowDenom moves the parts
 * laid out by the constructor, so the positions in both must agree.
 */
#include "InOut.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "core/FileLoad.h"
#include "core/ForwardLoop.h"
#include "core/NumberText.h"
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/ElementPictures.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr TColor kGrey = Rgb(192, 192, 192);
constexpr TColor kGreen = Rgb(174, 210, 175);
constexpr TColor kRed = Rgb(211, 173, 173);
constexpr int kLabelHeight = 20;
// Three label rows of 20 with the name, two without it.
constexpr int kNameShownHeight = 60;
constexpr int kNameHiddenHeight = 40;

// The label starts with no width; PanelResize gives it one. The parent owns it.
QLabel* MakeLabel(QWidget* parent, int left, int top) {
    auto* label = new QLabel(parent);
    label->setGeometry(left, top, 0, kLabelHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->show();
    return label;
}

}  // namespace

TKXInOut::TKXInOut()
    : TKXElement(kInputOutput, QSize(120, kNameShownHeight)), terminal_(WS().Terminal) {
    // output_ stays out of the display list; it supplies the output's source, channel and compile
    // result.
    output_ = new TKXElement(this);
    output_->InDisplayList = false;
    output_->InputKind = kOutput;
    // The labels first: the frame width setter lays them out.
    nameLabel_ = MakeLabel(this, 3, 0);
    inputLabel_ = MakeLabel(this, 28, 20);
    outputLabel_ = MakeLabel(this, 28, 40);
    arrow_ = new QLabel(this);
    arrow_->setPixmap(QPixmap::fromImage(ForwardPicture()));
    arrow_->setGeometry(6, 27, 20, 28);
    arrow_->show();
    SetFrameWidth(4);
    SetFrameColor(kGrey);
    SetBckGndColor(kGrey);
    InstallResizeHandler();
    // Called directly because the labels were made with width 0; at the starting width of 120 they
    // become 117 wide.
    PanelResize();
    CreateEditComp();
    // The flag is set directly because the layout above already has the name row in place.
    FShowDenom = true;
    SetDenom("E/A-Kanal");
    UpdateCaption();
    RefreshEditComp();
    Streaming = true;
    HideInRun = true;
}

// Must hold before Forward is called, since Forward uses terminal_ without testing it for null.
// The relaxed load is enough for a plain yes or no: no other data is read on the strength of the
// flag.
bool TKXInOut::CanForward() const {
    return terminal_ != nullptr && terminal_->Connected.load(std::memory_order_relaxed) &&
           CompiledOk && output_->CompiledOk;
}

// Builds "#", channel, type, payload, ";": channel 5, type 'F' and payload "2.5" give "#5F2.5;".
// The frame takes at most 1 + 12 + 1 + 1 = 15 characters, so kFrame leaves one to spare.
void TKXInOut::Forward(char type, std::string_view payload) {
    // A number fits on the stack; only a long text needs the heap.
    constexpr size_t kFrame = 16;  // "#", channel, type, ";"
    char onStack[kFrame + kMaxNumberText];
    // Declared outside the branch so that the memory behind command lives until Send has returned.
    std::string onHeap;
    char* command = onStack;
    if (payload.size() > kMaxNumberText) {
        onHeap.resize(kFrame + payload.size());
        command = onHeap.data();
    }
    char* end = command;
    *end++ = '#';
    end = std::to_chars(end, end + 12, output_->OutChannel).ptr;
    *end++ = type;
    end = std::copy(payload.begin(), payload.end(), end);
    *end++ = ';';
    bool sent = false;
    terminal_->Send(output_->OutChannel, std::string_view(command, end - command), sent);
}

void TKXInOut::SetValue(double value) {
    TKXElement::SetValue(value);
    if (CanForward()) {
        char number[kMaxNumberText];
        // The buffer has kMaxNumberText characters, so a number's payload never exceeds the limit
        // at which Forward turns to the heap.
        const char* end = FormatNumberTo(number, value, DecimalSeparator());
        Forward('F', std::string_view(number, end - number));
    }
}

void TKXInOut::SetString(std::string_view text) {
    TKXElement::SetString(text);
    if (CanForward()) {
        Forward('S', text);
    }
}

void TKXInOut::UpdateCaption() {
    nameLabel_->setText(FShowDenom ? Q(GetDenom()) : QStringLiteral(" "));
    inputLabel_->setText(Q(Source));
    outputLabel_->setText(Q(output_->Source));
}

void TKXInOut::SourceChanged() {
    UpdateCaption();
}

// Only the width follows the panel; the labels keep their places and their height of 20.
void TKXInOut::PanelResize() {
    for (QLabel* label : {nameLabel_, inputLabel_, outputLabel_}) {
        label->resize(width() - 3, kLabelHeight);
    }
}

// Gives an empty note when ForwardLoopChannel finds no channel that is both input and output.
QString TKXInOut::TipNote() const {
    const std::optional<int32_t> loop = ForwardLoopChannel(Source, output_->Source);
    if (!loop) {
        return {};
    }
    return QStringLiteral(
               "Der Ausgang #%1 ist auch ein Eingang: Schickt das Gerät zurück, was es "
               "empfängt, entsteht eine Schleife.")
        .arg(*loop);
}

// An empty output counts as good once the input compiles, because the input is calculated without
// one. An output that is filled in but fails to compile turns the frame red even if the input is
// fine.
void TKXInOut::ShowCompileState() {
    TColor color = kRed;
    if (InputEmpty && output_->InputEmpty) {
        color = kGrey;
    } else if (CompiledOk && (output_->CompiledOk || output_->InputEmpty)) {
        color = kGreen;
    }
    // The frame colour is not saved for this class, so the state colour can go through it;
    // hiding the state puts the grey back.
    SetFrameColor(color);
}

void TKXInOut::HideCompileState() {
    SetFrameColor(kGrey);
}

TKXElement* TKXInOut::Clone() {
    return CloneByFileSet();
}

const std::string& TKXInOut::GetOutSource() const {
    return output_->GetSource();
}

const std::string& TKXInOut::GetOutError() const {
    return output_->CompileError;
}

// The output's text is shown by a label of this element, so SourceChanged has to be called here to
// renew it.
void TKXInOut::SetOutSource(const std::string& source) {
    output_->SetSource(source);
    SourceChanged();
    RefreshEditComp();
}

void TKXInOut::SetShowDenom(bool show) {
    if (show == FShowDenom) {
        return;
    }
    FShowDenom = show;
    // With the name shown, the input label lies at 20, the output label at 40 and the arrow at 27;
    // without it they move up to 0, 20 and 7.
    const int shift = show ? kLabelHeight : 0;
    nameLabel_->setVisible(show);
    inputLabel_->move(inputLabel_->x(), shift);
    outputLabel_->move(outputLabel_->x(), shift + kLabelHeight);
    arrow_->move(arrow_->x(), shift + 7);
    SetHeight(show ? kNameShownHeight : kNameHiddenHeight);
    // The height has just changed, so a property panel showing this element must read its values
    // again.
    if (WS().Panel.PanelObject() == this) {
        WS().Panel.ReloadValues();
    }
    UpdateCaption();
    RefreshEditComp();
    UpdateMarks();
}

void TKXInOut::DeclareProperties(TPropertyList& list) {
    // Must be the same context as in the QT_TRANSLATE_NOOP marks below, or the translations are
    // not found.
    list.SetTextContext("melvort::TKXInOut");
    using C = TKXInOut;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXInOut", "Eingabe/Ausgabe"));
    list.Line();
    list.Property(DenomAccess(), Bind<C>(&C::GetShowDenom, &C::SetShowDenom))
        .Row<TEEEZeichenUAuswahl>(QT_TRANSLATE_NOOP("melvort::TKXInOut", "Name"),
                                  QT_TRANSLATE_NOOP("melvort::TKXInOut", "Zeigen"))
        .Key<TFLEString>(0, "denom")
        .KeyOf<1, TFLEBool>(3, "showDenom");
    list.Property(SourceAccess()).Row<TEEEEingang>().Key<TFLEString>(1, "inSource");
    list.Property(Bind<C, std::string>(&C::GetOutSource, &C::SetOutSource))
        .Row<TEEEAusgang>()
        .OnRow<TEEEAusgang>([](TEEEAusgang& row) {
            // The output's source is compiled in output_, so its error text is fetched from there
            // and not from this element.
            row.Error = [](TFileObject& object) { return dynamic_cast<C&>(object).GetOutError(); };
        })
        .Key<TFLEString>(2, "outSource");
    list.Line();
    DeclarePosition(list, 4);
    // The height follows the name's "Zeigen" flag, so only the width can be typed.
    list.Property(WidthAccess(), HeightAccess())
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TKXInOut", "Abmaße"),
                          QT_TRANSLATE_NOOP("melvort::TKXInOut", "Breite"),
                          QT_TRANSLATE_NOOP("melvort::TKXInOut", "Höhe"))
        .OnRow<TEEEIntPaar>([](TEEEIntPaar& row) { row.SetEditsEnabled(true, false); })
        .KeyOfAll<TFLEIntXY>(4, "size");
    list.Line();
    list.Property(Bind<C>(&C::GetHideInRun, &C::SetHideInRun))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXInOut", "Beim Ausführen"),
                              QT_TRANSLATE_NOOP("melvort::TKXInOut", "ausblenden"))
        .Key<TFLEBool>(5, "hideInRun");
    list.Line();
    list.Description(
        160, QT_TRANSLATE_NOOP("melvort::TKXInOut",
                               "Eingehende Werte werden berechnet und sofort an den Ausgang "
                               "geleitet. Auf diese Weise können von der Gegenstelle ausgelöste "
                               "Berechungen durchgeführt werden oder auch Werte von einer "
                               "Schnittstelle an die nächste weitergeleitet werden.\n"
                               "Wenn kein Ausgang angegeben ist, wird der Eingang dennoch "
                               "berechnet."));
    list.Line();
}

}  // namespace melvort
