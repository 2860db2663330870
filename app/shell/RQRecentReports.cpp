/*
 * Turns recent report paths into menu labels and start-dialog summaries. Labels takes each file
 * name and, for a name several paths share, adds the fewest trailing folders (built by
 * FoldersInward, joined by Tail) that make those paths differ. Describe checks the path with
 * Problem first, and only for a regular file within kSummaryLimit loads the report to read its
 * period and organisation.
 */
#include "RQRecentReports.h"

#include <sys/stat.h>
#include <wx/filename.h>

#include <algorithm>
#include <set>

#include "RQRequisites.h"
#include "RQShellText.h"
#include "TarvikDocument.h"

using RQText::U8;

namespace RQRecentReports {

namespace {

// The folders of the path, the innermost first; the home folder as "~".
std::vector<wxString> FoldersInward(const wxString& path) {
    wxFileName file(path);
    wxFileName home = wxFileName::DirName(wxFileName::GetHomeDir());
    std::vector<wxString> folders;
    wxArrayString dirs = file.GetDirs();
    wxArrayString homeDirs = home.GetDirs();
    size_t top = 0;
    // The path is under home only when home's folders begin its own. The loop then stops before
    // them, so they become the single "~" entry. Example: home /home/u and /home/u/a/2017/r.xml
    // give folders 2017, a, ~.
    const bool underHome = dirs.size() >= homeDirs.size() &&
                           std::equal(homeDirs.begin(), homeDirs.end(), dirs.begin());
    if (underHome) top = homeDirs.size();
    for (size_t i = dirs.size(); i > top; --i) folders.push_back(dirs[i - 1]);
    // Outside home the last entry is empty and stands for the root, so /srv/r.xml at depth 2
    // becomes "/srv".
    folders.push_back(underHome ? wxString("~") : wxString());
    return folders;
}

// The last depth folders of the path, outermost first, joined with "/".
wxString Tail(const std::vector<wxString>& inward, size_t depth) {
    wxString tail;
    // Walks from the outermost chosen folder inward: folders 2017, a, ~ at depth 2 give "a/2017".
    for (size_t i = std::min(depth, inward.size()); i > 0; --i) {
        tail += inward[i - 1];
        if (i > 1) tail += "/";
    }
    // The root folder itself.
    return tail.empty() && depth > 0 ? wxString("/") : tail;
}

}  // namespace

std::vector<wxString> Labels(const std::vector<wxString>& paths) {
    std::vector<wxString> names;
    std::vector<std::vector<wxString>> folders;
    for (const wxString& path : paths) {
        names.push_back(wxFileName(path).GetFullName());
        folders.push_back(FoldersInward(path));
    }
    std::vector<wxString> labels = names;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<size_t> same;
        for (size_t j = 0; j < paths.size(); ++j)
            if (names[j] == names[i]) same.push_back(j);
        if (same.size() < 2) continue;
        // The fewest folders that tell every path of the name apart.
        size_t deepest = 0;
        for (size_t j : same) deepest = std::max(deepest, folders[j].size());
        // Depth grows until every path of the name has a different tail, but stops at the longest
        // folder list, so the same path listed twice gets its whole folder chain. Example:
        // …/a/2017/r.xml and …/b/2017/r.xml match at depth 1 and differ at depth 2.
        size_t depth = 1;
        for (; depth < deepest; ++depth) {
            std::set<wxString> tails;
            for (size_t j : same) tails.insert(Tail(folders[j], depth));
            if (tails.size() == same.size()) break;
        }
        labels[i] = names[i] + U8(" — ") + Tail(folders[i], depth);
    }
    return labels;
}

wxString Problem(const wxString& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file passes, and any stat failure reads as not
    // found.
    if (::stat(path.utf8_str(), &st) != 0) return U8("файл не найден");
    if (S_ISREG(st.st_mode)) return wxString();
    if (S_ISDIR(st.st_mode)) return U8("это папка, а не файл");
    if (S_ISFIFO(st.st_mode)) return U8("это канал (FIFO), а не файл");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return U8("это устройство, а не файл");
    if (S_ISSOCK(st.st_mode)) return U8("это сокет, а не файл");
    return U8("это не обычный файл");
}

Summary Describe(const wxString& path) {
    Summary summary;
    wxFileName file(path);
    summary.problem = Problem(path);
    summary.exists = summary.problem.empty();
    if (!summary.exists) return summary;
    // A file that is too large, of unknown size or that does not load keeps exists true but leaves
    // period and organisation empty.
    const wxULongLong size = file.GetSize();
    if (size == wxInvalidSize || size.GetValue() > static_cast<unsigned long long>(kSummaryLimit))
        return summary;
    RQTarvikDocument document;
    if (document.LoadXML(RQTarvikDocument::XML_EXTENDED, path.utf8_str()) != 0) return summary;
    const RQForm4TitleList& title = document.GetForm4Struct()->TitleList;
    const int quarter = tarvik::requisites::QuarterIndexForNum(title.QUART_NUM);
    if (quarter >= 0 && title.YEAR_NUM > 0)
        summary.period = U8(tarvik::requisites::kQuarterTexts[size_t(quarter)]) +
                         wxString::Format(" %d", title.YEAR_NUM);
    summary.organisation = U8(title.NAME.empty() ? title.REG_NUM : title.NAME);
    return summary;
}

}  // namespace RQRecentReports
