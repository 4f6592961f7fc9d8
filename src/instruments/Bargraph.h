#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "elements/Element.h"
#include "instruments/ScaleRange.h"

class QLabel;

namespace melvort {

class TBargraph;
class TElementClasses;
class TFLSet;
class TPropertyList;

// The bar graph: a value as a bar of segments between two scale ends, vertical or
// horizontal, with an optional caption and the numbers of both ends. In the output modes
// the user drags the bar and the chosen value is sent on release through the output part,
// a sub-element that holds the output channel.
class TKXBargraph : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXBarGraph";
    static constexpr size_t MaxUnitLength = 10;
    // More segments than this cannot be told apart on a screen; refused like 0.
    static constexpr int32_t MaxStepQty = 1000;
    static constexpr int32_t ModeInput = 0;
    static constexpr int32_t ModeOutput = 1;
    static constexpr int32_t ModeInOut = 2;

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new vertical bar graph on the current sheet at 0, 0, 50 x 100, half lit.
    TKXBargraph();

    // Ignored in output-only mode (receive thread).
    void SetValue(double value) override;
    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    const std::string& GetOutSource() const;
    void SetOutSource(const std::string& source);
    // Why the output does not compile; empty when it does.
    const std::string& GetOutError() const;
    const std::string& GetUnit() const { return FUnit; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return FShowUnit; }
    void SetShowUnit(bool show);
    int32_t GetMode() const { return FMode.load(std::memory_order_relaxed); }
    void SetMode(int32_t mode);
    // 0 horizontal, 1 vertical. A change turns the bar by 90 degrees.
    int32_t GetOrientation() const;
    void SetOrientation(int32_t orientation);
    bool GetShowMarks() const { return FShowMarks; }
    void SetShowMarks(bool show);
    // Equal ends are refused; the previous end is kept.
    double GetMinScale() const { return FRange.Min(); }
    void SetMinScale(double value);
    double GetMaxScale() const { return FRange.Max(); }
    void SetMaxScale(double value);
    // Counts below 1 (and above the maximum) are refused; the previous count is kept.
    int32_t GetStepQty() const;
    void SetStepQty(int32_t count);
    int32_t GetStepClearance() const;
    void SetStepClearance(int32_t gap);
    int32_t GetMarginX() const;
    void SetMarginX(int32_t margin);
    int32_t GetMarginY() const;
    void SetMarginY(int32_t margin);
    bool GetEffectA() const;
    void SetEffectA(bool on);
    bool GetEffectB() const;
    void SetEffectB(bool on);
    TColor GetScaleBckGndColor() const;
    void SetScaleBckGndColor(TColor color);
    TColor GetLightColor() const;
    void SetLightColor(TColor color);
    TColor GetDarkColor() const;
    void SetDarkColor(TColor color);

    TBargraph* Bar() const { return bar_; }
    TKXElement* OutputPart() const { return output_; }
    QLabel* CaptionLabel() const { return caption_; }
    QLabel* MinLabel() const { return minLabel_; }
    QLabel* MaxLabel() const { return maxLabel_; }
    int MarkWidth() const { return markWidth_; }
    int MarkHeight() const { return markHeight_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    // Texts, places and visibility of the numbers of both ends; sets the mark size.
    void PlaceScaleNumbers();
    // The space the caption takes above the bar: its height and the gap below it.
    int CaptionSpace() const;
    // Resizes the element, lays it out again and brings marks and panel up to date.
    void Reshape(int width, int height);
    // Sends the value the bar was dragged to and starts the send indicator.
    void SendPosition();

    TBargraph* bar_ = nullptr;
    TKXElement* output_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* minLabel_ = nullptr;
    QLabel* maxLabel_ = nullptr;
    int captionHeight_ = 0;
    std::string FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
    bool FShowMarks = false;
    // The space the numbers take while shown, and what they would take.
    int markWidth_ = 0;
    int markHeight_ = 0;
    int markWidthNeeded_ = 0;
    int markHeightNeeded_ = 0;
    // Read by the receive thread in SetValue.
    std::atomic<int32_t> FMode{ModeInOut};
    TScaleRange FRange{0, 100};
};

}  // namespace melvort
