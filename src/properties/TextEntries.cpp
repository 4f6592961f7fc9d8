// Headings, separators, descriptions and the text rows.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "EntryControls.h"
#include "EntryKinds.h"
#include "QtConvert.h"
#include "Retranslating.h"
#include "core/ElementCore.h"

namespace melvort {

namespace {
// The three colour bytes are equal, so their order in TColor makes no difference to this grey.
constexpr TColor kLineColor = 0xC0C0C0;
// The context of the texts the row kinds bring themselves.
constexpr char kRowTexts[] = "melvort::TEEEintrag";

// The note under an input or output row: why its text does not compile.
void ShowError(TEEEintrag& row, const TErrorReader& error, TFileObject& object) {
    // Without a reader the row's note is left untouched.
    if (!error) {
        return;
    }
    // An empty text means no error, and passing it on takes an old note away once the input is
    // right again.
    const std::string text = error(object);
    row.SetNote(
        text.empty()
            ? QString()
            : QCoreApplication::translate("melvort::TEEEintrag", "Fehler: %1").arg(Q(text)));
}

}  // namespace

// An object that isn't an element yields an empty text, which ShowError treats like an element
// without an error.
std::string ElementCompileError(TFileObject& object) {
    const auto* element = dynamic_cast<const TKXElementCore*>(&object);
    return element != nullptr ? element->CompileError : std::string();
}

TEEETitel::TEEETitel(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 200, 20), true);
}

TEEETitel::TEEETitel(TEEListing& listing, const QString& title) : TEEETitel(listing) {
    // Title holds the clipped text, the same as the label shows.
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
}

TEEELinie::TEEELinie(TEEListing& listing) : TEEEintrag(listing) {
    // Shrinks the row from 40 pixels to 1. As it is still the listing's last row, the next row's
    // top moves up with it.
    SetRowHeight(1);
    Line = new TEEShape(this, ToQColor(kLineColor), ToQColor(kLineColor));
    Line->setGeometry(10, 0, 350, 1);
}

TEEEBeschreibung::TEEEBeschreibung(TEEListing& listing) : TEEEintrag(listing) {
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Long lines wrap at the memo's width, so sideways scrolling isn't needed.
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text sits on the row's own colour.
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    Memo->setPalette(palette);
    Memo->viewport()->setAutoFillBackground(false);
    Memo->setGeometry(6, 10, 360, kHeight);
}

TEEEBeschreibung::TEEEBeschreibung(TEEListing& listing, int height, const QString& text)
    : TEEEBeschreibung(listing) {
    // The same line breaks as PlainLines makes, which is one of the forms MarkSourceTexts compares
    // the memo's text with.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo->setPlainText(lines);
    // Done while this is the listing's last row, so the next one starts right below: a row at top
    // 80 with height 60 puts it at 140.
    SetRowHeight(height);
    Memo->resize(Memo->width(), height);
}

TEEEZeichenfeld::TEEEZeichenfeld(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 220, 20));
    // The accessor is still empty here; ApplyValue checks for that, so a row made without one
    // writes nothing.
    Edit->OnEditingDone = [this] { ApplyValue(); };
}

TEEEZeichenfeld::TEEEZeichenfeld(TEEListing& listing, const QString& title,
                                 TAccessor<std::string> accessor)
    : TEEEZeichenfeld(listing) {
    TitleLabel->setText(Clipped(title, kMaxTitle));
    Text = std::move(accessor);
}

void TEEEZeichenfeld::LoadValue(TFileObject& object) {
    // Published before the getter runs, because accessors shared by several numbered rows read the
    // current index to pick their value. ApplyValue does the same before the setter.
    SetCurrentIndex(Index);
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
}

void TEEEZeichenfeld::ApplyValue() {
    TFileObject* object = Target();
    // No object is bound while the panel shows none, and a property may lack a setter.
    if (object == nullptr || !Text.set) {
        return;
    }
    SetCurrentIndex(Index);
    Text.set(*object, U8(Edit->text()));
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 150, 20));
    Check = MakeCheckBox(QString(), QRect(300, 9, 60, 20));
    // Field and box apply separately, so finishing the text doesn't write the flag and ticking the
    // box doesn't write the text.
    Edit->OnEditingDone = [this] { ApplyText(); };
    // The toggled signal also fires when code changes the box, which is why LoadValue blocks it.
    connect(Check, &QCheckBox::toggled, this, [this] {
        ApplyFlag();
        Panel().NotifyValueApplied();
    });
}

// Fills controls the one-argument constructor has already made. The title is clipped to kMaxTitle,
// the caption of the box is not.
void TEEEZeichenUAuswahl::Setup(const QString& title, const QString& checkCaption,
                                TAccessor<std::string> text, TAccessor<bool> flag) {
    TitleLabel->setText(Clipped(title, kMaxTitle));
    Check->setText(checkCaption);
    Text = std::move(text);
    Flag = std::move(flag);
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl(TEEListing& listing, const QString& title,
                                         const QString& checkCaption, TAccessor<std::string> text,
                                         TAccessor<bool> flag)
    : TEEEZeichenUAuswahl(listing) {
    Setup(title, checkCaption, std::move(text), std::move(flag));
}

void TEEEZeichenUAuswahl::LoadValue(TFileObject& object) {
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
    // Uses the object being loaded, so a note left from the object shown before is replaced or
    // removed.
    ShowError(*this, Error, object);
    if (Flag.get) {
        // Without the blocker, showing an object whose flag differs from the box would write the
        // flag back and report a user change, which the edit history takes as a step.
        const QSignalBlocker blocker(Check);
        Check->setChecked(Flag.get(object));
    }
}

void TEEEZeichenUAuswahl::ApplyValue() {
    ApplyText();
    ApplyFlag();
}

void TEEEZeichenUAuswahl::ApplyText() {
    if (TFileObject* object = Target(); object != nullptr && Text.set) {
        Text.set(*object, U8(Edit->text()));
        // Read after the setter, so the note reflects the object with its new text.
        ShowError(*this, Error, *object);
    }
}

void TEEEZeichenUAuswahl::ApplyFlag() {
    if (TFileObject* object = Target(); object != nullptr && Flag.set) {
        Flag.set(*object, Check->isChecked());
    }
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl(TEEListing& listing) : TEEEZeichenUAuswahl(listing) {
    // Lies over the right end of the title label, which spans 10 to 140; made later, it is stacked
    // above it.
    Sign = MakeLabel(QStringLiteral("="), QRect(128, 10, 8, 20));
    SetColor(kInputRowColor);
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl(TEEListing& listing, TAccessor<std::string> text,
                                         TAccessor<bool> flag)
    : TEEEEingangUAuswahl(listing) {
    // Titles start empty because this row kind brings its own words. They are marked as source
    // texts here, since the caller passes no text that MarkSourceTexts could match.
    Setup(QString(), QString(), std::move(text), std::move(flag));
    SetSourceText(TitleLabel, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Eingang"));
    SetSourceText(Check, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Zeigen"));
    Error = ElementCompileError;
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl(TEEListing& listing) : TEEEZeichenUAuswahl(listing) {
    // Starts further left than the "=" of the input row and ends at 130, 10 pixels before the
    // field.
    Sign = MakeLabel(QStringLiteral("=>"), QRect(118, 10, 12, 20));
    SetColor(kOutputRowColor);
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl(TEEListing& listing, TAccessor<std::string> text,
                                         TAccessor<bool> flag)
    : TEEEAusgangUAuswahl(listing) {
    Setup(QString(), QString(), std::move(text), std::move(flag));
    SetSourceText(TitleLabel, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Signalausgang"));
    SetSourceText(Check, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Zeigen"));
    // Set in this constructor alone; a row made from just a listing has no reader and shows no
    // note.
    Error = ElementCompileError;
}

TEEEEingang::TEEEEingang(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    SetSourceText(TitleLabel, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Signaleingang"));
    Sign = MakeLabel(QStringLiteral("="), QRect(128, 10, 8, 20));
    Edit = MakeEdit(QRect(140, 7, 220, 20));
    Edit->OnEditingDone = [this] { ApplyValue(); };
    SetColor(kInputRowColor);
}

TEEEEingang::TEEEEingang(TEEListing& listing, TAccessor<std::string> accessor)
    : TEEEEingang(listing) {
    Text = std::move(accessor);
    Error = ElementCompileError;
}

void TEEEEingang::LoadValue(TFileObject& object) {
    if (Text.get) {
        Edit->setText(Q(Text.get(object)));
    }
    // Runs even without a getter, so the note follows the object in any case.
    ShowError(*this, Error, object);
}

void TEEEEingang::ApplyValue() {
    if (TFileObject* object = Target(); object != nullptr && Text.set) {
        Text.set(*object, U8(Edit->text()));
        ShowError(*this, Error, *object);
    }
}

TEEEAusgang::TEEEAusgang(TEEListing& listing) : TEEEEingang(listing) {
    // The base constructor has already set the input row's title, sign and colour; the calls here
    // replace them, and the new source text is the one a language change uses.
    SetSourceText(TitleLabel, kRowTexts, QT_TRANSLATE_NOOP("melvort::TEEEintrag", "Ausgang"));
    // "=>" needs a little more room than "=".
    Sign->setText(QStringLiteral("=>"));
    Sign->setGeometry(118, 10, 12, 20);
    SetColor(kOutputRowColor);
}

TEEEAusgang::TEEEAusgang(TEEListing& listing, TAccessor<std::string> accessor)
    : TEEEAusgang(listing) {
    // Delegating to the one-argument constructor bypasses the base's accessor constructor, so
    // accessor and error reader are set here as well.
    Text = std::move(accessor);
    Error = ElementCompileError;
}

}  // namespace melvort
