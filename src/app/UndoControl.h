#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "core/EditHistory.h"

namespace melvort {

class TProjectSnapshot;

// Undo and redo of the edit page and the interface page. Every completed edit is announced
// through Commit; the project is then taken as a snapshot, and a snapshot that differs from
// the last one is a step. Undo and redo restore a snapshot and the view the step had. A
// project that is created or opened starts a new history.
class TUndoControl : public QObject {
    Q_OBJECT
  public:
    explicit TUndoControl(TProjectSnapshot& snapshot, size_t depth = TEditHistory::kDefaultDepth);

    // An edit is complete (a drag, a deletion, a value applied, a sheet added...).
    void Commit();
    // An edit is about to take away what is marked or shown; undo shows it again.
    void NoteBefore();
    // One step back or forward. False when there is none or restoring is not allowed now.
    bool Undo();
    bool Redo();
    // The pages were switched: what changed in the file meanwhile without being an edit (a
    // text typed into an instrument while the panel ran) is kept through undo and redo and is
    // no step of its own.
    void Absorb();
    // A project was created or opened: no steps, and it counts as saved.
    void Reset();
    // Makes the project `state` again, showing `context`, without a step: a cancelled open
    // gives back the project it had cleared.
    void PutBack(const TProjectState& state, const TEditContext& context);
    // The project was saved as it is now.
    void Saved();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    bool IsModified() const { return history_.IsModified(); }
    const TEditHistory& History() const { return history_; }

    // Whether the edit page is shown (marks and the property panel are restored only there),
    // and whether restoring is allowed now (not while connected).
    std::function<bool()> OnEditPage;
    std::function<bool()> MayRestore;

  signals:
    // Every change of the history (the buttons and the title follow it).
    void Changed() const;

  private:
    bool Step(bool back);
    void Notify() const;

    TProjectSnapshot& snapshot_;
    TEditHistory history_;
    std::optional<TEditContext> pendingBefore_;
    bool restoring_ = false;
};

}  // namespace melvort
