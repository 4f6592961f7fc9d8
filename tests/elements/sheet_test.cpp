// Sheets: the sheet operations wired to the tab strip, the walk over all elements, clearing,
// painting and the run page form.
#include <QImage>

#include "ElementsFixture.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

using Sheets = ElementsTest;

TEST_F(Sheets, FirstSheetIsCurrentShownAndReused) {
    ASSERT_EQ(Ws->SheetList, std::vector<TSheet*>{First});
    EXPECT_EQ(Ws->CurrentSheet, First);
    EXPECT_TRUE(Ws->ReuseFirstSheet);
    EXPECT_TRUE(First->isVisible());
    EXPECT_EQ(First->geometry(), QRect(0, 0, 800, 500));
    // The tab strip keeps the bottom 21 pixels of the form, so a height of 621 leaves 600 for the
    // sheet, which follows the resize at once.
    Run->resize(900, 621);
    EXPECT_EQ(First->geometry(), QRect(0, 0, 900, 600));
}

TEST_F(Sheets, SheetChangeShowsOnlyTheCurrentSheetAndColoursTheTab) {
    TSheet* second = AddSheet();
    EXPECT_FALSE(second->isVisible());
    ASSERT_EQ(Ws->SheetList.size(), 2u);
    second->Background().SetEditColor(0x010203);
    second->Background().SetRunColor(0x040506);
    TKXNumericDisp* onFirst = AddDisplay(0, 0);
    // A mark on the first sheet gives the count of 0 below its meaning: changing sheets drops the
    // marks, so none stays on an element that is no longer shown.
    MarkElement(onFirst->EditComp());

    // Emptied so that the comparison below sees just what SheetChange reports: one recolouring, in
    // the edit colour because edit mode is still on.
    TabColors.clear();
    SheetChange(1);
    EXPECT_EQ(Ws->CurrentSheet, second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(First->isVisible());
    EXPECT_EQ(Ws->Edit.MarkCount(), 0);
    EXPECT_EQ(TabColors, std::vector<TColor>{0x010203});

    LeaveEditMode();
    EXPECT_EQ(TabColors.back(), 0x040506u);
    // With two sheets only 0 and 1 are valid; any other index must leave the current sheet as it
    // is.
    SheetChange(7);  // out of range
    EXPECT_EQ(Ws->CurrentSheet, second);

    // New elements go to the current sheet.
    TKXNumericDisp* onSecond = AddDisplay();
    EXPECT_EQ(second->Elements, std::vector<TKXElement*>{onSecond});
    EXPECT_EQ(onSecond->parentWidget(), second->Content());
}

// The refresh tick leaves the displays of a sheet not shown alone; the sheet shows what came
// meanwhile the moment it is shown again, and what came last before that, not what the last
// tick saw.
TEST_F(Sheets, AHiddenSheetShowsTheCurrentValuesWhenShownAgain) {
    TKXNumericDisp* hidden = AddDisplay();
    hidden->SetSource("#5");
    TSheet* second = AddSheet();
    SheetChange(1);
    TKXNumericDisp* shown = AddDisplay();
    shown->SetSource("#5*2");
    LeaveEditMode();
    Pass->CompileAll();
    Terminal.Connected = true;
    Receive("#5F1;");
    Pass->RefreshTick();
    EXPECT_EQ(shown->ValueText(), "2");
    EXPECT_EQ(hidden->ValueText(), "0");
    Receive("#5F3;");
    Pass->RefreshTick();
    // No tick follows this value. The last tick saw 3, so the 4 expected after the change to sheet
    // 0 proves that showing a sheet evaluates its displays anew.
    Receive("#5F4;");
    EXPECT_EQ(hidden->ValueText(), "0");
    SheetChange(0);
    EXPECT_EQ(hidden->ValueText(), "4");
    // Now the second sheet waits.
    Receive("#5F5;");
    Pass->RefreshTick();
    EXPECT_EQ(hidden->ValueText(), "5");
    // Still 3*2 from the last tick while its sheet was shown; the 5 received since then appears as
    // 10 only after the change back.
    EXPECT_EQ(shown->ValueText(), "6");
    SheetChange(1);
    EXPECT_EQ(Ws->CurrentSheet, second);
    EXPECT_EQ(shown->ValueText(), "10");
}

TEST_F(Sheets, WalkFollowsTabOrderAndMovedSheets) {
    TKXNumericDisp* a = AddDisplay();
    AddSheet();
    SheetChange(1);
    TKXNumericDisp* b = AddDisplay();
    auto walk = [this] {
        std::vector<TKXElementCore*> order;
        Ws->ForEachElement([&](TKXElementCore& e) { order.push_back(&e); });
        return order;
    };
    EXPECT_EQ(walk(), (std::vector<TKXElementCore*>{a, b}));
    MoveSheets(0, 1);
    EXPECT_EQ(walk(), (std::vector<TKXElementCore*>{b, a}));
    // Position 5 does not exist with two sheets, so the move is ignored and the order stays b, a.
    MoveSheets(0, 5);
    EXPECT_EQ(walk(), (std::vector<TKXElementCore*>{b, a}));
}

TEST_F(Sheets, DeleteSheetFreesItsElementsAndForgetsThem) {
    AddSheet();
    SheetChange(1);
    TKXNumericDisp* d = AddDisplay();
    d->SetSource("#4");
    Pass->CompileAll();
    // Compiling has entered the display in two places outside its sheet: the readers of channel 4
    // and the display list of the pass. Deleting the sheet must clear both, or they would keep
    // pointers to a freed element.
    ASSERT_EQ(Terminal.Kanal[4].Readers.size(), 1u);
    ASSERT_EQ(Pass->DisplayList().size(), 1u);
    SheetChange(0);
    DeleteSheet(1);
    EXPECT_EQ(Ws->SheetList, std::vector<TSheet*>{First});
    EXPECT_TRUE(Terminal.Kanal[4].Readers.empty());
    EXPECT_TRUE(Pass->DisplayList().empty());
    // Nothing is compared after this. Receiving on channel 4 and ticking walk the paths that would
    // use a leftover pointer to the deleted display.
    Receive("#4F1;");
    Pass->RefreshTick();
}

TEST_F(Sheets, ResetToFirstSheetLeavesOneEmptySheet) {
    AddDisplay();
    First->SetBckColor(0x123456);
    AddSheet();
    AddSheet();
    SheetChange(2);
    AddDisplay();
    // Set to false so that the check below shows the reset itself turning it on again.
    Ws->ReuseFirstSheet = false;
    ResetToFirstSheet();
    EXPECT_EQ(Ws->SheetList, std::vector<TSheet*>{First});
    EXPECT_EQ(Ws->CurrentSheet, First);
    EXPECT_TRUE(First->isVisible());
    EXPECT_TRUE(First->Elements.empty());
    EXPECT_TRUE(Ws->ReuseFirstSheet);
    EXPECT_EQ(First->GetBckColor(), TSheetBckgnd::DefaultRunColor);
}

// The panel holds the element it was opened for, so clearing the sheet has to close it before that
// pointer goes stale.
TEST_F(Sheets, ClearClosesAPanelBoundToOneOfItsElements) {
    TKXNumericDisp* d = AddDisplay();
    Editor.ShowListing(d->GetListing(), d);
    First->Clear();
    EXPECT_FALSE(Editor.IsPanelVisible());
    EXPECT_TRUE(First->Elements.empty());
}

// The overlay is see-through; the sheet below it paints the edit colour while it is shown.
TEST_F(Sheets, SheetPaintsEditColourInEditModeAndRunColourOtherwise) {
    First->Background().SetRunColor(Rgb(10, 20, 30));
    First->Background().SetEditColor(Rgb(40, 50, 60));
    // The point (400, 300) lies inside the 800 by 500 sheet, and with no elements added only the
    // background can colour it.
    EXPECT_EQ(First->Content()->grab().toImage().pixelColor(400, 300), QColor(40, 50, 60));
    LeaveEditMode();
    EXPECT_EQ(First->Content()->grab().toImage().pixelColor(400, 300), QColor(10, 20, 30));
    EnterEditMode();
    EXPECT_EQ(First->Content()->grab().toImage().pixelColor(400, 300), QColor(40, 50, 60));
}

TEST_F(Sheets, EachSheetKeepsItsOwnColours) {
    TSheet* second = AddSheet();
    // Changed after the second sheet exists, so a background shared between sheets would show up
    // in the next check.
    First->Background().SetRunColor(0x111111);
    EXPECT_EQ(second->Background().RunColor, TSheetBckgnd::DefaultRunColor);
    EXPECT_EQ(second->GetEditColor(), TSheetBckgnd::DefaultEditColor);
}

TEST_F(Sheets, EditColourChangeRecoloursTheSelectedTab) {
    TabColors.clear();
    First->SetEditColor(0x00ABCDEF);
    EXPECT_EQ(TabColors, std::vector<TColor>{0x00ABCDEF});
    EXPECT_EQ(CurrentTabColor(), 0x00ABCDEFu);
}

TEST_F(Sheets, TabStripLiesInTheBottomStrip) {
    auto* strip = new QWidget;
    Run->SetTabStrip(strip);
    EXPECT_EQ(strip->parentWidget(), Run);
    EXPECT_EQ(strip->geometry(), QRect(0, 500, 800, 20));
    // The strip keeps its height of 20 and starts 21 pixels above the form's lower edge: 421 - 21
    // = 400.
    Run->resize(640, 421);
    EXPECT_EQ(strip->geometry(), QRect(0, 400, 640, 20));
}

}  // namespace
}  // namespace melvort::testing
