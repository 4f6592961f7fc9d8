#pragma once

#include <QScrollArea>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileObject.h"
#include "core/FontSpec.h"

namespace melvort {

class TEditPanel;
class TKXElement;
class TSheet;
class TSheetBckgnd;

// The scrolled page of a sheet: holds the elements and, above them, the edit overlay. Paints
// the run colour (the edit colour while the overlay is shown) and the background picture.
class TSheetContent : public QWidget {
    Q_OBJECT
  public:
    TSheetContent(TSheet& sheet);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TSheet& sheet_;
};

// One sheet: a scrollable page of elements. Its content grows to cover every element, so
// that elements placed beyond the visible area can be scrolled to. Created hidden; it is
// shown when it becomes the current sheet.
class TSheet : public QScrollArea, public TFileObject {
    Q_OBJECT
  public:
    // Height of the strip of sheet tabs below the sheets.
    static constexpr int TabStripSpace = 21;

    // Creates the sheet on `host` (the run page form) at 0, 0, full width, height less the
    // tab strip, and appends it to the sheet list.
    explicit TSheet(QWidget* host);
    // Frees the elements and leaves the sheet list.
    ~TSheet() override;

    // The page the elements lie on; its coordinates are the sheet coordinates.
    TSheetContent* Content() const { return content_; }
    TEditPanel* EditPanel() const { return FEditPanel; }
    TSheetBckgnd& Background() const { return *FBackground; }

    // The elements in z-order, first at the back, sub-elements included.
    std::vector<TKXElement*> Elements;
    bool Contains(const TKXElement* element) const;

    // A number that names this sheet within the run; never given twice. A sheet that undo
    // brings back takes its former number again.
    uint32_t Id() const { return id_; }
    void RestoreId(uint32_t id) { id_ = id; }

    // Frees every element that is not a sub-element, from the last to the first (a main
    // element frees its sub-elements), then empties the list.
    void Clear();

    // Shows what arrived for the elements while the sheet was hidden: the refresh tick leaves
    // them alone meanwhile (TKXElement::WantsTick), so a sheet about to be shown again is
    // brought up to date at once, before it is painted.
    void ShowWaitingValues();

    // Fits the content to the elements and the visible area: walks every element.
    void UpdateExtent();
    // A main element's bounds changed from `before` to `after`. The content grows at once
    // when needed; whether it may shrink is found by one walk at the next turn of the event
    // loop, and only when the element lay at the content's edge. So placing many elements
    // costs each of them the same, however many there are.
    void ElementBoundsChanged(const QRect& before, const QRect& after);
    // Places the sheet in its host: full width, height less the tab strip.
    void FitToHost();
    // Whether `area` (in sheet coordinates) lies wholly outside the scrolled-to part.
    //
    // Elements and images use it to drop the repaint Qt posts to every widget it shows
    // (QEvent::UpdateLater) when they lie outside. Showing a sheet shows all its elements and
    // images, and Qt handles each such repaint with a walk over the widget's siblings, so
    // thousands of them would cost time growing with the square of their number. A widget
    // outside has nothing to repaint; scrolling paints what comes into view.
    bool OutsideView(const QRect& area) const;

    // Accessors of the sheet's section (the tab caption is kept by the tab strip).
    std::string GetPicFile() const;
    void SetPicFile(const std::string& file);
    int32_t GetPicMode() const;
    void SetPicMode(int32_t mode);
    int32_t GetPicWidth() const;
    void SetPicWidth(int32_t width);
    int32_t GetPicHeight() const;
    void SetPicHeight(int32_t height);
    TColor GetBckColor() const;
    void SetBckColor(TColor color);
    TColor GetEditColor() const;
    void SetEditColor(TColor color);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class TKXElement;
    void RemoveElement(TKXElement* element);
    void ScheduleExtentUpdate();

    std::unique_ptr<TSheetBckgnd> FBackground;
    TSheetContent* content_;
    TEditPanel* FEditPanel;
    bool extentQueued_ = false;
    uint32_t id_;
};

// Sheet operations, wired by the application to the sheet tab strip.

// Creates the first sheet on the run page form, shows it, makes it current and sets
// ReuseFirstSheet.
TSheet* CreateFirstSheet();
// OnChange: the sheet at `activeIndex` becomes the current sheet.
void SheetChange(int activeIndex);
// OnAdd: a new, hidden sheet on the run page form.
TSheet* AddSheet();
// OnDelete: clears and frees the sheet at `index`.
void DeleteSheet(int index);
// OnMove: exchanges the sheets at `a` and `b` in the sheet list.
void MoveSheets(int a, int b);

// The sheet part of a new project: hides the current sheet, deletes the sheets from the last
// down to the second, clears the first, makes it current with a reset background, shows it
// and sets ReuseFirstSheet. The tab strip's ResetTabs is the caller's.
void ResetToFirstSheet();

// The mode switches of the edit and run pages. Entering edit mode shows the overlays,
// refreshes every image, focuses the current sheet and colours the run page and the selected
// tab with the edit colours; leaving it hides the overlays and unmarks.
void EnterEditMode();
void LeaveEditMode();

// The colour of the selected tab for the current sheet and mode.
TColor CurrentTabColor();

// Shows the current sheet's background in the property panel ("Hintergrund").
void ShowBackgroundListing();

}  // namespace melvort
