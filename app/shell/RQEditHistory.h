// RQEditHistory: "Отменить" and "Повторить" of the main window, across the
// cells and pages of the report. Each page the view shows tells it of every
// change the user makes there (RQPageView's edit hook: a cell typed into
// and left, a block pasted, a CSV import, an expected value put in, rows of
// table 1.1 added or removed); the changes are the steps of an
// RQUndoStack.
//
// A step taken back or made again shows its page and goes into the page as
// if typed (RQPageView::RestoreEdit): the totals follow, and the view hears
// of the cells as of cells left, so the recovery copy and the "*" of the
// title follow what the pages now hold. The findings stay as they are.
// Typing in a focused cell that was not left yet is the newest step of all:
// it becomes a step before anything is taken back or made again.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "RQPageFactory.h"
#include "RQUndoStack.h"

class RQEditHistory {
public:
    // What the history asks of the view it serves.
    struct Pages {
        // The page of the slot, null when the report has none.
        std::function<RQPageView*(RQPageSlot)> page;
        // Brings the slot's tab to the front.
        std::function<void(RQPageSlot)> show;
        // Tells the user, on the status line.
        std::function<void(const wxString&)> tell;
    };

    explicit RQEditHistory(Pages pages) : pages_(std::move(pages)) {}

    // The changes the user makes on the page become steps.
    void Watch(RQPageView& page, RQPageSlot slot);
    // Forgets every step: another report is shown.
    void Clear();

    bool CanUndo() const { return stack_.CanUndo(); }
    bool CanRedo() const { return stack_.CanRedo(); }
    // Takes the newest step back; false when there was none or its page
    // could not take it (the user is told, the step stays).
    bool Undo() { return Step(RQEditSide::Before); }
    // Makes the step taken back last again; false as Undo.
    bool Redo() { return Step(RQEditSide::After); }
    const RQUndoStack& Stack() const { return stack_; }

private:
    void Record(RQPageSlot slot, RQPageEdit edit);
    bool Step(RQEditSide side);

    Pages pages_;
    RQUndoStack stack_;
    // While a step goes into its page: the changes heard meanwhile (the
    // user's, on another page) join after it.
    bool stepping_ = false;
    std::vector<RQUndoStep> heardMeanwhile_;
};
