#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "elements/Element.h"

class QLabel;

namespace melvort {

class TElementClasses;
class TFLSet;
class TPropertyList;

// One latching switch of a switch bar: a self-painted face with a released and a pressed
// look and a caption.
class TSwitch : public QWidget {
    Q_OBJECT
  public:
    TSwitch(QWidget* parent, int index);

    int Index() const { return FIndex; }
    bool Pressed() const { return pressed_; }
    // Repaints at once when the state changes.
    void SetPressed(bool pressed);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    // The look at the given size, as painted.
    static QImage ReleasedLook(int w, int h, const QString& caption, const QFont& font,
                               const QColor& textColor);
    static QImage PressedLook(int w, int h, const QString& caption, const QFont& font,
                              const QColor& textColor);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int FIndex;
    bool pressed_ = false;
    bool mouseDown_ = false;
    QString FCaption;
};

// The switch ("Schalter"): a bar of 1 to 10 latching switches that sends a number on its
// output channel whenever one is clicked. xor: one pressed, its index is sent; switchbar:
// index and new state; dipSwitch: the binary sum of the pressed switches.
class TKXSwitch : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXSWITCH";
    static constexpr int MaxSwitches = 10;
    enum TMode : int32_t { kXor = 0, kSwitchbar = 1, kDipSwitch = 2 };

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new switch on the current sheet at 0, 0, 120 x 50: "Aus" (pressed) and "Ein".
    TKXSwitch();

    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    int32_t GetSwitchQty() const { return FSwitchQty; }
    void SetSwitchQty(int32_t qty);
    int32_t GetOrientation() const { return FVertical ? 1 : 0; }
    void SetOrientation(int32_t orientation);
    int32_t GetMode() const { return FMode; }
    void SetMode(int32_t mode) { FMode = mode; }
    // Caption of switch CurrentIndex().
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);
    TFontSpec GetFont() const;
    void SetFont(const TFontSpec& font);
    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);

    TSwitch* SwitchAt(int index) const { return switches_[static_cast<size_t>(index)]; }
    int Selected() const { return selected_; }
    int LabelBand() const { return labelBand_; }
    QLabel* Label() const { return label_; }

    // The click handler of the switches.
    void SwitchClicked(int index);

    // Shows the caption rows of the class's listing for this switch's count.
    void ShowCaptionRows() const;

  private:
    static void DeclareProperties(TPropertyList& list);

    std::array<TSwitch*, MaxSwitches> switches_{};
    int32_t FSwitchQty = 2;
    int32_t FMode = kXor;
    bool FVertical = false;
    int selected_ = 0;
    QLabel* label_ = nullptr;
    int labelBand_ = 0;
    bool FShowDenom = false;
    bool FShowSource = false;
};

}  // namespace melvort
