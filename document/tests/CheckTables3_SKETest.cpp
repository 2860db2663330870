/*
 * Tests the rules of the form's tables 3, 4 and 5 (CheckTable8, CheckTable9, CheckTable10) and of
 * the SKE breakdown (CheckSKETable), then the whole control run of CheckReportCalculate. Each rule
 * test hands RunRuleCases a member pointer and a list of cases. A case names itself, changes the
 * report through a lambda, and lists the findings it expects and the boolean result of the check.
 * An expected finding gives the table id, severity, the row and column of the form, the cell id,
 * the message, two further cell ids, and the found value and the bound that the message shows. The
 * helpers of the anonymous namespace build the messages, so each expectation spells out the rule's
 * wording in full.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CheckFixture.h"
#include "TarvikDocument.h"

using namespace checktest;

namespace {

// Aliases named by the form's own table numbers: the rules for tables 3, 4 and 5 read Table8,
// Table9 and Table10 of the report, and their findings carry ID_TABLE8, ID_TABLE9 and ID_TABLE10.
const Finding::FORM4_TABLE_ID T3 = Finding::ID_TABLE8;
const Finding::FORM4_TABLE_ID T4 = Finding::ID_TABLE9;
const Finding::FORM4_TABLE_ID T5 = Finding::ID_TABLE10;
const Finding::FORM4_TABLE_ID SKE = Finding::ID_TABLE_SKE;

// An amount as the form shows it; a space of the literal stands for the
// no-break space between the thousands.
std::string A(std::string text) {
    std::string out;
    // The loop works byte by byte, so only the ASCII space is swapped for the two-byte UTF-8
    // no-break space, and the bytes of Cyrillic letters pass through unchanged. For example, A("5
    // 000,01") gives 5, then U+00A0, then 000,01.
    for (char c : text) out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return out;
}
// The messages of the rules that compare: the sentence, then both numbers.
std::string AtMost(const std::string& sentence, const std::string& found,
                   const std::string& bound) {
    // Both numbers go through A, so callers write "5 000,00" with a plain space. The text after
    // the colon gives the value found in the form first, then the limit that the rule demands.
    return sentence + ": указано " + A(found) + "; должно быть не больше " + A(bound);
}
std::string AtLeast(const std::string& sentence, const std::string& found,
                    const std::string& bound) {
    // Same shape as AtMost with the lower-bound wording, used where a total must reach the sum of
    // its parts.
    return sentence + ": указано " + A(found) + "; должно быть не меньше " + A(bound);
}

const std::string kDays1 =
    "Количество дней пособия по временной нетрудоспособности в связи с несчастными случаями на "
    "производстве (строка 1 графы 3) меньше суммы строк 2 и 3 графы 3";
const std::string kSum1 =
    "Сумма пособия по временной нетрудоспособности в связи с несчастными случаями на "
    "производстве (строка 1 графы 4) меньше суммы строк 2 и 3 графы 4";
const std::string kDays4 =
    "Количество дней пособия по временной нетрудоспособности в связи с профессиональными "
    "заболеваниями (строка 4 графы 3) меньше суммы строк 5 и 6 графы 3";
const std::string kSum4 =
    "Сумма пособия по временной нетрудоспособности в связи с профессиональными заболеваниями "
    "(строка 4 графы 4) меньше суммы строк 5 и 6 графы 4";
const std::string kLeaveDays =
    "Количество оплаченных дней отпуска на лечение (строка 7 графы 3) меньше, чем в строке 8 "
    "графы 3 (в том числе пострадавшим в другой организации)";
const std::string kLeaveSum =
    "Сумма оплаты отпуска на лечение (строка 7 графы 4) меньше, чем в строке 8 графы 4 (в том "
    "числе пострадавшим в другой организации)";
const std::string kUnpaid =
    "Строка 11 графы 4 (начисленные, но не выплаченные пособия) больше строки 10 графы 4 "
    "(всего расходов)";
const std::string kFatal =
    "Число пострадавших со смертельным исходом (строка 2) больше числа пострадавших по "
    "несчастным случаям на производстве (строка 1)";
const std::string kTemporary =
    "Число пострадавших по случаям, закончившимся только временной нетрудоспособностью "
    "(строка 5), больше общего числа пострадавших (строка 4)";
const std::string kPlaces =
    "Общее количество рабочих мест страхователя (строка 1 графы 3) меньше количества рабочих "
    "мест, на которых проведена специальная оценка условий труда (графа 4)";
const std::string kClasses =
    "Количество рабочих мест, на которых проведена специальная оценка условий труда (строка 1 "
    "графы 4), меньше суммы рабочих мест классов 3 и 4 (графы 5 и 6)";
const std::string kMedical =
    "Количество работников, подлежащих обязательным медицинским осмотрам (строка 2 графы 7), "
    "меньше количества работников, прошедших их (графа 8)";

// The SKE messages of row n with both values.
std::string Line(int n) {
    // SKE messages number the rows from 1, so SKERows[1] is spoken of as row 2 and its cells end
    // in _2.
    return "в строке " + std::to_string(n) + " расшифровки по СКЕ";
}
// Shared tail of the discount and surcharge rules for a row whose activity code differs from the
// main code on the title page. Such a row must hold 0.
const std::string kOther =
    " должна быть равна 0, так как код по ОКВЭД строки не совпадает с кодом основного вида "
    "деятельности на титульном листе";
std::string OtherDiscount(int n, const char* found) {
    // The computed value of such a row is 0, so only the found text varies between cases.
    return "«Скидка (%)» " + Line(n) + kOther + ": указано " + found + "; по расчету 0";
}
std::string OtherSurcharge(int n, const char* found) {
    return "«Надбавка (%)» " + Line(n) + kOther + ": указано " + found + "; по расчету 0";
}
std::string MainRate(int n, const char* found, const char* expected) {
    return "«Страховой тариф (%)» " + Line(n) +
           " должен быть равен размеру страхового тарифа в строке 5 таблицы 1: указано " + found +
           "; по расчету (таблица 1, строка 5) " + expected;
}
// Unlike MainRate, the budget wording has no "по расчету" part: the table 1 rate sits in
// parentheses and the found value ends the message.
std::string BudgetRate(int n, const char* found, const char* table1) {
    return "«Страховой тариф (%)» " + Line(n) +
           " должен быть равен 0,2 (бюджетная организация) или размеру страхового тарифа в строке "
           "5 таблицы 1 (" +
           table1 + "): указано " + found;
}
std::string MainDiscount(int n, const char* found, const char* expected) {
    return "«Скидка (%)» " + Line(n) + " должна быть равна скидке в строке 6 таблицы 1: указано " +
           found + "; по расчету (таблица 1, строка 6) " + expected;
}
std::string MainSurcharge(int n, const char* found, const char* expected) {
    return "«Надбавка (%)» " + Line(n) +
           " должна быть равна надбавке в строке 7 таблицы 1: указано " + found +
           "; по расчету (таблица 1, строка 7) " + expected;
}

}  // namespace

TEST(CheckTable8, DaysAndSumsOfTheBenefits) {
    RunRuleCases(
        &RQTarvikDocument::CheckTable8,
        {
            {"days of lines 2 and 3 exceed line 1",
             [](RQForm4& f) { f.Chapter2.Table8.T6R13C1 = 5; },
             {{T3, kError, 1, 3, "T6R3C1", AtLeast(kDays1, "10", "11"), "", "", 10, 11}},
             false},
            {"sums of lines 2 and 3 exceed line 1",
             [](RQForm4& f) { f.Chapter2.Table8.T6R13C2 = 2000.01; },
             {{T3, kError, 1, 4, "T6R3C2", AtLeast(kSum1, "5 000,00", "5 000,01"), "", "", 5000,
               5000.01}},
             false},
            {"sums of lines 2 and 3 equal line 1 at the kopeck",
             [](RQForm4& f) { f.Chapter2.Table8.T6R13C2 = 2000.004; },
             {},
             true},
            {"days of lines 5 and 6 exceed line 4",
             [](RQForm4& f) { f.Chapter2.Table8.T6R9C1 = 1; },
             {{T3, kError, 4, 3, "T6R8C1", AtLeast(kDays4, "0", "1"), "", "", 0, 1}},
             false},
            {"days of lines 5 and 6 equal line 4",
             [](RQForm4& f) {
                 f.Chapter2.Table8.T6R8C1 = 3;
                 f.Chapter2.Table8.T6R9C1 = 1;
                 f.Chapter2.Table8.T6R14C1 = 2;
             },
             {},
             true},
            {"sums of lines 5 and 6 exceed line 4",
             [](RQForm4& f) { f.Chapter2.Table8.T6R14C2 = 0.01; },
             {{T3, kError, 4, 4, "T6R8C2", AtLeast(kSum4, "0,00", "0,01"), "", "", 0, 0.01}},
             false},
            {"leave days for others exceed all",
             [](RQForm4& f) { f.Chapter2.Table8.T6R6C1 = 1; },
             {{T3, kError, 7, 3, "T6R5C1", AtLeast(kLeaveDays, "0", "1"), "", "", 0, 1}},
             false},
            {"leave payments for others exceed all",
             [](RQForm4& f) { f.Chapter2.Table8.T6R6C2 = 0.01; },
             {{T3, kError, 7, 4, "T6R5C2", AtLeast(kLeaveSum, "0,00", "0,01"), "", "", 0, 0.01}},
             false},
            {"leave payments below a kopeck",
             [](RQForm4& f) { f.Chapter2.Table8.T6R6C2 = 0.004; },
             {},
             true},
            // Line 11 is part of the expenses of line 10 (5 000 in the
            // clean report), not of the preventive measures of line 9.
            {"unpaid benefits exceed all expenses",
             [](RQForm4& f) { f.Chapter2.Table8.T6R11C2 = 5000.01; },
             {{T3, kError, 11, 4, "T6R11C2", AtMost(kUnpaid, "5 000,01", "5 000,00"), "", "",
               5000.01, 5000}},
             false},
            {"unpaid benefits without preventive measures",
             [](RQForm4& f) { f.Chapter2.Table8.T6R11C2 = 4000; },
             {},
             true},
            {"unpaid benefits equal all expenses",
             [](RQForm4& f) {
                 f.Chapter2.Table8.T6R10C2 = 100;
                 f.Chapter2.Table8.T6R11C2 = 5100;
             },
             {},
             true},
            // The two counts are added without wrapping around.
            {"counts at the edge of int",
             [](RQForm4& f) {
                 f.Chapter2.Table8.T6R3C1 = INT_MAX;
                 f.Chapter2.Table8.T6R4C1 = INT_MAX;
                 f.Chapter2.Table8.T6R13C1 = 1;
             },
             {{T3, kError, 1, 3, "T6R3C1", AtLeast(kDays1, "2147483647", "2147483648"), "", "",
               2147483647.0, 2147483648.0}},
             false},
        });
}

TEST(CheckTable9, Victims) {
    RunRuleCases(&RQTarvikDocument::CheckTable9,
                 {
                     {"more fatal than all",
                      [](RQForm4& f) { f.Chapter2.Table9.M2 = 2; },
                      {{T4, kError, 2, 3, "M2", AtMost(kFatal, "2", "1"), "", "", 2, 1}},
                      false},
                     {"all fatal", [](RQForm4& f) { f.Chapter2.Table9.M2 = 1; }, {}, true},
                     {"more temporary than all victims",
                      [](RQForm4& f) { f.Chapter2.Table9.M5 = 2; },
                      {{T4, kError, 5, 3, "M5", AtMost(kTemporary, "2", "1"), "", "", 2, 1}},
                      false},
                     {"occupational disease counts among the victims",
                      [](RQForm4& f) {
                          f.Chapter2.Table9.M3 = 1;
                          f.Chapter2.Table9.M5 = 2;
                      },
                      {},
                      true},
                 });
}

TEST(CheckTable10, WarningsThatFail) {
    // Every rule here reports kWarning, yet each failing case expects false, so these warnings
    // fail the check. The clean report has 8 in ATT_C2, 1 in ATT_CL4 and 2 in MED_C1. ATT_C1 = 7
    // is below the 8 assessed places, ATT_CL3 = 8 makes classes 3 and 4 total 9, and MED_C2 = 3
    // exceeds the 2 workers due.
    RunRuleCases(
        &RQTarvikDocument::CheckTable10,
        {
            {"assessed places exceed all",
             [](RQForm4& f) { f.Chapter2.Table10.ATT_C1 = 7; },
             {{T5, kWarning, 1, 3, "ATT_C1", AtLeast(kPlaces, "7", "8"), "", "", 7, 8}},
             false},
            {"all places assessed", [](RQForm4& f) { f.Chapter2.Table10.ATT_C1 = 8; }, {}, true},
            {"classes 3 and 4 exceed the assessed places",
             [](RQForm4& f) { f.Chapter2.Table10.ATT_CL3 = 8; },
             {{T5, kWarning, 1, 4, "ATT_C2", AtLeast(kClasses, "8", "9"), "", "", 8, 9}},
             false},
            {"classes 3 and 4 equal the assessed places",
             [](RQForm4& f) { f.Chapter2.Table10.ATT_CL3 = 7; },
             {},
             true},
            {"counts at the edge of int",
             [](RQForm4& f) {
                 // ATT_C1 equals ATT_C2, so the places rule passes. ATT_CL3 plus ATT_CL4 comes to
                 // 2 147 483 648, one above INT_MAX, and the classes rule still finds it larger
                 // than ATT_C2.
                 f.Chapter2.Table10.ATT_C1 = INT_MAX;
                 f.Chapter2.Table10.ATT_C2 = INT_MAX;
                 f.Chapter2.Table10.ATT_CL3 = INT_MAX;
                 f.Chapter2.Table10.ATT_CL4 = 1;
             },
             {{T5, kWarning, 1, 4, "ATT_C2", AtLeast(kClasses, "2147483647", "2147483648"), "", "",
               2147483647.0, 2147483648.0}},
             false},
            {"more examined than due",
             [](RQForm4& f) { f.Chapter2.Table10.MED_C2 = 3; },
             {{T5, kWarning, 2, 7, "MED_C1", AtLeast(kMedical, "2", "3"), "", "", 2, 3}},
             false},
        });
}

TEST(CheckTable10, KeepsTheHarmfulWorkHeadCount) {
    RQTarvikDocument doc;
    // RunOneCheck gets the document so that its report can be read after the check. CheckTable10
    // leaves the title's T1R6C2 at 2 even though MED_C2 exceeds MED_C1.
    RunOneCheck(doc, &RQTarvikDocument::CheckTable10,
                [](RQForm4& f) { f.Chapter2.Table10.MED_C2 = 3; });
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.T1R6C2, 2);
}

TEST(CheckSKETable, OtherUnitsHaveNoDiscountOrSurcharge) {
    // In the clean report SKERows[1] carries a code other than the title's, so any nonzero
    // discount or surcharge there is an error, even the negative -1. With both set, the discount
    // (column 4) is reported before the surcharge (column 5).
    RunRuleCases(
        &RQTarvikDocument::CheckSKETable,
        {
            {"discount",
             [](RQForm4& f) { f.SKERows[1].RATE_DEC = 10; },
             {{SKE, kError, 2, 4, "RATE_DEC_2", OtherDiscount(2, "10"), "", "", 10, 0, true}},
             false},
            {"surcharge",
             [](RQForm4& f) { f.SKERows[1].RATE_INC = 5; },
             {{SKE, kError, 2, 5, "RATE_INC_2", OtherSurcharge(2, "5"), "", "", 5, 0, true}},
             false},
            {"both",
             [](RQForm4& f) {
                 f.SKERows[1].RATE_DEC = 1;
                 f.SKERows[1].RATE_INC = -1;
             },
             {{SKE, kError, 2, 4, "RATE_DEC_2", OtherDiscount(2, "1"), "", "", 1, 0, true},
              {SKE, kError, 2, 5, "RATE_INC_2", OtherSurcharge(2, "-1"), "", "", -1, 0, true}},
             false},
            // With the title's code on the second row, the first is the
            // other unit and the second must carry table 1's rate.
            {"main activity on the second row",
             [](RQForm4& f) {
                 // Moving the title code to 01.12 swaps the roles of the rows. Row 1 must now hold
                 // zeros, so its 20 is an error. Row 2 must now carry table 1's rate, so its 0,4
                 // against 0,2 is a second error. The finding for row 1 comes first.
                 f.TitleList.OKVED = "01.12";
                 f.SKERows[0].RATE_DEC = 20;
             },
             {{SKE, kError, 1, 4, "RATE_DEC_1", OtherDiscount(1, "20"), "", "", 20, 0, true},
              {SKE, kError, 2, 3, "RATE_MIS_2", MainRate(2, "0,4", "0,2"), "", "", 0.4, 0.2, true}},
             false},
        },
        true);
}

TEST(CheckSKETable, MainUnitCarriesTheRatesOfTable1) {
    RunRuleCases(
        &RQTarvikDocument::CheckSKETable,
        {
            {"other rate",
             [](RQForm4& f) { f.SKERows[0].RATE_MIS = 0.21; },
             {{SKE, kError, 1, 3, "RATE_MIS_1", MainRate(1, "0,21", "0,2"), "", "", 0.21, 0.2,
               true}},
             false},
            {"rate equal at the kopeck",
             [](RQForm4& f) { f.SKERows[0].RATE_MIS = 0.204; },
             {},
             true},
            {"0.2 for a firm with the rate 0.5",
             [](RQForm4& f) { f.Chapter2.Table6.RATE_MIS = 0.5; },
             {{SKE, kError, 1, 3, "RATE_MIS_1", MainRate(1, "0,2", "0,5"), "", "", 0.2, 0.5, true}},
             false},
            {"0.2 for a budget organisation with the rate 0.5",
             [](RQForm4& f) {
                 f.Chapter2.IS_BUDJET = 1;
                 f.Chapter2.Table6.RATE_MIS = 0.5;
             },
             {},
             true},
            {"0.5 for a budget organisation with the rate 0.5",
             [](RQForm4& f) {
                 f.Chapter2.IS_BUDJET = 1;
                 f.Chapter2.Table6.RATE_MIS = 0.5;
                 f.SKERows[0].RATE_MIS = 0.5;
             },
             {},
             true},
            {"0.3 for a budget organisation with the rate 0.5",
             [](RQForm4& f) {
                 f.Chapter2.IS_BUDJET = 1;
                 f.Chapter2.Table6.RATE_MIS = 0.5;
                 f.SKERows[0].RATE_MIS = 0.3;
             },
             {{SKE, kError, 1, 3, "RATE_MIS_1", BudgetRate(1, "0,3", "0,5"), "", "", 0.3, 0.5}},
             false},
            {"discount differs",
             [](RQForm4& f) { f.SKERows[0].RATE_DEC = 10; },
             {{SKE, kError, 1, 4, "RATE_DEC_1", MainDiscount(1, "10", "0"), "", "", 10, 0, true}},
             false},
            {"same discount",
             [](RQForm4& f) {
                 f.SKERows[0].RATE_DEC = 10;
                 f.Chapter2.Table6.RATE_DEC = 10;
             },
             {},
             true},
            {"surcharge differs",
             [](RQForm4& f) { f.Chapter2.Table6.RATE_INC = 40; },
             {{SKE, kError, 1, 5, "RATE_INC_1", MainSurcharge(1, "0", "40"), "", "", 0, 40, true}},
             false},
        },
        true);
}

TEST(CheckReportCalculate, CleanReportsPass) {
    // Both fillings of the report, without and with SKE rows, must pass CheckRequiredField and
    // CheckReportCalculate and leave the finding list empty. withSke is streamed into the failure
    // text to tell the two runs apart.
    for (bool withSke : {false, true}) {
        RQTarvikDocument doc;
        if (withSke)
            FillCleanReportWithSke(*doc.GetForm4Struct());
        else
            FillCleanReport(*doc.GetForm4Struct());
        // CalculateReport runs before any check, as in every test of the whole control here.
        doc.CalculateReport();
        EXPECT_TRUE(doc.CheckRequiredField()) << withSke;
        EXPECT_TRUE(doc.CheckReportCalculate()) << withSke;
        ExpectFindings(*doc.GetErrorCells(), {}, withSke ? "with SKE" : "without SKE");
    }
}

TEST(CheckReportCalculate, MissingFieldsStopTheControl) {
    RQTarvikDocument doc;
    FillCleanReport(*doc.GetForm4Struct());
    doc.GetForm4Struct()->TitleList.REG_NUM = "";        // its length is checked later
    doc.GetForm4Struct()->Chapter2.Table10.MED_C2 = 10;  // so is table 5
    doc.CalculateReport();
    // The empty REG_NUM is the only finding. Neither its length rule nor table 5's examination
    // rule, which MED_C2 = 10 would trip, adds anything, and the result is false.
    EXPECT_FALSE(doc.CheckReportCalculate());
    ExpectFindings(*doc.GetErrorCells(),
                   {{Finding::ID_TITLE, kError, 0, 0, "REG_NUM",
                     "Не заполнено обязательное поле «Регистрационный номер страхователя»"}},
                   "missing registration number");
    // The finding says of itself that a mandatory field is empty.
    EXPECT_TRUE(doc.GetErrorCells()->Get(0)->MissingField);
}

TEST(CheckReportCalculate, RunsTheChecksInTheirOrder) {
    RQTarvikDocument doc;
    RQForm4& f = *doc.GetForm4Struct();
    // Each of the nine changes below breaks one rule in a different part of the report. The order
    // of the findings therefore shows the order of the checks: the title, tables 6, 6.1, 7, 8, 9
    // and 10, then the SKE breakdown.
    FillCleanReportWithSke(f);
    f.SKERows[1].RATE_DEC = 10;
    f.Chapter2.Table10.ATT_C2 = 11;
    f.Chapter2.Table9.M2 = 2;
    f.Chapter2.Table8.T6R6C1 = 1;
    f.Chapter2.Table7.T7R35C1 = 0.01;
    f.Chapter2.Table6_1Rows[0].INN_P = "1";
    f.Chapter2.Table6.NC += 0.01;
    f.TitleList.BO_IF = 5;
    f.TitleList.Upoln = 0;
    doc.CalculateReport();
    EXPECT_FALSE(doc.CheckReportCalculate());

    const Finding::FORM4_TABLE_ID expected[] = {
        Finding::ID_TITLE,    Finding::ID_TITLE,   Finding::ID_TABLE6,
        Finding::ID_TABLE6_1, Finding::ID_TABLE7,  Finding::ID_TABLE8,
        Finding::ID_TABLE9,   Finding::ID_TABLE10, Finding::ID_TABLE_SKE,
    };
    const RQForm4ErrorCells& list = *doc.GetErrorCells();
    ASSERT_EQ(list.Size(), 9);
    for (int i = 0; i < list.Size(); ++i) EXPECT_EQ(list.Get(i)->TableId, expected[i]) << i;
    // Within the title, the budget code finding (BO_IF = 5) comes before the signer kind finding
    // (Upoln = 0, reported on EmployeeType).
    EXPECT_EQ(list.Get(0)->CellId, "BO_IF");
    EXPECT_EQ(list.Get(1)->CellId, "EmployeeType");
    // The two warnings are Upoln = 0 on the title and the table 10 finding for ATT_C2 = 11. The
    // other seven findings are errors.
    int errors = 0, warnings = 0;
    list.GetCountInfo(errors, warnings);
    EXPECT_EQ(errors, 7);
    EXPECT_EQ(warnings, 2);
}

TEST(CheckReportCalculate, WarningsThatDoNotFailKeepTheResultTrue) {
    // Upoln = 0 and the changed pay-order date leave two findings between them, and neither makes
    // CheckReportCalculate return false.
    RQTarvikDocument doc;
    RQForm4& f = *doc.GetForm4Struct();
    FillCleanReport(f);
    f.TitleList.Upoln = 0;
    f.Chapter2.PayOrders[0].DT = Date(2017, 4, 1);
    f.Chapter2.Table10.MED_C2 = 0;
    f.TitleList.T1R6C2 = 7;
    doc.CalculateReport();
    EXPECT_TRUE(doc.CheckReportCalculate());
    EXPECT_EQ(doc.GetErrorCells()->Size(), 2);
    // The run does not rewrite T1R6C2 from the examination counts: it stays 7 while MED_C2 is 0.
    EXPECT_EQ(f.TitleList.T1R6C2, 7);
}
