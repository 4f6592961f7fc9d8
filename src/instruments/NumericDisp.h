#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/Element.h"

namespace melvort {

class TElementClasses;
class TPropertyList;
class TNumberGlyphs;

// The numeric display: the value of its input expression as text, cut to a number of
// decimals, optionally followed by a unit and preceded by the name and the input.
class TKXNumericDisp : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXNUMERICDISP";
    static constexpr size_t MaxUnitLength = 10;
    static constexpr int LabelFontSize = 16;

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new display on the current sheet at 0, 0, 200 x 50, showing "0".
    TKXNumericDisp();

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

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

    // What the display shows: the caption at the left, the value in the rest, both in the
    // text font.
    const QString& NameText() const { return nameText_; }
    const QString& ValueText() const { return valueText_; }
    QRect NameRect() const { return nameRect_; }
    QRect ValueRect() const { return valueRect_; }
    const QFont& TextFont() const { return FFont; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static void DeclareProperties(TPropertyList& list);
    void ShowValueText(const QString& text);
    // The frame and the caption, which change rarely; drawn again only when one of the
    // inputs in staticKey_ changed.
    const QImage& StaticLayer(qreal ratio);
    bool ComposeValue();
    bool ValueAreaPlain();

    // Everything the static layer shows.
    struct TStaticKey {
        QSize Size;
        TColor BckGnd = 0;
        TColor Pen = 0;
        int32_t FrameWidth = 0;
        QColor TextColor;
        QFont Font;
        QString Name;
        qreal Ratio = 0;
        bool operator==(const TStaticKey&) const = default;
    };
    TStaticKey StaticKey(qreal ratio) const;
    bool StaticLayerCurrent(qreal ratio) const;

    QFont FFont;
    QColor FTextColor = Qt::black;
    QString nameText_;
    QString valueText_;
    QRect nameRect_;
    QRect valueRect_;
    // The frame and the caption, and the value where it could be composed into it.
    QImage static_;
    bool composable_ = false;
    QRgb valueBackground_ = 0;
    bool composedCurrent_ = false;
    bool composed_ = false;
    QString composedText_;
    QRect written_;  // device pixels of the layer that show the composed value
    TStaticKey staticKey_;
    // The value's glyphs in FFont, taken with the static layer.
    std::shared_ptr<const TNumberGlyphs> glyphs_;
    int32_t FDecimal = 2;
    bool FFixedDecimal = false;
    std::string FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
};

}  // namespace melvort
