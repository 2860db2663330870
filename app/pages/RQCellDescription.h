// CellDescription: the constant description of one cell of a form page that
// drives the page's checks. Each page view keeps its lists of them as
// constant data.
#pragma once

#include "TarvikDocument.h"

struct CellDescription {
    RQErrorCellDescription::FORM4_TABLE_ID TableId;  // the table findings name
    int Row;                                         // row reported in findings; 0 for none
    int Column;                                      // column reported in findings; 0 for none
    // Element id, or the id prefix of a numbered row ("<Id>_<row>"); at
    // most 19 characters.
    const char* Id;
    RQTarvikDocument::CELL_DATA_TYPE Kind;
    // Filled only for total cells; at most 99 characters.
    const char* Description;
};
