// One report file read for its line: its kind, whether it is a report at
// all, its title page and the counts of the control.
#include <TarvikDocument.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "FileAccess.h"
#include "FolderWalk.h"
#include "ReportFolder.h"

namespace tarvik::folder {

namespace {

constexpr std::size_t kHead = 4096;
constexpr int kAttempts = 3;

constexpr const char* kRemoved = "файл удален, пока его читали";
constexpr const char* kChanging = "файл менялся все время, пока его читали";

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// The name of the first element of a text, as far as its head shows it;
// empty when the head does not show one (no markup, text in UTF-16, an
// element cut off at the end of the head).
std::string FirstElement(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')) return {};
    std::size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos || at + 1 >= text.size()) return {};
        if (text.substr(at, 4) == "<!--") {
            const auto end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
            continue;
        }
        if (text[at + 1] == '?' || text[at + 1] == '!') {
            const auto end = text.find('>', at);
            if (end == std::string_view::npos) return {};
            at = end + 1;
            continue;
        }
        const auto end = text.find_first_of(" \t\r\n/>", at + 1);
        if (end == std::string_view::npos) return {};
        return std::string(text.substr(at + 1, end - at - 1));
    }
}

// False for a well-formed beginning of another kind of XML document; a
// file whose head shows no element is read, and the reader says why it is
// not a report.
bool LooksLikeReport(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return true;  // the reader tells why
    char buffer[kHead];
    const long n = tarvik::file::ReadSome(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return true;
    const std::string name = FirstElement(std::string_view(buffer, static_cast<std::size_t>(n)));
    return name.empty() || name == "F4REPORT" || name == "TITLE";
}

// The loader's reason with the file named by its name alone: the line
// shows where it lies.
std::string LoadReason(const RQTarvikDocument& doc, int code, const std::string& path) {
    if (!doc.GetValidateError()) return TarvikStatusText(code);
    std::string reason = doc.GetValidateError();
    const std::string quoted = "«" + path + "»";
    if (const auto at = reason.find(quoted); at != std::string::npos)
        reason.replace(at, quoted.size(), "«" + tarvik::file::BaseName(path) + "»");
    return reason;
}

// The control as tarvik-check runs it on a report in the document.
void CountFindings(RQTarvikDocument& doc, const std::string& path, ReportEntry& entry) {
    RQForm4ErrorCells& cells = *doc.GetErrorCells();
    cells.Clear();
    doc.CalculateReport();
    doc.CheckReportCalculate();
    cells.GetCountInfo(entry.errors, entry.warnings);
    if (!IsValidReportFileName(tarvik::file::BaseName(path).c_str())) ++entry.warnings;
    cells.Clear();
    entry.tablesChecked = doc.CheckRequiredField();
    cells.Clear();
}

}  // namespace

bool IsReportFileName(const std::string& name) {
    return !name.empty() && name[0] != '.' &&
           (EndsWithNoCase(name, ".xml") || EndsWithNoCase(name, ".ef4"));
}

std::optional<ReportEntry> ReadReport(const std::string& path,
                                      const std::function<void(const std::string&)>& beforeRead) {
    ReportEntry entry;
    entry.path = path;
    for (int attempt = 1;; ++attempt) {
        struct stat before {};
        if (::stat(path.c_str(), &before) != 0) {
            entry.reason = attempt > 1 && errno == ENOENT ? std::string(kRemoved)
                                                          : tarvik::file::SystemMessage(errno);
            entry.byContent = false;
            return entry;
        }
        entry.stamp = StampOf(before);
        if (std::string problem = KindProblem(before.st_mode); !problem.empty()) {
            entry.reason = std::move(problem);
            entry.byContent = false;
            return entry;
        }
        if (!LooksLikeReport(path)) return std::nullopt;
        if (beforeRead) beforeRead(path);

        RQTarvikDocument doc;
        const int code = doc.ReadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
        struct stat after {};
        if (::stat(path.c_str(), &after) != 0) {
            entry.reason =
                errno == ENOENT ? std::string(kRemoved) : tarvik::file::SystemMessage(errno);
            entry.byContent = false;
            return entry;
        }
        if (StampOf(after) != entry.stamp) {
            if (attempt < kAttempts) continue;  // replaced or written meanwhile: read it again
            entry.reason = kChanging;
            entry.byContent = false;
            return entry;
        }
        if (code != TARVIK_STATUS_OK) {
            entry.reason = LoadReason(doc, code, path);
            // A failure of the system (no access, an error of the disk) may
            // pass; what the text itself is stays as long as the file does.
            entry.byContent = TarvikSystemError(code) == 0;
            return entry;
        }
        const RQForm4TitleList& title = doc.GetForm4Struct()->TitleList;
        entry.readable = true;
        entry.regNum = title.REG_NUM;
        entry.inn = title.INN;
        entry.name = title.NAME;
        entry.year = title.YEAR_NUM;
        entry.quarter = title.QUART_NUM;
        entry.correction = title.NumCorr;
        CountFindings(doc, path, entry);
        return entry;
    }
}

}  // namespace tarvik::folder
