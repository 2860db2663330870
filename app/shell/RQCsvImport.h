// RQCsvImport: the command "Импорт из CSV…". A CSV file chosen is shown in
// RQCsvImportDlg; the rows it takes join the table after its last filled
// row, as one block the page takes whole. The match of the columns is kept
// for the organisation, for its next file.
#pragma once

#include <string>

class RQPageView;
class RQSettings;
class wxWindow;

struct RQCsvImportPages {
    RQPageView* table11 = nullptr;  // the page of table 1.1, if the report has one
    RQPageView* ske = nullptr;      // the SKE page, if the report has one
    bool skeFirst = false;          // the SKE page is the one the user is on
};

// True when rows were added.
bool RQImportCsv(wxWindow* parent, RQSettings& settings, const std::string& regNum,
                 const RQCsvImportPages& pages);
