// The running totals of tables 1 and 1.1: the part carried over from the
// earlier quarters of the year plus the three months of this one.
#include "CheckSupport.h"
#include "TarvikNextQuarter.h"

namespace {

using tarvik::check::Kopecks;

// The running total of a quarter is its carried part plus this sum of its three months.
double Months(double m1, double m2, double m3) {
    return m1 + m2 + m3;
}

}  // namespace

// Only a report of quarter 3 gets running totals here. For it the carried parts are zeroed, so the
// recalculation below leaves each total equal to its three months. Any other quarter switches them
// off, and CalculateRunningTotals then changes nothing.
void StartRunningTotals(RQForm4* report) {
    if (!report) return;
    RQForm4Chapter2& chapter = report->Chapter2;
    if (report->TitleList.QUART_NUM != 3) {
        chapter.RunningTotals = 0;
        return;
    }
    RQForm4Table6& t = chapter.Table6;
    t.NC_CARRIED = t.T1R3C2_CARRIED = t.T1R5C2_CARRIED = 0;
    for (int i = 0; i < chapter.Table6_1Count && chapter.Table6_1Rows; ++i)
        chapter.Table6_1Rows[i].FOT_P_CARRIED = chapter.Table6_1Rows[i].FOTINV_P_CARRIED = 0;
    chapter.RunningTotals = 1;
    CalculateRunningTotals(&chapter);
}

// Carried part = total held in the file minus its months, passed through Kopecks: FOT_P 1000 with
// C1..C3 of 100, 200, 300 gives 400 carried, and CalculateRunningTotals later rebuilds 1000 from
// it. Setting RunningTotals switches recalculation on.
void DeriveCarriedParts(RQForm4Chapter2* chapter) {
    if (!chapter) return;
    RQForm4Table6& t = chapter->Table6;
    t.NC_CARRIED = Kopecks(t.NC - Months(t.NC1, t.NC2, t.NC3));
    t.T1R3C2_CARRIED = Kopecks(t.T1R3C2 - Months(t.C1, t.C2, t.C3));
    t.T1R5C2_CARRIED = Kopecks(t.T1R5C2 - Months(t.I1, t.I2, t.I3));
    for (int i = 0; i < chapter->Table6_1Count && chapter->Table6_1Rows; ++i) {
        RQForm4Table6_1& row = chapter->Table6_1Rows[i];
        row.FOT_P_CARRIED = Kopecks(row.FOT_P - Months(row.C1, row.C2, row.C3));
        row.FOTINV_P_CARRIED = Kopecks(row.FOTINV_P - Months(row.I1, row.I2, row.I3));
    }
    chapter->RunningTotals = 1;
}

// Does nothing until StartRunningTotals or DeriveCarriedParts has set RunningTotals.
// CalculateTable6 runs only after every total it may read is set.
void CalculateRunningTotals(RQForm4Chapter2* chapter) {
    if (!chapter || chapter->RunningTotals == 0) return;
    RQForm4Table6& t = chapter->Table6;
    t.NC = t.NC_CARRIED + Months(t.NC1, t.NC2, t.NC3);
    t.T1R3C2 = t.T1R3C2_CARRIED + Months(t.C1, t.C2, t.C3);
    t.T1R5C2 = t.T1R5C2_CARRIED + Months(t.I1, t.I2, t.I3);
    for (int i = 0; i < chapter->Table6_1Count && chapter->Table6_1Rows; ++i) {
        RQForm4Table6_1& row = chapter->Table6_1Rows[i];
        row.FOT_P = row.FOT_P_CARRIED + Months(row.C1, row.C2, row.C3);
        row.FOTINV_P = row.FOTINV_P_CARRIED + Months(row.I1, row.I2, row.I3);
    }
    RQTarvikDocument::CalculateTable6(&t);
}
