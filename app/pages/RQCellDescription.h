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
