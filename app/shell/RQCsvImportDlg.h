// RQCsvImportDlg: "Импорт из CSV…", the preview of a CSV file before its
// rows join table 1.1 or the SKE table. It shows what it found by itself
// (the encoding, the separator, the header and which column of the file
// goes to which column of the table), lets the user change each, and shows
// at once what will be added and what is refused, with the reasons.
// Nothing changes in the report until "Импортировать" is pressed; the
// caller adds the rows.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "TarvikTableImport.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxScrolledWindow;
class wxStaticText;

class RQCsvImportDlg : public wxDialog {
public:
    // bytes: the file's content; tables: those the report has (at least
    // one), the first chosen unless chosen names another; remembered: a
    // match the user made before for the organisation and the table (empty:
    // found from the header).
    RQCsvImportDlg(wxWindow* parent, const wxString& fileName, std::string bytes,
                   std::vector<RQImportTable> tables, RQImportTable chosen,
                   std::vector<int> remembered);

    RQImportTable Table() const { return tables_[tableIndex_]; }
    const RQImportResult& Result() const { return result_; }
    const RQColumnMatch& Match() const { return match_; }

    // The controls, for the tests.
    wxChoice* TableChoice() const { return tableChoice_; }
    wxChoice* EncodingChoice() const { return encodingChoice_; }
    wxChoice* SeparatorChoice() const { return separatorChoice_; }
    wxCheckBox* HeaderBox() const { return headerBox_; }
    const std::vector<wxChoice*>& ColumnChoices() const { return columnChoices_; }
    wxListCtrl* Preview() const { return preview_; }
    wxListBox* RefusedList() const { return refused_; }
    wxStaticText* Summary() const { return summary_; }

    // The table's name as the dialog lists it: "Таблица СКЕ".
    static wxString TableName(RQImportTable table);

private:
    // The file read again with the encoding and separator chosen.
    void Reread();
    // The columns of the table chosen matched anew (from the header, or the
    // match remembered), and their choices made.
    void Rematch();
    // The rows imported by the match as it stands, shown.
    void Refresh();
    void MakeColumnChoices();

    std::string bytes_;
    std::vector<RQImportTable> tables_;
    std::size_t tableIndex_ = 0;
    std::vector<int> remembered_;
    RQCsvText csv_;
    RQColumnMatch match_;
    RQImportResult result_;

    wxChoice* tableChoice_ = nullptr;
    wxChoice* encodingChoice_ = nullptr;
    wxChoice* separatorChoice_ = nullptr;
    wxCheckBox* headerBox_ = nullptr;
    wxScrolledWindow* columnsPanel_ = nullptr;
    std::vector<wxChoice*> columnChoices_;
    wxListCtrl* preview_ = nullptr;
    wxListBox* refused_ = nullptr;
    wxStaticText* summary_ = nullptr;
};
