// CellDescription: one cell of a form page as the page view checks it.
// Every page view keeps constant lists of them; the checks walk a list in
// order and report a finding with the cell's table, row and column.
#pragma once

#include "TarvikDocument.h"

struct CellDescription {
    RQErrorCellDescription::FORM4_TABLE_ID TableId;
    int Row;         // row of the printed table reported in findings, 0: none
    int Column;      // column of the printed table reported in findings, 0: none
    const char* Id;  // element id, or id prefix of a numbered row
    RQTarvikDocument::CELL_DATA_TYPE Kind;
    const char* Description;  // filled only for total cells
};

// The kinds of cell by what they hold, as the page views' tables name them.
namespace CellKind {
// Text without digits and symbols ("StrongString").
inline constexpr auto Text = RQTarvikDocument::CELL_TYPE_STRONG_STRING;
// A whole number of digits only ("DWORD").
inline constexpr auto Integer = RQTarvikDocument::CELL_TYPE_DWORD;
// An amount ("float").
inline constexpr auto Decimal = RQTarvikDocument::CELL_TYPE_FLOAT;
// A day, month or year of a date: typed as digits, checked with its date.
inline constexpr auto DatePart = RQTarvikDocument::CELL_TYPE_INT;
}  // namespace CellKind

// One entry of a page view's table of cells: every view declares its
// tables as std::array<CellDescription, N> static members made of these.
constexpr CellDescription Cell(RQErrorCellDescription::FORM4_TABLE_ID table, int row, int column,
                               const char* id, RQTarvikDocument::CELL_DATA_TYPE kind,
                               const char* description = "") {
    return {table, row, column, id, kind, description};
}
