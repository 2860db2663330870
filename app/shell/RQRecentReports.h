// The recent reports as the menu and the start dialog show them: the
// file's name with as much of its folder as tells it apart from another
// recent report of the same name, and what the file says of itself (period,
// organisation) when it can be read cheaply.
#pragma once

#include <wx/string.h>

#include <vector>

namespace RQRecentReports {

// The labels of the paths, in their order: the file's name, and for a name
// that two paths share, " — " and the last folders of each path, as many as
// tell them apart ("a/2017"); a path whose folder is the home folder or
// lies under it shows it as "~".
std::vector<wxString> Labels(const std::vector<wxString>& paths);

// Why the path cannot be opened as a report, to follow its name: "файл не
// найден", "это папка, а не файл", "это канал (FIFO), а не файл", "это
// устройство, а не файл", "это сокет, а не файл"; empty for a regular file.
wxString Problem(const wxString& path);

// What the start dialog shows of a recent report.
struct Summary {
    // A regular file; otherwise problem says what is there.
    bool exists = false;
    wxString problem;
    // "1 квартал 2017"; empty when the file was not read.
    wxString period;
    // The organisation's name, or its registration number when it has none.
    wxString organisation;
};

// Files larger than this are not read for the summary (the name only).
constexpr long long kSummaryLimit = 4 * 1024 * 1024;
Summary Describe(const wxString& path);

}  // namespace RQRecentReports
