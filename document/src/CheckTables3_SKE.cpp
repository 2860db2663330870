// Rules of printed tables 3, 4 and 5 and of the SKE table.
#include <cstdint>

#include "CheckSupport.h"
#include "TarvikDocument.h"

using namespace tarvik::check;

namespace {

// Sum of two counts without overflow.
std::int64_t Sum(int a, int b) {
    // Both counts are widened to 64 bits before adding, so two large ints cannot overflow; for
    // example 2000000000 + 2000000000 gives 4000000000 instead of wrapping.
    return std::int64_t{a} + b;
}

}  // namespace

void RQTarvikDocument::CheckTable8(bool& ok) {
    const RQForm4Table8& t = Form4.Chapter2.Table8;
    // The rules compare a row with the rows it includes; the message gives
    // both numbers, days as whole numbers and sums as amounts.
    auto below = [this, &ok](int row, int column, const char* cell, const std::string& sentence,
                             double found, double bound, bool days) {
        // Day counts go through an int64 cast so the message shows them without a fraction. Sums
        // of money go through AmountsText. With Expectation::AtLeast, the found value should be at
        // least the bound.
        const std::string message =
            days
                ? ValuesText(sentence, std::to_string(static_cast<std::int64_t>(found)),
                             std::to_string(static_cast<std::int64_t>(bound)), Expectation::AtLeast)
                : AmountsText(sentence, found, bound, Expectation::AtLeast);
        // The row and column are the printed table's numbers, not the ones in the field names. The
        // trailing false takes the place the SKE rules fill with their fixable flag.
        AppendAmounts(ErrorCells, Finding::ID_TABLE8, kError, row, column, cell, message, found,
                      bound, false);
        ok = false;
    };
    // The day counts are ints, so they are added with Sum and then made double for Less. For
    // example, T6R3C1 = 10, T6R4C1 = 6 and T6R13C1 = 5 gives 10 < 11, an error on row 1, column 3.
    if (Less(t.T6R3C1, static_cast<double>(Sum(t.T6R4C1, t.T6R13C1))))
        below(1, 3, "T6R3C1",
              "Количество дней пособия по временной нетрудоспособности в связи с несчастными "
              "случаями на производстве (строка 1 графы 3) меньше суммы строк 2 и 3 графы 3",
              t.T6R3C1, static_cast<double>(Sum(t.T6R4C1, t.T6R13C1)), true);
    // Money amounts are doubles and are added directly, without Sum.
    if (Less(t.T6R3C2, t.T6R4C2 + t.T6R13C2))
        below(1, 4, "T6R3C2",
              "Сумма пособия по временной нетрудоспособности в связи с несчастными случаями на "
              "производстве (строка 1 графы 4) меньше суммы строк 2 и 3 графы 4",
              t.T6R3C2, t.T6R4C2 + t.T6R13C2, false);
    if (Less(t.T6R8C1, static_cast<double>(Sum(t.T6R9C1, t.T6R14C1))))
        below(4, 3, "T6R8C1",
              "Количество дней пособия по временной нетрудоспособности в связи с "
              "профессиональными заболеваниями (строка 4 графы 3) меньше суммы строк 5 и 6 "
              "графы 3",
              t.T6R8C1, static_cast<double>(Sum(t.T6R9C1, t.T6R14C1)), true);
    if (Less(t.T6R8C2, t.T6R9C2 + t.T6R14C2))
        below(4, 4, "T6R8C2",
              "Сумма пособия по временной нетрудоспособности в связи с профессиональными "
              "заболеваниями (строка 4 графы 4) меньше суммы строк 5 и 6 графы 4",
              t.T6R8C2, t.T6R9C2 + t.T6R14C2, false);
    // Row 8 is the "in that number" part of row 7, so row 7 may not be smaller.
    if (Less(t.T6R5C1, t.T6R6C1))
        below(7, 3, "T6R5C1",
              "Количество оплаченных дней отпуска на лечение (строка 7 графы 3) меньше, чем в "
              "строке 8 графы 3 (в том числе пострадавшим в другой организации)",
              t.T6R5C1, t.T6R6C1, true);
    if (Less(t.T6R5C2, t.T6R6C2))
        below(7, 4, "T6R5C2",
              "Сумма оплаты отпуска на лечение (строка 7 графы 4) меньше, чем в строке 8 графы 4 "
              "(в том числе пострадавшим в другой организации)",
              t.T6R5C2, t.T6R6C2, false);
    // Benefits accrued but not paid are part of the expenses of line 10.
    if (Less(t.T8_SUM_R10C4, t.T6R11C2)) {
        // The finding sits on the part (row 11, cell T6R11C2), not on the total.
        // Expectation::AtMost states that the part may not exceed row 10.
        AppendAmounts(ErrorCells, Finding::ID_TABLE8, kError, 11, 4, "T6R11C2",
                      AmountsText("Строка 11 графы 4 (начисленные, но не выплаченные пособия) "
                                  "больше строки 10 графы 4 (всего расходов)",
                                  t.T6R11C2, t.T8_SUM_R10C4, Expectation::AtMost),
                      t.T6R11C2, t.T8_SUM_R10C4, false);
        ok = false;
    }
}

// Counts of injured persons in printed table 4: each part may not exceed its whole. Equality
// passes, so a case where everyone counted in row 1 died is accepted.
void RQTarvikDocument::CheckTable9(bool& ok) {
    const RQForm4Table9& t = Form4.Chapter2.Table9;
    // Every finding is put in column 3. Here found is the part and bound is the whole.
    auto above = [this, &ok](int row, const char* cell, const std::string& sentence, int found,
                             int bound) {
        AppendAmounts(
            ErrorCells, Finding::ID_TABLE9, kError, row, 3, cell,
            ValuesText(sentence, std::to_string(found), std::to_string(bound), Expectation::AtMost),
            found, bound, false);
        ok = false;
    };
    if (t.M1 < t.M2)
        above(2, "M2",
              "Число пострадавших со смертельным исходом (строка 2) больше числа пострадавших "
              "по несчастным случаям на производстве (строка 1)",
              t.M2, t.M1);
    // T9_SUM_R4C3 is the total of row 4, and M5 is its share that ended only in temporary
    // incapacity.
    if (t.T9_SUM_R4C3 < t.M5)
        above(5, "M5",
              "Число пострадавших по случаям, закончившимся только временной "
              "нетрудоспособностью (строка 5), больше общего числа пострадавших (строка 4)",
              t.M5, t.T9_SUM_R4C3);
}

// The head count T1R6C2 of the title is left as the user entered it.
void RQTarvikDocument::CheckTable10(bool& ok) {
    const RQForm4Table10& t = Form4.Chapter2.Table10;
    // Every rule of table 5 is a warning, yet the lambda still sets ok to false, so a warning here
    // fails the check just as an error does.
    auto warning = [this, &ok](int row, int column, const char* cell, const std::string& sentence,
                               std::int64_t found, std::int64_t bound) {
        AppendAmounts(ErrorCells, Finding::ID_TABLE10, kWarning, row, column, cell,
                      ValuesText(sentence, std::to_string(found), std::to_string(bound),
                                 Expectation::AtLeast),
                      static_cast<double>(found), static_cast<double>(bound), false);
        ok = false;
    };
    if (t.ATT_C1 < t.ATT_C2)
        warning(1, 3, "ATT_C1",
                "Общее количество рабочих мест страхователя (строка 1 графы 3) меньше количества "
                "рабочих мест, на которых проведена специальная оценка условий труда (графа 4)",
                t.ATT_C1, t.ATT_C2);
    // Sum keeps the class 3 and class 4 workplace counts from overflowing int before they are
    // compared with the int ATT_C2.
    if (t.ATT_C2 < Sum(t.ATT_CL4, t.ATT_CL3))
        warning(1, 4, "ATT_C2",
                "Количество рабочих мест, на которых проведена специальная оценка условий труда "
                "(строка 1 графы 4), меньше суммы рабочих мест классов 3 и 4 (графы 5 и 6)",
                t.ATT_C2, Sum(t.ATT_CL4, t.ATT_CL3));
    if (t.MED_C1 < t.MED_C2)
        warning(2, 7, "MED_C1",
                "Количество работников, подлежащих обязательным медицинским осмотрам (строка 2 "
                "графы 7), меньше количества работников, прошедших их (графа 8)",
                t.MED_C1, t.MED_C2);
}

// Each SKE row is checked against table 1 (Table6). A row whose activity code differs from the
// title's main code must carry zero discount and surcharge. A row with the main code must repeat
// table 1's rate, discount and surcharge; a budget organisation may also give the rate as 0.2.
void RQTarvikDocument::CheckSKETable(bool& ok) {
    // This returns when there are no rows or no row array, so the loop below never reads through a
    // null pointer.
    if (Form4.SKECount <= 0 || !Form4.SKERows) return;
    const RQForm4Table6& t6 = Form4.Chapter2.Table6;
    const bool budget = Form4.Chapter2.IS_BUDJET != 0;
    const std::string& mainOkved = Form4.TitleList.OKVED;

    for (int i = 0; i < Form4.SKECount; ++i) {
        const RQForm4TableSKE& row = Form4.SKERows[i];
        // n is 1-based. The same number goes into the message, into the finding's row and into the
        // cell id made by RowCellId.
        const int n = i + 1;
        const std::string line = "в строке " + std::to_string(n) + " расшифровки по СКЕ";
        auto append = [this, &ok, n](int column, const char* prefix, const std::string& message,
                                     double found, double expected, bool fixable) {
            AppendAmounts(ErrorCells, Finding::ID_TABLE_SKE, kError, n, column,
                          RowCellId(prefix, n), message, found, expected, fixable);
            ok = false;
        };
        // A percentage of table 1 the row repeats (or 0 for other activities).
        auto percent = [&append](int column, const char* prefix, const std::string& sentence,
                                 double found, double expected, const std::string& basis) {
            // A repeated percentage is marked fixable with Expectation::Computed. Both values are
            // shown through RateText, and the basis names the cell of table 1 the value comes
            // from.
            append(column, prefix,
                   ValuesText(sentence, RateText(found), RateText(expected), Expectation::Computed,
                              basis),
                   found, expected, true);
        };

        // For a row with another activity, only the discount and surcharge are checked, and
        // continue skips the comparison with table 1, the rate included.
        if (row.OKVED != mainOkved) {
            const std::string other =
                " должна быть равна 0, так как код по ОКВЭД строки не совпадает с кодом "
                "основного вида деятельности на титульном листе";
            if (!IsZero(row.RATE_DEC))
                percent(4, "RATE_DEC", "«Скидка (%)» " + line + other, row.RATE_DEC, 0, {});
            if (!IsZero(row.RATE_INC))
                percent(5, "RATE_INC", "«Надбавка (%)» " + line + other, row.RATE_INC, 0, {});
            continue;
        }

        if (!budget && !Equal(row.RATE_MIS, t6.RATE_MIS))
            percent(3, "RATE_MIS",
                    "«Страховой тариф (%)» " + line +
                        " должен быть равен размеру страхового тарифа в строке 5 таблицы 1",
                    row.RATE_MIS, t6.RATE_MIS, "таблица 1, строка 5");
        // A budget row passes with either 0.2 or table 1's rate. For example, with table 1 at 0.5,
        // a row of 0.3 is an error and a row of 0.2 passes. Because two values are allowed, the
        // finding is not fixable and records table 1's rate as the expected one.
        if (budget && !Equal(row.RATE_MIS, 0.2) && !Equal(row.RATE_MIS, t6.RATE_MIS))
            append(3, "RATE_MIS",
                   "«Страховой тариф (%)» " + line +
                       " должен быть равен 0,2 (бюджетная организация) или размеру страхового "
                       "тарифа в строке 5 таблицы 1 (" +
                       RateText(t6.RATE_MIS) + "): указано " + RateText(row.RATE_MIS),
                   row.RATE_MIS, t6.RATE_MIS, false);
        // Discount and surcharge must equal table 1 whether or not the organisation is a budget
        // one.
        if (!Equal(row.RATE_DEC, t6.RATE_DEC))
            percent(4, "RATE_DEC",
                    "«Скидка (%)» " + line + " должна быть равна скидке в строке 6 таблицы 1",
                    row.RATE_DEC, t6.RATE_DEC, "таблица 1, строка 6");
        if (!Equal(row.RATE_INC, t6.RATE_INC))
            percent(5, "RATE_INC",
                    "«Надбавка (%)» " + line + " должна быть равна надбавке в строке 7 таблицы 1",
                    row.RATE_INC, t6.RATE_INC, "таблица 1, строка 7");
    }
}
