#include "RQForm4Table8_9View.h"

#include <TarvikPages.h>
#include <strings.h>

#include <cstring>
#include <new>
#include <vector>

#include "RQCellChecks.h"

namespace {

constexpr auto T3 = RQErrorCellDescription::ID_TABLE8;
constexpr auto T4 = RQErrorCellDescription::ID_TABLE9;
constexpr auto D = RQTarvikDocument::CELL_TYPE_DWORD;
constexpr auto F = RQTarvikDocument::CELL_TYPE_FLOAT;

// The record field of each cell of Table8_9Cells, in the same order: a
// count or an amount of table 3, or a count of table 4.
struct Field {
    int RQForm4Table8::*Count3;
    double RQForm4Table8::*Amount3;
    int RQForm4Table9::*Count4;
};
const Field kFields[22] = {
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
};

// Records in the batch the exchange of cell i with its field of the block.
void Exchange(RQCellBatch& batch, RQForm4Chapter2& block, int i, bool fromPage) {
    const char* id = RQForm4Table8_9View::Table8_9Cells[i].Id;
    const Field& f = kFields[i];
    if (f.Count3) batch.ExchangeInt(id, block.Table8.*f.Count3, false, fromPage);
    if (f.Amount3) batch.ExchangeFloat(id, block.Table8.*f.Amount3, false, fromPage);
    if (f.Count4) batch.ExchangeInt(id, block.Table9.*f.Count4, false, fromPage);
}

void Read(RQCellBatch& batch, RQForm4Chapter2& block, int i) {
    const char* id = RQForm4Table8_9View::Table8_9Cells[i].Id;
    const Field& f = kFields[i];
    if (f.Count3) batch.GetInt(id, block.Table8.*f.Count3);
    if (f.Amount3) batch.GetFloat(id, block.Table8.*f.Amount3);
    if (f.Count4) batch.GetInt(id, block.Table9.*f.Count4);
}

bool StartsWith(const std::string& text, const char* head) {
    return text.compare(0, std::strlen(head), head) == 0;
}

}  // namespace

const CellDescription RQForm4Table8_9View::Table8_9Cells[22] = {
    {T3, 1, 3, "T6R3C1", D, ""},  {T3, 1, 4, "T6R3C2", F, ""},  {T3, 2, 3, "T6R13C1", D, ""},
    {T3, 2, 4, "T6R13C2", F, ""}, {T3, 3, 3, "T6R4C1", D, ""},  {T3, 3, 4, "T6R4C2", F, ""},
    {T3, 4, 3, "T6R8C1", D, ""},  {T3, 4, 4, "T6R8C2", F, ""},  {T3, 5, 3, "T6R14C1", D, ""},
    {T3, 5, 4, "T6R14C2", F, ""}, {T3, 6, 3, "T6R9C1", D, ""},  {T3, 6, 4, "T6R9C2", F, ""},
    {T3, 7, 3, "T6R5C1", D, ""},  {T3, 7, 4, "T6R5C2", F, ""},  {T3, 8, 3, "T6R6C1", D, ""},
    {T3, 8, 4, "T6R6C2", F, ""},  {T3, 9, 4, "T6R10C2", F, ""}, {T3, 11, 4, "T6R11C2", F, ""},
    {T4, 1, 3, "M1", D, ""},      {T4, 2, 3, "M2", D, ""},      {T4, 3, 3, "M3", D, ""},
    {T4, 5, 3, "M5", D, ""},
};

const CellDescription RQForm4Table8_9View::Table8_9SumCells[2] = {
    {T3, 10, 4, "SUM_R10C4", F, "Всего расходов"},
    {T4, 4, 3, "SUM_R4C3", D, "ВСЕГО пострадавших"},
};

RQForm4Table8_9View::~RQForm4Table8_9View() = default;

void RQForm4Table8_9View::OnInitialUpdate() {
    RQPageView::OnInitialUpdate();
    LoadPage();
}

bool RQForm4Table8_9View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE8_9);
}

bool RQForm4Table8_9View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    std::unique_ptr<RQForm4Chapter2> copy = CopyChapter2(document);
    if (!copy) return false;
    workingCopy_ = std::move(copy);
    if (!defer) FillPage();
    return true;
}

void RQForm4Table8_9View::OnNavigateComplete2(const std::string&) {
    RefreshTotals(nullptr);
    FillPage();
    SetPageReady(true);
}

bool RQForm4Table8_9View::FillPage() {
    if (!HasPageDocument() || !workingCopy_) return false;
    RQCellBatch batch;
    for (int i = 0; i < 22; ++i) Exchange(batch, *workingCopy_, i, false);
    RunBatch(batch);
    return true;
}

bool RQForm4Table8_9View::RefreshTotals(RQTarvikDocument* document) {
    if (!HasPageDocument()) return false;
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
    for (int i = 0; i < 22; ++i) Read(batch, read, i);
    if (!RunBatch(batch)) return false;
    RQForm4Chapter2& target = document.GetForm4Struct()->Chapter2;
    for (int i = 0; i < 22; ++i) {
        const Field& f = kFields[i];
        if (f.Count3) target.Table8.*f.Count3 = read.Table8.*f.Count3;
        if (f.Amount3) target.Table8.*f.Amount3 = read.Table8.*f.Amount3;
        if (f.Count4) target.Table9.*f.Count4 = read.Table9.*f.Count4;
    }
    return true;
}

void RQForm4Table8_9View::OnCellLeft(const std::string& id) {
    // Every cell the user left is kept for a reload of the page.
    if (workingCopy_) KeepPageInput(nullptr, workingCopy_.get());
    if (StartsWith(id, "SUM")) {
        RefreshTotals(nullptr);
        return;
    }
    int found = -1;
    for (int i = 0; i < 22; ++i)
        if (id == Table8_9Cells[i].Id) found = i;
    if (found < 0) return;
    if (!workingCopy_) {
        workingCopy_.reset(new (std::nothrow) RQForm4Chapter2);
        if (!workingCopy_) return;
    }
    const CellDescription& cell = Table8_9Cells[found];
    const Field& field = kFields[found];
    if (cell.TableId == RQErrorCellDescription::ID_TABLE8) {
        if (cell.Column == 4) {
            // Only the amounts of the rows that enter the total are read.
            const int row = cell.Row;
            if (row != 1 && row != 4 && row != 7 && row != 9 && row != 11) return;
            GetFloat(id, workingCopy_->Table8.*field.Amount3);
        }
        RQTarvikDocument::CalculateTable8(&workingCopy_->Table8);
    } else {
        if (cell.Row != 1 && cell.Row != 3) return;
        GetInt(id, workingCopy_->Table9.*field.Count4);
        RQTarvikDocument::CalculateTable9(&workingCopy_->Table9);
    }
    RefreshTotals(nullptr);
}

void RQForm4Table8_9View::OnCellDoubleClick(const std::string& id, bool isInput) {
    if (!isInput || strncasecmp(id.c_str(), "SUM", 3) != 0) return;
    if (IsCellReadOnly(id)) {
        // Back to calculated: show at once the total of what the page holds.
        RQTarvikDocument scratch;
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
        RQCellBatch::Handle readOnly[2];
        for (int i = 0; i < 2; ++i) readOnly[i] = read.IsCellReadOnly(Table8_9SumCells[i].Id);
        RunBatch(read);
        RQCellBatch batch;
        for (int i = 0; i < 2; ++i)
            if (!read.Succeeded(readOnly[i])) batch.SetCellCalculated(Table8_9SumCells[i].Id, true);
        if (!batch.Empty()) RunBatch(batch);
    }
    FocusCell("T6R3C1");
}

bool RQForm4Table8_9View::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    RQCellBatch read;
    RQCellBatch::Handle readOnly[2];
    for (int i = 0; i < 2; ++i) readOnly[i] = read.IsCellReadOnly(Table8_9SumCells[i].Id);
    if (!RunBatch(read)) return false;
    std::vector<RQCellChecks::Cell> cells;
    for (const CellDescription& d : Table8_9Cells) cells.push_back({d.Id, &d, d.Row});
    for (int i = 0; i < 2; ++i)
        if (!read.Succeeded(readOnly[i]))
            cells.push_back(
                {Table8_9SumCells[i].Id, &Table8_9SumCells[i], Table8_9SumCells[i].Row});
    return RQCellChecks::Validate(*this, document, cells);
}

void RQForm4Table8_9View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    RQCellChecks::MarkFindings(
        *this, document, Table8_9Cells, Table8_9SumCells,
        {RQErrorCellDescription::ID_TABLE8, RQErrorCellDescription::ID_TABLE9});
}
