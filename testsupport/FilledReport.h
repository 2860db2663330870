// Reports filled for tests and benchmarks.
#pragma once

#include "TarvikDocument.h"

namespace tarvik::testsupport {

// Every field of the exchange file filled, with texts that need escaping,
// three pay orders, two rows of table 1.1 and two SKE rows. The record is
// expected empty.
void FillFullReport(RQForm4& form);

// A report as it is printed: title, tables 1 to 5, two pay orders, then
// table11Rows rows of table 1.1 and skeRows SKE rows (each with an OKVED,
// so that every SKE row lands on the landscape pages).
void FillPrintReport(RQForm4& form, int skeRows, int table11Rows = 0);

// The widest report the exchange format allows, for checking that nothing
// is cut off: every text at its longest (words of Cyrillic letters, so that
// it may wrap), every count with all its digits, and every amount, the
// computed ones included, as a negative number with fourteen digits before
// the point and two after it. The amounts are all different, so that each
// can be looked for on its own, and each is exact in a double (the cents
// are 25 or 75). table11Rows rows of table 1.1, skeRows SKE rows; no
// payment orders beyond the nine lines of table 2.
void FillMaximumReport(RQForm4& form, int table11Rows, int skeRows);

// The longest text of a field: words of Cyrillic letters, length
// characters in all.
std::string LongestText(std::size_t length);

}  // namespace tarvik::testsupport
