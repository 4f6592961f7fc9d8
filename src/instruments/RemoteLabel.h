#pragma once

#include "elements/Element.h"

class QLabel;

namespace melvort {

class TElementClasses;
class TPropertyList;

// The remote label: shows the last text the device sent as a string command on the channel
// of its input, at the refresh tick. Numbers leave the text unchanged.
class TKXRemoteLabel : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXREMOTELABEL";
    static constexpr int LabelFontSize = 12;

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new label on the current sheet at 0, 0, 200 x 50, reading "leer".
    TKXRemoteLabel();

    void UpdateDisplay() override;
    void ResetValue() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    // The font of the label; its colour is the text colour.
    TFontSpec GetFont() const;
    void SetFont(const TFontSpec& font);

    QLabel* Label() const { return label_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    QLabel* label_ = nullptr;
};

}  // namespace melvort
