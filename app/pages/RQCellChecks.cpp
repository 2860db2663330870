#include "RQCellChecks.h"

#include <algorithm>

#include "RQCellText.h"

namespace RQCellChecks {

std::string RowCellId(const char* prefix, int row) {
    return std::string(prefix) + "_" + std::to_string(row);
}

void AddCellFinding(RQTarvikDocument& document, const CellDescription& description, int row,
                    const std::string& cellId, const std::string& text) {
    RQErrorCellDescription finding;
    finding.Set(description.TableId, RQErrorCellDescription::RECORD_ERROR, row, description.Column,
                cellId.c_str(), "Ошибка заполнения ячейки. \"%s\" - недопустумое значение.",
                text.c_str());
    document.AppendErrorCell(&finding);
}

bool Validate(RQHtmlView& view, RQTarvikDocument& document, const std::vector<Cell>& cells,
              std::vector<int> skipColourKinds) {
    // The colours are read with the values: a cell that shows its colour
    // already is left alone, so a page of good cells is not restyled.
    std::vector<std::string> texts(cells.size()), colours(cells.size());
    RQCellBatch read;
    std::vector<RQCellBatch::Handle> found;
    found.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        found.push_back(read.GetValue(cells[i].Id, texts[i]));
        read.GetCellColor(cells[i].Id, colours[i]);
    }
    view.RunBatch(read);

    bool valid = true;
    RQCellBatch colour;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const CellDescription& d = *cell.Description;
        std::optional<std::string> value;
        if (read.Succeeded(found[i])) value = texts[i];
        if (RQCellText::CheckCellFormat(value, d.Kind)) {
            if (std::find(skipColourKinds.begin(), skipColourKinds.end(), d.Kind) ==
                    skipColourKinds.end() &&
                colours[i] != UserColour)
                colour.SetCellColor(cell.Id, UserColour);
            continue;
        }
        AddCellFinding(document, d, cell.Row, cell.Id, texts[i]);
        colour.SetCellColor(cell.Id, ErrorColour);
        valid = false;
    }
    if (!colour.Empty()) view.RunBatch(colour);
    return valid;
}

void MarkFindings(RQHtmlView& view, const RQTarvikDocument& document,
                  std::span<const CellDescription> cells, std::span<const CellDescription> totals,
                  std::initializer_list<RQErrorCellDescription::FORM4_TABLE_ID> tables) {
    RQCellBatch reads;
    std::vector<RQCellBatch::Handle> readOnly;
    readOnly.reserve(totals.size());
    for (const CellDescription& total : totals) readOnly.push_back(reads.IsCellReadOnly(total.Id));
    view.RunBatch(reads);

    RQCellBatch colours;
    for (const CellDescription& cell : cells) colours.SetCellColor(cell.Id, UserColour);
    for (std::size_t i = 0; i < totals.size(); ++i)
        colours.SetCellColor(totals[i].Id,
                             reads.Succeeded(readOnly[i]) ? CalculatedColour : UserColour);
    for (RQErrorCellDescription::FORM4_TABLE_ID table : tables)
        colours.HighlightErrorCells(*document.GetErrorCells(), table);
    view.RunBatch(colours);
}

}  // namespace RQCellChecks
