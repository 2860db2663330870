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

}  // namespace tarvik::testsupport
