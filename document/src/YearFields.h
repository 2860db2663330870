// The fields of a report that count from the start of the year or stand
// for it, by their cell names: what the next quarter's report takes over
// and what a correction of a quarter moves in the later reports.
#pragma once

#include <initializer_list>
#include <utility>

#include "TarvikDocument.h"

namespace tarvik::year {

template <class R, class T>
using Fields = std::initializer_list<std::pair<const char*, T R::*>>;

// "всего с начала расчетного периода" of the SKE rows, and the non-taxable
// sums and expenses, which the form counts from the start of the year as
// line 2 of table 1 and table 3 do.
inline constexpr Fields<RQForm4TableSKE, double> kSKERunning = {
    {"FOT", &RQForm4TableSKE::FOT},
    {"FOTINV", &RQForm4TableSKE::FOTINV},
    {"NC", &RQForm4TableSKE::NC},
    {"RECKON", &RQForm4TableSKE::RECKON},
};

// Table 2 within the year: the lines "на начало расчетного периода" stay,
// those of a reorganised insurer (1.1 and 14.1) among them.
inline constexpr Fields<RQForm4Table7, double> kYearOpening = {
    {"T7R1C1", &RQForm4Table7::T7R1C1},   {"T7R41C1", &RQForm4Table7::T7R41C1},
    {"T7R19C1", &RQForm4Table7::T7R19C1}, {"T7R40C1", &RQForm4Table7::T7R40C1},
    {"T7R42C1", &RQForm4Table7::T7R42C1},
};
// Table 2's column 3 counts from the start of the year: the results of
// inspections (3), expenses not accepted (4), contributions for past
// periods (5), money received from the Fund (6), refunds (7) and debt
// written off (17). The user adds the quarter's amounts to them.
inline constexpr Fields<RQForm4Table7, double> kYearToDate = {
    {"T7R9C1", &RQForm4Table7::T7R9C1},     {"T7R13C1", &RQForm4Table7::T7R13C1},
    {"T7R11C1", &RQForm4Table7::T7R11C1},   {"T7R16C1", &RQForm4Table7::T7R16C1},
    {"T7R17C61", &RQForm4Table7::T7R17C61}, {"T7R38C1", &RQForm4Table7::T7R38C1},
};

// Table 3: everything from the start of the year, counts and amounts.
inline constexpr Fields<RQForm4Table8, int> kTable8Counts = {
    {"T6R3C1", &RQForm4Table8::T6R3C1},   {"T6R13C1", &RQForm4Table8::T6R13C1},
    {"T6R4C1", &RQForm4Table8::T6R4C1},   {"T6R8C1", &RQForm4Table8::T6R8C1},
    {"T6R14C1", &RQForm4Table8::T6R14C1}, {"T6R9C1", &RQForm4Table8::T6R9C1},
    {"T6R5C1", &RQForm4Table8::T6R5C1},   {"T6R6C1", &RQForm4Table8::T6R6C1},
};
inline constexpr Fields<RQForm4Table8, double> kTable8Amounts = {
    {"T6R3C2", &RQForm4Table8::T6R3C2},   {"T6R13C2", &RQForm4Table8::T6R13C2},
    {"T6R4C2", &RQForm4Table8::T6R4C2},   {"T6R8C2", &RQForm4Table8::T6R8C2},
    {"T6R14C2", &RQForm4Table8::T6R14C2}, {"T6R9C2", &RQForm4Table8::T6R9C2},
    {"T6R5C2", &RQForm4Table8::T6R5C2},   {"T6R6C2", &RQForm4Table8::T6R6C2},
    {"T6R10C2", &RQForm4Table8::T6R10C2}, {"T6R11C2", &RQForm4Table8::T6R11C2},
};
inline constexpr Fields<RQForm4Table9, int> kTable9 = {
    {"M1", &RQForm4Table9::M1},
    {"M2", &RQForm4Table9::M2},
    {"M3", &RQForm4Table9::M3},
    {"M5", &RQForm4Table9::M5},
};
inline constexpr Fields<RQForm4Table10, int> kTable10 = {
    {"ATT_C1", &RQForm4Table10::ATT_C1},   {"ATT_C2", &RQForm4Table10::ATT_C2},
    {"ATT_CL3", &RQForm4Table10::ATT_CL3}, {"ATT_CL4", &RQForm4Table10::ATT_CL4},
    {"MED_C1", &RQForm4Table10::MED_C1},   {"MED_C2", &RQForm4Table10::MED_C2},
};

}  // namespace tarvik::year
