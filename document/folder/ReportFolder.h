// The reports of a folder at a glance: every report file under a folder
// (its subfolders too) read for what one line of a list needs, the title
// page and the result of the format-logical control, kept in a cache so
// that a second look reads only what changed, and grouped by organisation
// and period.
//
// The files are read off the caller's thread by a pool of workers; what
// was read comes back through a queue the caller drains. Nothing of a
// folder is ever changed: a report with a declaration without an encoding
// is read as it stands (RQTarvikDocument::ReadXML).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::folder {

// What tells whether a file changed since it was read, without reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;  // modification time, nanoseconds since 1970
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// One report file: what its title page says and what the control found,
// or why it could not be read.
struct ReportEntry {
    std::string path;  // the folder as given, then the path inside it
    FileStamp stamp;
    bool readable = false;
    std::string reason;  // why the file is not readable, in Russian
    // What was found depends on the file's content and name alone, so that
    // it holds as long as the stamp does; not so for a failure of the system
    // (no access, a read error), a file that is no regular file or one that
    // changed while it was read.
    bool byContent = true;

    std::string regNum;
    std::string inn;
    std::string name;
    int year = 0;
    int quarter = 0;  // the reporting period code: 3, 6, 9 or 12
    int correction = 0;

    // The control as tarvik-check counts it: the findings of the control
    // and the warning about a file name outside the exchange format's rule.
    int errors = 0;
    int warnings = 0;
    // False when the mandatory fields held the control back, so that the
    // tables were not checked (errors then counts the missing fields).
    bool tablesChecked = true;
};

// "Успешно", "ошибок 3, предупреждений 1" (", таблицы не проверены" when
// the mandatory fields held the control back) or "не читается: <reason>".
std::string StateText(const ReportEntry& entry);

// 0 nothing found, 1 warnings only, 2 errors or tables not checked, 3 not
// readable: the exit statuses of tarvik-check.
int StateCode(const ReportEntry& entry);

// "1 квартал 2017", "полугодие 2017", "9 месяцев 2017", "2017 год"; a
// period code that is none of these: "период 5, 2017".
std::string PeriodText(int year, int quarter);

// Reads one report file: its kind first (a pipe, a device or a socket is
// never opened), then the report, checked as tarvik-check checks it. None
// for a file of another kind of XML document (its first element is neither
// F4REPORT nor TITLE); a file that shows no element at all, an empty or a
// broken one, is a report that cannot be read. The stamp is that of what
// was read: a file replaced while it was read is read again, a file removed
// meanwhile says so in its reason. beforeRead, when given, is called just
// before the report is read.
std::optional<ReportEntry> ReadReport(
    const std::string& path, const std::function<void(const std::string&)>& beforeRead = {});

// Whether a file is read as a report at all: its name ends in ".xml" or
// ".ef4" (any letter case) and does not begin with a dot.
bool IsReportFileName(const std::string& name);

// The reports of one folder, grouped: one organisation per registration
// number (the ИНН when there is none), its periods newest first, and in each
// period the newest correction first with the older ones after it.
struct FolderTable {
    struct Period {
        int year = 0;
        int quarter = 0;
        std::vector<std::size_t> reports;  // indices of the entries
    };
    struct Organisation {
        std::string regNum, inn, name;  // of its newest report
        std::vector<Period> periods;
    };
    std::vector<Organisation> organisations;  // by registration number
    std::vector<std::size_t> unreadable;      // by path
};
FolderTable GroupReports(const std::vector<ReportEntry>& entries);
// The same of entries kept elsewhere (none null).
FolderTable GroupReports(const std::vector<const ReportEntry*>& entries);

// Where the cache lives: $XDG_CACHE_HOME/tarvik, or ~/.cache/tarvik.
std::string DefaultCacheFolder();

// Reads the reports under one folder. Start() lists the folder and reads
// on threads of its own; what is ready waits in a queue that Take() drains.
// Files whose stamp the cache knows are not read again. When everything is
// read the cache is written (as a whole, replacing the old one).
class FolderScan {
public:
    struct Options {
        std::string folder;
        // The cache's folder; empty: no cache is read or written.
        std::string cacheFolder = DefaultCacheFolder();
        unsigned threads = 0;  // 0: one per processor
        // Called from a worker whenever new entries wait in the queue and
        // when the scan ends, so that the caller can come and take them.
        std::function<void()> notify;
        // Called from a worker just before a file is read (again when a file
        // that changed while it was read is read anew).
        std::function<void(const std::string& path)> beforeRead;
        // The scan's threads give way to the others of the process (a lower
        // scheduling priority): a window that reads a folder stays
        // answering on a busy machine.
        bool giveWay = false;
    };

    // Counts of a scan.
    struct Progress {
        std::size_t found = 0;      // report files listed
        std::size_t read = 0;       // read from the files so far
        std::size_t fromCache = 0;  // taken from the cache
        bool listed = false;        // the listing is complete
        bool finished = false;      // every file read (or the scan cancelled)
    };

    explicit FolderScan(Options options);
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;
    // Cancels and waits for the workers.
    ~FolderScan();

    void Start();
    // Stops reading: the files being read are finished, no other is begun;
    // the cache keeps what was read.
    void Cancel();
    // The entries that became ready since the last call, in no set order.
    std::vector<ReportEntry> Take();
    // Waits until the scan has finished.
    void Wait();
    Progress GetProgress() const;
    // Folders under the folder that could not be listed, with the reason:
    // "<path>: <reason>".
    std::vector<std::string> Problems() const;
    // Why the cache could not be written, in Russian; empty when it was
    // written or had no need to be.
    std::string CacheFailure() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A folder scanned to the end: every entry, sorted by path, and what went
// wrong on the way.
struct FolderContents {
    std::vector<ReportEntry> entries;
    std::vector<std::string> problems;  // as FolderScan::Problems
    std::string cacheFailure;
};
FolderContents ScanFolder(FolderScan::Options options);

}  // namespace tarvik::folder
