// Numbers as text, independent of the process locale.
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace tarvik::numbers {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";
constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kRubleSign = "₽";
// Currency marks pasted after a number; the ruble sign may also lead.
constexpr std::string_view kCurrencyAtEnd[] = {
    "руб.", "Руб.", "РУБ.", "руб", "Руб", "РУБ", "р.", "Р.", "р", "Р", "₽", "RUB", "Rub", "rub",
};

// The length of the blank that starts the text (an ASCII blank or one of
// the two no-break spaces), 0 if there is none.
std::size_t BlankAt(std::string_view text) {
    if (text.empty()) return 0;
    if (IsBlank(text[0])) return 1;
    if (text.starts_with(kNoBreakSpace)) return kNoBreakSpace.size();
    if (text.starts_with(kNarrowNoBreakSpace)) return kNarrowNoBreakSpace.size();
    return 0;
}

std::size_t BlankAtEnd(std::string_view text) {
    if (text.empty()) return 0;
    if (IsBlank(text.back())) return 1;
    if (text.ends_with(kNoBreakSpace)) return kNoBreakSpace.size();
    if (text.ends_with(kNarrowNoBreakSpace)) return kNarrowNoBreakSpace.size();
    return 0;
}

std::string_view TrimBlanks(std::string_view text) {
    while (std::size_t n = BlankAt(text)) text.remove_prefix(n);
    while (std::size_t n = BlankAtEnd(text)) text.remove_suffix(n);
    return text;
}

// Drops one currency mark with the blanks beside it.
std::string_view DropCurrency(std::string_view text) {
    if (text.starts_with(kRubleSign)) return TrimBlanks(text.substr(kRubleSign.size()));
    for (std::string_view mark : kCurrencyAtEnd)
        if (text.ends_with(mark)) return TrimBlanks(text.substr(0, text.size() - mark.size()));
    return text;
}

// What stands between the digit runs of an amount. The three spaces are one
// kind of grouping.
enum class Mark { kSpace, kApostrophe, kDot, kComma };

// The mark that starts the text and its length in bytes; length 0 if the
// text starts with anything else.
std::pair<Mark, std::size_t> MarkAt(std::string_view text) {
    switch (text[0]) {
        case ' ':
            return {Mark::kSpace, 1};
        case '\'':
            return {Mark::kApostrophe, 1};
        case '.':
            return {Mark::kDot, 1};
        case ',':
            return {Mark::kComma, 1};
        default:
            break;
    }
    if (text.starts_with(kNoBreakSpace)) return {Mark::kSpace, kNoBreakSpace.size()};
    if (text.starts_with(kNarrowNoBreakSpace)) return {Mark::kSpace, kNarrowNoBreakSpace.size()};
    return {Mark::kSpace, 0};
}

bool IsSeparator(Mark mark) {
    return mark == Mark::kDot || mark == Mark::kComma;
}

// "-1234.50" from AmountText in the Russian form.
std::string RussianForm(std::string_view fixed) {
    const bool negative = fixed.starts_with('-');
    if (negative) fixed.remove_prefix(1);
    if (fixed.empty() || fixed.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::string(negative ? "-" : "") + std::string(fixed);  // inf, nan
    const std::size_t dot = std::min(fixed.find('.'), fixed.size());
    std::string text;
    if (negative && fixed.find_first_of("123456789") != std::string_view::npos) text += '-';
    for (std::size_t i = 0; i < dot; ++i) {
        if (i > 0 && (dot - i) % 3 == 0) text += kNarrowNoBreakSpace;
        text += fixed[i];
    }
    if (dot < fixed.size()) {
        text += ',';
        text += fixed.substr(dot + 1);
    }
    return text;
}

}  // namespace

int ReadInt(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // clamped below
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ReadAmount(std::string_view text) {
    text = SkipBlanks(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t numberStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    bool digits = i > numberStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits = digits || i > fraction;
    }
    if (!digits) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        const std::size_t exponent = k;
        while (k < text.size() && IsDigit(text[k])) ++k;
        if (k > exponent) i = k;
    }
    // Up to 15 significant digits without an exponent: the digits as an
    // exact integer divided by an exact power of ten is the correctly
    // rounded value, the same that from_chars gives.
    {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::int64_t mantissa = 0;
        int digits = 0, decimals = 0;
        bool fraction = false, simple = true;
        for (std::size_t k = numberStart; k < i && simple; ++k) {
            const char c = text[k];
            if (c == '.') {
                fraction = true;
            } else if (IsDigit(c)) {
                mantissa = mantissa * 10 + (c - '0');
                if (mantissa != 0) ++digits;
                if (fraction) ++decimals;
                simple = digits <= 15 && decimals <= 15;
            } else {
                simple = false;  // an exponent
            }
        }
        if (simple) {
            const double value = static_cast<double>(mantissa) / kPow10[decimals];
            return text[0] == '-' ? -value : value;
        }
    }
    // from_chars takes no leading '+'.
    const std::size_t from = text[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + from, text.data() + i, value);
    if (result.ec != std::errc()) return 0.0;
    return value;
}

std::string IntText(int value, int width) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

std::string AmountText(double value, int places) {
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

std::optional<TypedAmount> ReadTypedAmount(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return TypedAmount{};
    text = DropCurrency(text);
    bool negative = false;
    if (text.starts_with('-') || text.starts_with(kMinusSign)) {
        negative = true;
        text.remove_prefix(text[0] == '-' ? 1 : kMinusSign.size());
    }

    // Runs of digits with one mark between each two.
    std::vector<std::string_view> runs;
    std::vector<Mark> marks;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (IsDigit(text[i])) {
            ++i;
            continue;
        }
        const auto [mark, length] = MarkAt(text.substr(i));
        if (length == 0) return std::nullopt;
        runs.push_back(text.substr(start, i - start));
        marks.push_back(mark);
        i += length;
        start = i;
    }
    runs.push_back(text.substr(start));

    // The decimal separator: the last dot or comma when both occur, the only
    // one when a single one does. It must be the last mark; the marks before
    // it group thousands, all of one kind, below.
    const auto dots = std::count(marks.begin(), marks.end(), Mark::kDot);
    const auto commas = std::count(marks.begin(), marks.end(), Mark::kComma);
    bool decimal = false;
    if ((dots > 0 && commas > 0) || dots + commas == 1) {
        if (!IsSeparator(marks.back())) return std::nullopt;
        decimal = true;
    }

    // The grouping marks, all of one kind, between groups of three digits.
    const std::size_t groupings = marks.size() - (decimal ? 1 : 0);
    std::string digits;
    for (std::size_t k = 0; k <= groupings; ++k) {
        if (k > 0 && marks[k - 1] != marks[0]) return std::nullopt;
        const std::size_t size = runs[k].size();
        if (groupings > 0 && (k == 0 ? size == 0 || size > 3 : size != 3)) return std::nullopt;
        digits += runs[k];
    }
    if (digits.empty() && !decimal) return std::nullopt;
    if (decimal && runs.back().empty()) return std::nullopt;

    TypedAmount amount;
    const std::size_t first = digits.find_first_not_of('0');
    amount.normal = first == std::string::npos ? "0" : digits.substr(first);
    if (decimal) {
        amount.normal += '.';
        amount.normal += runs.back();
    }
    const bool zero = amount.normal.find_first_of("123456789") == std::string::npos;
    if (negative && !zero) amount.normal.insert(0, 1, '-');

    const char* end = amount.normal.data() + amount.normal.size();
    const auto result = std::from_chars(amount.normal.data(), end, amount.value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no amount.
        if (!amount.normal.starts_with("0.") && !amount.normal.starts_with("-0."))
            return std::nullopt;
        amount.value = negative ? -0.0 : 0.0;
    } else if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return amount;
}

std::string RussianAmountText(double value, int places) {
    return RussianForm(AmountText(value, places));
}

std::string RussianAmountText(const TypedAmount& amount, int places) {
    if (amount.IsEmpty()) return {};
    std::string fixed = amount.normal;
    const std::size_t dot = fixed.find('.');
    const int typed = dot == std::string::npos ? 0 : static_cast<int>(fixed.size() - dot - 1);
    if (typed < places) {
        if (dot == std::string::npos) fixed += '.';
        fixed.append(static_cast<std::size_t>(places - typed), '0');
    }
    return RussianForm(fixed);
}

}  // namespace tarvik::numbers
