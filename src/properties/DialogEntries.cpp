// The rows that run dialogs: colour, font, file name and picture file.
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QToolButton>

#include "EntryControls.h"
#include "EntryKinds.h"
#include "QtConvert.h"

#include <QCoreApplication>
namespace melvort {

namespace {

constexpr TColor kSwatchBorder = 0xB3ADAB;

std::optional<TColor> DefaultColorDialog(QWidget* parent, TColor initial) {
    QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
    // Qt returns an invalid colour when the dialog is cancelled; callers see that as an empty
    // optional and change nothing.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return FromQColor(chosen);
}

std::optional<TFontSpec> DefaultFontDialog(QWidget* parent, const TFontSpec& initial) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, ToQFont(initial), parent);
    if (!ok) {
        return std::nullopt;
    }
    // The font dialog has no colour choice, so the colour of the initial font is carried over into
    // the result.
    return FromQFont(chosen, initial.Color);
}

std::optional<QString> DefaultFileDialog(QWidget* parent, const TFileDialogRequest& request) {
    QString chosen = request.Save ? QFileDialog::getSaveFileName(parent, request.Title,
                                                                 request.InitialDir, request.Filter)
                                  : QFileDialog::getOpenFileName(
                                        parent, request.Title, request.InitialDir, request.Filter);
    // Qt reports a cancelled file dialog as an empty name.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

TEEShape* MakeSwatch(QWidget* row, const QRect& rect) {
    // The row is the parent widget, so it deletes the swatch. The fill stays black until the first
    // SetFill.
    auto* swatch = new TEEShape(row, ToQColor(kSwatchBorder), Qt::black);
    swatch->setGeometry(rect);
    return swatch;
}

}  // namespace

std::function<std::optional<TColor>(QWidget*, TColor)> TEEEFarbe::RunColorDialog =
    DefaultColorDialog;
std::function<std::optional<TFontSpec>(QWidget*, const TFontSpec&)> TEEEFont::RunFontDialog =
    DefaultFontDialog;
std::function<std::optional<QString>(QWidget*, const TFileDialogRequest&)>
    TEEEDateiauswahl::RunFileDialog = DefaultFileDialog;

// The hooks are static, so a replacement applies to all rows of that kind until this puts the real
// dialogs back.
void ResetEntryDialogs() {
    TEEEFarbe::RunColorDialog = DefaultColorDialog;
    TEEEFont::RunFontDialog = DefaultFontDialog;
    TEEEDateiauswahl::RunFileDialog = DefaultFileDialog;
}

TEEEFarbe::TEEEFarbe(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 90, 20));
    Swatch = MakeSwatch(this, QRect(235, 8, 92, 26));
    Button = MakeArrowButton(QRect(332, 7, 28, 28));
    Edit->OnEditingDone = [this] { ApplyValue(); };
    Swatch->OnClick = [this] { PickColor(); };
    connect(Button, &QToolButton::clicked, this, [this] {
        PickColor();
        Panel().NotifyValueApplied();
    });
}

TEEEFarbe::TEEEFarbe(TEEListing& listing, const QString& title, TAccessor<TColor> accessor)
    : TEEEFarbe(listing) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
    Color = std::move(accessor);
}

// Text, swatch and DialogColor are set from one read of the object, so all three show the same
// colour.
void TEEEFarbe::LoadValue(TFileObject& object) {
    SetCurrentIndex(Index);
    if (!Color.get) {
        return;
    }
    const TColor color = Color.get(object);
    Edit->setText(ColorToText(color));
    Swatch->SetFill(ToQColor(color));
    DialogColor = color;
}

void TEEEFarbe::ApplyValue() {
    TFileObject* object = Target();
    TColor color = 0;
    SetCurrentIndex(Index);
    // Text that is no colour leaves the object, the swatch and DialogColor at the last good
    // colour, and the typed text stays for correction. For example, "$FF" is accepted as 255,
    // while "red" is refused.
    if (object == nullptr || !Color.set || !TextToColor(Edit->text(), color)) {
        return;
    }
    Swatch->SetFill(ToQColor(color));
    DialogColor = color;
    Color.set(*object, color);
}

void TEEEFarbe::PickColor() {
    std::optional<TColor> chosen = RunColorDialog(this, DialogColor);
    // The target is asked for after the dialog has closed. The dialog runs its own event loop, so
    // the object of the panel is looked up afresh instead of being held across it.
    TFileObject* object = Target();
    if (!chosen || object == nullptr) {
        return;
    }
    SetCurrentIndex(Index);
    DialogColor = *chosen;
    Swatch->SetFill(ToQColor(*chosen));
    // Setting the text from code does not count as finished editing, so this does not run
    // ApplyValue and the setter is called just once, below.
    Edit->setText(ColorToText(*chosen));
    if (Color.set) {
        Color.set(*object, *chosen);
    }
}

TEEEFont::TEEEFont(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    NameEdit = MakeEdit(QRect(140, 7, 90, 20));
    SizeEdit = MakeEdit(QRect(235, 7, 35, 20));
    Swatch = MakeSwatch(this, QRect(275, 8, 52, 26));
    Button = MakeArrowButton(QRect(332, 7, 28, 28));
    NameEdit->OnEditingDone = [this] { ApplyValue(); };
    SizeEdit->OnEditingDone = [this] { ApplyValue(); };
    Swatch->OnClick = [this] { PickColor(); };
    connect(Button, &QToolButton::clicked, this, [this] {
        PickFont();
        Panel().NotifyValueApplied();
    });
}

TEEEFont::TEEEFont(TEEListing& listing, const QString& title, TAccessor<TFontSpec> accessor)
    : TEEEFont(listing) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
    Font = std::move(accessor);
}

// The swatch shows only the colour's red, green and blue parts, so the "default" colour
// (a flag in the top byte) shows as black.
void TEEEFont::ShowFont() {
    NameEdit->setText(Q(DialogFont.Name));
    SizeEdit->setText(IntToText(DialogFont.Size));
    Swatch->SetFill(ToQColor(DialogFont.Color));
}

void TEEEFont::LoadValue(TFileObject& object) {
    if (Font.get) {
        // The whole font is kept, not just the parts on display, so the setter later receives a
        // complete font although the edits cover only name and size.
        DialogFont = Font.get(object);
        ShowFont();
    }
}

void TEEEFont::ApplyValue() {
    TFileObject* object = Target();
    if (object == nullptr || !Font.set) {
        return;
    }
    int32_t size = 0;
    if (TextToInt(SizeEdit->text(), size)) {
        DialogFont.Size = size;
    } else {
        // A refused size does not stop the name from being applied. With a size of 10, typing
        // "12pt" puts 10 back into the field, and the font goes to the setter with the new name
        // and size 10.
        SizeEdit->setText(IntToText(DialogFont.Size));
    }
    DialogFont.Name = U8(NameEdit->text());
    Font.set(*object, DialogFont);
}

void TEEEFont::PickFont() {
    std::optional<TFontSpec> chosen = RunFontDialog(this, DialogFont);
    // Looked up after the dialog for the same reason as in TEEEFarbe::PickColor.
    TFileObject* object = Target();
    if (!chosen || object == nullptr) {
        return;
    }
    DialogFont = *chosen;
    // A chosen font without a name is called "default" before it is shown and stored, so the edit
    // and the object get the same name.
    if (DialogFont.Name.empty()) {
        DialogFont.Name = "default";
    }
    ShowFont();
    if (Font.set) {
        Font.set(*object, DialogFont);
    }
}

void TEEEFont::PickColor() {
    std::optional<TColor> chosen = TEEEFarbe::RunColorDialog(this, DialogFont.Color);
    TFileObject* object = Target();
    if (!chosen || object == nullptr) {
        return;
    }
    // Only the colour changes here. The setter gets the name and size last held in DialogFont, not
    // text that is typed but not yet applied.
    DialogFont.Color = *chosen;
    Swatch->SetFill(ToQColor(*chosen));
    if (Font.set) {
        Font.set(*object, DialogFont);
    }
}

TEEEDateiauswahl::TEEEDateiauswahl(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 187, 20));
    Button = MakeArrowButton(QRect(332, 7, 28, 28));
    Edit->OnEditingDone = [this] { ApplyValue(); };
    connect(Button, &QToolButton::clicked, this, [this] {
        PickFile();
        Panel().NotifyValueApplied();
    });
}

TEEEDateiauswahl::TEEEDateiauswahl(TEEListing& listing, const QString& title,
                                   TAccessor<std::string> accessor)
    : TEEEDateiauswahl(listing) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
    File = std::move(accessor);
}

void TEEEDateiauswahl::LoadValue(TFileObject& object) {
    // The getter may depend on CurrentIndex(), so the index has to be set before it is called.
    SetCurrentIndex(Index);
    if (File.get) {
        FileName = Q(File.get(object));
        Edit->setText(FileName);
    }
}

void TEEEDateiauswahl::ApplyValue() {
    TFileObject* object = Target();
    if (object == nullptr || !File.set) {
        return;
    }
    SetCurrentIndex(Index);
    // A typed name is stored as it stands; only a name picked in the dialog goes through
    // ToRelative.
    FileName = Edit->text();
    File.set(*object, U8(FileName));
}

TFileDialogRequest TEEEDateiauswahl::DialogRequest() const {
    TFileDialogRequest request;
    request.Save = true;
    request.Title = QCoreApplication::translate("melvort::TEEEintrag", "Dateiname");
    return request;
}

void TEEEDateiauswahl::PickFile() {
    TFileDialogRequest request = DialogRequest();
    const QString projectDir = Panel().ProjectDir();
    request.InitialDir = projectDir.isEmpty() ? Panel().StartupDir() : projectDir;
    std::optional<QString> chosen = RunFileDialog(this, request);
    TFileObject* object = Target();
    if (!chosen || object == nullptr) {
        return;
    }
    SetCurrentIndex(Index);
    FileName = Panel().ToRelative(*chosen);
    Edit->setText(FileName);
    if (File.set) {
        File.set(*object, U8(FileName));
    }
    if (Picked) {
        Picked(*object, *chosen);
    }
}

TEEEBildDatei::TEEEBildDatei(TEEListing& listing) : TEEEDateiauswahl(listing) {}

TEEEBildDatei::TEEEBildDatei(TEEListing& listing, const QString& title,
                             TAccessor<std::string> accessor)
    : TEEEBildDatei(listing) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
    File = std::move(accessor);
}

TFileDialogRequest TEEEBildDatei::DialogRequest() const {
    TFileDialogRequest request;
    request.Save = false;
    request.Title = QCoreApplication::translate("melvort::TEEEintrag", "Bilddatei auswählen");
    request.Filter = QCoreApplication::translate("melvort::TEEEintrag",
                                                 "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    return request;
}

}  // namespace melvort
