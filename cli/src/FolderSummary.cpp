/*
 * Collects the entries found by scanning each folder into one list, groups them with GroupReports
 * and renders each entry as a tab-separated line or as a JSON object. Scan problems go to the
 * error text and force status 3, and every rendered entry raises the status to its own state code.
 * The grouped table refers to entries by index into the combined vector, so that vector must not
 * change after grouping.
 */
#include "FolderSummary.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "CheckOutput.h"
#include "ReportCheck.h"
#include "ReportFolder.h"

namespace tarvik::cli {

namespace {

using tarvik::folder::ReportEntry;

std::string TwoDigits(int number) {
    char text[16];
    // Pads the quarter to two digits, e.g. 3 becomes "03".
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::string TextLine(const ReportEntry& e) {
    // An unreadable entry keeps eight empty columns, so its state and path still land in the ninth
    // and tenth columns, as they do on readable lines.
    std::vector<std::string> columns(8);
    if (e.readable)
        columns = {e.regNum,
                   e.inn,
                   e.name,
                   std::to_string(e.year),
                   TwoDigits(e.quarter),
                   std::to_string(e.correction),
                   std::to_string(e.errors),
                   std::to_string(e.warnings)};
    columns.push_back(tarvik::folder::StateText(e));
    columns.push_back(e.path);
    // Every column is escaped, so a tab or line break inside a name cannot shift columns or start
    // a new line.
    std::string line = Printable(columns.front());
    for (std::size_t i = 1; i < columns.size(); ++i)
        line.append("\t").append(Printable(columns[i]));
    return line + "\n";
}

nlohmann::ordered_json JsonObject(const ReportEntry& e, bool newest) {
    nlohmann::ordered_json report;
    report["file"] = e.path;
    report["loaded"] = e.readable;
    if (e.readable) {
        report["regNum"] = e.regNum;
        report["inn"] = e.inn;
        report["name"] = e.name;
        report["year"] = e.year;
        report["quarter"] = e.quarter;
        report["period"] = tarvik::folder::PeriodText(e.year, e.quarter);
        report["correction"] = e.correction;
        report["newest"] = newest;
        report["status"] = tarvik::folder::StateCode(e);
        report["statusText"] = StatusText(tarvik::folder::StateCode(e));
        report["errors"] = e.errors;
        report["warnings"] = e.warnings;
        report["tablesChecked"] = e.tablesChecked;
    } else {
        report["reason"] = e.reason;
    }
    report["state"] = tarvik::folder::StateText(e);
    return report;
}

}  // namespace

SummaryRun SummarizeFolders(const std::vector<std::string>& folders, bool json) {
    SummaryRun run;
    std::vector<ReportEntry> entries;
    for (const std::string& folder : folders) {
        tarvik::folder::FolderScan::Options options;
        options.folder = folder;
        tarvik::folder::FolderContents found = tarvik::folder::ScanFolder(options);
        for (const std::string& problem : found.problems) {
            // A folder's problem is recorded and the loop goes on to scan the remaining folders.
            run.err += Printable(problem) + "\n";
            run.status = 3;
        }
        // A cache that could not be written costs time, not results.
        if (!found.cacheFailure.empty())
            run.err += "кэш не записан: " + Printable(found.cacheFailure) + "\n";
        // Entries of all folders are moved into one vector; the indexes that GroupReports returns
        // refer to positions in it.
        std::move(found.entries.begin(), found.entries.end(), std::back_inserter(entries));
    }

    const tarvik::folder::FolderTable table = tarvik::folder::GroupReports(entries);
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    // Only the first report of each period is marked newest, since the grouping puts the newest
    // correction first.
    const auto add = [&](std::size_t index, bool newest) {
        const ReportEntry& e = entries[index];
        run.status = std::max(run.status, tarvik::folder::StateCode(e));
        if (json)
            reports.push_back(JsonObject(e, newest));
        else
            run.out += TextLine(e);
    };
    for (const auto& organisation : table.organisations)
        for (const auto& period : organisation.periods)
            for (std::size_t i = 0; i < period.reports.size(); ++i) add(period.reports[i], i == 0);
    // Unreadable files are added after all grouped reports and are never marked newest.
    for (const std::size_t index : table.unreadable) add(index, false);
    if (json)
        run.out = reports.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return run;
}

}  // namespace tarvik::cli
