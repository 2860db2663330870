#include "RQForm4Table10View.h"

#include <TarvikPages.h>

#include <new>
#include <vector>

#include "RQCellChecks.h"

namespace {

constexpr auto T5 = RQErrorCellDescription::ID_TABLE10;
constexpr auto D = RQTarvikDocument::CELL_TYPE_DWORD;

// The field of each cell of Table10Cells, in the same order.
int RQForm4Table10::*const kFields[6] = {
    &RQForm4Table10::ATT_C1,  &RQForm4Table10::ATT_C2, &RQForm4Table10::ATT_CL3,
    &RQForm4Table10::ATT_CL4, &RQForm4Table10::MED_C1, &RQForm4Table10::MED_C2,
};

}  // namespace

const CellDescription RQForm4Table10View::Table10Cells[6] = {
    {T5, 1, 3, "ATT_C1", D, ""},  {T5, 1, 4, "ATT_C2", D, ""}, {T5, 1, 5, "ATT_CL3", D, ""},
    {T5, 1, 6, "ATT_CL4", D, ""}, {T5, 2, 7, "MED_C1", D, ""}, {T5, 2, 8, "MED_C2", D, ""},
};

RQForm4Table10View::~RQForm4Table10View() = default;

void RQForm4Table10View::OnInitialUpdate() {
    RQPageView::OnInitialUpdate();
    LoadPage();
}

bool RQForm4Table10View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE10);
}

bool RQForm4Table10View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    std::unique_ptr<RQForm4Chapter2> copy = CopyChapter2(document);
    if (!copy) return false;
    workingCopy_ = std::move(copy);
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
    for (int i = 0; i < 6; ++i)
        batch.ExchangeInt(Table10Cells[i].Id, workingCopy_->Table10.*kFields[i], false, false);
    RunBatch(batch);
    return true;
}

bool RQForm4Table10View::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    RQForm4Table10 read;
    RQCellBatch batch;
    for (int i = 0; i < 6; ++i) batch.GetInt(Table10Cells[i].Id, read.*kFields[i]);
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
    for (const CellDescription& d : Table10Cells) cells.push_back({d.Id, &d, d.Row});
    return RQCellChecks::Validate(*this, document, cells);
}

void RQForm4Table10View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    RQCellBatch batch;
    for (const CellDescription& d : Table10Cells)
        batch.SetCellColor(d.Id, RQCellChecks::UserColour);
    batch.HighlightErrorCells(*document.GetErrorCells(), RQErrorCellDescription::ID_TABLE10);
    RunBatch(batch);
}
