// RQDateCheck: the dates of a page kept in three cells each (day, month,
// year), checked as one date each. A date that is not a date (a part
// missing, a day or month out of range, a year before 1901) gets the
// finding "Ошибка заполнения даты." and its three cells the error colour; a
// good one (also an empty one) the colour of a user cell, after the view's
// rule for good dates (if any) has had its say.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "RQCellCheckStep.h"
#include "RQCellText.h"

class RQDateCheck final : public RQCellCheckStep {
public:
    struct Date {
        RQCellText::DateIds Ids;
        RQErrorCellDescription::FORM4_TABLE_ID TableId;
        int Row;     // row the finding names
        int Column;  // column the finding names
    };
    // Which cells a finding names: the day cell alone, or all three (the
    // later marking of findings paints what the finding names).
    enum class Naming { DayCell, AllCells };
    // Called for each good date in order, with its index in the list and
    // the number its month cell holds (0 when it holds none).
    using GoodDateRule = std::function<void(RQTarvikDocument&, std::size_t index, int month)>;

    RQDateCheck(std::vector<Date> dates, Naming naming, GoodDateRule goodDate = {});

    void AddReads(RQCellBatch& reads) override;
    bool Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) override;

    static constexpr const char* Message = "Ошибка заполнения даты.";

private:
    std::vector<Date> dates_;
    Naming naming_;
    GoodDateRule goodDate_;
    std::vector<RQCellBatch::Handle> checks_;
    std::vector<int> months_;
};
