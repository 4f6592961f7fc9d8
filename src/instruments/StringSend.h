#pragma once

#include <string>

#include "elements/Element.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace melvort {

class TElementClasses;
class TPropertyList;

// The string send element ("Zeichenausgabe"): a text field with a send button. The button or
// the Enter key sends the text as "#<channel>S<text>;" on the output channel.
class TKXStringSend : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXSTRINGSEND";

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new string send element on the current sheet at 0, 0, 200 x 50.
    TKXStringSend();

    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    TColor GetEditBackColor() const;
    void SetEditBackColor(TColor color);
    TFontSpec GetFont() const;
    void SetFont(const TFontSpec& font);
    std::string GetEditText() const;
    void SetEditText(const std::string& text);

    // Sends the text and starts the send indicator with the outcome.
    void SendText();

    QWidget* TextBox() const { return textBox_; }
    QLineEdit* TextField() const { return edit_; }
    QToolButton* SendButton() const { return sendButton_; }
    QLabel* Label() const { return label_; }
    int LabelBand() const { return labelBand_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    QWidget* textBox_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QToolButton* sendButton_ = nullptr;
    QLabel* label_ = nullptr;
    int labelBand_ = 0;
    bool FShowName = false;
    bool FShowSource = false;
};

}  // namespace melvort
