// Check digits of ИНН, ОГРН and ОГРНИП.
#include "Identifiers.h"

#include <cstddef>
#include <initializer_list>

namespace tarvik::check {

namespace {

int Digit(char c) {
    return c - '0';
}

// The weighted sum of the leading digits mod 11 mod 10, as one digit.
char WeightedDigit(std::string_view digits, std::initializer_list<int> weights) {
    int sum = 0;
    std::size_t i = 0;
    for (const int weight : weights) sum += weight * Digit(digits[i++]);
    return static_cast<char>('0' + sum % 11 % 10);
}

// The leading digits taken as a number, mod the divisor, mod 10, as one
// digit; computed digit by digit so that no number overflows.
char RemainderDigit(std::string_view digits, int divisor) {
    int remainder = 0;
    for (const char c : digits) remainder = (remainder * 10 + Digit(c)) % divisor;
    return static_cast<char>('0' + remainder % 10);
}

}  // namespace

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string_view InnAsWritten(std::string_view inn) {
    if (inn.size() == 12 && inn.substr(0, 2) == "00") inn.remove_prefix(2);
    return inn;
}

InnKind KindOfInn(std::string_view inn) {
    inn = InnAsWritten(inn);
    if (!AllDigits(inn)) return InnKind::Invalid;
    if (inn.size() == 10) return InnKind::Organisation;
    return inn.size() == 12 ? InnKind::Entrepreneur : InnKind::Invalid;
}

std::string InnCheckDigits(std::string_view inn) {
    if (!AllDigits(inn)) return {};
    if (inn.size() == 10) return {WeightedDigit(inn, {2, 4, 10, 3, 5, 9, 4, 6, 8})};
    if (inn.size() != 12) return {};
    const char eleventh = WeightedDigit(inn, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    std::string first11(inn.substr(0, 10));
    first11 += eleventh;
    return {eleventh, WeightedDigit(first11, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8})};
}

std::string OgrnCheckDigit(std::string_view ogrn) {
    if (!AllDigits(ogrn)) return {};
    if (ogrn.size() == 13) return {RemainderDigit(ogrn.substr(0, 12), 11)};
    if (ogrn.size() == 15) return {RemainderDigit(ogrn.substr(0, 14), 13)};
    return {};
}

}  // namespace tarvik::check
