// The format check and the colours of a page's cells as page-wide passes:
// every cell is read in one batch and coloured in a second one. Every page
// view checks its page with Validate; what a page has beyond the format of
// its cells (dates in three cells, totals entered by hand, ...) it adds as
// steps of the same pass.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "RQCellCheckStep.h"
#include "RQCellDescription.h"
#include "RQHtmlView.h"

namespace RQCellChecks {

// How many cells a page-wide pass sends to the page in one batch: a large
// table goes in several batches, each well within the script timeout and
// short enough that the window answers between two of them (a pass can be
// stopped there).
inline constexpr std::size_t CellsPerBatch = 4000;

// A step for the cells a page saves without checking them (texts, check
// boxes, a page count): read with the cells checked, so that the check and
// the save of a page under one kept reading (RQPageView::CheckAndSave) read
// the page once. It finds nothing.
class SavedCells : public RQCellCheckStep {
public:
    explicit SavedCells(std::vector<std::string> ids) : ids_(std::move(ids)) {}
    void AddReads(RQCellBatch& reads) override;
    bool Apply(const RQCellBatch&, RQTarvikDocument&, Marks&) override { return true; }

private:
    std::vector<std::string> ids_;
    std::string read_;
};

// Runs, CellsPerBatch cells at a time, the batches that make records for
// the cells [first, end) of count cells; done (if given) takes each batch
// once the page has answered it. After each batch the view's chunk
// listener hears of it. False as soon as the page does not answer one of
// them, or the listener stops the pass.
using ChunkStep = std::function<void(RQCellBatch&, std::size_t first, std::size_t end)>;
bool RunInChunks(RQHtmlView& view, std::size_t count, const ChunkStep& make,
                 const ChunkStep& done = {});

using CellState = RQCellBatch::CellState;

// One cell to check: its element id and the description it comes from.
struct Cell {
    std::string Id;
    const CellDescription* Description;
    int Row;  // the row the finding names
    // The state of the cell when it is well formed.
    CellState GoodState = CellState::User;
};

// "<prefix>_<row>".
std::string RowCellId(const char* prefix, int row);

// Appends the finding of a malformed cell to the document: "Ошибка
// заполнения ячейки. "<text>" - недопустимое значение.", an error of the
// description's table with the row given, the description's column and the
// cell's id.
void AddCellFinding(RQTarvikDocument& document, const CellDescription& description, int row,
                    const std::string& cellId, const std::string& text);

// Checks the format of every cell by its kind (integer, decimal; other
// kinds, empty and missing cells pass). A malformed cell gets the finding
// "Ошибка заполнения ячейки. "<text>" - недопустимое значение." (an error of
// the description's table, with the cell's row and the description's
// column) and the error colour; a good one its good colour unless its kind
// is one of skipColourKinds. Then the steps run in order, each with its own
// findings and colours (a step's colour of a cell wins over the cells'
// pass). The steps read in the round trip of the first cells. True when
// every cell and every step passed; false also when the page did not
// answer (then no finding is added).
bool Validate(RQHtmlView& view, RQTarvikDocument& document, const std::vector<Cell>& cells,
              std::vector<int> skipColourKinds = {},
              std::initializer_list<RQCellCheckStep*> steps = {});

// Resets the colours of a page in one batch: the cells the user fills in
// yellow, each total white while it is calculated (read-only) and yellow
// while entered by hand; then the cells of the document's findings of the
// tables red.
void MarkFindings(RQHtmlView& view, const RQTarvikDocument& document,
                  std::span<const CellDescription> cells, std::span<const CellDescription> totals,
                  std::initializer_list<RQErrorCellDescription::FORM4_TABLE_ID> tables);

}  // namespace RQCellChecks
