#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Accessors.h"
#include "core/ElementCore.h"
#include "core/FileObject.h"
#include "core/FontSpec.h"

class QPainter;

namespace melvort {

class TEEListing;
class TEditComp;
class TElementClass;
class TFLSet;
class TPropertyList;
class TSheet;

// The base of every instrument placed on a sheet. It is the channel core's element (values
// arrive through SetValue/SetString and are shown by UpdateDisplay at the refresh tick), the
// object the property panel and the project file act on through accessors, and the widget
// on the sheet. The frame (background colour, frame colour and width) is painted below the
// instrument's own controls.
class TKXElement : public QWidget, public TKXElementCore, public TFileObject {
    Q_OBJECT
  public:
    static constexpr int32_t MaxCoordinate = 9000;
    // An element may lie left of or above the sheet (dragged off its edge), but not so far
    // that the arithmetic of its bounds overflows.
    static constexpr int32_t MinPosition = -100000;
    static constexpr int32_t MaxFrameWidth = 100;
    static constexpr size_t MaxNameLength = 32;
    static constexpr size_t MaxSourceLength = 255;
    static constexpr int32_t DefaultFrameWidth = 6;
    static constexpr TColor DefaultFrameColor = 0xC0C0C0;
    static constexpr TColor DefaultBckGndColor = 0xFFFFFF;
    // Frame colours while compile states are shown.
    static constexpr TColor CompiledColor = 0xAFD2AE;
    static constexpr TColor EmptyColor = 0xC0C0C0;
    static constexpr TColor FailedColor = 0xADADD3;

    // A main element is created on the current sheet. A sub-element gets its main element:
    // it lies inside it, is marked IsSubElement, stays out of the display list and is freed
    // with it; it still enters the current sheet's element list.
    explicit TKXElement(TKXElement* mainElement = nullptr);
    // Frees the sub-elements and the image and leaves the sheet's element list.
    ~TKXElement() override;

    // Why the input does not compile, in a sentence with the place, in the language shown.
    std::string DescribeCompileFailure(const TCompileFailure& failure) const override;
    // The element on a sheet not shown waits for its sheet (TSheet::ShowWaitingValues); one
    // that streams takes its data at every tick wherever it lies.
    bool WantsTick() const override;

    // Virtual operations after the destructor and the value operations of the core class.
    virtual void ResetValue();
    virtual void StreamStart() {}
    virtual void StreamStop() {}
    // While connected, a device went away (the panel waits for it) and came back.
    virtual void DeviceLost() {}
    virtual void DeviceBack() {}
    virtual void UpdateCaption() {}
    virtual void SourceChanged() {}
    virtual void PanelResize() {}
    // A remark of the element's own below the compile errors in its tooltip; empty for none.
    virtual QString TipNote() const { return {}; }
    // A copy of this element on the current sheet at 0, 0; base: none.
    virtual TKXElement* Clone() { return nullptr; }
    // The listing of the element's class; none for an element without a class.
    virtual TEEListing* GetListing();
    virtual void ShowCompileState();
    virtual void HideCompileState();
    virtual TColor GetBckGndColor() const { return FBckGndColor; }
    virtual void SetBckGndColor(TColor color);
    virtual void SetInitValue(double value);

    // Common accessors. Position and size values above 9000 are ignored, positions below
    // -100000 are taken as -100000, negative sizes and frame widths outside 0 to 100 are
    // ignored.
    int32_t GetLeft() const { return x(); }
    int32_t GetTop() const { return y(); }
    int32_t GetWidth() const { return width(); }
    int32_t GetHeight() const { return height(); }
    void SetLeft(int32_t value);
    void SetTop(int32_t value);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    const std::string& GetDenom() const { return FDenom; }
    void SetDenom(const std::string& name);
    const std::string& GetSource() const { return Source; }
    void SetSource(const std::string& source);
    TColor GetFrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor color);
    int32_t GetFrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int32_t width);
    double GetInitValue() const { return InitValue; }

    // The rows and keys every instrument shares, as declared properties; each group's keys
    // take the one place `place` of the section, in the order of its rows. DeclareBounds: the
    // "Position" and "Abmaße" rows, the "position" and "size" keys. DeclareFrame: the
    // "Rahmenfarbe" and "Rahmenbreite" rows, the "frameColor" and "framewidth" keys.
    // DeclareBackground: the "Hintergrundfarbe" row and the "bckGndColor" key. DeclarePosition
    // is the position alone, DeclareBackgroundAndFrame the background before the frame.
    static void DeclareBounds(TPropertyList& list, int place);
    static void DeclarePosition(TPropertyList& list, int place);
    static void DeclareBackground(TPropertyList& list, int place);
    static void DeclareFrame(TPropertyList& list, int place);
    static void DeclareBackgroundAndFrame(TPropertyList& list, int place);

    static TAccessor<int32_t> LeftAccess();
    static TAccessor<int32_t> TopAccess();
    static TAccessor<int32_t> WidthAccess();
    static TAccessor<int32_t> HeightAccess();
    static TAccessor<std::string> DenomAccess();
    static TAccessor<std::string> SourceAccess();
    static TAccessor<TColor> BckGndColorAccess();
    static TAccessor<TColor> FrameColorAccess();
    static TAccessor<int32_t> FrameWidthAccess();
    static TAccessor<double> InitValueAccess();

    // The class the element was created as (null for a plain element), and its section.
    const TElementClass* Class() const { return class_; }
    TFLSet* FileSet() const;

    TSheet* Sheet() const { return sheet_; }
    TKXElement* MainElement() const { return main_; }
    TEditComp* EditComp() const { return FEditComp; }
    // The frame colour drawn now: FrameColor, or the compile state while that is shown.
    TColor PenColor() const { return penColor_; }
    // A number that names this element within the run; never given twice.
    uint32_t Id() const { return id_; }
    // An element that undo rebuilds takes the number it had, so that the clipboard and the
    // edit history still find it.
    void RestoreId(uint32_t id) { id_ = id; }

    // Lets the image take the element's bounds and picture again, unless EditUpdateLock is
    // set or there is no image.
    void RefreshEditComp();
    bool EditUpdateLock = false;

    // What the tooltip calls this element's input: a source text of the context
    // "melvort::TKXElement" with InputNumber as its %1 ("Eingang Kanal %1"), so the tooltip
    // says it in the language shown (an InputNumber of 0: the title has no %1); none:
    // "Eingang", or "Ausgang" for an output.
    const char* InputTitle = nullptr;
    int InputNumber = 0;
    // Shows why the inputs of this element (its own and its sub-elements') do not compile as
    // the tooltip of the element and of its image, one line an input; the tooltip goes when
    // all compile. A sub-element passes this on to its main element.
    void UpdateErrorTip();
    // The red corner while an input does not compile (see TErrorCorner).
    void ShowErrorCorner(bool show);
    QWidget* ErrorCorner() const { return errorCorner_; }

  protected:
    // A change of language words the compile failure and the tooltip anew, from the fault
    // kept as a code, so no sentence of the former language stays behind.
    void changeEvent(QEvent* event) override;

    // An instrument, a main element on the current sheet: its input is of `inputKind` and it
    // starts at `size`. Its class is set by the class's create routine (RegisterInstrument),
    // once the instrument is built.
    TKXElement(TInputKind inputKind, QSize size);

    // For the instrument constructors, in their order after the size: the resize handler,
    // then the image.
    void SetClass(const TElementClass* elementClass) { class_ = elementClass; }
    void SetSize(int32_t width, int32_t height);
    void InstallResizeHandler() { resizeHandler_ = true; }
    void CreateEditComp();
    // Clone through the class's section: a new element of the class, every key copied, placed
    // at 0, 0 with its image refreshed.
    TKXElement* CloneByFileSet();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The background and the frame, as paintEvent draws them.
    void PaintFrame(QPainter& painter) const;

  private:
    void SetBounds(const QRect& bounds);
    friend class TEditComp;  // clears FEditComp when it goes first

    const TElementClass* class_ = nullptr;
    TSheet* sheet_ = nullptr;
    TKXElement* main_ = nullptr;
    TEditComp* FEditComp = nullptr;
    QWidget* errorCorner_ = nullptr;  // the red corner of an input that does not compile
    std::string FDenom;
    int32_t FFrameWidth = DefaultFrameWidth;
    TColor FFrameColor = DefaultFrameColor;
    TColor penColor_ = DefaultFrameColor;
    TColor FBckGndColor = DefaultBckGndColor;
    bool resizeHandler_ = false;
    uint32_t id_;
};

// Cuts a UTF-8 text to at most `maxChars` characters, never inside a character.
std::string CutToChars(std::string_view text, size_t maxChars);

// Operations on all elements of all sheets.
// Colours the frames by compile state and shows the elements hidden in run mode; only while
// the option is on, the terminal is not connected and edit mode is off.
void ShowCompileStateAll();
// Undoes ShowCompileStateAll, if compile states are shown.
void HideCompileStateAll();
// Shows or hides the main elements that are hidden in run mode.
void SetInRunElementsVisible(bool visible);
// ResetValue on every element ("Werte löschen").
void ResetAllValues();

}  // namespace melvort
