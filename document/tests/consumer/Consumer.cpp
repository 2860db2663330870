// Uses the library through its public header alone, as a program outside
// this repository would.
#include <TarvikCorrection.h>
#include <TarvikDocument.h>
#include <TarvikNextQuarter.h>

#include <cstdio>
#include <vector>

// A print service as a program registers one.
struct CountingService : RQPrintService {
    // Counts the print calls: the check after PrintReport needs exactly 1, so any call that misses
    // the expected shape, or any error report, pushes the total past 1.
    int jobs = 0;
    void PrintPages(const RQPrintSettings& settings, const std::string& portraitHtml,
                    const std::string& landscapeHtml) override {
        // Adds 1 only when the settings ask for a prompt, the portrait page is non-empty and the
        // landscape page is empty; any other call adds 100.
        jobs += settings.Prompt && !portraitHtml.empty() && landscapeHtml.empty() ? 1 : 100;
    }
    void ShowPrintError(const char*, const char*) override { jobs += 100; }
};

int main() {
    RQTarvikDocument doc;
    RQForm4* form = doc.GetForm4Struct();
    form->TitleList.NAME = "ООО \"Ромашка\"";
    form->Chapter2.PayOrderCount = 2;
    // Only a return of 1 counts as success here; the program exits with 1 on anything else.
    if (form->Chapter2.AllocPayOrder() != 1) return 1;
    // Index 1 of the two pay orders gets the sum, so index 0 stays empty, as checked below.
    form->Chapter2.PayOrders[1].SUM = 10.5;
    form->Chapter2.Table6_1Count = 1;
    form->Chapter2.AllocTable6_1();
    form->SKECount = 1;
    form->AllocTableSKE();

    // The working chapter and title copies are read below: PayOrders[1].SUM from `working` feeds
    // the message, and `title.NAME` must equal the form's name.
    RQForm4Chapter2 working;
    working.SetChapter(&form->Chapter2);
    RQForm4TitleList title;
    title.Set(&form->TitleList);
    RQForm4Table6 t6 = working.Table6;
    RQForm4Table7 t7 = working.Table7;
    RQForm4Table10 t10 = working.Table10;
    (void)t6, (void)t7, (void)t10;

    RQErrorCellDescription finding;
    // A warning for row 3, column 1, whose message is formatted printf-style from the copied sum,
    // so 10.5 is expected to come back as "Сумма 10.50".
    finding.Set(RQErrorCellDescription::ID_TABLE7, RQErrorCellDescription::RECORD_WARNING, 3, 1,
                "T7R3C1", "Сумма %.2f", working.PayOrders[1].SUM);
    doc.AppendErrorCell(&finding);
    int errors = 0, warnings = 0;
    // With only the one warning appended, the checks below expect 0 errors and 1 warning.
    doc.GetErrorCells()->GetCountInfo(errors, warnings);

    // CompareRounded(0.004, 0) is expected to be 0, that is, equal after rounding; the public
    // constants are pinned to their values.
    const bool ok = CompareRounded(0.004, 0) == 0 && working.PayOrders[0].IsEmpty() == 1 &&
                    working.Table6_1Rows[0].IsEmpty() && working.Table8.IsEmpty() &&
                    working.Table9.IsEmpty() && title.NAME == form->TitleList.NAME && errors == 0 &&
                    warnings == 1 && doc.GetErrorCells()->Get(0)->Message == "Сумма 10.50" &&
                    std::string(CellTypeToStr(RQTarvikDocument::CELL_TYPE_INT)) == "DWORD" &&
                    RQTarvikDocument::XML_EXTENDED == 1 &&
                    TarvikStatusText(TARVIK_STATUS_XML_FAILED).size() > 0 &&
                    CheckResultCellErrors == 13 && CheckResultFieldsMissing == 87 &&
                    doc.GetErrorCells()->GetOmittedCount() == 0;
    CountingService service;
    SetPrintService(&service);
    char* html = nullptr;
    int htmlLength = 0;
    // Printing must succeed with exactly one well-formed job, no landscape pages, and a non-empty
    // HTML text.
    const bool printed = doc.PrintReport(false, true) == 0 && service.jobs == 1 &&
                         GetPrintService() == &service && !doc.HasLandscapePages() &&
                         doc.GetPrintHtml(RQTarvikDocument::PRINT_ALL, html, htmlLength) == 0 &&
                         htmlLength > 0;
    Form4Document_Delete(html);
    SetPrintService(nullptr);

    // The next quarter from this one, with its running totals.
    form->TitleList.QUART_NUM = 3;
    form->TitleList.YEAR_NUM = 2017;
    RQForm4 next;
    std::vector<RQCarriedGroup> carried;
    int quarter = 0, year = 0;
    // Quarter 3 of 2017 is expected to give a next report with QUART_NUM 6, and period 12 of 2017
    // to roll over to 3 of 2018.
    bool nextMade = MakeNextQuarterReport(*form, next, &carried) && next.TitleList.QUART_NUM == 6 &&
                    !carried.empty() && carried[0].Group == CARRIED_TITLE &&
                    NextReportPeriod(12, 2017, quarter, year) && quarter == 3 && year == 2018;
    next.Chapter2.Table6.NC = 100;
    DeriveCarriedParts(&next.Chapter2);
    next.Chapter2.Table6.NC1 = 5;
    next.Chapter2.Table6.NC2 = 7;
    CalculateRunningTotals(&next.Chapter2);
    StartRunningTotals(&next);
    // The expected 112 equals the 100 set before DeriveCarriedParts plus the 5 and 7 set after it.
    nextMade = nextMade && next.Chapter2.Table6.NC == 112 && next.Chapter2.RunningTotals == 0;

    // The correction of the first quarter, its name, and the half year
    // corrected with it and compared with it.
    RQForm4 correction;
    std::string reason;
    RQFollowingCorrection following;
    const time_t today = 1796000000;  // December 2026
    const RQNeighbourReports found = FindNeighbourReports(form->TitleList, {});
    // The first correction gets NumCorr 1; the proposed file name equals the plain one because the
    // probe reports that no file of that name exists.
    const bool correctionMade =
        MakeCorrection(*form, today, 0, correction, reason) && correction.TitleList.NumCorr == 1 &&
        ReportFileName(correction.TitleList) == "_2017_03_уточн001.xml" &&
        ProposedReportFileName(correction.TitleList, [](const std::string&) { return false; }) ==
            "_2017_03_уточн001.xml" &&
        SameOrganisation(correction.TitleList, form->TitleList) &&
        PeriodName(6, 2017) == "полугодие 2017 г." && !found.Previous && found.Later.empty() &&
        MakeFollowingCorrection(*form, correction, next, today, following, reason) &&
        following.Report.TitleList.NumCorr == 1 &&
        PreviousReportMismatchText(following.Report, correction).empty() &&
        CheckAgainstPrevious(following.Report, correction, "q1.xml").empty() &&
        kMaxCorrectionNumber == 999;
    nextMade = nextMade && correctionMade;

    char* buffer = nullptr;
    // Both release functions are called with a null pointer.
    Form4Document_Delete(buffer);
    Form4Document_Free(buffer);
    doc.Clear();
    std::printf("%s\n", ok && printed && nextMade ? "ok" : "mismatch");
    return ok && printed && nextMade ? 0 : 1;
}
