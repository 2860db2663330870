/*
 * Turns checked reports into what the checker prints: summary lines, JSON objects and the exit
 * status, plus the file helpers used to write protocols. ToJson builds one object per check
 * through ReportJson and dumps the array with DumpJson. SummaryLine and the JSON both use
 * StatusText and kTablesNotChecked, so text and JSON state the same result. Printable escapes
 * every path or message that ends up on a terminal line.
 */
#include "CheckOutput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "FileAccess.h"

namespace tarvik::cli {

namespace {

// An amount of a finding as a JSON number rounded to kopecks (2522.8, not
// 2522.8000000000002), null when the finding has none.
nlohmann::ordered_json Number(const std::optional<double>& value) {
    // Non-finite amounts become null too, since JSON has no number for them.
    if (!value || !std::isfinite(*value)) return nullptr;
    // Rounding trace: 1.234 times 100 is 123.4, rounded to 123, divided back to 1.23.
    return std::round(*value * 100) / 100;
}

}  // namespace

std::string SummaryLine(const ReportCheck& check) {
    std::string line = Printable(check.path) + ": " + StatusText(check.status) +
                       " (ошибок: " + std::to_string(check.errors) +
                       ", предупреждений: " + std::to_string(check.warnings) + ")";
    if (!check.tablesChecked) line += std::string("; ") + kTablesNotChecked;
    return line;
}

nlohmann::ordered_json ReportJson(const ReportCheck& check) {
    nlohmann::ordered_json report;
    report["file"] = check.path;
    report["loaded"] = check.loaded;
    // An unread file gets only its name, the loader's code and the reason; status, counts and
    // findings are left out.
    if (!check.loaded) {
        report["code"] = check.loadCode;
        report["reason"] = check.reason;
        return report;
    }
    report["status"] = check.status;
    report["statusText"] = StatusText(check.status);
    report["errors"] = check.errors;
    report["warnings"] = check.warnings;
    report["tablesChecked"] = check.tablesChecked;
    if (!check.tablesChecked) report["tablesNotCheckedReason"] = kTablesNotChecked;
    // On a loaded report a reason marks a broken file; the same text is also its first finding.
    if (!check.reason.empty()) report["reason"] = check.reason;
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const Finding& f : check.findings) {
        findings.push_back({{"number", f.number},
                            {"table", f.table},
                            {"row", f.row},
                            {"column", f.column},
                            {"kind", f.warning ? "warning" : "error"},
                            {"cellId", f.cellId},
                            {"message", f.message},
                            {"expected", Number(f.expected)},
                            {"found", Number(f.found)},
                            {"fixable", f.fixable}});
    }
    report["findings"] = std::move(findings);
    // Findings beyond the cap: counted above, summed up by the last one.
    if (check.omitted > 0) report["findingsOmitted"] = check.omitted;
    return report;
}

std::string DumpJson(const nlohmann::ordered_json& json) {
    // Texts that are not valid UTF-8 are replaced, never a reason to fail.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ToJson(const std::vector<ReportCheck>& checks) {
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    for (const ReportCheck& check : checks) reports.push_back(ReportJson(check));
    return DumpJson(reports);
}

int ExitStatus(const std::vector<ReportCheck>& checks) {
    int worst = 0;
    for (const ReportCheck& check : checks)
        worst = std::max(worst, check.loaded ? check.status : 3);
    return worst;
}

std::string WriteFileWhole(const std::string& path, const std::string& text) {
    const int error = tarvik::file::ReplaceFile(path.c_str(), text, {});
    // A non-zero code from ReplaceFile is turned into its message; zero gives the empty string.
    return error == 0 ? std::string() : tarvik::file::SystemMessage(error);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Device and inode identify the file under any of its names; a path that does not exist makes
    // the answer false rather than an error.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash itself is doubled, so a literal backslash-n in a name stays distinct from
        // an escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ProtocolFileName(const std::string& reportPath) {
    std::string name = tarvik::file::BaseName(reportPath);
    const auto dot = name.rfind('.');
    // dot > 0 keeps a leading dot: ".hidden" becomes ".hidden.html", while "a.b.xml" loses only
    // its last extension and becomes "a.b.html".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".html";
}

}  // namespace tarvik::cli
