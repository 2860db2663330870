/*
 * Unit tests of the report's record types, each built in memory with no document or file loaded.
 * They cover CompareRounded at kopeck precision and past the 64-bit range, and how AllocPayOrder,
 * AllocTable6_1 and AllocTableSKE treat their counts and their old rows. They also pin which
 * fields each IsEmpty weighs and how Set, SetChapter, copies, moves and Clear carry or drop the
 * rows. The row arrays are reached through get(), so they sit in smart pointers, and several tests
 * compare those pointers to show that copies own separate arrays while moves hand the same ones
 * over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <type_traits>

#include "TarvikDocument.h"

// The result is 1 when a comes out below b, -1 when above, and 0 when both give the same kopecks.
// Each pair sits just either side of a cut: 10.00 against 10.004 is equal, but against 10.0051 it
// is not. The 1e12 pairs show that at a trillion roubles a thousandth still vanishes while two
// kopecks still count.
TEST(CompareRounded, AtTheKopeckBoundaries) {
    struct Case {
        double a, b;
        int expected;
    } cases[] = {
        {0.004, 0.0, 0},        {0.006, 0.0, -1},
        {-0.014, 0.0, 0},       {-0.015, 0.0, 1},
        {0.0, 0.006, 1},        {10.00, 10.004, 0},
        {10.00, 10.0051, 1},    {1e12, 1e12 + 0.001, 0},
        {1e12, 1e12 + 0.02, 1}, {123456789.12, 123456789.13, 1},
        {-5.5, -5.5, 0},
    };
    // The streamed pair names the failing case, which the loop alone would not show.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareRounded(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

// Amounts are compared as kopecks in 64 bits, and what does not fit is clamped. 1e300 and 1e299
// land on the same bound and compare equal, while -1e300 and 1e300 land on opposite bounds. NaN
// compares equal to zero.
TEST(CompareRounded, ClampsWhatDoesNotFitInSixtyFourBits) {
    EXPECT_EQ(CompareRounded(1e300, 1e299), 0);
    EXPECT_EQ(CompareRounded(-1e300, 1e300), 1);
    EXPECT_EQ(CompareRounded(std::nan(""), 0.0), 0);
    // Amounts whose kopecks still fit, up to the last double below 2^63.
    EXPECT_EQ(CompareRounded(9.21e16, 9.22e16), 1);
    EXPECT_EQ(CompareRounded(-9.22e16, -9.21e16), 1);
    // The last double below 2^63, divided by 100, still fits and lies above 9.22e16, so the result
    // is -1.
    EXPECT_EQ(CompareRounded(std::nextafter(9223372036854775808.0, 0.0) / 100, 9.22e16), -1);
    // 2^63 kopecks themselves no longer fit, so this amount clamps to the same bound as 1e300 and
    // the two are equal.
    EXPECT_EQ(CompareRounded(9223372036854775808.0 / 100, 1e300), 0);
}

// An allocation returns 1 even when it makes no array. Only a count too large to allocate returns
// 0, and then the count is reset.
TEST(Allocation, CountsZeroNegativeAndHuge) {
    RQForm4Chapter2 chapter;
    chapter.PayOrderCount = 3;
    ASSERT_EQ(chapter.AllocPayOrder(), 1);
    ASSERT_NE(chapter.PayOrders, nullptr);
    EXPECT_TRUE(chapter.PayOrders[2].IsEmpty());

    // A count of 0 frees the three earlier rows and leaves a null pointer.
    chapter.PayOrderCount = 0;
    EXPECT_EQ(chapter.AllocPayOrder(), 1);
    EXPECT_EQ(chapter.PayOrders, nullptr);

    // A negative count gives no rows but is kept as it is.
    chapter.Table6_1Count = -4;
    EXPECT_EQ(chapter.AllocTable6_1(), 1);
    EXPECT_EQ(chapter.Table6_1Rows, nullptr);
    EXPECT_EQ(chapter.Table6_1Count, -4);

    // INT_MAX rows are refused: the return is 0, and both SKECount and SKERows are cleared.
    RQForm4 form;
    form.SKECount = INT_MAX;
    EXPECT_EQ(form.AllocTableSKE(), 0);
    EXPECT_EQ(form.SKECount, 0);
    EXPECT_EQ(form.SKERows, nullptr);
}

// Each allocation replaces the array with default rows. A caller who wants to keep rows must copy
// them out first, as the change tests do.
TEST(Allocation, ReplacesThePreviousArrayWithDefaults) {
    RQForm4 form;
    form.SKECount = 2;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    form.SKERows[0].OKVED = "01.11";
    form.SKERows[1].FOT = 5;
    // The same count again still gives fresh rows.
    form.SKECount = 2;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    EXPECT_EQ(form.SKERows[0].OKVED, "");
    EXPECT_EQ(form.SKERows[1].FOT, 0.0);
}

// Unlike the Table6_1 amounts, SUM is not weighed in kopecks, so a thousandth already makes the
// order non-empty. The position fields Line and SumCellId are never weighed.
TEST(Emptiness, PayOrderComparesExactly) {
    RQForm4PayOrder order;
    EXPECT_EQ(order.IsEmpty(), 1);
    order.Line = 4;
    order.SumCellId = "PO_SUM4";
    EXPECT_EQ(order.IsEmpty(), 1) << "Line and SumCellId play no part";
    order.SUM = 0.001;
    EXPECT_EQ(order.IsEmpty(), 0);
    order.SUM = 0;
    order.DT = 86400;
    EXPECT_EQ(order.IsEmpty(), 0);
    order.DT = 0;
    order.NUM = "1";
    EXPECT_EQ(order.IsEmpty(), 0);
}

// WRK_P, C2 and C3 are ignored, while C1, I3, the rate and the INN_P and OKVED_P strings each make
// a row non-empty. FOT_P is weighed in kopecks, so 0.004 is empty and 0.01 is not.
TEST(Emptiness, Table6_1RowIgnoresWorkersAndLaterMonths) {
    using Setter = void (*)(RQForm4Table6_1&);
    struct Case {
        const char* what;
        Setter set;
        bool empty;
    } cases[] = {
        {"nothing", [](RQForm4Table6_1&) {}, true},
        {"WRK_P", [](RQForm4Table6_1& r) { r.WRK_P = 7; }, true},
        {"C2", [](RQForm4Table6_1& r) { r.C2 = 100; }, true},
        {"C3", [](RQForm4Table6_1& r) { r.C3 = 100; }, true},
        {"FOT_P below a kopeck", [](RQForm4Table6_1& r) { r.FOT_P = 0.004; }, true},
        {"FOT_P", [](RQForm4Table6_1& r) { r.FOT_P = 0.01; }, false},
        {"C1", [](RQForm4Table6_1& r) { r.C1 = 1; }, false},
        {"I3", [](RQForm4Table6_1& r) { r.I3 = 1; }, false},
        {"MIS_ALL_P", [](RQForm4Table6_1& r) { r.MIS_ALL_P = 0.2; }, false},
        {"INN_P", [](RQForm4Table6_1& r) { r.INN_P = "7701234567"; }, false},
        {"OKVED_P", [](RQForm4Table6_1& r) { r.OKVED_P = "01.11"; }, false},
    };
    for (const Case& c : cases) {
        RQForm4Table6_1 row;
        c.set(row);
        EXPECT_EQ(row.IsEmpty(), c.empty) << c.what;
    }
}

// The total fields are left out of the test, so a table holding only a total counts as empty. An
// amount of 0.004 counts as zero.
TEST(Emptiness, Tables3And4IgnoreTheirTotals) {
    RQForm4Table8 t8;
    t8.T8_SUM_R10C4 = 500;
    EXPECT_TRUE(t8.IsEmpty());
    t8.T6R11C2 = 0.004;
    EXPECT_TRUE(t8.IsEmpty());
    t8.T6R6C1 = 1;
    EXPECT_FALSE(t8.IsEmpty());

    RQForm4Table9 t9;
    t9.T9_SUM_R4C3 = 3;
    EXPECT_TRUE(t9.IsEmpty());
    t9.M5 = 1;
    EXPECT_FALSE(t9.IsEmpty());
}

// SetChapter copies every scalar and table field and replaces the target's arrays with copies of
// the source's, counts included. The target's five orders and its stale Table8 value do not
// survive.
TEST(SetChapter, ThreePayOrdersIntoFive) {
    RQForm4Chapter2 source;
    source.IS_INV = 1;
    source.Table7.T7R1C1 = 12.5;
    source.PayOrderCount = 3;
    ASSERT_EQ(source.AllocPayOrder(), 1);
    for (int i = 0; i < 3; ++i) {
        source.PayOrders[i].NUM = "п/п " + std::to_string(i + 1);
        source.PayOrders[i].SUM = 100.0 * (i + 1);
        source.PayOrders[i].DT = 1000 * (i + 1);
        source.PayOrders[i].Line = i + 4;
        source.PayOrders[i].SumCellId = "PO_SUM" + std::to_string(i + 4);
    }
    source.Table6_1Count = 1;
    ASSERT_EQ(source.AllocTable6_1(), 1);
    source.Table6_1Rows[0].REG_NUM_P = "7700000001";
    source.Table6_1Rows[0].C3 = 9.99;

    RQForm4Chapter2 target;
    target.PayOrderCount = 5;
    ASSERT_EQ(target.AllocPayOrder(), 1);
    target.PayOrders[4].NUM = "stale";
    target.Table8.T6R3C1 = 99;

    EXPECT_EQ(target.SetChapter(&source), 1);
    ASSERT_EQ(target.PayOrderCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.PayOrders[i].NUM, source.PayOrders[i].NUM);
        EXPECT_EQ(target.PayOrders[i].SUM, source.PayOrders[i].SUM);
        EXPECT_EQ(target.PayOrders[i].DT, source.PayOrders[i].DT);
        EXPECT_EQ(target.PayOrders[i].Line, source.PayOrders[i].Line);
        EXPECT_EQ(target.PayOrders[i].SumCellId, source.PayOrders[i].SumCellId);
    }
    // The target owns its own buffer, not the source's.
    EXPECT_NE(target.PayOrders.get(), source.PayOrders.get());
    ASSERT_EQ(target.Table6_1Count, 1);
    EXPECT_EQ(target.Table6_1Rows[0].REG_NUM_P, "7700000001");
    EXPECT_EQ(target.Table6_1Rows[0].C3, 9.99);
    EXPECT_EQ(target.Table8.T6R3C1, 0);
    EXPECT_EQ(target.Table7.T7R1C1, 12.5);
    EXPECT_EQ(target.IS_INV, 1);
}

// Copy construction and assignment both allocate new row arrays, so editing the copy leaves the
// original as it was.
TEST(Copies, AreDeep) {
    RQForm4 form;
    form.TitleList.NAME = "ООО \"Ромашка\"";
    form.SKECount = 1;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    form.SKERows[0].OKVED = "10.1";
    form.Chapter2.PayOrderCount = 1;
    ASSERT_EQ(form.Chapter2.AllocPayOrder(), 1);

    RQForm4 copy(form);
    copy.SKERows[0].OKVED = "changed";
    copy.Chapter2.PayOrders[0].NUM = "changed";
    EXPECT_EQ(form.SKERows[0].OKVED, "10.1");
    EXPECT_EQ(form.Chapter2.PayOrders[0].NUM, "");
    EXPECT_EQ(copy.TitleList.NAME, form.TitleList.NAME);

    RQForm4 assigned;
    assigned = form;
    EXPECT_NE(assigned.SKERows.get(), form.SKERows.get());
    EXPECT_EQ(assigned.SKERows[0].OKVED, "10.1");
}

// Set replaces the whole title page: fields the source never set come back as defaults instead of
// keeping the target's values.
TEST(TitleList, SetLeavesNothingBehind) {
    RQForm4TitleList target;
    target.REG_NUM = "old";
    target.UpolnDoc = "доверенность";
    target.CRE_DATE = 12345;
    target.PageCount = 9;
    target.LIKV = 1;

    RQForm4TitleList source;
    source.REG_NUM = "7712345678";
    target.Set(&source);
    EXPECT_EQ(target.REG_NUM, "7712345678");
    EXPECT_EQ(target.UpolnDoc, "");
    EXPECT_EQ(target.CRE_DATE, 0);
    EXPECT_EQ(target.PageCount, 0);
    EXPECT_EQ(target.LIKV, 0);
}

// Set and SetChapter given their own object must keep its data. One that cleared or reallocated
// the target before reading the source would lose the data here.
TEST(Copies, FromThemselvesKeepEverything) {
    RQForm4TitleList title;
    title.REG_NUM = "7712345678";
    title.CRE_DATE = 86400;
    title.Set(&title);
    EXPECT_EQ(title.REG_NUM, "7712345678");
    EXPECT_EQ(title.CRE_DATE, 86400);

    RQForm4Chapter2 chapter;
    chapter.Table9.M1 = 2;
    chapter.PayOrderCount = 2;
    ASSERT_EQ(chapter.AllocPayOrder(), 1);
    chapter.PayOrders[1].NUM = "17";
    chapter.Table6_1Count = 1;
    ASSERT_EQ(chapter.AllocTable6_1(), 1);
    chapter.Table6_1Rows[0].INN_P = "7701234567";
    EXPECT_EQ(chapter.SetChapter(&chapter), 1);
    EXPECT_EQ(chapter.Table9.M1, 2);
    ASSERT_EQ(chapter.PayOrderCount, 2);
    EXPECT_EQ(chapter.PayOrders[1].NUM, "17");
    ASSERT_EQ(chapter.Table6_1Count, 1);
    EXPECT_EQ(chapter.Table6_1Rows[0].INN_P, "7701234567");
}

// Clear resets the title page and every table and frees both row arrays, leaving zero counts with
// null pointers.
TEST(Form4, ClearEmptiesEverything) {
    RQForm4 form;
    form.TitleList.INN = "7701234567";
    form.Chapter2.Table6.INC_DATE = 5;
    form.Chapter2.Table10.MED_C2 = 3;
    form.Chapter2.PayOrderCount = 2;
    ASSERT_EQ(form.Chapter2.AllocPayOrder(), 1);
    form.SKECount = 2;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    form.Clear();
    EXPECT_EQ(form.TitleList.INN, "");
    EXPECT_EQ(form.Chapter2.Table6.INC_DATE, 0);
    EXPECT_EQ(form.Chapter2.Table10.MED_C2, 0);
    EXPECT_EQ(form.Chapter2.PayOrderCount, 0);
    EXPECT_EQ(form.Chapter2.PayOrders, nullptr);
    EXPECT_EQ(form.SKECount, 0);
    EXPECT_EQ(form.SKERows, nullptr);
}

// The static checks require every record to move without throwing, which standard containers need
// before they move rather than copy elements as they grow. The pointer checks show that a move
// hands the arrays themselves to the new report.
TEST(Record, MovesTakeTheRowsOverInsteadOfCopyingThem) {
    static_assert(std::is_nothrow_move_constructible_v<RQForm4TitleList>);
    static_assert(std::is_nothrow_move_assignable_v<RQForm4PayOrder>);
    static_assert(std::is_nothrow_move_constructible_v<RQForm4Table6_1>);
    static_assert(std::is_nothrow_move_constructible_v<RQErrorCellDescription>);
    static_assert(std::is_nothrow_move_assignable_v<RQForm4ErrorCells>);
    static_assert(std::is_nothrow_move_constructible_v<RQForm4Chapter2>);
    static_assert(std::is_nothrow_move_assignable_v<RQForm4>);
    RQForm4 form;
    form.SKECount = 3;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    form.Chapter2.PayOrderCount = 2;
    ASSERT_EQ(form.Chapter2.AllocPayOrder(), 1);
    const RQForm4TableSKE* rows = form.SKERows.get();
    const RQForm4PayOrder* orders = form.Chapter2.PayOrders.get();
    const RQForm4 moved(std::move(form));
    EXPECT_EQ(moved.SKERows.get(), rows);
    EXPECT_EQ(moved.Chapter2.PayOrders.get(), orders);
    EXPECT_EQ(moved.SKECount, 3);
    // A copy is still deep.
    const RQForm4 copy(moved);
    EXPECT_NE(copy.SKERows.get(), rows);
    EXPECT_EQ(copy.Chapter2.PayOrderCount, 2);
}
