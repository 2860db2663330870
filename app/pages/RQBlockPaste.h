// RQBlockPaste: where the values of a block pasted from a spreadsheet go,
// free of any GUI. A block is text with cells by tabs and rows by line
// breaks (what spreadsheets and browser tables put on the clipboard). A page
// fills it in its own order:
//  - in page order: the block's rows one after another into the cells
//    where something can be typed, from the cell pasted into on;
//  - on a grid: block row r, column c into the cell the page names for it
//    (table 1: the three months of a row across, its columns down);
//  - into the rows of a long table: block row r into the table's row
//    start + r (rows added as needed), its cells into the row's fields
//    from the one pasted into on, the calculated ones skipped.
// Every value passes the rule typing uses (TarvikTableImport.h) before
// anything changes: a plan with one refused value is refused whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TarvikTableImport.h"

// A cell a block may fill, as the page gives it: its id, cppType, length
// limit and the name a screen reader says for it.
struct RQPasteCell {
    std::string id;
    std::string type;
    int max = 0;
    std::string name;
};

// One value of the block and its cell.
struct RQBlockValue {
    std::string id;
    int row = 0;        // a long table's row (1-based); 0 elsewhere
    std::string field;  // a long table's field (the cell id without the row)
    std::string shown;  // the text the cell gets; empty clears it
};

struct RQBlockPlan {
    // As the question names the table: "таблицу СКЕ".
    std::string table;
    int blockRows = 0;
    // Rows a long table gets at its end.
    int newRows = 0;
    std::vector<RQBlockValue> values;
    // Each refused value: "<where>: «<text>» — <reason>".
    std::vector<std::string> refused;
};

using RQBlockRows = std::vector<std::vector<std::string>>;

// The rows of a pasted text, each without its empty cells at the end (a
// spreadsheet row copied often ends in a tab).
RQBlockRows BlockRows(std::string_view text);

// The cells of the page's paste notice (JSON); empty when it is no list.
std::vector<RQPasteCell> ReadPasteCells(const std::string& json);

// The rule of a page cell's values, by its cppType and length limit.
RQImportColumn CellRule(const RQPasteCell& cell);

RQBlockPlan PlanInPageOrder(const RQBlockRows& block, const std::vector<RQPasteCell>& cells,
                            std::string table);

// cellAt(r, c): the cell for block row r, column c, or null when there is
// none.
RQBlockPlan PlanOnGrid(const RQBlockRows& block,
                       const std::function<const RQPasteCell*(int r, int c)>& cellAt,
                       std::string table);

// A long table of the import tables: the block from row startRow (1-based)
// and the field startField on; editable(field) tells whether a field can be
// typed into; the table has rowCount rows and may have maxRows. name is the
// table's name in the findings' words ("Таблица СКЕ").
struct RQTableRowsTarget {
    RQImportTable table = RQImportTable::SKE;
    std::string name;
    std::string question;  // "таблицу СКЕ"
    int startRow = 1;
    std::string startField;
    std::function<bool(const std::string& field)> editable;
    int rowCount = 0;
    int maxRows = 0;
};
RQBlockPlan PlanTableRows(const RQBlockRows& block, const RQTableRowsTarget& target);

// The payment order lines of table 2 (cells DT_DAY_n, DT_MONTH_n,
// DT_YEAR_n, NUMn, PO_SUMn): block row r into line startLine + r, its cells
// into the date, number and sum from startField ("DT", "NUM" or "PO_SUM")
// on; a date fills the three cells of its line's date.
RQBlockPlan PlanPayOrders(const RQBlockRows& block, int startLine, const std::string& startField,
                          int lines);

// The rows a CSV import takes, into a long table from row firstRow on
// (rows added after its rowCount as needed); the cells left empty in the
// file stay as they are.
RQBlockPlan PlanImport(RQImportTable table, const RQImportResult& result, int firstRow,
                       int rowCount, std::string question);

// "Вставить 120 строк в таблицу СКЕ?"
std::string PasteQuestion(const RQBlockPlan& plan);
// The message of a refused block: nothing changed, each refused value on
// its line (the first 20, then how many more).
std::string RefusedBlockText(const RQBlockPlan& plan);
