// The steps of "Отменить" and "Повторить" without a page: what is kept,
// taken back, made again and forgotten.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RQUndoStack.h"

namespace {

// Rows as a long table would keep them: here a list of texts.
class TextRows : public RQPageRows {
public:
    explicit TextRows(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    // Rows count as equal only when the other side is also a TextRows with the same texts; a
    // different row type fails the cast and compares unequal.
    bool Same(const RQPageRows& other) const override {
        const auto* rows = dynamic_cast<const TextRows*>(&other);
        return rows && rows->rows_ == rows_;
    }
    // Each row weighs a round 1000 bytes, so the byte-limit test can add its snapshots up exactly.
    std::size_t Bytes() const override { return rows_.size() * 1000; }

private:
    std::vector<std::string> rows_;
};

RQUndoStep Typed(int slot, std::string id, std::string before, std::string after) {
    RQUndoStep step;
    step.slot = slot;
    step.edit.cells.push_back({std::move(id), std::move(before), std::move(after)});
    return step;
}

RQUndoStep Rows(int slot, std::vector<std::string> before, std::vector<std::string> after) {
    RQUndoStep step;
    step.slot = slot;
    step.edit.rowsBefore = std::make_shared<TextRows>(std::move(before));
    step.edit.rowsAfter = std::make_shared<TextRows>(std::move(after));
    return step;
}

// The cell of the step that Undo would take back, "" without one.
std::string NextUndoCell(const RQUndoStack& stack) {
    const RQUndoStep* step = stack.NextUndo();
    return step && !step->edit.cells.empty() ? step->edit.cells.front().id : "";
}

std::string NextRedoCell(const RQUndoStack& stack) {
    const RQUndoStep* step = stack.NextRedo();
    return step && !step->edit.cells.empty() ? step->edit.cells.front().id : "";
}

}  // namespace

TEST(UndoStack, StepsAreTakenBackLastFirstAndMadeAgainInTheirOrder) {
    RQUndoStack stack;
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.NextUndo(), nullptr);
    // Push returns true only when it keeps the step; the rejected cases further down show it
    // returning false.
    ASSERT_TRUE(stack.Push(Typed(1, "C1", "", "100,00")));
    ASSERT_TRUE(stack.Push(Typed(2, "R1C3", "5,00", "7,00")));

    const RQUndoStep* last = stack.NextUndo();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->slot, 2);
    EXPECT_EQ(last->edit.cells[0].before, "5,00");
    EXPECT_EQ(last->edit.cells[0].after, "7,00");
    // Looking at the step does not take it.
    EXPECT_EQ(NextUndoCell(stack), "R1C3");

    // Undone moves the newest kept step to the redo side, so the next step to take back becomes
    // the one pushed before it.
    stack.Undone();
    EXPECT_EQ(NextUndoCell(stack), "C1");
    EXPECT_EQ(NextRedoCell(stack), "R1C3");
    stack.Undone();
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_EQ(stack.RedoCount(), 2u);
    // Nothing more to take back: nothing moves.
    stack.Undone();
    EXPECT_EQ(stack.RedoCount(), 2u);

    // Redone brings back the step taken back last, so C1 returns first and R1C3 after it, in the
    // order they were pushed.
    stack.Redone();
    EXPECT_EQ(NextUndoCell(stack), "C1");
    EXPECT_EQ(NextRedoCell(stack), "R1C3");
    stack.Redone();
    EXPECT_EQ(NextUndoCell(stack), "R1C3");
    EXPECT_FALSE(stack.CanRedo());
    stack.Redone();
    EXPECT_EQ(stack.UndoCount(), 2u);
}

TEST(UndoStack, ANewStepEndsWhatWasTakenBack) {
    RQUndoStack stack;
    stack.Push(Typed(1, "C1", "", "1,00"));
    stack.Push(Typed(1, "C2", "", "2,00"));
    stack.Undone();
    ASSERT_TRUE(stack.CanRedo());
    // Pushing after an undo drops every step waiting on the redo side: C2 is gone, so undoing C3
    // leads straight to C1.
    ASSERT_TRUE(stack.Push(Typed(1, "C3", "", "3,00")));
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(NextUndoCell(stack), "C3");
    stack.Undone();
    EXPECT_EQ(NextUndoCell(stack), "C1");
}

TEST(UndoStack, WhatChangesNothingIsNoStepAndLeavesWhatCanBeMadeAgain) {
    RQUndoStack stack;
    stack.Push(Typed(1, "C1", "", "1,00"));
    stack.Undone();
    // Each case changes nothing, so Push must reject it and leave the stack untouched: C1 stays
    // ready to be made again and nothing can be taken back.
    const struct {
        const char* what;
        RQUndoStep step;
    } cases[] = {
        {"a cell left as it was", Typed(1, "C2", "4,00", "4,00")},
        {"no cells at all", RQUndoStep{}},
        {"the same rows before and after", Rows(5, {"a", "b"}, {"a", "b"})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(stack.Push(c.step)) << c.what;
        EXPECT_EQ(NextRedoCell(stack), "C1") << c.what;
        EXPECT_FALSE(stack.CanUndo()) << c.what;
    }

    // Of a block, only the cells that changed stay in its step.
    RQUndoStep block;
    block.slot = 1;
    // Only C2 differs between before and after, so the kept step holds that one cell instead of
    // three.
    block.edit.cells = {{"C1", "1,00", "1,00"}, {"C2", "", "2,00"}, {"C3", "3,00", "3,00"}};
    ASSERT_TRUE(stack.Push(block));
    ASSERT_EQ(stack.NextUndo()->edit.cells.size(), 1u);
    EXPECT_EQ(NextUndoCell(stack), "C2");
}

TEST(UndoStack, RowsOfALongTableAreOneStep) {
    RQUndoStack stack;
    // A step may carry snapshots of rows instead of cells; both snapshots travel with it through
    // Undone and Redone.
    ASSERT_TRUE(stack.Push(Rows(5, {"a"}, {"a", "b", "c", "d"})));
    const RQUndoStep* step = stack.NextUndo();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->edit.HasRows());
    EXPECT_TRUE(step->edit.rowsBefore->Same(TextRows({"a"})));
    EXPECT_TRUE(step->edit.rowsAfter->Same(TextRows({"a", "b", "c", "d"})));
    stack.Undone();
    EXPECT_TRUE(stack.NextRedo()->edit.rowsAfter->Same(TextRows({"a", "b", "c", "d"})));
}

TEST(UndoStack, TheOldestStepsGoBeyondTheLimits) {
    // At most three steps: the fourth pushes the first out.
    RQUndoStack steps(3);
    // With a limit of three, pushing D drops A, so taking back every step yields D, C, B.
    for (const char* id : {"A", "B", "C", "D"}) steps.Push(Typed(1, id, "", "1"));
    EXPECT_EQ(steps.UndoCount(), 3u);
    std::string order;
    while (steps.CanUndo()) {
        order += NextUndoCell(steps);
        steps.Undone();
    }
    EXPECT_EQ(order, "DCB");

    // At most 5 000 bytes: rows of 1 000 bytes a row, two snapshots a step.
    RQUndoStack bytes(100, 5000);
    bytes.Push(Typed(1, "A", "", "1"));
    bytes.Push(Rows(5, {"a"}, {"a"}));  // nothing changed: no step, no bytes
    // Under TextRows this step weighs 1000 + 2000 = 3000 bytes, two steps in all.
    bytes.Push(Rows(5, {"a"}, {"a", "b"}));
    EXPECT_EQ(bytes.UndoCount(), 2u);
    EXPECT_LE(bytes.Bytes(), 5000u);
    // This step weighs 2000 + 3000 = 5000; added to the 3000 before it the sum exceeds 5000, so
    // older steps go, including the cell step A, until only this one remains.
    bytes.Push(Rows(5, {"a", "b"}, {"a", "b", "c"}));
    EXPECT_EQ(bytes.UndoCount(), 1u);
    EXPECT_TRUE(bytes.NextUndo()->edit.rowsAfter->Same(TextRows({"a", "b", "c"})));
    // The newest step stays however large it is.
    bytes.Push(Rows(5, {"a", "b", "c"}, {"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(bytes.UndoCount(), 1u);
    EXPECT_TRUE(bytes.NextUndo()->edit.rowsBefore->Same(TextRows({"a", "b", "c"})));

    // Clear empties both the undo and the redo side and sets the byte count back to zero.
    bytes.Clear();
    EXPECT_FALSE(bytes.CanUndo());
    EXPECT_FALSE(bytes.CanRedo());
    EXPECT_EQ(bytes.Bytes(), 0u);
}
