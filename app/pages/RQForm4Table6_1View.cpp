/*
 * Keeps the rows of printed table 1.1 on a page whose table grows and shrinks: rows after the
 * first live in a script-side row window that ResizeTable resizes and rowCount_ tracks. A working
 * copy of chapter 2 holds the rows between page and document; FillPage writes it to the cells,
 * OnCellLeft and KeepPageInput take input back, SaveToDocument writes the page's rows into the
 * document. While RunningTotals is on, the two running totals of each row are calculated by the
 * library, and a total that differs from its calculated value counts as taken over by hand and is
 * left alone. KeepRows and PutRows snapshot and restore the rows for undo.
 */
#include "RQForm4Table6_1View.h"

#include <TarvikPages.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "RQCellChecks.h"
#include "RQCellText.h"
#include "TarvikNextQuarter.h"

namespace {

using namespace CellKind;

constexpr auto Table1_1 = RQErrorCellDescription::ID_TABLE6_1;  // printed table 1.1

constexpr const char* kLineEnd = "\r\n";

// The fields of a row, in the order the page is filled and read.
enum class FieldKind { Text, Int, Amount };
// Only the member pointer that matches Kind is set; the other two are null.
struct RowField {
    const char* Id;
    FieldKind Kind;
    std::string RQForm4Table6_1::*Text;
    int RQForm4Table6_1::*Int;
    double RQForm4Table6_1::*Amount;
};
// This order is the order of the reads in AddRowReads and of the comparison in Same; each Id is a
// cell prefix that RowCellId numbers by row.
const RowField kRowFields[] = {
    {"REG_NUM_P", FieldKind::Text, &RQForm4Table6_1::REG_NUM_P, nullptr, nullptr},
    {"INN_P", FieldKind::Text, &RQForm4Table6_1::INN_P, nullptr, nullptr},
    {"OKVED_P", FieldKind::Text, &RQForm4Table6_1::OKVED_P, nullptr, nullptr},
    {"WRK_P", FieldKind::Int, nullptr, &RQForm4Table6_1::WRK_P, nullptr},
    {"FOT_P", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::FOT_P},
    {"FOTINV_P", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::FOTINV_P},
    {"C1", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::C1},
    {"C2", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::C2},
    {"C3", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::C3},
    {"I1", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::I1},
    {"I2", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::I2},
    {"I3", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::I3},
    {"RATE_MIS_P", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::RATE_MIS_P},
    {"MIS_ALL_P", FieldKind::Amount, nullptr, nullptr, &RQForm4Table6_1::MIS_ALL_P},
};

// The running totals of a row ("всего с начала расчетного периода"):
// while the block's RunningTotals is on each is calculated, the carried
// part plus the three months, unless the user took it over by hand.
struct RunningField {
    const char* Id;
    double RQForm4Table6_1::*Total;
};
// Each entry is also an amount of kRowFields; its index here is the column of the follows and
// readOnly arrays below.
const RunningField kRunningFields[] = {
    {"FOT_P", &RQForm4Table6_1::FOT_P},
    {"FOTINV_P", &RQForm4Table6_1::FOTINV_P},
};

// The rows with their running totals as the library calculates them.
std::vector<RQForm4Table6_1> CalculatedRows(const RQForm4Table6_1* rows, int count) {
    // A scratch chapter with RunningTotals on, so the library calculates on copies and the
    // caller's rows are not touched.
    RQForm4Chapter2 scratch;
    scratch.RunningTotals = 1;
    scratch.Table6_1Count = count;
    // The count is set before AllocTable6_1; a count of zero or less, null rows or a failed
    // allocation give an empty vector, which callers take as no calculation.
    if (count <= 0 || !rows || !scratch.AllocTable6_1()) return {};
    for (int r = 0; r < count; ++r) scratch.Table6_1Rows[r] = rows[r];
    CalculateRunningTotals(&scratch);
    // The rows are copied out before scratch goes out of scope.
    return {scratch.Table6_1Rows.get(), scratch.Table6_1Rows.get() + count};
}

// The 1-based row of a cell id "PREFIX_r", or 0.
int RowOfCell(const std::string& id) {
    // The number after the last underscore: "FOT_P_3" gives 3, "FOT_P" gives atoi("P"), which is
    // 0, and an id without an underscore gives 0.
    const auto underscore = id.rfind('_');
    if (underscore == std::string::npos) return 0;
    return std::atoi(id.c_str() + underscore + 1);
}

// Records the reads of the cells of row r (1-based) into the row.
void AddRowReads(RQCellBatch& batch, int r, RQForm4Table6_1& row) {
    for (const RowField& field : kRowFields) {
        const std::string id = RQCellChecks::RowCellId(field.Id, r);
        switch (field.Kind) {
            case FieldKind::Text:
                batch.GetValue(id, row.*field.Text);
                break;
            case FieldKind::Int:
                batch.GetInt(id, row.*field.Int);
                break;
            case FieldKind::Amount:
                batch.GetFloat(id, row.*field.Amount);
                break;
        }
    }
}

bool IsFragment(const std::string& fragment, const char* name) {
    // Case-insensitive, and the fragment passed in still starts with '#'.
    return strcasecmp(fragment.c_str(), name) == 0;
}

}  // namespace

// The check descriptions of the cell prefixes; ValidateCells and MarkFindings apply each of them
// to every row.
const std::array<CellDescription, 14> RQForm4Table6_1View::Table6_1Cells = {{
    Cell(Table1_1, 0, 2, "REG_NUM_P", Integer),
    Cell(Table1_1, 0, 3, "INN_P", Integer),
    Cell(Table1_1, 0, 4, "OKVED_P", Text),
    Cell(Table1_1, 1, 5, "WRK_P", Integer),
    Cell(Table1_1, 1, 6, "FOT_P", Decimal),
    Cell(Table1_1, 1, 7, "FOTINV_P", Decimal),
    Cell(Table1_1, 3, 8, "C1", Decimal),
    Cell(Table1_1, 3, 9, "I1", Decimal),
    Cell(Table1_1, 4, 10, "C2", Decimal),
    Cell(Table1_1, 4, 11, "I2", Decimal),
    Cell(Table1_1, 5, 12, "C3", Decimal),
    Cell(Table1_1, 5, 13, "I3", Decimal),
    Cell(Table1_1, 0, 14, "RATE_MIS_P", Decimal),
    Cell(Table1_1, 0, 15, "MIS_ALL_P", Decimal),
}};

// One input per kRowFields id; AddRowScript makes one table cell more than this array has entries,
// for the row number.
const std::array<RQNewCellDescription, 14> RQForm4Table6_1View::Table6_1NewRowCells = {{
    {1, Integer, "INPUT", "text", "REG_NUM_P", "userInputCells", 10, "100%"},
    {2, Integer, "INPUT", "text", "INN_P", "userInputCells", 12, "100%"},
    {3, Text, "INPUT", "text", "OKVED_P", "userInputCells", 8, "100%", "string"},
    {4, Integer, "INPUT", "text", "WRK_P", "userInputCells", 10, "100%"},
    {5, Decimal, "INPUT", "text", "FOT_P", "userInputCells", 22, "100%"},
    {6, Decimal, "INPUT", "text", "FOTINV_P", "userInputCells", 22, "100%"},
    {7, Decimal, "INPUT", "text", "C1", "userInputCells", 22, "100%"},
    {8, Decimal, "INPUT", "text", "I1", "userInputCells", 22, "100%"},
    {9, Decimal, "INPUT", "text", "C2", "userInputCells", 22, "100%"},
    {10, Decimal, "INPUT", "text", "I2", "userInputCells", 22, "100%"},
    {11, Decimal, "INPUT", "text", "C3", "userInputCells", 22, "100%"},
    {12, Decimal, "INPUT", "text", "I3", "userInputCells", 22, "100%"},
    {13, Decimal, "INPUT", "text", "RATE_MIS_P", "userInputCells", 22, "100%"},
    {14, Decimal, "INPUT", "text", "MIS_ALL_P", "userInputCells", 22, "100%"},
}};

RQForm4Table6_1View::~RQForm4Table6_1View() = default;

bool RQForm4Table6_1View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE6_1);
}

bool RQForm4Table6_1View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    std::unique_ptr<RQForm4Chapter2> copy = CopyChapter2(document);
    if (!copy) return false;
    workingCopy_ = std::move(copy);
    if (!defer) FillPage();
    return true;
}

std::string RQForm4Table6_1View::BuildAddRowScript(int r) {
    return AddRowScript(std::to_string(r));
}

// number goes into the script as text, so OpenRowWindow can pass the placeholder "{ROW}" in place
// of a row number.
std::string RQForm4Table6_1View::AddRowScript(const std::string& number) {
    std::string script = "var table = document.getElementById(\"table61\");";
    script += kLineEnd;
    script += "\t\t\t\t\tvar rowCount = table.rows.length;";
    script += kLineEnd;
    script += "\t\t\t\t\tvar Row = table.insertRow(rowCount);";
    script += kLineEnd;
    script += kLineEnd;
    // The row number's cell, then one for each input.
    const int inputs = int(std::size(Table6_1NewRowCells));
    // i runs up to inputs inclusive: fifteen cells for fourteen inputs, the extra one holding the
    // row number.
    for (int i = 0; i <= inputs; ++i)
        script += BuildInsertCellScript("Row", "xl11615473", i + 1, i);
    for (int j = 1; j <= inputs; ++j)
        script += BuildCreateElementScript(Table6_1NewRowCells[j - 1], j, number);
    script += "cell1.innerHTML = \"" + number + "\"";
    script += kLineEnd;
    for (int k = 1; k <= inputs; ++k)
        script += BuildAppendChildScript(Table6_1NewRowCells[k - 1].Column + 1, k);
    return script;
}

std::string RQForm4Table6_1View::BuildDeleteRowScript() {
    // The last row of table61 is removed, whatever its number.
    return std::string("var table = document.getElementById(\"table61\");") + kLineEnd +
           "var rowCount = table.rows.length;" + kLineEnd + "table.deleteRow(rowCount - 1);";
}

// The rows after the first are shown through a window onto the table (the
// page holds those in view and keeps the texts of the others): each is made
// as the row the add-row script makes, numbered in place of "{ROW}".
bool RQForm4Table6_1View::OpenRowWindow() {
    // The cell prefixes in the order of Table6_1NewRowCells, passed as a JSON array so the window
    // can name each row's inputs.
    nlohmann::json prefixes = nlohmann::json::array();
    for (const RQNewCellDescription& cell : Table6_1NewRowCells) prefixes.push_back(cell.Id);
    // Adds two zero-height spacer rows after the last row of the markup. It runs the add-row
    // script once, keeps the row it made as a template and removes that row again. Then it hands
    // spacers, template and prefixes to tarvikOpenRowWindow, with no texts, nothing shown and
    // numbering from 2.
    const std::string script =
        "(function () {\n"
        "function spacer(id) { var row = document.createElement('tr'); row.id = id;"
        " row.setAttribute('aria-hidden', 'true'); row.style.height = '0'; return row; }\n"
        "var rows = document.getElementById('table61').rows;\n"
        "var before = spacer('T61_ROWS_BEFORE'), after = spacer('T61_ROWS_AFTER');\n"
        "rows[rows.length - 1].after(before); before.after(after);\n"
        "(function () {\n" +
        AddRowScript("{ROW}") +
        "\n})();\n"
        "var made = rows[rows.length - 1]; var template = made.outerHTML; made.remove();\n"
        "return String(tarvikOpenRowWindow({before: before.id, after: after.id,"
        " template: template, prefixes: " +
        prefixes.dump() + ", texts: [], shown: 0, firstNumber: 2}));\n})()";
    std::string answer;
    // Success only when the script ran and answered "0".
    return RunScript(script, &answer) && answer == "0";
}

void RQForm4Table6_1View::AddRow() {
    // AddRow and DeleteRow both go through ResizeTable, so rowCount_ moves only when the page
    // confirms.
    ResizeTable(rowCount_ + 1);
}

void RQForm4Table6_1View::DeleteRow() {
    ResizeTable(rowCount_ - 1);
}

// The window holds the rows after the first, so the page is asked for rows - 1, and rowCount_
// changes only when it answers that same count. For example, ResizeTable(4) sends resize(3) and
// expects "3"; any other answer or a failed script leaves rowCount_ as it was.
void RQForm4Table6_1View::ResizeTable(int rows) {
    if (rows == rowCount_) return;
    std::string count;
    if (RunScript("String(tarvikRowWindow.resize(" + std::to_string(rows - 1) + "))", &count) &&
        count == std::to_string(rows - 1))
        rowCount_ = rows;
}

void RQForm4Table6_1View::OnNavigateComplete2(const std::string& url) {
    // A URL without a fragment is a fresh load; "#add_row" and "#del_row" are the page's requests
    // to grow or shrink the table.
    const auto hash = url.find('#');
    if (hash == std::string::npos) {
        // A fresh page with its one row of markup.
        rowCount_ = 1;
        if (!OpenRowWindow()) return;
        FillPage();
        SetPageReady(true);
        return;
    }
    const std::string fragment = url.substr(hash);
    // Snapshot taken before the resize; with the snapshot after it, this gives the undo record of
    // the change.
    const std::shared_ptr<const RQPageRows> before = KeepRows();
    // Deleting happens only above one row; any other fragment returns before input is kept or an
    // edit is noted.
    if (IsFragment(fragment, "#add_row")) {
        AddRow();
        if (workingCopy_ && workingCopy_->RunningTotals) {
            // A new row has nothing carried: its totals are its months.
            RQCellBatch batch;
            // After a successful AddRow, rowCount_ already names the new row.
            for (const RunningField& field : kRunningFields)
                batch.SetCellCalculated(RQCellChecks::RowCellId(field.Id, rowCount_), true);
            RunBatch(batch);
        }
    } else if (IsFragment(fragment, "#del_row") && rowCount_ > 1)
        DeleteRow();
    else
        return;
    // The page's input is taken into the copy before the after-snapshot; when the before-snapshot
    // failed, no edit is noted.
    if (workingCopy_) KeepPageInput(nullptr, workingCopy_.get());
    if (before) NoteEdit(RQPageEdit::OfRows(before, KeepRows()));
}

void RQForm4Table6_1View::OnCellLeft(const std::string& id) {
    if (!workingCopy_) return;
    const int row = RowOfCell(id);
    RQForm4Chapter2& copy = *workingCopy_;
    // The fast path needs the row to exist in the copy and the copy to hold as many rows as the
    // page shows; otherwise all input is taken.
    if (row >= 1 && row <= copy.Table6_1Count && copy.Table6_1Count == rowCount_ &&
        copy.Table6_1Rows && CanReadPage()) {
        // The working copy has the page's rows: the row left is read alone,
        // so that a long table answers a cell left as fast as a short one.
        RQForm4Table6_1 read = copy.Table6_1Rows[row - 1];
        RQCellBatch batch;
        AddRowReads(batch, row, read);
        // A failed read leaves the copy's row as it was.
        if (RunBatch(batch)) copy.Table6_1Rows[row - 1] = read;
    } else {
        KeepPageInput(nullptr, workingCopy_.get());
    }
    // Called on both paths; it returns at once for row 0 or a row out of range.
    RefreshRunningTotals(row);
}

void RQForm4Table6_1View::OnCellDoubleClick(const std::string& id, bool isInput) {
    // Only input cells count, and only while running totals are on.
    if (!isInput || !workingCopy_ || !workingCopy_->RunningTotals) return;
    const int row = RowOfCell(id);
    for (const RunningField& field : kRunningFields) {
        if (id != RQCellChecks::RowCellId(field.Id, row)) continue;
        // Taken over by hand, or calculated again at once.
        const bool calculated = IsCellReadOnly(id);
        // Input is taken first, so the row's months as typed are in the copy before the total is
        // calculated.
        KeepPageInput(nullptr, workingCopy_.get());
        SetCellCalculated(id, !calculated);
        if (!calculated) RefreshRunningTotals(row);
        return;
    }
}

// Only the totals of the one row that are read-only (calculated) get a new value; totals taken
// over by hand keep theirs. Nothing is written when running totals are off, the row is out of
// range or the read fails.
void RQForm4Table6_1View::RefreshRunningTotals(int row) {
    RQForm4Chapter2& copy = *workingCopy_;
    if (!copy.RunningTotals || row < 1 || row > copy.Table6_1Count || !copy.Table6_1Rows) return;
    RQForm4Table6_1& target = copy.Table6_1Rows[row - 1];
    RQCellBatch reads;
    RQCellBatch::Handle readOnly[std::size(kRunningFields)];
    for (std::size_t i = 0; i < std::size(kRunningFields); ++i)
        readOnly[i] = reads.IsCellReadOnly(RQCellChecks::RowCellId(kRunningFields[i].Id, row));
    if (!RunBatch(reads)) return;
    // Calculated from this row alone, as a one-row table with its carried parts and months.
    const std::vector<RQForm4Table6_1> calculated = CalculatedRows(&target, 1);
    if (calculated.empty()) return;
    RQCellBatch writes;
    for (std::size_t i = 0; i < std::size(kRunningFields); ++i) {
        // As in MarkFindings, a succeeded IsCellReadOnly handle is taken as a calculated cell; an
        // editable total keeps the user's value.
        if (!reads.Succeeded(readOnly[i])) continue;
        const RunningField& field = kRunningFields[i];
        target.*field.Total = calculated[0].*field.Total;
        // Written in the format of ShowAmount, so 2600000 shows as "2 600 000,00".
        writes.SetText(RQCellChecks::RowCellId(field.Id, row),
                       RQCellText::ShowAmount(target.*field.Total));
    }
    if (!writes.Empty()) RunBatch(writes);
}

RQBlockPlan RQForm4Table6_1View::PlanBlock(const std::string& id, const RQBlockRows& block,
                                           const std::vector<RQPasteCell>& cells) {
    // Row and field of the cell the block starts at: "C1_2" gives row 2 and field "C1".
    const int row = RowOfCell(id);
    RQTableRowsTarget target;
    target.table = RQImportTable::Table1_1;
    target.name = "Таблица 1.1";
    target.question = "таблицу 1.1";
    target.startRow = row;
    target.startField = id.substr(0, id.rfind('_'));
    // In the start row a field is editable only when its cell is among the pasted cells; the
    // lambda holds cells by reference.
    target.editable = [&cells, row](const std::string& field) {
        const std::string cell = RQCellChecks::RowCellId(field.c_str(), row);
        return std::any_of(cells.begin(), cells.end(),
                           [&cell](const RQPasteCell& c) { return c.id == cell; });
    };
    target.rowCount = rowCount_;
    return PlanTableRows(block, target);
}

bool RQForm4Table6_1View::PutBlock(const RQBlockPlan& plan) {
    // Input is taken into the copy first, so the block is pasted onto what the page shows.
    if (!workingCopy_ || plan.values.empty() || !KeepPageInput(nullptr, workingCopy_.get()))
        return false;
    RQForm4Chapter2& copy = *workingCopy_;
    // Which running totals are calculated now: those follow the months
    // pasted (a new row's are calculated).
    const std::vector<RQForm4Table6_1> before =
        copy.RunningTotals ? CalculatedRows(copy.Table6_1Rows.get(), copy.Table6_1Count)
                           : std::vector<RQForm4Table6_1>();
    // Covers the copy, the page's rows and the plan's new rows: 3 rows in the copy, 4 on the page
    // and 2 new rows give 6.
    const int count = std::max(copy.Table6_1Count, rowCount_) + plan.newRows;
    std::vector<std::array<bool, std::size(kRunningFields)>> follows(
        static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        for (std::size_t f = 0; f < std::size(kRunningFields); ++f) {
            const auto total = kRunningFields[f].Total;
            // With running totals off nothing follows, and before is empty.
            follows[r][f] = copy.RunningTotals &&
                            (r >= static_cast<int>(before.size()) ||
                             std::fabs(before[r].*total - copy.Table6_1Rows[r].*total) < 0.005);
        }
    // Growing keeps the existing rows: they are copied out, the rows are allocated for the new
    // count and copied back, and the new rows stay as the allocation leaves them.
    if (count > copy.Table6_1Count) {
        std::vector<RQForm4Table6_1> kept(copy.Table6_1Rows.get(),
                                          copy.Table6_1Rows.get() + copy.Table6_1Count);
        copy.Table6_1Count = count;
        if (!copy.AllocTable6_1()) return false;
        std::copy(kept.begin(), kept.end(), copy.Table6_1Rows.get());
    }
    for (const RQBlockValue& value : plan.values) {
        // Values outside rows 1..count are skipped.
        if (value.row < 1 || value.row > count) continue;
        RQForm4Table6_1& row = copy.Table6_1Rows[value.row - 1];
        for (const RowField& field : kRowFields) {
            // A value whose field matches no id changes nothing.
            if (value.field != field.Id) continue;
            switch (field.Kind) {
                case FieldKind::Text:
                    row.*field.Text = value.shown;
                    break;
                case FieldKind::Int:
                    // Integers are read like atoi, amounts by the strict rule, so "1 000,50"
                    // becomes 1000.5 and "1,5,5" becomes 0.
                    row.*field.Int = RQCellText::ParseLeadingInt(value.shown);
                    break;
                case FieldKind::Amount:
                    row.*field.Amount = RQCellText::ReadCellAmount(value.shown);
                    break;
            }
        }
    }
    // Totals that followed take the newly calculated value; totals taken over keep what the paste
    // or the user put there.
    if (copy.RunningTotals) {
        const std::vector<RQForm4Table6_1> after = CalculatedRows(copy.Table6_1Rows.get(), count);
        for (int r = 0; r < count && r < static_cast<int>(after.size()); ++r)
            for (std::size_t f = 0; f < std::size(kRunningFields); ++f)
                if (follows[r][f])
                    copy.Table6_1Rows[r].*kRunningFields[f].Total =
                        after[r].*kRunningFields[f].Total;
    }
    // The page is refilled from the copy, and FillPage also resizes the table to the copy's row
    // count.
    if (!FillPage()) return false;
    NoteCellsChanged(plan.values.back().id);
    return true;
}

namespace {

// Amounts compare exactly here, not within 0.005 as elsewhere.
bool SameField(const RowField& field, const RQForm4Table6_1& a, const RQForm4Table6_1& b) {
    switch (field.Kind) {
        case FieldKind::Text:
            return a.*field.Text == b.*field.Text;
        case FieldKind::Int:
            return a.*field.Int == b.*field.Int;
        case FieldKind::Amount:
            return a.*field.Amount == b.*field.Amount;
    }
    return false;
}

// The rows of the working copy kept for an undo.
struct Table6_1Rows : RQPageRows {
    std::vector<RQForm4Table6_1> rows;

    // Equal only to another Table6_1Rows of the same length whose rows have the same carried parts
    // and the same value in each field of kRowFields.
    bool Same(const RQPageRows& other) const override {
        const auto* kept = dynamic_cast<const Table6_1Rows*>(&other);
        if (!kept || kept->rows.size() != rows.size()) return false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const RQForm4Table6_1 &a = rows[r], &b = kept->rows[r];
            if (a.FOT_P_CARRIED != b.FOT_P_CARRIED || a.FOTINV_P_CARRIED != b.FOTINV_P_CARRIED)
                return false;
            for (const RowField& field : kRowFields)
                if (!SameField(field, a, b)) return false;
        }
        return true;
    }
    // An estimate of the memory held: the object, the rows and the buffers of their three strings.
    std::size_t Bytes() const override {
        std::size_t bytes = sizeof(*this) + rows.size() * sizeof(RQForm4Table6_1);
        for (const RQForm4Table6_1& row : rows)
            bytes += row.REG_NUM_P.capacity() + row.INN_P.capacity() + row.OKVED_P.capacity();
        return bytes;
    }
};

}  // namespace

std::shared_ptr<const RQPageRows> RQForm4Table6_1View::KeepRows() const {
    if (!workingCopy_) return nullptr;
    const RQForm4Chapter2& copy = *workingCopy_;
    // A failed allocation gives nullptr, which OnNavigateComplete2 takes as no undo record.
    try {
        auto kept = std::make_shared<Table6_1Rows>();
        // A copy with no rows gives an empty snapshot, not nullptr.
        if (copy.Table6_1Rows && copy.Table6_1Count > 0)
            kept->rows.assign(copy.Table6_1Rows.get(),
                              copy.Table6_1Rows.get() + copy.Table6_1Count);
        return kept;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool RQForm4Table6_1View::PutRows(const RQPageRows& rows) {
    const auto* kept = dynamic_cast<const Table6_1Rows*>(&rows);
    if (!kept || !workingCopy_ || !CanReadPage()) return false;
    RQForm4Chapter2& copy = *workingCopy_;
    copy.Table6_1Count = int(kept->rows.size());
    // A failed allocation matters only when there are rows to put; an empty snapshot goes through
    // with zero rows.
    if (!copy.AllocTable6_1() && !kept->rows.empty()) return false;
    std::copy(kept->rows.begin(), kept->rows.end(), copy.Table6_1Rows.get());
    if (!FillPage()) return false;
    // The first cell of row 1 is named as the cell that changed.
    NoteCellsChanged(RQCellChecks::RowCellId(kRowFields[0].Id, 1));
    return true;
}

// Counts back from the copy's last row past rows whose fields are all empty or 0, and returns the
// row after the last filled one. Rows 1–2 filled and 3–4 empty give 3, and no rows give 1; the
// carried parts are not looked at.
int RQForm4Table6_1View::FirstFreeRow() const {
    int free = workingCopy_ && workingCopy_->Table6_1Rows ? workingCopy_->Table6_1Count : 0;
    for (; free > 0; --free) {
        const RQForm4Table6_1& row = workingCopy_->Table6_1Rows[free - 1];
        const bool empty = std::all_of(std::begin(kRowFields), std::end(kRowFields),
                                       [&row](const RowField& field) {
                                           switch (field.Kind) {
                                               case FieldKind::Text:
                                                   return (row.*field.Text).empty();
                                               case FieldKind::Int:
                                                   return row.*field.Int == 0;
                                               case FieldKind::Amount:
                                                   break;
                                           }
                                           // The Amount case breaks out of the switch to here.
                                           return row.*field.Amount == 0;
                                       });
        if (!empty) break;
    }
    return free + 1;
}

bool RQForm4Table6_1View::FillPage() {
    if (!HasPageDocument() || !workingCopy_) return false;
    RQForm4Chapter2& copy = *workingCopy_;
    // Null rows count as no rows.
    const int n = copy.Table6_1Count > 0 && copy.Table6_1Rows ? copy.Table6_1Count : 0;
    RQCellBatch batch;
    if (n == 0) {
        // With no rows one empty row is shown, its totals marked calculated when running totals
        // are on.
        ResizeTable(1);
        for (const RowField& field : kRowFields)
            batch.SetText(RQCellChecks::RowCellId(field.Id, 1), std::string());
        for (const RunningField& field : kRunningFields)
            batch.SetCellCalculated(RQCellChecks::RowCellId(field.Id, 1), copy.RunningTotals != 0);
    } else {
        ResizeTable(n);
        // A running total that does not add up was taken over by hand and
        // stays so.
        const std::vector<RQForm4Table6_1> calculated =
            copy.RunningTotals ? CalculatedRows(copy.Table6_1Rows.get(), n)
                               : std::vector<RQForm4Table6_1>();
        for (int r = 1; r <= n; ++r) {
            RQForm4Table6_1& row = copy.Table6_1Rows[r - 1];
            for (const RowField& field : kRowFields) {
                const std::string id = RQCellChecks::RowCellId(field.Id, r);
                switch (field.Kind) {
                    case FieldKind::Text:
                        batch.SetText(id, row.*field.Text);
                        break;
                    case FieldKind::Int:
                        batch.ExchangeInt(id, row.*field.Int, false, false);
                        break;
                    case FieldKind::Amount:
                        batch.ExchangeFloat(id, row.*field.Amount, false, false);
                        break;
                }
            }
            // A total shows as calculated only within 0.005 of the library's value; with running
            // totals off calculated is empty, so none is.
            for (const RunningField& field : kRunningFields)
                batch.SetCellCalculated(
                    RQCellChecks::RowCellId(field.Id, r),
                    !calculated.empty() &&
                        std::fabs(calculated[r - 1].*field.Total - row.*field.Total) < 0.005);
        }
    }
    RunBatch(batch);
    return true;
}

bool RQForm4Table6_1View::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // Read into rows of their own; the document changes only when the page
    // answered.
    std::vector<RQForm4Table6_1> rows;
    try {
        rows.resize(static_cast<std::size_t>(rowCount_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RQCellBatch batch;
    for (int r = 1; r <= rowCount_; ++r) AddRowReads(batch, r, rows[r - 1]);
    // With no rows the batch is empty and is not run.
    if (!batch.Empty() && !RunBatch(batch)) return false;
    // A single row left empty is no row of the report.
    if (rows.size() == 1 && rows[0].IsEmpty()) rows.clear();
    RQForm4Chapter2& target = document.GetForm4Struct()->Chapter2;
    // The carried parts are in no cell: they stay the rows' own, as the
    // working copy has them (or the target, when it is the working copy).
    const RQForm4Chapter2& kept =
        workingCopy_ && workingCopy_->Table6_1Rows ? *workingCopy_ : target;
    // Only rows present in both get their carried parts; any further row keeps those of a new
    // RQForm4Table6_1.
    for (std::size_t r = 0; r < rows.size() && int(r) < kept.Table6_1Count && kept.Table6_1Rows;
         ++r) {
        rows[r].FOT_P_CARRIED = kept.Table6_1Rows[r].FOT_P_CARRIED;
        rows[r].FOTINV_P_CARRIED = kept.Table6_1Rows[r].FOTINV_P_CARRIED;
    }
    target.Table6_1Count = static_cast<int>(rows.size());
    // As in PutRows, a failed allocation matters only when there are rows.
    if (!target.AllocTable6_1() && !rows.empty()) return false;
    for (std::size_t r = 0; r < rows.size(); ++r) target.Table6_1Rows[r].SetTableRow(&rows[r]);
    return true;
}

bool RQForm4Table6_1View::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    std::vector<RQCellChecks::Cell> cells;
    // 14 is the number of entries in Table6_1Cells.
    cells.reserve(static_cast<std::size_t>(rowCount_) * 14);
    for (int r = 1; r <= rowCount_; ++r)
        for (const CellDescription& d : Table6_1Cells)
            cells.push_back({RQCellChecks::RowCellId(d.Id, r), &d, r});
    return RQCellChecks::Validate(*this, document, cells, {RQTarvikDocument::CELL_TYPE_INT});
}

void RQForm4Table6_1View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    // The running totals take the colour of what they are now.
    RQCellBatch reads;
    std::vector<RQCellBatch::Handle> readOnly;
    for (int r = 1; r <= rowCount_; ++r)
        for (const RunningField& field : kRunningFields)
            readOnly.push_back(reads.IsCellReadOnly(RQCellChecks::RowCellId(field.Id, r)));
    // A failed read leaves the handles unsucceeded, so those totals keep the user colour.
    RunBatch(reads);
    RQCellBatch batch;
    for (const CellDescription& d : Table6_1Cells)
        for (int r = 1; r <= rowCount_; ++r)
            batch.SetCellState(RQCellChecks::RowCellId(d.Id, r), RQCellChecks::CellState::User);
    for (std::size_t i = 0; i < readOnly.size(); ++i) {
        if (!reads.Succeeded(readOnly[i])) continue;
        // readOnly runs row by row and, within a row, in the order of kRunningFields: i = 3 gives
        // FOTINV_P (3 % 2 = 1) of row 2 (3 / 2 + 1).
        const RunningField& field = kRunningFields[i % std::size(kRunningFields)];
        batch.SetCellState(
            RQCellChecks::RowCellId(field.Id, int(i / std::size(kRunningFields)) + 1),
            RQCellChecks::CellState::Calculated);
    }
    batch.HighlightErrorCells(*document.GetErrorCells(), RQErrorCellDescription::ID_TABLE6_1);
    RunBatch(batch);
}
