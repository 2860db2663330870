// The same organisation's other reports of the year, found among files and
// folders (TarvikCorrection.h).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "CheckSupport.h"
#include "DocumentAccess.h"
#include "TarvikCorrection.h"

namespace fs = std::filesystem;

namespace {

// Compares the extension without regard to case, so "A.XML" and "b.Ef4" are both taken.
bool IsReportName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xml" || extension == ".ef4";
}

// The files to read, in the order of places, a folder's by name.
std::vector<std::string> FilesOf(const std::vector<std::string>& places) {
    std::vector<std::string> files;
    // Device and inode pairs: a file named twice, or reached through another path or a link, is
    // read once, at its first place.
    std::set<std::pair<dev_t, ino_t>> seen;
    auto add = [&](const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            files.push_back(path);  // read, so that the reason is told
            return;
        }
        if (seen.insert({info.st_dev, info.st_ino}).second) files.push_back(path);
    };
    for (const std::string& place : places) {
        std::error_code error;
        const fs::file_status status = fs::status(place, error);
        // A place that does not exist is passed over silently; anything else that is not a folder
        // is read as a file.
        if (status.type() == fs::file_type::not_found) continue;
        if (status.type() != fs::file_type::directory) {
            add(place);
            continue;
        }
        std::vector<std::string> names;
        // Only the folder's own entries are listed: subfolders are not entered, and listing stops
        // at the first error.
        for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error))
            if (!it->is_directory(error) && IsReportName(it->path()))
                names.push_back(it->path().string());
        // Sorted by full path, so within a folder files are read, and ties in Keep resolved, in
        // name order.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) add(name);
    }
    return files;
}

// Keeps report as the one of its period when it is the first, or has a
// higher correction number than the one kept.
void Keep(std::map<int, RQFoundReport>& byPeriod, RQFoundReport report) {
    // Ties keep the report read first: of two reports for 06 with NumCorr 1, the earlier file
    // stays, and one with NumCorr 2 replaces it.
    const int period = report.Report.TitleList.QUART_NUM;
    const auto kept = byPeriod.find(period);
    if (kept == byPeriod.end())
        byPeriod.emplace(period, std::move(report));
    else if (report.Report.TitleList.NumCorr > kept->second.Report.TitleList.NumCorr)
        kept->second = std::move(report);
}

}  // namespace

RQNeighbourReports FindNeighbourReports(const RQForm4TitleList& title,
                                        const std::vector<std::string>& places) {
    RQNeighbourReports found;
    if (!tarvik::check::IsPeriod(title.QUART_NUM, title.YEAR_NUM)) return found;
    std::map<int, RQFoundReport> byPeriod;
    for (const std::string& path : FilesOf(places)) {
        RQTarvikDocument document;
        const int code = LoadXMLUnchanged(document, path.c_str());
        // A file that cannot be loaded or fails validation goes into Skipped, with the validation
        // text when there is one.
        if (code != 0 || document.GetValidateError()) {
            found.Skipped.push_back(
                {path, document.GetValidateError()
                           ? std::string(document.GetValidateError())
                           : "не удалось прочитать файл: " + TarvikStatusText(code)});
            continue;
        }
        const RQForm4TitleList& other = document.GetForm4Struct()->TitleList;
        // Reports of other organisations or years, or without a valid period, are dropped without
        // a note.
        if (!SameOrganisation(other, title) || other.YEAR_NUM != title.YEAR_NUM ||
            !tarvik::check::IsPeriod(other.QUART_NUM, other.YEAR_NUM))
            continue;
        // Only the quarter just before and the later ones are kept: for a report for 09, reports
        // for 06 and 12 pass, and reports for 03 and another 09 do not.
        if (other.QUART_NUM != title.QUART_NUM - 3 && other.QUART_NUM <= title.QUART_NUM) continue;
        // Totals are computed before the form is moved out of the document.
        document.CalculateReport();
        Keep(byPeriod, {path, std::move(*document.GetForm4Struct())});
    }
    // The map runs in period order, so Later is ascending; the only earlier period left is the
    // previous quarter.
    for (auto& [period, report] : byPeriod) {
        if (period < title.QUART_NUM)
            found.Previous = std::move(report);
        else
            found.Later.push_back(std::move(report));
    }
    return found;
}
