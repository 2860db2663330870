// RQUndoStack: the steps the user can take back ("Отменить") and make again
// ("Повторить"), across the pages of the report; free of any GUI.
//
// Each step is one page's edit (RQPageEdit) with the page's slot. A new
// step ends what was taken back (it can no longer be made again); a step
// that changes nothing is not kept. The oldest steps go when there are more
// than the limit of steps, or when the steps together take more memory than
// the limit of bytes (rows of a large table); the newest step stays however
// large it is.
//
// Taking a step back is two moves, so that a page that cannot take it
// leaves the stack as it was: NextUndo gives the step, and Undone, once the
// page took it, moves it to the steps to make again (Redo likewise).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "RQPageEdit.h"

struct RQUndoStep {
    int slot = 0;
    RQPageEdit edit;
};

class RQUndoStack {
public:
    static constexpr std::size_t DefaultSteps = 200;
    static constexpr std::size_t DefaultBytes = std::size_t{64} << 20;

    explicit RQUndoStack(std::size_t maxSteps = DefaultSteps, std::size_t maxBytes = DefaultBytes);

    // Keeps the step (its unchanged cells left out); false when it changes
    // nothing and was not kept. A step kept ends the steps to make again.
    bool Push(RQUndoStep step);

    // The step to take back, or null.
    const RQUndoStep* NextUndo() const { return done_.empty() ? nullptr : &done_.back(); }
    // The step to make again, or null.
    const RQUndoStep* NextRedo() const { return undone_.empty() ? nullptr : &undone_.back(); }
    // NextUndo was taken back; nothing without one.
    void Undone();
    // NextRedo was made again; nothing without one.
    void Redone();
    void Clear();

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    std::size_t UndoCount() const { return done_.size(); }
    std::size_t RedoCount() const { return undone_.size(); }
    // The memory the steps take, as their edits count it.
    std::size_t Bytes() const { return bytes_; }

private:
    // Drops the oldest steps beyond the limits, the newest kept.
    void Trim();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<RQUndoStep> done_;     // oldest first
    std::vector<RQUndoStep> undone_;  // the last taken back at the end
    std::size_t bytes_ = 0;
};
