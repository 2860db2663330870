/*
 * Checks a report with CheckReport, then loads it and the previous report with LoadReport to
 * compare their calculated forms, and appends the comparison's warnings to the check's findings.
 * The combined check goes through ReportJson or SummaryLine, so its counts and status include
 * those warnings. Reasons of either file go to the error text, and if either file cannot be read
 * the status is 3.
 */
#include "ReportPrevious.h"

#include <TarvikCorrection.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CheckOutput.h"
#include "ReportCheck.h"

namespace tarvik::cli {
namespace {

// "Таблица 2, строка 2, графа 3" of a finding; empty for one of no table.
std::string Place(const Finding& finding) {
    std::string place = finding.table;
    // Row and column are appended only when positive, e.g. table "Таблица 2", row 2, column 0
    // gives "Таблица 2, строка 2".
    if (finding.row > 0) place += ", строка " + std::to_string(finding.row);
    if (finding.column > 0) place += ", графа " + std::to_string(finding.column);
    return place;
}

// The warnings of the comparison, or the one that says it was not made.
std::vector<Finding> Compared(const LoadedReport& report, const LoadedReport& previous) {
    std::vector<Finding> findings;
    const std::string mismatch = PreviousReportMismatchText(report.form, previous.form);
    // A mismatch replaces the whole comparison with one warning that names the previous file.
    if (!mismatch.empty()) {
        Finding warning;
        warning.warning = true;
        warning.message =
            "Сверка с предыдущим отчетом «" + previous.path + "» не выполнена. " + mismatch;
        findings.push_back(std::move(warning));
        return findings;
    }
    for (const RQErrorCellDescription& f :
         CheckAgainstPrevious(report.form, previous.form, previous.path))
        findings.push_back({0, f.TableName, f.Row, f.Column, true, f.CellId, f.Message, f.Expected,
                            f.Found, f.Fixable});
    return findings;
}

}  // namespace

PreviousRun CheckWithPrevious(const std::string& reportPath, const std::string& previousPath,
                              bool json) {
    PreviousRun run;
    ReportCheck check = CheckReport(reportPath);
    // This mode writes no protocol, so its text is dropped at once.
    check.protocol.clear();
    const LoadedReport previous = LoadReport(previousPath);
    nlohmann::ordered_json previousJson;
    previousJson["file"] = previousPath;
    previousJson["loaded"] = previous.reason.empty();
    if (!previous.reason.empty()) {
        previousJson["code"] = previous.code;
        previousJson["reason"] = previous.reason;
    }

    std::vector<Finding> added;
    if (!check.loaded) {
        run.err += Printable(reportPath) + ": " + Printable(check.reason) + "\n";
    } else {
        if (!check.reason.empty())
            run.err += Printable(reportPath) + ": " + Printable(check.reason) + "\n";
        if (previous.reason.empty()) {
            // The report is loaded a second time for its calculated form; a broken report, which
            // LoadReport rejects, gets no comparison.
            const LoadedReport report = LoadReport(reportPath);
            if (report.reason.empty()) added = Compared(report, previous);
        }
        for (Finding& finding : added) {
            // Numbers continue after the control's findings, e.g. after 4 findings the first added
            // one is 5.
            finding.number = static_cast<int>(check.findings.size()) + 1;
            check.findings.push_back(finding);
        }
        check.warnings += static_cast<int>(added.size());
        // Added warnings raise a clean status to 1 and leave a status of 2 as it is.
        if (!added.empty()) check.status = std::max(check.status, 1);
    }
    if (!previous.reason.empty())
        run.err += Printable(previousPath) + ": " + Printable(previous.reason) + "\n";

    if (json) {
        nlohmann::ordered_json report = ReportJson(check);
        report["previous"] = std::move(previousJson);
        nlohmann::ordered_json reports = nlohmann::ordered_json::array();
        reports.push_back(std::move(report));
        run.out = DumpJson(reports) + "\n";
    } else if (check.loaded) {
        run.out = SummaryLine(check) + "\n";
        for (const Finding& finding : added) {
            const std::string place = Place(finding);
            run.out += "  " +
                       Printable(place.empty() ? finding.message : place + ": " + finding.message) +
                       "\n";
        }
    }
    // A previous file that cannot be read gives 3 even when the report itself was checked.
    run.status = !check.loaded || !previous.reason.empty() ? 3 : check.status;
    return run;
}

}  // namespace tarvik::cli
