#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace melvort {

// The text of one project-file section as the program writes it. Snapshots that follow each
// other share the texts that did not change, so a hundred snapshots of a large panel cost
// little more memory than one.
using TSectionText = std::shared_ptr<const std::string>;

TSectionText MakeSectionText(std::string text);
bool SameText(const TSectionText& a, const TSectionText& b);

// A main element and the sub-elements it creates itself, with the identifiers they had.
struct TElementState {
    uint32_t Id = 0;
    // The sub-elements' identifiers in the order they stand in the sheet's element list.
    std::vector<uint32_t> SubIds;
    TSectionText Text;
};

struct TSheetState {
    uint32_t Id = 0;
    // The sheet's own section: tab caption and background.
    TSectionText Text;
    // The main elements in list order, which is the order they are written in.
    std::vector<TElementState> Elements;
    // Every element's identifier, sub-elements included, in list order: the z-order and the
    // order in which inputs are compiled.
    std::vector<uint32_t> Order;
};

// The whole project as its file describes it, plus what the file does not say but an undo
// must keep: the identifiers of sheets and elements and the places of the sub-elements.
struct TProjectState {
    TSectionText General;
    std::vector<TSectionText> Ports;
    std::vector<TSheetState> Sheets;

    // Both would write the same project file.
    bool SameFile(const TProjectState& other) const;
    // The same file, and the same sheets and elements in the same order.
    bool SameProject(const TProjectState& other) const;
    // Takes over `older`'s text objects wherever the text is equal, so that unchanged
    // sections are stored once.
    void ShareTextsWith(const TProjectState& older);
    // The project file's bytes.
    std::string FileText() const;
};

// What the user was looking at: the current sheet, the marked elements in marking order, and
// what the property panel showed.
struct TEditContext {
    enum class TPanel { None, Element, Background };

    uint32_t SheetId = 0;
    std::vector<uint32_t> Marked;
    TPanel Panel = TPanel::None;
    uint32_t PanelElement = 0;

    bool operator==(const TEditContext&) const = default;
};

// The edit history: the project after the last committed edit, the steps back to earlier
// states and forward again, and which state was saved last. It only keeps states; taking them
// from the program and restoring them is the caller's.
class TEditHistory {
  public:
    // A step leads between the state it holds and the state of the step next to it.
    struct TStep {
        TProjectState State;
        // The view before and after the edit: undo returns to Before, redo to After.
        TEditContext Before;
        TEditContext After;
    };

    static constexpr size_t kDefaultDepth = 100;

    explicit TEditHistory(size_t depth = kDefaultDepth);

    // The project as created, opened or loaded: no steps, and this state counts as saved.
    void Reset(TProjectState state);
    // The project after an edit. False, and no step, when it equals the current state.
    // Beyond `depth` steps the oldest goes; the steps to redo go.
    bool Commit(TProjectState state, const TEditContext& before, const TEditContext& after);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    size_t Depth() const { return depth_; }

    // One step back or forward. Returns the state to restore and the view to show then
    // (nullptr when there is no step); that state is the current one afterwards. The
    // pointers stay valid until the next change of the history.
    struct TMove {
        const TProjectState* State = nullptr;
        const TEditContext* Context = nullptr;
    };
    TMove Undo();
    TMove Redo();

    // The project changed outside of editing (a text typed into an instrument while the
    // panel ran, which the file keeps). Such a change is no step and survives undo and redo:
    // every state that had the section as it was takes it as it is now. False, and nothing
    // changes, when `live` has other sheets, elements or ports than the current state; that
    // is an edit and belongs in a step.
    bool Absorb(TProjectState live);

    // The current state was saved.
    void MarkSaved();
    // The current state would write another file than the one saved last.
    bool IsModified() const;

    const TProjectState& Current() const { return current_; }

  private:
    // Replaces `from` by `to` in every kept state where that section reads `from`.
    void Rewrite(const std::function<TSectionText*(TProjectState&)>& section,
                 const TSectionText& from, const TSectionText& to);

    size_t depth_;
    TProjectState current_;
    TProjectState saved_;
    std::deque<TStep> undo_;
    std::vector<TStep> redo_;
    TEditContext shown_;
};

}  // namespace melvort
