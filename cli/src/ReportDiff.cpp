/*
 * Loads two reports with LoadReport, compares their forms through CompareReports and renders the
 * result as text lines or as one JSON object. Both files are described under "original" and
 * "corrected" before anything else, so even an unreadable pair yields JSON that carries the
 * reasons. The exit status is 3 for an unreadable file; otherwise it is 0 or 1, depending on
 * whether any change was found.
 */
#include "ReportDiff.h"

#include <TarvikCorrection.h>
#include <TarvikDocument.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "CheckOutput.h"

namespace tarvik::cli {
namespace {

const char* KindName(RQ_CHANGE_KIND kind) {
    switch (kind) {
        case CHANGE_ROW_ADDED:
            return "added";
        case CHANGE_ROW_REMOVED:
            return "removed";
        default:
            // Every kind other than an added or a removed row is reported as a changed cell.
            return "changed";
    }
}

nlohmann::ordered_json FileJson(const LoadedReport& report) {
    nlohmann::ordered_json file;
    file["file"] = report.path;
    file["loaded"] = report.reason.empty();
    if (!report.reason.empty()) {
        file["code"] = report.code;
        file["reason"] = report.reason;
    }
    return file;
}

}  // namespace

DiffRun DiffReports(const std::string& originalPath, const std::string& correctedPath, bool json) {
    DiffRun run;
    const LoadedReport original = LoadReport(originalPath), corrected = LoadReport(correctedPath);
    nlohmann::ordered_json result;
    result["original"] = FileJson(original);
    result["corrected"] = FileJson(corrected);
    bool readable = true;
    // Both files are checked, so each unreadable one gets its own error line.
    for (const LoadedReport* report : {&original, &corrected}) {
        if (report->reason.empty()) continue;
        run.err += Printable(report->path) + ": " + Printable(report->reason) + "\n";
        readable = false;
    }
    if (!readable) {
        run.status = 3;
        if (json) run.out = DumpJson(result) + "\n";
        return run;
    }

    const RQForm4TitleList &a = original.form.TitleList, &b = corrected.form.TitleList;
    // A non-empty mismatch text is only reported; the comparison still runs.
    const std::string mismatch = ReportsMismatchText(original.form, corrected.form);
    const std::vector<RQReportChange> changes = CompareReports(original.form, corrected.form);
    // The status depends on the changes alone, not on a mismatch.
    run.status = changes.empty() ? 0 : 1;
    if (json) {
        result["sameOrganisation"] = SameOrganisation(a, b);
        result["samePeriod"] = a.QUART_NUM == b.QUART_NUM && a.YEAR_NUM == b.YEAR_NUM;
        result["mismatch"] = mismatch;
        result["count"] = changes.size();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const RQReportChange& change : changes) {
            nlohmann::ordered_json item;
            item["kind"] = KindName(change.Kind);
            item["table"] = change.TableName;
            item["row"] = change.Row;
            item["column"] = change.Column;
            item["caption"] = change.Caption;
            item["cellId"] = change.CellId;
            item["old"] = change.OldValue;
            item["new"] = change.NewValue;
            item["text"] = ChangeText(change);
            list.push_back(std::move(item));
        }
        result["changes"] = std::move(list);
        run.out = DumpJson(result) + "\n";
        return run;
    }
    // Text output: the mismatch first, then one line per change, then the count line, e.g.
    // "Изменений: 3".
    if (!mismatch.empty()) run.out += Printable(mismatch) + "\n";
    for (const RQReportChange& change : changes) run.out += Printable(ChangeText(change)) + "\n";
    run.out += changes.empty() ? std::string("Изменений нет\n")
                               : "Изменений: " + std::to_string(changes.size()) + "\n";
    return run;
}

}  // namespace tarvik::cli
