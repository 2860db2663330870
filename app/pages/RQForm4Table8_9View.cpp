/*
 * Shows printed tables 3 and 4 on a library page and exchanges their 22 input cells with a chapter
 * 2 block through the parallel arrays Table8_9Cells and kFields. A working copy of the block feeds
 * FillPage and the live totals. LoadFromDocument takes that copy, or it is created when the user
 * first leaves a known cell. OnCellLeft reads the cell into the copy, recalculates its table with
 * CalculateTable8 or CalculateTable9 and shows the two totals again. SaveToDocument reads the page
 * afresh and writes only the input fields into the document, while double-clicking a total
 * switches it between hand-entered and calculated.
 */
#include "RQForm4Table8_9View.h"

#include <TarvikPages.h>
#include <strings.h>

#include <cstring>
#include <new>
#include <vector>

#include "RQCellChecks.h"
#include "RQHandTotalCheck.h"

namespace {

using namespace CellKind;

constexpr auto Table3 = RQErrorCellDescription::ID_TABLE8;  // printed table 3
constexpr auto Table4 = RQErrorCellDescription::ID_TABLE9;  // printed table 4

// The record field of each cell of Table8_9Cells, in the same order: a
// count or an amount of table 3, or a count of table 4.
struct Field {
    int RQForm4Table8::*Count3;
    double RQForm4Table8::*Amount3;
    int RQForm4Table9::*Count4;
};
// Entry i belongs to Table8_9Cells[i], which the static_assert below checks by size. Each entry
// sets exactly one of the three members, so Exchange, Read and SaveToDocument move one field per
// cell.
const std::array<Field, 22> kFields = {{
    {&RQForm4Table8::T6R3C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R3C2, nullptr},
    {&RQForm4Table8::T6R13C1, nullptr, nullptr}, {nullptr, &RQForm4Table8::T6R13C2, nullptr},
    {&RQForm4Table8::T6R4C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R4C2, nullptr},
    {&RQForm4Table8::T6R8C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R8C2, nullptr},
    {&RQForm4Table8::T6R14C1, nullptr, nullptr}, {nullptr, &RQForm4Table8::T6R14C2, nullptr},
    {&RQForm4Table8::T6R9C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R9C2, nullptr},
    {&RQForm4Table8::T6R5C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R5C2, nullptr},
    {&RQForm4Table8::T6R6C1, nullptr, nullptr},  {nullptr, &RQForm4Table8::T6R6C2, nullptr},
    {nullptr, &RQForm4Table8::T6R10C2, nullptr}, {nullptr, &RQForm4Table8::T6R11C2, nullptr},
    {nullptr, nullptr, &RQForm4Table9::M1},      {nullptr, nullptr, &RQForm4Table9::M2},
    {nullptr, nullptr, &RQForm4Table9::M3},      {nullptr, nullptr, &RQForm4Table9::M5},
}};

// Records in the batch the exchange of cell i with its field of the block.
void Exchange(RQCellBatch& batch, RQForm4Chapter2& block, std::size_t i, bool fromPage) {
    const char* id = RQForm4Table8_9View::Table8_9Cells[i].Id;
    const Field& f = kFields[i];
    // With fromPage false the field goes into the cell, as FillPage uses it.
    if (f.Count3) batch.ExchangeInt(id, block.Table8.*f.Count3, false, fromPage);
    if (f.Amount3) batch.ExchangeFloat(id, block.Table8.*f.Amount3, false, fromPage);
    if (f.Count4) batch.ExchangeInt(id, block.Table9.*f.Count4, false, fromPage);
}

// Only records the reads; SaveToDocument copies the fields on only after RunBatch succeeds.
void Read(RQCellBatch& batch, RQForm4Chapter2& block, std::size_t i) {
    const char* id = RQForm4Table8_9View::Table8_9Cells[i].Id;
    const Field& f = kFields[i];
    if (f.Count3) batch.GetInt(id, block.Table8.*f.Count3);
    if (f.Amount3) batch.GetFloat(id, block.Table8.*f.Amount3);
    if (f.Count4) batch.GetInt(id, block.Table9.*f.Count4);
}

// Case-sensitive prefix test; OnCellDoubleClick uses a case-insensitive one instead.
bool StartsWith(const std::string& text, const char* head) {
    return text.compare(0, std::strlen(head), head) == 0;
}

}  // namespace

// Each cell gives table, printed row, column, id and kind. Table 3 pairs a count (column 3) with
// an amount (column 4) on rows 1 to 8, rows 9 and 11 have only an amount, and row 10 is the total.
const std::array<CellDescription, 22> RQForm4Table8_9View::Table8_9Cells = {{
    Cell(Table3, 1, 3, "T6R3C1", Integer),  Cell(Table3, 1, 4, "T6R3C2", Decimal),
    Cell(Table3, 2, 3, "T6R13C1", Integer), Cell(Table3, 2, 4, "T6R13C2", Decimal),
    Cell(Table3, 3, 3, "T6R4C1", Integer),  Cell(Table3, 3, 4, "T6R4C2", Decimal),
    Cell(Table3, 4, 3, "T6R8C1", Integer),  Cell(Table3, 4, 4, "T6R8C2", Decimal),
    Cell(Table3, 5, 3, "T6R14C1", Integer), Cell(Table3, 5, 4, "T6R14C2", Decimal),
    Cell(Table3, 6, 3, "T6R9C1", Integer),  Cell(Table3, 6, 4, "T6R9C2", Decimal),
    Cell(Table3, 7, 3, "T6R5C1", Integer),  Cell(Table3, 7, 4, "T6R5C2", Decimal),
    Cell(Table3, 8, 3, "T6R6C1", Integer),  Cell(Table3, 8, 4, "T6R6C2", Decimal),
    Cell(Table3, 9, 4, "T6R10C2", Decimal), Cell(Table3, 11, 4, "T6R11C2", Decimal),
    Cell(Table4, 1, 3, "M1", Integer),      Cell(Table4, 2, 3, "M2", Integer),
    Cell(Table4, 3, 3, "M3", Integer),      Cell(Table4, 5, 3, "M5", Integer),
}};

// These are not in Table8_9Cells, so FillPage and SaveToDocument never move them; only
// RefreshTotals does.
const std::array<CellDescription, 2> RQForm4Table8_9View::Table8_9SumCells = {{
    Cell(Table3, 10, 4, "SUM_R10C4", Decimal, "Всего расходов"),
    Cell(Table4, 4, 3, "SUM_R4C3", Integer, "ВСЕГО пострадавших"),
}};

static_assert(kFields.size() == RQForm4Table8_9View::Table8_9Cells.size());

RQForm4Table8_9View::~RQForm4Table8_9View() = default;

bool RQForm4Table8_9View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE8_9);
}

bool RQForm4Table8_9View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    // On failure the old working copy stays and the page is not filled.
    std::unique_ptr<RQForm4Chapter2> copy = CopyChapter2(document);
    if (!copy) return false;
    workingCopy_ = std::move(copy);
    // With defer the page keeps its cells until FillPage runs, as OnNavigateComplete2 does.
    if (!defer) FillPage();
    return true;
}

void RQForm4Table8_9View::OnNavigateComplete2(const std::string&) {
    // Totals first, then the input cells; only then is the page marked ready.
    RefreshTotals(nullptr);
    FillPage();
    SetPageReady(true);
}

bool RQForm4Table8_9View::FillPage() {
    // Without a page or a working copy nothing is written and false is returned.
    if (!HasPageDocument() || !workingCopy_) return false;
    RQCellBatch batch;
    for (std::size_t i = 0; i < Table8_9Cells.size(); ++i) Exchange(batch, *workingCopy_, i, false);
    RunBatch(batch);
    return true;
}

bool RQForm4Table8_9View::RefreshTotals(RQTarvikDocument* document) {
    if (!HasPageDocument()) return false;
    // With a document its block's totals are exchanged; without one, the working copy's.
    if (document) return RefreshTotals(document->GetForm4Struct()->Chapter2);
    if (!workingCopy_) return false;
    return RefreshTotals(*workingCopy_);
}

// A calculated total shows the block's value; one the user fills in is
// read into the block.
bool RQForm4Table8_9View::RefreshTotals(RQForm4Chapter2& target) {
    RQCellBatch batch;
    batch.ExchangeFloat("SUM_R10C4", target.Table8.T8_SUM_R10C4, true, true);
    batch.ExchangeInt("SUM_R4C3", target.Table9.T9_SUM_R4C3, true, true);
    RunBatch(batch);
    return true;
}

bool RQForm4Table8_9View::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // Read into a block of its own; the document changes only when the
    // page answered.
    RQForm4Chapter2 read;
    RQCellBatch batch;
    for (std::size_t i = 0; i < Table8_9Cells.size(); ++i) Read(batch, read, i);
    if (!RunBatch(batch)) return false;
    RQForm4Chapter2& target = document.GetForm4Struct()->Chapter2;
    // Only the input fields are copied; the document's totals keep their values.
    for (const Field& f : kFields) {
        if (f.Count3) target.Table8.*f.Count3 = read.Table8.*f.Count3;
        if (f.Amount3) target.Table8.*f.Amount3 = read.Table8.*f.Amount3;
        if (f.Count4) target.Table9.*f.Count4 = read.Table9.*f.Count4;
    }
    return true;
}

void RQForm4Table8_9View::OnCellLeft(const std::string& id) {
    // Every cell the user left is kept for a reload of the page.
    if (workingCopy_) KeepPageInput(nullptr, workingCopy_.get());
    // A total left by hand goes back through RefreshTotals without any recalculation.
    if (StartsWith(id, "SUM")) {
        RefreshTotals(nullptr);
        return;
    }
    std::size_t found = Table8_9Cells.size();
    // Linear search over the 22 ids; an id not on the list is ignored.
    for (std::size_t i = 0; i < Table8_9Cells.size(); ++i)
        if (id == Table8_9Cells[i].Id) found = i;
    if (found == Table8_9Cells.size()) return;
    if (!workingCopy_) {
        // When no LoadFromDocument came first, a default block is created; if allocation fails the
        // cell is ignored.
        workingCopy_.reset(new (std::nothrow) RQForm4Chapter2);
        if (!workingCopy_) return;
    }
    const CellDescription& cell = Table8_9Cells[found];
    const Field& field = kFields[found];
    if (cell.TableId == Table3) {
        if (cell.Column == 4) {
            // Only the amounts of the rows that enter the total are read.
            const int row = cell.Row;
            // For example, leaving T6R13C2 (row 2) changes nothing, while T6R8C2 (row 4) is read
            // and the table recalculated.
            if (row != 1 && row != 4 && row != 7 && row != 9 && row != 11) return;
            GetFloat(id, workingCopy_->Table8.*field.Amount3);
        }
        // A count of column 3 is not read; the table is still recalculated from the working copy.
        RQTarvikDocument::CalculateTable8(&workingCopy_->Table8);
    } else {
        // Only M1 and M3 (rows 1 and 3) are read and recalculated; leaving M2 or M5 changes
        // nothing.
        if (cell.Row != 1 && cell.Row != 3) return;
        GetInt(id, workingCopy_->Table9.*field.Count4);
        RQTarvikDocument::CalculateTable9(&workingCopy_->Table9);
    }
    RefreshTotals(nullptr);
}

void RQForm4Table8_9View::OnCellDoubleClick(const std::string& id, bool isInput) {
    // Only an input cell whose id begins with SUM, in any letter case, is handled.
    if (!isInput || strncasecmp(id.c_str(), "SUM", 3) != 0) return;
    if (IsCellReadOnly(id)) {
        // Back to calculated: show at once the total of what the page holds.
        RQTarvikDocument scratch;
        // The page's inputs go into a scratch document, so the totals come from what is shown
        // rather than from the working copy.
        SaveToDocument(scratch);
        RQForm4Chapter2& block = scratch.GetForm4Struct()->Chapter2;
        RQTarvikDocument::CalculateTable8(&block.Table8);
        RQTarvikDocument::CalculateTable9(&block.Table9);
        RefreshTotals(&scratch);
        // The working copy follows, or leaving the cell would show the
        // total typed before.
        if (workingCopy_) {
            workingCopy_->Table8.T8_SUM_R10C4 = block.Table8.T8_SUM_R10C4;
            workingCopy_->Table9.T9_SUM_R4C3 = block.Table9.T9_SUM_R4C3;
        }
    } else {
        // Taken over by hand: the working copy holds what the cell shows.
        RefreshTotals(nullptr);
    }
}

void RQForm4Table8_9View::ResetPage() {
    if (HasPageDocument()) {
        RQCellBatch read;
        // Two batches: the first asks each total whether it is read-only, and the second sets
        // calculated those whose query did not succeed. The second runs only when it holds at
        // least one cell.
        std::array<RQCellBatch::Handle, Table8_9SumCells.size()> readOnly{};
        for (std::size_t i = 0; i < Table8_9SumCells.size(); ++i)
            readOnly[i] = read.IsCellReadOnly(Table8_9SumCells[i].Id);
        RunBatch(read);
        RQCellBatch batch;
        for (std::size_t i = 0; i < Table8_9SumCells.size(); ++i)
            if (!read.Succeeded(readOnly[i])) batch.SetCellCalculated(Table8_9SumCells[i].Id, true);
        if (!batch.Empty()) RunBatch(batch);
    }
    // Focus goes to the first input cell even without a page.
    FocusCell("T6R3C1");
}

bool RQForm4Table8_9View::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    std::vector<RQCellChecks::Cell> cells;
    // Each check gets the cell's id, its description and its printed row.
    for (const CellDescription& cell : Table8_9Cells) cells.push_back({cell.Id, &cell, cell.Row});
    // The hand-total check covers both totals.
    RQHandTotalCheck totals(Table8_9SumCells);
    return RQCellChecks::Validate(*this, document, cells, {}, {&totals});
}

void RQForm4Table8_9View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    // Findings are marked for both tables.
    RQCellChecks::MarkFindings(*this, document, Table8_9Cells, Table8_9SumCells, {Table3, Table4});
}
