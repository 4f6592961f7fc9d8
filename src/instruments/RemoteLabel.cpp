#include "RemoteLabel.h"

#include <QLabel>
#include <algorithm>

#include "core/FileLoad.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

constexpr char kEmptyText[] = "leer";

}  // namespace

TKXRemoteLabel::TKXRemoteLabel() : TKXElement(kStringInput, QSize(200, 50)) {
    label_ = new QLabel(QString::fromUtf8(kEmptyText), this);
    // Device text is shown as it came, never read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QFont font = label_->font();
    font.setPointSize(LabelFontSize);
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(palette);
    label_->show();
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    SetString(kEmptyText);
    InDisplayList = true;
    UpdateDisplay();
}

void TKXRemoteLabel::UpdateDisplay() {
    // Only a tick after a new text sets it: the label's own comparison still costs a copy and
    // a conversion of the text, at every tick of a panel at rest. Changed is taken before the
    // text is read, so a text that arrives meanwhile is shown at the next tick.
    if (TakeChanged() && !IsNumeric()) {
        label_->setText(Q(StrValue()));
    }
}

void TKXRemoteLabel::ResetValue() {
    SetString(kEmptyText);
    UpdateDisplay();
}

void TKXRemoteLabel::PanelResize() {
    const int fw = GetFrameWidth();
    label_->setGeometry(fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
}

TKXElement* TKXRemoteLabel::Clone() {
    return CloneByFileSet();
}

TFontSpec TKXRemoteLabel::GetFont() const {
    return FromQFont(label_->font(), FromQColor(label_->palette().color(QPalette::WindowText)));
}

void TKXRemoteLabel::SetFont(const TFontSpec& font) {
    label_->setFont(ToQFont(font));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    label_->setPalette(palette);
    RefreshEditComp();
}

void TKXRemoteLabel::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXRemoteLabel");
    using C = TKXRemoteLabel;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXRemoteLabel", "Fernanzeige"));
    list.Line();
    list.Property(DenomAccess())
        .Row<TEEEZeichenfeld>(QT_TRANSLATE_NOOP("melvort::TKXRemoteLabel", "Name"))
        .Key<TFLEString>(0, "denom");
    list.Property(SourceAccess()).Row<TEEEEingang>().Key<TFLEString>(1, "source");
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXRemoteLabel", "Schriftart"))
        .Key<TFLEFont>(3, "font");
    DeclareBackgroundAndFrame(list, 4);
    list.Line();
    list.Description(
        100, QT_TRANSLATE_NOOP("melvort::TKXRemoteLabel",
                               "Zeigt Zeichenfolge (\"S\") an, die über den in Signaleingang "
                               "definierten Kanal eingeht.\n"
                               "Bsp: Mit Eingang \"#5\" erscheint die Anzeige \"Eins\" beim Befehl "
                               "\"#5SEins;\""));
    list.Line();
}

}  // namespace melvort
