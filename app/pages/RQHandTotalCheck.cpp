/*
 * Checks the total cells that the user may enter by hand. AddReads queues three things per total
 * into one batch: the read-only query, the format check and the text. After that batch has run,
 * Apply skips calculated totals and marks well-formed ones as user cells. It adds a cell finding
 * and an error mark for each malformed one.
 */
#include "RQHandTotalCheck.h"

#include "RQCellChecks.h"

RQHandTotalCheck::RQHandTotalCheck(std::span<const CellDescription> totals) : totals_(totals) {}

void RQHandTotalCheck::AddReads(RQCellBatch& reads) {
    // Rebuilt on each AddReads, so reads_[i] always belongs to totals_[i].
    reads_.assign(totals_.size(), Read{});
    for (std::size_t i = 0; i < totals_.size(); ++i) {
        const CellDescription& total = totals_[i];
        reads_[i].readOnly = reads.IsCellReadOnly(total.Id);
        reads_[i].format = reads.CheckCellFormat(total.Id, total.Kind);
        reads.GetValue(total.Id, reads_[i].text);
    }
}

bool RQHandTotalCheck::Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) {
    bool ok = true;
    for (std::size_t i = 0; i < totals_.size(); ++i) {
        const CellDescription& total = totals_[i];
        if (reads.Succeeded(reads_[i].readOnly)) continue;
        if (reads.Succeeded(reads_[i].format)) {
            marks.emplace_back(total.Id, RQCellBatch::CellState::User);
            continue;
        }
        RQCellChecks::AddCellFinding(document, total, total.Row, total.Id, reads_[i].text);
        marks.emplace_back(total.Id, RQCellBatch::CellState::Error);
        ok = false;
    }
    return ok;
}
