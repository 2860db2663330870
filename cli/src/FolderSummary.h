// The reports of folders as one table: what `tarvik-check --summary`
// prints and the exit status it returns.
#pragma once

#include <string>
#include <vector>

namespace tarvik::cli {

struct SummaryRun {
    std::string out;  // standard output: lines or one JSON array
    std::string err;  // standard error: folders that could not be listed
    int status = 0;   // as the check's: the worst report, 3 for a file not read
};

// Scans the folders (their subfolders too; what was read before comes from
// the cache) and lists every report: organisation, period, correction,
// counts and state, newest period and newest correction first, the files
// that cannot be read last. Text: one line per report, tab-separated;
// json: an array of objects in UTF-8.
SummaryRun SummarizeFolders(const std::vector<std::string>& folders, bool json);

}  // namespace tarvik::cli
