#include "UndoControl.h"

#include "app/ProjectSnapshot.h"
#include "elements/EditMode.h"
#include "properties/PropertyEditor.h"

namespace melvort {
namespace {

// Edits that the restoring itself causes (tabs added, values shown) are not steps.
class RestoringScope {
  public:
    explicit RestoringScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~RestoringScope() { flag_ = false; }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

TUndoControl::TUndoControl(TProjectSnapshot& snapshot, size_t depth)
    : snapshot_(snapshot), history_(depth) {}

void TUndoControl::Notify() const {
    emit Changed();
}

void TUndoControl::Commit() {
    if (restoring_) {
        return;
    }
    const TEditContext after = snapshot_.Context();
    const TEditContext before = pendingBefore_.value_or(after);
    pendingBefore_.reset();
    if (history_.Commit(snapshot_.Capture(), before, after)) {
        Notify();
    }
}

void TUndoControl::NoteBefore() {
    if (!restoring_ && !pendingBefore_) {
        pendingBefore_ = snapshot_.Context();
    }
}

bool TUndoControl::Undo() {
    return Step(true);
}

bool TUndoControl::Redo() {
    return Step(false);
}

bool TUndoControl::Step(bool back) {
    auto possible = [this, back] { return back ? history_.CanUndo() : history_.CanRedo(); };
    if (restoring_ || !possible() || (MayRestore && !MayRestore())) {
        return false;
    }
    // A field still being edited is applied first, and a change that was not announced
    // becomes a step of its own: the step undone is always the last thing the user did.
    snapshot_.Panel().HidePanel();
    Commit();
    if (!possible()) {
        return false;
    }
    const TProjectState present = history_.Current();
    const TEditHistory::TMove move = back ? history_.Undo() : history_.Redo();
    {
        RestoringScope scope(restoring_);
        pendingBefore_.reset();
        UnmarkAll();
        snapshot_.Restore(*move.State, present);
        snapshot_.ShowContext(*move.Context, !OnEditPage || OnEditPage());
    }
    Notify();
    return true;
}

void TUndoControl::Absorb() {
    if (restoring_) {
        return;
    }
    if (history_.Absorb(snapshot_.Capture())) {
        Notify();
    } else {
        Commit();  // sheets, elements or ports changed: that was an edit
    }
}

void TUndoControl::PutBack(const TProjectState& state, const TEditContext& context) {
    {
        RestoringScope scope(restoring_);
        pendingBefore_.reset();
        UnmarkAll();
        snapshot_.Restore(state, snapshot_.Capture());
        snapshot_.ShowContext(context, !OnEditPage || OnEditPage());
    }
    Notify();
}

void TUndoControl::Reset() {
    pendingBefore_.reset();
    history_.Reset(snapshot_.Capture());
    Notify();
}

void TUndoControl::Saved() {
    Commit();
    history_.MarkSaved();
    Notify();
}

}  // namespace melvort
