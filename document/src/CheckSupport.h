// Helpers shared by the calculations and the rules of the format-logical
// control: amount comparisons at two decimals, character counts of UTF-8
// texts, local calendar dates and the building of findings.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "TarvikDocument.h"

namespace tarvik::check {

using Finding = RQErrorCellDescription;
constexpr Finding::RECORD_TYPE kError = Finding::RECORD_ERROR;
constexpr Finding::RECORD_TYPE kWarning = Finding::RECORD_WARNING;

// Comparisons of amounts through CompareRounded.
inline bool Less(double a, double b) {
    return CompareRounded(a, b) == 1;
}
inline bool Greater(double a, double b) {
    return CompareRounded(a, b) == -1;
}
inline bool Equal(double a, double b) {
    return CompareRounded(a, b) == 0;
}
inline bool IsZero(double a) {
    return Equal(a, 0.0);
}
// a < e - 1 or a > e + 1: more than one rouble away from the expectation.
inline bool OutsideRouble(double a, double e) {
    return Less(a, e - 1) || Greater(a, e + 1);
}

// An amount at two decimals, as a file holds it: what a subtraction of
// two such amounts leaves beyond the kopecks is noise. Amounts too large to
// hold kopecks in a double, and what is no number, stay as they are.
double Kopecks(double amount);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
// The n-th character (1-based) of a UTF-8 text, empty when there is none.
std::string_view NthChar(std::string_view text, std::size_t n);

// Local calendar date of a stored date. Only a value greater than 0 that
// localtime converts is a date; false otherwise.
bool LocalDate(time_t date, std::tm& out);

// A reporting period: a quarter code (3, 6, 9, 12) of a year from 1 on.
bool IsPeriod(int quarter, int year);
// Whether this edition of the form serves the period: the first quarter of
// 2017 to the first quarter of 2022.
bool EditionServes(int quarter, int year);

// "Отчеты разных организаций: рег. номер A, ИНН B и рег. номер C, ИНН D."
std::string OrganisationsDifferText(const RQForm4TitleList& a, const RQForm4TitleList& b);

// "<prefix>_<n>", the id of a cell of a numbered row.
std::string RowCellId(std::string_view prefix, int n);

// The cells of the page line of table 2 that shows a pay order.
struct PayOrderCells {
    std::string Number, Sum, Day, Month, Year;
};
// The cells of every pay order of the chapter, in order: its own line when
// it was entered on the page (Line 1 to 9); for an order read from a file
// the line the page gives it, the first free one of the three of its month
// (by the month of its date; the first month without one), as the page
// fills them. An order beyond the three lines of its month is named by the
// month's total cell ("SUM_T7R29C1"), which stands for all its cells.
std::vector<PayOrderCells> PayOrderPageCells(const RQForm4Chapter2& chapter);

// An amount as the form shows it: groups of three digits parted by a
// no-break space (U+00A0), a decimal comma and two decimals: "2 500,00",
// "-1 234 567,89". Rounded to kopecks; never depends on the process locale.
std::string AmountText(double amount);
// A rate in percent with a decimal comma and no trailing zeros: "0,2",
// "1,25", "8". Rounded to hundredths, or to the places given.
std::string RateText(double rate, int places = 2);

// A finding with a fixed message (taken as it is, never as a format) and up
// to three cells to colour.
Finding MakeFinding(Finding::FORM4_TABLE_ID table, Finding::RECORD_TYPE type, int row, int column,
                    const std::string& cell, const std::string& message,
                    const std::string& cell2 = {}, const std::string& cell3 = {});

// Appends a finding with a fixed message (taken as it is, never as a
// format) and up to three cells to colour.
void Append(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table, Finding::RECORD_TYPE type,
            int row, int column, const std::string& cell, const char* message,
            const std::string& cell2 = {}, const std::string& cell3 = {});

// Appends a finding that says a mandatory field is not filled.
void AppendMissing(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table,
                   Finding::RECORD_TYPE type, int row, int column, const std::string& cell,
                   const std::string& message, const std::string& cell2 = {},
                   const std::string& cell3 = {});

// "Неверный <what> <number>: контрольная цифра (последняя) должна быть
// <digits>, а не <last>. ..." (two digits: "контрольные цифры (две
// последние)").
std::string CheckDigitText(const std::string& what, std::string_view number,
                           const std::string& digits);
// The same for a taxpayer number of 10 or 12 digits whose check digits are
// wrong ("ИНН" gives "Неверный ИНН организации ..."); empty when they are
// right or the text is no such number.
std::string InnCheckDigitText(const std::string& what, std::string_view inn);

// How an arithmetic rule words its two numbers.
enum class Expectation {
    Computed,  // "указано X; по расчету Y": the rule computes the value
    AtMost,    // "указано X; должно быть не больше Y"
    AtLeast,   // "указано X; должно быть не меньше Y"
    Formula,   // "указано X; по расчету <basis> = Y": the basis is the formula
};

// "<sentence>: указано <found>; по расчету <expected>" (or "должно быть не
// больше/не меньше <expected>"); basis, when given, names how the value is
// computed: "по расчету (база × тариф) 2 522,80". Amounts as AmountText.
std::string AmountsText(const std::string& sentence, double found, double expected,
                        Expectation how = Expectation::Computed, const std::string& basis = {});

// The same with the two values already written out (counts, rates).
std::string ValuesText(const std::string& sentence, const std::string& found,
                       const std::string& expected, Expectation how = Expectation::Computed,
                       const std::string& basis = {});

// Appends a finding of an arithmetic rule with its two amounts. fixable:
// the rule computes the right value of the cell, and expected is it.
void AppendAmounts(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table,
                   Finding::RECORD_TYPE type, int row, int column, const std::string& cell,
                   const std::string& message, double found, double expected, bool fixable,
                   const std::string& cell2 = {});

}  // namespace tarvik::check
