#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <vector>

namespace melvort {

class TKXElement;
class TSheet;
class TSheetBckgnd;
class TEditComp;

// Edit mode: every sheet has an overlay (TEditPanel) that covers it while edit mode is on;
// on it each element is represented by an image (TEditComp). All mouse handling of edit
// mode happens on the overlay and the images; element positions are written back from the
// images. The overlay and the images are see-through: the elements below paint themselves,
// on the sheet's edit colour. Only an image moved away from its element shows a picture.

// A marking frame: a 3-pixel ring around a marked image, a child of the current sheet.
class TMarkFrame : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Ring = 3;
    explicit TMarkFrame(QWidget* parent);
    // Places the frame 3 pixels outside `image`, shows it and rebuilds its ring shape.
    void Surround(const QRect& image);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The globals of edit mode.
struct TEditState {
    static constexpr int MaxMarks = 100;

    bool EditMode = false;
    // The images of the marked elements in marking order, and one frame for each.
    std::vector<TEditComp*> Marked;
    std::vector<TMarkFrame*> MarkFrames;
    // The image on which the element menu was opened.
    TEditComp* PopupImage = nullptr;
    bool LeftPending = false;
    bool RightPending = false;
    bool Dragging = false;
    // Sheet coordinates where the drag started or was last applied.
    QPoint DragOrigin;

    int MarkCount() const { return static_cast<int>(Marked.size()); }
};

// The overlay of one sheet. It fills the sheet's content and takes the mouse; it paints
// nothing (the content paints the edit colour and the background picture below it).
class TEditPanel : public QWidget {
    Q_OBJECT
  public:
    TEditPanel(TSheet& sheet, QWidget* parent);
    ~TEditPanel() override;

    TSheet& Sheet;
    TSheetBckgnd& Background;
    // One image per element of the sheet, sub-elements excepted.
    std::vector<TEditComp*> EditComponentsList;

    // Refreshes every image.
    void RefreshImages();
    // Brings the overlay to the front, and the marking frames above it.
    void BringToFront();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The image of one element on its sheet's overlay, at the element's bounds. It takes the
// mouse for the element and is see-through while it lies on its element. Moved away (dragged,
// or moved by the arrows until the element follows), it carries a picture of the element,
// and the element hides until the image takes the element's bounds again. So pictures are
// taken only of moved elements, never while the page is painted.
class TEditComp : public QWidget {
    Q_OBJECT
  public:
    // Creates the image on the overlay of the element's sheet and brings the overlay to the
    // front.
    explicit TEditComp(TKXElement& element);
    ~TEditComp() override;

    TKXElement& Element;

    // Takes the element's bounds again (the element shows itself there) and lets the
    // picture go stale.
    void Refresh();
    // The picture of the element as it looks now (rendered when it went stale).
    const QPixmap& Picture();
    // Whether the image lies away from its element and shows the picture.
    bool Carrying() const { return carrying_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Carry();
    void PutDown();

    TEditPanel* panel_;
    QPixmap picture_;
    bool stale_ = true;
    bool carrying_ = false;
    // The element was shown when the image began to carry it, and is shown again after.
    bool hidElement_ = false;
};

// Turns edit mode on (overlays shown and in front) or off (overlays hidden, all unmarked).
// Nothing happens when it already has that value.
void SetEditMode(bool on);
// Refreshes the images of every sheet.
void RefreshAllImages();

// Marks an image: nothing if 100 are marked or it is marked already.
void MarkElement(TEditComp* image);
bool IsMarked(const TEditComp* image);
void UnmarkAll();
// Places every marking frame around its image again and shows it.
void UpdateMarks();
// Hides the property panel, then deletes the elements of all marked images.
void DeleteMarkedElements();

// A new or pasted element on the current sheet goes to a free place in the visible part of
// the sheet and in front of the others; in edit mode it is marked alone and its property
// panel opens.
void PlaceNewElement(TKXElement& element);

// Key handling of edit mode (arrows, Delete, Ctrl+C, Ctrl+V). Returns true when the key is
// consumed, which is whenever an element is marked.
bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);

// The actions of the element menu and of the background menu.
void MenuToFront();
void MenuToBack();
void MenuCopy();
void MenuPaste();
void MenuDelete();

// Grid step of the arrow keys: one step of 10 pixels left (or up) and right (or down).
// Division truncates toward zero, so 0 stays 0 when moving left.
int GridStepDown(int v);
int GridStepUp(int v);

}  // namespace melvort
