// RQChangesPane: the list "Изменения" beside the findings: every cell whose
// value differs from the report the open one is compared with (the filed
// report a correction was made from, or a report chosen), a row a change:
// the printed table, row, column, what the cell is, the old and the new
// value. Enter or a double-click on a row sends wxEVT_DATAVIEW_ITEM_ACTIVATED
// from the list; the owner takes the user to the cell. Above the list a
// line says what is compared with what.
#pragma once

#include <wx/panel.h>

#include <vector>

#include "TarvikReportChanges.h"

class RQChangesModel;
class wxDataViewCtrl;
class wxDataViewItem;
class wxStaticText;

class RQChangesPane : public wxPanel {
public:
    explicit RQChangesPane(wxWindow* parent);

    wxDataViewCtrl* List() const { return list_; }
    wxStaticText* Summary() const { return summary_; }

    // Shows the changes (kept by the pane), and the line above them.
    void ShowChanges(std::vector<RQReportChange> changes);
    void SetSummary(const wxString& summary);
    const std::vector<RQReportChange>& Changes() const;
    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);
    // The row of an activation event (or the selected one), or -1.
    int RowOf(const wxDataViewItem& item) const;
    // A cell's text as the list shows it.
    wxString CellText(unsigned row, unsigned column) const;

    // The columns of the list.
    enum Column { ColTable, ColRow, ColColumn, ColCaption, ColOld, ColNew, ColumnCount };

private:
    wxStaticText* summary_ = nullptr;
    wxDataViewCtrl* list_ = nullptr;
    RQChangesModel* model_ = nullptr;
};
