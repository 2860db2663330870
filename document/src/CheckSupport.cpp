// Helpers shared by the calculations and the rules of the control.
#include "CheckSupport.h"

#include <cmath>
#include <utility>

namespace tarvik::check {

namespace {

// A byte that continues a UTF-8 sequence (10xxxxxx).
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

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
    if (date <= 0) return false;
    return localtime_r(&date, &out) != nullptr;
}

std::string RowCellId(std::string_view prefix, int n) {
    std::string id(prefix);
    id += '_';
    id += std::to_string(n);
    return id;
}

namespace {

// The digits of a non-negative whole number with groups of three parted by
// a no-break space.
std::string GroupedDigits(unsigned long long value) {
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
    if (std::isnan(value)) return 0;
    const double scaled = std::round(value * 100);
    constexpr double kLimit = 9.2e18;
    if (scaled >= kLimit) return static_cast<long long>(kLimit);
    if (scaled <= -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(scaled);
}

}  // namespace

std::string AmountText(double amount) {
    const long long cents = Hundredths(amount);
    const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                                   : static_cast<unsigned long long>(cents);
    std::string text = cents < 0 ? "-" : "";
    text += GroupedDigits(magnitude / 100);
    text += ',';
    const unsigned long long kopecks = magnitude % 100;
    text += static_cast<char>('0' + kopecks / 10);
    text += static_cast<char>('0' + kopecks % 10);
    return text;
}

std::string RateText(double rate) {
    const long long hundredths = Hundredths(rate);
    const unsigned long long magnitude = hundredths < 0
                                             ? 0ULL - static_cast<unsigned long long>(hundredths)
                                             : static_cast<unsigned long long>(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    const unsigned long long fraction = magnitude % 100;
    if (fraction != 0) {
        text += ',';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

Finding MakeFinding(Finding::FORM4_TABLE_ID table, Finding::RECORD_TYPE type, int row, int column,
                    const std::string& cell, const std::string& message, const std::string& cell2,
                    const std::string& cell3) {
    Finding finding;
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
    Finding finding = MakeFinding(table, type, row, column, cell, message, cell2, cell3);
    finding.MissingField = true;
    list.Append(std::move(finding));
}

std::string ValuesText(const std::string& sentence, const std::string& found,
                       const std::string& expected, Expectation how, const std::string& basis) {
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
    Finding finding = MakeFinding(table, type, row, column, cell, message, cell2);
    finding.Found = found;
    finding.Expected = expected;
    finding.Fixable = fixable;
    list.Append(std::move(finding));
}

}  // namespace tarvik::check
