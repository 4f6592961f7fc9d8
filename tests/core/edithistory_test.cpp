/*
 * Drives an undo history that keeps whole project states: states are committed, walked back and
 * forth, compared with the saved file and patched by changes made outside editing. The tests build
 * their states with Project, which puts (id, text) pairs into one sheet behind a general and a
 * port section, and then look at the state that Undo, Redo or Current hands out. Reset supplies
 * the starting state, which counts as saved, before the first Commit. Section texts are held by
 * pointer, so tests can tell a shared section from an equal copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EditHistory.h"

namespace melvort {
namespace {

TElementState Element(uint32_t id, const std::string& text) {
    return TElementState{id, {}, MakeSectionText(text)};
}

// A project of one sheet whose elements are (id, text) pairs, in list order.
TProjectState Project(std::vector<std::pair<uint32_t, std::string>> elements,
                      const std::string& general = "KXGENERAL\r\n") {
    TProjectState state;
    state.General = MakeSectionText(general);
    state.Ports.push_back(MakeSectionText("KXCOMPORT\r\nport COM5\r\n"));
    TSheetState sheet;
    sheet.Id = 1;
    sheet.Text = MakeSectionText("KXSHEET\r\nname \"Blatt 1\"\r\n");
    for (const auto& [id, text] : elements) {
        sheet.Elements.push_back(Element(id, text));
        // Order starts out equal to the list order; a test that wants another compile order
        // overwrites it afterwards.
        sheet.Order.push_back(id);
    }
    state.Sheets.push_back(std::move(sheet));
    return state;
}

TEditContext Marking(std::vector<uint32_t> marked) {
    TEditContext context;
    // Matches the id that Project gives its single sheet.
    context.SheetId = 1;
    context.Marked = std::move(marked);
    return context;
}

TEST(EditHistory, UndoAndRedoWalkTheStatesWithTheViewOfEachStep) {
    TEditHistory history;
    history.Reset(Project({{1, "A"}}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // With nothing to undo the move carries a null state, so callers have to check it before use.
    EXPECT_EQ(history.Undo().State, nullptr);

    // The two contexts are the view before and after the edit: Undo hands back the first, Redo the
    // second.
    ASSERT_TRUE(history.Commit(Project({{1, "A"}, {2, "B"}}), Marking({1}), Marking({})));
    ASSERT_TRUE(history.Commit(Project({{2, "B"}}), Marking({1}), Marking({})));
    EXPECT_EQ(history.UndoCount(), 2u);

    TEditHistory::TMove back = history.Undo();
    ASSERT_NE(back.State, nullptr);
    EXPECT_EQ(back.State->FileText(), Project({{1, "A"}, {2, "B"}}).FileText());
    EXPECT_EQ(*back.Context, Marking({1}));
    back = history.Undo();
    EXPECT_EQ(back.State->FileText(), Project({{1, "A"}}).FileText());
    EXPECT_FALSE(history.CanUndo());

    TEditHistory::TMove forward = history.Redo();
    ASSERT_NE(forward.State, nullptr);
    EXPECT_EQ(forward.State->FileText(), Project({{1, "A"}, {2, "B"}}).FileText());
    EXPECT_EQ(*forward.Context, Marking({}));
    // Two steps were undone and one redone, so one is left.
    EXPECT_EQ(history.RedoCount(), 1u);

    // A new edit drops what could have been redone.
    ASSERT_TRUE(history.Commit(Project({{1, "A2"}, {2, "B"}}), Marking({1}), Marking({1})));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Redo().State, nullptr);
}

TEST(EditHistory, AnEditThatChangesNothingIsNoStep) {
    TEditHistory history;
    history.Reset(Project({{1, "A"}, {2, "B"}}));
    // Same ids, same texts and same order: Commit returns false and records nothing, although
    // Project built new section objects.
    EXPECT_FALSE(history.Commit(Project({{1, "A"}, {2, "B"}}), {}, {}));
    EXPECT_FALSE(history.CanUndo());
    // The same file from other elements (deleted and pasted back) is a step, and so is a
    // change of the compile order alone.
    EXPECT_TRUE(history.Commit(Project({{1, "A"}, {3, "B"}}), {}, {}));
    TProjectState reordered = Project({{1, "A"}, {3, "B"}});
    reordered.Sheets[0].Order = {3, 1};
    EXPECT_TRUE(history.Commit(reordered, {}, {}));
    EXPECT_EQ(history.UndoCount(), 2u);
}

TEST(EditHistory, KeepsAtMostItsDepthDroppingTheOldestSteps) {
    TEditHistory history(100);
    history.Reset(Project({{1, "0"}}));
    for (int i = 1; i <= 105; ++i) {
        ASSERT_TRUE(history.Commit(Project({{1, std::to_string(i)}}), {}, {}));
    }
    EXPECT_EQ(history.UndoCount(), 100u);
    const TProjectState* state = nullptr;
    for (int i = 0; i < 100; ++i) {
        state = history.Undo().State;
        ASSERT_NE(state, nullptr);
    }
    // The 105 commits leave states "0" to "105". A depth of 100 drops the five oldest, so 100
    // undos end at "5".
    EXPECT_EQ(state->Sheets[0].Elements[0].Text->front(), '5');
    EXPECT_EQ(history.Undo().State, nullptr);
    EXPECT_EQ(history.RedoCount(), 100u);
}

TEST(EditHistory, ModifiedUntilTheSavedFileIsReachedAgain) {
    TEditHistory history;
    history.Reset(Project({{1, "A"}}));
    EXPECT_FALSE(history.IsModified());
    history.Commit(Project({{1, "B"}}), {}, {});
    EXPECT_TRUE(history.IsModified());
    history.Undo();
    EXPECT_FALSE(history.IsModified());
    history.Redo();
    history.MarkSaved();
    EXPECT_FALSE(history.IsModified());
    // The saved mark now sits on "B", so going back to "A", the state first loaded, counts as
    // modified.
    history.Undo();
    EXPECT_TRUE(history.IsModified());
    // Editing back to the saved file by hand counts as unchanged too.
    history.Commit(Project({{7, "B"}}), {}, {});
    // The element has id 7 here, not 1. Ids are not part of the file text, so the comparison with
    // the saved file ignores them, unlike Commit, for which another id is a step.
    EXPECT_FALSE(history.IsModified());
    // General settings and ports are part of the file.
    history.Commit(Project({{7, "B"}}, "KXGENERAL\r\nshowCompileState false\r\n"), {}, {});
    EXPECT_TRUE(history.IsModified());
    // Starting anew forgets the steps and the file saved before.
    history.Reset(Project({{1, "C"}}));
    EXPECT_FALSE(history.IsModified());
    EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, UnchangedSectionsAreStoredOnce) {
    TEditHistory history;
    history.Reset(Project({{1, "A"}, {2, "B"}, {3, "C"}}));
    const TSectionText b = history.Current().Sheets[0].Elements[1].Text;
    // Element 1 changed and element 3 moved to the front.
    history.Commit(Project({{3, "C"}, {1, "A2"}, {2, "B"}}), {}, {});
    const TSheetState& sheet = history.Current().Sheets[0];
    // Comparing the pointers, not the texts, shows that the moved element was found again although
    // its place in the list changed.
    EXPECT_EQ(sheet.Elements[2].Text, b);  // the same object, not a copy
    EXPECT_EQ(*sheet.Elements[1].Text, "A2");
    // Project makes a new port section at each call. Equal pointers therefore mean that Commit put
    // the stored section in place of the new, equal one.
    const TSectionText port = history.Current().Ports[0];
    EXPECT_EQ(history.Undo().State->Ports[0], port);
}

TEST(EditHistory, AChangeOutsideEditingIsNoStepAndOutlivesUndoAndRedo) {
    TEditHistory history;
    history.Reset(Project({{1, "A"}, {2, "text 1"}}));
    history.Commit(Project({{1, "A moved"}, {2, "text 1"}}), {}, {});
    history.Commit(Project({{1, "A moved again"}, {2, "text 1"}}), {}, {});
    history.Undo();
    // Typed while the panel ran: element 2 only.
    ASSERT_TRUE(history.Absorb(Project({{1, "A moved"}, {2, "text 2"}})));
    // Absorb adds no step and, unlike Commit, leaves the redo side in place.
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.RedoCount(), 1u);
    // From the middle state, one undo and two redos visit all three states. Each had "text 1" for
    // element 2, so each now has "text 2".
    EXPECT_EQ(*history.Undo().State->Sheets[0].Elements[1].Text, "text 2");
    EXPECT_EQ(*history.Redo().State->Sheets[0].Elements[1].Text, "text 2");
    EXPECT_EQ(*history.Redo().State->Sheets[0].Elements[1].Text, "text 2");
    // The absorbed state said "A moved" for element 1, which equals the current state, so the
    // later state keeps its own text for that element.
    EXPECT_EQ(*history.Current().Sheets[0].Elements[0].Text, "A moved again");
    // A state in which the element read otherwise keeps its own text.
    history.Commit(Project({{1, "A moved again"}, {2, "text 3"}}), {}, {});
    // This replaces "text 3" by "text 4" in the current state. The state before had "text 2",
    // which differs from the replaced text, and keeps it.
    ASSERT_TRUE(history.Absorb(Project({{1, "A moved again"}, {2, "text 4"}})));
    EXPECT_EQ(*history.Undo().State->Sheets[0].Elements[1].Text, "text 2");

    // Other elements are an edit, not something to absorb.
    EXPECT_FALSE(history.Absorb(Project({{1, "A moved again"}, {3, "text 4"}})));
    // A refused Absorb leaves the current state as it was, with element 2 and not 3.
    EXPECT_EQ(history.Current().Sheets[0].Elements[1].Id, 2u);
}

TEST(EditHistory, FileTextIsTheSectionsInFileOrder) {
    TProjectState state = Project({{1, "KXLED\r\n"}, {2, "KXNUMERICDISP\r\n"}});
    // General settings come first, then the ports, then the sheet followed by its elements.
    EXPECT_EQ(state.FileText(),
              "KXGENERAL\r\nKXCOMPORT\r\nport COM5\r\nKXSHEET\r\nname \"Blatt 1\"\r\n"
              "KXLED\r\nKXNUMERICDISP\r\n");
}

}  // namespace
}  // namespace melvort
