#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "PropertyEditor.h"
#include "core/Accessors.h"
#include "core/FontSpec.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The kinds of rows of a property listing. Each kind's constructor takes the listing the row
// is made in, then its captions and accessors; the row adds itself at the listing's next top.
// Accessors are called on the panel object; the kinds that say so publish Index through
// SetCurrentIndex first. A class's rows are made once, from its declarations
// (`TPropertyList::AddRows`, properties/PropertyList.h), which passes the listing:
//
//   auto* listing = new TEEListing(panel);  // belongs to the panel's property form
//   new TEEETitel(*listing, "Numerische Digitalanzeige");
//   new TEEEZeichenfeld(*listing, "Beschriftung 2", caption);  // caption reads CurrentIndex()

namespace melvort {

class TEEEdit;
class TEEShape;

// Row colours of the input and output rows.
inline constexpr TColor kInputRowColor = 0xFEEDDC;
inline constexpr TColor kOutputRowColor = 0xDCFEDF;

// Tells why the text of an input or output row does not compile; empty when it compiles.
// The input and output rows show it under themselves.
using TErrorReader = std::function<std::string(TFileObject&)>;
// The rows' default: the compile error of the object they edit, when that is an element.
std::string ElementCompileError(TFileObject& object);

// A bold heading.
class TEEETitel : public TEEEintrag {
  public:
    TEEETitel(TEEListing& listing, const QString& title);
    explicit TEEETitel(TEEListing& listing);

    QString Title;
    QLabel* TitleLabel;
};

// A separator line; the row is 1 pixel high.
class TEEELinie : public TEEEintrag {
  public:
    explicit TEEELinie(TEEListing& listing);

    TEEShape* Line;
};

// A read-only help text of a given height.
class TEEEBeschreibung : public TEEEintrag {
  public:
    TEEEBeschreibung(TEEListing& listing, int height, const QString& text);
    explicit TEEEBeschreibung(TEEListing& listing);

    QPlainTextEdit* Memo;
};

// A text field. Uses Index.
class TEEEZeichenfeld : public TEEEintrag {
  public:
    TEEEZeichenfeld(TEEListing& listing, const QString& title, TAccessor<std::string> accessor);
    explicit TEEEZeichenfeld(TEEListing& listing);

    QLabel* TitleLabel;
    TEEEdit* Edit;
    TAccessor<std::string> Text;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// A text field with a check box beside it.
class TEEEZeichenUAuswahl : public TEEEintrag {
  public:
    TEEEZeichenUAuswahl(TEEListing& listing, const QString& title, const QString& checkCaption,
                        TAccessor<std::string> text, TAccessor<bool> flag);
    explicit TEEEZeichenUAuswahl(TEEListing& listing);

    QLabel* TitleLabel;
    TEEEdit* Edit;
    QCheckBox* Check;
    TAccessor<std::string> Text;
    TAccessor<bool> Flag;
    // Set for input and output rows only.
    TErrorReader Error;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;

  protected:
    void ApplyText();
    void ApplyFlag();
    void Setup(const QString& title, const QString& checkCaption, TAccessor<std::string> text,
               TAccessor<bool> flag);
};

// The input expression and its show flag: "Eingang" = ... [x] Zeigen, light blue.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
  public:
    TEEEEingangUAuswahl(TEEListing& listing, TAccessor<std::string> text, TAccessor<bool> flag);
    explicit TEEEEingangUAuswahl(TEEListing& listing);

    QLabel* Sign;
};

// The output channel and its show flag: "Signalausgang" => ... [x] Zeigen, light green.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
  public:
    TEEEAusgangUAuswahl(TEEListing& listing, TAccessor<std::string> text, TAccessor<bool> flag);
    explicit TEEEAusgangUAuswahl(TEEListing& listing);

    QLabel* Sign;
};

// The input expression alone: "Signaleingang" = ..., light blue.
class TEEEEingang : public TEEEintrag {
  public:
    TEEEEingang(TEEListing& listing, TAccessor<std::string> accessor);
    explicit TEEEEingang(TEEListing& listing);

    QLabel* TitleLabel;
    QLabel* Sign;
    TEEEdit* Edit;
    TAccessor<std::string> Text;
    TErrorReader Error;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// The output channel alone: "Ausgang" => ..., light green.
class TEEEAusgang : public TEEEEingang {
  public:
    TEEEAusgang(TEEListing& listing, TAccessor<std::string> accessor);
    explicit TEEEAusgang(TEEListing& listing);
};

// Two numbers under one title, each with a caption.
class TEEEPaarFeld : public TEEEintrag {
  public:
    QString Title, FirstCaption, SecondCaption;
    QLabel* TitleLabel;
    QLabel* FirstLabel;
    TEEEdit* FirstEdit;
    QLabel* SecondLabel;
    TEEEdit* SecondEdit;

    // Lets the owner lock either number, for example a size that follows from another one.
    void SetEditsEnabled(bool first, bool second);

  protected:
    explicit TEEEPaarFeld(TEEListing& listing);
    void SetCaptions(const QString& title, const QString& first, const QString& second);
};

// Two numbers of type V (int32_t or double) under one title. A refused integer stays as
// typed; after every real edit both values are loaded again.
template <class V>
class TEEENumberPaar : public TEEEPaarFeld {
  public:
    TEEENumberPaar(TEEListing& listing, const QString& title, const QString& firstCaption,
                   const QString& secondCaption, TAccessor<V> first, TAccessor<V> second);
    explicit TEEENumberPaar(TEEListing& listing);

    TAccessor<V> First, Second;

    // Shows values without calling the accessors.
    void ShowValues(V first, V second);

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;

  private:
    void ApplyEdit(TEEEdit* edit, const TAccessor<V>& accessor);
};

// Two integers, for example position and size.
using TEEEIntPaar = TEEENumberPaar<int32_t>;
// Two doubles, for example a range.
using TEEERealPaar = TEEENumberPaar<double>;

// One number.
class TEEEEinfachFeld : public TEEEintrag {
  public:
    QString Title;
    QLabel* TitleLabel;
    TEEEdit* Edit;

  protected:
    explicit TEEEEinfachFeld(TEEListing& listing);
    void SetTitle(const QString& title);
};

// One number of type V; applied values are loaded again, so a value the object refuses
// disappears.
template <class V>
class TEEENumberFeld : public TEEEEinfachFeld {
  public:
    TEEENumberFeld(TEEListing& listing, const QString& title, TAccessor<V> accessor);
    explicit TEEENumberFeld(TEEListing& listing);

    TAccessor<V> Value;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

using TEEEIntFeld = TEEENumberFeld<int32_t>;
using TEEERealFeld = TEEENumberFeld<double>;

// Two numbers with a title each.
class TEEEDoppelFeld : public TEEEintrag {
  public:
    QString FirstTitle, SecondTitle;
    QLabel* FirstLabel;
    TEEEdit* FirstEdit;
    QLabel* SecondLabel;
    TEEEdit* SecondEdit;

    void SetTitles(const QString& first, const QString& second);

  protected:
    explicit TEEEDoppelFeld(TEEListing& listing);
};

template <class V>
class TEEENumberDoppel : public TEEEDoppelFeld {
  public:
    TEEENumberDoppel(TEEListing& listing, const QString& firstTitle, const QString& secondTitle,
                     TAccessor<V> first, TAccessor<V> second);
    explicit TEEENumberDoppel(TEEListing& listing);

    TAccessor<V> First, Second;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

using TEEEIntDoppel = TEEENumberDoppel<int32_t>;
using TEEERealDoppel = TEEENumberDoppel<double>;

// A colour as text, a swatch and a dialog button. Uses Index.
class TEEEFarbe : public TEEEintrag {
  public:
    TEEEFarbe(TEEListing& listing, const QString& title, TAccessor<TColor> accessor);
    explicit TEEEFarbe(TEEListing& listing);

    QString Title;
    QLabel* TitleLabel;
    TEEEdit* Edit;
    TEEShape* Swatch;
    QToolButton* Button;
    TAccessor<TColor> Color;
    // The colour the dialog starts with.
    TColor DialogColor = 0;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;

    // Runs a colour dialog starting at the given colour; nothing when cancelled. Shared by
    // the colour and font rows; tests replace it.
    static std::function<std::optional<TColor>(QWidget* parent, TColor initial)> RunColorDialog;

  private:
    void PickColor();
};

// A font: name, size, a colour swatch and a font dialog button.
class TEEEFont : public TEEEintrag {
  public:
    TEEEFont(TEEListing& listing, const QString& title, TAccessor<TFontSpec> accessor);
    explicit TEEEFont(TEEListing& listing);

    QString Title;
    QLabel* TitleLabel;
    TEEEdit* NameEdit;
    TEEEdit* SizeEdit;
    TEEShape* Swatch;
    QToolButton* Button;
    TAccessor<TFontSpec> Font;
    // The font the dialogs work on; edits change it and it is what the setter receives.
    TFontSpec DialogFont;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;

    // Runs a font dialog starting at the given font; nothing when cancelled. The colour of
    // the result is the one given. Tests replace it.
    static std::function<std::optional<TFontSpec>(QWidget* parent, const TFontSpec& initial)>
        RunFontDialog;

  private:
    void ShowFont();
    void PickFont();
    void PickColor();
};

// A check box with its own caption.
class TEEEAuswahlFeld : public TEEEintrag {
  public:
    TEEEAuswahlFeld(TEEListing& listing, const QString& title, const QString& checkCaption,
                    TAccessor<bool> accessor);
    explicit TEEEAuswahlFeld(TEEListing& listing);

    QLabel* TitleLabel;
    QCheckBox* Check;
    TAccessor<bool> Flag;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// What a file row asks its dialog for.
struct TFileDialogRequest {
    bool Save = false;  // a file to write; otherwise an existing file to open
    QString Title;
    QString Filter;  // Qt filter syntax, may be empty
    QString InitialDir;
};

// A file name with a dialog button. Uses Index.
class TEEEDateiauswahl : public TEEEintrag {
  public:
    TEEEDateiauswahl(TEEListing& listing, const QString& title, TAccessor<std::string> accessor);
    explicit TEEEDateiauswahl(TEEListing& listing);

    QString Title;
    QLabel* TitleLabel;
    TEEEdit* Edit;
    QToolButton* Button;
    TAccessor<std::string> File;
    // The last file name shown or applied.
    QString FileName;
    // Run after a file chosen in the dialog was applied, with its full name: the user picked
    // that very file, which an instance may take as consent to write it.
    std::function<void(TFileObject& object, const QString& chosen)> Picked;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;

    // Runs a file dialog; the chosen full name, nothing when cancelled. Shared by the file and
    // picture rows; tests replace it.
    static std::function<std::optional<QString>(QWidget* parent, const TFileDialogRequest&)>
        RunFileDialog;

  protected:
    // The dialog this row runs.
    virtual TFileDialogRequest DialogRequest() const;

  private:
    void PickFile();
};

// A picture file: as the file row, with an open dialog for existing pictures.
class TEEEBildDatei : public TEEEDateiauswahl {
  public:
    TEEEBildDatei(TEEListing& listing, const QString& title, TAccessor<std::string> accessor);
    explicit TEEEBildDatei(TEEListing& listing);

  protected:
    TFileDialogRequest DialogRequest() const override;
};

// A drop-down list of names; the value is the index of the chosen one. Uses Index.
class TEEEAuswahlbox : public TEEEintrag {
  public:
    TEEEAuswahlbox(TEEListing& listing, const QString& title, const QStringList& names,
                   TAccessor<int32_t> accessor);
    explicit TEEEAuswahlbox(TEEListing& listing);

    QLabel* TitleLabel;
    QComboBox* List;
    TAccessor<int32_t> Choice;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// Puts the dialog hooks back to the real dialogs.
void ResetEntryDialogs();

}  // namespace melvort
