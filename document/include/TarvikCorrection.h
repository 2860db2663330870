// TarvikCorrection: the correction ("уточненный расчет") of a filed report,
// the name it is saved under, the later reports of the year corrected with
// it, and the check of a report against the previous quarter's.
//
// Contract
//
// MakeCorrection(filed, today, number, correction, reason) makes the
// correction of a report as it was filed: the same organisation and period,
// the correction number one above the filed one (or number, when it is not
// 0), the date of signing today, the number after the slash of the period
// box (NumDot) cleared, since a correction and that number exclude each
// other, and everything else as filed. It refuses, with a Russian reason
// and correction untouched, a period this edition of the form does not
// serve (the first quarter of 2017 to the first quarter of 2022) or that is
// no period at all, and a correction number beyond the form's three digits
// or not above the filed one.
//
// ReportFileName gives the usual name of a report file,
// "<рег. номер>_<год>_<код периода>.xml"; a correction's name adds
// "_уточн<номер>" ("7701234567_2017_03_уточн001.xml"). ProposedReportFileName
// adds "_2", "_3", ... before ".xml" while a file of that name exists, so
// that saving never replaces the filed original or an earlier correction.
//
// The year follows. The figures of table 1, table 1.1, SKE and table 2 run
// from the start of the year, so a correction of a quarter makes the later
// reports of that year disagree with it. MakeFollowingCorrection corrects
// the report of the quarter right after the corrected one, keeping its own
// quarter (the months, the payment orders) and its title page and tariffs
// as they are:
// - the running totals of table 1 (lines 2, 3, 4), of each table 1.1 row
//   and of each SKE row (columns 6 and 10): the corrected quarter's total
//   plus this quarter's months;
// - table 2's lines "на начало отчетного периода" (2, 15, 16): the
//   corrected quarter's totals of those lines; the lines "на начало
//   расчетного периода" (1, 1.1, 12, 14, 14.1): as in the corrected quarter;
// - the values counted from the start of the year that have no months (table
//   2's lines 3 to 7 and 17, the SKE rows' columns 14 and 15, tables 3 and
//   4) and table 5 (at the start of the year): this report's value moved by
//   what the correction changed, so that this quarter's own part stays;
// - the totals calculated, and the balances at the end of the period (lines
//   9 and 19 of table 2) as the balance of the table gives them, the arrears
//   (line 20) not above line 19;
// - the correction number one above this report's, the date today, NumDot
//   cleared.
// Rows of table 1.1 are matched by the receiving organisation (рег. номер
// and ИНН), SKE rows by their OKVED, the n-th row with a key with the n-th
// row with the same key. A row the corrected quarter has and this report
// lacks is added, its months empty; a row this report has and the
// corrected quarter lacks carries nothing over.
//
// The neighbour. CheckAgainstPrevious compares a report with the previous
// quarter's report of the same organisation and year and gives warnings
// that name the other file and the expected amount: each running total =
// the previous running total + this quarter's months; table 2's lines from
// the start of the year not below the previous ones; its opening lines
// equal.
//
// Organisations are the same when the registration number and the ИНН are.
// No function here depends on the process locale.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TarvikDocument.h"
#include "TarvikReportChanges.h"

// The correction of filed (see the contract above). number 0: the next
// one. today: any moment of the day of signing. True when made; false with
// reason in Russian, correction untouched, when refused.
TARVIK_DOCUMENT_API bool MakeCorrection(const RQForm4& filed, time_t today, int number,
                                        RQForm4& correction, std::string& reason);

// The largest correction number the form holds (three digits).
inline constexpr int kMaxCorrectionNumber = 999;

// "<REG_NUM>_<YEAR_NUM>_<QUART_NUM, two digits>.xml", and for a correction
// (NumCorr above 0) "..._уточн<NumCorr, three digits>.xml". A '/' or a
// control character of the registration number becomes '_'.
TARVIK_DOCUMENT_API std::string ReportFileName(const RQForm4TitleList& title);

// ReportFileName, or while taken(name) says a file of the name is there,
// the same with "_2", "_3", ... before ".xml". Empty when the first 1000
// names are all taken.
TARVIK_DOCUMENT_API std::string ProposedReportFileName(
    const RQForm4TitleList& title, const std::function<bool(const std::string&)>& taken);

// The same for the files of a folder (a name is taken when anything of
// that name is in folder).
TARVIK_DOCUMENT_API std::string ProposedReportFileName(const RQForm4TitleList& title,
                                                       const std::string& folder);

// Whether two reports are of the same organisation: registration number
// and ИНН (an organisation's ten digits with or without the "00" the file
// puts before them).
TARVIK_DOCUMENT_API bool SameOrganisation(const RQForm4TitleList& a, const RQForm4TitleList& b);

// The period as a sentence names it: "I квартал 2017 г.", "полугодие
// 2017 г.", "9 месяцев 2017 г.", "2017 г."; for what is no period, "период
// <code> <year> г.".
TARVIK_DOCUMENT_API std::string PeriodName(int quarter, int year);

// A later report's correction made from the corrected quarter.
struct TARVIK_DOCUMENT_API RQFollowingCorrection {
    RQForm4 Report;                       // the correction, calculated
    std::vector<RQReportChange> Changes;  // against the later report as filed
};

// The correction of later (the report of the quarter right after the
// corrected one) from the corrected quarter: earlierFiled is that quarter as
// filed, earlierCorrected its correction (see the contract above). Each
// report is taken calculated, as it is after opening. True when made;
// false with reason in Russian, result untouched, when the reports are not
// of one organisation, when later is not of the quarter right after the
// corrected one of the same year, when earlierFiled is not of the corrected
// quarter, or when later's correction number would pass three digits.
TARVIK_DOCUMENT_API bool MakeFollowingCorrection(const RQForm4& earlierFiled,
                                                 const RQForm4& earlierCorrected,
                                                 const RQForm4& later, time_t today,
                                                 RQFollowingCorrection& result,
                                                 std::string& reason);

// A report file found among the neighbours, read and calculated.
struct TARVIK_DOCUMENT_API RQFoundReport {
    std::string Path;
    RQForm4 Report;
};
// A file that could not be read, and why (in Russian).
struct TARVIK_DOCUMENT_API RQSkippedReport {
    std::string Path;
    std::string Reason;
};
struct TARVIK_DOCUMENT_API RQNeighbourReports {
    // The previous quarter's report of the same year (none for the first
    // quarter or when not found).
    std::optional<RQFoundReport> Previous;
    // The later reports of the year, by period, one a period.
    std::vector<RQFoundReport> Later;
    // The files that could not be read, in the order they were looked at.
    std::vector<RQSkippedReport> Skipped;
};

// The same organisation's reports of the year of title found in places:
// files, and folders whose files ending in ".xml" or ".ef4" (any letter
// case) are read; a place that does not exist is skipped in silence, a
// path met twice read once. Files are read as they are: a file is never
// rewritten. Where a period has several reports (the filed one and its
// corrections), the one with the highest correction number is taken, of
// those the first in the order of places and names. A title of no period
// finds nothing, and reads nothing.
TARVIK_DOCUMENT_API RQNeighbourReports FindNeighbourReports(const RQForm4TitleList& title,
                                                            const std::vector<std::string>& places);

// Empty when previous is the report of the quarter right before report's,
// of the same organisation and year; otherwise a sentence that says why it
// is not: "Отчеты разных организаций: ...", "Отчеты за разные годы: 2017
// г. и 2018 г.", "Отчет за I квартал 2017 г. не предшествует отчету за 9
// месяцев 2017 г.: предыдущий для него — отчет за полугодие 2017 г." (a
// sentence that ends in a period name ends with its "г.").
TARVIK_DOCUMENT_API std::string PreviousReportMismatchText(const RQForm4& report,
                                                           const RQForm4& previous);

// The warnings of report against previous, the previous quarter's report,
// named in them by previousName (its file name); both taken calculated.
// Nothing when PreviousReportMismatchText is not empty.
TARVIK_DOCUMENT_API std::vector<RQErrorCellDescription> CheckAgainstPrevious(
    const RQForm4& report, const RQForm4& previous, const std::string& previousName);
