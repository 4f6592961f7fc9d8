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

// The kinds of rows of a property listing. Each `Add` creates its row in the listing being
// built and returns it, so that the builder can still set Index, the visibility or the colour.
// Accessors are called on the panel object; the kinds that say so publish Index through
// SetCurrentIndex first. A class builds its listing once:
//
//   Listing = new TEEListing;  // belongs to the property form
//   TEEETitel::Add("Numerische Digitalanzeige");
//   TEEELinie::Add();
//   TEEEIntPaar::Add("Position", "X =", "Y =", Bind<TKXElement>(&TKXElement::GetLeft, ...), ...);
//   TEEEZeichenfeld::Add("Beschriftung 2", caption)->Index = 1;  // caption reads CurrentIndex()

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
    static TEEETitel* Add(const QString& title);
    TEEETitel();

    QString Title;
    QLabel* TitleLabel;
};

// A separator line; the row is 1 pixel high.
class TEEELinie : public TEEEintrag {
  public:
    static TEEELinie* Add();
    TEEELinie();

    TEEShape* Line;
};

// A read-only help text of a given height.
class TEEEBeschreibung : public TEEEintrag {
  public:
    static TEEEBeschreibung* Add(int height, const QString& text);
    TEEEBeschreibung();

    QPlainTextEdit* Memo;
};

// A text field. Uses Index.
class TEEEZeichenfeld : public TEEEintrag {
  public:
    static TEEEZeichenfeld* Add(const QString& title, TAccessor<std::string> accessor);
    TEEEZeichenfeld();

    QLabel* TitleLabel;
    TEEEdit* Edit;
    TAccessor<std::string> Text;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// A text field with a check box beside it.
class TEEEZeichenUAuswahl : public TEEEintrag {
  public:
    static TEEEZeichenUAuswahl* Add(const QString& title, const QString& checkCaption,
                                    TAccessor<std::string> text, TAccessor<bool> flag);
    TEEEZeichenUAuswahl();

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
    static TEEEEingangUAuswahl* Add(TAccessor<std::string> text, TAccessor<bool> flag);
    TEEEEingangUAuswahl();

    QLabel* Sign;
};

// The output channel and its show flag: "Signalausgang" => ... [x] Zeigen, light green.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
  public:
    static TEEEAusgangUAuswahl* Add(TAccessor<std::string> text, TAccessor<bool> flag);
    TEEEAusgangUAuswahl();

    QLabel* Sign;
};

// The input expression alone: "Signaleingang" = ..., light blue.
class TEEEEingang : public TEEEintrag {
  public:
    static TEEEEingang* Add(TAccessor<std::string> accessor);
    TEEEEingang();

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
    static TEEEAusgang* Add(TAccessor<std::string> accessor);
    TEEEAusgang();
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
    TEEEPaarFeld();
    void SetCaptions(const QString& title, const QString& first, const QString& second);
};

// Two numbers of type V (int32_t or double) under one title. A refused integer stays as
// typed; after every real edit both values are loaded again.
template <class V>
class TEEENumberPaar : public TEEEPaarFeld {
  public:
    static TEEENumberPaar* Add(const QString& title, const QString& firstCaption,
                               const QString& secondCaption, TAccessor<V> first,
                               TAccessor<V> second);
    TEEENumberPaar();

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
    TEEEEinfachFeld();
    void SetTitle(const QString& title);
};

// One number of type V; applied values are loaded again, so a value the object refuses
// disappears.
template <class V>
class TEEENumberFeld : public TEEEEinfachFeld {
  public:
    static TEEENumberFeld* Add(const QString& title, TAccessor<V> accessor);
    TEEENumberFeld();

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
    TEEEDoppelFeld();
};

template <class V>
class TEEENumberDoppel : public TEEEDoppelFeld {
  public:
    static TEEENumberDoppel* Add(const QString& firstTitle, const QString& secondTitle,
                                 TAccessor<V> first, TAccessor<V> second);
    TEEENumberDoppel();

    TAccessor<V> First, Second;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

using TEEEIntDoppel = TEEENumberDoppel<int32_t>;
using TEEERealDoppel = TEEENumberDoppel<double>;

// A colour as text, a swatch and a dialog button. Uses Index.
class TEEEFarbe : public TEEEintrag {
  public:
    static TEEEFarbe* Add(const QString& title, TAccessor<TColor> accessor);
    TEEEFarbe();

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
    static TEEEFont* Add(const QString& title, TAccessor<TFontSpec> accessor);
    TEEEFont();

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
    static TEEEAuswahlFeld* Add(const QString& title, const QString& checkCaption,
                                TAccessor<bool> accessor);
    TEEEAuswahlFeld();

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
    static TEEEDateiauswahl* Add(const QString& title, TAccessor<std::string> accessor);
    TEEEDateiauswahl();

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
    static TEEEBildDatei* Add(const QString& title, TAccessor<std::string> accessor);
    TEEEBildDatei();

  protected:
    TFileDialogRequest DialogRequest() const override;
};

// A drop-down list of names; the value is the index of the chosen one. Uses Index.
class TEEEAuswahlbox : public TEEEintrag {
  public:
    static TEEEAuswahlbox* Add(const QString& title, const QStringList& names,
                               TAccessor<int32_t> accessor);
    TEEEAuswahlbox();

    QLabel* TitleLabel;
    QComboBox* List;
    TAccessor<int32_t> Choice;

    void LoadValue(TFileObject& object) override;
    void ApplyValue() override;
};

// Puts the dialog hooks back to the real dialogs.
void ResetEntryDialogs();

}  // namespace melvort
