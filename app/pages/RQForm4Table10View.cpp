/*
 * Binds the six integer cells of printed table 5 to the Table10 part of chapter 2. The same index
 * in Table10Cells and kFields names a cell and its field, so every fill, read, check and marking
 * walks the two arrays in step. The page is filled from a working copy taken from the document,
 * and cells are read back into the document only by SaveToDocument.
 */
#include "RQForm4Table10View.h"

#include <TarvikPages.h>

#include <new>
#include <vector>

#include "RQCellChecks.h"

namespace {

using namespace CellKind;

constexpr auto Table5 = RQErrorCellDescription::ID_TABLE10;  // printed table 5

// The field of each cell of Table10Cells, in the same order.
constexpr std::array<int RQForm4Table10::*, 6> kFields = {
    &RQForm4Table10::ATT_C1,  &RQForm4Table10::ATT_C2, &RQForm4Table10::ATT_CL3,
    &RQForm4Table10::ATT_CL4, &RQForm4Table10::MED_C1, &RQForm4Table10::MED_C2,
};

}  // namespace

const std::array<CellDescription, 6> RQForm4Table10View::Table10Cells = {{
    Cell(Table5, 1, 3, "ATT_C1", Integer),
    Cell(Table5, 1, 4, "ATT_C2", Integer),
    Cell(Table5, 1, 5, "ATT_CL3", Integer),
    Cell(Table5, 1, 6, "ATT_CL4", Integer),
    Cell(Table5, 2, 7, "MED_C1", Integer),
    Cell(Table5, 2, 8, "MED_C2", Integer),
}};

// A cell added to Table10Cells without its field in kFields fails to compile here, since the loops
// index both arrays by the same i.
static_assert(kFields.size() == RQForm4Table10View::Table10Cells.size());

RQForm4Table10View::~RQForm4Table10View() = default;

bool RQForm4Table10View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE10);
}

bool RQForm4Table10View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    // A failed copy returns before the old working copy is replaced, so the view keeps what it
    // had.
    std::unique_ptr<RQForm4Chapter2> copy = CopyChapter2(document);
    if (!copy) return false;
    workingCopy_ = std::move(copy);
    // With defer the page is filled later, by the FillPage of OnNavigateComplete2 once the page
    // has loaded.
    if (!defer) FillPage();
    return true;
}

void RQForm4Table10View::OnNavigateComplete2(const std::string&) {
    FillPage();
    SetPageReady(true);
}

bool RQForm4Table10View::FillPage() {
    if (!HasPageDocument() || !workingCopy_) return false;
    RQCellBatch batch;
    for (std::size_t i = 0; i < Table10Cells.size(); ++i)
        batch.ExchangeInt(Table10Cells[i].Id, workingCopy_->Table10.*kFields[i], false, false);
    RunBatch(batch);
    return true;
}

bool RQForm4Table10View::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // Cells are read into a fresh row, and the document's table is replaced only when the whole
    // batch succeeded.
    RQForm4Table10 read;
    RQCellBatch batch;
    for (std::size_t i = 0; i < Table10Cells.size(); ++i)
        batch.GetInt(Table10Cells[i].Id, read.*kFields[i]);
    if (!RunBatch(batch)) return false;
    document.GetForm4Struct()->Chapter2.Table10 = read;
    return true;
}

void RQForm4Table10View::OnCellLeft(const std::string&) {
    if (workingCopy_) KeepPageInput(nullptr, workingCopy_.get());
}

bool RQForm4Table10View::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    std::vector<RQCellChecks::Cell> cells;
    for (const CellDescription& cell : Table10Cells) cells.push_back({cell.Id, &cell, cell.Row});
    return RQCellChecks::Validate(*this, document, cells);
}

void RQForm4Table10View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    RQCellBatch batch;
    for (const CellDescription& cell : Table10Cells)
        batch.SetCellState(cell.Id, RQCellBatch::CellState::User);
    batch.HighlightErrorCells(*document.GetErrorCells(), Table5);
    RunBatch(batch);
}
