// Helpers shared by the calculations and the rules of the control.
#include "CheckSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Identifiers.h"

namespace tarvik::check {

namespace {

// A byte that continues a UTF-8 sequence (10xxxxxx).
bool IsContinuation(char c) {
    // The mask keeps the top two bits, and 0x80 means they are 10.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// CharCount counts the bytes that start a character: "ИНН" is 6 bytes in UTF-8 but counts as 3.
std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

// n counts from 1. The result is every byte of the n-th character. It is empty when the text has
// fewer than n characters, or when n is 0, because index is already 1 at the first comparison.
std::string_view NthChar(std::string_view text, std::size_t n) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (++index == n) {
            std::size_t end = i + 1;
            while (end < text.size() && IsContinuation(text[end])) ++end;
            return text.substr(i, end - i);
        }
    }
    return {};
}

bool LocalDate(time_t date, std::tm& out) {
    // A date of zero or less counts as unset; the function returns false and leaves out untouched.
    if (date <= 0) return false;
    return localtime_r(&date, &out) != nullptr;
}

double Kopecks(double amount) {
    // Values are rounded to two decimals: 1.239 becomes 1.24. NaN, infinities and magnitudes of
    // 1e15 or more are returned unchanged.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15) return amount;
    return std::round(amount * 100) / 100;
}

bool IsPeriod(int quarter, int year) {
    // Only the period codes 3, 6, 9 and 12 are accepted, and only with a positive year.
    return (quarter == 3 || quarter == 6 || quarter == 9 || quarter == 12) && year >= 1;
}

bool EditionServes(int quarter, int year) {
    // The key places the year before the period: 2021 with period 6 gives 202106. Valid periods
    // from 201703 through 202203 inclusive are served.
    const long key = year * 100L + quarter;
    return IsPeriod(quarter, year) && key >= 201703 && key <= 202203;
}

// The text names both reports by their registration number and INN.
std::string OrganisationsDifferText(const RQForm4TitleList& a, const RQForm4TitleList& b) {
    auto name = [](const RQForm4TitleList& t) {
        return "рег. номер " + t.REG_NUM + ", ИНН " + t.INN;
    };
    return "Отчеты разных организаций: " + name(a) + " и " + name(b) + ".";
}

// RowCellId builds a row's cell id: ("OKVED", 3) gives "OKVED_3".
std::string RowCellId(std::string_view prefix, int n) {
    std::string id(prefix);
    id += '_';
    id += std::to_string(n);
    return id;
}

std::vector<PayOrderCells> PayOrderPageCells(const RQForm4Chapter2& chapter) {
    constexpr int kLines = 9;
    // A null array or a negative count gives an empty vector.
    const int count = chapter.PayOrders ? std::max(chapter.PayOrderCount, 0) : 0;
    bool taken[kLines] = {};
    for (int i = 0; i < count; ++i) {
        const int line = chapter.PayOrders[i].Line;
        if (line >= 1 && line <= kLines) taken[line - 1] = true;
    }
    std::vector<PayOrderCells> cells(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const RQForm4PayOrder& order = chapter.PayOrders[i];
        int line = order.Line >= 1 && order.Line <= kLines ? order.Line : 0;
        std::tm date{};
        const int month = LocalDate(order.DT, date) ? date.tm_mon % 3 : 0;
        if (line == 0) {
            for (int n = 3 * month + 1; n <= 3 * month + 3; ++n) {
                if (taken[n - 1]) continue;
                line = n;
                // A line whose sum stays empty takes the next order too.
                taken[n - 1] = order.SUM != 0.0;
                break;
            }
        }
        PayOrderCells& at = cells[static_cast<std::size_t>(i)];
        // When all three lines of its month are taken, the number, sum and day all point to that
        // month's total cell, and the month and year cells stay empty.
        if (line == 0) {
            static const char* const totals[3] = {"SUM_T7R29C1", "SUM_T7R30C1", "SUM_T7R31C1"};
            at.Number = at.Sum = at.Day = totals[month];
            continue;
        }
        at.Number = "NUM" + std::to_string(line);
        // An order's own SumCellId takes the place of the default "PO_SUM" plus the line number.
        at.Sum = order.SumCellId.empty() ? "PO_SUM" + std::to_string(line) : order.SumCellId;
        at.Day = RowCellId("DT_DAY", line);
        at.Month = RowCellId("DT_MONTH", line);
        at.Year = RowCellId("DT_YEAR", line);
    }
    return cells;
}

namespace {

// The digits of a non-negative whole number with groups of three parted by
// a no-break space.
std::string GroupedDigits(unsigned long long value) {
    // GroupedDigits counts the groups from the right: 1234567 becomes "1 234 567", and a no-break
    // space goes wherever (size - i) is a multiple of 3.
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u00A0";
        out += digits[i];
    }
    return out;
}

// A value in hundredths, rounded half away from zero; beyond the range of a
// 64-bit count it is clamped, NaN counts as zero.
long long Hundredths(double value) {
    // The clamp stays below the long long maximum of about 9.22e18, so the casts below stay in
    // range.
    if (std::isnan(value)) return 0;
    const double scaled = std::round(value * 100);
    constexpr double kLimit = 9.2e18;
    if (scaled >= kLimit) return static_cast<long long>(kLimit);
    if (scaled <= -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(scaled);
}

}  // namespace

// AmountText turns -1234.5 into -123450 hundredths and then "-1 234,50". The magnitude is found by
// negating as unsigned, so the most negative value does not overflow.
std::string AmountText(double amount) {
    const long long cents = Hundredths(amount);
    const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                                   : static_cast<unsigned long long>(cents);
    std::string text = cents < 0 ? "-" : "";
    text += GroupedDigits(magnitude / 100);
    text += ',';
    const unsigned long long kopecks = magnitude % 100;
    // The kopecks are always two digits, with a leading zero: 5 gives "05".
    text += static_cast<char>('0' + kopecks / 10);
    text += static_cast<char>('0' + kopecks % 10);
    return text;
}

// places is clamped to 0 to 6, and trailing zeros of the fraction are dropped. A rate of 0.2 with
// 2 places scales to 20 and gives "0,2". A rate of 1.5 with 0 places rounds to "2". A non-finite
// or huge value gives "0".
std::string RateText(double rate, int places) {
    places = std::clamp(places, 0, 6);
    long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const double scaled = std::round(rate * static_cast<double>(scale));
    const long long units =
        std::isfinite(scaled) && std::fabs(scaled) < 9e18 ? static_cast<long long>(scaled) : 0;
    const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    std::string text = units < 0 ? "-" : "";
    text += std::to_string(magnitude / static_cast<unsigned long long>(scale));
    std::string fraction;
    unsigned long long rest = magnitude % static_cast<unsigned long long>(scale);
    for (int i = 0; i < places; ++i) {
        // The fraction is built from the lowest digit up, so its leading zeros stay: a rest of 5
        // with 2 places gives "05".
        fraction.insert(fraction.begin(), static_cast<char>('0' + rest % 10));
        rest /= 10;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

Finding MakeFinding(Finding::FORM4_TABLE_ID table, Finding::RECORD_TYPE type, int row, int column,
                    const std::string& cell, const std::string& message, const std::string& cell2,
                    const std::string& cell3) {
    Finding finding;
    // The message goes in as the argument of "%s", so any percent sign inside it is printed as
    // text, not read as a format.
    finding.Set(table, type, row, column, cell.c_str(), "%s", message.c_str());
    finding.CellId2 = cell2;
    finding.CellId3 = cell3;
    return finding;
}

void Append(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table, Finding::RECORD_TYPE type,
            int row, int column, const std::string& cell, const char* message,
            const std::string& cell2, const std::string& cell3) {
    list.Append(MakeFinding(table, type, row, column, cell, message, cell2, cell3));
}

void AppendMissing(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table,
                   Finding::RECORD_TYPE type, int row, int column, const std::string& cell,
                   const std::string& message, const std::string& cell2, const std::string& cell3) {
    // AppendMissing does the same as Append but marks the finding as a missing field.
    Finding finding = MakeFinding(table, type, row, column, cell, message, cell2, cell3);
    finding.MissingField = true;
    list.Append(std::move(finding));
}

std::string CheckDigitText(const std::string& what, std::string_view number,
                           const std::string& digits) {
    // number is expected to be at least as long as digits, because its last digits.size()
    // characters are quoted as the digits it actually has.
    const std::string_view last = number.substr(number.size() - digits.size());
    return "Неверный " + what + " " + std::string(number) + ": " +
           (digits.size() > 1 ? "контрольные цифры (две последние) должны быть "
                              : "контрольная цифра (последняя) должна быть ") +
           digits + ", а не " + std::string(last) + ". Проверьте, не ошибка ли в номере";
}

// The result is empty when no check digits could be computed for the INN or its last digits
// already match them. A 10-character INN is named as an organisation's, any other as an individual
// entrepreneur's.
std::string InnCheckDigitText(const std::string& what, std::string_view inn) {
    inn = InnAsWritten(inn);
    const std::string digits = InnCheckDigits(inn);
    if (digits.empty() || inn.substr(inn.size() - digits.size()) == digits) return {};
    return CheckDigitText(
        what + (inn.size() == 10 ? " организации" : " индивидуального предпринимателя"), inn,
        digits);
}

std::string ValuesText(const std::string& sentence, const std::string& found,
                       const std::string& expected, Expectation how, const std::string& basis) {
    // The text reads "sentence: указано found;" followed by the expectation and the expected
    // value. Computed puts the basis in parentheses, and Formula writes it as "basis = " before
    // the expected value.
    std::string text = sentence + ": указано " + found + "; ";
    switch (how) {
        case Expectation::Computed:
            text += "по расчету ";
            if (!basis.empty()) text += "(" + basis + ") ";
            break;
        case Expectation::AtMost:
            text += "должно быть не больше ";
            break;
        case Expectation::AtLeast:
            text += "должно быть не меньше ";
            break;
        case Expectation::Formula:
            text += "по расчету ";
            if (!basis.empty()) text += basis + " = ";
            break;
    }
    return text + expected;
}

std::string AmountsText(const std::string& sentence, double found, double expected, Expectation how,
                        const std::string& basis) {
    return ValuesText(sentence, AmountText(found), AmountText(expected), how, basis);
}

void AppendAmounts(RQForm4ErrorCells& list, Finding::FORM4_TABLE_ID table,
                   Finding::RECORD_TYPE type, int row, int column, const std::string& cell,
                   const std::string& message, double found, double expected, bool fixable,
                   const std::string& cell2) {
    // Besides the usual fields, the finding keeps both amounts and whether the value can be fixed,
    // so that later code can use the numbers, not only the text.
    Finding finding = MakeFinding(table, type, row, column, cell, message, cell2);
    finding.Found = found;
    finding.Expected = expected;
    finding.Fixable = fixable;
    list.Append(std::move(finding));
}

}  // namespace tarvik::check
