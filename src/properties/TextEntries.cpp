// Headings, separators, descriptions and the text rows.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "EntryControls.h"
#include "EntryKinds.h"
#include "QtConvert.h"
#include "core/ElementCore.h"

namespace melvort {

namespace {
constexpr TColor kLineColor = 0xC0C0C0;

// The note under an input or output row: why its text does not compile.
void ShowError(TEEEintrag& row, const TErrorReader& error, TFileObject& object) {
    // Without an error reader the row's note is left alone. With one, an empty error text removes
    // the note and gives the row its former height back.
    if (!error) {
        return;
    }
    const std::string text = error(object);
    row.SetNote(text.empty() ? QString() : QStringLiteral("Fehler: ") + Q(text));
}

}  // namespace

// An object that is not a TKXElementCore yields an empty text, just like an element without an
// error, so the row shows no note.
std::string ElementCompileError(TFileObject& object) {
    const auto* element = dynamic_cast<const TKXElementCore*>(&object);
    return element != nullptr ? element->CompileError : std::string();
}

TEEETitel::TEEETitel() {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 200, 20), true);
}

// The listing's content widget owns the new row. Deleting the returned pointer would leave a stale
// entry in the listing's Entries.
TEEETitel* TEEETitel::Add(const QString& title) {
    auto* row = new TEEETitel;
    row->Title = Clipped(title, kMaxTitle);
    row->TitleLabel->setText(row->Title);
    return row;
}

TEEELinie::TEEELinie() {
    // Shrinks the row from 40 pixels to 1, so the next row starts directly below the line.
    SetRowHeight(1);
    Line = new TEEShape(this, ToQColor(kLineColor), ToQColor(kLineColor));
    Line->setGeometry(10, 0, 350, 1);
}

TEEELinie* TEEELinie::Add() {
    return new TEEELinie;
}

TEEEBeschreibung::TEEEBeschreibung() {
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text sits on the row's own colour.
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    Memo->setPalette(palette);
    Memo->viewport()->setAutoFillBackground(false);
    Memo->setGeometry(6, 10, 360, kHeight);
}

TEEEBeschreibung* TEEEBeschreibung::Add(int height, const QString& text) {
    auto* row = new TEEEBeschreibung;
    QString lines = text;
    // The pair has to be replaced before the single carriage return: "a\r\nb" becomes "a\nb",
    // while the other order would give "a\n\nb" with an empty line between.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    row->Memo->setPlainText(lines);
    row->SetRowHeight(height);
    row->Memo->resize(row->Memo->width(), height);
    return row;
}

TEEEZeichenfeld::TEEEZeichenfeld() {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 220, 20));
    Edit->OnEditingDone = [this] { ApplyValue(); };
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(const QString& title, TAccessor<std::string> accessor) {
    auto* row = new TEEEZeichenfeld;
    row->TitleLabel->setText(Clipped(title, kMaxTitle));
    row->Text = std::move(accessor);
    return row;
}

void TEEEZeichenfeld::LoadValue(TFileObject& object) {
    // Publishes the row's number before the getter runs, as ApplyValue does before the setter;
    // otherwise a numbered accessor would work with the index left by another row.
    SetCurrentIndex(Index);
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
}

void TEEEZeichenfeld::ApplyValue() {
    TFileObject* object = Target();
    if (object == nullptr || !Text.set) {
        return;
    }
    SetCurrentIndex(Index);
    Text.set(*object, U8(Edit->text()));
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl() {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 150, 20));
    Check = MakeCheckBox(QString(), QRect(300, 9, 60, 20));
    Edit->OnEditingDone = [this] { ApplyText(); };
    // toggled also fires when code changes the tick, not just on a click. The flag is written
    // before ValueApplied, so the hook finds the new value in the object.
    connect(Check, &QCheckBox::toggled, this, [this] {
        ApplyFlag();
        TPropertyEditor::ValueApplied();
    });
}

void TEEEZeichenUAuswahl::Setup(const QString& title, const QString& checkCaption,
                                TAccessor<std::string> text, TAccessor<bool> flag) {
    TitleLabel->setText(Clipped(title, kMaxTitle));
    Check->setText(checkCaption);
    Text = std::move(text);
    Flag = std::move(flag);
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(const QString& title, const QString& checkCaption,
                                              TAccessor<std::string> text, TAccessor<bool> flag) {
    auto* row = new TEEEZeichenUAuswahl;
    row->Setup(title, checkCaption, std::move(text), std::move(flag));
    return row;
}

void TEEEZeichenUAuswahl::LoadValue(TFileObject& object) {
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
    ShowError(*this, Error, object);
    if (Flag.get) {
        // Without the blocker, loading a different flag would write it back through the setter and
        // run the value-applied hook although the user changed nothing. Signals come back at the
        // end of the block.
        const QSignalBlocker blocker(Check);
        Check->setChecked(Flag.get(object));
    }
}

// Writes both values, while the controls' own callbacks write just the part that was edited.
void TEEEZeichenUAuswahl::ApplyValue() {
    ApplyText();
    ApplyFlag();
}

void TEEEZeichenUAuswahl::ApplyText() {
    if (TFileObject* object = Target(); object != nullptr && Text.set) {
        Text.set(*object, U8(Edit->text()));
        // Asked after the setter has run, so the note reflects the object with the new text in it.
        ShowError(*this, Error, *object);
    }
}

void TEEEZeichenUAuswahl::ApplyFlag() {
    if (TFileObject* object = Target(); object != nullptr && Flag.set) {
        Flag.set(*object, Check->isChecked());
    }
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl() {
    // The sign spans x 128 to 136, inside the title label's rectangle (10 to 140) and left of the
    // edit at 140.
    Sign = MakeLabel(QStringLiteral("="), QRect(128, 10, 8, 20));
    SetColor(kInputRowColor);
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TAccessor<std::string> text, TAccessor<bool> flag) {
    auto* row = new TEEEEingangUAuswahl;
    row->Setup(QStringLiteral("Eingang"), QStringLiteral("Zeigen"), std::move(text),
               std::move(flag));
    // Set here and not in Setup, so a plain TEEEZeichenUAuswahl has no error reader from its Add
    // and shows no note.
    row->Error = ElementCompileError;
    return row;
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl() {
    // Starts ten pixels further left than the "=" sign and ends at 130, still clear of the edit at
    // 140.
    Sign = MakeLabel(QStringLiteral("=>"), QRect(118, 10, 12, 20));
    SetColor(kOutputRowColor);
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TAccessor<std::string> text, TAccessor<bool> flag) {
    auto* row = new TEEEAusgangUAuswahl;
    row->Setup(QStringLiteral("Signalausgang"), QStringLiteral("Zeigen"), std::move(text),
               std::move(flag));
    row->Error = ElementCompileError;
    return row;
}

TEEEEingang::TEEEEingang() {
    TitleLabel = MakeLabel(QStringLiteral("Signaleingang"), QRect(10, 10, 130, 20));
    Sign = MakeLabel(QStringLiteral("="), QRect(128, 10, 8, 20));
    Edit = MakeEdit(QRect(140, 7, 220, 20));
    Edit->OnEditingDone = [this] { ApplyValue(); };
    SetColor(kInputRowColor);
}

TEEEEingang* TEEEEingang::Add(TAccessor<std::string> accessor) {
    auto* row = new TEEEEingang;
    row->Text = std::move(accessor);
    row->Error = ElementCompileError;
    return row;
}

void TEEEEingang::LoadValue(TFileObject& object) {
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
    // Refreshed together with the text, so binding an object without an error takes away the note
    // left by the previous one.
    ShowError(*this, Error, object);
}

void TEEEEingang::ApplyValue() {
    if (TFileObject* object = Target(); object != nullptr && Text.set) {
        Text.set(*object, U8(Edit->text()));
        ShowError(*this, Error, *object);
    }
}

TEEEAusgang::TEEEAusgang() {
    // The title and sign already exist from the base constructor, so they are only rewritten here.
    // SetColor comes last in construction and replaces a colour set earlier.
    TitleLabel->setText(QStringLiteral("Ausgang"));
    // "=>" needs a little more room than "=".
    Sign->setText(QStringLiteral("=>"));
    Sign->setGeometry(118, 10, 12, 20);
    SetColor(kOutputRowColor);
}

TEEEAusgang* TEEEAusgang::Add(TAccessor<std::string> accessor) {
    auto* row = new TEEEAusgang;
    row->Text = std::move(accessor);
    row->Error = ElementCompileError;
    return row;
}

}  // namespace melvort
