/*
 * A virtual list model over the document's findings list, which it holds by pointer. SetFindings
 * works out one colour per finding and sets the row count to their number. The size of colours_ is
 * the row count and the bound every row lookup checks, so a row past it yields empty text, no
 * finding and an invalid colour.
 */
#include "RQFindingsModel.h"

#include "RQCellBatch.h"
#include "RQShellText.h"
#include "TarvikDocument.h"

// The error colour is built from RQCellBatch's hex string with "#" put in front, so the list and
// the cells show the same pink.
const wxColour RQFindingsModel::ErrorColour(wxString("#") + RQCellBatch::ErrorColour);
const wxColour RQFindingsModel::WarningColour(247, 236, 178);

RQFindingsModel::RQFindingsModel() : wxDataViewVirtualListModel(0) {}

void RQFindingsModel::SetFindings(const RQForm4ErrorCells* findings) {
    findings_ = findings;
    colours_.clear();
    int count = findings_ ? findings_->Size() : 0;
    colours_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const RQErrorCellDescription* finding = findings_->Get(i);
        // Every record type other than RECORD_ERROR is shown in the warning colour.
        colours_.push_back(finding->RecordType == RQErrorCellDescription::RECORD_ERROR
                               ? ErrorColour
                               : WarningColour);
    }
    // Reset tells the list the new row count, after which it asks for the rows again.
    Reset(unsigned(colours_.size()));
}

wxColour RQFindingsModel::RowColour(unsigned row) const {
    return row < colours_.size() ? colours_[row] : wxColour();
}

const RQErrorCellDescription* RQFindingsModel::Finding(unsigned row) const {
    if (!findings_ || row >= colours_.size()) return nullptr;
    return findings_->Get(int(row));
}

wxString RQFindingsModel::CellText(unsigned row, unsigned column) const {
    const RQErrorCellDescription* finding = Finding(row);
    if (!finding) return {};
    switch (column) {
        case ColTable:
            return RQText::U8(finding->TableName);
        case ColRow:
            return RQText::U8(finding->GetStrRow());
        case ColColumn:
            return RQText::U8(finding->GetStrColumn());
        case ColMessage:
            return RQText::U8(finding->Message);
        default:
            return {};
    }
}

void RQFindingsModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
    value = CellText(row, column);
}

bool RQFindingsModel::GetAttrByRow(unsigned row, unsigned, wxDataViewItemAttr& attr) const {
    wxColour colour = RowColour(row);
    // An invalid colour means a row outside the findings; returning false leaves that row's
    // default look.
    if (!colour.IsOk()) return false;
    attr.SetBackgroundColour(colour);
    // Dark text on the light row colours, also under a dark desktop theme.
    attr.SetColour(*wxBLACK);
    return true;
}
