// What saving and loading do to the user's files and folders: nothing lost
// when a save dies, nothing of a private report readable by others, no link
// planted in a folder ever followed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// The XML declaration on its own: the prefix of the small reports written below, and the bytes the
// oversized file must still start with after its load is refused.
const std::string kBare = "<?xml version=\"1.0\"?>";

// Uses lstat, so a symlink is described itself and not its target; a failed call is recorded as a
// non-fatal failure and a zeroed stat is returned.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Counts the direct entries of the folder, symlinks included, without descending into subfolders.
std::size_t Entries(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// A report large enough that a small file-size limit stops its save midway.
void FillLargeReport(RQForm4& form) {
    FillFullReport(form);
    // 2000 SKE rows, each with an OKVED code, make the exchange XML too long for the 4096-byte
    // file-size limit that the fork test sets, so that save is cut off partway.
    form.SKECount = 2000;
    form.AllocTableSKE();
    for (int i = 0; i < form.SKECount; ++i) form.SKERows[i].OKVED = "43.21";
}

}  // namespace

TEST(FileSafety, SaveKeepsThePermissionsOwnerAndGroupOfTheReplacedFile) {
    TempDir dir;
    const std::string path = dir / "report.xml";
    WriteFile(path, "old");
    ::chmod(path.c_str(), 0600);
    // Only root may give a file an arbitrary owner and group, so ownership is set and checked only
    // when running as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    }
    RQTarvikDocument doc;
    FillFullReport(*doc.GetForm4Struct());
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    // A single entry shows that no temporary file was left beside the replaced report.
    EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(FileSafety, SaveKilledMidwayLeavesTheReportAndTheNextSaveCleansUp) {
    TempDir dir;
    const std::string path = dir / "report.xml";
    const std::string previous = "<previous report/>";
    WriteFile(path, previous);
    RQTarvikDocument doc;
    FillLargeReport(*doc.GetForm4Struct());

    // The save dies of the file-size limit (SIGXFSZ) in the middle.
    const pid_t child = ::fork();
    // The limit and the signal must hit only the child. The parent's document is unaffected by the
    // child's attempt.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Restores the default action of SIGXFSZ, which ends the process. Writing past the limit
        // then kills the child instead of failing with EFBIG.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // If the save returns instead of dying, _exit(0) makes WIFSIGNALED false and the test
        // fails. _exit also skips the exit handlers and buffers inherited from the test process.
        doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The old content survives, so the save had not yet touched the report when it died.
    EXPECT_EQ(ReadFile(path), previous);

    // What a save killed between naming its file and the rename leaves,
    // and things that only look like it.
    const std::string left = dir / ".report.xml.tarvik-Ab3dE9.tmp";
    WriteFile(left, "half a report");
    const std::string running = dir / ".report.xml.tarvik-Zz9yY8.tmp";
    WriteFile(running, "a save in progress");
    // The exclusive flock stands in for a save that is still running. The next save must leave a
    // locked temporary file in place. The lock is held until the descriptor is closed at the end.
    const int lock = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::string victim = dir / "victim.txt";
    WriteFile(victim, "not ours");
    // A link named like a leftover points at an unrelated file. Cleanup must neither follow it nor
    // remove it.
    fs::create_symlink(victim, dir / ".report.xml.tarvik-Lnk000.tmp");
    // The suffix matches, but the leftover belongs to another report's name, so it must be kept.
    const std::string other = dir / ".other.xml.tarvik-Ab3dE9.tmp";
    WriteFile(other, "another report's");

    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), Xml(doc, RQTarvikDocument::XML_EXCHANGE));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));  // locked: its save still runs
    EXPECT_TRUE(fs::is_symlink(dir / ".report.xml.tarvik-Lnk000.tmp"));
    EXPECT_EQ(ReadFile(victim), "not ours");
    EXPECT_TRUE(fs::exists(other));
    ::close(lock);
}

TEST(FileSafety, NewFileGetsTheUsualPermissions) {
    TempDir dir;
    // With umask 022, a newly created file gets 0666 & ~022 = 0644. The old mask is restored
    // before the check.
    const mode_t old = ::umask(022);
    RQTarvikDocument doc;
    const std::string path = dir / "new.xml";
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    ::umask(old);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0644u);
}

TEST(FileSafety, BackupCopyIsPrivateAsTheReportAndFollowsNoLink) {
    TempDir dir;
    // With TmpDirEnv set to dir, loading puts its backup copies under dir/Halvorn/Dorrel.
    const TmpDirEnv tmp(dir.path().string());
    const fs::path dorrel = dir.path() / "Halvorn" / "Dorrel";
    fs::create_directories(dorrel);
    const std::string rest = "<F4REPORT><TITLE NAME=\"x\"/><F4INFO/></F4REPORT>";
    const std::string path = dir / "report.xml";
    // Umask 022 would leave a fresh copy at 0644, so a 0600 copy shows that the mode comes from
    // the report.
    const mode_t old = ::umask(022);

    // A private report gets a private copy.
    WriteFile(path, kBare + rest);
    ::chmod(path.c_str(), 0600);
    RQTarvikDocument doc;
    ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    ASSERT_EQ(Entries(dorrel), 1u);
    for (const auto& entry : fs::directory_iterator(dorrel)) {
        EXPECT_EQ(StatOf(entry.path()).st_mode & 07777, 0600u);
        // Emptying the folder means the later count sees only copies from the second load.
        fs::remove(entry.path());
    }
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);

    // Links planted under the names the next copies would take are
    // replaced, never written through.
    const std::string victim = dir / "victim.txt";
    WriteFile(victim, "not ours");
    const std::time_t now = std::time(nullptr);
    // Links are planted for five consecutive seconds from now. The second load's copy name then
    // meets a link even if the clock ticks in between. Each name is the local day.month.year
    // hours_minutes_seconds in parentheses, then "_report.xml".
    for (int second = 0; second < 5; ++second) {
        const std::time_t at = now + second;
        std::tm local{};
        localtime_r(&at, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "(%d.%m.%Y %H_%M_%S)_report.xml", &local);
        fs::create_symlink(victim, dorrel / stamp);
    }
    WriteFile(path, kBare + rest);
    ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    EXPECT_EQ(ReadFile(victim), "not ours");
    int copies = 0;
    // Only real files are counted. Planted links may remain, but exactly one genuine copy must
    // exist.
    for (const auto& entry : fs::directory_iterator(dorrel)) copies += !fs::is_symlink(entry);
    EXPECT_EQ(copies, 1);
    ::umask(old);
}

TEST(FileSafety, BackupIsMadeOnlyInTheUsersOwnRealFolder) {
    // First case: the backup folder is a link to another directory. Second case: it is a real
    // folder owned by uid 1234, which can only be set up as root.
    for (const bool linked : {true, false}) {
        TempDir dir;
        const TmpDirEnv tmp(dir.path().string());
        const fs::path elsewhere = dir.path() / "elsewhere";
        fs::create_directories(elsewhere);
        fs::create_directories(dir.path() / "Halvorn");
        if (linked) {
            // The folder is a link to somewhere else.
            fs::create_directory_symlink(elsewhere, dir.path() / "Halvorn" / "Dorrel");
        } else {
            // The folder belongs to another user.
            if (::geteuid() != 0) continue;
            fs::create_directories(dir.path() / "Halvorn" / "Dorrel");
            ASSERT_EQ(::chown((dir.path() / "Halvorn" / "Dorrel").c_str(), 1234, 1234), 0);
        }
        const std::string path = dir / "report.xml";
        WriteFile(path, kBare + "<F4REPORT><TITLE/><F4INFO/></F4REPORT>");
        RQTarvikDocument doc;
        ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        // Nothing was written through the link into its target.
        EXPECT_EQ(Entries(elsewhere), 0u);
        if (!linked) {
            EXPECT_EQ(Entries(dir.path() / "Halvorn" / "Dorrel"), 0u);
        }
    }
}

TEST(FileSafety, FileLargerThanAnyReportIsRefusedUnreadAndUnchanged) {
    TempDir dir;
    const std::string path = dir / "huge.xml";
    WriteFile(path, kBare + "<F4REPORT><TITLE/><F4INFO/></F4REPORT>");
    // A sparse gigabyte: nothing on disk, but far beyond any report.
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
    const struct stat before = StatOf(path);
    RQTarvikDocument doc;
    EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), TARVIK_STATUS_TOO_LARGE);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    EXPECT_NE(std::string(doc.GetValidateError()).find("больше 256 МБ"), std::string::npos)
        << doc.GetValidateError();
    const struct stat after = StatOf(path);
    // The same inode, size and opening bytes show the file was neither replaced, truncated nor
    // rewritten by the refused load.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    std::string head(kBare.size(), '\0');
    std::ifstream(path, std::ios::binary)
        .read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, kBare);
}

TEST(FileSafety, FileThatGrowsWhileItIsReadIsReadUpToItsOpeningSize) {
    TempDir dir;
    const std::string path = dir / "growing.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><F4REPORT><TITLE/><F4INFO/>";
        // Each row is 39 bytes with its CRLF, so 200000 rows make about 7.8 MB. That keeps the
        // read going long enough for the other thread to append during it.
        for (int i = 0; i < 200000; ++i) out << "<F4DECODE OKVED=\"01.11\" ID_RISC=\"1\"/>\r\n";
        out << "</F4REPORT>";
    }
    // Once the loader has begun to read (its descriptor of the file has
    // moved), something is appended that would break the report.
    std::atomic<bool> appended{false};
    // The thread scans this process's descriptors for one that names the report. It then reads
    // that descriptor's offset from fdinfo and appends once the offset is past zero. The 20-second
    // deadline keeps a missed race from hanging the test.
    std::thread grower([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
                std::error_code ec;
                // The error_code overload keeps a descriptor that closes mid-scan from throwing.
                if (fs::read_symlink(fd.path(), ec) != path) continue;
                std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
                std::string key;
                long long position = 0;
                // The first line of an fdinfo entry is "pos:" followed by the descriptor's offset.
                info >> key >> position;
                if (key == "pos:" && position > 0) {
                    // The temporary stream is closed at the end of the statement, so the junk is
                    // in the file before the flag is set.
                    std::ofstream(path, std::ios::binary | std::ios::app) << "<junk/>";
                    appended = true;
                    return;
                }
            }
        }
    });
    RQTarvikDocument doc;
    const int result = doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
    grower.join();
    // Proves the append actually happened while the file was being read.
    ASSERT_TRUE(appended);
    EXPECT_EQ(result, 0) << doc.GetValidateError();
    // All 200000 rows arrive and the appended junk is ignored. This shows the read stopped at the
    // size the file had when it was opened.
    EXPECT_EQ(doc.GetForm4Struct()->SKECount, 200000);
}
