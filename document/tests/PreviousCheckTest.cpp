// A report checked against the previous quarter's: the running totals, the
// lines of table 2 counted from the start of the year and its opening
// lines, each warning naming the other file and the expected amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuarterChain.h"

namespace {

using namespace checktest;

// The previous report's file name as the check is given it. Each expected message quotes it back
// inside «»; the second test passes a plain "q1.xml" instead.
const std::string kPrevious = "7701234567_2017_03_уточн001.xml";

// "1 234,00" with the no-break space of the form between the groups.
std::string Nb(std::string text) {
    for (std::size_t at = text.find("~"); at != std::string::npos; at = text.find("~", at))
        text.replace(at, 1, "\u00A0");
    return text;
}

// One expected warning as ExpectWarnings compares it. The record type is left out because every
// entry is checked against kWarning. found and expected are the amounts the message also shows.
// fixable is true for the "not equal" rules in these tests and false for the "not less than" ones.
struct Want {
    Finding::FORM4_TABLE_ID table;
    int row;
    int column;
    std::string cell;
    std::string message;
    double found;
    double expected;
    bool fixable;
};

// Matches warnings by position, so each want list must follow the order the check reports in.
// ASSERT_EQ on the sizes returns early when the counts differ, so the loop never indexes past
// either vector.
void ExpectWarnings(const std::vector<Finding>& got, const std::vector<Want>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Names the warning in any failure below, so a wrong field points to its message.
        SCOPED_TRACE(got[i].Message);
        EXPECT_EQ(got[i].TableId, want[i].table);
        EXPECT_EQ(got[i].RecordType, kWarning);
        EXPECT_EQ(got[i].Row, want[i].row);
        EXPECT_EQ(got[i].Column, want[i].column);
        EXPECT_EQ(got[i].CellId, want[i].cell);
        // The expected text is written with "~" and widened by Nb to the no-break spaces the check
        // puts between digit groups.
        EXPECT_EQ(got[i].Message, Nb(want[i].message));
        ExpectAmount(got[i].Found, want[i].found, "found");
        ExpectAmount(got[i].Expected, want[i].expected, "expected");
        EXPECT_EQ(got[i].Fixable, want[i].fixable);
    }
}

// The half year as filed, against the corrected first quarter: everything
// the correction moved is out of step, each with its expected amount.
TEST(CheckAgainstPrevious, AReportOutOfStepWithTheCorrectedQuarterBefore) {
    // filed holds the year's reports in order: index 0 is the first quarter, 1 the half year, 2
    // the nine months and 3 the year, as the texts of the last test show.
    const auto filed = FiledYear();
    // The half year is checked against the corrected first quarter, not the one it was filed
    // after. Row 3 of table 1 works out as 310 000,00 from the previous report plus 300 000,00 for
    // the three months = 610 000,00. Against the 600 000,00 written, that gives found 600000 and
    // expected 610000.
    const RQForm4 corrected = CorrectedFirstQuarter(filed[0]);
    // The suffix the messages use after naming their subject, with the file name in «».
    const std::string in = " в предыдущем отчете «" + kPrevious + "»";
    // The equality rules give fixable warnings. Row 3 of table 2 may only grow, so its 0,00 under
    // the previous 100,00 is not fixable. In this list the opening-line warnings of table 2 (rows
    // 2 and 15) come before row 3.
    ExpectWarnings(
        CheckAgainstPrevious(filed[1], corrected, kPrevious),
        {
            {Finding::ID_TABLE6, 3, 3, "T1R3C2",
             "Сумма с начала расчетного периода в строке 3 графы 3 таблицы 1 не равна той же "
             "сумме предыдущего отчета «" +
                 kPrevious +
                 "» вместе с суммами за три месяца (графы 4, 5 и 6): указано 600~000,00; по "
                 "расчету 310~000,00 + 300~000,00 = 610~000,00",
             600000, 610000, true},
            {Finding::ID_TABLE6_1, 1, 6, "FOT_P_1",
             "Выплаты с начала расчетного периода в строке 1 графы 6 таблицы 1.1 не равны сумме "
             "той же организации (рег. номер 7709876543)" +
                 in +
                 " вместе с суммами за три месяца (графы 8, 10 и 12): указано 60~000,00; по "
                 "расчету 32~000,00 + 30~000,00 = 62~000,00",
             60000, 62000, true},
            {Finding::ID_TABLE7, 2, 3, "T7R3C1",
             "Сумма «на начало отчетного периода» в строке 2 таблицы 2 (начислено к уплате "
             "страховых взносов) не равна итогу этой строки (графа 3)" +
                 in + ": указано 816,00; по расчету 856,00",
             816, 856, true},
            {Finding::ID_TABLE7, 15, 3, "T7R21C1",
             "Сумма «на начало отчетного периода» в строке 15 таблицы 2 (расходы по "
             "обязательному социальному страхованию) не равна итогу этой строки (графа 3)" +
                 in + ": указано 5~000,00; по расчету 5~200,00",
             5000, 5200, true},
            {Finding::ID_TABLE7, 3, 3, "T7R9C1",
             "Строка 3 таблицы 2 (начислено по актам проверок) считается с начала года и не "
             "может быть меньше той же строки предыдущего отчета «" +
                 kPrevious + "»: указано 0,00; должно быть не меньше 100,00",
             0, 100, false},
            {Finding::ID_TABLE_SKE, 2, 6, "FOT_2",
             "Выплаты с начала расчетного периода в строке 2 графы 6 таблицы СКЕ не равны сумме "
             "строки с тем же ОКВЭД (01.12)" +
                 in +
                 " вместе с суммами за три месяца (графы 7, 8 и 9): указано 240~000,00; по "
                 "расчету 130~000,00 + 120~000,00 = 250~000,00",
             240000, 250000, true},
        });
}

// The opening lines must stay, the lines from the start of the year may
// only grow, and a row the previous report lacks starts from nothing.
TEST(CheckAgainstPrevious, OpeningLinesYearToDateLinesAndNewRows) {
    const auto filed = FiledYear();
    // The previous quarter gets T7R38C1 (row 17) at 50 and T7R41C1 at 7, so the report's values
    // below can sit on either side of them.
    RQForm4 previous = filed[0];
    previous.Chapter2.Table7.T7R38C1 = 50;
    previous.Chapter2.Table7.T7R41C1 = 7;
    RQForm4 report = filed[1];
    report.Chapter2.Table7.T7R1C1 = 10;
    // Row 17 counts from the start of the year, so 40 after 50 gives the not-fixable warning,
    // found 40, expected 50.
    report.Chapter2.Table7.T7R38C1 = 40;
    // Equal to the previous value, so no warning comes from T7R41C1.
    report.Chapter2.Table7.T7R41C1 = 7;
    report.Chapter2.Table7.T7R42C1 = -5;
    // With the INN of the first table 1.1 row changed, the previous report has no matching
    // organization. Its sum therefore counts as 0,00, so 0 + 30 000 = 30 000 is expected against
    // 60 000.
    report.Chapter2.Table6_1Rows[0].INN_P = "7709876546";
    // Likewise no SKE row with OKVED 01.13 exists before, so both payment columns start from zero.
    // That gives 0 + 180 000 against 360 000, and 0 + 30 000 against 60 000.
    report.SKERows[0].OKVED = "01.13";
    // The edits come before Calculated. The found amounts 10, 40 and -5 below show those lines
    // keep their values through the calculation.
    report = Calculated(report);
    // The file name is passed without quotes; the messages add the «».
    const std::string prev = "«q1.xml»";
    ExpectWarnings(
        CheckAgainstPrevious(report, previous, "q1.xml"),
        {
            {Finding::ID_TABLE6_1, 1, 6, "FOT_P_1",
             "Выплаты с начала расчетного периода в строке 1 графы 6 таблицы 1.1 не равны сумме "
             "(организации с рег. номером 7709876543 в предыдущем отчете " +
                 prev +
                 " нет, ее сумма — 0,00) вместе с суммами за три месяца (графы 8, 10 и 12): "
                 "указано 60~000,00; по расчету 0,00 + 30~000,00 = 30~000,00",
             60000, 30000, true},
            {Finding::ID_TABLE7, 1, 3, "T7R1C1",
             "Строка 1 таблицы 2 (задолженность за страхователем на начало расчетного периода) "
             "не равна той же строке предыдущего отчета " +
                 prev + ": указано 10,00; по расчету 0,00",
             10, 0, true},
            {Finding::ID_TABLE7, 14, 3, "T7R42C1",
             "Строка 14.1 таблицы 2 (задолженность за территориальным органом Фонда у "
             "реорганизованного страхователя) не равна той же строке предыдущего отчета " +
                 prev + ": указано -5,00; по расчету 0,00",
             -5, 0, true},
            {Finding::ID_TABLE7, 17, 3, "T7R38C1",
             "Строка 17 таблицы 2 (списанная сумма задолженности страхователя) считается с "
             "начала года и не может быть меньше той же строки предыдущего отчета " +
                 prev + ": указано 40,00; должно быть не меньше 50,00",
             40, 50, false},
            {Finding::ID_TABLE_SKE, 1, 6, "FOT_1",
             "Выплаты с начала расчетного периода в строке 1 графы 6 таблицы СКЕ не равны сумме "
             "(строки с ОКВЭД 01.13 в предыдущем отчете " +
                 prev +
                 " нет, ее сумма — 0,00) вместе с суммами за три месяца (графы 7, 8 и 9): "
                 "указано 360~000,00; по расчету 0,00 + 180~000,00 = 180~000,00",
             360000, 180000, true},
            {Finding::ID_TABLE_SKE, 1, 10, "FOTINV_1",
             "Выплаты в пользу работающих инвалидов с начала расчетного периода в строке 1 "
             "графы 10 таблицы СКЕ не равны сумме (строки с ОКВЭД 01.13 в предыдущем отчете " +
                 prev +
                 " нет, ее сумма — 0,00) вместе с суммами за три месяца (графы 11, 12 и 13): "
                 "указано 60~000,00; по расчету 0,00 + 30~000,00 = 30~000,00",
             60000, 30000, true},
        });
}

TEST(CheckAgainstPrevious, SaysWhyAReportIsNotThePreviousOne) {
    const auto filed = FiledYear();
    RQForm4 otherFirm = filed[0];
    // Differs from the first quarter only by INN. The firm text therefore shows the same
    // registration number twice with two INNs, the previous report's INN first.
    otherFirm.TitleList.INN = "7709876545";
    RQForm4 lastYear = filed[2];
    // The nine months are moved to 2016 to serve as the previous report of the year report. The
    // year text also names the previous report's year first.
    lastYear.TitleList.YEAR_NUM = 2016;
    // Both differences at once: the two texts join, the firm sentence before the year sentence.
    RQForm4 otherFirmLastYear = otherFirm;
    otherFirmLastYear.TitleList.YEAR_NUM = 2016;
    // Case holds references to filed and the reports above, all of which live as long as the loop.
    struct Case {
        const char* name;
        const RQForm4& report;
        const RQForm4& previous;
        std::string text;
    } cases[] = {
        {"the quarter before", filed[1], filed[0], ""},
        {"another firm", filed[1], otherFirm,
         "Отчеты разных организаций: рег. номер 7701234567, ИНН 7709876545 и рег. номер "
         "7701234567, ИНН 7701234560."},
        {"another year", filed[3], lastYear, "Отчеты за разные годы: 2016 г. и 2017 г."},
        {"another firm and year", filed[1], otherFirmLastYear,
         "Отчеты разных организаций: рег. номер 7701234567, ИНН 7709876545 и рег. номер "
         "7701234567, ИНН 7701234560. Отчеты за разные годы: 2016 г. и 2017 г."},
        {"a quarter too early", filed[2], filed[0],
         "Отчет за I квартал 2017 г. не предшествует отчету за 9 месяцев 2017 г.: предыдущий "
         "для него — отчет за полугодие 2017 г."},
        {"a later one", filed[1], filed[3],
         "Отчет за 2017 г. не предшествует отчету за полугодие 2017 г.: предыдущий для него — "
         "отчет за I квартал 2017 г."},
        {"the first quarter", filed[0], filed[0],
         "У отчета за I квартал 2017 г. нет предыдущего отчета того же года: суммы с начала "
         "года начинаются в нем."},
    };
    // An empty text means the pair fits. The first quarter paired with itself still gets a text,
    // since it has no previous report in the same year and its year-to-date sums begin in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviousReportMismatchText(c.report, c.previous), c.text);
        // For every pair that does not fit, the check gives no findings at all instead of
        // comparing sums.
        if (!c.text.empty()) {
            EXPECT_TRUE(CheckAgainstPrevious(c.report, c.previous, "x.xml").empty());
        }
    }
}

}  // namespace
