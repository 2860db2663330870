// RQCsvImport: the command "Импорт из CSV…". A CSV file chosen is shown in
// RQCsvImportDlg; the rows it takes join the table after its last filled
// row, as one block the page takes whole. The match of the columns is kept
// for the organisation, for its next file.
#pragma once

#include <optional>
#include <string>

#include "TarvikTableImport.h"

class RQPageView;
class RQSettings;
class wxWindow;

struct RQCsvImportPages {
    RQPageView* table11 = nullptr;  // the page of table 1.1, if the report has one
    RQPageView* ske = nullptr;      // the SKE page, if the report has one
    // The table of the page the user is on; none on the other pages.
    std::optional<RQImportTable> active;
};

// True when rows were added (to the table *taken).
bool RQImportCsv(wxWindow* parent, RQSettings& settings, const std::string& regNum,
                 const RQCsvImportPages& pages, RQImportTable* taken);
