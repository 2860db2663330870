/*
 * Each date of the list is checked in two passes. AddReads queues one date check per date into the
 * shared batch, plus a read of its month cell when a good-date rule is set. Apply runs after that
 * batch and turns each result into a finding, or a call of the rule, and a mark for each of the
 * three cells. The handles and months kept between the two calls tie them together, so Apply must
 * follow the AddReads of the same batch.
 */
#include "RQDateCheck.h"

#include <utility>

RQDateCheck::RQDateCheck(std::vector<Date> dates, Naming naming, GoodDateRule goodDate)
    : dates_(std::move(dates)), naming_(naming), goodDate_(std::move(goodDate)) {}

void RQDateCheck::AddReads(RQCellBatch& reads) {
    // Reset to one slot per date, so no handle of an earlier batch is left over.
    checks_.assign(dates_.size(), 0);
    months_.assign(dates_.size(), 0);
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        const RQCellText::DateIds& ids = dates_[i].Ids;
        checks_[i] = reads.CheckDate(ids.Day, ids.Month, ids.Year);
        // Without a rule the month is never read and stays 0.
        if (goodDate_) reads.GetInt(ids.Month, months_[i]);
    }
}

bool RQDateCheck::Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) {
    bool ok = true;
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        const Date& date = dates_[i];
        const bool good = reads.Succeeded(checks_[i]);
        if (!good) {
            RQErrorCellDescription finding;
            finding.Set(date.TableId, RQErrorCellDescription::RECORD_ERROR, date.Row, date.Column,
                        date.Ids.Day.c_str(), "%s", Message);
            if (naming_ == Naming::AllCells) {
                finding.CellId2 = date.Ids.Month;
                finding.CellId3 = date.Ids.Year;
            }
            document.AppendErrorCell(&finding);
            ok = false;
        } else if (goodDate_) {
            goodDate_(document, i, months_[i]);
        }
        const auto state = good ? RQCellBatch::CellState::User : RQCellBatch::CellState::Error;
        for (const std::string* id : {&date.Ids.Day, &date.Ids.Month, &date.Ids.Year})
            marks.emplace_back(*id, state);
    }
    return ok;
}
