// Two report files compared cell by cell: what `tarvik-check --diff`
// prints and the exit status it returns.
#pragma once

#include <string>

namespace tarvik::cli {

struct DiffRun {
    std::string out;  // standard output: lines or one JSON object
    std::string err;  // standard error: why a file could not be read
    int status = 0;   // 0 equal, 1 different, 3 a file could not be read
};

// Loads both files and lists what the corrected report changed against
// the original, as text lines or (json) as one JSON object in UTF-8.
DiffRun DiffReports(const std::string& original, const std::string& corrected, bool json);

}  // namespace tarvik::cli
