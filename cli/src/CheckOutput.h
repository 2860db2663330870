// What tarvik-check prints and writes for the reports it checked.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ReportCheck.h"

namespace tarvik::cli {

// "<file>: <status> (ошибок: N, предупреждений: M)" for a checked report.
std::string SummaryLine(const ReportCheck& check);

// A JSON array, one object per report, in UTF-8.
std::string ToJson(const std::vector<ReportCheck>& checks);
// The JSON object of one report in that array.
nlohmann::ordered_json ReportJson(const ReportCheck& check);
// JSON as text, indented; texts that are not valid UTF-8 replaced.
std::string DumpJson(const nlohmann::ordered_json& json);

// The exit status of a run: 3 when a report could not be loaded, else 2
// when any has errors, 1 when the worst has warnings, 0 when all are clean.
int ExitStatus(const std::vector<ReportCheck>& checks);

// Writes text to path whole: into a file beside it, then renamed over it
// (a device or a pipe is written into). Returns an empty string or the
// reason of the failure in Russian.
std::string WriteFileWhole(const std::string& path, const std::string& text);

// Whether both paths exist and name the same file (through links too).
bool SameFile(const std::string& a, const std::string& b);

// The text on one output line: line breaks, tabs, other control characters
// and the backslash escaped C-style, so a file name cannot forge lines.
std::string Printable(std::string_view text);

// The protocol's file name for a report: its file name without the
// extension, with ".html".
std::string ProtocolFileName(const std::string& reportPath);

}  // namespace tarvik::cli
