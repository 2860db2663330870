// A report checked and then compared with the previous quarter's report of
// the same organisation and year: what `tarvik-check --previous` prints and
// the exit status it returns.
#pragma once

#include <string>

namespace tarvik::cli {

struct PreviousRun {
    std::string out;  // standard output: the summary and the warnings, or JSON
    std::string err;  // standard error: why a file could not be read
    int status = 0;   // as a check's, 3 when either file could not be read
};

// Runs the control on the report and adds the warnings of the comparison
// with previous to its findings; a previous report that is not the one of
// the quarter before (another organisation, year or period) gives one
// warning that says so.
PreviousRun CheckWithPrevious(const std::string& report, const std::string& previous, bool json);

}  // namespace tarvik::cli
