#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elements/Element.h"
#include "instruments/ScaleRange.h"

class QLabel;

namespace melvort {

class TAnalogDisp;
class TElementClasses;
class TFLSet;
class TPropertyList;

// The analog gauge: the value of its input expression as a needle on a horizontal scale,
// with an optional caption line above (name, unit, input) and optional numbers under the
// major ticks.
class TKXAnalogDisp : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXANALOGDISP";
    static constexpr size_t MaxUnitLength = 10;
    // Beyond these counts a scale cannot be drawn on any screen; they are refused like 0.
    static constexpr int32_t MaxSpacing = 1000;
    static constexpr int32_t MaxSubspacing = 1000;

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new gauge on the current sheet at 0, 0, 200 x 40, scale 0 ... 100, needle at 0.
    TKXAnalogDisp();

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    const std::string& GetUnit() const { return FUnit; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return FShowUnit; }
    void SetShowUnit(bool show);
    bool GetScaleLabeling() const { return FScaleLabeling; }
    void SetScaleLabeling(bool show);
    int32_t GetDecimal() const { return FDecimal; }
    void SetDecimal(int32_t decimal);
    // Equal ends are refused; the previous end is kept.
    double GetMinScale() const { return FRange.Min(); }
    void SetMinScale(double value);
    double GetMaxScale() const { return FRange.Max(); }
    void SetMaxScale(double value);
    // Counts of 0 (and above the maxima) are refused; the previous count is kept.
    int32_t GetSpacing() const;
    void SetSpacing(int32_t spacing);
    int32_t GetSubspacing() const;
    void SetSubspacing(int32_t subspacing);
    double GetThickness() const;
    void SetThickness(double thickness);
    double GetSubThickness() const;
    void SetSubThickness(double thickness);
    TColor GetScaleBckGndColor() const;
    void SetScaleBckGndColor(TColor color);
    TColor GetNeedleColor() const;
    void SetNeedleColor(TColor color);
    TColor GetScaleColor() const;
    void SetScaleColor(TColor color);

    TAnalogDisp* Scale() const { return scale_; }
    QLabel* CaptionLabel() const { return caption_; }
    const std::vector<QLabel*>& ScaleLabels() const { return labels_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    // One hidden label per major tick and one for the right end; the first one stays.
    void RebuildScaleLabels();
    // Texts, places and visibility of the numbers under the ticks.
    void PlaceScaleNumbers();
    QString NumberText(double value) const;
    void ShowLabelAt(QLabel* label, const QString& text, int centreX, int width);

    TAnalogDisp* scale_ = nullptr;
    QLabel* caption_ = nullptr;
    int captionHeight_ = 0;
    std::string FUnit;
    bool FShowName = false;
    bool FShowUnit = false;
    bool FShowSource = false;
    bool FScaleLabeling = false;
    int labelRowTop_ = 0;
    int labelRowHeight_ = 0;
    std::vector<QLabel*> labels_;
    int32_t FDecimal = 2;
    TScaleRange FRange{0, 100};
};

}  // namespace melvort
