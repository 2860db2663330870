/*
 * Turns the edits each page reports through its edit hook into undo steps, and replays those steps
 * through the page. Record pushes every edit onto the stack, except while Step is replaying one;
 * edits heard then wait in heardMeanwhile_ and are pushed only after the replayed step has been
 * marked undone or redone. Step first has every page hand over the edit of its focused cell, so
 * that typing not yet left becomes the newest step before the stack is asked for one.
 */
#include "RQEditHistory.h"

#include <wx/utils.h>

#include <utility>

#include "RQPageView.h"

void RQEditHistory::Watch(RQPageView& page, RQPageSlot slot) {
    page.SetEditHook([this, slot](RQPageView&, RQPageEdit edit) { Record(slot, std::move(edit)); });
}

void RQEditHistory::Clear() {
    stack_.Clear();
    heardMeanwhile_.clear();
}

void RQEditHistory::Record(RQPageSlot slot, RQPageEdit edit) {
    RQUndoStep step{slot, std::move(edit)};
    if (stepping_)
        heardMeanwhile_.push_back(std::move(step));
    else
        stack_.Push(std::move(step));
}

bool RQEditHistory::Step(RQEditSide side) {
    // A call made while a step is being restored, from inside RestoreEdit, does nothing and
    // reports failure.
    if (stepping_) return false;
    for (int s = 0; s < SlotCount; ++s)
        if (RQPageView* page = pages_.page(RQPageSlot(s))) page->TakeFocusedEdit();
    const RQUndoStep* next = side == RQEditSide::Before ? stack_.NextUndo() : stack_.NextRedo();
    if (!next) return false;
    // A copy of the step: it is still read after the stack has been told Undone or Redone and
    // after the held edits are pushed onto it.
    const RQUndoStep step = *next;
    const auto slot = RQPageSlot(step.slot);
    RQPageView* page = pages_.page(slot);
    if (!page) return false;
    pages_.show(slot);
    // While stepping_ is set, Record holds every edit in heardMeanwhile_, so none reaches the
    // stack before this step's move is recorded.
    stepping_ = true;
    const bool done = page->RestoreEdit(step.edit, side);
    stepping_ = false;
    if (done) {
        if (side == RQEditSide::Before)
            stack_.Undone();
        else
            stack_.Redone();
        // The cell changed takes the focus: the user sees what came back.
        if (!step.edit.cells.empty()) page->FocusCell(step.edit.cells.front().id);
    } else {
        // On failure the stack is not moved, so the same step is offered again by the next Undo or
        // Redo.
        wxBell();
        pages_.tell(side == RQEditSide::Before
                        ? wxString::FromUTF8("Отменить не удалось: страница не ответила.")
                        : wxString::FromUTF8("Повторить не удалось: страница не ответила."));
    }
    // The held edits are pushed in the order they were heard, after the step's move; std::exchange
    // empties the vector first, so the loop owns the edits.
    for (RQUndoStep& heard : std::exchange(heardMeanwhile_, {})) stack_.Push(std::move(heard));
    return done;
}
