/*
 * Previews a CSV file and lets the user settle how it maps onto a table before anything is
 * imported. Three steps rerun each other in order. Reread parses the kept bytes with the chosen
 * encoding and separator. Rematch derives the column match from the header, or from the remembered
 * match when it fits. MakeColumnChoices and Refresh then rebuild the per-column choices, the
 * imported rows, the preview, the refused list and the summary. csv_, match_ and result_ are
 * shared by these steps, and the caller reads the match and the result after the dialog closes.
 */
#include "RQCsvImportDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>

#include "RQAccessible.h"

namespace {

wxString U(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The array order is the order of the entries in the encoding and separator choices, so Reread can
// index these arrays directly with a selection.
constexpr std::array kEncodings = {"UTF-8", "windows-1251"};
constexpr std::array kSeparators = {';', '\t', ',', '|'};
// The rows the preview shows; the summary counts them all.
constexpr long kPreviewRows = 200;

// A label and its control on a row of the sizer, joined for a screen reader.
template <class Control>
Control* Labelled(wxWindow* parent, wxSizer* row, const char* text, Control* control) {
    auto* label = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    // The label is linked to its control so that the two are presented together.
    RQLinkLabel(label, control);
    return control;
}

}  // namespace

// PayOrders breaks out of the switch to the final return, so every value other than the two listed
// gets the payment-orders name.
wxString RQCsvImportDlg::TableName(RQImportTable table) {
    switch (table) {
        case RQImportTable::Table1_1:
            return U("Таблица 1.1");
        case RQImportTable::SKE:
            return U("Таблица СКЕ");
        case RQImportTable::PayOrders:
            break;
    }
    return U("Платежные поручения");
}

RQCsvImportDlg::RQCsvImportDlg(wxWindow* parent, const wxString& fileName, std::string bytes,
                               std::vector<RQImportTable> tables, RQImportTable chosen,
                               std::vector<int> remembered)
    : wxDialog(parent, wxID_ANY, U("Импорт из CSV"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      bytes_(std::move(bytes)),
      tables_(std::move(tables)),
      remembered_(std::move(remembered)) {
    // An empty list gets the chosen table, so Table() always has an element to index.
    if (tables_.empty()) tables_.push_back(chosen);
    const auto at = std::find(tables_.begin(), tables_.end(), chosen);
    // A chosen table that is not in the list falls back to the first one.
    tableIndex_ = at == tables_.end() ? 0 : std::size_t(at - tables_.begin());

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("Файл: ") + fileName), 0, wxALL, 8);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    tableChoice_ = Labelled(this, options, "Таблица:", new wxChoice(this, wxID_ANY));
    for (RQImportTable table : tables_) tableChoice_->Append(TableName(table));
    tableChoice_->SetSelection(int(tableIndex_));
    encodingChoice_ = Labelled(this, options, "Кодировка:", new wxChoice(this, wxID_ANY));
    for (const char* encoding : kEncodings) encodingChoice_->Append(encoding);
    separatorChoice_ = Labelled(this, options, "Разделитель:", new wxChoice(this, wxID_ANY));
    for (char separator : kSeparators) separatorChoice_->Append(U(SeparatorName(separator)));
    headerBox_ = new wxCheckBox(this, wxID_ANY, U("Первая строка — заголовок"));
    options->Add(headerBox_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(options, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    top->Add(new wxStaticText(this, wxID_ANY, U("Графы таблицы и графы файла:")), 0,
             wxLEFT | wxRIGHT, 8);
    // The panel has a fixed height and scrolls vertically only, so a table with many columns does
    // not stretch the dialog.
    columnsPanel_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 180));
    columnsPanel_->SetScrollRate(0, 10);
    top->Add(columnsPanel_, 0, wxEXPAND | wxALL, 8);

    auto* previewLabel = new wxStaticText(this, wxID_ANY, U("Строки, которые будут добавлены:"));
    top->Add(previewLabel, 0, wxLEFT | wxRIGHT, 8);
    preview_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(760, 180),
                              wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    RQLinkLabel(previewLabel, preview_);
    top->Add(preview_, 1, wxEXPAND | wxALL, 8);

    summary_ = new wxStaticText(this, wxID_ANY, wxString());
    top->Add(summary_, 0, wxLEFT | wxRIGHT, 8);
    auto* refusedLabel = new wxStaticText(this, wxID_ANY, U("Отклоненные значения:"));
    top->Add(refusedLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    refused_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 90));
    RQLinkLabel(refusedLabel, refused_);
    top->Add(refused_, 0, wxEXPAND | wxALL, 8);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, U("Импортировать"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, U("Отмена")));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    // Every control must exist before Rematch runs below: Refresh writes to the preview, the lists
    // and the summary, and it enables the OK button it finds by id.
    SetSizerAndFit(top);

    // What the file is found to be.
    csv_ = ReadCsv(bytes_);
    // Any detected encoding other than the second name is shown as UTF-8.
    encodingChoice_->SetSelection(csv_.Encoding == kEncodings[1] ? 1 : 0);
    const auto separator = std::find(kSeparators.begin(), kSeparators.end(), csv_.Separator);
    // A separator not in the list makes find return the end. The modulo turns that index into 0.
    // Example: with four separators, not found gives 4 % 4 = 0, so ';' is shown.
    separatorChoice_->SetSelection(int(separator - kSeparators.begin()) % int(kSeparators.size()));
    Rematch();

    // The remembered match belongs to the table chosen at opening, so switching tables drops it
    // and matches from the header instead.
    tableChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        tableIndex_ = std::size_t(std::max(0, tableChoice_->GetSelection()));
        remembered_.clear();
        Rematch();
    });
    // A reread keeps remembered_, so the remembered match comes back if it still fits the width of
    // the reparsed file.
    encodingChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Reread(); });
    separatorChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Reread(); });
    headerBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Only FirstRow changes here. The column sources stay, and the choices are rebuilt because
        // their labels come from the first row.
        match_.FirstRow = headerBox_->GetValue() ? 1 : 0;
        MakeColumnChoices();
        Refresh();
    });
}

void RQCsvImportDlg::Reread() {
    // A negative selection (nothing selected) is read as the first entry.
    const int encoding = std::max(0, encodingChoice_->GetSelection());
    const int separator = std::max(0, separatorChoice_->GetSelection());
    csv_ = ReadCsv(bytes_, kEncodings[std::size_t(encoding)], kSeparators[std::size_t(separator)]);
    Rematch();
}

// Matches from the first row, or from no header when the file has no rows. A remembered match
// replaces the found one only when it has one source per column plus the header flag, and every
// source lies within the header's width. Example: a 6-column table needs 7 values, and a 4-column
// file rejects a source of 5. A source of -1 (column not filled) always passes.
void RQCsvImportDlg::Rematch() {
    const std::vector<std::string> header =
        csv_.Rows.empty() ? std::vector<std::string>() : csv_.Rows.front();
    match_ = MatchColumns(Table(), header);
    const std::size_t columns = ImportColumns(Table()).size();
    if (remembered_.size() == columns + 1) {
        // The user's own match, when it fits this file.
        const int width = int(header.size());
        if (std::all_of(remembered_.begin(), remembered_.end() - 1,
                        [width](int source) { return source < width; })) {
            match_.SourceOf.assign(remembered_.begin(), remembered_.end() - 1);
            match_.FirstRow = remembered_.back() ? 1 : 0;
        }
    }
    // The check box mirrors the match that was decided, whether it was found or remembered.
    headerBox_->SetValue(match_.FirstRow == 1);
    MakeColumnChoices();
    Refresh();
}

void RQCsvImportDlg::MakeColumnChoices() {
    // The old choices are destroyed with the panel's children, so the pointer list is cleared as
    // well.
    columnsPanel_->DestroyChildren();
    columnChoices_.clear();
    const auto& columns = ImportColumns(Table());
    const std::size_t width = csv_.Rows.empty() ? 0 : csv_.Rows.front().size();
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        auto* label = new wxStaticText(columnsPanel_, wxID_ANY, U(ImportColumnText(columns[c])));
        auto* choice = new wxChoice(columnsPanel_, wxID_ANY);
        choice->Append(U("— не заполнять"));
        // Each file column is offered by its number, labelled with the first row's value whether
        // that row is a header or data.
        for (std::size_t s = 0; s < width; ++s) {
            // A column of the file by its number and its header (or first
            // value).
            const std::string& first = csv_.Rows.front()[s];
            choice->Append(wxString::Format(U("графа файла %zu"), s + 1) +
                           (first.empty() ? wxString() : U(" «" + first + "»")));
        }
        // Choice index equals source plus one, since entry 0 is "not filled" (source -1). Example:
        // source 2 selects entry 3, "графа файла 3".
        choice->SetSelection(match_.SourceOf[c] + 1);
        choice->Bind(wxEVT_CHOICE, [this, c, choice](wxCommandEvent&) {
            // The handler captures the column index, so a choice writes only its own column's
            // source.
            match_.SourceOf[c] = choice->GetSelection() - 1;
            Refresh();
        });
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(choice, 1, wxEXPAND);
        RQLinkLabel(label, choice);
        columnChoices_.push_back(choice);
    }
    columnsPanel_->SetSizer(grid);
    columnsPanel_->FitInside();
}

void RQCsvImportDlg::Refresh() {
    // All rows are imported on each refresh, so the summary and the refused list always reflect
    // the match as it stands.
    result_ = ImportRows(Table(), csv_.Rows, match_);
    const auto& columns = ImportColumns(Table());

    preview_->ClearAll();
    std::vector<std::size_t> shown;
    // shown maps each preview column to its table column; unmatched columns get no preview column.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (match_.SourceOf[c] < 0) continue;
        preview_->AppendColumn(U(ImportColumnText(columns[c])), wxLIST_FORMAT_LEFT, 170);
        shown.push_back(c);
    }
    // The preview stops at kPreviewRows, while the summary below counts every row.
    for (long r = 0; r < long(result_.Rows.size()) && r < kPreviewRows; ++r) {
        const auto& row = result_.Rows[std::size_t(r)];
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const wxString value = U(row[shown[k]]);
            // The first shown value creates the list row and the rest fill its cells. With no
            // matched column, no rows appear.
            if (k == 0)
                preview_->InsertItem(r, value);
            else
                preview_->SetItem(r, long(k), value);
        }
    }

    refused_->Clear();
    for (const RQRefusedValue& value : result_.Refused)
        refused_->Append(wxString::Format(U("строка %d, "), value.Line) + U(value.Column) +
                         U(": «" + value.Text + "» — " + value.Reason));

    wxString summary =
        wxString::Format(U("Строк в файле: %d. Будет добавлено: %zu. Отклонено строк: %d."),
                         result_.RowsRead, result_.Rows.size(), result_.RowsRefused);
    // A parse error replaces the counts in the summary.
    if (!csv_.Error.empty()) summary = U("Файл не прочитан: " + csv_.Error + ".");
    summary_->SetLabel(summary);
    // Import is possible only when at least one row would be added.
    FindWindow(wxID_OK)->Enable(!result_.Rows.empty());
    // Layout runs again because the summary's length and the preview's columns change.
    Layout();
}
