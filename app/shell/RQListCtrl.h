// RQListCtrl: the findings list under the page tabs. A native list (on GTK
// a tree view, which the keyboard moves through and a screen reader reads
// row by row) over RQFindingsModel, with the columns "Таблица", "Строка",
// "Графа" (the printed form's rows and columns) and "Ошибка"; each row on the colour of its
// finding. A double-click or Enter on a row sends wxEVT_DATAVIEW_ITEM_ACTIVATED.
#pragma once

#include <wx/dataview.h>

class RQFindingsModel;
class RQForm4ErrorCells;

class RQListCtrl : public wxDataViewCtrl {
public:
    RQListCtrl(wxWindow* parent, wxWindowID id);
    ~RQListCtrl() override;

    // Shows the findings (null: none); the item count becomes their number.
    void ShowFindings(const RQForm4ErrorCells* findings);
    RQFindingsModel& Model() const { return *model_; }
    // The selected row, or -1 when none or more than one is selected.
    int SelectedRow() const;
    void SelectRow(int row);

private:
    void OnSize(wxSizeEvent& event);

    RQFindingsModel* model_;
};
