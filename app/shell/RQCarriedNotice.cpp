/*
 * Composes the Russian texts shown after a report is made from a previous one: the period phrases,
 * where the previous report came from, and the groups carried over.
 */
#include "RQCarriedNotice.h"

#include "RQShellText.h"

using RQText::U8;

namespace RQCarriedNotice {

wxString PeriodText(int quarter, int year) {
    // QUART_NUM counts months: 3, 6 and 9 name part-year periods; 12, or any other value, gives
    // the year alone.
    switch (quarter) {
        case 3:
            return wxString::Format(U8("за 1 квартал %d г."), year);
        case 6:
            return wxString::Format(U8("за полугодие %d г."), year);
        case 9:
            return wxString::Format(U8("за 9 месяцев %d г."), year);
        default:
            return wxString::Format(U8("за %d г."), year);
    }
}

wxString Text(const RQForm4TitleList& next, const RQForm4TitleList& previous,
              const wxString& source, const std::vector<RQCarriedGroup>& carried) {
    const wxString from =
        source.empty() ? U8("открытого отчета") : wxString::Format(U8("файла «%s»"), source);
    wxString text = wxString::Format(U8("Отчет %s создан на основе отчета %s из %s."),
                                     PeriodText(next.QUART_NUM, next.YEAR_NUM),
                                     PeriodText(previous.QUART_NUM, previous.YEAR_NUM), from);
    if (carried.empty()) return text + U8(" Из него ничего не перенесено.");
    text += U8(" Перенесены:");
    for (std::size_t i = 0; i < carried.size(); ++i)
        text += (i ? U8("; ") : U8(" ")) + U8(carried[i].Caption);
    return text + ".";
}

}  // namespace RQCarriedNotice
