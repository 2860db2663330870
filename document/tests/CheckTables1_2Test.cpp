/*
 * Tests the arithmetic and consistency controls of table 1 (CheckTable6), table 1.1
 * (CheckTable6_1) and table 2 (CheckTable7). Each case edits a clean report through RunRuleCases
 * or RunOneCheck and states the findings the check must leave and the result it must return. A
 * trailing true on RunRuleCases runs the cases on the report with SKE rows, the only report in
 * which table 1 is compared with them. The helpers in the anonymous namespace rebuild each message
 * as the checks write it: amounts with a decimal comma and a no-break space between thousands,
 * then the found amount and the expected one or a bound.
 */
#include <gtest/gtest.h>

#include "CheckFixture.h"
#include "TarvikDocument.h"

using namespace checktest;

namespace {

// The aliases follow the numbering the messages use: ID_TABLE6 is table 1, ID_TABLE6_1 is table
// 1.1 and ID_TABLE7 is table 2.
const Finding::FORM4_TABLE_ID T1 = Finding::ID_TABLE6;
const Finding::FORM4_TABLE_ID T11 = Finding::ID_TABLE6_1;
const Finding::FORM4_TABLE_ID T2 = Finding::ID_TABLE7;

// An amount as the form shows it; a space of the literal stands for the
// no-break space between the thousands.
std::string A(std::string text) {
    // Works byte by byte, and the no-break space is two UTF-8 bytes, so "5 384,01" becomes 9
    // bytes. Only plain spaces change; the minus in "-0,02" stays a hyphen-minus.
    std::string out;
    for (char c : text) out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return out;
}

// The messages of the arithmetic rules: the sentence, then both amounts.
std::string Computed(const std::string& sentence, const char* found, const char* expected,
                     const std::string& basis = {}) {
    // A basis, when given, goes in parentheses between "по расчету" and the expected amount, as
    // FundDebt and InsurerDebt use it.
    return sentence + ": указано " + A(found) + "; по расчету " +
           (basis.empty() ? "" : "(" + basis + ") ") + A(expected);
}
// A formula of an expected amount: an apostrophe stands for the no-break
// space between the thousands (the other spaces part its terms).
std::string F(std::string formula) {
    // Thousands are marked by apostrophes here because a formula's own spaces, around − and ×,
    // must stay plain.
    std::string out;
    for (char c : formula) out += c == '\'' ? std::string("\u00A0") : std::string(1, c);
    return out;
}
// "...: указано X; по расчету <formula> = Y".
std::string ByFormula(const std::string& sentence, const char* found, const char* expected,
                      const std::string& formula) {
    // The formula and the expected amount are joined by " = "; the amounts still pass through A.
    return sentence + ": указано " + A(found) + "; по расчету " + F(formula) + " = " + A(expected);
}
// Bounds for rules that compare rather than compute; the bound becomes the finding's expected
// amount.
std::string AtMost(const std::string& sentence, const char* found, const char* bound) {
    return sentence + ": указано " + A(found) + "; должно быть не больше " + A(bound);
}
std::string AtLeast(const std::string& sentence, const char* found, const char* bound) {
    return sentence + ": указано " + A(found) + "; должно быть не меньше " + A(bound);
}

// ----- table 1

const std::string kRate =
    "Не заполнено обязательное поле «Размер страхового тарифа в соответствии с классом "
    "профессионального риска (%)» (строка 5 таблицы 1)";
// Lines of column 3 of table 1 must be at least 0,00; row is the line the text names.
std::string Negative(int row, const char* found) {
    return AtLeast(
        "Сумма в строке " + std::to_string(row) + " графы 3 таблицы 1 не может быть отрицательной",
        found, "0,00");
}
// Used with Computed, so the text ends with the found amount and 0,00.
const std::string kNoDisabled =
    "Выплаты в пользу работающих инвалидов (строка 4 графы 3 таблицы 1) должны быть равны 0, "
    "так как на титульном листе «Численность работающих инвалидов» равна 0";

// One message for each line and column of table 1 that must equal a column summed over the SKE
// rows; AgreesWithTheSumsOfTheSkeRows pairs each with its field.
const std::string kSkeFot =
    "Строка 3 графы 3 таблицы 1 (база для начисления страховых взносов, всего с начала "
    "расчетного периода) не равна сумме графы 6 по всем строкам расшифровки по СКЕ";
const std::string kSkeC1 =
    "Строка 3 графы 4 таблицы 1 (база для начисления страховых взносов за 1-й месяц) не равна "
    "сумме графы 7 по всем строкам расшифровки по СКЕ";
const std::string kSkeC2 =
    "Строка 3 графы 5 таблицы 1 (база для начисления страховых взносов за 2-й месяц) не равна "
    "сумме графы 8 по всем строкам расшифровки по СКЕ";
const std::string kSkeC3 =
    "Строка 3 графы 6 таблицы 1 (база для начисления страховых взносов за 3-й месяц) не равна "
    "сумме графы 9 по всем строкам расшифровки по СКЕ";
const std::string kSkeFotInv =
    "Строка 4 графы 3 таблицы 1 (выплаты в пользу работающих инвалидов, всего с начала "
    "расчетного периода) не равна сумме графы 10 по всем строкам расшифровки по СКЕ";
const std::string kSkeI1 =
    "Строка 4 графы 4 таблицы 1 (выплаты в пользу работающих инвалидов за 1-й месяц) не равна "
    "сумме графы 11 по всем строкам расшифровки по СКЕ";
const std::string kSkeI2 =
    "Строка 4 графы 5 таблицы 1 (выплаты в пользу работающих инвалидов за 2-й месяц) не равна "
    "сумме графы 12 по всем строкам расшифровки по СКЕ";
const std::string kSkeI3 =
    "Строка 4 графы 6 таблицы 1 (выплаты в пользу работающих инвалидов за 3-й месяц) не равна "
    "сумме графы 13 по всем строкам расшифровки по СКЕ";
const std::string kSkeNc =
    "Строка 2 графы 3 таблицы 1 (суммы, не подлежащие обложению страховыми взносами) не "
    "равна сумме графы 14 по всем строкам расшифровки по СКЕ";

// ----- table 1.1

const std::string kRegEmpty =
    "Не заполнено обязательное поле «Регистрационный номер принимающей организации»";
const std::string kRegLength =
    "Поле «Регистрационный номер принимающей организации» должно содержать 10 цифр";
const std::string kInnEmpty = "Не заполнено обязательное поле «ИНН принимающей организации»";
// The text quotes the INN as entered, spaces and leading zeros included.
std::string InnLength(const std::string& inn) {
    return "Поле «ИНН принимающей организации» должно содержать 10 или 12 цифр и ничего, кроме "
           "цифр: указано «" +
           inn + "»";
}
const std::string kOkvedEmpty =
    "Не заполнено обязательное поле «Код основного вида экономической деятельности по ОКВЭД "
    "принимающей организации»";
const std::string kWorkers =
    "Не заполнено обязательное поле «Численность временно направленных работников»";
const std::string kRateP = "Не заполнено обязательное поле «Размер страхового тарифа (%)»";
const std::string kRateAll =
    "Не заполнено обязательное поле «Размер страхового тарифа с учетом скидки (надбавки) (%)»";
const std::string kDisabledExceeds =
    "Выплаты в пользу работающих инвалидов с начала расчетного периода (графа 7) больше выплат "
    "всего (графа 6)";
// Month m of disabled payments is in column 7 + 2m and is compared with the column before it:
// month 1 is column 9 against 8, month 3 is column 13 against 12.
std::string DisabledExceedMonth(int month) {
    const int column = 7 + 2 * month;
    return "Выплаты в пользу работающих инвалидов за " + std::to_string(month) +
           "-й месяц (графа " + std::to_string(column) + ") больше выплат всего (графа " +
           std::to_string(column - 1) + ")";
}
const std::string kFotMonths =
    "Выплаты всего с начала расчетного периода (графа 6) меньше суммы выплат за последние три "
    "месяца (графы 8, 10 и 12)";
const std::string kFotInvMonths =
    "Выплаты в пользу работающих инвалидов с начала расчетного периода (графа 7) меньше их "
    "суммы за последние три месяца (графы 9, 11 и 13)";
// Rules over all rows of table 1.1 together, reported on table 1's own cells.
const std::string kSumFot =
    "База для начисления страховых взносов (строка 3 графы 3 таблицы 1) меньше суммы графы 6 "
    "всех строк таблицы 1.1";
const std::string kSumFotInv =
    "Выплаты в пользу работающих инвалидов (строка 4 графы 3 таблицы 1) меньше суммы графы 7 "
    "всех строк таблицы 1.1";

// ----- table 2

const std::string kStart = "В расчете за I квартал сумма «на начало отчетного периода» в ";
// The three start-of-period messages share kStart and differ only in the line they name.
const std::string kStart2 =
    kStart + "строке 2 (начислено к уплате страховых взносов) должна быть равна 0";
const std::string kStart15 =
    kStart + "строке 15 (расходы по обязательному социальному страхованию) должна быть равна 0";
const std::string kStart16 = kStart + "строке 16 (уплачено страховых взносов) должна быть равна 0";
// The formulas of the clean report: 100 000 a month, 10 000 of it to
// disabled persons, at 0.2 %.
const std::string kMonthFormula = "(100'000,00 − 10'000,00) × 0,2 % + 10'000,00 × 0,2 % × 60 %";
const std::string kTotalFormula = "(300'000,00 − 30'000,00) × 0,2 % + 30'000,00 × 0,2 % × 60 %";
std::string Month(int month, const char* found, const char* expected,
                  const std::string& formula = kMonthFormula) {
    return ByFormula("Начислено страховых взносов за " + std::to_string(month) +
                         "-й месяц (строка 2) не соответствует расчету",
                     found, expected, formula);
}
std::string Charged(const char* found, const char* expected,
                    const std::string& formula = kTotalFormula) {
    return ByFormula(
        "Начислено страховых взносов всего (строка 2 графы 3) не соответствует расчету", found,
        expected, formula);
}
// Names both sums instead of a found and an expected amount.
std::string Balance(const char* left, const char* right) {
    return "Сумма строк 8 и 9 графы 3 не равна сумме строк 18 и 19 графы 3: строки 8 + 9 — " +
           A(left) + "; строки 18 + 19 — " + A(right);
}
std::string FundDebt(const char* found, const char* expected) {
    return Computed(
        "Задолженность за территориальным органом Фонда на конец отчетного периода "
        "(строка 9) не соответствует расчету",
        found, expected, "строка 18 − строка 8, если больше 0");
}
const std::string kExcessDebt =
    "Задолженность за счет превышения расходов над начисленными страховыми взносами (строка 10) "
    "должна быть равна 0, так как строки 13 и 15 графы 3 равны 0";
const std::string kOverpaidDebt =
    "Задолженность за счет переплаты страховых взносов (строка 11) должна быть равна 0, так как "
    "строки 14 и 16 графы 3 равны 0";
std::string InsurerDebt(const char* found, const char* expected) {
    return Computed(
        "Задолженность за страхователем на конец отчетного периода (строка 19) не "
        "соответствует расчету",
        found, expected, "строка 8 − строка 18, если больше 0");
}
const std::string kArrears =
    "Недоимка (строка 20) больше задолженности за страхователем на конец отчетного периода "
    "(строка 19)";
const std::string kExpenses =
    "Расходы по обязательному социальному страхованию (строка 15 графы 3) не равны итогу "
    "расходов таблицы 3 (строка 10 графы 4)";
// num is the order's number as written, which the cell ids do not use: they end in the order's
// line.
std::string PoMonth(const char* num) {
    return std::string("Месяц в дате платежного поручения № ") + num +
           " (строка 16) не входит в отчетный квартал";
}
std::string PoYear(const char* num) {
    return std::string("Год в дате платежного поручения № ") + num +
           " (строка 16) не совпадает с календарным годом расчета";
}

}  // namespace

TEST(CheckTable6, SignsRateAndDisabledPersons) {
    // RATE_MIS of 0.004 counts as missing and 0.006 does not. For negative amounts, −0.015 fails
    // while −0.014 passes. The finding keeps the unrounded −0.015 as its found amount, although
    // its text shows −0,02.
    RunRuleCases(
        &RQTarvikDocument::CheckTable6,
        {
            {"rate below a kopeck",
             [](RQForm4& f) { f.Chapter2.Table6.RATE_MIS = 0.004; },
             {{T1, kError, 5, 3, "RATE_MIS", kRate}},
             false},
            {"rate of a kopeck", [](RQForm4& f) { f.Chapter2.Table6.RATE_MIS = 0.006; }, {}, true},
            // Each part compares equal to 0, their sum does not.
            {"line 1 negative alone",
             [](RQForm4& f) {
                 f.Chapter2.Table6.T1R3C2 = -0.01;
                 f.Chapter2.Table6.NC = -0.01;
             },
             {{T1, kError, 1, 3, "SUM_R1C3", Negative(1, "-0,02"), "", "", -0.02, 0}},
             false},
            {"base negative",
             [](RQForm4& f) { f.Chapter2.Table6.T1R3C2 = -100; },
             {{T1, kError, 3, 3, "T1R3C2", Negative(3, "-100,00"), "", "", -100, 0}},
             false},
            {"base and line 1 negative",
             [](RQForm4& f) { f.Chapter2.Table6.T1R3C2 = -5000; },
             {{T1, kError, 1, 3, "SUM_R1C3", Negative(1, "-2 000,00"), "", "", -2000, 0},
              {T1, kError, 3, 3, "T1R3C2", Negative(3, "-5 000,00"), "", "", -5000, 0}},
             false},
            {"not subject -0.015",
             [](RQForm4& f) { f.Chapter2.Table6.NC = -0.015; },
             {{T1, kError, 2, 3, "NC", Negative(2, "-0,02"), "", "", -0.015, 0}},
             false},
            {"not subject -0.014", [](RQForm4& f) { f.Chapter2.Table6.NC = -0.014; }, {}, true},
            {"disabled payments negative",
             [](RQForm4& f) { f.Chapter2.Table6.T1R5C2 = -1; },
             {{T1, kError, 4, 3, "T1R5C2", Negative(4, "-1,00"), "", "", -1, 0}},
             false},
            {"payments to disabled persons without any",
             [](RQForm4& f) {
                 f.TitleList.T1R4C2 = 0;
                 f.Chapter2.Table6.T1R5C2 = 100;
             },
             {{T1, kError, 4, 3, "T1R5C2", Computed(kNoDisabled, "100,00", "0,00"), "", "", 100, 0,
               true}},
             false},
            {"payments below a kopeck without disabled persons",
             [](RQForm4& f) {
                 f.TitleList.T1R4C2 = 0;
                 f.Chapter2.Table6.T1R5C2 = 0.004;
             },
             {},
             true},
        });
}

TEST(CheckTable6, AgreesWithTheSumsOfTheSkeRows) {
    // One line of table 1 that must equal a sum over the SKE rows. field is a member pointer so a
    // single loop shifts each amount in turn; sum is the clean value, and the texts are the
    // amounts the message shows after a shift of one kopeck up or down.
    struct Field {
        double RQForm4Table6::*field;
        int row, column;
        const char* cell;
        const std::string* message;
        double sum;  // of the SKE rows, as the clean report has it in table 1
        const char* sumText;
        const char* kopeckOver;
        const char* kopeckUnder;
    } fields[] = {
        {&RQForm4Table6::T1R3C2, 3, 3, "T1R3C2", &kSkeFot, 300000, "300 000,00", "300 000,01",
         "299 999,99"},
        {&RQForm4Table6::C1, 3, 4, "C1", &kSkeC1, 100000, "100 000,00", "100 000,01", "99 999,99"},
        {&RQForm4Table6::C2, 3, 5, "C2", &kSkeC2, 100000, "100 000,00", "100 000,01", "99 999,99"},
        {&RQForm4Table6::C3, 3, 6, "C3", &kSkeC3, 100000, "100 000,00", "100 000,01", "99 999,99"},
        {&RQForm4Table6::T1R5C2, 4, 3, "T1R5C2", &kSkeFotInv, 30000, "30 000,00", "30 000,01",
         "29 999,99"},
        {&RQForm4Table6::I1, 4, 4, "I1", &kSkeI1, 10000, "10 000,00", "10 000,01", "9 999,99"},
        {&RQForm4Table6::I2, 4, 5, "I2", &kSkeI2, 10000, "10 000,00", "10 000,01", "9 999,99"},
        {&RQForm4Table6::I3, 4, 6, "I3", &kSkeI3, 10000, "10 000,00", "10 000,01", "9 999,99"},
        {&RQForm4Table6::NC, 2, 3, "NC", &kSkeNc, 3000, "3 000,00", "3 000,01", "2 999,99"},
    };
    for (const Field& fd : fields) {
        // Returns a Change that adds by to the chosen field. It holds fd by reference, which stays
        // valid because the cases run within this iteration.
        auto shift = [&fd](double by) {
            return [&fd, by](RQForm4& f) { f.Chapter2.Table6.*fd.field += by; };
        };
        // With SKE rows, a kopeck off either way is reported, with a found amount of sum ± 0.01; a
        // shift of 0.004 is not reported.
        RunRuleCases(&RQTarvikDocument::CheckTable6,
                     {
                         {fd.cell,
                          shift(0.01),
                          {{T1, kError, fd.row, fd.column, fd.cell,
                            Computed(*fd.message, fd.kopeckOver, fd.sumText), "", "", fd.sum + 0.01,
                            fd.sum, true}},
                          false},
                         {fd.cell,
                          shift(-0.01),
                          {{T1, kError, fd.row, fd.column, fd.cell,
                            Computed(*fd.message, fd.kopeckUnder, fd.sumText), "", "",
                            fd.sum - 0.01, fd.sum, true}},
                          false},
                         {fd.cell, shift(0.004), {}, true},
                     },
                     true);
        // Without SKE rows table 1 is not compared with them.
        RunRuleCases(&RQTarvikDocument::CheckTable6, {{fd.cell, shift(1000), {}, true}});
    }
}

TEST(CheckTable6_1, RowRules) {
    // Returns a reference into the report, so each case edits the first row of table 1.1 in place;
    // its findings carry row 1 and cell ids ending in _1.
    auto row = [](RQForm4& f) -> RQForm4Table6_1& { return f.Chapter2.Table6_1Rows[0]; };
    // The registration number needs 10 digits, so 9 fail. The INN must be 10 or 12 characters, all
    // digits. 11 digits, with or without a leading 0, or a space inside, is an error quoting the
    // INN, while 000105012349 passes as 12 digits. Wrong check digits are only a warning, so the
    // check still returns true. A rate of 0.004 counts as missing.
    RunRuleCases(
        &RQTarvikDocument::CheckTable6_1,
        {
            {"no registration number",
             [&](RQForm4& f) { row(f).REG_NUM_P = ""; },
             {{T11, kError, 1, 2, "REG_NUM_P_1", kRegEmpty}},
             false},
            {"registration number of 9",
             [&](RQForm4& f) { row(f).REG_NUM_P = "770987654"; },
             {{T11, kError, 1, 2, "REG_NUM_P_1", kRegLength}},
             false},
            {"no INN",
             [&](RQForm4& f) { row(f).INN_P = ""; },
             {{T11, kError, 1, 3, "INN_P_1", kInnEmpty}},
             false},
            {"INN of 11",
             [&](RQForm4& f) { row(f).INN_P = "77098765432"; },
             {{T11, kError, 1, 3, "INN_P_1", InnLength("77098765432")}},
             false},
            {"INN of 12", [&](RQForm4& f) { row(f).INN_P = "770987654347"; }, {}, true},
            // The INN as written, leading zeros and all, with its check digits.
            {"INN of region 01", [&](RQForm4& f) { row(f).INN_P = "0105012349"; }, {}, true},
            {"INN of region 01 as the file holds it",
             [&](RQForm4& f) { row(f).INN_P = "000105012349"; },
             {},
             true},
            {"INN of 11 beginning with 0",
             [&](RQForm4& f) { row(f).INN_P = "07709876545"; },
             {{T11, kError, 1, 3, "INN_P_1", InnLength("07709876545")}},
             false},
            {"INN with a space",
             [&](RQForm4& f) { row(f).INN_P = "0 05012349"; },
             {{T11, kError, 1, 3, "INN_P_1", InnLength("0 05012349")}},
             false},
            {"INN of region 01 with its check digit wrong",
             [&](RQForm4& f) { row(f).INN_P = "0105012348"; },
             {{T11, kWarning, 1, 3, "INN_P_1",
               "Неверный ИНН организации 0105012348: контрольная цифра (последняя) должна быть "
               "9, а не 8. Проверьте, не ошибка ли в номере"}},
             true},
            {"12-digit INN with its check digits wrong",
             [&](RQForm4& f) { row(f).INN_P = "770987654321"; },
             {{T11, kWarning, 1, 3, "INN_P_1",
               "Неверный ИНН индивидуального предпринимателя 770987654321: контрольные цифры "
               "(две последние) должны быть 47, а не 21. Проверьте, не ошибка ли в номере"}},
             true},
            {"no activity code",
             [&](RQForm4& f) { row(f).OKVED_P = ""; },
             {{T11, kError, 1, 4, "OKVED_P_1", kOkvedEmpty}},
             false},
            {"no workers",
             [&](RQForm4& f) { row(f).WRK_P = 0; },
             {{T11, kError, 1, 5, "WRK_P_1", kWorkers}},
             false},
            {"rate below a kopeck",
             [&](RQForm4& f) { row(f).RATE_MIS_P = 0.004; },
             {{T11, kError, 1, 14, "RATE_MIS_P_1", kRateP}},
             false},
            {"no rate after discount",
             [&](RQForm4& f) { row(f).MIS_ALL_P = 0; },
             {{T11, kError, 1, 15, "MIS_ALL_P_1", kRateAll}},
             false},
            {"disabled exceed the total",
             [&](RQForm4& f) {
                 row(f).FOTINV_P = 30000.01;
                 f.Chapter2.Table6.T1R5C2 = 40000;
             },
             {{T11, kError, 1, 7, "FOTINV_P_1", AtMost(kDisabledExceeds, "30 000,01", "30 000,00"),
               "", "", 30000.01, 30000}},
             false},
            {"disabled equal the total",
             [&](RQForm4& f) {
                 // 30 000.004 counts as equal to 30 000 at the kopeck.
                 row(f).FOTINV_P = 30000.004;
                 f.Chapter2.Table6.T1R5C2 = 40000;
             },
             {},
             true},
            {"disabled exceed month 1",
             [&](RQForm4& f) { row(f).I1 = row(f).FOTINV_P = 10000.01; },
             {{T11, kError, 1, 9, "I1_1", AtMost(DisabledExceedMonth(1), "10 000,01", "10 000,00"),
               "", "", 10000.01, 10000}},
             false},
            {"disabled exceed month 2",
             [&](RQForm4& f) { row(f).I2 = row(f).FOTINV_P = 10000.01; },
             {{T11, kError, 1, 11, "I2_1", AtMost(DisabledExceedMonth(2), "10 000,01", "10 000,00"),
               "", "", 10000.01, 10000}},
             false},
            {"disabled exceed month 3",
             [&](RQForm4& f) { row(f).I3 = row(f).FOTINV_P = 10000.01; },
             {{T11, kError, 1, 13, "I3_1", AtMost(DisabledExceedMonth(3), "10 000,01", "10 000,00"),
               "", "", 10000.01, 10000}},
             false},
            {"disabled equal month 3",
             [&](RQForm4& f) { row(f).I3 = row(f).FOTINV_P = 10000.004; },
             {},
             true},
            {"total below the months",
             [&](RQForm4& f) { row(f).C2 = 10000.01; },
             {{T11, kError, 1, 6, "FOT_P_1", AtLeast(kFotMonths, "30 000,00", "30 000,01"), "", "",
               30000, 30000.01}},
             false},
            {"total equal to the months", [&](RQForm4& f) { row(f).C2 = 10000.004; }, {}, true},
            {"disabled total below their months",
             [&](RQForm4& f) {
                 // With the other months as the clean row has them, the three months add up to
                 // 1,00, so a total of 0,99 falls one kopeck short.
                 row(f).I1 = 1;
                 row(f).FOTINV_P = 0.99;
             },
             {{T11, kError, 1, 7, "FOTINV_P_1", AtLeast(kFotInvMonths, "0,99", "1,00"), "", "",
               0.99, 1}},
             false},
            {"all rows exceed table 1",
             [&](RQForm4& f) { row(f).FOT_P = 300000.01; },
             {{T1, kError, 3, 3, "T1R3C2", AtLeast(kSumFot, "300 000,00", "300 000,01"), "", "",
               300000, 300000.01}},
             false},
            {"all rows equal table 1", [&](RQForm4& f) { row(f).FOT_P = 300000.004; }, {}, true},
            {"disabled of all rows exceed table 1",
             [&](RQForm4& f) {
                 row(f).FOT_P = 40000;
                 row(f).FOTINV_P = 30000.01;
             },
             {{T1, kError, 4, 3, "T1R5C2", AtLeast(kSumFotInv, "30 000,00", "30 000,01"), "", "",
               30000, 30000.01}},
             false},
        });
}

TEST(CheckTable6_1, EmptyRowsCountInTheSumsAndTheNumbering) {
    RunRuleCases(&RQTarvikDocument::CheckTable6_1,
                 {
                     {"second row faulty behind an empty first",
                      [](RQForm4& f) {
                          // The filled row is copied before AllocTable6_1 and the new rows start
                          // empty. Row 1 gets only a worker count and gives no finding, yet it
                          // keeps its place, so the faulty copy is reported as row 2 with cell
                          // INN_P_2.
                          RQForm4Table6_1 filled = f.Chapter2.Table6_1Rows[0];
                          f.Chapter2.Table6_1Count = 2;
                          f.Chapter2.AllocTable6_1();
                          f.Chapter2.Table6_1Rows[0].WRK_P = 3;
                          f.Chapter2.Table6_1Rows[1] = filled;
                          f.Chapter2.Table6_1Rows[1].INN_P = "1";
                      },
                      {{T11, kError, 2, 3, "INN_P_2", InnLength("1")}},
                      false},
                     // Rows with only a worker count, second- and third-month
                     // amounts and a part of a kopeck are empty, but their
                     // kopecks add up in the total.
                     {"empty rows tip the total",
                      [](RQForm4& f) {
                          f.Chapter2.Table6.T1R3C2 = 30000;
                          f.Chapter2.Table6_1Count = 4;
                          RQForm4Table6_1 filled = f.Chapter2.Table6_1Rows[0];
                          f.Chapter2.AllocTable6_1();
                          f.Chapter2.Table6_1Rows[0] = filled;
                          for (int i = 1; i < 4; ++i) {
                              RQForm4Table6_1& r = f.Chapter2.Table6_1Rows[i];
                              r.WRK_P = 2;
                              r.C2 = r.C3 = 500;
                              r.FOT_P = 0.004;
                          }
                      },
                      {{T1, kError, 3, 3, "T1R3C2", AtLeast(kSumFot, "30 000,00", "30 000,01"), "",
                        "", 30000, 30000.012}},
                      false},
                     {"no rows",
                      [](RQForm4& f) {
                          // No rows means no findings: table 1.1 may be left out.
                          f.Chapter2.Table6_1Count = 0;
                          f.Chapter2.AllocTable6_1();
                      },
                      {},
                      true},
                 });
}

TEST(CheckTable7, FirstQuarterStartsFromZero) {
    RunRuleCases(&RQTarvikDocument::CheckTable7,
                 {
                     {"debt at the start",
                      [](RQForm4& f) {
                          f.Chapter2.Table7.T7R3C1 = 0.5;
                          f.Chapter2.Table7.T7R18C1 = 4807.5;
                      },
                      {{T2, kError, 2, 3, "T7R3C1", Computed(kStart2, "0,50", "0,00"), "", "", 0.5,
                        0, true}},
                      false},
                     {"debt at the start below a kopeck",
                      [](RQForm4& f) { f.Chapter2.Table7.T7R3C1 = 0.004; },
                      {},
                      true},
                     {"debt at the start of the half year",
                      [](RQForm4& f) {
                          // Code 6 is a half year, where start amounts are allowed; both orders
                          // move into May and June so their dates raise no quarter warnings.
                          f.TitleList.QUART_NUM = 6;
                          f.Chapter2.PayOrders[0].DT = Date(2017, 5, 10);
                          f.Chapter2.PayOrders[1].DT = Date(2017, 6, 10);
                          f.Chapter2.Table7.T7R3C1 = 0.5;
                          f.Chapter2.Table7.T7R18C1 = 4807.5;
                      },
                      {},
                      true},
                     {"expenses at the start",
                      [](RQForm4& f) {
                          f.Chapter2.Table7.T7R21C1 = 0.5;
                          f.Chapter2.Table8.T6R3C2 = 5000.5;
                          f.Chapter2.Table7.T7R18C1 = 4808.5;
                      },
                      {{T2, kError, 15, 3, "T7R21C1", Computed(kStart15, "0,50", "0,00"), "", "",
                        0.5, 0, true}},
                      false},
                     {"paid at the start",
                      [](RQForm4& f) {
                          f.Chapter2.Table7.T7R27C1 = 0.5;
                          f.Chapter2.Table7.T7R18C1 = 4808.5;
                      },
                      {{T2, kError, 16, 3, "T7R27C1", Computed(kStart16, "0,50", "0,00"), "", "",
                        0.5, 0, true}},
                      false},
                 });
}

// The formula shown when IS_INV marks all payments as going to disabled persons: the whole month
// at 60 % of the rate, 120 a month.
const std::string kAllDisabled = "100'000,00 × 0,2 % × 60 %";
// A month of the SKE report: the main unit's 60 000 at 0,18 % with its 10 000 of disabled payments
// at 60 % of that, plus the other unit's 40 000 at 0,4 %. That is 90 + 10,80 + 160 = 260,80.
const std::string kSkeMonth =
    "(60'000,00 − 10'000,00) × 0,18 % + 10'000,00 × 0,18 % × 60 % + 40'000,00 × 0,4 %";

TEST(CheckTable7, ChargedContributionsWithinOneRouble) {
    auto charged = [](double m1, double m2, double m3) {
        return [=](RQForm4& f) {
            RQForm4Table7& t = f.Chapter2.Table7;
            t.T7R5C1 = m1;
            t.T7R6C1 = m2;
            t.T7R7C1 = m3;
            t.T7R18C1 = 5384 - (m1 + m2 + m3);  // keeps the balance
        };
    };
    // The tolerance is one rouble each way, per month and for the total. Against 192 a month, 193
    // and 191 pass while 193,01 and 190,99 fail; against 576, 575,00 passes while 574,98 and
    // 577,02 fail. The other two months of each case stay within a rouble and keep the total at
    // 576, for example 193,01 + 191,50 + 191,49, so one finding appears.
    RunRuleCases(
        &RQTarvikDocument::CheckTable7,
        {
            {"month 1 a kopeck over",
             charged(193.01, 191.5, 191.49),
             {{T2, kError, 2, 3, "T7R5C1", Month(1, "193,01", "192,00"), "", "", 193.01, 192,
               true}},
             false},
            {"month 2 a kopeck under",
             charged(192.5, 190.99, 192.51),
             {{T2, kError, 2, 3, "T7R6C1", Month(2, "190,99", "192,00"), "", "", 190.99, 192,
               true}},
             false},
            {"month 3 a kopeck over",
             charged(191.5, 191.49, 193.01),
             {{T2, kError, 2, 3, "T7R7C1", Month(3, "193,01", "192,00"), "", "", 193.01, 192,
               true}},
             false},
            {"months one rouble off", charged(193, 191, 192), {}, true},
            {"total a kopeck over",
             charged(192.34, 192.34, 192.34),
             {{T2, kError, 2, 3, "SUMR2C3", Charged("577,02", "576,00"), "", "", 577.02, 576}},
             false},
            {"total one rouble under", charged(191.67, 191.67, 191.66), {}, true},
            {"total below",
             charged(191.66, 191.66, 191.66),
             {{T2, kError, 2, 3, "SUMR2C3", Charged("574,98", "576,00"), "", "", 574.98, 576}},
             false},
            {"all payments to disabled persons",
             [&](RQForm4& f) {
                 // All payments at 60 % of the rate: 100 000 × 0,2 % × 60 % = 120 a month and 360
                 // a quarter. The next case keeps the clean 192 a month and gets all four
                 // findings.
                 f.Chapter2.IS_INV = 1;
                 charged(120, 120, 120)(f);
             },
             {},
             true},
            {"all payments to disabled persons, full rate charged",
             [](RQForm4& f) { f.Chapter2.IS_INV = 1; },
             {{T2, kError, 2, 3, "T7R5C1", Month(1, "192,00", "120,00", kAllDisabled), "", "", 192,
               120, true},
              {T2, kError, 2, 3, "T7R6C1", Month(2, "192,00", "120,00", kAllDisabled), "", "", 192,
               120, true},
              {T2, kError, 2, 3, "T7R7C1", Month(3, "192,00", "120,00", kAllDisabled), "", "", 192,
               120, true},
              {T2, kError, 2, 3, "SUMR2C3",
               Charged("576,00", "360,00", "300'000,00 × 0,2 % × 60 %"), "", "", 576, 360}},
             false},
            {"discount on table 1",
             [&](RQForm4& f) {
                 f.Chapter2.Table6.RATE_DEC = 10;  // 0.18 %: 172.8 a month
                 charged(172.8, 172.8, 172.8)(f);
             },
             {},
             true},
        });
}

TEST(CheckTable7, ExpectedContributionOfMonthTwoAtTheRoubleEdge) {
    // Month 2 expects 20 from C2 of 10 000 with no disabled payments. 21 and 19 lie exactly one
    // rouble off and pass, while 21.01 and 18.99 fail. Only the T7R6C1 finding is looked for,
    // since a changed month 2 also moves the total and the balance.
    for (double typed : {21.0, 21.01, 19.0, 18.99}) {
        RQTarvikDocument doc;
        RunOneCheck(doc, &RQTarvikDocument::CheckTable7, [typed](RQForm4& f) {
            f.Chapter2.Table6.C2 = 10000;  // 0.2 % of 10 000: 20 roubles
            f.Chapter2.Table6.I2 = 0;
            f.Chapter2.Table7.T7R6C1 = typed;
        });
        bool fired = false;
        for (int i = 0; i < doc.GetErrorCells()->Size(); ++i)
            fired |= doc.GetErrorCells()->Get(i)->CellId == "T7R6C1";
        // typed is compared with the same literals it was set from, so the double equality is
        // exact.
        EXPECT_EQ(fired, typed == 21.01 || typed == 18.99) << typed;
    }
}

TEST(CheckTable7, ChargedContributionsOfTheSkeRows) {
    // The same amount charged in each month; the fund's debt follows.
    auto charged = [](double month) {
        return [=](RQForm4& f) {
            RQForm4Table7& t = f.Chapter2.Table7;
            t.T7R5C1 = t.T7R6C1 = t.T7R7C1 = month;
            t.T7R18C1 = 5544 - 3 * month;
        };
    };
    // The clean SKE report charges 272 a month at the full rate, 816 in all; with table 1's
    // discount these are reported against 260,80 and 782,40.
    RunRuleCases(
        &RQTarvikDocument::CheckTable7,
        {
            // The main unit takes table 1's discount: 0.2 % less 10 % on
            // 56 000, plus 0.4 % on 40 000 of the other unit.
            {"discount on the main unit",
             [&](RQForm4& f) {
                 // 10 % off 0,2 % is 0,18 %: 56 000 × 0,18 % = 100,80, plus 160 for the other
                 // unit, makes 260,80.
                 f.Chapter2.Table6.RATE_DEC = 10;
                 charged(260.8)(f);
             },
             {},
             true},
            {"discount on the main unit, full rate charged",
             [](RQForm4& f) { f.Chapter2.Table6.RATE_DEC = 10; },
             {{T2, kError, 2, 3, "T7R5C1", Month(1, "272,00", "260,80", kSkeMonth), "", "", 272,
               260.8, true},
              {T2, kError, 2, 3, "T7R6C1", Month(2, "272,00", "260,80", kSkeMonth), "", "", 272,
               260.8, true},
              {T2, kError, 2, 3, "T7R7C1", Month(3, "272,00", "260,80", kSkeMonth), "", "", 272,
               260.8, true},
              {T2, kError, 2, 3, "SUMR2C3",
               Charged("816,00", "782,40",
                       "(180'000,00 − 30'000,00) × 0,18 % + 30'000,00 × 0,18 % × 60 % + "
                       "120'000,00 × 0,4 %"),
               "", "", 816, 782.4}},
             false},
            // Other units are charged at their plain rate.
            {"discount on another unit", [](RQForm4& f) { f.SKERows[1].RATE_DEC = 50; }, {}, true},
            {"surcharge on the main unit",
             [&](RQForm4& f) {
                 f.Chapter2.Table6.RATE_INC = 40;  // 0.28 % on 56 000
                 // 156,80 on the main unit plus 160 on the other makes 316,80.
                 charged(316.8)(f);
             },
             {},
             true},
            {"all payments to disabled persons",
             [&](RQForm4& f) {
                 f.Chapter2.IS_INV = 1;
                 charged(168)(f);  // 0.6 x (120 + 160)
             },
             {},
             true},
        },
        true);
}

TEST(CheckTable7, Balances) {
    // The insurer owes: no expenses, 576 charged, 384 paid.
    auto insurerOwes = [](RQForm4& f) {
        f.Chapter2.Table7.T7R24C1 = 0;
        f.Chapter2.Table8 = RQForm4Table8();
        f.Chapter2.Table7.T7R18C1 = 0;
        f.Chapter2.Table7.T7R34C1 = 192;
    };
    auto noPayOrders = [](RQForm4& f) {
        f.Chapter2.PayOrderCount = 0;
        f.Chapter2.AllocPayOrder();
        f.Chapter2.Table7.T7R18C1 = 4424;
    };
    RunRuleCases(
        &RQTarvikDocument::CheckTable7,
        {
            {"fund's debt a kopeck over",
             [](RQForm4& f) { f.Chapter2.Table7.T7R18C1 = 4808.01; },
             {{T2, kError, 8, 3, "SUMR8C3", Balance("5 384,01", "5 384,00"), "T7R18C1", "", 5384.01,
               5384},
              {T2, kError, 9, 3, "T7R18C1", FundDebt("4 808,01", "4 808,00"), "", "", 4808.01, 4808,
               true}},
             false},
            {"fund's debt below a kopeck over",
             [](RQForm4& f) { f.Chapter2.Table7.T7R18C1 = 4808.004; },
             {},
             true},
            {"insurer's debt while the fund owes",
             [](RQForm4& f) {
                 f.Chapter2.Table7.T7R34C1 = 10;
                 f.Chapter2.Table7.T7R18C1 = 4818;
             },
             {{T2, kError, 9, 3, "T7R18C1", FundDebt("4 818,00", "4 808,00"), "", "", 4818, 4808,
               true},
              {T2, kError, 19, 3, "T7R34C1", InsurerDebt("10,00", "0,00"), "", "", 10, 0, true}},
             false},
            {"insurer owes", insurerOwes, {}, true},
            {"insurer's debt a kopeck under",
             [&](RQForm4& f) {
                 insurerOwes(f);
                 f.Chapter2.Table7.T7R34C1 = 191.99;
             },
             {{T2, kError, 8, 3, "SUMR8C3", Balance("576,00", "575,99"), "T7R18C1", "", 576,
               575.99},
              {T2, kError, 19, 3, "T7R34C1", InsurerDebt("191,99", "192,00"), "", "", 191.99, 192,
               true}},
             false},
            {"fund's debt while the insurer owes",
             [&](RQForm4& f) {
                 insurerOwes(f);
                 f.Chapter2.Table7.T7R18C1 = 8;
                 f.Chapter2.Table7.T7R34C1 = 200;
             },
             {{T2, kError, 9, 3, "T7R18C1", FundDebt("8,00", "0,00"), "", "", 8, 0, true},
              {T2, kError, 10, 3, "SUMR10C3", Computed(kExcessDebt, "8,00", "0,00"), "", "", 8, 0},
              {T2, kError, 19, 3, "T7R34C1", InsurerDebt("200,00", "192,00"), "", "", 200, 192,
               true}},
             false},
            {"excess debt without expenses",
             [&](RQForm4& f) {
                 insurerOwes(f);
                 f.Chapter2.Table7.T7R39C1 = 5;
             },
             {{T2, kError, 10, 3, "SUMR10C3", Computed(kExcessDebt, "-5,00", "0,00"), "", "", -5,
               0}},
             false},
            {"excess debt with line 13",
             [&](RQForm4& f) {
                 insurerOwes(f);
                 f.Chapter2.Table7.T7R39C1 = 5;
                 f.Chapter2.Table7.T7R19C1 = 5;
                 f.Chapter2.Table7.T7R34C1 = 187;
             },
             {},
             true},
            {"overpayment debt without payments",
             [&](RQForm4& f) {
                 noPayOrders(f);
                 f.Chapter2.Table7.T7R39C1 = 5;
             },
             {{T2, kError, 11, 3, "T7R39C1", Computed(kOverpaidDebt, "5,00", "0,00"), "", "", 5, 0,
               true}},
             false},
            {"overpayment debt with line 14",
             [&](RQForm4& f) {
                 noPayOrders(f);
                 f.Chapter2.Table7.T7R39C1 = 5;
                 f.Chapter2.Table7.T7R40C1 = 3;
             },
             {},
             true},
            {"arrears above the debt",
             [](RQForm4& f) { f.Chapter2.Table7.T7R35C1 = 0.01; },
             {{T2, kError, 20, 3, "T7R35C1", AtMost(kArrears, "0,01", "0,00"), "", "", 0.01, 0}},
             false},
            {"arrears below a kopeck",
             [](RQForm4& f) { f.Chapter2.Table7.T7R35C1 = 0.004; },
             {},
             true},
            {"expenses differ from table 3",
             [](RQForm4& f) { f.Chapter2.Table8.T6R3C2 = 5000.01; },
             {{T2, kError, 15, 3, "SUMR11C3", Computed(kExpenses, "5 000,00", "5 000,01"), "", "",
               5000, 5000.01}},
             false},
            {"expenses agree at the kopeck",
             [](RQForm4& f) { f.Chapter2.Table8.T6R3C2 = 5000.004; },
             {},
             true},
        });
}

TEST(CheckTable7, PayOrdersLieInTheLastQuarterOfThePeriod) {
    // The quarter of each code ends at the code itself, covering months period − 2 to period, so
    // code 9 accepts July to September. PayOrders[1] moves to the period's first day so that only
    // the first order's month varies. Date findings are warnings, and the check returns true in
    // every case.
    for (int period : {3, 6, 9, 12}) {
        for (int month = 1; month <= 12; ++month) {
            const bool inside = month >= period - 2 && month <= period;
            RQTarvikDocument doc;
            const bool ok = RunOneCheck(doc, &RQTarvikDocument::CheckTable7, [=](RQForm4& f) {
                f.TitleList.QUART_NUM = period;
                f.Chapter2.PayOrders[0].DT = Date(2017, month, 15);
                f.Chapter2.PayOrders[1].DT = Date(2017, period, 1);
            });
            const std::string name =
                "period " + std::to_string(period) + ", month " + std::to_string(month);
            EXPECT_TRUE(ok) << name;
            std::vector<Expect> expected;
            if (!inside)
                expected.push_back(
                    {T2, kWarning, 16, 3, "DT_DAY_1", PoMonth("12"), "DT_MONTH_1", "DT_YEAR_1"});
            ExpectFindings(*doc.GetErrorCells(), expected, name);
        }
    }
}

TEST(CheckTable7, PayOrderYearAndOtherPeriods) {
    // December 2016 lies outside both the quarter and the year, giving two warnings; March 2018
    // fits the quarter by month and is flagged only for its year. A code outside 3, 6, 9 and 12,
    // such as 5, turns off the month check but not the year check.
    RunRuleCases(&RQTarvikDocument::CheckTable7,
                 {
                     {"December of the year before",
                      [](RQForm4& f) { f.Chapter2.PayOrders[1].DT = Date(2016, 12, 30); },
                      {{T2, kWarning, 16, 3, "DT_DAY_2", PoMonth("31"), "DT_MONTH_2", "DT_YEAR_2"},
                       {T2, kWarning, 16, 3, "DT_DAY_2", PoYear("31"), "DT_MONTH_2", "DT_YEAR_2"}},
                      true},
                     {"March of the next year",
                      [](RQForm4& f) { f.Chapter2.PayOrders[0].DT = Date(2018, 3, 1); },
                      {{T2, kWarning, 16, 3, "DT_DAY_1", PoYear("12"), "DT_MONTH_1", "DT_YEAR_1"}},
                      true},
                     {"no date",
                      [](RQForm4& f) {
                          f.Chapter2.PayOrders[0].DT = 0;
                          // An undated order is placed by its Line: its cells end in 3 while its
                          // message still names number 12, and the zero date fails both the month
                          // and the year check.
                          f.Chapter2.PayOrders[0].Line = 3;  // counted by its line
                      },
                      {{T2, kWarning, 16, 3, "DT_DAY_3", PoMonth("12"), "DT_MONTH_3", "DT_YEAR_3"},
                       {T2, kWarning, 16, 3, "DT_DAY_3", PoYear("12"), "DT_MONTH_3", "DT_YEAR_3"}},
                      true},
                     // Not a period code: months are not checked, years are.
                     {"period 5",
                      [](RQForm4& f) {
                          f.TitleList.QUART_NUM = 5;
                          f.Chapter2.PayOrders[0].DT = Date(2017, 11, 1);
                      },
                      {},
                      true},
                     {"period 5, other year",
                      [](RQForm4& f) {
                          f.TitleList.QUART_NUM = 5;
                          f.Chapter2.PayOrders[0].DT = Date(2016, 11, 1);
                      },
                      {{T2, kWarning, 16, 3, "DT_DAY_1", PoYear("12"), "DT_MONTH_1", "DT_YEAR_1"}},
                      true},
                 });
}

// Line 8 = 1 + 1.1 + 2 + 3 + 4 + 5 + 6 + 7: the debt of a reorganised
// insurer at the start of the year is owed like the insurer's own.
TEST(CheckTable7, LineEightTakesTheReorganisedInsurersDebt) {
    RunRuleCases(&RQTarvikDocument::CheckTable7,
                 {
                     {"debts as the form adds them",
                      [](RQForm4& f) {
                          f.Chapter2.Table7.T7R41C1 = 1000;
                          f.Chapter2.Table7.T7R18C1 = 3808;  // 5 384 - (576 + 1 000)
                      },
                      {},
                      true},
                     {"line 1.1 left out of the Fund's debt",
                      [](RQForm4& f) { f.Chapter2.Table7.T7R41C1 = 1000; },
                      {{T2, kError, 8, 3, "SUMR8C3", Balance("6 384,00", "5 384,00"), "T7R18C1", "",
                        6384, 5384},
                       {T2, kError, 9, 3, "T7R18C1", FundDebt("4 808,00", "3 808,00"), "", "", 4808,
                        3808, true}},
                      false},
                 });
}

// The expected contribution is told as it is computed: payments to
// disabled persons at 60 % of the tariff.
TEST(CheckTable7, ChargedContributionNamesTheFormulaItComputes) {
    // (561 875 − 25 000) × 0,2 % = 1 073,75, and 25 000 × 0,2 % × 60 % = 30, so 1 103,75 is
    // expected. 1 123,75 is the full rate on the whole month, 20 roubles over and well past the
    // one-rouble tolerance.
    RQTarvikDocument doc;
    RunOneCheck(doc, &RQTarvikDocument::CheckTable7, [](RQForm4& f) {
        f.Chapter2.Table6.C1 = 561875;
        f.Chapter2.Table6.I1 = 25000;
        f.Chapter2.Table7.T7R5C1 = 1123.75;  // 561 875,00 × 0,2 %
    });
    // The month-1 finding is expected first in the list.
    const RQErrorCellDescription* month = doc.GetErrorCells()->Get(0);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->CellId, "T7R5C1");
    EXPECT_EQ(month->Message, Month(1, "1 123,75", "1 103,75",
                                    "(561'875,00 − 25'000,00) × 0,2 % + 25'000,00 × 0,2 % × 60 %"));
    // The finding carries the computed 1 103,75 as its expected amount, not only in its text.
    EXPECT_EQ(CompareRounded(*month->Expected, 1103.75), 0);
}
