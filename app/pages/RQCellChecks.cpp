/*
 * Runs page-wide cell checks against a view in batches of at most CellsPerBatch cells. Validate
 * reads each cell's value and colour, and lets the steps add their own reads to the first batch.
 * It then checks each cell's format, appends findings to the document and lets each step apply its
 * findings and marks. Last, it sends the recolouring through RunInChunks. MarkFindings instead
 * resets a page's colours from the totals' read-only states and the document's existing findings,
 * and RowCellId and AddCellFinding build the ids and findings the checks use.
 */
#include "RQCellChecks.h"

#include <algorithm>

#include "RQCellText.h"

namespace RQCellChecks {

// For example ("SUM", 3) gives "SUM_3".
std::string RowCellId(const char* prefix, int row) {
    return std::string(prefix) + "_" + std::to_string(row);
}

void AddCellFinding(RQTarvikDocument& document, const CellDescription& description, int row,
                    const std::string& cellId, const std::string& text) {
    RQErrorCellDescription finding;
    // The cell's text fills the %s of the message.
    finding.Set(description.TableId, RQErrorCellDescription::RECORD_ERROR, row, description.Column,
                cellId.c_str(), "Ошибка заполнения ячейки. \"%s\" - недопустимое значение.",
                text.c_str());
    document.AppendErrorCell(&finding);
}

void SavedCells::AddReads(RQCellBatch& reads) {
    // Every id is read into the same string read_, so the step keeps no value itself; what counts
    // is that these reads travel in the batch that reads the page.
    for (const std::string& id : ids_) reads.GetValue(id, read_);
}

bool RunInChunks(RQHtmlView& view, std::size_t count, const ChunkStep& make,
                 const ChunkStep& done) {
    // For example, count 9000 gives the chunks [0,4000), [4000,8000) and [8000,9000); count 0 runs
    // nothing and returns true.
    for (std::size_t first = 0; first < count; first += CellsPerBatch) {
        const std::size_t end = std::min(count, first + CellsPerBatch);
        RQCellBatch batch;
        make(batch, first, end);
        // A chunk to which make added nothing is not sent, and the listener hears nothing of it.
        if (batch.Empty()) continue;
        if (!view.RunBatch(batch)) return false;
        if (done) done(batch, first, end);
        if (!view.ChunkDone(end, count)) return false;
    }
    return true;
}

bool Validate(RQHtmlView& view, RQTarvikDocument& document, const std::vector<Cell>& cells,
              std::vector<int> skipColourKinds, std::initializer_list<RQCellCheckStep*> steps) {
    // The colours are read with the values: a cell that shows its colour
    // already is left alone, so a page of good cells is not restyled.
    std::vector<std::string> texts(cells.size()), colours(cells.size());
    std::vector<char> found(cells.size(), 0);
    std::vector<RQCellBatch::Handle> handles(cells.size());
    auto read = [&](RQCellBatch& batch, std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            handles[i] = batch.GetValueAndColor(cells[i].Id, texts[i], colours[i]);
    };
    auto take = [&](RQCellBatch& batch, std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) found[i] = batch.Succeeded(handles[i]);
    };
    // The first cells and the steps' reads in one batch, which the steps
    // take their answers from; a large table's other cells after it.
    const std::size_t firstEnd = std::min(cells.size(), CellsPerBatch);
    // first lives to the end of Validate because each step's Apply later takes its answers from
    // it.
    RQCellBatch first;
    read(first, 0, firstEnd);
    for (RQCellCheckStep* step : steps) step->AddReads(first);
    // With no cells and no step reads, nothing is sent.
    if (!first.Empty()) {
        if (!view.RunBatch(first)) return false;
        take(first, 0, firstEnd);
    }
    // RunInChunks numbers the remaining cells from 0, so both lambdas shift by firstEnd: with 9000
    // cells the chunks [0,4000) and [4000,5000) stand for cells 4000 to 8000 and 8000 to 9000.
    const bool answered = RunInChunks(
        view, cells.size() - firstEnd,
        [&](RQCellBatch& batch, std::size_t begin, std::size_t end) {
            read(batch, firstEnd + begin, firstEnd + end);
        },
        [&](RQCellBatch& batch, std::size_t begin, std::size_t end) {
            take(batch, firstEnd + begin, firstEnd + end);
        });
    // Returning here, before the checking loop, keeps the document free of findings when the page
    // did not answer.
    if (!answered) return false;

    bool valid = true;
    std::vector<std::pair<std::size_t, CellState>> recolour;
    std::vector<std::string> descriptions;  // of each cell recoloured
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const CellDescription& d = *cell.Description;
        std::optional<std::string> value;
        // found[i] is set only from an answered batch; a cell the page did not find keeps value
        // empty of content (nullopt) and so passes the format check.
        if (found[i]) value = texts[i];
        if (RQCellText::CheckCellFormat(value, d.Kind)) {
            // A good cell is recoloured only when its kind is not skipped and the colour read
            // differs from its good state's colour; its description stays empty.
            if (std::find(skipColourKinds.begin(), skipColourKinds.end(), d.Kind) ==
                    skipColourKinds.end() &&
                colours[i] != RQCellBatch::ColourOf(cell.GoodState)) {
                recolour.emplace_back(i, cell.GoodState);
                descriptions.emplace_back();
            }
            continue;
        }
        AddCellFinding(document, d, cell.Row, cell.Id, texts[i]);
        recolour.emplace_back(i, CellState::Error);
        const RQForm4ErrorCells& findings = *document.GetErrorCells();
        // The description shown on an error cell is the message of the finding just appended,
        // which is the last one in the document's list.
        descriptions.push_back(findings.Get(findings.Size() - 1)->Message);
        valid = false;
    }
    RQCellCheckStep::Marks marks;
    // Every step runs even after an earlier failure, so all findings are collected.
    for (RQCellCheckStep* step : steps)
        if (!step->Apply(first, document, marks)) valid = false;

    // The cells' colours, then the steps' in their order.
    RunInChunks(view, recolour.size() + marks.size(),
                [&](RQCellBatch& colour, std::size_t begin, std::size_t end) {
                    for (std::size_t k = begin; k < end; ++k) {
                        // Indexes past the cells' recolours go to the marks: with 3 recolours and
                        // 2 marks, k 3 and 4 set marks[0] and marks[1]. Sent after the cells'
                        // states, a step's state of a cell overrides the cells' pass.
                        if (k < recolour.size())
                            colour.SetCellState(cells[recolour[k].first].Id, recolour[k].second,
                                                descriptions[k]);
                        else
                            colour.SetCellState(marks[k - recolour.size()].first,
                                                marks[k - recolour.size()].second);
                    }
                });
    return valid;
}

void MarkFindings(RQHtmlView& view, const RQTarvikDocument& document,
                  std::span<const CellDescription> cells, std::span<const CellDescription> totals,
                  std::initializer_list<RQErrorCellDescription::FORM4_TABLE_ID> tables) {
    RQCellBatch reads;
    std::vector<RQCellBatch::Handle> readOnly;
    readOnly.reserve(totals.size());
    // Each total's read-only query keeps its handle by index, so readOnly[i] belongs to totals[i].
    for (const CellDescription& total : totals) readOnly.push_back(reads.IsCellReadOnly(total.Id));
    view.RunBatch(reads);

    RQCellBatch colours;
    for (const CellDescription& cell : cells) colours.SetCellState(cell.Id, CellState::User);
    for (std::size_t i = 0; i < totals.size(); ++i)
        colours.SetCellState(
            totals[i].Id, reads.Succeeded(readOnly[i]) ? CellState::Calculated : CellState::User);
    for (RQErrorCellDescription::FORM4_TABLE_ID table : tables)
        colours.HighlightErrorCells(*document.GetErrorCells(), table);
    view.RunBatch(colours);
}

}  // namespace RQCellChecks
