// RQCarriedNotice: what the user is told after a report was made from the
// previous one: the new period, the file (or the open report) it came
// from and what was carried over, in Russian.
#pragma once

#include <wx/string.h>

#include <vector>

#include "TarvikNextQuarter.h"

namespace RQCarriedNotice {

// "за 1 квартал 2024 г.", "за полугодие 2024 г.", "за 9 месяцев 2024 г.",
// "за 2024 г." (an unknown quarter: the year alone).
wxString PeriodText(int quarter, int year);

// The whole notice: one sentence naming the new period and the source
// ("файла «name»"; "открытого отчета" when source is empty), then the
// captions of the groups carried, or that nothing was.
wxString Text(const RQForm4TitleList& next, const RQForm4TitleList& previous,
              const wxString& source, const std::vector<RQCarriedGroup>& carried);

}  // namespace RQCarriedNotice
