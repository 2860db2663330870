/*
 * Shows a list of report changes in a six-column table, with a summary line above it. A virtual
 * list model holds the vector of changes and formats each cell's text only when the control asks
 * for it. ShowChanges replaces the vector and resets the model's row count, keeping the selected
 * row index if that row still exists. SelectRow, RowOf and CellText let callers move between row
 * numbers, list items and cell text.
 */
#include "RQChangesPane.h"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

#include "RQShellText.h"

using RQText::U8;

// The rows of the list, read from the changes as the list asks for them: a
// list of 10 000 SKE rows' changes is shown at once.
class RQChangesModel : public wxDataViewVirtualListModel {
public:
    // Reset announces the new row count, so the control drops its old items and asks for the rows
    // again.
    void SetChanges(std::vector<RQReportChange> changes) {
        changes_ = std::move(changes);
        Reset(unsigned(changes_.size()));
    }
    const std::vector<RQReportChange>& Changes() const { return changes_; }

    wxString Text(unsigned row, unsigned column) const {
        // An out-of-range row, or an unknown column below, yields empty text rather than a
        // failure.
        if (row >= changes_.size()) return {};
        const RQReportChange& change = changes_[row];
        switch (column) {
            case RQChangesPane::ColTable:
                return U8(change.TableName);
            case RQChangesPane::ColRow:
                return U8(change.Row);
            case RQChangesPane::ColColumn:
                // A Column of zero or less means the change has no column, so the cell stays
                // blank.
                return change.Column > 0 ? wxString::Format("%d", change.Column) : wxString();
            case RQChangesPane::ColCaption:
                // Added and removed rows show a fixed phrase in place of their cell caption.
                if (change.Kind == CHANGE_ROW_ADDED) return U8("строка добавлена");
                if (change.Kind == CHANGE_ROW_REMOVED) return U8("строка удалена");
                return U8(change.Caption);
            case RQChangesPane::ColOld:
                return U8(change.OldValue);
            case RQChangesPane::ColNew:
                return U8(change.NewValue);
            default:
                return {};
        }
    }

    unsigned GetColumnCount() const override { return RQChangesPane::ColumnCount; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        value = Text(row, column);
    }
    // Editing is refused; every column is also made inert below.
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    std::vector<RQReportChange> changes_;
};

RQChangesPane::RQChangesPane(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    summary_ = new wxStaticText(this, wxID_ANY, U8("Отчет ни с чем не сравнивается."));
    list_ = new wxDataViewCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxDV_SINGLE | wxDV_ROW_LINES | wxBORDER_THEME);
    model_ = new RQChangesModel;
    list_->AssociateModel(model_);
    model_->DecRef();  // the control holds the reference
    struct Heading {
        const char* text;
        int width;
    };
    // Heading c is tied to model column c, whose text Text chooses by the Col constants, so this
    // order and those constants go together. Widths are in pixels.
    const Heading headings[ColumnCount] = {{"Таблица", 130}, {"Строка", 70}, {"Графа", 60},
                                           {"Ячейка", 260},  {"Было", 180},  {"Стало", 180}};
    for (unsigned c = 0; c < ColumnCount; ++c)
        list_->AppendTextColumn(U8(headings[c].text), c, wxDATAVIEW_CELL_INERT, headings[c].width,
                                wxALIGN_NOT, wxDATAVIEW_COL_RESIZABLE);
    list_->SetName(U8("Изменения"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(summary_, 0, wxEXPAND | wxALL, 3);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
}

void RQChangesPane::ShowChanges(std::vector<RQReportChange> changes) {
    // The selection stays on its row where it still is one.
    const int selected = SelectedRow();
    model_->SetChanges(std::move(changes));
    // Only the index is kept: after new changes, the same row number is selected again, even if it
    // now holds a different change.
    if (selected >= 0 && unsigned(selected) < model_->Changes().size()) SelectRow(selected);
}

void RQChangesPane::SetSummary(const wxString& summary) {
    summary_->SetLabel(summary);
    Layout();
}

const std::vector<RQReportChange>& RQChangesPane::Changes() const {
    return model_->Changes();
}

int RQChangesPane::SelectedRow() const {
    wxDataViewItemArray items;
    // No selection, or more than one, gives -1.
    if (list_->GetSelections(items) != 1) return -1;
    return int(model_->GetRow(items[0]));
}

void RQChangesPane::SelectRow(int row) {
    // A negative or out-of-range row clears the selection, for example SelectRow(-1), or any row
    // after the list has emptied.
    if (row < 0 || unsigned(row) >= model_->Changes().size()) {
        list_->UnselectAll();
        return;
    }
    const wxDataViewItem item = model_->GetItem(unsigned(row));
    // The cursor too: Enter activates the row under it.
    list_->SetCurrentItem(item);
    list_->Select(item);
    list_->EnsureVisible(item);
}

int RQChangesPane::RowOf(const wxDataViewItem& item) const {
    // An invalid item falls back to the current selection, so the result may still be -1.
    return item.IsOk() ? int(model_->GetRow(item)) : SelectedRow();
}

wxString RQChangesPane::CellText(unsigned row, unsigned column) const {
    return model_->Text(row, column);
}
