// The panel: binding a listing to objects, showing and hiding, stacking rows.
#include <QScrollArea>
#include <QScrollBar>

#include "PanelFixture.h"
#include "properties/QtConvert.h"

namespace melvort::test {
namespace {

TEST_F(PropertyPanelTest, OneListingServesEveryObjectOfTheClass) {
    A.Name = "Anna";
    B.Name = "Bert";
    TPropertyEditor::ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Name->Edit->text(), "Anna");

    TPropertyEditor::ShowListing(Listing, &B);
    EXPECT_EQ(Rows.Name->Edit->text(), "Bert");
    EXPECT_EQ(TPropertyEditor::PanelObject(), &B);
    Enter(Rows.Name->Edit, "Clara");
    EXPECT_EQ(B.Name, "Clara");
    EXPECT_EQ(A.Name, "Anna");
}

TEST_F(PropertyPanelTest, ShowingAnotherListingHidesTheFirstBox) {
    auto* other = new TEEListing;
    new TEEETitel(*other, "Andere");
    TPropertyEditor::ShowListing(Listing, &A);
    EXPECT_TRUE(Listing->Box->isVisible());

    TPropertyEditor::ShowListing(other, &B);
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_TRUE(other->Box->isVisible());
    EXPECT_EQ(TPropertyEditor::ShownListing(), other);
    EXPECT_TRUE(TPropertyEditor::IsPanelVisible());
}

TEST_F(PropertyPanelTest, ShowingNoListingLeavesThePanelEmptyWithAMessage) {
    TPropertyEditor::ShowListing(Listing, &A);
    TPropertyEditor::ShowListing(nullptr, &B);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?");
    EXPECT_FALSE(Panel->isHidden());
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_EQ(TPropertyEditor::PanelObject(), nullptr);
    EXPECT_EQ(TPropertyEditor::ShownListing(), nullptr);
}

TEST_F(PropertyPanelTest, ListingsStartHiddenAndFillTheForm) {
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_TRUE(Listing->Box->isHidden());
    EXPECT_EQ(Listing->Box->parentWidget(), Form);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    EXPECT_EQ(Listing->Box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Listing->Content()->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    Form->resize(400, 300);
    TPropertyEditor::ShowListing(Listing, &A);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    Form->resize(400, 200);
    EXPECT_EQ(Listing->Box->geometry(), Form->rect());
    // More rows than the form shows: the box scrolls vertically.
    EXPECT_GT(Listing->Box->verticalScrollBar()->maximum(), 0);
}

// A field still being edited applies its text before the panel hides or changes object,
// whether the window is active (the focus moves) or not (the field is told directly).
TEST_F(PropertyPanelTest, FieldBeingEditedAppliesBeforeThePanelLetsGo) {
    TPropertyEditor::ShowListing(Listing, &A);
    Retype(Rows.Name->Edit, "Neu");
    EXPECT_EQ(A.Name, "");
    TPropertyEditor::HidePanel();
    EXPECT_EQ(A.Name, "Neu");
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_FALSE(TPropertyEditor::IsPanelVisible());

    TPropertyEditor::ShowListing(Listing, &A);
    Retype(Rows.Captions[1]->Edit, "Zwei");
    TPropertyEditor::ShowListing(Listing, &B);
    EXPECT_EQ(A.Captions[1], "Zwei");
    EXPECT_EQ(B.Captions[1], "");
    EXPECT_EQ(Rows.Captions[1]->Edit->text(), "");

    Retype(Rows.Name->Edit, "Bert");
    QWidget other;
    other.show();
    Activate(&other);
    EXPECT_EQ(B.Name, "");  // leaving the window is not the end of the editing
    TPropertyEditor::HidePanel();
    EXPECT_EQ(B.Name, "Bert");
}

TEST_F(PropertyPanelTest, FocusMovingToAnotherFieldApplies) {
    TPropertyEditor::ShowListing(Listing, &A);
    Retype(Rows.Name->Edit, "Anna");
    Rows.Count->Edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(A.Name, "Anna");
}

// A listing opened for another object starts at its top, so that a click lands on the row the
// user sees there; showing the same object again keeps the place.
TEST_F(PropertyPanelTest, AnotherObjectShowsTheListingFromItsTop) {
    TPropertyEditor::ShowListing(Listing, &A);
    QScrollBar* bar = Listing->Box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    TPropertyEditor::ShowListing(Listing, &A);
    EXPECT_EQ(bar->value(), bar->maximum());
    TPropertyEditor::ShowListing(Listing, &B);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    TPropertyEditor::HidePanel();
    TPropertyEditor::ShowListing(Listing, &A);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PropertyPanelTest, ReloadValuesOnlyWhileVisible) {
    TPropertyEditor::ShowListing(Listing, &A);
    A.Name = "Anders";
    A.Count = 7;
    TPropertyEditor::ReloadValues();
    EXPECT_EQ(Rows.Name->Edit->text(), "Anders");
    EXPECT_EQ(Rows.Count->Edit->text(), "7");

    TPropertyEditor::HidePanel();
    A.Name = "Später";
    TPropertyEditor::ReloadValues();
    EXPECT_EQ(Rows.Name->Edit->text(), "Anders");
}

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
    TPropertyEditor::ShowListing(Listing, &A);
    Rows.Line->hide();
    Rows.Captions[0]->hide();
    Rows.Captions[1]->hide();
    TPropertyEditor::ArrangeEntries();
    int top = 0;
    for (TEEEintrag* entry : Listing->Entries) {
        if (!entry->isHidden()) {
            EXPECT_EQ(entry->y(), top);
            top += entry->height();
        }
    }
    EXPECT_EQ(Rows.Name->y(), 40);
    EXPECT_EQ(Listing->Content()->minimumHeight(), top);

    Rows.Captions[0]->show();
    TPropertyEditor::ArrangeEntries();
    EXPECT_EQ(Rows.Captions[2]->y(), Rows.Captions[0]->y() + 40);
}

TEST_F(PropertyPanelTest, ResetForgetsEverything) {
    TPropertyEditor::SetProjectDirHooks([] { return QString("/p/"); }, nullptr);
    TPropertyEditor::ShowListing(Listing, &A);
    QPointer<QScrollArea> box = Listing->Box;
    TPropertyEditor::Reset();
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(TPropertyEditor::ShownListing(), nullptr);
    EXPECT_EQ(TPropertyEditor::PanelObject(), nullptr);
    EXPECT_FALSE(TPropertyEditor::IsPanelVisible());
    EXPECT_EQ(TPropertyEditor::ProjectDir(), "");
}

TEST_F(PropertyPanelTest, ListingsWithoutAFormOpenNoWindow) {
    TPropertyEditor::Reset();
    auto* listing = new TEEListing;
    new TEEETitel(*listing, "Ohne Formular");
    TPropertyEditor::ShowListing(listing, &A);
    EXPECT_FALSE(listing->Box->isHidden());
    EXPECT_FALSE(listing->Box->window()->isVisible());
    EXPECT_EQ(TPropertyEditor::ShownListing(), listing);
}

TEST_F(PropertyPanelTest, ListingsDieWithTheForm) {
    delete Form;
    EXPECT_EQ(TPropertyEditor::ShownListing(), nullptr);
}

}  // namespace
}  // namespace melvort::test
