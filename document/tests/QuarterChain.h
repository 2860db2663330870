// The four quarterly reports of one year of the clean firm of
// CheckFixture.h, each made from the one before and filled as the firm's
// accountant fills it, and a correction of the first quarter.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "CheckFixture.h"
#include "TarvikCorrection.h"
#include "TarvikNextQuarter.h"

namespace checktest {

// The report with its totals calculated, as it is after opening.
inline RQForm4 Calculated(const RQForm4& report) {
    RQTarvikDocument doc;
    *doc.GetForm4Struct() = report;
    doc.CalculateReport();
    return *doc.GetForm4Struct();
}

// The balances at the end of the period, as the accountant works them out.
inline void Balance(RQForm4& f) {
    RQTarvikDocument::CalculateTable7(&f.Chapter2);
    RQForm4Table7& t = f.Chapter2.Table7;
    const double diff = t.T7_SUMR18C3 - t.T7_SUMR8C3;
    t.T7R18C1 = diff > 0 ? diff : 0;
    t.T7R34C1 = diff < 0 ? -diff : 0;
    RQTarvikDocument::CalculateTable7(&f.Chapter2);
}

// The quarter after previous: the same months as the first quarter (272
// roubles charged a month, each paid in its month), no benefits.
inline RQForm4 NextFilledQuarter(const RQForm4& previous) {
    RQForm4 next;
    EXPECT_TRUE(MakeNextQuarterReport(previous, next, nullptr));
    const int first = next.TitleList.QUART_NUM - 2;
    const int year = next.TitleList.YEAR_NUM;
    next.TitleList.CRE_DATE = Date(year, first + 3, 10);
    RQForm4Chapter2& c = next.Chapter2;
    RQForm4Table6& t6 = c.Table6;
    t6.C1 = t6.C2 = t6.C3 = 100000;
    t6.I1 = t6.I2 = t6.I3 = 10000;
    t6.NC1 = t6.NC2 = t6.NC3 = 1000;
    c.Table6_1Rows[0].C1 = c.Table6_1Rows[0].C2 = c.Table6_1Rows[0].C3 = 10000;
    RQForm4TableSKE& a = next.SKERows[0];
    a.C1 = a.C2 = a.C3 = 60000;
    a.I1 = a.I2 = a.I3 = 10000;
    a.FOT += 180000;
    a.FOTINV += 30000;
    a.NC += 3000;
    RQForm4TableSKE& b = next.SKERows[1];
    b.C1 = b.C2 = b.C3 = 40000;
    b.FOT += 120000;
    RQForm4Table7& t7 = c.Table7;
    t7.T7R5C1 = t7.T7R6C1 = t7.T7R7C1 = 272;
    c.PayOrderCount = 3;
    c.AllocPayOrder();
    for (int m = 0; m < 3; ++m)
        SetPayOrder(c.PayOrders[m], std::to_string(100 * first + m).c_str(), 272,
                    Date(year, first + m, 12), 3 * m + 1);
    CalculateRunningTotals(&c);
    Balance(next);
    return next;
}

// The filed reports of 2017: the first quarter, the half year, nine months
// and the year.
inline std::array<RQForm4, 4> FiledYear() {
    std::array<RQForm4, 4> year;
    FillCleanReportWithSke(year[0]);
    year[0] = Calculated(year[0]);
    for (std::size_t q = 1; q < 4; ++q) year[q] = NextFilledQuarter(year[q - 1]);
    return year;
}

// The day the corrections are made.
inline time_t CorrectionDay() {
    return Date(2026, 12, 14);
}

// The correction of the first quarter: 10 000 roubles more paid in
// January in the unit 01.12 (to the worker lent to the other firm, 2 000
// of them), 40 roubles more charged, 100 roubles charged by an inspection,
// and 200 roubles of benefits more.
inline RQForm4 CorrectedFirstQuarter(const RQForm4& filed) {
    RQForm4 f;
    std::string reason;
    EXPECT_TRUE(MakeCorrection(filed, CorrectionDay(), 0, f, reason)) << reason;
    RQForm4Chapter2& c = f.Chapter2;
    c.Table6.C1 += 10000;
    c.Table6.T1R3C2 += 10000;
    f.SKERows[1].C1 += 10000;
    f.SKERows[1].FOT += 10000;
    c.Table6_1Rows[0].C1 += 2000;
    c.Table6_1Rows[0].FOT_P += 2000;
    c.Table7.T7R5C1 += 40;
    c.Table7.T7R9C1 = 100;
    c.Table7.T7R23C1 = 200;
    c.Table8.T6R5C1 = 1;
    c.Table8.T6R5C2 = 200;
    f = Calculated(f);
    Balance(f);
    return f;
}

// The findings of the whole control of a report, one text each.
inline std::vector<std::string> ControlFindings(const RQForm4& report) {
    RQTarvikDocument doc;
    *doc.GetForm4Struct() = report;
    doc.CalculateReport();
    doc.GetErrorCells()->Clear();
    doc.CheckReportCalculate();
    std::vector<std::string> texts;
    for (int i = 0; i < doc.GetErrorCells()->Size(); ++i)
        texts.push_back(doc.GetErrorCells()->Get(i)->Message);
    return texts;
}

}  // namespace checktest
