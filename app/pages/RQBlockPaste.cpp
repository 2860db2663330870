/*
 * Turns a block pasted as tab-separated rows into a plan of cell values without touching any page.
 * BlockRows splits and trims the text. Each Plan function then maps block cells to target cells:
 * in page order, through a grid callback, into a long table's rows and fields, into the payment
 * order lines, or from a CSV import's rows. All of them except PlanImport pass each text through
 * Place, which runs ReadValue with the cell's rule and adds either a value or a readable refusal.
 * PasteQuestion and RefusedBlockText word the question or the refusal from the finished plan.
 */
#include "RQBlockPaste.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// "<where>: «<text>» — <reason>"
std::string RefusedText(const std::string& where, const std::string& text,
                        const std::string& reason) {
    return where + ": «" + text + "» — " + reason;
}

// The cell's value by the cell's rule, into the plan or its refusals.
void Place(RQBlockPlan& plan, RQBlockValue value, const RQImportColumn& rule,
           const std::string& where, const std::string& text) {
    // A refusal quotes the pasted text as it was, while an accepted value takes read.Shown, the
    // text ReadValue gives back for the cell.
    RQImportValue read = ReadValue(rule, text);
    if (read.Refused()) {
        plan.refused.push_back(RefusedText(where, text, read.Reason));
        return;
    }
    // value arrives by value with its id, row and field already set by the caller, so only the
    // shown text is filled in here.
    value.shown = std::move(read.Shown);
    plan.values.push_back(std::move(value));
}

// Callers call this only for non-empty text, so empty cells past the last target (from uneven
// rows) are dropped without a refusal.
void NoCell(RQBlockPlan& plan, const std::string& text) {
    plan.refused.push_back(
        RefusedText("за краем таблицы", text, "для значения нет ячейки, в которую можно вставить"));
}

std::string CellPlace(const RQPasteCell& cell) {
    // The refusal names the cell by the name the page gave it, and by its id when that name is
    // empty.
    return cell.name.empty() ? cell.id : cell.name;
}

// "строку", "строки", "строк" after the number.
const char* RowsWord(int n) {
    // Picks the form by the last two digits: 11 to 14 take "строк" whatever the last digit, so 21
    // gives "строку", 3 gives "строки" and 112 gives "строк".
    const int tens = n % 100, ones = n % 10;
    if (tens >= 11 && tens <= 14) return "строк";
    if (ones == 1) return "строку";
    if (ones >= 2 && ones <= 4) return "строки";
    return "строк";
}

}  // namespace

RQBlockRows BlockRows(std::string_view text) {
    RQBlockRows rows = ReadDelimitedText(text, '\t');
    // Only trailing cells that are empty or all spaces go, so inner empty cells keep their column;
    // a row of blanks becomes empty but still counts as a block row.
    for (auto& row : rows)
        while (!row.empty() && row.back().find_first_not_of(" ") == std::string::npos)
            row.pop_back();
    return rows;
}

std::vector<RQPasteCell> ReadPasteCells(const std::string& json) {
    // Exceptions are off, so malformed JSON yields a discarded value that is not an array, and the
    // result is an empty list.
    const auto list = nlohmann::json::parse(json, nullptr, false);
    std::vector<RQPasteCell> cells;
    if (!list.is_array()) return cells;
    for (const auto& item : list) {
        // Items that are not objects, and items without an id, are skipped; the remaining cells
        // keep the page's order.
        if (!item.is_object()) continue;
        RQPasteCell cell;
        cell.id = item.value("id", std::string());
        cell.type = item.value("type", std::string());
        cell.max = item.value("max", 0);
        cell.name = item.value("name", std::string());
        if (!cell.id.empty()) cells.push_back(std::move(cell));
    }
    return cells;
}

RQImportColumn CellRule(const RQPasteCell& cell) {
    RQImportColumn rule;
    rule.CellId = cell.id;
    rule.Width = cell.max;
    // Any other type, including a missing one, falls back to Text.
    if (cell.type == "float")
        rule.Rule = RQValueRule::Amount;
    else if (cell.type == "DWORD")
        rule.Rule = RQValueRule::Digits;
    else if (cell.type == "int")
        rule.Rule = RQValueRule::Whole;
    else
        rule.Rule = RQValueRule::Text;
    // Digits without a positive limit get a width of 20; the other rules keep the 0 that a missing
    // max gives.
    if (rule.Rule == RQValueRule::Digits && rule.Width <= 0) rule.Width = 20;
    return rule;
}

RQBlockPlan PlanInPageOrder(const RQBlockRows& block, const std::vector<RQPasteCell>& cells,
                            std::string table) {
    RQBlockPlan plan;
    plan.table = std::move(table);
    plan.blockRows = static_cast<int>(block.size());
    // next is one cursor over the page cells across all rows, and each block cell consumes a cell
    // even when empty. For example, a 2×3 block with five cells fills cells 0 to 4, and the sixth
    // text is refused if it is not empty.
    std::size_t next = 0;
    for (const auto& row : block)
        for (const std::string& text : row) {
            if (next >= cells.size()) {
                if (!text.empty()) NoCell(plan, text);
                continue;
            }
            const RQPasteCell& cell = cells[next++];
            Place(plan, {cell.id, 0, {}, {}}, CellRule(cell), CellPlace(cell), text);
        }
    return plan;
}

RQBlockPlan PlanOnGrid(const RQBlockRows& block,
                       const std::function<const RQPasteCell*(int r, int c)>& cellAt,
                       std::string table) {
    RQBlockPlan plan;
    plan.table = std::move(table);
    plan.blockRows = static_cast<int>(block.size());
    for (std::size_t r = 0; r < block.size(); ++r)
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const std::string& text = block[r][c];
            // cellAt receives the block's own row and column; a null answer for non-empty text
            // becomes a refusal.
            const RQPasteCell* cell = cellAt(static_cast<int>(r), static_cast<int>(c));
            if (!cell) {
                if (!text.empty()) NoCell(plan, text);
                continue;
            }
            Place(plan, {cell->id, 0, {}, {}}, CellRule(*cell), CellPlace(*cell), text);
        }
    return plan;
}

RQBlockPlan PlanTableRows(const RQBlockRows& block, const RQTableRowsTarget& target) {
    RQBlockPlan plan;
    plan.table = target.question;
    plan.blockRows = static_cast<int>(block.size());
    const auto& columns = ImportColumns(target.table);
    // The fields a row of the block fills, from the one pasted into on.
    std::vector<const RQImportColumn*> fields;
    // started turns on at the first column whose id is startField and stays on. The start field
    // itself is always taken; later fields are taken when editable is empty or accepts them. If no
    // column matches, fields stays empty and every non-empty cell is refused.
    bool started = false;
    for (const RQImportColumn& column : columns) {
        started = started || column.CellId == target.startField;
        if (started && (column.CellId == target.startField || !target.editable ||
                        target.editable(column.CellId)))
            fields.push_back(&column);
    }
    // For example, startRow 5 with 3 block rows gives lastRow 7. A maxRows of 0 sets no limit;
    // going over it returns a plan with this single refusal and no values.
    const int lastRow = target.startRow + plan.blockRows - 1;
    if (target.maxRows > 0 && lastRow > target.maxRows) {
        plan.refused.push_back("в таблице может быть не больше " + std::to_string(target.maxRows) +
                               " строк, а блок доходит до строки " + std::to_string(lastRow));
        return plan;
    }
    // Rows past the table's end: rowCount 6 with lastRow 7 gives 1, and a block inside the table
    // gives 0.
    plan.newRows = std::max(0, lastRow - target.rowCount);
    for (std::size_t r = 0; r < block.size(); ++r) {
        const int row = target.startRow + static_cast<int>(r);
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const std::string& text = block[r][c];
            if (c >= fields.size()) {
                if (!text.empty()) NoCell(plan, text);
                continue;
            }
            const RQImportColumn& column = *fields[c];
            // The cell id is field, underscore and row, for example the field at row 7 becomes
            // "<field>_7"; the refusal place names the table, the row and the column.
            Place(plan, {column.CellId + "_" + std::to_string(row), row, column.CellId, {}}, column,
                  target.name + ", строка " + std::to_string(row) + ", " + ImportColumnText(column),
                  text);
        }
    }
    return plan;
}

RQBlockPlan PlanPayOrders(const RQBlockRows& block, int startLine, const std::string& startField,
                          int lines) {
    RQBlockPlan plan;
    plan.table = "платежные поручения";
    plan.blockRows = static_cast<int>(block.size());
    const auto& columns = ImportColumns(RQImportTable::PayOrders);
    // first is startField's index; when the field is not found it equals columns.size(), so every
    // non-empty cell is refused.
    std::size_t first = 0;
    while (first < columns.size() && columns[first].CellId != startField) ++first;
    for (std::size_t r = 0; r < block.size(); ++r) {
        const int line = startLine + static_cast<int>(r);
        const std::string n = std::to_string(line);
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const std::string& text = block[r][c];
            // Lines beyond the form's line count, and columns past the last one, have no cell.
            if (line > lines || first + c >= columns.size()) {
                if (!text.empty()) NoCell(plan, text);
                continue;
            }
            const RQImportColumn& column = columns[first + c];
            const std::string where =
                "Таблица 2, строка 16, платежное поручение " + n + ", " + column.Caption;
            if (column.CellId != "DT") {
                // Columns other than the date take the line number without a separator, for
                // example "NUM3".
                Place(plan, {column.CellId + n, 0, {}, {}}, column, where, text);
                continue;
            }
            // If Place refused the date, nothing was pushed, so the month and year cells are not
            // added either.
            const std::size_t before = plan.values.size();
            Place(plan, {"DT_DAY_" + n, 0, {}, {}}, column, where, text);
            if (plan.values.size() == before) continue;
            // "ДД.ММ.ГГГГ" into its three cells; an empty date empties them.
            const std::string date = plan.values.back().shown;
            // An accepted "01.02.2003" leaves "01" in the day cell and adds "02" and "2003" for
            // the month and the year.
            plan.values.back().shown = date.substr(0, 2);
            plan.values.push_back({"DT_MONTH_" + n, 0, {}, date.empty() ? "" : date.substr(3, 2)});
            plan.values.push_back({"DT_YEAR_" + n, 0, {}, date.empty() ? "" : date.substr(6, 4)});
        }
    }
    return plan;
}

RQBlockPlan PlanImport(RQImportTable table, const RQImportResult& result, int firstRow,
                       int rowCount, std::string question) {
    RQBlockPlan plan;
    plan.table = std::move(question);
    plan.blockRows = static_cast<int>(result.Rows.size());
    // For example, firstRow 1, 10 rows and rowCount 4 give 6 new rows. Values go in as the import
    // gave them, without Place and therefore without refusals.
    plan.newRows = std::max(0, firstRow + plan.blockRows - 1 - rowCount);
    const auto& columns = ImportColumns(table);
    for (std::size_t r = 0; r < result.Rows.size(); ++r) {
        const int row = firstRow + static_cast<int>(r);
        // File columns beyond the table's columns are ignored.
        for (std::size_t c = 0; c < columns.size() && c < result.Rows[r].size(); ++c) {
            if (result.Rows[r][c].empty()) continue;
            plan.values.push_back({columns[c].CellId + "_" + std::to_string(row), row,
                                   columns[c].CellId, result.Rows[r][c]});
        }
    }
    return plan;
}

std::string PasteQuestion(const RQBlockPlan& plan) {
    // For example, 120 block rows give "Вставить 120 строк в " followed by the table.
    return "Вставить " + std::to_string(plan.blockRows) + " " + RowsWord(plan.blockRows) + " в " +
           plan.table + "?";
}

std::string RefusedBlockText(const RQBlockPlan& plan) {
    constexpr std::size_t kShown = 20;
    std::string text = "Блок не вставлен, в отчете ничего не изменилось: ";
    // Exactly one refusal gets the singular wording; any other count is stated in numbers.
    text += plan.refused.size() == 1
                ? "одно значение нельзя принять."
                : "значения, которые нельзя принять (" + std::to_string(plan.refused.size()) + "):";
    // At most kShown lines are listed: 23 refusals show 20 and then "… и еще 3".
    for (std::size_t i = 0; i < plan.refused.size() && i < kShown; ++i)
        text += "\n" + plan.refused[i];
    if (plan.refused.size() > kShown)
        text += "\n… и еще " + std::to_string(plan.refused.size() - kShown);
    return text;
}
