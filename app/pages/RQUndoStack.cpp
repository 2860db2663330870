/*
 * Keeps bytes_ as the sum of Bytes() over the steps in both lists, so Undone and Redone, which
 * only move a step between them, leave it unchanged; only Push, Trim and Clear change it.
 */
#include "RQUndoStack.h"

#include <algorithm>
#include <utility>

RQUndoStack::RQUndoStack(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(std::max<std::size_t>(maxSteps, 1)), maxBytes_(maxBytes) {}

bool RQUndoStack::Push(RQUndoStep step) {
    if (step.edit.DropUnchanged()) return false;
    for (const RQUndoStep& gone : undone_) bytes_ -= gone.edit.Bytes();
    undone_.clear();
    bytes_ += step.edit.Bytes();
    done_.push_back(std::move(step));
    Trim();
    return true;
}

void RQUndoStack::Undone() {
    if (done_.empty()) return;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

void RQUndoStack::Redone() {
    if (undone_.empty()) return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

void RQUndoStack::Clear() {
    done_.clear();
    undone_.clear();
    bytes_ = 0;
}

void RQUndoStack::Trim() {
    // The size above one keeps the newest step even when it alone passes maxBytes_.
    while (done_.size() > 1 && (done_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= done_.front().edit.Bytes();
        done_.pop_front();
    }
}
