// The panel: binding a listing to objects, showing and hiding, stacking rows.
#include <QScrollArea>
#include <QScrollBar>

#include "PanelFixture.h"
#include "properties/QtConvert.h"

namespace melvort::test {
namespace {

// Checks how one panel binds listings to objects. ShowListing makes a listing and an object
// current, loads the rows and hides the listing shown before; rows belong to the listing and are
// reused for each object, so a pending edit has to be applied before the object changes. The other
// tests cover the scroll position, the stacking of rows with and without hidden ones, and what is
// left after Reset or after the form is deleted.
TEST_F(PropertyPanelTest, OneListingServesEveryObjectOfTheClass) {
    A.Name = "Anna";
    B.Name = "Bert";
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Name->Edit->text(), "Anna");

    Editor.ShowListing(Listing, &B);
    EXPECT_EQ(Rows.Name->Edit->text(), "Bert");
    EXPECT_EQ(Editor.PanelObject(), &B);
    Enter(Rows.Name->Edit, "Clara");
    EXPECT_EQ(B.Name, "Clara");
    EXPECT_EQ(A.Name, "Anna");
}

TEST_F(PropertyPanelTest, ShowingAnotherListingHidesTheFirstBox) {
    // Both listings belong to the same panel, and their boxes share the form's area, so only one
    // may be visible at a time.
    auto* other = new TEEListing(Editor);
    new TEEETitel(*other, "Andere");
    Editor.ShowListing(Listing, &A);
    EXPECT_TRUE(Listing->Box->isVisible());

    Editor.ShowListing(other, &B);
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_TRUE(other->Box->isVisible());
    EXPECT_EQ(Editor.ShownListing(), other);
    EXPECT_TRUE(Editor.IsPanelVisible());
}

TEST_F(PropertyPanelTest, ShowingNoListingLeavesThePanelEmptyWithAMessage) {
    Editor.ShowListing(Listing, &A);
    // The object passed along is dropped as well: without a listing no row could show B, and
    // PanelObject must not claim otherwise.
    Editor.ShowListing(nullptr, &B);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?");
    // The panel itself stays open and empty, with only the old box hidden, so rows of A do not
    // remain on screen for B.
    EXPECT_FALSE(Panel->isHidden());
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_EQ(Editor.PanelObject(), nullptr);
    EXPECT_EQ(Editor.ShownListing(), nullptr);
}

TEST_F(PropertyPanelTest, ListingsStartHiddenAndFillTheForm) {
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_EQ(Listing->Box->parentWidget(), Form);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    EXPECT_EQ(Listing->Box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Listing->Content()->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    // The first resize happens while the box is hidden and the second while it is shown; the box
    // has to match the form in both cases.
    Form->resize(400, 300);
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    Form->resize(400, 200);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    // More rows than the form shows: the box scrolls vertically.
    EXPECT_GT(Listing->Box->verticalScrollBar()->maximum(), 0);
}

// A field still being edited applies its text before the panel hides or changes object,
// whether the window is active (the focus moves) or not (the field is told directly).
TEST_F(PropertyPanelTest, FieldBeingEditedAppliesBeforeThePanelLetsGo) {
    Editor.ShowListing(Listing, &A);
    Retype(Rows.Name->Edit, "Neu");
    // Retyping alone does not apply anything, so the value found after HidePanel comes from the
    // hiding.
    EXPECT_EQ(A.Name, "");
    Editor.HidePanel();
    EXPECT_EQ(A.Name, "Neu");
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_FALSE(Editor.IsPanelVisible());

    Editor.ShowListing(Listing, &A);
    Retype(Rows.Captions[1]->Edit, "Zwei");
    // The order matters here: the text must go to A, with index 1, before the rows are bound to B.
    // Done the other way round, "Zwei" would be written to B or overwritten by loading.
    Editor.ShowListing(Listing, &B);
    EXPECT_EQ(A.Captions[1], "Zwei");
    EXPECT_EQ(B.Captions[1], "");
    EXPECT_EQ(Rows.Captions[1]->Edit->text(), "");

    Retype(Rows.Name->Edit, "Bert");
    QWidget other;
    other.show();
    // Another window now takes the activation, and the edit loses the keyboard without the user
    // having left the field.
    Activate(&other);
    EXPECT_EQ(B.Name, "");  // leaving the window is not the end of the editing
    Editor.HidePanel();
    EXPECT_EQ(B.Name, "Bert");
}

TEST_F(PropertyPanelTest, FocusMovingToAnotherFieldApplies) {
    Editor.ShowListing(Listing, &A);
    Retype(Rows.Name->Edit, "Anna");
    // A move by the Tab key ends the editing, in contrast to the change of window in the test
    // above.
    Rows.Count->Edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(A.Name, "Anna");
}

// A listing opened for another object starts at its top, so that a click lands on the row the
// user sees there; showing the same object again keeps the place.
TEST_F(PropertyPanelTest, AnotherObjectShowsTheListingFromItsTop) {
    Editor.ShowListing(Listing, &A);
    QScrollBar* bar = Listing->Box->verticalScrollBar();
    // Without room to scroll, top and bottom would be the same value, and the checks below would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(bar->value(), bar->maximum());
    Editor.ShowListing(Listing, &B);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    // Hiding in between makes no difference: A follows B, so the listing starts at its top again.
    Editor.HidePanel();
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PropertyPanelTest, ReloadValuesOnlyWhileVisible) {
    Editor.ShowListing(Listing, &A);
    A.Name = "Anders";
    A.Count = 7;
    Editor.ReloadValues();
    EXPECT_EQ(Rows.Name->Edit->text(), "Anders");
    EXPECT_EQ(Rows.Count->Edit->text(), "7");

    Editor.HidePanel();
    A.Name = "Später";
    Editor.ReloadValues();
    // A hidden panel is not refreshed, so the edit still holds the text of the last reload.
    EXPECT_EQ(Rows.Name->Edit->text(), "Anders");
}

// Each new row is placed at the bottom of the one before: a title of 40 and a line of 1 put the
// name row at 41. NextTop is where a further row would start, one below the last line.
TEST_F(PropertyPanelTest, RowsStackInBuildingOrder) {
    EXPECT_EQ(Rows.Title->geometry(), QRect(0, 0, 380, 40));
    EXPECT_EQ(Rows.Line->geometry(), QRect(0, 40, 380, 1));
    EXPECT_EQ(Rows.Name->geometry(), QRect(0, 41, 380, 40));
    EXPECT_EQ(Rows.Help->geometry(), QRect(0, Rows.Captions[2]->y() + 40, 380, 80));
    EXPECT_EQ(Rows.LastLine->y(), Rows.Help->y() + 80);
    EXPECT_EQ(Listing->NextTop(), Rows.LastLine->y() + 1);
    EXPECT_EQ(Listing->Entries.size(), 21u);
    EXPECT_EQ(Listing->Entries[2], Rows.Name);
}

TEST_F(PropertyPanelTest, ArrangeEntriesClosesTheGapsOfHiddenRows) {
    Editor.ShowListing(Listing, &A);
    Rows.Line->hide();
    Rows.Captions[0]->hide();
    Rows.Captions[1]->hide();
    Editor.ArrangeEntries();
    int top = 0;
    // Hidden rows stay in Entries but take up no height. The test asks isHidden, which tells
    // whether a row itself was hidden, not whether it can be seen at the moment.
    for (TEEEintrag* entry : Listing->Entries) {
        if (!entry->isHidden()) {
            EXPECT_EQ(entry->y(), top);
            top += entry->height();
        }
    }
    // With the line hidden, the name row moves up from 41 to 40, directly below the title.
    EXPECT_EQ(Rows.Name->y(), 40);
    EXPECT_EQ(Listing->Content()->minimumHeight(), top);

    Rows.Captions[0]->show();
    Editor.ArrangeEntries();
    // The caption row between them is still hidden, so the two are exactly one row height of 40
    // apart.
    EXPECT_EQ(Rows.Captions[2]->y(), Rows.Captions[0]->y() + 40);
}

TEST_F(PropertyPanelTest, ResetForgetsEverything) {
    Editor.SetProjectDirHooks([] { return QString("/p/"); }, nullptr);
    Editor.ShowListing(Listing, &A);
    // A QPointer turns null when its widget is destroyed, so this shows that the box is really
    // gone as soon as Reset returns. The listing and its rows must not be used after that.
    QPointer<QScrollArea> box = Listing->Box;
    Editor.Reset();
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(Editor.ShownListing(), nullptr);
    EXPECT_EQ(Editor.PanelObject(), nullptr);
    EXPECT_FALSE(Editor.IsPanelVisible());
    EXPECT_EQ(Editor.ProjectDir(), "");
}

TEST_F(PropertyPanelTest, ListingsWithoutAFormOpenNoWindow) {
    // Reset also takes the form away, so the listing built next has no parent window to sit in.
    Editor.Reset();
    auto* listing = new TEEListing(Editor);
    new TEEETitel(*listing, "Ohne Formular");
    Editor.ShowListing(listing, &A);
    EXPECT_FALSE(listing->Box->isHidden());
    // A widget without a parent would open as a window of its own when shown. The box counts as
    // shown, but the window it belongs to must stay closed.
    EXPECT_FALSE(listing->Box->window()->isVisible());
    EXPECT_EQ(Editor.ShownListing(), listing);
}

TEST_F(PropertyPanelTest, ListingsDieWithTheForm) {
    // Qt deletes child widgets with their parent, so the boxes go with the form, and the panel may
    // not hold on to a listing that no longer exists.
    delete Form;
    EXPECT_EQ(Editor.ShownListing(), nullptr);
}

}  // namespace
}  // namespace melvort::test
