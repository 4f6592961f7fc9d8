#pragma once

#include <cstdint>
#include <string>

#include "elements/Element.h"

class QLabel;

namespace melvort {

class TElementClasses;
class TFLSet;

// The numeric display: the value of its input expression as text, cut to a number of
// decimals, optionally followed by a unit and preceded by the name and the input.
class TKXNumericDisp : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXNUMERICDISP";
    static constexpr size_t MaxUnitLength = 10;
    static constexpr int LabelFontSize = 16;

    // Registers the class: section, add button "Digitalanzeige", listing and keys.
    static void Register(TElementClasses& classes);

    // A new display on the current sheet at 0, 0, 200 x 50, showing "0".
    TKXNumericDisp();

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;
    TEEListing* GetListing() override;

    int32_t GetDecimal() const { return FDecimal; }
    void SetDecimal(int32_t decimal);
    bool GetFixedDecimal() const { return FFixedDecimal; }
    void SetFixedDecimal(bool fixed);
    const std::string& GetUnit() const { return FUnit; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return FShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return FShowUnit; }
    void SetShowUnit(bool show);
    // The font of both labels; read from the value label.
    TFontSpec GetFont() const;
    void SetFont(const TFontSpec& font);

    QLabel* NameLabel() const { return FNameLabel; }
    QLabel* ValueLabel() const { return FValueLabel; }

  private:
    static void AddRows();
    static void AddKeys(TFLSet& set);
    QLabel* MakeLabel(Qt::Alignment alignment, const QString& caption);

    QLabel* FValueLabel = nullptr;
    QLabel* FNameLabel = nullptr;
    int32_t FDecimal = 2;
    bool FFixedDecimal = false;
    std::string FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
};

}  // namespace melvort
