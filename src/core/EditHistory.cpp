/*
 * Keeps the undo history as whole project states whose unchanged texts are shared between them.
 * Commit moves the current state into a step on the undo list, and Undo and Redo swap a step's
 * state with the current one as the step passes between the two lists. Absorb takes another path:
 * it writes a change into the stored steps instead of adding one. The saved state is kept apart
 * from the steps, so the modified mark comes from comparing contents, not from counting steps.
 */
#include "EditHistory.h"

#include <unordered_map>
#include <utility>

namespace melvort {
namespace {

// Compares texts by position and ignores identifiers; SameIdentities covers those.
bool SameElements(const TSheetState& a, const TSheetState& b) {
    if (a.Elements.size() != b.Elements.size()) {
        return false;
    }
    for (size_t i = 0; i < a.Elements.size(); ++i) {
        if (!SameText(a.Elements[i].Text, b.Elements[i].Text)) {
            return false;
        }
    }
    return true;
}

// Notices what the texts may not show, such as an element replaced by another with the same text.
bool SameIdentities(const TSheetState& a, const TSheetState& b) {
    if (a.Id != b.Id || a.Order != b.Order || a.Elements.size() != b.Elements.size()) {
        return false;
    }
    for (size_t i = 0; i < a.Elements.size(); ++i) {
        if (a.Elements[i].Id != b.Elements[i].Id || a.Elements[i].SubIds != b.Elements[i].SubIds) {
            return false;
        }
    }
    return true;
}

void Share(TSectionText& text, const TSectionText& older) {
    // The first test compares pointers, the second contents. Equal texts held twice become one
    // object, which saves memory and lets later SameText calls stop at the pointer test.
    if (text != older && SameText(text, older)) {
        text = older;
    }
}

}  // namespace

TSectionText MakeSectionText(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

bool SameText(const TSectionText& a, const TSectionText& b) {
    if (a == b) {
        return true;
    }
    // A null text counts as empty, so null and "" are the same.
    const std::string empty;
    return (a ? *a : empty) == (b ? *b : empty);
}

bool TProjectState::SameFile(const TProjectState& other) const {
    // The counts are compared first, so the loops below can index both states.
    if (!SameText(General, other.General) || Ports.size() != other.Ports.size() ||
        Sheets.size() != other.Sheets.size()) {
        return false;
    }
    for (size_t i = 0; i < Ports.size(); ++i) {
        if (!SameText(Ports[i], other.Ports[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < Sheets.size(); ++i) {
        if (!SameText(Sheets[i].Text, other.Sheets[i].Text) ||
            !SameElements(Sheets[i], other.Sheets[i])) {
            return false;
        }
    }
    return true;
}

bool TProjectState::SameProject(const TProjectState& other) const {
    if (!SameFile(other)) {
        return false;
    }
    for (size_t i = 0; i < Sheets.size(); ++i) {
        if (!SameIdentities(Sheets[i], other.Sheets[i])) {
            return false;
        }
    }
    return true;
}

// Matches ports by position, but sheets and elements by identifier, so a moved sheet still shares
// its texts. Contents stay the same; only equal texts are replaced by the older object.
void TProjectState::ShareTextsWith(const TProjectState& older) {
    Share(General, older.General);
    for (size_t i = 0; i < Ports.size() && i < older.Ports.size(); ++i) {
        Share(Ports[i], older.Ports[i]);
    }
    std::unordered_map<uint32_t, const TSheetState*> olderSheets;
    for (const TSheetState& sheet : older.Sheets) {
        olderSheets.emplace(sheet.Id, &sheet);
    }
    for (TSheetState& sheet : Sheets) {
        auto found = olderSheets.find(sheet.Id);
        if (found == olderSheets.end()) {
            continue;
        }
        const TSheetState& before = *found->second;
        Share(sheet.Text, before.Text);
        // Elements mostly keep their places; look them up by identifier only where not.
        std::unordered_map<uint32_t, const TElementState*> byId;
        for (size_t i = 0; i < sheet.Elements.size(); ++i) {
            TElementState& element = sheet.Elements[i];
            const TElementState* match = nullptr;
            if (i < before.Elements.size() && before.Elements[i].Id == element.Id) {
                match = &before.Elements[i];
            } else {
                // Filled at the first element found out of place. If 7, 8, 9 becomes 8, 9 after a
                // deletion, position 0 no longer matches, and both remaining elements are found
                // through the map.
                if (byId.empty()) {
                    for (const TElementState& e : before.Elements) {
                        byId.emplace(e.Id, &e);
                    }
                }
                auto it = byId.find(element.Id);
                match = it == byId.end() ? nullptr : it->second;
            }
            if (match != nullptr) {
                Share(element.Text, match->Text);
            }
        }
    }
}

// Joins the sections in file order: general, ports, then each sheet directly followed by its
// elements. Null sections add nothing.
std::string TProjectState::FileText() const {
    std::string text;
    auto append = [&text](const TSectionText& section) {
        if (section) {
            text += *section;
        }
    };
    append(General);
    for (const TSectionText& port : Ports) {
        append(port);
    }
    for (const TSheetState& sheet : Sheets) {
        append(sheet.Text);
        for (const TElementState& element : sheet.Elements) {
            append(element.Text);
        }
    }
    return text;
}

// --- TEditHistory

TEditHistory::TEditHistory(size_t depth) : depth_(depth == 0 ? 1 : depth) {}

void TEditHistory::Reset(TProjectState state) {
    undo_.clear();
    redo_.clear();
    current_ = std::move(state);
    // Equal to the current state, so IsModified is false right after a reset.
    saved_ = current_;
    shown_ = TEditContext();
}

bool TEditHistory::Commit(TProjectState state, const TEditContext& before,
                          const TEditContext& after) {
    if (state.SameProject(current_)) {
        return false;
    }
    // Must come before current_ is moved into the step below, while its texts can still be
    // matched.
    state.ShareTextsWith(current_);
    // A step holds the state before its edit; the state after it is current_ or lies in the next
    // step.
    undo_.push_back(TStep{std::move(current_), before, after});
    current_ = std::move(state);
    redo_.clear();
    // The oldest steps go first. saved_ is a separate copy and survives even when its step is
    // dropped.
    while (undo_.size() > depth_) {
        undo_.pop_front();
    }
    return true;
}

TEditHistory::TMove TEditHistory::Undo() {
    if (undo_.empty()) {
        return {};
    }
    TStep step = std::move(undo_.back());
    undo_.pop_back();
    shown_ = step.Before;
    // Afterwards the step holds the state just left, ready for Redo. With A, B in the undo list
    // and C current, Undo makes B current and puts C on the redo list. The returned pointers refer
    // to members that the next move overwrites, so a caller that needs the state being left copies
    // it first, as TUndoControl::Step does.
    std::swap(current_, step.State);
    redo_.push_back(std::move(step));
    return {&current_, &shown_};
}

TEditHistory::TMove TEditHistory::Redo() {
    if (redo_.empty()) {
        return {};
    }
    TStep step = std::move(redo_.back());
    redo_.pop_back();
    shown_ = step.After;
    // The mirror of Undo: the step takes back the earlier state and returns to the undo list.
    std::swap(current_, step.State);
    undo_.push_back(std::move(step));
    return {&current_, &shown_};
}

// Returns true when the live state is now the current one, without a new step. False means that
// the structure differs and nothing was changed here; TUndoControl then commits the state as an
// edit.
bool TEditHistory::Absorb(TProjectState live) {
    if (live.SameProject(current_)) {
        return true;
    }
    if (live.Ports.size() != current_.Ports.size() ||
        live.Sheets.size() != current_.Sheets.size()) {
        return false;
    }
    for (size_t i = 0; i < live.Sheets.size(); ++i) {
        if (!SameIdentities(live.Sheets[i], current_.Sheets[i])) {
            return false;
        }
    }
    live.ShareTextsWith(current_);
    if (!SameText(live.General, current_.General)) {
        Rewrite([](TProjectState& s) { return &s.General; }, current_.General, live.General);
    }
    for (size_t i = 0; i < live.Ports.size(); ++i) {
        if (!SameText(live.Ports[i], current_.Ports[i])) {
            // Ports have no identifier and are found by position; a stored state with fewer ports
            // is left alone.
            Rewrite([i](TProjectState& s) { return i < s.Ports.size() ? &s.Ports[i] : nullptr; },
                    current_.Ports[i], live.Ports[i]);
        }
    }
    for (size_t i = 0; i < live.Sheets.size(); ++i) {
        const TSheetState& now = live.Sheets[i];
        const TSheetState& was = current_.Sheets[i];
        // Looked up by identifier, because a stored state may hold the sheet at another position
        // or not at all.
        auto sheetOf = [id = now.Id](TProjectState& s) -> TSheetState* {
            for (TSheetState& sheet : s.Sheets) {
                if (sheet.Id == id) {
                    return &sheet;
                }
            }
            return nullptr;
        };
        if (!SameText(now.Text, was.Text)) {
            Rewrite(
                [sheetOf](TProjectState& s) {
                    TSheetState* sheet = sheetOf(s);
                    return sheet != nullptr ? &sheet->Text : nullptr;
                },
                was.Text, now.Text);
        }
        for (size_t k = 0; k < now.Elements.size(); ++k) {
            if (SameText(now.Elements[k].Text, was.Elements[k].Text)) {
                continue;
            }
            Rewrite(
                [sheetOf, id = now.Elements[k].Id](TProjectState& s) -> TSectionText* {
                    TSheetState* sheet = sheetOf(s);
                    if (sheet == nullptr) {
                        return nullptr;
                    }
                    for (TElementState& element : sheet->Elements) {
                        if (element.Id == id) {
                            return &element.Text;
                        }
                    }
                    return nullptr;
                },
                was.Elements[k].Text, now.Elements[k].Text);
        }
    }
    // Replaced last, because the references to the old texts used above point into current_.
    // saved_ is not rewritten, so an absorbed text can mark the project as modified.
    current_ = std::move(live);
    return true;
}

void TEditHistory::Rewrite(const std::function<TSectionText*(TProjectState&)>& section,
                           const TSectionText& from, const TSectionText& to) {
    auto rewrite = [&](TProjectState& state) {
        TSectionText* text = section(state);
        // Replaces the text just where a step still has the old current one. If steps hold "a" and
        // "b", the current text is "b" and the live one "c", they become "a" and "c": the edit
        // from "a" can still be undone, and steps that had "b" do not bring it back.
        if (text != nullptr && SameText(*text, from)) {
            *text = to;
        }
    };
    for (TStep& step : undo_) {
        rewrite(step.State);
    }
    for (TStep& step : redo_) {
        rewrite(step.State);
    }
}

void TEditHistory::MarkSaved() {
    saved_ = current_;
}

bool TEditHistory::IsModified() const {
    // Compares file contents without identifiers, so undoing back to the saved contents clears the
    // mark.
    return !current_.SameFile(saved_);
}

}  // namespace melvort
