// RQHandTotalCheck: the total cells of a page that the user may take over
// by hand. A total the page calculates (read-only) is left alone; one
// entered by hand is checked by the format of its kind like any cell: a
// malformed one gets the cell finding (RQCellChecks::AddCellFinding) and
// the error colour, a good one the colour of a user cell.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "RQCellCheckStep.h"
#include "RQCellDescription.h"

class RQHandTotalCheck final : public RQCellCheckStep {
public:
    explicit RQHandTotalCheck(std::span<const CellDescription> totals);

    void AddReads(RQCellBatch& reads) override;
    bool Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) override;

private:
    struct Read {
        RQCellBatch::Handle readOnly = 0, format = 0;
        std::string text;
    };
    std::span<const CellDescription> totals_;
    std::vector<Read> reads_;
};
