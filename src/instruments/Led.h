#pragma once

#include <QPixmap>
#include <array>
#include <atomic>
#include <cstdint>

#include "elements/Element.h"
#include "instruments/FrameCaptionKey.h"

namespace melvort {

class TElementClasses;
class TFLSet;
class TPropertyList;

// The LED: the value of its input picks one of up to ten light colours, or the night colour,
// and the whole area inside the frame takes it. The colour changes as soon as a value arrives,
// not at the refresh tick. A centred caption can show the name and the input.
class TKXled : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXLED";
    static constexpr TColor CaptionColor = 0x808080;

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);
    // The colours of a new LED: index 0 is the night colour, 1 ... 10 the light colours.
    static const std::array<TColor, 11>& DefaultColors();

    // A new LED on the current sheet at 0, 0, 50 x 50, showing the night colour.
    TKXled();

    // Stores the value, then shows the colour it selects: at once in the user-interface
    // thread, from any other thread through a queued call to the user-interface thread.
    void SetValue(double value) override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;
    // The lamp is the element's background.
    TColor GetBckGndColor() const override { return lamp_; }
    void SetBckGndColor(TColor color) override;

    TColor GetNightColor() const { return FColors[0]; }
    void SetNightColor(TColor color);
    // Light colour number CurrentIndex() (1 ... 10); the rows and keys publish it.
    TColor GetLightColor() const;
    void SetLightColor(TColor color);
    TColor Color(int index) const;
    void SetColor(int index, TColor color);
    // Also shows the panel rows and enables the keys of the colours in use.
    int32_t GetColorQty() const;
    void SetColorQty(int32_t count);
    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    TFontSpec GetFont() const { return FFont; }
    void SetFont(const TFontSpec& font);

    const QString& CaptionText() const { return caption_; }
    // The colour the value selects.
    TColor ColorForValue(double value) const;
    // The area the lamp covers: inside the frame.
    QRect LampRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static void DeclareProperties(TPropertyList& list);

    void ApplyColorOfValue();
    // Shows the numbered rows and enables the numbered keys of the items in use.
    void ApplyNumberedItems();
    // The frame and the caption, drawn over the lamp; rebuilt when what it shows changes.
    const QPixmap& Overlay();

    std::array<TColor, 11> FColors;
    int32_t FColorQty = 1;
    bool FShowDenom = false;
    bool FShowSource = false;
    TFontSpec FFont;
    QString caption_;
    TColor lamp_;
    // Set while a queued colour change is on its way to the user-interface thread.
    std::atomic<bool> applyQueued_{false};

    TFrameCaptionKey overlayKey_;
    QPixmap overlay_;
};

}  // namespace melvort
