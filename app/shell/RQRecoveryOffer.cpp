/*
 * Offers the user each recovery copy left by a program that is gone, one message box at a time.
 * Run claims the copies in the folder of the view's keeper, newest change first, and builds each
 * question from the copy's info. "Восстановить" hands the copy to the view and ends at the first
 * successful restore, "Удалить" deletes it, and any other answer lets its lock go for a later
 * start.
 */
#include "RQRecoveryOffer.h"

#include <wx/filename.h>

#include "CTarvikView.h"
#include "RQMessage.h"
#include "RQRecoveryCopy.h"
#include "RQRecoveryKeeper.h"
#include "RQRequisites.h"
#include "RQShellText.h"

using RQText::U8;

namespace {

// "1 квартал 2017 г.", or the bare numbers of a period that is none of the
// four.
wxString PeriodText(int quarter, int year) {
    int index = tarvik::requisites::QuarterIndexForNum(quarter);
    // An unknown quarter number shows the raw numbers: quarter 5 gives "период 5, …" followed by
    // the year.
    if (index < 0) return wxString::Format(U8("период %d, %d г."), quarter, year);
    return wxString::Format(U8("%s %d г."), U8(tarvik::requisites::kQuarterTexts[index]), year);
}

}  // namespace

wxString RQRecoveryOffer::Question(const RQRecoveryInfo& info) {
    wxString report = U8("Найден несохраненный отчет");
    if (!info.reportFile.empty())
        report += wxString::Format(U8(" «%s»"), wxFileName(U8(info.reportFile)).GetFullName());
    std::tm local{};
    std::time_t changed = info.changed;
    // The change time is shown in local time as day.month.year hours:minutes, 16 characters, which
    // fits the 32-byte buffer.
    localtime_r(&changed, &local);
    char when[32] = {};
    std::strftime(when, sizeof when, "%d.%m.%Y %H:%M", &local);
    return report + wxString::Format(U8(" (рег. номер %s, %s, изменен %s). Восстановить?"),
                                     info.regNum.empty() ? U8("не указан") : U8(info.regNum),
                                     PeriodText(info.quarter, info.year), U8(when));
}

bool RQRecoveryOffer::Run(CTarvikView& view) {
    for (RQRecoveryCopy& copy : RQRecoveryCopy::ClaimOrphans(view.Recovery().Folder())) {
        const RQRecoveryInfo& info = copy.Info();
        RQMessage box(&view, Question(info), RQCaption::Program,
                      wxYES_NO | wxCANCEL | wxICON_QUESTION);
        box.Labels(U8("Восстановить"), U8("Удалить"), U8("Позже"))
            .Detail((info.reportFile.empty() ? U8("Отчет еще не был сохранен в файл.")
                                             : U8("Файл отчета: ") + U8(info.reportFile)) +
                    U8("\nПрограмма, в которой шла работа с отчетом, завершилась, не сохранив "
                       "изменения. «Удалить» удалит копию, «Позже» оставит ее до следующего "
                       "запуска."));
        switch (box.Show()) {
            case wxID_YES:
                // If the restore fails, the loop goes on to the next copy.
                if (view.RestoreReport(std::move(copy))) return true;
                break;
            case wxID_NO:
                copy.Delete();
                break;
            default:
                copy.Release();
                break;
        }
    }
    return false;
}
