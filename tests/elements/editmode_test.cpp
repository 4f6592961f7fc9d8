// Edit mode driven through the overlay, the images, the keys and the element menu.
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include "ElementsFixture.h"
#include "elements/FreePlace.h"
#include "elements/TabLeiste.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// Drives the editing of a sheet with simulated mouse and key events and checks the elements,
// marks, menus and property panel that result. Gestures go to the image that stands for an element
// on the overlay: Press marks it, MoveBy drags it and Release ends the gesture, while the marks
// and the element of the menu are read from Ws->Edit. Grab must hold the image's position before a
// press that MoveBy follows, since the moves are counted from there. Keys go straight to the first
// sheet unless a test is about the focus. The base fixture gives each test a new workspace in edit
// mode.
class EditMode : public ElementsTest {
  protected:
    void SetUp() override {
        // Creates Ws, so it has to run before the counters are hooked to it.
        ElementsTest::SetUp();
        QObject::connect(Ws.get(), &Workspace::HideChannelList, [this] { ++ChannelListHidden; });
        Ws->SaveProject = [this] { ++Saves; };
    }

    void TearDown() override {
        // Run goes down with the window in the base class, so its menus are closed while it still
        // exists.
        Run->ElementMenu()->hide();
        Run->BackgroundMenu()->hide();
        ElementsTest::TearDown();
    }

    static TEditComp* Image(TKXElement* e) { return e->EditComp(); }

    void Press(TKXElement* e, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {}) {
        // The press point (10, 10) is the one MoveBy and Release count on.
        QTest::mousePress(Image(e), button, mods, QPoint(10, 10));
    }
    // Moves the pointer to (10 + dx, 10 + dy) of where the image was pressed.
    void MoveBy(TKXElement* e, int dx, int dy) {
        // QTest takes positions relative to the image, which itself follows the pointer, so its
        // movement so far is taken off again. Grabbed at (100, 20) and now at (120, 20), a MoveBy
        // of (40, 5) sends (30, 15), which is (150, 35) on the sheet. The offsets count from the
        // press, not from the last move.
        QTest::mouseMove(Image(e), Grab - Image(e)->pos() + QPoint(10 + dx, 10 + dy));
    }
    void Release(TKXElement* e, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Image(e), button, {}, QPoint(10, 10));
    }
    void Click(TKXElement* e, Qt::KeyboardModifiers mods = {}) {
        // Taken before the press, so a MoveBy after a click would count from the right place.
        Grab = Image(e)->pos();
        Press(e, Qt::LeftButton, mods);
        Release(e);
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        // Sent to the sheet whatever has the focus, so tests with Key do not need an active
        // window.
        QTest::keyClick(First, Qt::Key(key), mods);
    }

    std::vector<TKXElement*> MarkedElements() const {
        std::vector<TKXElement*> result;
        // The result keeps the order of marking, which the tests compare.
        for (TEditComp* image : Ws->Edit.Marked) {
            result.push_back(&image->Element);
        }
        return result;
    }

    QPoint Grab;
    int ChannelListHidden = 0;
    int Saves = 0;
};

TEST_F(EditMode, OverlayCoversTheSheetExactlyInEditMode) {
    AddDisplay();
    EXPECT_TRUE(First->EditPanel()->isVisible());
    EXPECT_EQ(First->EditPanel()->geometry(), First->Content()->rect());
    const QObjectList& children = First->Content()->children();
    // Qt stacks children in list order with the last one on top. The overlay has to be there to
    // get the mouse before the elements do.
    EXPECT_EQ(children.last(), First->EditPanel());
    LeaveEditMode();
    EXPECT_FALSE(First->EditPanel()->isVisible());
    EXPECT_EQ(Run->palette().color(QPalette::Window), ToQColor(TRunSheet::RunPageColor));
    EnterEditMode();
    EXPECT_TRUE(First->EditPanel()->isVisible());
    EXPECT_EQ(Run->palette().color(QPalette::Window), ToQColor(TRunSheet::EditPageColor));
}

TEST_F(EditMode, PressMarksCtrlAddsBackgroundUnmarks) {
    TKXNumericDisp* a = AddDisplay(20, 30);
    TKXNumericDisp* b = AddDisplay(20, 200);
    Click(a);
    EXPECT_EQ(MarkedElements(), std::vector<TKXElement*>{a});
    ASSERT_EQ(Ws->Edit.MarkFrames.size(), 1u);
    TMarkFrame* frame = Ws->Edit.MarkFrames[0];
    // The display is 200 x 50 at (20, 30); the frame reaches 3 pixels beyond it on each side: 20 -
    // 3 = 17 and 200 + 6 = 206.
    EXPECT_EQ(frame->geometry(), QRect(17, 27, 206, 56));
    // The mask leaves just the 3 pixel border: column 2 belongs to the frame, column 3 is already
    // open, so the frame does not cover the image.
    EXPECT_TRUE(frame->mask().contains(QPoint(2, 30)));
    EXPECT_FALSE(frame->mask().contains(QPoint(3, 30)));
    EXPECT_TRUE(frame->isVisible());

    Click(b);
    EXPECT_EQ(MarkedElements(), std::vector<TKXElement*>{b});
    Click(a, Qt::ControlModifier);
    EXPECT_EQ(MarkedElements(), (std::vector<TKXElement*>{b, a}));
    Click(a, Qt::ControlModifier);  // marked already
    // Ctrl on a marked element neither unmarks it nor marks it twice.
    EXPECT_EQ(Ws->Edit.MarkCount(), 2);

    // (500, 400) lies beside both displays, so the press hits the overlay itself.
    QTest::mousePress(First->EditPanel(), Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(Ws->Edit.MarkCount(), 0);
    EXPECT_TRUE(Ws->Edit.MarkFrames.empty());
    EXPECT_GT(ChannelListHidden, 0);
}

TEST_F(EditMode, ClickOpensThePanelOfTheOneMarkedElement) {
    TKXNumericDisp* a = AddDisplay(0, 0);
    TKXNumericDisp* b = AddDisplay(0, 100);
    // 4 pixels is still a click.
    Grab = Image(a)->pos();
    Press(a);
    MoveBy(a, 4, 4);
    Release(a);
    // Movement within the click tolerance must not shift the element, and the release still opens
    // the panel.
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    EXPECT_TRUE(Editor.IsPanelVisible());
    EXPECT_EQ(Editor.PanelObject(), a);

    // The panel edits one element, so a second mark closes it.
    Click(b, Qt::ControlModifier);
    EXPECT_FALSE(Editor.IsPanelVisible());
}

// Clicking a second element while the panel shows the first (perhaps while one of its fields
// is being edited) leaves the keyboard with the sheet, so Delete and the arrows act on it.
TEST_F(EditMode, MarkingGivesTheSheetTheKeyboardFocus) {
    // Qt gives the keyboard focus to a widget in the active window; without this focusWidget()
    // would be null.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    TKXNumericDisp* a = AddDisplay(0, 0);
    TKXNumericDisp* b = AddDisplay(0, 100);
    // The second round puts the focus into a field of the panel first, from where marking b has to
    // take it back.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        Click(a);
        ASSERT_EQ(Editor.PanelObject(), a);
        if (editing) {
            Editor.ShownListing()->Box->findChild<QLineEdit*>()->setFocus(Qt::MouseFocusReason);
        }
        Click(b);
        ASSERT_EQ(Editor.PanelObject(), b);
        EXPECT_EQ(QApplication::focusWidget(), First);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Sent to whatever has the focus, not to First, so this checks the way a typed key really
    // takes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(b->pos(), QPoint(10, 100));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(Elements(), std::vector<TKXElement*>{a});
}

TEST_F(EditMode, DraggingMovesEveryMarkedElement) {
    TKXNumericDisp* a = AddDisplay(10, 10);
    TKXNumericDisp* b = AddDisplay(10, 100);
    TKXNumericDisp* c = AddDisplay(300, 100);
    TKXNumericDisp* idle = AddDisplay(300, 300);
    Click(a);
    Click(b, Qt::ControlModifier);
    Grab = Image(c)->pos();
    // One gesture does both: Ctrl adds c as the third mark, and the same press starts the drag of
    // the three.
    Press(c, Qt::LeftButton, Qt::ControlModifier);
    MoveBy(c, 20, 0);
    // The frames are hidden during the drag and come back at their new places after the release.
    EXPECT_FALSE(Ws->Edit.MarkFrames[0]->isVisible());
    MoveBy(c, 40, 5);
    Release(c);
    // The two moves are not added up: the last one, (40, 5) from the press, decides, so (10, 10)
    // becomes (50, 15).
    EXPECT_EQ(a->pos(), QPoint(50, 15));
    EXPECT_EQ(b->pos(), QPoint(50, 105));
    EXPECT_EQ(c->pos(), QPoint(340, 105));
    EXPECT_EQ(idle->pos(), QPoint(300, 300));
    EXPECT_EQ(Image(c)->geometry(), c->geometry());
    // Frames are in the order of marking, so index 2 belongs to c.
    EXPECT_EQ(Ws->Edit.MarkFrames[2]->geometry(), c->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_TRUE(Ws->Edit.MarkFrames[2]->isVisible());
    EXPECT_FALSE(Editor.IsPanelVisible());
}

TEST_F(EditMode, ContentGrowsToElementsBeyondTheVisibleArea) {
    TKXNumericDisp* far = AddDisplay(1500, 900);
    // The right and bottom edges of the display: 1500 + 200 and 900 + 50.
    EXPECT_EQ(First->Content()->size(), QSize(1700, 950));
    EXPECT_EQ(First->EditPanel()->size(), QSize(1700, 950));
    delete far;
    // The page shrinks back once the pending events have run, and then to the visible area, not to
    // nothing.
    QApplication::processEvents();
    EXPECT_EQ(First->Content()->size(), First->viewport()->size());
}

struct ArrowCase {
    int key;
    int start;
    std::vector<int> steps;
};

TEST_F(EditMode, ArrowsMoveToTheTenPixelGrid) {
    // An arrow goes to the next multiple of ten, not ten pixels on: from 23, left gives 20 and
    // right 30. Zero is the lower limit, so a further left stays there, and from -5 even the left
    // arrow leads up to 0.
    const ArrowCase cases[] = {
        {Qt::Key_Left, 23, {20, 10, 0, 0}},
        {Qt::Key_Right, 23, {30, 40}},
        {Qt::Key_Up, 23, {20, 10, 0, 0}},
        {Qt::Key_Down, 20, {30}},
        {Qt::Key_Left, -5, {0}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The start serves as x and y alike, so one table covers both directions.
        TKXNumericDisp* d = AddDisplay(c.start, c.start);
        Click(d);
        for (int expected : c.steps) {
            Key(c.key);
            const int moved = (c.key == Qt::Key_Left || c.key == Qt::Key_Right) ? d->x() : d->y();
            EXPECT_EQ(moved, expected);
            EXPECT_EQ(Image(d)->geometry(), d->geometry());
        }
        // A plain click leaves one mark, so frame 0 is the one of this round's display.
        EXPECT_EQ(Ws->Edit.MarkFrames[0]->geometry(), d->geometry().adjusted(-3, -3, 3, 3));
        // Removed so that the next round starts with an empty sheet.
        delete d;
    }
}

TEST_F(EditMode, DeleteKeyDeletesTheMarkedElements) {
    TKXNumericDisp* a = AddDisplay(0, 0);
    TKXNumericDisp* b = AddDisplay(0, 100);
    TKXNumericDisp* c = AddDisplay(0, 200);
    Click(a);
    Click(c, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Elements(), std::vector<TKXElement*>{b});
    EXPECT_EQ(Ws->Edit.MarkCount(), 0);
    // The images of the deleted elements leave the overlay too; the one of b remains.
    EXPECT_EQ(First->EditPanel()->EditComponentsList.size(), 1u);
}

TEST_F(EditMode, KeysAreConsumedWhileSomethingIsMarked) {
    TKXNumericDisp* d = AddDisplay();
    Click(d);
    Key(Qt::Key_S, Qt::ControlModifier);
    // With an element marked, edit mode takes the key and the save shortcut does not get through.
    EXPECT_EQ(Saves, 0);
    // A press on the empty overlay unmarks, which frees the keys again.
    QTest::mousePress(First->EditPanel(), Qt::LeftButton, {}, QPoint(500, 400));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, 1);
    // Also outside edit mode.
    LeaveEditMode();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, 2);
}

// While the tab rename field has the focus, typing goes to it even with an element marked:
// letters, Return to finish, Delete and the arrows to edit the text.
TEST_F(EditMode, TextFieldsTakeTheirKeysWhileSomethingIsMarked) {
    auto* strip = new TTabLeiste;
    Run->SetTabStrip(strip);
    TKXNumericDisp* d = AddDisplay(20, 20);
    Click(d);
    // Puts an element on the clipboard, so a Ctrl+V that slipped from the field to the sheet would
    // show as a second element.
    CopyElement(*d);
    ASSERT_EQ(Ws->Edit.MarkCount(), 1);
    strip->SetMenuTab(0);
    strip->RenameTab();
    QLineEdit* field = strip->RenameEdit();
    ASSERT_TRUE(field->isVisible());
    QTest::keyClicks(field, "Kessel");
    // Puts the cursor before the last letter, so Delete turns Kessel into Kesse. Had the sheet
    // taken these two keys, the display would have moved or gone.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(strip->GetCaption(0), "Kesse");
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(Elements(), std::vector<TKXElement*>{d});
    EXPECT_EQ(d->pos(), QPoint(20, 20));
    EXPECT_EQ(Ws->Edit.MarkCount(), 1);
    // Keys for the sheet still reach edit mode.
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Elements().empty());
}

TEST_F(EditMode, CtrlVWithNothingMarkedPastesOnce) {
    TKXNumericDisp* d = AddDisplay(50, 50);
    Click(d);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(ClipboardHoldsElement());
    // Unmarks the original. The clipboard must outlast this, as the paste below depends on it.
    QTest::mousePress(First->EditPanel(), Qt::LeftButton, {}, QPoint(500, 400));
    ASSERT_TRUE(ClipboardHoldsElement());
    // The unused key travels up to the form; it must not paste a second time on the way.
    Key(Qt::Key_V, Qt::ControlModifier);
    // The original and one copy; a second paste on the way up would make three.
    ASSERT_EQ(Elements().size(), 2u);
    // The copy lies beside the original, not on it.
    EXPECT_FALSE(Elements()[1]->geometry().intersects(d->geometry()));
}

TEST_F(EditMode, CtrlCWithNothingMarkedCopiesNothing) {
    // A new display from AddDisplay is not marked, so there is nothing to copy.
    AddDisplay();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(ClipboardHoldsElement());
}

TEST_F(EditMode, RightClickOpensTheElementMenuForThatElementOnly) {
    TKXNumericDisp* a = AddDisplay(0, 0);
    TKXNumericDisp* b = AddDisplay(0, 100);
    Click(a);
    Grab = Image(b)->pos();
    // The right press replaces the mark on a, so the menu acts on the element under the pointer
    // and not on the one marked before.
    Press(b, Qt::RightButton);
    Release(b, Qt::RightButton);
    EXPECT_TRUE(Run->ElementMenu()->isVisible());
    EXPECT_EQ(Ws->Edit.PopupImage, Image(b));
    EXPECT_EQ(MarkedElements(), std::vector<TKXElement*>{b});
    // The menu entry works on PopupImage, so b goes and a stays.
    Run->MenuItem_Del->trigger();
    EXPECT_EQ(Elements(), std::vector<TKXElement*>{a});
    // The image is gone with its element, so the pointer to it has to be cleared.
    EXPECT_EQ(Ws->Edit.PopupImage, nullptr);
}

TEST_F(EditMode, RightDragOpensNoMenuAndMovesNothing) {
    TKXNumericDisp* a = AddDisplay(0, 0);
    Grab = Image(a)->pos();
    Press(a, Qt::RightButton);
    // 30 pixels are past what still counts as a click, so the release does not open the menu.
    // Moving elements is left to the left button.
    MoveBy(a, 30, 0);
    Release(a, Qt::RightButton);
    EXPECT_FALSE(Run->ElementMenu()->isVisible());
    EXPECT_EQ(a->pos(), QPoint(0, 0));
}

TEST_F(EditMode, RightReleaseOnTheBackgroundOpensThePasteMenu) {
    QTest::mousePress(First->EditPanel(), Qt::RightButton, {}, QPoint(300, 300));
    // The menu opens on the release, so the press alone would not be enough here.
    QTest::mouseRelease(First->EditPanel(), Qt::RightButton, {}, QPoint(300, 300));
    EXPECT_TRUE(Run->BackgroundMenu()->isVisible());
    EXPECT_EQ(Run->MenuItem_Paste1->text(), QStringLiteral("Einfügen"));
}

TEST_F(EditMode, ToFrontAndToBackReorderTheListAndTheStacking) {
    TKXNumericDisp* a = AddDisplay(0, 0);
    TKXNumericDisp* b = AddDisplay(10, 10);
    TKXNumericDisp* c = AddDisplay(20, 20);
    // The index among the parent's children is the stacking order; a higher one lies further in
    // front.
    auto stackIndex = [](QWidget* w) { return w->parentWidget()->children().indexOf(w); };

    Grab = Image(a)->pos();
    Press(a, Qt::RightButton);
    Release(a, Qt::RightButton);
    Run->MenuItem_ToFront->trigger();
    EXPECT_EQ(Elements(), (std::vector<TKXElement*>{b, c, a}));
    EXPECT_GT(stackIndex(a), stackIndex(c));
    // The images are restacked with their elements, so where two overlap the pointer finds the
    // image of the element that is seen in front.
    EXPECT_GT(stackIndex(Image(a)), stackIndex(Image(c)));
    // Raising an element must leave it below the overlay, or it would take the mouse itself.
    EXPECT_GT(stackIndex(First->EditPanel()), stackIndex(a));

    Grab = Image(c)->pos();
    Press(c, Qt::RightButton);
    Release(c, Qt::RightButton);
    Run->MenuItem_ToBack->trigger();
    // Before this the order was b, c, a. Moving c to the back leaves the other two in their order.
    EXPECT_EQ(Elements(), (std::vector<TKXElement*>{c, b, a}));
    EXPECT_LT(stackIndex(c), stackIndex(b));
    EXPECT_LT(stackIndex(Image(c)), stackIndex(Image(b)));
    EXPECT_GT(stackIndex(First->EditPanel()), stackIndex(a));
}

TEST_F(EditMode, ImagesShowTheElementAndFollowItsSetters) {
    TKXNumericDisp* d = AddDisplay();
    d->SetBckGndColor(Rgb(255, 0, 0));
    // The middle of the 200 x 50 display. The setter alone has renewed the picture.
    EXPECT_EQ(Image(d)->Picture().toImage().pixelColor(100, 25), QColor(255, 0, 0));
    // With the lock set, setters change the element but not its picture, which is why the old red
    // is still expected below.
    d->EditUpdateLock = true;
    d->SetBckGndColor(Rgb(0, 255, 0));
    EXPECT_EQ(Image(d)->Picture().toImage().pixelColor(100, 25), QColor(255, 0, 0));
    d->EditUpdateLock = false;
    // Lifting the lock does not catch up by itself in this sequence; the refresh brings in the
    // colour set meanwhile.
    d->RefreshEditComp();
    EXPECT_EQ(Image(d)->Picture().toImage().pixelColor(100, 25), QColor(0, 255, 0));
}

// An element that counts how often it paints itself.
class TPaintCounter : public TKXElement {
  public:
    // The tests make this element with plain new, so it sets its size and creates its image
    // itself.
    TPaintCounter() {
        SetSize(60, 40);
        CreateEditComp();
    }
    int Painted = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++Painted;
        TKXElement::paintEvent(event);
    }
};

// The overlay and the images are see-through: painting the edit page paints each element
// once, itself, however often its image was refreshed before; so does the run page.
TEST_F(EditMode, EditPagePaintsEachElementOnce) {
    auto* e = new TPaintCounter();
    e->SetLeft(10);
    // Lets the paints caused by creating and moving the element happen before the count starts at
    // zero.
    QApplication::processEvents();
    e->Painted = 0;
    e->RefreshEditComp();
    First->EditPanel()->repaint();
    // The refresh above is within the count, so it must not paint the element: the one paint is
    // that of the page.
    EXPECT_EQ(e->Painted, 1);
    LeaveEditMode();
    e->Painted = 0;
    First->Content()->repaint();
    EXPECT_EQ(e->Painted, 1);
}

// The colour of the sheet's page at `at` (sheet coordinates), as the window shows it.
QColor PageColour(TSheet* sheet, QPoint at) {
    // The grab draws the page with its children, so the pixel has the colour of whatever is in
    // front there.
    return sheet->Content()->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// The page shows the element itself while its image lies on it. Dragged away, the image
// shows a picture of the element and the element leaves its old place until it takes the
// new one.
TEST_F(EditMode, DraggedImageCarriesThePictureAndTheElementLeavesItsPlace) {
    TKXNumericDisp* below = AddDisplay(0, 0);
    // The display covers x 100 to 299 and y 20 to 69. Point (150, 40) lies on both displays, (280,
    // 40) on this one alone, so once it has left they show blue and the page colour.
    TKXNumericDisp* d = AddDisplay(100, 20);
    below->SetBckGndColor(Rgb(0, 0, 255));
    d->SetBckGndColor(Rgb(255, 0, 0));
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    const QColor edit = ToQColor(First->Background().EditColor);
    EXPECT_EQ(PageColour(First, QPoint(150, 40)), red);
    EXPECT_FALSE(Image(d)->Carrying());

    Grab = Image(d)->pos();
    Press(d);
    MoveBy(d, 200, 100);
    EXPECT_TRUE(Image(d)->Carrying());
    // The element is hidden while its image carries the picture, otherwise it would be seen in two
    // places.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Image(d)->grab().toImage().pixelColor(50, 20), red);
    // The old place shows what lies below the element.
    EXPECT_EQ(PageColour(First, QPoint(150, 40)), blue);
    EXPECT_EQ(PageColour(First, QPoint(280, 40)), edit);

    Release(d);
    EXPECT_FALSE(Image(d)->Carrying());
    EXPECT_TRUE(d->isVisible());
    // The element takes the place of its image at the release: (100, 20) plus (200, 100).
    EXPECT_EQ(d->pos(), QPoint(300, 120));
    EXPECT_EQ(PageColour(First, QPoint(350, 140)), red);
    EXPECT_EQ(PageColour(First, QPoint(280, 40)), edit);
}

// Leaving edit mode in the middle of a drag gives every element back its place and shows it;
// an element that was hidden stays hidden.
TEST_F(EditMode, DragCutShortShowsTheElementsAgain) {
    TKXNumericDisp* d = AddDisplay(100, 20);
    TKXNumericDisp* hidden = AddDisplay(100, 200);
    hidden->hide();
    // A hidden element can still be marked, since the click goes to its image.
    Click(hidden);
    Grab = Image(d)->pos();
    // Ctrl keeps the hidden one marked, so the drag carries both.
    Press(d, Qt::LeftButton, Qt::ControlModifier);
    MoveBy(d, 50, 50);
    ASSERT_TRUE(Image(d)->Carrying());
    ASSERT_TRUE(Image(hidden)->Carrying());
    // No release comes first: leaving edit mode has to end the drag itself.
    LeaveEditMode();
    EXPECT_TRUE(d->isVisible());
    // Ending the drag restores the visibility from before it and does not simply show what was
    // carried.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(Image(d)->Carrying());
    EXPECT_EQ(Image(d)->geometry(), d->geometry());
    // A drag cut short is dropped, so the element stands where it was and not at (150, 70).
    EXPECT_EQ(d->pos(), QPoint(100, 20));
}

TEST_F(EditMode, AtMostOneHundredElementsAreMarked) {
    for (int i = 0; i < 101; ++i) {
        // MarkElement adds to the marks here without unmarking the others. The 101st call must
        // change neither the marks nor the frames.
        MarkElement(AddDisplay(i, 0)->EditComp());
    }
    EXPECT_EQ(Ws->Edit.MarkCount(), TEditState::MaxMarks);
    EXPECT_EQ(Ws->Edit.MarkFrames.size(), 100u);
}

TEST_F(EditMode, LeavingEditModeUnmarks) {
    TKXNumericDisp* d = AddDisplay();
    Click(d);
    LeaveEditMode();
    // Marks belong to edit mode, and their frames must not stay behind on the run page.
    EXPECT_EQ(Ws->Edit.MarkCount(), 0);
    EXPECT_TRUE(Ws->Edit.MarkFrames.empty());
}

// --- Where new and pasted elements go, and the panel that follows the marked element

// The position row of the shown panel: its two texts.
std::pair<QString, QString> PanelPosition() {
    for (TEEEintrag* row : WS().Panel.ShownListing()->Entries) {
        // The panel mixes rows of several kinds; the cast picks the pairs of numbers and the title
        // the right one. Without such a row the texts are empty, which matches no position.
        auto* pair = dynamic_cast<TEEEIntPaar*>(row);
        if (pair != nullptr && pair->Title == QStringLiteral("Position")) {
            return {pair->FirstEdit->text(), pair->SecondEdit->text()};
        }
    }
    return {};
}

std::pair<QString, QString> Texts(const QPoint& p) {
    return {QString::number(p.x()), QString::number(p.y())};
}

TEST(FreePlace, FirstFreeGridPlaceInViewElseACornerOfItsOwn) {
    // The cases place a 100 x 50 element on the ten pixel grid with ten pixels to its neighbours,
    // the topmost place first and then the leftmost. In the hole between others it takes 110 to
    // 210, as the neighbour starts at 220. Below a neighbour 40 high it may start at 50.
    const QSize size(100, 50);
    struct Case {
        const char* name;
        // The visible part in sheet coordinates. Its corner is rounded up to the grid to stay in
        // view: (105, 203) gives (110, 210).
        QRect visible;
        std::vector<QRect> taken;
        QPoint expected;
    } cases[] = {
        {"empty sheet", {0, 0, 800, 500}, {}, {0, 0}},
        {"scrolled: on the grid inside the view", {105, 203, 800, 500}, {}, {110, 210}},
        {"beside an element, with a gap", {0, 0, 800, 500}, {{0, 0, 100, 50}}, {110, 0}},
        {"below the shorter neighbour when the row is full",
         {0, 0, 300, 500},
         {{0, 0, 100, 50}, {150, 0, 150, 40}},
         {110, 50}},
        {"the next row when the row is full", {0, 0, 300, 500}, {{0, 0, 300, 50}}, {0, 60}},
        {"in a hole between others",
         {0, 0, 800, 500},
         {{0, 0, 100, 50}, {220, 0, 100, 50}},
         {110, 0}},
        {"elements outside the view do not count",
         {0, 400, 800, 500},
         {{0, 0, 800, 390}},
         {0, 400}},
        {"full view: a corner nobody has",
         {0, 0, 200, 100},
         {{0, 0, 200, 100}, {20, 20, 50, 50}},
         {20, 0}},
        {"view smaller than the element", {0, 0, 50, 20}, {}, {0, 0}},
        {"view smaller, its corner taken: down the diagonal",
         {0, 0, 50, 20},
         {{0, 0, 100, 50}, {20, 20, 100, 50}},
         {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a free place overlapping is accepted, and just the corners must differ: with (0,
        // 0) and (20, 20) taken, the full view gives (20, 0).
        EXPECT_EQ(FreePlace(c.visible, size, c.taken), c.expected);
    }
}

// The element a new one is placed like the add button places it.
TKXNumericDisp* AddPlaced(Workspace& ws) {
    TKXElement* e = ws.Classes.Find(TKXNumericDisp::SectionName)->ElemCreate();
    // This chooses the place and also marks the element, which AddDisplay does not do.
    PlaceNewElement(*e);
    return static_cast<TKXNumericDisp*>(e);
}

TEST_F(EditMode, NewElementsGoToFreePlacesInViewInFrontAndMarked) {
    // Fills the corner that an empty sheet would give to the new element.
    TKXNumericDisp* big = AddDisplay(0, 0);
    big->SetWidth(300);
    big->SetHeight(200);
    TKXNumericDisp* added = AddPlaced(*Ws);
    // The sheet is not scrolled yet, so the view starts at the page's origin.
    const QRect view(QPoint(0, 0), First->viewport()->size());
    EXPECT_TRUE(view.contains(added->geometry()));
    EXPECT_FALSE(added->geometry().intersects(big->geometry()));
    EXPECT_EQ(MarkedElements(), std::vector<TKXElement*>{added});
    EXPECT_EQ(Editor.PanelObject(), added);
    EXPECT_EQ(PanelPosition(), Texts(added->pos()));
    // In front: last in the list, and the top widget at its place on the sheet.
    EXPECT_EQ(Elements().back(), added);
    EXPECT_EQ(
        First->Content()->children().indexOf(added) > First->Content()->children().indexOf(big),
        true);

    // Scrolled down, the next one lands in what the user sees.
    TKXNumericDisp* far = AddDisplay(0, 2000);
    // The scroll range follows the larger page with the pending events. Qt limits setValue to the
    // range, so without them the sheet would not scroll far enough.
    QApplication::processEvents();
    First->verticalScrollBar()->setValue(1500);
    // The view's corner in page coordinates, the ones in which the elements lie.
    const QRect scrolled(First->Content()->mapFrom(First->viewport(), QPoint(0, 0)),
                         First->viewport()->size());
    ASSERT_GT(scrolled.top(), 0);
    TKXNumericDisp* second = AddPlaced(*Ws);
    EXPECT_TRUE(scrolled.contains(second->geometry()));
    for (TKXElement* other : {static_cast<TKXElement*>(big), static_cast<TKXElement*>(added),
                              static_cast<TKXElement*>(far)}) {
        EXPECT_FALSE(second->geometry().intersects(other->geometry()));
    }
}

// Each paste gives a copy of its own place, so a second paste is seen.
TEST_F(EditMode, PastingAgainNeverStacksTwoCopies) {
    TKXNumericDisp* original = AddDisplay(0, 0);
    Click(original);
    Key(Qt::Key_C, Qt::ControlModifier);
    std::vector<TKXElement*> copies;
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_V, Qt::ControlModifier);
        // The original, the copies so far and the new one. Pasting must also work while the last
        // copy is marked, as it is from the second round on.
        ASSERT_EQ(Elements().size(), 2u + copies.size());
        copies.push_back(Elements().back());
        EXPECT_EQ(MarkedElements(), std::vector<TKXElement*>{copies.back()});
        EXPECT_EQ(Editor.PanelObject(), copies.back());
    }
    std::vector<TKXElement*> all = copies;
    all.push_back(original);
    // Compares each pair once, the original included.
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry())) << i << ", " << j;
        }
    }
}

// A full view still gives every copy a corner of its own.
TEST_F(EditMode, PastingIntoAFullViewStacksNoCopies) {
    TKXNumericDisp* original = AddDisplay(0, 0);
    // The original now covers the view, so no free place is left and the copies have to overlap
    // it. That is why positions are compared below and not areas.
    original->SetWidth(First->viewport()->width());
    original->SetHeight(First->viewport()->height());
    Click(original);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_NE(Elements()[1]->pos(), Elements()[0]->pos());
    EXPECT_NE(Elements()[2]->pos(), Elements()[1]->pos());
    EXPECT_NE(Elements()[2]->pos(), Elements()[0]->pos());
}

// The panel shows the marked element's place after the arrows and after a drag, so leaving
// its X field with Tab writes back the place the element has, not an old one.
TEST_F(EditMode, ThePanelFollowsArrowsAndDrags) {
    // Moving the focus into a field and out of it with Tab needs an active window.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    TKXNumericDisp* d = AddDisplay(20, 20);
    Click(d);
    ASSERT_EQ(PanelPosition(), Texts({20, 20}));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(d->pos(), QPoint(30, 30));
    // Both fields must follow: one step right and one step down from (20, 20).
    EXPECT_EQ(PanelPosition(), Texts({30, 30}));

    Grab = Image(d)->pos();
    Press(d);
    MoveBy(d, 40, 0);
    Release(d);
    EXPECT_EQ(d->pos(), QPoint(70, 30));
    // A drag with one mark leaves the panel open, unlike one with several.
    EXPECT_TRUE(Editor.IsPanelVisible());
    EXPECT_EQ(PanelPosition(), Texts({70, 30}));

    // Focus X and leave it with Tab: nothing moves back.
    TEEEIntPaar* position = nullptr;
    for (TEEEintrag* row : Editor.ShownListing()->Entries) {
        if (auto* pair = dynamic_cast<TEEEIntPaar*>(row); pair && pair->Title == "Position") {
            position = pair;
        }
    }
    ASSERT_NE(position, nullptr);
    position->FirstEdit->setFocus(Qt::MouseFocusReason);
    // Leaving the field writes its text to the element. A stale 20 in it would send the display
    // back from 70.
    QTest::keyClick(position->FirstEdit, Qt::Key_Tab);
    EXPECT_EQ(d->pos(), QPoint(70, 30));
}

}  // namespace
}  // namespace melvort::testing
