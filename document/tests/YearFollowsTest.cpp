// A correction of the first quarter carried through the later quarters of
// the year: each later report corrected from the corrected one before it,
// balanced at every step, with its exact list of changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "QuarterChain.h"

namespace {

using namespace checktest;

// The no-break space the form prints between groups of digits; expected texts are built with it so
// they match the generated change lines character for character.
const std::string kNbsp = "\u00A0";

// Keeps the order of the changes, so comparing with an expected list also checks that changes come
// in that order.
std::vector<std::string> Lines(const std::vector<RQReportChange>& changes) {
    std::vector<std::string> lines;
    for (const RQReportChange& change : changes) lines.push_back(ChangeText(change));
    return lines;
}

// Keeps only each finding's message; comparing with an empty vector then asserts there were no
// findings at all.
std::vector<std::string> Messages(const std::vector<RQErrorCellDescription>& findings) {
    std::vector<std::string> messages;
    for (const RQErrorCellDescription& f : findings) messages.push_back(f.Message);
    return messages;
}

// Amounts as the form shows them: the spaces between the groups of digits
// (a space before a digit) are no-break spaces.
std::string Sum(const std::string& text) {
    // Rewrites only spaces that sit between two digits. In "4 728,00, стало 4 788,00" the space
    // after the comma and the one after "стало" stay ordinary, while both spaces inside "4 728"
    // and "4 788" become no-break spaces.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds checks come before each neighbour read, so short-circuiting keeps text[i + 1]
        // and text[i - 1] inside the string at either end.
        const bool group = text[i] == ' ' && i + 1 < text.size() &&
                           std::isdigit(static_cast<unsigned char>(text[i + 1])) && i > 0 &&
                           std::isdigit(static_cast<unsigned char>(text[i - 1]));
        out += group ? kNbsp : std::string(1, text[i]);
    }
    return out;
}

// Baseline for the later tests: the unchanged year must already pass the controls, and each
// quarter must follow the one before it, or a failure there could not be blamed on the correction.
TEST(YearFollows, TheFiledYearIsBalancedAndFollowsQuarterByQuarter) {
    const auto filed = FiledYear();
    for (std::size_t q = 0; q < filed.size(); ++q) {
        SCOPED_TRACE("quarter " + std::to_string(q + 1));
        EXPECT_EQ(ControlFindings(filed[q]), std::vector<std::string>{});
        if (q > 0) {
            // An empty text means the checker found nothing in this report that disagrees with the
            // previous one.
            EXPECT_EQ(PreviousReportMismatchText(filed[q], filed[q - 1]), "");
            EXPECT_EQ(Messages(CheckAgainstPrevious(filed[q], filed[q - 1], "prev.xml")),
                      std::vector<std::string>{});
        }
    }
}

TEST(YearFollows, ACorrectedFirstQuarterCorrectsTheYear) {
    const auto filed = FiledYear();
    // Only the first element is set here; the loop below fills each later element from the one
    // before it, so it must run in quarter order.
    std::array<RQForm4, 4> corrected;
    corrected[0] = CorrectedFirstQuarter(filed[0]);
    ASSERT_EQ(ControlFindings(corrected[0]), std::vector<std::string>{});

    // What each later quarter's correction changes: its number and date,
    // and what runs from the start of the year by what the first quarter's
    // correction added (10 000 paid, 2 000 of them in table 1.1, 40 charged,
    // 100 charged by an inspection, 200 of benefits); the Fund's debt at
    // the end of each period grows by 200 - 40 - 100 = 60.
    struct Quarter {
        const char* signedOn;
        const char *line1, *line3, *lent, *start, *charged, *line8, *line18, *ske;
    };
    // "было X, стало Y" of each changed total, by quarter.
    const Quarter quarters[] = {
        {"10.07.2017", "606 000,00, стало 616 000,00", "600 000,00, стало 610 000,00",
         "60 000,00, стало 62 000,00", "816,00, стало 856,00", "1 632,00, стало 1 672,00",
         "1 632,00, стало 1 772,00", "6 360,00, стало 6 560,00", "240 000,00, стало 250 000,00"},
        {"10.10.2017", "909 000,00, стало 919 000,00", "900 000,00, стало 910 000,00",
         "90 000,00, стало 92 000,00", "1 632,00, стало 1 672,00", "2 448,00, стало 2 488,00",
         "2 448,00, стало 2 588,00", "7 176,00, стало 7 376,00", "360 000,00, стало 370 000,00"},
        {"10.01.2018", "1 212 000,00, стало 1 222 000,00", "1 200 000,00, стало 1 210 000,00",
         "120 000,00, стало 122 000,00", "2 448,00, стало 2 488,00", "3 264,00, стало 3 304,00",
         "3 264,00, стало 3 404,00", "7 992,00, стало 8 192,00", "480 000,00, стало 490 000,00"},
    };
    // The lines that do not depend on the quarter are identical in all three lists. Only the
    // running totals, which grow every quarter, come from the row.
    auto expected = [](const Quarter& q) {
        const std::string was = ", графа 3: было ";
        return std::vector<std::string>{
            "Титульный лист (Номер корректировки): было 0, стало 1",
            std::string("Титульный лист (Дата): было ") + q.signedOn + ", стало 14.12.2026",
            "Таблица 1, строка 1 (всего с начала расчетного периода)" + was + Sum(q.line1),
            "Таблица 1, строка 3 (всего с начала расчетного периода)" + was + Sum(q.line3),
            "Таблица 1.1, строка 1 (выплаты всего с начала расчетного периода), графа 6: было " +
                Sum(q.lent),
            "Таблица 2, строка 2 (начислено: на начало отчетного периода)" + was + Sum(q.start),
            "Таблица 2, строка 2 (начислено: всего)" + was + Sum(q.charged),
            "Таблица 2, строка 3 (начислено по результатам проверок)" + was + "0,00, стало 100,00",
            "Таблица 2, строка 8 (всего)" + was + Sum(q.line8),
            "Таблица 2, строка 9 (задолженность за Фондом на конец отчетного периода)" + was +
                Sum("4 728,00, стало 4 788,00"),
            "Таблица 2, строка 10 (в т.ч. за счет превышения расходов)" + was +
                Sum("4 728,00, стало 4 788,00"),
            "Таблица 2, строка 15 (расходы: на начало отчетного периода)" + was +
                Sum("5 000,00, стало 5 200,00"),
            "Таблица 2, строка 15 (расходы: всего)" + was + Sum("5 000,00, стало 5 200,00"),
            "Таблица 2, строка 18 (всего)" + was + Sum(q.line18),
            "Таблица 3, строка 7 (количество), графа 3: было 0, стало 1",
            "Таблица 3, строка 7 (сумма), графа 4: было 0,00, стало 200,00",
            "Таблица 3, строка 10 (всего расходов), графа 4: было " +
                Sum("5 000,00, стало 5 200,00"),
            "Таблица СКЕ, строка 2 (выплаты всего с начала расчетного периода), графа 6: было " +
                Sum(q.ske),
        };
    };

    // Quarter q is corrected from filed[q - 1], its correction corrected[q - 1] and its own filed
    // report filed[q], so each result feeds the next step.
    for (int q = 1; q < 4; ++q) {
        SCOPED_TRACE("quarter " + std::to_string(q + 1));
        RQFollowingCorrection made;
        // Preset to a non-empty value, so the check that it is empty afterwards proves a
        // successful call clears it.
        std::string reason = "left over";
        ASSERT_TRUE(MakeFollowingCorrection(filed[q - 1], corrected[q - 1], filed[q],
                                            CorrectionDay(), made, reason))
            << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(Lines(made.Changes), expected(quarters[q - 1]));
        // The new report must pass the controls on its own and must also agree with the corrected
        // report it follows, not with the filed one.
        EXPECT_EQ(ControlFindings(made.Report), std::vector<std::string>{});
        EXPECT_EQ(Messages(CheckAgainstPrevious(made.Report, corrected[q - 1], "prev.xml")),
                  std::vector<std::string>{});
        // Stored so that the next quarter is corrected from this corrected report.
        corrected[q] = made.Report;
    }
}

TEST(YearFollows, RefusesReportsThatDoNotFollowTheCorrectedQuarter) {
    const auto filed = FiledYear();
    const RQForm4 corrected = CorrectedFirstQuarter(filed[0]);
    // Every refusal message starts with this prefix.
    const std::string no = "Уточненный расчет не создан: ";
    // Each of these copies of the half-year report differs from it in one title field only, so
    // each case tests one refusal reason. The expected message for NumCorr 999 says the form's
    // correction number has three digits.
    RQForm4 otherFirm = filed[1];
    otherFirm.TitleList.REG_NUM = "7709876543";
    otherFirm.TitleList.INN = "7709876545";
    RQForm4 lastNumber = filed[1];
    lastNumber.TitleList.NumCorr = 999;
    RQForm4 nextYear = filed[1];
    nextYear.TitleList.YEAR_NUM = 2018;
    // The half year of 2022 is beyond the form.
    RQForm4 first2022 = filed[0], corrected2022 = corrected, half2022 = filed[1];
    // The whole chain is moved to the same year, so the year check passes and only the period
    // limit is left to refuse it.
    for (RQForm4* f : {&first2022, &corrected2022, &half2022}) f->TitleList.YEAR_NUM = 2022;
    // The case fields are references to forms declared above; those forms stay alive for the whole
    // loop.
    struct Case {
        const char* name;
        const RQForm4& filed;
        const RQForm4& corrected;
        const RQForm4& later;
        std::string reason;
    } cases[] = {
        {"nine months after the first quarter", filed[0], corrected, filed[2],
         no + "расчет за 9 месяцев 2017 г. не следует за уточненным расчетом за I квартал "
              "2017 г. того же года."},
        {"the next year", filed[0], corrected, nextYear,
         no + "расчет за полугодие 2018 г. не следует за уточненным расчетом за I квартал "
              "2017 г. того же года."},
        {"a report of another firm", filed[0], corrected, otherFirm,
         no + "Отчеты разных организаций: рег. номер 7701234567, ИНН 7701234560 и рег. номер "
              "7709876543, ИНН 7709876545."},
        {"a filed report of another quarter", filed[1], corrected, filed[2],
         no + "исходный расчет за полугодие 2017 г., а уточненный — за I квартал 2017 г."},
        {"no correction number left", filed[0], corrected, lastNumber,
         no + "номер корректировки исходного расчета — 999, а номер корректировки в форме — "
              "три цифры, больше 999 его не сделать."},
        {"a period beyond the form", first2022, corrected2022, half2022,
         no + "расчет за полугодие 2022 г. не относится к периодам этой формы: она применяется "
              "к расчетам с I квартала 2017 г. по I квартал 2022 г."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RQFollowingCorrection made;
        // A sentinel value: together with the empty change list it shows that a refused call
        // leaves the output as it found it.
        made.Report.TitleList.REG_NUM = "untouched";
        std::string reason;
        EXPECT_FALSE(
            MakeFollowingCorrection(c.filed, c.corrected, c.later, CorrectionDay(), made, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(made.Report.TitleList.REG_NUM, "untouched");
        EXPECT_TRUE(made.Changes.empty());
    }
}

// Rows are followed by what they are, not where they stand: the correction
// drops the lent worker's firm from table 1.1 and adds a classification
// unit before the others in SKE.
TEST(YearFollows, RowsAddedAndRemovedByTheCorrectionFollowByTheirKeys) {
    const auto filed = FiledYear();
    RQForm4 corrected = filed[0];
    std::string reason;
    // The corrected report is built by hand from a fresh correction, so its rows differ from the
    // filed ones in both tables.
    ASSERT_TRUE(MakeCorrection(filed[0], CorrectionDay(), 0, corrected, reason));
    RQForm4Chapter2& c = corrected.Chapter2;
    // Setting the count to zero and then allocating leaves table 1.1 with no rows.
    c.Table6_1Count = 0;
    c.AllocTable6_1();
    // The new unit 01.13 at 0.2 %: 5 000 paid in February, 10 roubles due,
    // 5 roubles not taxed.
    std::vector<RQForm4TableSKE> rows(corrected.SKERows.get(),
                                      corrected.SKERows.get() + corrected.SKECount);
    RQForm4TableSKE unit;
    unit.OKVED = "01.13";
    unit.ID_RISC = 1;
    unit.RATE_MIS = 0.2;
    unit.C2 = unit.FOT = 5000;
    unit.NC = 5;
    rows.insert(rows.begin(), unit);
    corrected.SKECount = 3;
    corrected.AllocTableSKE();
    std::copy(rows.begin(), rows.end(), corrected.SKERows.get());
    // The new unit's 5 000 paid and 5 not taxed are added to the chapter totals. The 10 roubles
    // due are 5 000 at 0.2 %.
    c.Table6.C2 += 5000;
    c.Table6.T1R3C2 += 5000;
    c.Table6.NC2 += 5;
    c.Table6.NC += 5;
    c.Table7.T7R6C1 += 10;
    // The derived totals are recomputed before balancing; the assertion below requires the
    // hand-built report to pass the controls.
    corrected = Calculated(corrected);
    Balance(corrected);
    ASSERT_EQ(ControlFindings(corrected), std::vector<std::string>{});

    RQFollowingCorrection made;
    ASSERT_TRUE(
        MakeFollowingCorrection(filed[0], corrected, filed[1], CorrectionDay(), made, reason))
        << reason;
    // The unit comes last, with what it had by the end of March; the lent
    // worker's firm keeps its row with this quarter's months alone.
    ASSERT_EQ(made.Report.SKECount, 3);
    // The unit inserted first in the correction is expected at the end of the later report. Its
    // February payment counts toward the running total FOT, but it paid nothing in this quarter's
    // month column C2.
    const RQForm4TableSKE& added = made.Report.SKERows[2];
    EXPECT_EQ(added.OKVED, "01.13");
    EXPECT_EQ(added.FOT, 5000);
    EXPECT_EQ(added.C2, 0);
    EXPECT_EQ(added.NC, 5);
    // A unit that was already there keeps its running total, even though the inserted row shifted
    // the positions of the rows in the correction.
    EXPECT_EQ(made.Report.SKERows[1].FOT, 240000);
    ASSERT_EQ(made.Report.Chapter2.Table6_1Count, 1);
    EXPECT_EQ(made.Report.Chapter2.Table6_1Rows[0].FOT_P, 30000);
    EXPECT_EQ(ControlFindings(made.Report), std::vector<std::string>{});
    EXPECT_EQ(Messages(CheckAgainstPrevious(made.Report, corrected, "prev.xml")),
              std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(made.Changes);
    // The added row is reported by its position in the new report and identified by its key
    // fields.
    EXPECT_EQ(lines.back(), "Таблица СКЕ, строка 3: строка добавлена: ОКВЭД 01.13, класс риска 1");
}

// A correction that charges 12 000 roubles more turns the balance: the
// Fund owes nothing at the end of the half year, the insurer owes, and the
// arrears the half year stated cannot be above that debt.
TEST(YearFollows, TheBalanceTurnsAndTheArrearsFollowIt) {
    auto filed = FiledYear();
    // Arrears of 9 000 are set in the filed half year so the test can show them being cut down to
    // the new debt.
    filed[1].Chapter2.Table7.T7R35C1 = 9000;
    RQForm4 corrected;
    std::string reason;
    ASSERT_TRUE(MakeCorrection(filed[0], CorrectionDay(), 0, corrected, reason));
    // 3 000 000 is added to pay in table 1 and in one SKE row, keeping the two consistent, and the
    // charge rises by 12 000.
    corrected.Chapter2.Table6.C1 += 3000000;
    corrected.Chapter2.Table6.T1R3C2 += 3000000;
    corrected.SKERows[1].C1 += 3000000;
    corrected.SKERows[1].FOT += 3000000;
    corrected.Chapter2.Table7.T7R5C1 += 12000;
    corrected = Calculated(corrected);
    Balance(corrected);
    ASSERT_EQ(ControlFindings(corrected), std::vector<std::string>{});

    RQFollowingCorrection made;
    ASSERT_TRUE(
        MakeFollowingCorrection(filed[0], corrected, filed[1], CorrectionDay(), made, reason));
    const RQForm4Table7& t = made.Report.Chapter2.Table7;
    EXPECT_EQ(t.T7R18C1, 0);
    // 13 632 − 6 360 = 7 272 is what the insurer now owes. The arrears of 9 000 are cut to this
    // debt because they cannot exceed it.
    EXPECT_EQ(t.T7R34C1, 13632 - 6360);
    EXPECT_EQ(t.T7R35C1, 7272);
    EXPECT_EQ(ControlFindings(made.Report), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(made.Changes);
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // These texts are written with kNbsp directly instead of through Sum, with the same result.
    EXPECT_TRUE(
        has("Таблица 2, строка 9 (задолженность за Фондом на конец отчетного периода), "
            "графа 3: было 4" +
            kNbsp + "728,00, стало 0,00"));
    EXPECT_TRUE(
        has("Таблица 2, строка 19 (задолженность за страхователем на конец отчетного "
            "периода), графа 3: было 0,00, стало 7" +
            kNbsp + "272,00"));
    EXPECT_TRUE(has("Таблица 2, строка 20 (в т.ч. недоимка), графа 3: было 9" + kNbsp +
                    "000,00, стало 7" + kNbsp + "272,00"));
}

}  // namespace
