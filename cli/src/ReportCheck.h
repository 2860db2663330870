// One report file through the format-logical control: the result the
// command-line checker prints and the HTML protocol it may write.
#pragma once

#include <TarvikDocument.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvik::cli {

struct Finding {
    int number = 0;  // as in the protocol, from 1
    std::string table;
    int row = 0;
    int column = 0;
    bool warning = false;
    std::string cellId;
    std::string message;
    // What an arithmetic rule found and expects; absent for other findings.
    std::optional<double> expected;
    std::optional<double> found;
    bool fixable = false;  // expected is the right value of the cell cellId
};

struct ReportCheck {
    std::string path;
    bool loaded = false;  // false: the file could not be read at all
    int loadCode = 0;     // the loader's status code
    std::string reason;   // why the file could not be read, or is broken
    int status = 0;       // 0 clean, 1 warnings only, 2 errors or tables not checked
    // False when the mandatory fields held the control back: the tables
    // were not checked, and the program would not save such a report.
    bool tablesChecked = true;
    int errors = 0;
    int warnings = 0;  // the file-name warning included, as on the page
    std::vector<Finding> findings;
    int omitted = 0;       // findings beyond the library's cap, counted but not listed
    std::string protocol;  // the HTML page, windows-1251
};

// Loads the report at path, runs the control and builds its protocol.
ReportCheck CheckReport(const std::string& path);

// A report read whole and calculated, as the program shows it.
struct LoadedReport {
    std::string path;
    int code = 0;
    std::string reason;  // empty when the report was read whole
    RQForm4 form;
};

// Loads and calculates the report at path; a file read only in part is
// not taken (its reason is set).
LoadedReport LoadReport(const std::string& path);

// Why the tables of a report were not checked.
extern const char* const kTablesNotChecked;

// "Успешно", "Предупреждения" or "Плохо".
const char* StatusText(int status);

}  // namespace tarvik::cli
