// Rules of printed table 1, the rows of table 1.1 and table 2.
#include "CheckSupport.h"
#include "Identifiers.h"
#include "TarvikDocument.h"

using namespace tarvik::check;

namespace {

// Share of the rate that applies to payments to working disabled persons.
constexpr double kDisabledShare = 0.6;

// Sums over all SKE rows of the columns that table 1 repeats.
struct SkeSums {
    double FOT = 0, C1 = 0, C2 = 0, C3 = 0, FOTINV = 0, I1 = 0, I2 = 0, I3 = 0, NC = 0;
};

SkeSums SumSkeRows(const RQForm4& form) {
    SkeSums s;
    // Walks SKECount entries of SKERows, so a positive count needs a non-null SKERows; callers
    // check both first. With a count of 0 or less, every sum stays 0. The sums are plain double
    // additions, and kopeck noise is left to Equal when they are compared.
    for (int i = 0; i < form.SKECount; ++i) {
        const RQForm4TableSKE& row = form.SKERows[i];
        s.FOT += row.FOT;
        s.C1 += row.C1;
        s.C2 += row.C2;
        s.C3 += row.C3;
        s.FOTINV += row.FOTINV;
        s.I1 += row.I1;
        s.I2 += row.I2;
        s.I3 += row.I3;
        s.NC += row.NC;
    }
    return s;
}

// Table 1 cells that repeat a column summed over all SKE rows.
struct SkeTotalRule {
    // Pointer to the table 1 cell the rule checks, read as t.*rule.Cell.
    double RQForm4Table6::*Cell;
    // Pointer to the SkeSums field that cell must equal.
    double SkeSums::*Sum;
    // Row and Column are the printed row and column that the finding reports, not indexes into any
    // array.
    int Row;
    int Column;
    // Id of the cell to colour, which is also the name used for the cell when the finding is
    // built.
    const char* CellId;
    const char* Message;
};

// Applied in array order by CheckTable6, so the row 2 rule (NC) reports after the rows 3 and 4
// rules. Adding an entry is enough to add a check.
const SkeTotalRule kSkeTotals[] = {
    {&RQForm4Table6::T1R3C2, &SkeSums::FOT, 3, 3, "T1R3C2",
     "Строка 3 графы 3 таблицы 1 (база для начисления страховых взносов, всего с начала "
     "расчетного периода) не равна сумме графы 6 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::C1, &SkeSums::C1, 3, 4, "C1",
     "Строка 3 графы 4 таблицы 1 (база для начисления страховых взносов за 1-й месяц) не равна "
     "сумме графы 7 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::C2, &SkeSums::C2, 3, 5, "C2",
     "Строка 3 графы 5 таблицы 1 (база для начисления страховых взносов за 2-й месяц) не равна "
     "сумме графы 8 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::C3, &SkeSums::C3, 3, 6, "C3",
     "Строка 3 графы 6 таблицы 1 (база для начисления страховых взносов за 3-й месяц) не равна "
     "сумме графы 9 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::T1R5C2, &SkeSums::FOTINV, 4, 3, "T1R5C2",
     "Строка 4 графы 3 таблицы 1 (выплаты в пользу работающих инвалидов, всего с начала "
     "расчетного периода) не равна сумме графы 10 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::I1, &SkeSums::I1, 4, 4, "I1",
     "Строка 4 графы 4 таблицы 1 (выплаты в пользу работающих инвалидов за 1-й месяц) не равна "
     "сумме графы 11 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::I2, &SkeSums::I2, 4, 5, "I2",
     "Строка 4 графы 5 таблицы 1 (выплаты в пользу работающих инвалидов за 2-й месяц) не равна "
     "сумме графы 12 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::I3, &SkeSums::I3, 4, 6, "I3",
     "Строка 4 графы 6 таблицы 1 (выплаты в пользу работающих инвалидов за 3-й месяц) не равна "
     "сумме графы 13 по всем строкам расшифровки по СКЕ"},
    {&RQForm4Table6::NC, &SkeSums::NC, 2, 3, "NC",
     "Строка 2 графы 3 таблицы 1 (суммы, не подлежащие обложению страховыми взносами) не "
     "равна сумме графы 14 по всем строкам расшифровки по СКЕ"},
};

// Contributions expected for the three months and for the whole period,
// with the formulas that give them, figures and all.
struct Expected {
    // month[m] holds month m+1 of the quarter. It starts at 0 because the SKE path accumulates
    // with +=.
    double month[3] = {0, 0, 0};
    double total = 0;
    // Empty when no SKE row has an amount for the month, which means the expectation is 0.
    std::string monthFormula[3];
    std::string totalFormula;
};

// How one contribution is computed, as the findings tell it: "561 875,00 ×
// 0,2 %", "(561 875,00 − 25 000,00) × 0,2 % + 25 000,00 × 0,2 % × 60 %", or
// with every payment a disabled person's "561 875,00 × 0,2 % × 60 %".
// rate is in percent.
std::string ContributionFormula(double rate, bool allDisabled, double amount, double disabled) {
    // Four places, because an SKE rate after the discount factor can have more than two decimals.
    // For example, 0.2 × 0.6 gives "0,12", and a factor of 0.75 gives "0,15".
    const std::string r = " × " + RateText(rate, 4) + " %";
    // kDisabledShare × 100 = 60, so the share prints as " × 60 %".
    const std::string share = " × " + RateText(kDisabledShare * 100) + " %";
    // With IS_INV set, the whole amount is taken at the reduced share. No disabled part is
    // subtracted.
    if (allDisabled) return AmountText(amount) + r + share;
    // Without disabled payments, the formula is just "amount × rate".
    if (IsZero(disabled)) return AmountText(amount) + r;
    // Appended piece by piece: GCC 12 misreads the chain of temporaries.
    std::string text = "(";
    // Builds "(amount − disabled) × r + disabled × r × 60 %". For example, amount 561 875,
    // disabled 25 000 and rate 0.2 give "(561 875,00 − 25 000,00) × 0,2 % + 25 000,00 × 0,2 % × 60
    // %".
    for (const std::string& part :
         {AmountText(amount), std::string(" − "), AmountText(disabled), std::string(")"), r,
          std::string(" + "), AmountText(disabled), r, share})
        text += part;
    return text;
}

// The formulas of the SKE rows added up; a breakdown of more rows than a
// message can hold is told in words.
class FormulaSum {
public:
    // A row with both amounts at 0 is skipped. It neither counts as a term nor appears in the
    // text, so rows without payments do not push the sum past kMaxTerms.
    void Add(double amount, double disabled, std::string formula) {
        if (IsZero(amount) && IsZero(disabled)) return;
        ++terms_;
        if (!text_.empty()) text_ += " + ";
        text_ += formula;
    }
    // Empty when no row has an amount: the expectation is 0.
    std::string Text() const {
        // No terms means no formula. The caller still gets an expectation of 0 from its own sum.
        if (terms_ == 0) return {};
        // Up to four rows are written out in full. A fifth row switches the whole text to words,
        // for example "сумма по 5 строкам расшифровки по СКЕ: …".
        if (terms_ <= kMaxTerms) return text_;
        return "сумма по " + std::to_string(terms_) +
               " строкам расшифровки по СКЕ: выплаты × тариф строки, выплаты в пользу "
               "работающих инвалидов — × " +
               RateText(kDisabledShare * 100) + " % тарифа";
    }

private:
    // The limit on how many row formulas are written out before the text is summarised.
    static constexpr int kMaxTerms = 4;
    int terms_ = 0;
    std::string text_;
};

// Payments to working disabled persons are charged at a reduced share of the
// rate; with IS_INV every payment is. The products are evaluated in the
// order of the Fund's formulas so that results at the rouble edge agree.
double UnitContribution(double r, bool allDisabled, double amount, double disabled) {
    // r is a fraction (percent / 100, already multiplied by the discount factor). For example, r =
    // 0.002, amount 561 875 and disabled 25 000 give 0.002 × (536 875 + 15 000) = 1 103.75. With
    // allDisabled, 0.002 × 0.6 × 561 875 = 674.25.
    return allDisabled ? r * kDisabledShare * amount
                       : r * (amount - disabled + kDisabledShare * disabled);
}

// Here rate is in percent, and the division by 100 comes last. With rate 0.2 and the same amounts:
// 551 875 × 0.2 / 100 = 1 103.75.
double Table1Contribution(double rate, bool allDisabled, double amount, double disabled) {
    return allDisabled ? amount * kDisabledShare * rate / 100
                       : (amount - disabled + kDisabledShare * disabled) * rate / 100;
}

// There are two paths. With SKE rows, each row is charged at its own rate and the rows are summed.
// Without them, table 1's own rate is applied to table 1's cells. Results are not rounded;
// CheckTable7 allows one rouble either way.
Expected ExpectedContributions(const RQForm4& form) {
    const RQForm4Chapter2& chapter = form.Chapter2;
    const RQForm4Table6& t6 = chapter.Table6;
    // Any non-zero IS_INV makes every payment count as a disabled person's.
    const bool allDisabled = chapter.IS_INV != 0;
    Expected e;
    if (form.SKECount > 0 && form.SKERows) {
        // The main activity carries table 1's discount and surcharge; every
        // other unit is charged at its plain rate.
        const double factor = 1 - t6.RATE_DEC / 100.0 + t6.RATE_INC / 100.0;
        const std::string& mainOkved = form.TitleList.OKVED;
        FormulaSum months[3], total;
        for (int i = 0; i < form.SKECount; ++i) {
            const RQForm4TableSKE& row = form.SKERows[i];
            // A row gets the factor only when its OKVED equals the title's OKVED exactly, as
            // strings. For example, RATE_MIS 0.2 with factor 0.6 gives r = 0.0012, and the formula
            // shows "0,12 %".
            const double r =
                row.OKVED == mainOkved ? row.RATE_MIS * factor / 100 : row.RATE_MIS / 100;
            // amounts[m][0] is the month's payments and amounts[m][1] its payments to disabled
            // persons.
            const double amounts[3][2] = {{row.C1, row.I1}, {row.C2, row.I2}, {row.C3, row.I3}};
            for (int m = 0; m < 3; ++m) {
                e.month[m] += UnitContribution(r, allDisabled, amounts[m][0], amounts[m][1]);
                months[m].Add(
                    amounts[m][0], amounts[m][1],
                    ContributionFormula(r * 100, allDisabled, amounts[m][0], amounts[m][1]));
            }
            // The period total is computed from FOT and FOTINV, not by adding up the three months.
            e.total += UnitContribution(r, allDisabled, row.FOT, row.FOTINV);
            total.Add(row.FOT, row.FOTINV,
                      ContributionFormula(r * 100, allDisabled, row.FOT, row.FOTINV));
        }
        // Turned into text only after every row is added, so Text can choose between listing the
        // rows and the summary wording.
        for (int m = 0; m < 3; ++m) e.monthFormula[m] = months[m].Text();
        e.totalFormula = total.Text();
    } else {
        // T6_SUM_C6 is taken as a percent as it stands. No discount or surcharge factor is applied
        // on this path.
        const double rate = t6.T6_SUM_C6;
        const double amounts[3][2] = {{t6.C1, t6.I1}, {t6.C2, t6.I2}, {t6.C3, t6.I3}};
        for (int m = 0; m < 3; ++m) {
            e.month[m] = Table1Contribution(rate, allDisabled, amounts[m][0], amounts[m][1]);
            e.monthFormula[m] =
                ContributionFormula(rate, allDisabled, amounts[m][0], amounts[m][1]);
        }
        // The total uses table 1's period cells, T1R3C2 and T1R5C2.
        e.total = Table1Contribution(rate, allDisabled, t6.T1R3C2, t6.T1R5C2);
        e.totalFormula = ContributionFormula(rate, allDisabled, t6.T1R3C2, t6.T1R5C2);
    }
    return e;
}

}  // namespace

// Only ever clears ok, so the caller must set it to true first. Findings are appended to
// ErrorCells.
void RQTarvikDocument::CheckTable6(bool& ok) {
    const RQForm4Table6& t = Form4.Chapter2.Table6;
    // Every finding through this lambda is an error of table 1 and marks the control as failed.
    auto amounts = [this, &ok](int row, int column, const char* cell, const std::string& message,
                               double found, double expected, bool fixable) {
        AppendAmounts(ErrorCells, Finding::ID_TABLE6, kError, row, column, cell, message, found,
                      expected, fixable);
        ok = false;
    };
    // Reports against column 3 of the given row with an expectation of "не меньше 0,00". It is not
    // fixable because the rule cannot compute the right amount.
    auto negative = [&amounts](int row, const char* cell, double found) {
        amounts(row, 3, cell,
                AmountsText("Сумма в строке " + std::to_string(row) +
                                " графы 3 таблицы 1 не может быть отрицательной",
                            found, 0, Expectation::AtLeast),
                found, 0, false);
    };

    // A rate of 0 at two decimals counts as not filled.
    if (IsZero(t.RATE_MIS)) {
        AppendMissing(ErrorCells, Finding::ID_TABLE6, kError, 5, 3, "RATE_MIS",
                      "Не заполнено обязательное поле «Размер страхового тарифа в соответствии "
                      "с классом профессионального риска (%)» (строка 5 таблицы 1)");
        ok = false;
    }
    if (Less(t.T6_SUM_R1C3, 0)) negative(1, "SUM_R1C3", t.T6_SUM_R1C3);
    if (Less(t.NC, 0)) negative(2, "NC", t.NC);
    if (Less(t.T1R3C2, 0)) negative(3, "T1R3C2", t.T1R3C2);
    if (Less(t.T1R5C2, 0)) negative(4, "T1R5C2", t.T1R5C2);
    // The title's T1R4C2 is compared as an integer. The finding is fixable, with 0 as the value to
    // put in the cell.
    if (Form4.TitleList.T1R4C2 == 0 && !IsZero(t.T1R5C2))
        amounts(4, 3, "T1R5C2",
                AmountsText("Выплаты в пользу работающих инвалидов (строка 4 графы 3 таблицы 1) "
                            "должны быть равны 0, так как на титульном листе «Численность "
                            "работающих инвалидов» равна 0",
                            t.T1R5C2, 0),
                t.T1R5C2, 0, true);

    // Without SKE rows, table 1 is not compared with the breakdown at all.
    if (Form4.SKECount <= 0 || !Form4.SKERows) return;
    const SkeSums s = SumSkeRows(Form4);
    for (const SkeTotalRule& rule : kSkeTotals) {
        // An exact match at two decimals is required here, with no rouble tolerance. The fixable
        // value is the SKE sum.
        if (!Equal(t.*rule.Cell, s.*rule.Sum))
            amounts(rule.Row, rule.Column, rule.CellId,
                    AmountsText(rule.Message, t.*rule.Cell, s.*rule.Sum), t.*rule.Cell, s.*rule.Sum,
                    true);
    }
}

void RQTarvikDocument::CheckTable6_1(bool& ok) {
    const RQForm4Chapter2& chapter = Form4.Chapter2;
    // A null row array is treated as no rows, even when the count is positive.
    const int count = chapter.Table6_1Rows ? chapter.Table6_1Count : 0;
    double sumFot = 0;
    double sumFotInv = 0;
    for (int i = 0; i < count; ++i) {
        const RQForm4Table6_1& r = chapter.Table6_1Rows[i];
        // The sums are added before the empty-row skip, so every row counts toward the table 1
        // comparisons after the loop.
        sumFot += r.FOT_P;
        sumFotInv += r.FOTINV_P;
        if (r.IsEmpty()) continue;

        // n is the 1-based row number used in cell ids. For example, row index 2 gives "INN_P_3".
        const int n = i + 1;
        auto error = [this, &ok, n](int column, const char* prefix, const char* message) {
            Append(ErrorCells, Finding::ID_TABLE6_1, kError, n, column, RowCellId(prefix, n),
                   message);
            ok = false;
        };
        auto missing = [this, &ok, n](int column, const char* prefix, const char* label) {
            AppendMissing(ErrorCells, Finding::ID_TABLE6_1, kError, n, column, RowCellId(prefix, n),
                          std::string("Не заполнено обязательное поле «") + label + "»");
            ok = false;
        };
        // A column of the row that may not exceed another: the message says
        // both, found first.
        auto exceeds = [this, &ok, n](int column, const char* prefix, const std::string& sentence,
                                      double found, double bound, Expectation how) {
            AppendAmounts(ErrorCells, Finding::ID_TABLE6_1, kError, n, column, RowCellId(prefix, n),
                          AmountsText(sentence, found, bound, how), found, bound, false);
            ok = false;
        };
        // The length is counted in characters (code points), not bytes. Exactly 10 is required
        // once the field is filled.
        const std::size_t regLength = CharCount(r.REG_NUM_P);
        if (regLength == 0)
            missing(2, "REG_NUM_P", "Регистрационный номер принимающей организации");
        if (regLength != 0 && regLength != 10)
            error(2, "REG_NUM_P",
                  "Поле «Регистрационный номер принимающей организации» должно содержать 10 "
                  "цифр");
        if (r.INN_P.empty()) missing(3, "INN_P", "ИНН принимающей организации");
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid for the whole call to error.
        if (!r.INN_P.empty() && KindOfInn(r.INN_P) == InnKind::Invalid)
            error(3, "INN_P",
                  ("Поле «ИНН принимающей организации» должно содержать 10 или 12 цифр и "
                   "ничего, кроме цифр: указано «" +
                   r.INN_P + "»")
                      .c_str());
        // A wrong check digit is only a warning and leaves ok as it is. An empty or malformed INN
        // yields an empty text here, so it gets no second finding.
        if (const std::string wrong = InnCheckDigitText("ИНН", r.INN_P); !wrong.empty()) {
            Append(ErrorCells, Finding::ID_TABLE6_1, kWarning, n, 3, RowCellId("INN_P", n),
                   wrong.c_str());
        }
        if (r.OKVED_P.empty())
            missing(4, "OKVED_P",
                    "Код основного вида экономической деятельности по ОКВЭД принимающей "
                    "организации");
        // WRK_P is compared as an integer, so only an exact 0 counts as not filled.
        if (r.WRK_P == 0) missing(5, "WRK_P", "Численность временно направленных работников");
        if (IsZero(r.RATE_MIS_P)) missing(14, "RATE_MIS_P", "Размер страхового тарифа (%)");
        if (IsZero(r.MIS_ALL_P))
            missing(15, "MIS_ALL_P", "Размер страхового тарифа с учетом скидки (надбавки) (%)");
        // column − 1 is the payments column paired with the disabled column. For example, column 9
        // (I1) is compared with column 8 (C1), and the finding colours the disabled cell.
        auto disabled = [&exceeds](int column, const char* prefix, double all, double part,
                                   const char* period) {
            exceeds(column, prefix,
                    std::string("Выплаты в пользу работающих инвалидов ") + period + " (графа " +
                        std::to_string(column) + ") больше выплат всего (графа " +
                        std::to_string(column - 1) + ")",
                    part, all, Expectation::AtMost);
        };
        if (Less(r.FOT_P, r.FOTINV_P))
            disabled(7, "FOTINV_P", r.FOT_P, r.FOTINV_P, "с начала расчетного периода");
        if (Less(r.C1, r.I1)) disabled(9, "I1", r.C1, r.I1, "за 1-й месяц");
        if (Less(r.C2, r.I2)) disabled(11, "I2", r.C2, r.I2, "за 2-й месяц");
        if (Less(r.C3, r.I3)) disabled(13, "I3", r.C3, r.I3, "за 3-й месяц");
        // For example, C1 100, C2 200, C3 300 and FOT_P 500 give 500 < 600, reported as "указано
        // 500,00; должно быть не меньше 600,00".
        if (Less(r.FOT_P, r.C2 + r.C1 + r.C3))
            exceeds(6, "FOT_P",
                    "Выплаты всего с начала расчетного периода (графа 6) меньше суммы выплат за "
                    "последние три месяца (графы 8, 10 и 12)",
                    r.FOT_P, r.C2 + r.C1 + r.C3, Expectation::AtLeast);
        if (Less(r.FOTINV_P, r.I2 + r.I1 + r.I3))
            exceeds(7, "FOTINV_P",
                    "Выплаты в пользу работающих инвалидов с начала расчетного периода (графа 7) "
                    "меньше их суммы за последние три месяца (графы 9, 11 и 13)",
                    r.FOTINV_P, r.I2 + r.I1 + r.I3, Expectation::AtLeast);
    }

    const RQForm4Table6& t6 = chapter.Table6;
    // Table 1's base must cover at least the table 1.1 rows. The finding goes to table 1 and is
    // not fixable, because table 1 may hold more than the transfers.
    if (Less(t6.T1R3C2, sumFot)) {
        AppendAmounts(ErrorCells, Finding::ID_TABLE6, kError, 3, 3, "T1R3C2",
                      AmountsText("База для начисления страховых взносов (строка 3 графы 3 "
                                  "таблицы 1) меньше суммы графы 6 всех строк таблицы 1.1",
                                  t6.T1R3C2, sumFot, Expectation::AtLeast),
                      t6.T1R3C2, sumFot, false);
        ok = false;
    }
    if (Less(t6.T1R5C2, sumFotInv)) {
        AppendAmounts(ErrorCells, Finding::ID_TABLE6, kError, 4, 3, "T1R5C2",
                      AmountsText("Выплаты в пользу работающих инвалидов (строка 4 графы 3 "
                                  "таблицы 1) меньше суммы графы 7 всех строк таблицы 1.1",
                                  t6.T1R5C2, sumFotInv, Expectation::AtLeast),
                      t6.T1R5C2, sumFotInv, false);
        ok = false;
    }
}

void RQTarvikDocument::CheckTable7(bool& ok) {
    const RQForm4Chapter2& chapter = Form4.Chapter2;
    const RQForm4Table7& t = chapter.Table7;
    // The quarter code (3, 6, 9, 12) drives both the first-quarter rules and the pay order month
    // range.
    const int period = Form4.TitleList.QUART_NUM;
    // Like CheckTable6's lambda, but with an optional second cell to colour.
    auto amounts = [this, &ok](int row, int column, const char* cell, const std::string& message,
                               double found, double expected, bool fixable,
                               const std::string& cell2 = {}) {
        AppendAmounts(ErrorCells, Finding::ID_TABLE7, kError, row, column, cell, message, found,
                      expected, fixable, cell2);
        ok = false;
    };
    // A cell the rule wants to be 0.
    auto zero = [&amounts](int row, int column, const char* cell, const std::string& sentence,
                           double found, bool fixable) {
        amounts(row, column, cell, AmountsText(sentence, found, 0), found, 0, fixable);
    };

    // In the first quarter, the opening balances must be 0, and each is fixable to 0.
    if (period == 3) {
        const std::string first = "В расчете за I квартал сумма «на начало отчетного периода» в ";
        if (!IsZero(t.T7R3C1))
            zero(2, 3, "T7R3C1",
                 first + "строке 2 (начислено к уплате страховых взносов) должна быть равна 0",
                 t.T7R3C1, true);
        if (!IsZero(t.T7R21C1))
            zero(15, 3, "T7R21C1",
                 first +
                     "строке 15 (расходы по обязательному социальному страхованию) должна "
                     "быть равна 0",
                 t.T7R21C1, true);
        if (!IsZero(t.T7R27C1))
            zero(16, 3, "T7R27C1",
                 first + "строке 16 (уплачено страховых взносов) должна быть равна 0", t.T7R27C1,
                 true);
    }

    // Computed once and shared by the three monthly checks and the total check.
    const Expected e = ExpectedContributions(Form4);
    auto charged = [&amounts, &e](const char* cell, int month, double found) {
        // month is 1-based and the arrays are 0-based.
        const double expected = e.month[month - 1];
        amounts(2, 3, cell,
                AmountsText("Начислено страховых взносов за " + std::to_string(month) +
                                "-й месяц (строка 2) не соответствует расчету",
                            found, expected, Expectation::Formula, e.monthFormula[month - 1]),
                found, expected, true);
    };
    // Passes within a rouble. For example, with an expectation of 1 103.75, 1 104.50 passes but 1
    // 105.00 fails, since it is greater than 1 104.75.
    if (OutsideRouble(t.T7R5C1, e.month[0])) charged("T7R5C1", 1, t.T7R5C1);
    if (OutsideRouble(t.T7R6C1, e.month[1])) charged("T7R6C1", 2, t.T7R6C1);
    if (OutsideRouble(t.T7R7C1, e.month[2])) charged("T7R7C1", 3, t.T7R7C1);
    // Unlike the monthly cells, the total is not fixable.
    if (OutsideRouble(t.T7_SUMR2C3, e.total))
        amounts(2, 3, "SUMR2C3",
                AmountsText("Начислено страховых взносов всего (строка 2 графы 3) не "
                            "соответствует расчету",
                            t.T7_SUMR2C3, e.total, Expectation::Formula, e.totalFormula),
                t.T7_SUMR2C3, e.total, false);

    // Rows 8 + 9 must equal rows 18 + 19. Row 9 is T7R18C1 and row 19 is T7R34C1, and both
    // T7_SUMR8C3 and T7R18C1 are coloured.
    const double left = t.T7_SUMR8C3 + t.T7R18C1;
    const double right = t.T7R34C1 + t.T7_SUMR18C3;
    if (!Equal(left, right))
        amounts(8, 3, "SUMR8C3",
                "Сумма строк 8 и 9 графы 3 не равна сумме строк 18 и 19 графы 3: строки 8 + 9 — " +
                    AmountText(left) + "; строки 18 + 19 — " + AmountText(right),
                left, right, false, "T7R18C1");
    // For example, row 8 at 1 000 and row 18 at 1 200 give a fund debt of 200 for row 9. When row
    // 18 is not greater, row 9 must be 0.
    const bool fundOwes = Greater(t.T7_SUMR18C3, t.T7_SUMR8C3);
    const double fundDebt = fundOwes ? t.T7_SUMR18C3 - t.T7_SUMR8C3 : 0.0;
    if (fundOwes ? !Equal(t.T7R18C1, fundDebt) : !IsZero(t.T7R18C1))
        amounts(9, 3, "T7R18C1",
                AmountsText("Задолженность за территориальным органом Фонда на конец отчетного "
                            "периода (строка 9) не соответствует расчету",
                            t.T7R18C1, fundDebt, Expectation::Computed,
                            "строка 18 − строка 8, если больше 0"),
                t.T7R18C1, fundDebt, true);
    // Row 10 may hold an amount only when at least one of the two cells it derives from is
    // non-zero.
    if (IsZero(t.T7_SUMR11C3) && IsZero(t.T7_SUMR13C3) && !IsZero(t.T7_SUMR10C3))
        zero(10, 3, "SUMR10C3",
             "Задолженность за счет превышения расходов над начисленными страховыми взносами "
             "(строка 10) должна быть равна 0, так как строки 13 и 15 графы 3 равны 0",
             t.T7_SUMR10C3, false);
    if (IsZero(t.T7R40C1) && IsZero(t.T7_SUMR12C3) && !IsZero(t.T7R39C1))
        zero(11, 3, "T7R39C1",
             "Задолженность за счет переплаты страховых взносов (строка 11) должна быть равна "
             "0, так как строки 14 и 16 графы 3 равны 0",
             t.T7R39C1, true);
    // The mirror of the fund debt: row 19 = row 8 − row 18 when positive, otherwise 0. Both debts
    // cannot be positive at once.
    const bool insurerOwes = Greater(t.T7_SUMR8C3, t.T7_SUMR18C3);
    const double insurerDebt = insurerOwes ? t.T7_SUMR8C3 - t.T7_SUMR18C3 : 0.0;
    if (insurerOwes ? !Equal(t.T7R34C1, insurerDebt) : !IsZero(t.T7R34C1))
        amounts(19, 3, "T7R34C1",
                AmountsText("Задолженность за страхователем на конец отчетного периода "
                            "(строка 19) не соответствует расчету",
                            t.T7R34C1, insurerDebt, Expectation::Computed,
                            "строка 8 − строка 18, если больше 0"),
                t.T7R34C1, insurerDebt, true);
    // Strictly greater at two decimals, so arrears equal to the debt pass.
    if (Greater(t.T7R35C1, t.T7R34C1))
        amounts(20, 3, "T7R35C1",
                AmountsText("Недоимка (строка 20) больше задолженности за страхователем на "
                            "конец отчетного периода (строка 19)",
                            t.T7R35C1, t.T7R34C1, Expectation::AtMost),
                t.T7R35C1, t.T7R34C1, false);
    // Row 15 must match table 3's expense total exactly, at two decimals.
    if (!Equal(t.T7_SUMR11C3, chapter.Table8.T8_SUM_R10C4))
        amounts(15, 3, "SUMR11C3",
                AmountsText("Расходы по обязательному социальному страхованию (строка 15 графы "
                            "3) не равны итогу расходов таблицы 3 (строка 10 графы 4)",
                            t.T7_SUMR11C3, chapter.Table8.T8_SUM_R10C4),
                t.T7_SUMR11C3, chapter.Table8.T8_SUM_R10C4, false);

    // Pay orders: warnings that do not fail the control.
    if (chapter.PayOrderCount <= 0 || !chapter.PayOrders) return;
    // The month range is checked only for a valid quarter code. The year check runs regardless.
    const bool quarterPeriod = period == 3 || period == 6 || period == 9 || period == 12;
    // One entry per order, in the same order as PayOrders, so index i addresses order i.
    const std::vector<PayOrderCells> cells = PayOrderPageCells(chapter);
    for (int i = 0; i < chapter.PayOrderCount; ++i) {
        const RQForm4PayOrder& order = chapter.PayOrders[i];
        const PayOrderCells& at = cells[static_cast<std::size_t>(i)];
        std::tm date{};
        // An order without a date gets month 0 and year 0. It then fails the quarter range and,
        // unless YEAR_NUM is 0, the year check too.
        const bool dated = LocalDate(order.DT, date);
        const int month = dated ? date.tm_mon + 1 : 0;
        const int year = dated ? date.tm_year + 1900 : 0;
        // Each warning colours the day, month and year cells. An order beyond its month's three
        // lines names the month total cell in all three. Warnings leave ok untouched.
        auto warning = [this, &at](const std::string& message) {
            Append(ErrorCells, Finding::ID_TABLE7, kWarning, 16, 3, at.Day, message.c_str(),
                   at.Month, at.Year);
        };
        // For example, " № 15", or nothing for an order without a number.
        const std::string which = order.NUM.empty() ? std::string() : " № " + order.NUM;
        // A quarter code covers its three months. For example, 6 allows months 4 to 6.
        if (quarterPeriod && (month < period - 2 || month > period))
            warning("Месяц в дате платежного поручения" + which +
                    " (строка 16) не входит в отчетный квартал");
        if (year != Form4.TitleList.YEAR_NUM)
            warning("Год в дате платежного поручения" + which +
                    " (строка 16) не совпадает с календарным годом расчета");
    }
}
