// A report checked against the previous quarter's report of the same
// organisation and year (TarvikCorrection.h): what its figures from the
// start of the year must follow.
#include <utility>

#include "CheckSupport.h"
#include "RowMatch.h"
#include "TarvikCorrection.h"

using namespace tarvik::check;

namespace {

// The findings of one comparison, each naming the other file.
class PreviousFindings {
public:
    // Every message names the other file in «» quotes.
    explicit PreviousFindings(const std::string& previousName) : other_("«" + previousName + "»") {}

    // A running total that must be the previous one plus the months.
    void Running(Finding::FORM4_TABLE_ID table, int row, int column, const std::string& cell,
                 const std::string& sentence, double found, double previous, double months) {
        // Example: a previous 100.00 and months of 30.00, 40.00 and 50.00 expect 220.00. A found
        // 210.00 gives a warning whose formula shows the previous sum plus the months' 120.00; it
        // is marked Fixable, with Expected set to 220.00.
        const double expected = previous + months;
        if (Equal(found, expected)) return;
        Add(table, row, column, cell,
            AmountsText(sentence, found, expected, Expectation::Formula,
                        AmountText(previous) + " + " + AmountText(months)),
            found, expected, true);
    }
    // A value that must be the previous one.
    void Same(Finding::FORM4_TABLE_ID table, int row, int column, const std::string& cell,
              const std::string& sentence, double found, double previous) {
        // A mismatch either way is a finding, marked Fixable.
        if (Equal(found, previous)) return;
        Add(table, row, column, cell, AmountsText(sentence, found, previous), found, previous,
            true);
    }
    // A value counted from the start of the year: not below the previous.
    void NotBelow(Finding::FORM4_TABLE_ID table, int row, int column, const std::string& cell,
                  const std::string& sentence, double found, double previous) {
        // Only a value below the previous one is reported. Expected then holds the previous value
        // as the least allowed, and the finding is not marked Fixable.
        if (!Less(found, previous)) return;
        Add(table, row, column, cell, AmountsText(sentence, found, previous, Expectation::AtLeast),
            found, previous, false);
    }

    const std::string& Other() const { return other_; }
    // Hands the findings over by move; it is called once, after every table has been checked.
    std::vector<Finding> Take() { return std::move(findings_); }

private:
    void Add(Finding::FORM4_TABLE_ID table, int row, int column, const std::string& cell,
             const std::string& message, double found, double expected, bool fixable) {
        // Every finding here is a warning.
        Finding finding = MakeFinding(table, kWarning, row, column, cell, message);
        finding.Found = found;
        finding.Expected = expected;
        finding.Fixable = fixable;
        findings_.push_back(std::move(finding));
    }

    std::string other_;
    std::vector<Finding> findings_;
};

double Months(double m1, double m2, double m3) {
    return m1 + m2 + m3;
}

// Rows 2, 3 and 4, column 3: each total must be the previous report's total plus this report's
// three months, for example NC = previous NC + NC1 + NC2 + NC3.
void Table1(const RQForm4Table6& t, const RQForm4Table6& p, PreviousFindings& f) {
    struct Line {
        int row;
        const char* cell;
        double RQForm4Table6::*total;
        double RQForm4Table6::*m1;
        double RQForm4Table6::*m2;
        double RQForm4Table6::*m3;
    };
    static const Line kLines[] = {
        {2, "NC", &RQForm4Table6::NC, &RQForm4Table6::NC1, &RQForm4Table6::NC2,
         &RQForm4Table6::NC3},
        {3, "T1R3C2", &RQForm4Table6::T1R3C2, &RQForm4Table6::C1, &RQForm4Table6::C2,
         &RQForm4Table6::C3},
        {4, "T1R5C2", &RQForm4Table6::T1R5C2, &RQForm4Table6::I1, &RQForm4Table6::I2,
         &RQForm4Table6::I3},
    };
    for (const Line& line : kLines) {
        const std::string row = std::to_string(line.row);
        f.Running(Finding::ID_TABLE6, line.row, 3, line.cell,
                  "Сумма с начала расчетного периода в строке " + row +
                      " графы 3 таблицы 1 не равна той же сумме предыдущего отчета " + f.Other() +
                      " вместе с суммами за три месяца (графы 4, 5 и 6)",
                  t.*line.total, p.*line.total, Months(t.*line.m1, t.*line.m2, t.*line.m3));
    }
}

void Table1_1(const RQForm4Chapter2& c, const RQForm4Chapter2& p, PreviousFindings& f) {
    // A missing row array counts as no rows, in both reports.
    const int count = c.Table6_1Rows ? c.Table6_1Count : 0;
    // Rows are paired by tarvik::rows::Match, not by position; pairs[i] is the previous row's
    // index for row i, negative when none was paired.
    const std::vector<int> pairs = tarvik::rows::Match(
        c.Table6_1Rows.get(), count, p.Table6_1Rows.get(), p.Table6_1Rows ? p.Table6_1Count : 0);
    for (int i = 0; i < count; ++i) {
        const RQForm4Table6_1& r = c.Table6_1Rows[i];
        const int at = pairs[static_cast<std::size_t>(i)];
        const RQForm4Table6_1 none;
        // An unpaired row is compared with a default-constructed row, and the message says its sum
        // is taken as 0,00.
        const RQForm4Table6_1& q = at >= 0 ? p.Table6_1Rows[at] : none;
        const int n = i + 1;
        // The message names the organisation by its registration number, whether or not a pair was
        // found.
        const std::string whose = at >= 0 ? "той же организации (рег. номер " + r.REG_NUM_P +
                                                ") в предыдущем отчете " + f.Other()
                                          : "(организации с рег. номером " + r.REG_NUM_P +
                                                " в предыдущем отчете " + f.Other() +
                                                " нет, ее сумма — 0,00)";
        auto running = [&](int column, const char* prefix, const char* what, double total,
                           double previous, double months, const char* monthColumns) {
            // The cell is named by RowCellId from the prefix and the row number.
            f.Running(Finding::ID_TABLE6_1, n, column, RowCellId(prefix, n),
                      std::string(what) + " с начала расчетного периода в строке " +
                          std::to_string(n) + " графы " + std::to_string(column) +
                          " таблицы 1.1 не равны сумме " + whose +
                          " вместе с суммами за три месяца (" + monthColumns + ")",
                      total, previous, months);
        };
        // Column 6 takes the months of columns 8, 10 and 12 (C1 to C3), and column 7 those of
        // columns 9, 11 and 13 (I1 to I3).
        running(6, "FOT_P", "Выплаты", r.FOT_P, q.FOT_P, Months(r.C1, r.C2, r.C3),
                "графы 8, 10 и 12");
        running(7, "FOTINV_P", "Выплаты в пользу работающих инвалидов", r.FOTINV_P, q.FOTINV_P,
                Months(r.I1, r.I2, r.I3), "графы 9, 11 и 13");
    }
}

// The same check for the SKE table: rows are paired by Match, named in messages by their OKVED
// code, and checked in columns 6 and 10.
void Ske(const RQForm4& report, const RQForm4& previous, PreviousFindings& f) {
    const int count = report.SKERows ? report.SKECount : 0;
    const std::vector<int> pairs =
        tarvik::rows::Match(report.SKERows.get(), count, previous.SKERows.get(),
                            previous.SKERows ? previous.SKECount : 0);
    for (int i = 0; i < count; ++i) {
        const RQForm4TableSKE& r = report.SKERows[i];
        const int at = pairs[static_cast<std::size_t>(i)];
        const RQForm4TableSKE none;
        const RQForm4TableSKE& q = at >= 0 ? previous.SKERows[at] : none;
        const int n = i + 1;
        const std::string whose =
            at >= 0 ? "строки с тем же ОКВЭД (" + r.OKVED + ") в предыдущем отчете " + f.Other()
                    : "(строки с ОКВЭД " + r.OKVED + " в предыдущем отчете " + f.Other() +
                          " нет, ее сумма — 0,00)";
        auto running = [&](int column, const char* prefix, const char* what, double total,
                           double prev, double months, const char* monthColumns) {
            f.Running(Finding::ID_TABLE_SKE, n, column, RowCellId(prefix, n),
                      std::string(what) + " с начала расчетного периода в строке " +
                          std::to_string(n) + " графы " + std::to_string(column) +
                          " таблицы СКЕ не равны сумме " + whose +
                          " вместе с суммами за три месяца (" + monthColumns + ")",
                      total, prev, months);
        };
        running(6, "FOT", "Выплаты", r.FOT, q.FOT, Months(r.C1, r.C2, r.C3), "графы 7, 8 и 9");
        running(10, "FOTINV", "Выплаты в пользу работающих инвалидов", r.FOTINV, q.FOTINV,
                Months(r.I1, r.I2, r.I3), "графы 11, 12 и 13");
    }
}

// Three rules: the opening of the reporting period must equal the previous column-3 total, the
// opening of the calculation period must not change, and year-to-date lines must not fall.
void Table2(const RQForm4Table7& t, const RQForm4Table7& p, PreviousFindings& f) {
    using T = RQForm4Table7;
    // "на начало отчетного периода": what the line came to in the previous
    // report.
    struct Start {
        int row;
        const char* cell;
        double T::*value;
        double T::*previousTotal;
        const char* caption;
    };
    static const Start kStarts[] = {
        {2, "T7R3C1", &T::T7R3C1, &T::T7_SUMR2C3, "начислено к уплате страховых взносов"},
        {15, "T7R21C1", &T::T7R21C1, &T::T7_SUMR11C3,
         "расходы по обязательному социальному страхованию"},
        {16, "T7R27C1", &T::T7R27C1, &T::T7_SUMR12C3, "уплачено страховых взносов"},
    };
    // Example: row 2's opening, T7R3C1, must equal T7_SUMR2C3 of the previous report.
    for (const Start& s : kStarts)
        f.Same(Finding::ID_TABLE7, s.row, 3, s.cell,
               "Сумма «на начало отчетного периода» в строке " + std::to_string(s.row) +
                   " таблицы 2 (" + s.caption + ") не равна итогу этой строки (графа 3) " +
                   "в предыдущем отчете " + f.Other(),
               t.*s.value, p.*s.previousTotal);

    struct Line {
        int row;
        const char* code;
        const char* cell;
        double T::*value;
        const char* caption;
    };
    // "на начало расчетного периода": the same all the year.
    static const Line kOpening[] = {
        {1, "1", "T7R1C1", &T::T7R1C1,
         "задолженность за страхователем на начало расчетного периода"},
        {1, "1.1", "T7R41C1", &T::T7R41C1, "задолженность за реорганизованным страхователем"},
        {12, "12", "T7R19C1", &T::T7R19C1,
         "задолженность за территориальным органом Фонда на начало расчетного периода"},
        {14, "14", "T7R40C1", &T::T7R40C1, "в т.ч. за счет переплаты страховых взносов"},
        {14, "14.1", "T7R42C1", &T::T7R42C1,
         "задолженность за территориальным органом Фонда у реорганизованного страхователя"},
    };
    for (const Line& l : kOpening)
        f.Same(Finding::ID_TABLE7, l.row, 3, l.cell,
               std::string("Строка ") + l.code + " таблицы 2 (" + l.caption +
                   ") не равна той же строке предыдущего отчета " + f.Other(),
               t.*l.value, p.*l.value);
    // Counted from the start of the year: they only grow.
    static const Line kYearToDate[] = {
        {3, "3", "T7R9C1", &T::T7R9C1, "начислено по актам проверок"},
        {4, "4", "T7R13C1", &T::T7R13C1, "не принятые к зачету расходы"},
        {5, "5", "T7R11C1", &T::T7R11C1, "начислено за прошлые расчетные периоды"},
        {6, "6", "T7R16C1", &T::T7R16C1, "получено в возмещение произведенных расходов"},
        {7, "7", "T7R17C61", &T::T7R17C61, "возврат (зачет) излишне уплаченных страховых взносов"},
        {17, "17", "T7R38C1", &T::T7R38C1, "списанная сумма задолженности страхователя"},
    };
    // Only a decrease is reported; a rise from one quarter to the next is expected.
    for (const Line& l : kYearToDate)
        f.NotBelow(Finding::ID_TABLE7, l.row, 3, l.cell,
                   std::string("Строка ") + l.code + " таблицы 2 (" + l.caption +
                       ") считается с начала года и не может быть меньше той же строки "
                       "предыдущего отчета " +
                       f.Other(),
                   t.*l.value, p.*l.value);
}

}  // namespace

// An empty text means the reports can be compared. The organisation check adds its text whatever
// else holds; of the year and period checks, only the first that applies adds one.
std::string PreviousReportMismatchText(const RQForm4& report, const RQForm4& previous) {
    const RQForm4TitleList &t = report.TitleList, &p = previous.TitleList;
    std::string text;
    if (!SameOrganisation(t, p)) text = OrganisationsDifferText(p, t);
    // A difference in years is told alone, without the period checks.
    if (t.YEAR_NUM != p.YEAR_NUM) {
        if (!text.empty()) text += " ";
        text += "Отчеты за разные годы: " + std::to_string(p.YEAR_NUM) + " г. и " +
                std::to_string(t.YEAR_NUM) + " г.";
    } else if (!IsPeriod(t.QUART_NUM, t.YEAR_NUM)) {
        if (!text.empty()) text += " ";
        text += "В отчете не указан отчетный период (код 03, 06, 09 или 12).";
    } else if (t.QUART_NUM == 3) {
        if (!text.empty()) text += " ";
        text += "У отчета за " + PeriodName(t.QUART_NUM, t.YEAR_NUM) +
                " нет предыдущего отчета того же года: суммы с начала года начинаются в нем.";
    } else if (p.QUART_NUM != t.QUART_NUM - 3) {
        if (!text.empty()) text += " ";
        text += "Отчет за " + PeriodName(p.QUART_NUM, p.YEAR_NUM) + " не предшествует отчету за " +
                PeriodName(t.QUART_NUM, t.YEAR_NUM) + ": предыдущий для него — отчет за " +
                PeriodName(t.QUART_NUM - 3, t.YEAR_NUM);
    }
    return text;
}

std::vector<RQErrorCellDescription> CheckAgainstPrevious(const RQForm4& report,
                                                         const RQForm4& previous,
                                                         const std::string& previousName) {
    // Any mismatch leaves no findings, so sums are compared only between consecutive quarters of
    // one organisation and year.
    if (!PreviousReportMismatchText(report, previous).empty()) return {};
    PreviousFindings findings(previousName);
    const RQForm4Chapter2 &c = report.Chapter2, &p = previous.Chapter2;
    // Findings come in the order table 1, 1.1, 2, СКЕ.
    Table1(c.Table6, p.Table6, findings);
    Table1_1(c, p, findings);
    Table2(c.Table7, p.Table7, findings);
    Ske(report, previous, findings);
    return findings.Take();
}
