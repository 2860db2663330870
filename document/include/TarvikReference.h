// What the report library tells about itself for the program's help and
// its About box: the rules of the format-logical control, and the version
// of the exchange format it writes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "TarvikDocument.h"

// One rule of the control: the table whose cells it colours, whether it
// gives an error or a warning, the cells it names and what it demands.
struct TARVIK_DOCUMENT_API RQCheckRule {
    RQErrorCellDescription::FORM4_TABLE_ID Table;
    RQErrorCellDescription::RECORD_TYPE Type;
    // The ids of the cells a finding of the rule names, parted by spaces,
    // the first one first; "#" stands for the number of a row of a table
    // with numbered rows ("REG_NUM_P_#", "NUM#").
    const char* Cells;
    // What the rule demands, in Russian.
    const char* Text;
};

// Every rule of the control (CheckRequiredField and CheckReportCalculate),
// in the order the control applies them.
TARVIK_DOCUMENT_API std::span<const RQCheckRule> CheckRuleList();

// Whether a cell id is one the rule names ("#" matching the digits of a
// row number).
TARVIK_DOCUMENT_API bool CheckRuleNamesCell(const RQCheckRule& rule, const char* cell);

// The version of the exchange format the library writes ("0.93"), as the
// files carry it in their processing instruction F4FORM.
TARVIK_DOCUMENT_API const char* ExchangeFormatVersion();

// A UTF-8 text made safe for the HTML of the program's pages, the print
// form and the protocol: as the text of an element and as an attribute
// value in either quotes ('&', '<', '>', '"' and '\'' escaped).
TARVIK_DOCUMENT_API std::string HtmlText(std::string_view text);
