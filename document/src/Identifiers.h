// Check digits of the identifiers on the title page: the taxpayer number
// (ИНН) and the state registration numbers (ОГРН, ОГРНИП), by the
// published algorithms.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::check {

// True when the text is not empty and holds only the digits 0 to 9.
bool AllDigits(std::string_view text);

// The check digits a number of digits must end with: the last one of a
// 10-digit ИНН, the last two of a 12-digit ИНН, the last one of a 13-digit
// ОГРН or of a 15-digit ОГРНИП. Empty for any other text.
std::string InnCheckDigits(std::string_view inn);
std::string OgrnCheckDigit(std::string_view ogrn);

}  // namespace tarvik::check
