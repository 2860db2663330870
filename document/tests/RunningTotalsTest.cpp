/*
 * Tests how chapter 2 of the quarterly form keeps running totals, where each total in Table6 and
 * in each Table6_1 row is a carried part plus the three months typed for the quarter.
 * StartRunningTotals decides from the quarter number whether totals follow the months.
 * DeriveCarriedParts, and reading a file, set each carried part to the stored total less its
 * months. CalculateRunningTotals then recomputes the totals only while RunningTotals is set.
 * FillQuarter types months and totals that differ by round sums, so each expected figure below can
 * be checked by hand, and the carried parts live only in memory, never in the saved XML.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TarvikNextQuarter.h"
#include "TempDir.h"

namespace {

using tarvik::testsupport::TempDir;

// Amounts at two decimals, as the form shows them.
#define EXPECT_AMOUNT(actual, expected)                \
    EXPECT_EQ(CompareRounded((actual), (expected)), 0) \
        << #actual << " = " << (actual) << ", expected " << (expected)

// A report of the quarter with its months and running totals typed, and
// one row of table 1.1.
void FillQuarter(RQForm4& r, int quarter) {
    RQForm4TitleList& title = r.TitleList;
    title.REG_NUM = "7701234567";
    title.INN = "7701234567";
    title.QUART_NUM = quarter;
    title.YEAR_NUM = 2017;
    title.NAME = "ООО \"Ромашка\"";
    RQForm4Table6& t = r.Chapter2.Table6;
    // The months sum to 2000.10, 300000.06 and 10000.66 against typed totals of 5000.10, 700000.06
    // and 30000.66, which leaves carried parts of 3000, 400000 and 20000; the row's months give
    // 0.60 and 3.06 against 90000.60 and 3.06, so it carries 90000 and 0.
    t.NC1 = 1000.10, t.NC2 = 333.37, t.NC3 = 666.63, t.NC = 5000.10;
    t.C1 = 100000.01, t.C2 = 100000.02, t.C3 = 100000.03, t.T1R3C2 = 700000.06;
    t.I1 = 10000.11, t.I2 = 0.22, t.I3 = 0.33, t.T1R5C2 = 30000.66;
    t.RATE_MIS = 0.2;
    r.Chapter2.Table6_1Count = 1;
    r.Chapter2.AllocTable6_1();
    RQForm4Table6_1& row = r.Chapter2.Table6_1Rows[0];
    row.REG_NUM_P = "7709876543";
    row.INN_P = "7709876543";
    row.C1 = 0.10, row.C2 = 0.20, row.C3 = 0.30, row.FOT_P = 90000.60;
    row.I1 = 1.01, row.I2 = 1.02, row.I3 = 1.03, row.FOTINV_P = 3.06;
    row.RATE_MIS_P = 0.2;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reading in binary compares the bytes exactly as written, with no line-end translation.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The document saved to path and read back.
void SaveAndReopen(RQTarvikDocument& doc, const std::string& path) {
    // A failed ASSERT here returns only from this helper, and the calling test goes on.
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    // Clearing first means that everything checked afterwards comes from the file alone.
    doc.Clear();
    ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
        << doc.GetValidateError();
}

TEST(RunningTotals, AFirstQuarterCarriesNothingALaterOneKeepsItsTypedTotals) {
    RQForm4 first;
    FillQuarter(first, 3);
    // The 7s are set beforehand so that the test shows StartRunningTotals zeroing the carried
    // parts for quarter 3, not merely leaving them at zero.
    first.Chapter2.Table6.NC_CARRIED = 7;
    first.Chapter2.Table6_1Rows[0].FOT_P_CARRIED = 7;
    StartRunningTotals(&first);
    const RQForm4Table6& t = first.Chapter2.Table6;
    EXPECT_EQ(first.Chapter2.RunningTotals, 1);
    EXPECT_EQ(t.NC_CARRIED, 0);
    EXPECT_EQ(t.T1R3C2_CARRIED, 0);
    EXPECT_EQ(t.T1R5C2_CARRIED, 0);
    EXPECT_EQ(first.Chapter2.Table6_1Rows[0].FOT_P_CARRIED, 0);
    EXPECT_EQ(first.Chapter2.Table6_1Rows[0].FOTINV_P_CARRIED, 0);
    // The totals are the three months, and line 1 of table 1 follows them.
    EXPECT_AMOUNT(t.NC, 2000.10);
    EXPECT_AMOUNT(t.T1R3C2, 300000.06);
    EXPECT_AMOUNT(t.T1R5C2, 10000.66);
    // T6_SUM_R1C3 is NC plus T1R3C2, so 2000.10 + 300000.06 = 302000.16.
    EXPECT_AMOUNT(t.T6_SUM_R1C3, 302000.16);
    // The row's FOT_P drops to its months, 0.10 + 0.20 + 0.30; FOTINV_P already equalled its
    // months and stays 3.06.
    EXPECT_AMOUNT(first.Chapter2.Table6_1Rows[0].FOT_P, 0.60);
    EXPECT_AMOUNT(first.Chapter2.Table6_1Rows[0].FOTINV_P, 3.06);

    for (int quarter : {6, 9, 12}) {
        RQForm4 later;
        FillQuarter(later, quarter);
        // RunningTotals is set first so that the test shows StartRunningTotals turning it off for
        // a later quarter; CalculateRunningTotals then leaves the typed totals as FillQuarter
        // wrote them.
        later.Chapter2.RunningTotals = 1;
        StartRunningTotals(&later);
        EXPECT_EQ(later.Chapter2.RunningTotals, 0) << quarter;
        CalculateRunningTotals(&later.Chapter2);
        EXPECT_EQ(later.Chapter2.Table6.NC, 5000.10) << quarter;
        EXPECT_EQ(later.Chapter2.Table6_1Rows[0].FOT_P, 90000.60) << quarter;
    }
}

TEST(RunningTotals, FollowTheMonthsOverTheCarriedPart) {
    RQForm4Chapter2 block;
    block.RunningTotals = 1;
    RQForm4Table6& t = block.Table6;
    t.NC_CARRIED = 100, t.T1R3C2_CARRIED = 200, t.T1R5C2_CARRIED = 300;
    t.NC1 = 1, t.NC2 = 2, t.NC3 = 4;
    t.C1 = 10, t.C2 = 20, t.C3 = 40;
    t.I1 = 0.01, t.I2 = 0.02, t.I3 = 0.04;
    block.Table6_1Count = 2;
    block.AllocTable6_1();
    block.Table6_1Rows[1].FOT_P_CARRIED = 50;
    block.Table6_1Rows[1].FOTINV_P_CARRIED = 5;
    block.Table6_1Rows[1].C2 = 7;
    block.Table6_1Rows[1].I3 = 0.5;
    // Each total becomes its carried part plus its months: NC 100+1+2+4 = 107, T1R3C2 200+70 =
    // 270, T1R5C2 300+0.07 = 300.07, and T6_SUM_R1C3 107+270 = 377. Row 1 gives 50+7 = 57 and
    // 5+0.5 = 5.5, while row 0, with nothing carried or typed, gives 0.
    CalculateRunningTotals(&block);
    EXPECT_AMOUNT(t.NC, 107);
    EXPECT_AMOUNT(t.T1R3C2, 270);
    EXPECT_AMOUNT(t.T1R5C2, 300.07);
    EXPECT_AMOUNT(t.T6_SUM_R1C3, 377);
    EXPECT_AMOUNT(block.Table6_1Rows[0].FOT_P, 0);
    EXPECT_AMOUNT(block.Table6_1Rows[1].FOT_P, 57);
    EXPECT_AMOUNT(block.Table6_1Rows[1].FOTINV_P, 5.5);

    // Typed by hand: nothing moves.
    block.RunningTotals = 0;
    t.NC = 1;
    CalculateRunningTotals(&block);
    EXPECT_EQ(t.NC, 1);
    // A null block must be accepted without a crash.
    CalculateRunningTotals(nullptr);
}

// The carried part of a report read from a file is what its stored total
// holds beyond its months; the totals read stay and then follow the months.
// Read and written in a locale with a decimal comma as in the C locale.
TEST(RunningTotals, CarriedPartOfAStoredReportAndTotalsAfterReopening) {
    // setlocale returns storage that later calls may overwrite, so the current name is copied
    // before the loop changes it and is restored at the end.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        // A locale the system does not have is skipped rather than failing the test.
        if (!std::setlocale(LC_ALL, locale)) continue;
        TempDir dir;
        RQTarvikDocument doc;
        FillQuarter(*doc.GetForm4Struct(), 6);
        SaveAndReopen(doc, dir / "7701234567_2017_06.xml");
        RQForm4Chapter2& c = doc.GetForm4Struct()->Chapter2;
        RQForm4Table6& t = c.Table6;
        // Reading the file turns running totals on and derives each carried part.
        EXPECT_EQ(c.RunningTotals, 1) << locale;
        // 5000.10 - 2000.10 and the others, exact at the kopeck.
        EXPECT_EQ(t.NC_CARRIED, 3000.00) << locale;
        EXPECT_EQ(t.T1R3C2_CARRIED, 400000.00) << locale;
        EXPECT_EQ(t.T1R5C2_CARRIED, 20000.00) << locale;
        ASSERT_EQ(c.Table6_1Count, 1);
        EXPECT_EQ(c.Table6_1Rows[0].FOT_P_CARRIED, 90000.00) << locale;
        EXPECT_EQ(c.Table6_1Rows[0].FOTINV_P_CARRIED, 0.00) << locale;

        // Right after reading, recomputing gives back the stored totals, since carried part plus
        // months equals them by construction.
        CalculateRunningTotals(&c);
        EXPECT_AMOUNT(t.NC, 5000.10);
        EXPECT_AMOUNT(t.T1R3C2, 700000.06);
        EXPECT_AMOUNT(t.T1R5C2, 30000.66);
        EXPECT_AMOUNT(c.Table6_1Rows[0].FOT_P, 90000.60);
        EXPECT_AMOUNT(c.Table6_1Rows[0].FOTINV_P, 3.06);

        // A month changed: the total follows; saved and read again, it
        // stays and keeps following.
        t.NC2 = 1333.37;
        c.Table6_1Rows[0].C3 = 10.30;
        // Raising NC2 by 1000 makes the months 3000.10, and with 3000 carried that gives 6000.10;
        // the row's months become 10.60, which over 90000 carried gives 90010.60.
        CalculateRunningTotals(&c);
        EXPECT_AMOUNT(t.NC, 6000.10);
        EXPECT_AMOUNT(c.Table6_1Rows[0].FOT_P, 90010.60);
        SaveAndReopen(doc, dir / "7701234567_2017_06.xml");
        EXPECT_AMOUNT(t.NC, 6000.10);
        // Reading again derives the same 3000, that is 6000.10 less the new months of 3000.10.
        EXPECT_EQ(t.NC_CARRIED, 3000.00) << locale;
        // Dropping NC3 leaves months of 2333.47, so the total falls to 5333.47.
        t.NC3 = 0;
        CalculateRunningTotals(&c);
        EXPECT_AMOUNT(t.NC, 5333.47);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// A page's working copy is a copy of the block: the carried parts and the
// state of the totals go with it, and clearing the block forgets them.
TEST(RunningTotals, TheCarriedPartsGoWithACopyOfTheBlock) {
    RQForm4 report;
    FillQuarter(report, 6);
    // DeriveCarriedParts sets the carried parts from the typed totals and turns running totals on,
    // as reading a file does.
    DeriveCarriedParts(&report.Chapter2);
    RQForm4Chapter2 working;
    working.SetChapter(&report.Chapter2);
    EXPECT_EQ(working.RunningTotals, 1);
    EXPECT_EQ(working.Table6.NC_CARRIED, 3000.00);
    ASSERT_EQ(working.Table6_1Count, 1);
    EXPECT_EQ(working.Table6_1Rows[0].FOT_P_CARRIED, 90000.00);
    const RQForm4 copy = report;
    EXPECT_EQ(copy.Chapter2.RunningTotals, 1);
    EXPECT_EQ(copy.Chapter2.Table6.T1R3C2_CARRIED, 400000.00);
    working.Clear();
    EXPECT_EQ(working.RunningTotals, 0);
    EXPECT_EQ(working.Table6.NC_CARRIED, 0);
}

TEST(RunningTotals, ATotalTypedByHandStaysAfterReopening) {
    TempDir dir;
    RQTarvikDocument doc;
    FillQuarter(*doc.GetForm4Struct(), 9);
    RQForm4Chapter2& c = doc.GetForm4Struct()->Chapter2;
    DeriveCarriedParts(&c);
    c.Table6.NC = 12345.67;  // taken over by hand
    SaveAndReopen(doc, dir / "r.xml");
    // On reading, the carried part becomes the hand-typed 12345.67 less the months 2000.10, which
    // is 10345.57, so recomputing returns the same total.
    CalculateRunningTotals(&c);
    EXPECT_AMOUNT(c.Table6.NC, 12345.67);
    EXPECT_AMOUNT(c.Table6.NC_CARRIED, 10345.57);
}

TEST(RunningTotals, TheCarriedPartsNeverReachTheFile) {
    TempDir dir;
    RQTarvikDocument doc;
    FillQuarter(*doc.GetForm4Struct(), 6);
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, (dir / "a.xml").c_str()), 0);
    RQForm4Chapter2& c = doc.GetForm4Struct()->Chapter2;
    c.RunningTotals = 1;
    c.Table6.NC_CARRIED = 1, c.Table6.T1R3C2_CARRIED = 2, c.Table6.T1R5C2_CARRIED = 3;
    c.Table6_1Rows[0].FOT_P_CARRIED = 4, c.Table6_1Rows[0].FOTINV_P_CARRIED = 5;
    // The second file differs from the first only by the running-totals state and carried parts
    // set after the first save, so equal bytes show that none of them is written.
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, (dir / "b.xml").c_str()), 0);
    EXPECT_EQ(ReadFile(dir / "a.xml"), ReadFile(dir / "b.xml"));
}

// The accountant's road: the second quarter made from the first quarter's
// file, its months typed, saved, reopened and changed.
TEST(RunningTotals, SecondQuarterFromTheExampleFirstQuarter) {
    TempDir dir;
    RQTarvikDocument first;
    ASSERT_EQ(first.LoadXML(RQTarvikDocument::XML_EXCHANGE, TARVIK_EXAMPLE_REPORT), 0);
    first.CalculateReport();
    const RQForm4& q1 = *first.GetForm4Struct();
    // A first quarter's file: its totals are its months.
    EXPECT_EQ(q1.Chapter2.Table6.NC_CARRIED, 0);
    EXPECT_EQ(q1.Chapter2.Table6.T1R3C2_CARRIED, 0);
    EXPECT_EQ(q1.Chapter2.Table6_1Rows[0].FOT_P_CARRIED, 0);

    RQTarvikDocument second;
    std::vector<RQCarriedGroup> carried;
    // MakeNextQuarterReport fills the second report from the first and returns true on success;
    // the carried groups it fills are not inspected here.
    ASSERT_TRUE(MakeNextQuarterReport(q1, *second.GetForm4Struct(), &carried));
    RQForm4& q2 = *second.GetForm4Struct();
    EXPECT_EQ(q2.TitleList.QUART_NUM, 6);
    EXPECT_EQ(q2.TitleList.YEAR_NUM, 2017);
    EXPECT_EQ(q2.TitleList.NAME, q1.TitleList.NAME);
    EXPECT_EQ(q2.Chapter2.Table6.RATE_MIS, 0.2);
    EXPECT_AMOUNT(q2.Chapter2.Table7.T7R3C1, 816);    // charged in the first quarter
    EXPECT_AMOUNT(q2.Chapter2.Table7.T7R21C1, 5000);  // spent
    EXPECT_AMOUNT(q2.Chapter2.Table7.T7R27C1, 544);   // paid
    EXPECT_EQ(q2.Chapter2.Table8.T6R3C2, 5000);
    EXPECT_EQ(q2.Chapter2.Table9.M1, 1);
    EXPECT_EQ(q2.Chapter2.Table10.ATT_C1, 10);
    ASSERT_EQ(q2.SKECount, 2);
    EXPECT_EQ(q2.SKERows[1].OKVED, "01.12");
    EXPECT_EQ(q2.SKERows[0].FOT, 180000);
    EXPECT_EQ(q2.SKERows[0].C1, 0);

    RQForm4Table6& t = q2.Chapter2.Table6;
    // The new report's NC of 3000 is its carried part alone, as the later 4500.01 less 1500.01 of
    // months confirms.
    EXPECT_AMOUNT(t.NC, 3000);
    t.NC1 = 500, t.NC2 = 500, t.NC3 = 500.01;
    t.C1 = 110000, t.C2 = 110000, t.C3 = 110000;
    q2.Chapter2.Table6_1Rows[0].C1 = 12000;
    // The months 500+500+500.01 over 3000 carried give 4500.01, the C months of 330000 over 300000
    // carried give 630000, and the row's typed 12000 over its 30000 carried gives 42000.
    CalculateRunningTotals(&q2.Chapter2);
    EXPECT_AMOUNT(t.NC, 4500.01);
    EXPECT_AMOUNT(t.T1R3C2, 630000);
    EXPECT_AMOUNT(t.T1R5C2, 30000);
    EXPECT_AMOUNT(t.T6_SUM_R1C3, 634500.01);
    EXPECT_AMOUNT(q2.Chapter2.Table6_1Rows[0].FOT_P, 42000);

    const std::string path = dir / "7701234567_2017_06.xml";
    // The report is calculated before saving, and the totals and carried parts read back must come
    // out unchanged.
    second.CalculateReport();
    SaveAndReopen(second, path);
    EXPECT_AMOUNT(t.NC, 4500.01);
    EXPECT_AMOUNT(t.NC_CARRIED, 3000);
    EXPECT_AMOUNT(q2.Chapter2.Table6_1Rows[0].FOT_P_CARRIED, 30000);
    // Changing NC2 from 500 to 700 moves NC by 200, to 4700.01.
    t.NC2 = 700;
    CalculateRunningTotals(&q2.Chapter2);
    EXPECT_AMOUNT(t.NC, 4700.01);
}

}  // namespace
