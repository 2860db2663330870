/*
 * Builds the findings list as a data view over its own RQFindingsModel, with four inert text
 * columns. The size handler relies on their widths of 130, 75, 75 and 400. Selection is translated
 * both ways between model rows and data-view items.
 */
#include "RQListCtrl.h"

#include "RQFindingsModel.h"
#include "RQShellText.h"

using RQText::U8;

RQListCtrl::RQListCtrl(wxWindow* parent, wxWindowID id)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                     wxDV_SINGLE | wxDV_ROW_LINES | wxBORDER_THEME),
      model_(new RQFindingsModel) {
    AssociateModel(model_);
    // From here on model_ is a non-owning pointer, valid for as long as the control lives.
    model_->DecRef();  // the control holds the reference
    AppendTextColumn(U8("Таблица"), RQFindingsModel::ColTable, wxDATAVIEW_CELL_INERT, 130);
    AppendTextColumn(U8("Строка"), RQFindingsModel::ColRow, wxDATAVIEW_CELL_INERT, 75);
    AppendTextColumn(U8("Графа"), RQFindingsModel::ColColumn, wxDATAVIEW_CELL_INERT, 75);
    AppendTextColumn(U8("Ошибка"), RQFindingsModel::ColMessage, wxDATAVIEW_CELL_INERT, 400);
    SetName(U8("Результаты проверки"));
    Bind(wxEVT_SIZE, &RQListCtrl::OnSize, this);
}

RQListCtrl::~RQListCtrl() = default;

void RQListCtrl::ShowFindings(const RQForm4ErrorCells* findings) {
    model_->SetFindings(findings);
}

int RQListCtrl::SelectedRow() const {
    wxDataViewItemArray items;
    if (GetSelections(items) != 1) return -1;
    return int(model_->GetRow(items[0]));
}

void RQListCtrl::SelectRow(int row) {
    // An out-of-range row, including the -1 that SelectedRow returns, clears the selection
    // instead.
    if (row < 0 || unsigned(row) >= model_->RowCount()) {
        UnselectAll();
        return;
    }
    wxDataViewItem item = model_->GetItem(unsigned(row));
    Select(item);
    EnsureVisible(item);
}

void RQListCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The message column takes what the first three leave.
    int width = GetClientSize().x - 130 - 75 - 75 - 8;
    // The column is resized only once all columns exist and more than 100 pixels remain; otherwise
    // it keeps its last width.
    if (GetColumnCount() == RQFindingsModel::ColumnCount && width > 100)
        GetColumn(RQFindingsModel::ColMessage)->SetWidth(width);
}
