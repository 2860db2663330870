// Check digits of the identifiers on the title page: the taxpayer number
// (ИНН) and the state registration numbers (ОГРН, ОГРНИП), by the
// published algorithms.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::check {

// True when the text is not empty and holds only the digits 0 to 9.
bool AllDigits(std::string_view text);

// The taxpayer number as written, without the two leading zeros with which
// the exchange file holds an organisation's 10 digits in 12 places
// ("007708123450" gives "7708123450"); any other text as it is.
std::string_view InnAsWritten(std::string_view inn);

// What the taxpayer number as written is: an organisation's (10 digits), an
// entrepreneur's (12 digits), or neither (any other text).
enum class InnKind { Invalid, Organisation, Entrepreneur };
InnKind KindOfInn(std::string_view inn);

// The check digits a number of digits must end with: the last one of a
// 10-digit ИНН, the last two of a 12-digit ИНН, the last one of a 13-digit
// ОГРН or of a 15-digit ОГРНИП. Empty for any other text.
std::string InnCheckDigits(std::string_view inn);
std::string OgrnCheckDigit(std::string_view ogrn);

}  // namespace tarvik::check
