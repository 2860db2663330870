// TarvikNextQuarter: the next quarter's report made from the previous one,
// and the running totals "всего с начала расчетного периода" that add up.
//
// Contract
//
// MakeNextQuarterReport(previous, next, carried) fills next with the report
// of the period after previous (03 -> 06 -> 09 -> 12 of the same year,
// 12 -> 03 of the next year) and lists in carried what it took over. The
// previous report is used as it stands in memory: calculated, as it is
// after opening and CalculateReport (its totals of table 2 are taken, not
// recomputed). The new report holds:
// - the title page's requisites, head counts and address; the new period;
//   correction number, date, page counts and the other marks of a single
//   report empty;
// - table 1's tariff fields and the two tariff flags of the page;
// - the rows of table 1.1 and SKE with their identifying and tariff columns,
//   this quarter's months empty;
// - table 2's opening values: within the year the lines "на начало
//   расчетного периода" (1, 1.1, 12, 14, 14.1) as they were and "на начало
//   отчетного периода" the previous totals of lines 2, 15 and 16; into a
//   new year lines 1, 12 and 14 from the previous lines 19, 9 and 11, the
//   others 0;
// - table 2's lines counted from the start of the year (3, 4, 5, 6, 7 and
//   17) as they were within the year, 0 into a new year;
// - the values counted from the start of the year (table 1's and the
//   rows' "всего с начала расчетного периода", tables 3 and 4) within the
//   year, nothing of them into a new year; table 5 always;
// - no payment orders, nothing of this quarter's months;
// - running totals on (RunningTotals 1), their carried parts the previous
//   totals within the year and 0 into a new year; every total calculated.
// It returns false, leaving next and carried untouched, when the previous
// period is not a quarter code (3, 6, 9, 12) of a year from 1 to 9999, or
// when memory runs out. next may be previous itself.
//
// The running totals of table 1 (NC, T1R3C2, T1R5C2) and of each table 1.1
// row (FOT_P, FOTINV_P) are, while RunningTotals is 1, the carried part
// (the ..._CARRIED fields of the record) plus the three months. The carried
// parts are never written to a file; the exchange file keeps the totals
// alone. They come from:
// - StartRunningTotals for a new report typed from scratch: 0 and
//   calculated in a first-quarter report; a later quarter's report keeps
//   its totals typed by hand (RunningTotals 0);
// - MakeNextQuarterReport for a report made from the previous one;
// - DeriveCarriedParts for a report read from a file: the stored total
//   minus its three months, so that the totals read stay as they were and
//   follow the months from then on. LoadXML does this itself.
// CalculateRunningTotals recomputes them and what depends on them in
// table 1; CalculateReport leaves them alone, so that a total the user took
// over by hand is never overwritten by a recalculation of the report.
//
// No function here depends on the process locale.
#pragma once

#include <string>
#include <vector>

#include "TarvikDocument.h"

// A group of values the new report took over from the previous one.
enum RQ_CARRIED_GROUP : int {
    CARRIED_TITLE = 0,          // requisites, head counts, address
    CARRIED_TARIFFS = 1,        // table 1's tariff and the tariff flags
    CARRIED_TABLE6_1_ROWS = 2,  // table 1.1 rows: organisations and tariffs
    CARRIED_SKE_ROWS = 3,       // SKE rows: OKVED, risk class, tariffs
    CARRIED_OPENING = 4,        // table 2: debts at the start of the period
    CARRIED_TABLE7_YEAR = 5,    // table 2: lines 3-7 and 17 from the start of the year
    CARRIED_RUNNING = 6,        // running totals of tables 1, 1.1 and SKE
    CARRIED_TABLE8 = 7,         // table 3 from the start of the year
    CARRIED_TABLE9 = 8,         // table 4 from the start of the year
    CARRIED_TABLE10 = 9,        // table 5, "на начало года"
};

struct TARVIK_DOCUMENT_API RQCarriedGroup {
    RQ_CARRIED_GROUP Group = CARRIED_TITLE;
    // What was carried, in Russian, lower case, to go into a sentence:
    // "реквизиты, численность и адрес страхователя (титульный лист)".
    std::string Caption;
    // The fields that received a value (a text not empty, a number not 0),
    // by their cell names: the record field's name, "_" and the 1-based row
    // number for the rows of table 1.1 and SKE ("FOT_P_2").
    std::vector<std::string> Fields;
};

// The reporting period after (quarter, year): false when quarter is not
// 3, 6, 9 or 12 or year is not within 1..9999 (the results untouched).
TARVIK_DOCUMENT_API bool NextReportPeriod(int quarter, int year, int& nextQuarter, int& nextYear);

// The next quarter's report from previous (see the contract above). The
// groups come in the order of the enumeration; a group whose fields all
// stayed empty is not listed. carried may be null.
TARVIK_DOCUMENT_API bool MakeNextQuarterReport(const RQForm4& previous, RQForm4& next,
                                               std::vector<RQCarriedGroup>* carried);

// Running totals of a new report typed from scratch, by its QUART_NUM: in a
// first-quarter report RunningTotals 1, every carried part 0 and the totals
// calculated; otherwise RunningTotals 0. Null: nothing.
TARVIK_DOCUMENT_API void StartRunningTotals(RQForm4* report);

// The carried parts of a report as read: each is its total minus the total's
// three months, at two decimals; RunningTotals becomes 1. The totals
// themselves are not changed. Null: nothing.
TARVIK_DOCUMENT_API void DeriveCarriedParts(RQForm4Chapter2* chapter);

// While RunningTotals is 1: NC, T1R3C2 and T1R5C2 of table 1 and FOT_P and
// FOTINV_P of every table 1.1 row become their carried part plus the three
// months, then table 1 is calculated (CalculateTable6). With RunningTotals
// 0 nothing changes. Works on any block, e.g. a page's working copy. Null:
// nothing.
TARVIK_DOCUMENT_API void CalculateRunningTotals(RQForm4Chapter2* chapter);
