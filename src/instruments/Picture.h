#pragma once

#include <QImage>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "elements/Element.h"
#include "instruments/FrameCaptionKey.h"

namespace melvort {

class TElementClasses;
class TFLSet;
class TPropertyList;

// The picture: shows one of up to ten picture files; the value of its input picks which one,
// and the value 0 hides it while the panel runs. With an empty input it is a static picture
// chosen by its initial value.
class TKXPicture : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXPICTURE";
    static constexpr TColor ContainerColor = 0x808080;
    static constexpr TColor CaptionColor = 0x00FF00;
    // How a picture fills the area inside the frame.
    enum TViewMode : int32_t { Fit = 0, Stretch = 1, FixWidth = 2, FixHeight = 3, Orig = 4 };

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);
    // Names of the view modes in the project file.
    static const std::vector<std::string>& ViewModeNames();

    // A new picture on the current sheet at 0, 0, 200 x 200, without pictures, initial value 1.
    TKXPicture();

    // Shows the picture the value selects; the value 0 hides the element outside edit mode.
    void UpdateDisplay() override;
    void SetInitValue(double value) override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    TKXElement* Clone() override;

    // Also brings the size row of the panel up to date.
    int32_t GetViewMode() const;
    void SetViewMode(int32_t mode);
    // Also shows the panel rows and enables the keys of the pictures in use.
    int32_t GetPicQty() const;
    void SetPicQty(int32_t count);
    // File name of picture CurrentIndex() (1 ... 10); the rows and keys publish it.
    std::string GetPicFile() const;
    void SetPicFile(const std::string& name);
    // File name of picture `slot`, as stored; loads the file at once.
    const std::string& PicFile(int slot) const;
    void SetPicFileOf(int slot, const std::string& name);
    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);
    TFontSpec GetFont() const { return FFont; }
    void SetFont(const TFontSpec& font);

    // The picture shown now (1 ... 10) and the loaded picture of a slot (null when empty).
    int32_t CurrentPicture() const { return current_; }
    const QImage& Image(int slot) const;
    const QString& CaptionText() const { return caption_; }
    // The area inside the frame that holds the pictures.
    QRect ContainerRect() const;
    // Where picture `slot` is drawn, relative to the container; empty without a picture.
    QRect PictureRect(int slot) const;
    // Whether the frame and background have been drawn into their picture (at a paint).
    bool LayersDrawn() const { return !backLayer_.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static void DeclareProperties(TPropertyList& list);

    static bool ValidSlot(int slot) { return slot >= 1 && slot <= 10; }
    void SelectPicture(int slot);
    // Gives the element the size the mode derives from the shown picture.
    void AutoSize();
    void UpdateSizeFields();
    // Shows the numbered rows and enables the numbered keys of the items in use.
    void ApplyNumberedItems();
    void Relayout();

    // The frame and the empty container, and the caption; rebuilt when what they show changes.
    void UpdateLayers();
    // The shown picture at its drawn size; rebuilt when the picture or its size changes.
    const QPixmap& ScaledPicture(const QRect& target);

    std::array<std::string, 10> FFiles;
    std::array<QImage, 10> images_;
    int32_t current_ = 1;
    int32_t FPicQty = 1;
    int32_t FViewMode = FixWidth;
    bool FShowDenom = false;
    bool FShowSource = false;
    TFontSpec FFont;
    QString caption_;
    bool autoSizing_ = false;

    TFrameCaptionKey layerKey_;
    QPixmap backLayer_;
    QPixmap captionLayer_;

    struct TScaledKey {
        qint64 Image = 0;
        QSize Size;
        qreal Ratio = 0;
        bool operator==(const TScaledKey&) const = default;
    };
    TScaledKey scaledKey_;
    QPixmap scaled_;
};

}  // namespace melvort
