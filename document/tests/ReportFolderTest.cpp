// The reports of a folder: what a scan lists and reads, how it groups the
// reports, and the cache that spares a second scan the reading.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "ReportFolder.h"
#include "ScopedEnv.h"
#include "XmlTestSupport.h"

using namespace xmltest;
using namespace tarvik::folder;

namespace {

// The example report for another organisation, period or correction.
std::string Variant(const std::string& example, const std::string& regNum, int year,
                    const std::string& quarter, int correction) {
    // Each swap changes the first place its text occurs and fails the test when the text is
    // missing, so a change to the example report shows up here rather than as a wrong variant.
    std::string text = example;
    const auto swap = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    swap("REG_NUM=\"7701234567\"", "REG_NUM=\"" + regNum + "\"");
    swap("YEAR_NUM=\"2017\"", "YEAR_NUM=\"" + std::to_string(year) + "\"");
    swap("QUART_NUM=\"03\"", "QUART_NUM=\"" + quarter + "\"");
    // The correction number is added as a new attribute at the start of the TITLE element.
    swap("<TITLE ", "<TITLE NumCorr=\"" + std::to_string(correction) + "\" ");
    return text;
}

// Each test works in a fresh temporary folder with a non-ASCII name. The cache lives under a
// separate cache/tarvik path that the fixture does not create.
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        example_ = ReadFile(TARVIK_EXAMPLE_REPORT);
        ASSERT_FALSE(example_.empty());
        fs::create_directories(folder_);
    }

    // Writes a file under the folder, making its subfolders.
    std::string Put(const std::string& relative, const std::string& text) {
        const fs::path path = folder_ / relative;
        fs::create_directories(path.parent_path());
        WriteFile(path.string(), text);
        // The full path is returned so tests can remove, rename or chmod the file.
        return path.string();
    }

    // Scans read the test folder and keep their cache in cache_ unless a test changes these
    // options.
    FolderScan::Options Options() const {
        FolderScan::Options options;
        options.folder = folder_.string();
        options.cacheFolder = cache_.string();
        return options;
    }

    // A whole scan: the entries by their path inside the folder, and its
    // counts.
    std::map<std::string, ReportEntry> Scan(FolderScan::Options options,
                                            FolderScan::Progress* progress = nullptr) {
        // Start, Wait and Take in this order give the whole result. The map keys are paths
        // relative to the folder, and a path returned twice fails the test.
        FolderScan scan(std::move(options));
        scan.Start();
        scan.Wait();
        // Progress is read after Wait, once the scan has ended.
        if (progress) *progress = scan.GetProgress();
        std::map<std::string, ReportEntry> entries;
        for (ReportEntry& e : scan.Take()) {
            const std::string relative = fs::path(e.path).lexically_relative(folder_).string();
            EXPECT_TRUE(entries.emplace(relative, std::move(e)).second) << relative;
        }
        return entries;
    }
    std::map<std::string, ReportEntry> Scan(FolderScan::Progress* progress = nullptr) {
        return Scan(Options(), progress);
    }

    // The cache is a single file in its folder. Any second file, such as a temporary left by a
    // write, fails the count.
    std::string CacheFile() const {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(cache_)) files.push_back(f.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::string() : files.front().string();
    }

    std::string example_;
    TempDir temp_;
    const fs::path folder_ = temp_.path() / "Отчеты";
    const fs::path cache_ = temp_.path() / "cache" / "tarvik";
};

}  // namespace

// One folder holds every kind of thing a scan meets. There are reports under several names,
// extensions and subfolders, broken XML and XML that is no report, and hidden files. There are
// also a pipe, a loop of links, a dangling link, a folder link back up and a file too large to
// read.
TEST_F(ReportFolder, ListsEveryReportWithItsStateAndEveryUnreadableFileWithItsReason) {
    Put("2017/7701234567_2017_03.xml", example_);
    Put("2017/уточненный/7701234567_2017_03.xml", Variant(example_, "7701234567", 2017, "03", 1));
    Put("7702345678_2018_06.XML", Variant(example_, "7702345678", 2018, "06", 0));
    Put("Ромашка за квартал.ef4", example_);
    Put("broken.xml", example_.substr(0, example_.size() / 2));
    Put("empty.xml", "");
    Put("garbage.xml", "\x01\x02 not markup");
    Put("settings.xml", "<?xml version=\"1.0\"?>\n<!-- of another program -->\n<settings/>");
    Put("protocol.xml", "<html><body>Протокол</body></html>");
    Put("notes.txt", example_);
    Put(".hidden.xml", example_);
    Put(".git/7701234567_2017_03.xml", example_);
    // Opening a named pipe for reading blocks until a writer comes, so the scan has to see that it
    // is no regular file before reading it.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.xml").c_str(), 0600), 0);
    // Two links pointing at each other can never be resolved.
    fs::create_symlink("loop-b.xml", folder_ / "loop-a.xml");
    fs::create_symlink("loop-a.xml", folder_ / "loop-b.xml");
    fs::create_symlink("nowhere.xml", folder_ / "dangling.xml");
    // Following it would reach the whole folder again under 2017/up.
    fs::create_symlink("..", folder_ / "2017" / "up");  // a loop of folders
    // A link to a report is read as a report of its own, listed under the link's path.
    fs::create_symlink("7701234567_2017_03.xml", folder_ / "2017" / "link.xml");
    {
        // Larger than any report: refused by its size, never read.
        std::ofstream(folder_ / "huge.xml").close();
        // resize_file sets the size to 300 MiB without writing any data.
        fs::resize_file(folder_ / "huge.xml", std::uintmax_t{300} << 20);
    }

    const auto entries = Scan();

    struct Expected {
        const char* path;
        // A report read: its registration number, year, period and
        // correction; otherwise the reason begins with reason.
        const char* regNum;
        int year, quarter, correction;
        int warnings;  // -1: not pinned
        const char* reason;
    };
    const Expected expected[] = {
        {"2017/7701234567_2017_03.xml", "7701234567", 2017, 3, 0, 0, nullptr},
        {"2017/link.xml", "7701234567", 2017, 3, 0, 1, nullptr},  // a name outside the rule
        {"2017/уточненный/7701234567_2017_03.xml", "7701234567", 2017, 3, 1, -1, nullptr},
        {"7702345678_2018_06.XML", "7702345678", 2018, 6, 0, -1, nullptr},
        {"Ромашка за квартал.ef4", "7701234567", 2017, 3, 0, 1, nullptr},
        {"broken.xml", nullptr, 0, 0, 0, 0, "Файл «broken.xml»"},
        {"empty.xml", nullptr, 0, 0, 0, 0, "Файл «empty.xml» пуст"},
        {"garbage.xml", nullptr, 0, 0, 0, 0, "Файл «garbage.xml» не является XML-документом"},
        {"huge.xml", nullptr, 0, 0, 0, 0, "Файл «huge.xml»: файл слишком велик для отчета"},
        {"pipe.xml", nullptr, 0, 0, 0, 0, "это канал (FIFO), а не файл"},
        {"loop-a.xml", nullptr, 0, 0, 0, 0, "слишком много символических ссылок"},
        {"loop-b.xml", nullptr, 0, 0, 0, 0, "слишком много символических ссылок"},
        {"dangling.xml", nullptr, 0, 0, 0, 0, "символическая ссылка ведет к файлу, которого нет"},
    };
    // Each expected path must be present, and its full path is the folder joined with it.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        const auto found = entries.find(e.path);
        ASSERT_NE(found, entries.end());
        const ReportEntry& entry = found->second;
        EXPECT_EQ(entry.path, (folder_ / e.path).string());
        if (!e.regNum) {
            EXPECT_FALSE(entry.readable);
            // rfind from position 0 tests only for a prefix, so a reason may go on with detail.
            EXPECT_EQ(entry.reason.rfind(e.reason, 0), 0u) << entry.reason;
            EXPECT_EQ(StateText(entry), "не читается: " + entry.reason);
            // An unreadable entry always has state 3, and its state text is its reason.
            EXPECT_EQ(StateCode(entry), 3);
            continue;
        }
        EXPECT_TRUE(entry.readable) << entry.reason;
        EXPECT_EQ(entry.regNum, e.regNum);
        EXPECT_EQ(entry.inn, "7701234560");
        EXPECT_EQ(entry.name, "ООО \"Ромашка\"");
        EXPECT_EQ(entry.year, e.year);
        EXPECT_EQ(entry.quarter, e.quarter);
        EXPECT_EQ(entry.correction, e.correction);
        EXPECT_TRUE(entry.tablesChecked);
        // Where warnings are pinned, the report must also have no errors.
        if (e.warnings >= 0) {
            EXPECT_EQ(entry.errors, 0);
            EXPECT_EQ(entry.warnings, e.warnings);
        }
    }
    // Not reports: another kind of XML document, another extension, hidden
    // files and folders; the folder behind the link is not walked twice.
    EXPECT_EQ(entries.size(), std::size(expected));
    // Reading changed nothing: a pipe was never opened for writing, the
    // files are as they were.
    EXPECT_EQ(ReadFile((folder_ / "2017/7701234567_2017_03.xml").string()), example_);
}

// State code 0 means all well, 1 warnings only, and 2 errors or tables not checked. Unchecked
// tables raise even a report without errors to 2 and add a phrase to the text.
TEST_F(ReportFolder, StateOfALineAsTheListShowsIt) {
    ReportEntry e;
    e.readable = true;
    const struct {
        int errors, warnings;
        bool tablesChecked;
        const char* text;
        int code;
    } cases[] = {
        {0, 0, true, "Успешно", 0},
        {0, 2, true, "ошибок 0, предупреждений 2", 1},
        {3, 1, true, "ошибок 3, предупреждений 1", 2},
        // Held back by the mandatory fields (address warnings among them).
        {2, 0, false, "ошибок 2, предупреждений 0, таблицы не проверены", 2},
        {0, 1, false, "ошибок 0, предупреждений 1, таблицы не проверены", 2},
    };
    for (const auto& c : cases) {
        e.errors = c.errors;
        e.warnings = c.warnings;
        e.tablesChecked = c.tablesChecked;
        EXPECT_EQ(StateText(e), c.text);
        EXPECT_EQ(StateCode(e), c.code) << c.text;
    }
    // Period codes count the year's months. Only 3, 6, 9 and 12 have names; any other code is
    // printed as a number.
    EXPECT_EQ(PeriodText(2017, 3), "1 квартал 2017");
    EXPECT_EQ(PeriodText(2017, 6), "полугодие 2017");
    EXPECT_EQ(PeriodText(2017, 9), "9 месяцев 2017");
    EXPECT_EQ(PeriodText(2017, 12), "2017 год");
    EXPECT_EQ(PeriodText(2017, 5), "период 5, 2017");
}

TEST_F(ReportFolder, ErrorsAreCountedAsTheCheckCountsThem) {
    // A debt at the end of the period that does not add up.
    std::string failed = example_;
    // 17 is the length of the T7R18C1 attribute with its quoted value, so only that value changes.
    failed.replace(failed.find("T7R18C1=\"4728.00\""), 17, "T7R18C1=\"9999.00\"");
    Put("7701234567_2017_03.xml", failed);
    // No registration number: the mandatory fields hold the tables back.
    std::string missing = example_;
    // 20 is the length of the REG_NUM attribute with its quoted value, so the attribute is cut out
    // entirely.
    missing.replace(missing.find("REG_NUM=\"7701234567\""), 20, "");
    Put("7701234568_2017_03.xml", missing);

    const auto entries = Scan();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& [path, entry] : entries) {
        SCOPED_TRACE(path);
        RQTarvikDocument doc;
        char* protocol = nullptr;
        int length = 0, status = 0;
        // The document checks the same file itself, and the scan's counts must match its counts.
        // The protocol it returns is freed with Form4Document_Delete.
        ASSERT_EQ(doc.CreateCheckProtocol(entry.path.c_str(), protocol, length, status), 0);
        Form4Document_Delete(protocol);
        int errors = 0, warnings = 0;
        doc.GetErrorCells()->GetCountInfo(errors, warnings);
        EXPECT_GT(entry.errors, 0);
        EXPECT_EQ(entry.errors, errors);
        EXPECT_EQ(entry.warnings, warnings);
        EXPECT_EQ(StateCode(entry), 2);
    }
    // The bad debt is found by the table checks, while the missing number stops the check before
    // the tables.
    EXPECT_TRUE(entries.at("7701234567_2017_03.xml").tablesChecked);
    EXPECT_FALSE(entries.at("7701234568_2017_03.xml").tablesChecked);
}

// With threads = 1, beforeRead runs for each file in turn on one thread, so the file system can be
// changed at a known moment.
TEST_F(ReportFolder, AFileRemovedOrReplacedWhileItIsReadSaysSo) {
    const std::string removed = Put("7701234567_2017_03.xml", example_);
    const std::string replaced = Put("7701234567_2017_06.xml", example_);
    const std::string newer = Put("newer.tmp", Variant(example_, "7701234567", 2017, "03", 5));
    int reads = 0;
    FolderScan::Options options = Options();
    options.threads = 1;
    options.beforeRead = [&](const std::string& path) {
        ++reads;
        // The file disappears between listing and reading.
        if (path == removed) fs::remove(path);
        // Renamed over the report the first time it is about to be read, as
        // a save of another program does.
        if (path == replaced && fs::exists(newer)) fs::rename(newer, replaced);
    };
    FolderScan::Progress progress;
    const auto entries = Scan(options, &progress);
    ASSERT_EQ(entries.size(), 2u);

    const ReportEntry& gone = entries.at("7701234567_2017_03.xml");
    EXPECT_FALSE(gone.readable);
    EXPECT_EQ(gone.reason, "файл удален, пока его читали");

    const ReportEntry& again = entries.at("7701234567_2017_06.xml");
    ASSERT_TRUE(again.readable) << again.reason;
    EXPECT_EQ(again.correction, 5);
    // The stamp is that of the file that replaced the report, by inode and size, not that of the
    // file listed first.
    struct stat st {};
    ASSERT_EQ(::stat(replaced.c_str(), &st), 0);
    EXPECT_EQ(again.stamp.inode, st.st_ino);
    EXPECT_EQ(again.stamp.size, static_cast<std::uint64_t>(st.st_size));
    EXPECT_EQ(reads, 3);  // the replaced file twice
    // progress.read counts files, not attempts: two files, three calls of beforeRead.
    EXPECT_EQ(progress.read, 2u);
    EXPECT_TRUE(progress.finished);

    // The removed file is not remembered: a file of that name is read anew.
    Put("7701234567_2017_03.xml", example_);
    const auto next = Scan();
    EXPECT_TRUE(next.at("7701234567_2017_03.xml").readable);
}

// A declaration without an encoding goes in front of the example's body. The scan must read it and
// leave the file byte for byte as it was.
TEST_F(ReportFolder, ABareDeclarationIsReadWithoutRewritingTheFile) {
    // The example's own declaration is cut off at its ?> and replaced.
    const std::string bare = "<?xml version=\"1.0\"?>" + example_.substr(example_.find("?>") + 2);
    const std::string path = Put("7701234567_2017_03.xml", bare);
    const auto entries = Scan();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.begin()->second.readable) << entries.begin()->second.reason;
    EXPECT_EQ(entries.begin()->second.name, "ООО \"Ромашка\"");
    EXPECT_EQ(ReadFile(path), bare);
}

// GroupReports answers with indexes into the entries it was given. Organisations hold periods,
// newest first. Within a period, reports run from the highest correction down, and at equal
// correction the later modification comes first. Unreadable entries are kept apart, ordered by
// path.
TEST_F(ReportFolder, GroupsByOrganisationAndPeriodNewestCorrectionFirst) {
    const auto report = [](std::string path, std::string regNum, std::string inn, int year,
                           int quarter, int correction, std::int64_t mtime = 0) {
        ReportEntry e;
        e.path = std::move(path);
        e.readable = true;
        e.regNum = std::move(regNum);
        e.inn = std::move(inn);
        e.name = "Организация " + e.regNum + e.inn;
        e.year = year;
        e.quarter = quarter;
        e.correction = correction;
        e.stamp.mtimeNs = mtime;
        return e;
    };
    std::vector<ReportEntry> entries = {
        report("a1", "7701234567", "7701234560", 2017, 3, 0),
        report("a2", "7701234567", "7701234560", 2017, 3, 2),
        report("a3", "7701234567", "7701234560", 2017, 6, 0),
        report("a4", "7701234567", "7701234560", 2017, 3, 1),
        report("b1", "7702345678", "7702345670", 2018, 12, 0, 10),
        report("b2", "7702345678", "7702345670", 2018, 12, 0, 20),  // the same number, later
        report("c1", "", "500100732259", 2017, 9, 0),
        report("c2", "", "500100732259", 2016, 9, 0),
    };
    ReportEntry broken;
    broken.path = "z";
    broken.reason = "пуст";
    // Inserting shifts every later index, so the table is built from the final vector. The broken
    // entries are added as z, then y, to show that the unreadable list gets sorted.
    entries.insert(entries.begin() + 2, broken);
    entries.push_back(broken);
    entries.back().path = "y";

    const FolderTable table = GroupReports(entries);
    const auto pathsOf = [&](const FolderTable::Period& p) {
        std::vector<std::string> paths;
        for (const std::size_t i : p.reports) paths.push_back(entries[i].path);
        return paths;
    };
    ASSERT_EQ(table.organisations.size(), 3u);
    // Without a registration number, by the ИНН; ahead of the numbers.
    const FolderTable::Organisation& byInn = table.organisations[0];
    EXPECT_EQ(byInn.inn, "500100732259");
    ASSERT_EQ(byInn.periods.size(), 2u);
    EXPECT_EQ(byInn.periods[0].year, 2017);
    EXPECT_EQ(byInn.periods[1].year, 2016);

    const FolderTable::Organisation& first = table.organisations[1];
    EXPECT_EQ(first.regNum, "7701234567");
    ASSERT_EQ(first.periods.size(), 2u);
    EXPECT_EQ(first.periods[0].quarter, 6);
    EXPECT_EQ(pathsOf(first.periods[0]), std::vector<std::string>{"a3"});
    EXPECT_EQ(first.periods[1].quarter, 3);
    // Corrections 2, 1 and 0 come out in that order, whatever order they were listed in.
    EXPECT_EQ(pathsOf(first.periods[1]), (std::vector<std::string>{"a2", "a4", "a1"}));

    const FolderTable::Organisation& second = table.organisations[2];
    ASSERT_EQ(second.periods.size(), 1u);
    // Same period and correction: the later modification time, 20, comes first.
    EXPECT_EQ(pathsOf(second.periods[0]), (std::vector<std::string>{"b2", "b1"}));

    ASSERT_EQ(table.unreadable.size(), 2u);
    EXPECT_EQ(entries[table.unreadable[0]].path, "y");
    EXPECT_EQ(entries[table.unreadable[1]].path, "z");
}

// The first scan reads five files but lists four: settings.xml is read and found to be no report.
TEST_F(ReportFolder, ASecondScanReadsOnlyWhatChanged) {
    for (int q : {3, 6, 9})
        Put("7701234567_2017_0" + std::to_string(q) + ".xml",
            Variant(example_, "7701234567", 2017, "0" + std::to_string(q), 0));
    Put("broken.xml", "<F4REPORT><TITLE");
    Put("settings.xml", "<settings/>");
    FolderScan::Progress first, second, third;
    const auto before = Scan(&first);
    EXPECT_EQ(first.read, 5u);
    EXPECT_EQ(first.fromCache, 0u);
    ASSERT_EQ(before.size(), 4u);

    // The second scan takes all five from the cache and gives entries equal field by field to the
    // first.
    const auto after = Scan(&second);
    EXPECT_EQ(second.read, 0u);
    EXPECT_EQ(second.fromCache, 5u);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [path, e] : before) {
        SCOPED_TRACE(path);
        const ReportEntry& c = after.at(path);
        EXPECT_EQ(c.path, e.path);
        EXPECT_EQ(c.stamp, e.stamp);
        EXPECT_EQ(c.readable, e.readable);
        EXPECT_EQ(c.reason, e.reason);
        EXPECT_EQ(std::tie(c.regNum, c.inn, c.name, c.year, c.quarter, c.correction),
                  std::tie(e.regNum, e.inn, e.name, e.year, e.quarter, e.correction));
        EXPECT_EQ(std::tie(c.errors, c.warnings, c.tablesChecked),
                  std::tie(e.errors, e.warnings, e.tablesChecked));
    }

    // A changed stamp is read again, whatever changed: the content, or only
    // the time with the same size and inode.
    Put("7701234567_2017_06.xml", Variant(example_, "7701234567", 2017, "06", 7));
    const fs::path touched = folder_ / "7701234567_2017_09.xml";
    // Moving the time by one second changes the stamp while size and inode stay the same.
    fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(1));
    // A removed file leaves both the list and the cache.
    fs::remove(folder_ / "broken.xml");
    const auto changed = Scan(&third);
    // Read again are the rewritten and the touched report; taken from the cache are the untouched
    // report and settings.xml.
    EXPECT_EQ(third.read, 2u);
    EXPECT_EQ(third.fromCache, 2u);
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed.at("7701234567_2017_06.xml").correction, 7);
}

// Every broken cache is treated as no cache: all files are read again and the cache is written
// anew. The following scan proves this by reading nothing.
TEST_F(ReportFolder, ABrokenCacheIsReadAgainAndMadeAnew) {
    Put("7701234567_2017_03.xml", example_);
    Put("7701234567_2017_06.xml", Variant(example_, "7701234567", 2017, "06", 0));
    FolderScan::Progress progress;
    Scan(&progress);
    ASSERT_EQ(progress.read, 2u);
    const std::string cacheFile = CacheFile();
    const std::string good = ReadFile(cacheFile);
    // The cache's folder is the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(cache_.c_str(), &st), 0);
    // Only the owner may read, write or enter the cache folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string otherVersion = good;
    // 11 is the length of "version":1. The replacement declares another version.
    otherVersion.replace(otherVersion.find("\"version\":1"), 11, "\"version\":99");
    std::string wrongType = good;
    // The year is written as a string instead of a number.
    wrongType.replace(wrongType.find("\"year\":2017"), 11, "\"year\":\"2017\"");
    const std::pair<const char*, std::string> broken[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not JSON", "\x01\x02garbage"},
        {"another version", otherVersion},
        {"a field of another type", wrongType},
        {"no files", R"({"format":"tarvik-folder-cache","version":1})"},
    };
    for (const auto& [what, text] : broken) {
        SCOPED_TRACE(what);
        WriteFile(cacheFile, text);
        const auto entries = Scan(&progress);
        EXPECT_EQ(progress.read, 2u);
        EXPECT_EQ(entries.size(), 2u);
        EXPECT_TRUE(entries.at("7701234567_2017_06.xml").readable);
        Scan(&progress);
        EXPECT_EQ(progress.read, 0u) << "the cache was made anew";
    }
    // A cache of another folder under the same name is not taken.
    std::string otherFolder = good;
    const std::string name = "\"folder\":\"";
    // The folder recorded in the cache is changed while the file name stays, so the cache no
    // longer matches the folder being scanned.
    otherFolder.insert(otherFolder.find(name) + name.size(), "/elsewhere");
    WriteFile(cacheFile, otherFolder);
    Scan(&progress);
    EXPECT_EQ(progress.read, 2u);
}

// Two scans of one folder run together and both write the cache. Whichever finishes last must
// leave one whole file.
TEST_F(ReportFolder, TwoScansOfOneFolderAtOnceLeaveAWholeCache) {
    for (int i = 0; i < 12; ++i)
        Put("r" + std::to_string(i) + "/7701234567_2017_03.xml",
            Variant(example_, "7701234567", 2017, "03", i));
    FolderScan one(Options()), two(Options());
    one.Start();
    two.Start();
    one.Wait();
    two.Wait();
    EXPECT_EQ(one.Take().size(), 12u);
    EXPECT_EQ(two.Take().size(), 12u);
    EXPECT_TRUE(one.Problems().empty());
    EXPECT_TRUE(two.Problems().empty());
    // Whichever wrote last, the cache is whole: nothing is read again, and
    // no temporary file is left beside it.
    FolderScan::Progress progress;
    EXPECT_EQ(Scan(&progress).size(), 12u);
    EXPECT_EQ(progress.read, 0u);
    // CacheFile fails the test unless exactly one file is there.
    CacheFile();
}

// The callback cancels on the third read. The scan still ends as finished, and what it read is
// both returned and cached.
TEST_F(ReportFolder, ACancelledScanStopsAndKeepsWhatItRead) {
    for (int i = 0; i < 10; ++i)
        Put("r" + std::to_string(i) + "/7701234567_2017_03.xml",
            Variant(example_, "7701234567", 2017, "03", i));
    // The optional lets the callback refer to a scan that is only constructed after the options
    // are set.
    std::optional<FolderScan> scan;
    int reads = 0;
    FolderScan::Options options = Options();
    options.threads = 1;
    options.beforeRead = [&](const std::string&) {
        if (++reads == 3) scan->Cancel();
    };
    scan.emplace(options);
    scan->Start();
    scan->Wait();
    const FolderScan::Progress progress = scan->GetProgress();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.read, 3u);  // the file being read is finished
    EXPECT_EQ(scan->Take().size(), 3u);
    scan.reset();

    FolderScan::Progress next;
    EXPECT_EQ(Scan(&next).size(), 10u);
    // The three reports read before the cancel come from the cache; the other seven are read.
    EXPECT_EQ(next.fromCache, 3u);
    EXPECT_EQ(next.read, 7u);
}

// With giveWay, the reading thread runs at a higher nice value, that is a lower priority, than the
// caller; without it, at the same value. Either way the caller's own value is left alone.
TEST_F(ReportFolder, AScanThatGivesWayReadsAtALowerPriorityThanTheCaller) {
    Put("7701234567_2017_03.xml", example_);
    const int caller = getpriority(PRIO_PROCESS, 0);
    // 19 is the highest nice value, so a lower priority could not be shown.
    if (caller >= 19) GTEST_SKIP() << "the tests run at the lowest priority already";
    for (const bool giveWay : {false, true}) {
        std::atomic<int> reader{-100};
        FolderScan::Options options = Options();
        options.giveWay = giveWay;
        options.cacheFolder.clear();  // read each time
        // On Linux, getpriority with PRIO_PROCESS and 0 reports the calling thread, here the
        // reader.
        options.beforeRead = [&](const std::string&) { reader = getpriority(PRIO_PROCESS, 0); };
        EXPECT_EQ(Scan(options).size(), 1u);
        if (giveWay)
            EXPECT_GT(reader, caller);
        else
            EXPECT_EQ(reader, caller);
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), caller);  // the caller's own is kept
    }
}

// notify is called when entries wait to be taken and again when the scan ends. The caller counts
// notices under the mutex so none is lost between waits.
TEST_F(ReportFolder, NotifiesWhenEntriesWaitAndWhenItEnds) {
    for (int i = 0; i < 6; ++i) Put("r" + std::to_string(i) + "/7701234567_2017_03.xml", example_);
    std::mutex mutex;
    std::condition_variable woken;
    int notices = 0;
    FolderScan::Options options = Options();
    options.notify = [&] {
        std::lock_guard lock(mutex);
        ++notices;
        woken.notify_all();
    };
    FolderScan scan(options);
    scan.Start();
    // The caller drains the queue whenever it hears, until the scan ends.
    std::size_t taken = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // Waiting on the count rather than on the signal alone catches notices sent before the
            // wait began.
            woken.wait(lock, [&] { return notices > 0; });
            notices = 0;
        }
        taken += scan.Take().size();
        if (scan.GetProgress().finished) break;
    }
    // Entries queued between the last Take and the end are taken here.
    taken += scan.Take().size();
    EXPECT_EQ(taken, 6u);
    EXPECT_EQ(scan.GetProgress().read, 6u);
}

// ScanFolder scans at once and returns entries, problems and a cache failure; none of these stops
// it.
TEST_F(ReportFolder, AFolderThatCannotBeListedIsAProblemNotAStop) {
    FolderScan::Options options = Options();
    options.folder = (folder_ / "missing").string();
    const FolderContents missing = ScanFolder(options);
    EXPECT_TRUE(missing.entries.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    // A missing folder gives one problem, headed by its path, and no entries.
    EXPECT_EQ(missing.problems[0], options.folder + ": нет такого файла или папки");

    // Without a cache folder nothing is kept.
    Put("7701234567_2017_03.xml", example_);
    options = Options();
    options.cacheFolder.clear();
    EXPECT_EQ(ScanFolder(options).entries.size(), 1u);
    // With the cache folder cleared, nothing is created under cache_.
    EXPECT_FALSE(fs::exists(cache_));

    // A cache that cannot be written is said, and the scan is whole.
    Put("cache", "a file where the cache's folder should be");
    // The cache folder's path runs through that file, so the folder cannot be made.
    options.cacheFolder = (folder_ / "cache" / "tarvik").string();
    const FolderContents uncached = ScanFolder(options);
    EXPECT_EQ(uncached.entries.size(), 1u);
    EXPECT_TRUE(uncached.problems.empty());
    // The failure is reported apart from the problems, and the entries are still complete.
    EXPECT_EQ(uncached.cacheFailure, "не удалось создать папку " + options.cacheFolder +
                                         ": часть пути не является папкой");
}

// XDG_CACHE_HOME is used only when set to an absolute path. When it is unset, empty or relative,
// the cache goes under HOME/.cache; tarvik is the last part either way.
TEST(ReportFolderCache, LivesUnderXdgCacheHomeOrTheHomeFolder) {
    {
        ScopedEnv xdg("XDG_CACHE_HOME", "/var/cache/someone");
        EXPECT_EQ(DefaultCacheFolder(), "/var/cache/someone/tarvik");
    }
    ScopedEnv home("HOME", "/home/someone");
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv unset("XDG_CACHE_HOME", xdg);
        EXPECT_EQ(DefaultCacheFolder(), "/home/someone/.cache/tarvik");
    }
}

// Run as an ordinary user (the AsUser test): root reads whatever it likes.
TEST_F(ReportFolder, AFileOrFolderWithoutAccessIsALineOrAProblemAndIsNotRemembered) {
    // Permission checks do not hold for root, so the test is skipped when run as root.
    if (::geteuid() == 0) GTEST_SKIP() << "root is never refused; scripts/as-user runs this";
    const std::string closed = Put("7701234567_2017_03.xml", example_);
    Put("closed/7701234567_2017_06.xml", example_);
    // Mode 0 takes every permission from the file and from the folder.
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    ASSERT_EQ(::chmod((folder_ / "closed").c_str(), 0), 0);

    FolderScan::Progress progress;
    FolderScan scan(Options());
    scan.Start();
    scan.Wait();
    const std::vector<ReportEntry> entries = scan.Take();
    // The closed file becomes an unreadable entry. The closed folder cannot be listed, so its
    // report is missing and the folder is named among the problems.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].readable);
    EXPECT_EQ(entries[0].reason,
              "Файл «7701234567_2017_03.xml»: не удалось открыть файл: нет доступа.");
    EXPECT_EQ(scan.Problems(),
              std::vector<std::string>{(folder_ / "closed").string() + ": нет доступа"});

    // Access given back: the file is read again, not taken from the cache,
    // and the folder's report is found.
    ASSERT_EQ(::chmod(closed.c_str(), 0644), 0);
    ASSERT_EQ(::chmod((folder_ / "closed").c_str(), 0755), 0);
    // Nothing was cached for the refused file, so both files are read.
    const auto again = Scan(&progress);
    EXPECT_EQ(progress.read, 2u);
    EXPECT_EQ(progress.fromCache, 0u);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again.at("7701234567_2017_03.xml").readable);
    EXPECT_TRUE(again.at("closed/7701234567_2017_06.xml").readable);
}
