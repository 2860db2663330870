// RQFindingsModel: the rows of the findings list, read from the document's
// findings as the list asks for them: table name, row, column, message, on
// the colour of the finding's kind (errors pink, warnings pale yellow).
#pragma once

#include <wx/dataview.h>

#include <vector>

class RQForm4ErrorCells;
struct RQErrorCellDescription;

class RQFindingsModel : public wxDataViewVirtualListModel {
public:
    enum Column { ColTable, ColRow, ColColumn, ColMessage, ColumnCount };
    static const wxColour ErrorColour;
    static const wxColour WarningColour;

    RQFindingsModel();

    // Shows these findings (null: none); the list must outlive its use
    // here or be replaced first. Row colours are rebuilt, one per finding.
    void SetFindings(const RQForm4ErrorCells* findings);
    unsigned RowCount() const { return unsigned(colours_.size()); }
    // The colour of a row; invalid outside the rows.
    wxColour RowColour(unsigned row) const;
    // The finding of a row; null outside the findings.
    const RQErrorCellDescription* Finding(unsigned row) const;
    // A cell's text; empty outside the findings.
    wxString CellText(unsigned row, unsigned column) const;

    unsigned GetColumnCount() const override { return ColumnCount; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }
    bool GetAttrByRow(unsigned row, unsigned column, wxDataViewItemAttr& attr) const override;

private:
    const RQForm4ErrorCells* findings_ = nullptr;
    std::vector<wxColour> colours_;
};
