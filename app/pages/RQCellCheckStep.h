// RQCellCheckStep: a check that a page view adds to the shared format check
// of its cells (RQCellChecks::Validate), such as a date in three cells or
// the totals the user may take over by hand. The pass reads a step's cells
// in the same round trip as its own cells and runs the steps after the
// cells, in the order the view gives them, so their findings follow those
// of the cells.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "RQCellBatch.h"
#include "TarvikDocument.h"

class RQCellCheckStep {
public:
    // Cell states to show, in order: a later state of a cell wins.
    using Marks = std::vector<std::pair<std::string, RQCellBatch::CellState>>;

    virtual ~RQCellCheckStep() = default;

    // Records the step's reads into the batch that reads the page.
    virtual void AddReads(RQCellBatch& reads) = 0;
    // Once the page has answered the batch: appends the step's findings to
    // the document and the colours of its cells to the marks. True when
    // its cells hold no error.
    virtual bool Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) = 0;
};
