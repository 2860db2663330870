// The page "Перечень изменений" the preview and the PDF of the print form
// add after the form's pages while the report is compared with another
// (TarvikReportChanges.h: AddChangeListPage, ChangeListPrintHtml).
#pragma once

#include <string>
#include <vector>

#include "TarvikReportChanges.h"

struct RQChangeListPage {
    std::vector<RQReportChange> changes;
    // The report compared with as the page names it ("«file.xml»"); empty:
    // "the filed report".
    std::string comparedWith;
};
