#pragma once

#include <cstdint>
#include <string_view>

#include "elements/Element.h"

class QPushButton;

namespace melvort {

class TElementClasses;
class TPropertyList;

// The button: a push button that sends a number on its output channel. Normally a click
// sends 1; in on/off mode ("Ein-Aus-Signal") pressing sends 1 and releasing sends 0.
class TKXButton : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXBUTTON";

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new button on the current sheet at 0, 0, 100 x 50, grey, reading "Start".
    TKXButton();

    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    bool GetDoubleNotify() const { return FDoubleNotify; }
    void SetDoubleNotify(bool on);
    // The font of the inner push button; its colour is the button's text colour.
    TFontSpec GetFont() const;
    void SetFont(const TFontSpec& font);

    QPushButton* PushButton() const { return button_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void DeclareProperties(TPropertyList& list);

    // The three handlers of the inner push button.
    void OnClick();
    void OnMouseDown();
    void OnMouseUp();
    // Sends value 1 (on) or 0 and starts the send indicator with the outcome.
    void SendValue(bool on);

    QPushButton* button_ = nullptr;
    bool FShowDenom = false;
    bool FShowSource = false;
    bool FDoubleNotify = false;
};

}  // namespace melvort
