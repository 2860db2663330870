// Numbers as text the way the C runtime reads and writes them in the C
// locale, whatever the process locale: the lenient readings of atoi and
// atof and the "%d" and "%.Nf" forms. Shared by the report library and the
// page views. Beside them, the strict reading of an amount as a person
// types or pastes it, and the form in which Russian accountants write one;
// the page script resources/amounts.js keeps the same rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::numbers {

// atoi semantics: leading blanks skipped, optional sign, the digits up to
// the first other character; 0 without digits. Clamped to the int range.
int ReadInt(std::string_view text);

// atof semantics with a decimal point: leading blanks skipped, optional
// sign, the longest decimal number prefix (with fraction and exponent);
// 0.0 without one. A number beyond the range of double reads as 0.0.
double ReadAmount(std::string_view text);

// "%d", "%02d", "%03d" of an integer.
std::string IntText(int value, int width = 0);
// Fixed point with exactly `places` decimals and "." ("%.2f").
std::string AmountText(double value, int places);

// An amount read from a person's text.
struct TypedAmount {
    double value = 0.0;  // 0.0 for an empty text
    // The amount as the C locale writes it, with the decimals as typed and
    // no grouping: "-1000.50", "0.5", "12"; empty for an empty text.
    std::string normal;

    bool IsEmpty() const { return normal.empty(); }
};

// The strict reading of an amount typed or pasted by a person, in UTF-8.
// Blanks at both ends are ignored, and so is one currency mark: "руб.",
// "руб", "р.", "р", "RUB" (also capitalised) at the end, or "₽" at the end
// or the start. Then an optional minus ("-" or U+2212), the integer part
// and an optional decimal separator, "," or ".", with at least one digit
// after it (",5" is 0.5, "5," is refused).
// Grouping of the integer part: a space, a no-break space (U+00A0, U+202F)
// or an apostrophe between groups of three digits, the first group of one
// to three; a dot or a comma groups when it occurs more than once
// ("1.000.000"), or when the other of the two follows as the decimal
// separator ("1.000,50", "1,000.50"). A single dot or comma with nothing
// else is always the decimal separator: "1.000" and "1,000" are 1. A person
// here writes thousands with spaces, and the dot of the numeric keypad
// means a decimal point; when the cell is left, the amount is shown again
// in the Russian form ("1,000"), so a reading that was not meant shows.
// One number uses one kind of grouping (the three spaces count as one).
// Empty text, or blanks only, is an empty amount (value 0). Anything else
// ("1,5,5", "12.5.1", "1 00,5", "12a", "руб.", a value beyond double) is
// no amount: std::nullopt, never a prefix.
std::optional<TypedAmount> ReadTypedAmount(std::string_view text);

// An amount as Russian accountants write it: a decimal comma, a narrow
// no-break space (U+202F) between groups of three digits, "-" before a
// negative amount: "2 600 000,00", "-0,50". The digits are exactly those of
// AmountText(value, places), so the amount shown is the amount saved; an
// amount that rounds to zero is shown without a minus.
std::string RussianAmountText(double value, int places);
// The typed amount in the same form with at least `places` decimals: the
// decimals typed are kept, never rounded away ("1.005" with 2 places is
// "1,005"), and the text is exact where a double is not
// ("99999999999999.99"). Empty for an empty amount.
std::string RussianAmountText(const TypedAmount& amount, int places);
}  // namespace tarvik::numbers
