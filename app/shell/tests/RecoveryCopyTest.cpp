// The recovery copy, the lock of an open report and the stamp of a report
// file, without a window: the copy's format, its privacy, which copies a
// start may claim (a copy held by another live process never), and the
// cleaning of what a killed program left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "RQFileStamp.h"
#include "RQRecoveryCopy.h"
#include "RQRecoveryKeeper.h"
#include "RQReportLock.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every field is set to a non-default value. The path holds Cyrillic text, a percent sign, a
// newline and a carriage return, so the header's escaping is exercised; the refusal cases show "%"
// written as "%25".
RQRecoveryInfo SampleInfo() {
    RQRecoveryInfo info;
    info.reportFile = "/home/u/Отчеты/50%\nсмена\r.xml";
    info.reportStamp = RQFileStamp{2049, 1234567, 20480, 1700000000123456789};
    info.regNum = "7701234567";
    info.year = 2017;
    info.quarter = 3;
    info.changed = 1700000123;
    return info;
}

// The header is given the text's length, which is what lets Parse refuse a body one byte short or
// one byte long.
std::string Content(const RQRecoveryInfo& info, const std::string& text) {
    return RQRecoveryCopy::Header(info, text.size()) + text;
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// line reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// lstat reports a symlink's own mode, not its target's. The mask keeps only the permission and
// special bits. EXPECT is used because ASSERT cannot return from a value-returning function.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

}  // namespace

TEST(RecoveryCopyFormat, HeaderAndTextComeBackWhole) {
    // The default-constructed info checks that empty fields and zero numbers also survive the
    // round trip.
    for (RQRecoveryInfo info : {SampleInfo(), RQRecoveryInfo{}}) {
        // The text holds a lone 0xC0 byte, which is not valid UTF-8, and an embedded NUL followed
        // by "end". sizeof minus one drops only the terminator, so the body must be handled by
        // length rather than as a C string.
        static const char kText[] = "<?xml?>\n\n<F4REPORT a=\"\xc0\"/>\0end";
        const std::string text(kText, sizeof kText - 1);
        RQRecoveryInfo read;
        std::string_view body;
        const std::string content = Content(info, text);
        ASSERT_TRUE(RQRecoveryCopy::Parse(content, read, body));
        EXPECT_EQ(read, info);
        EXPECT_EQ(body, text);
    }
}

TEST(RecoveryCopyFormat, AnythingButAWholeCopyIsRefused) {
    const std::string whole = Content(SampleInfo(), "<F4REPORT/>");
    // Only the first occurrence of from is replaced; each case below names a string that appears
    // once in the header.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"header only, cut", whole.substr(0, 40)},
        {"text one byte short", whole.substr(0, whole.size() - 1)},
        {"text one byte too long", whole + "x"},
        {"another format", replaced("Tarvik recovery copy 1", "Tarvik recovery copy 2")},
        {"a key missing", replaced("\nyear=2017", "")},
        {"a number that is none", replaced("year=2017", "year=20x7")},
        {"a broken escape", replaced("50%25", "50%2")},
        {"a broken stamp", replaced("stamp=2049:", "stamp=2049;")},
        {"a line without a value", replaced("\nreg=", "\nreg")},
    };
    // Each variant must be refused; the case name appears in the failure message.
    for (const auto& c : cases) {
        RQRecoveryInfo info;
        std::string_view text;
        EXPECT_FALSE(RQRecoveryCopy::Parse(c.content, info, text)) << c.what;
    }
}

TEST(FileStamp, ChangesWhenAnotherProgramWritesOrReplacesTheFile) {
    tarvik::testsupport::TempDir dir("tarvik-stamp");
    const std::string path = dir / "report.xml";
    // A missing file and a folder both give an empty stamp.
    EXPECT_FALSE(RQFileStamp::Of(path));
    EXPECT_FALSE(RQFileStamp::Of(dir.path().string()));  // a folder has none
    WriteFile(path, "first");
    auto first = RQFileStamp::Of(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(RQFileStamp::Of(path), first);

    // Replaced through a rename with the same size and time: a new inode.
    WriteFile(dir / "other.xml", "other");
    fs::last_write_time(dir / "other.xml", fs::last_write_time(path));
    fs::rename(dir / "other.xml", path);
    auto replaced = RQFileStamp::Of(path);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->size, first->size);

    // Written in place: the size.
    std::ofstream(path, std::ios::app) << "more";
    EXPECT_NE(RQFileStamp::Of(path), replaced);

    // ToText and FromText round-trip. The refused texts are an empty string, three or five fields,
    // a letter, and an empty field at either end.
    EXPECT_EQ(RQFileStamp::FromText(first->ToText()), first);
    for (const char* text : {"", "1:2:3", "1:2:3:4:5", "a:2:3:4", "1:2:3:", ":1:2:3"})
        EXPECT_FALSE(RQFileStamp::FromText(text)) << text;
}

// The folder lies two levels below a fresh temporary directory and does not exist yet, so each
// test starts empty and Create must make the parents. Names returns an empty list while the folder
// is missing and sorts its result, so comparisons do not depend on directory order.
class RecoveryFolder : public ::testing::Test {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (fs::exists(folder_))
            for (const auto& entry : fs::directory_iterator(folder_))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // dir_ is declared before folder_, so it is constructed first and folder_ can be built from
    // it.
    tarvik::testsupport::TempDir dir_{"tarvik-recovery"};
    const std::string folder_ = dir_ / "state/tarvik/recovery";
};

// With umask 022, new folders would be 0755 and files 0644. Expecting 0700 and 0600 shows that
// Create and Write set these modes themselves, including on the intermediate folder.
TEST_F(RecoveryFolder, ACopyIsPrivateAndReadsBack) {
    ::umask(022);
    auto copy = RQRecoveryCopy::Create(folder_);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Mode(folder_), 0700u);
    EXPECT_EQ(Mode(dir_ / "state/tarvik"), 0700u);
    // After Create only the lock exists; the copy file appears at the first Write.
    EXPECT_EQ(Names(), std::vector<std::string>{copy->Id() + ".lock"});

    ASSERT_EQ(copy->Write(SampleInfo(), "<F4REPORT first/>"), 0);
    EXPECT_EQ(Mode(copy->Path()), 0600u);
    RQRecoveryInfo info = SampleInfo();
    info.changed += 5;
    ASSERT_EQ(copy->Write(info, "<F4REPORT second/>"), 0);
    EXPECT_EQ(Mode(copy->Path()), 0600u);
    RQRecoveryInfo read;
    std::string text;
    ASSERT_TRUE(copy->Read(read, text));
    EXPECT_EQ(read, info);
    EXPECT_EQ(text, "<F4REPORT second/>");
    // Exactly two names after two writes means no temporary file stays behind.
    EXPECT_EQ(Names().size(), 2u);  // the copy and its lock, nothing written aside

    copy->Delete();
    EXPECT_TRUE(Names().empty());
}

// A plain file in the folder's place makes Create fail with ENOTDIR. The keeper passes the same
// error code back from Keep and holds no copy.
TEST_F(RecoveryFolder, AFolderThatIsNotTheUsersOwnTakesNoCopy) {
    // A file where the folder should be.
    fs::create_directories(dir_ / "state/tarvik");
    WriteFile(folder_, "");
    int error = 0;
    EXPECT_FALSE(RQRecoveryCopy::Create(folder_, &error));
    EXPECT_EQ(error, ENOTDIR);
    RQRecoveryKeeper keeper(folder_);
    EXPECT_EQ(keeper.Keep(SampleInfo(), "x"), ENOTDIR);
    EXPECT_FALSE(keeper.HasCopy());
}

// The pipe makes the parent wait until the child's copy is written. The child reports '1' only if
// both Create and Write succeeded, then pauses so that it stays alive while holding its copy.
TEST_F(RecoveryFolder, OnlyCopiesOfProgramsThatAreGoneAreClaimed) {
    // Another program: a process that keeps a copy and waits.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        auto copy = RQRecoveryCopy::Create(folder_);
        RQRecoveryInfo info = SampleInfo();
        info.regNum = "other";
        bool ok = copy && copy->Write(info, "<F4REPORT other/>") == 0;
        (void)!::write(ready[1], ok ? "1" : "0", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');

    // This program's own copy.
    RQRecoveryKeeper mine(folder_);
    ASSERT_EQ(mine.Keep(SampleInfo(), "<F4REPORT mine/>"), 0);

    // Neither this process's own kept copy nor the live child's copy is claimable.
    EXPECT_TRUE(RQRecoveryCopy::ClaimOrphans(folder_).empty());

    ::kill(other, SIGKILL);
    ASSERT_EQ(::waitpid(other, nullptr, 0), other);
    auto orphans = RQRecoveryCopy::ClaimOrphans(folder_);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Info().regNum, "other");
    // Claimed: no other start takes it meanwhile.
    EXPECT_TRUE(RQRecoveryCopy::ClaimOrphans(folder_).empty());
    // Left for later: the next start finds it again.
    orphans[0].Release();
    orphans = RQRecoveryCopy::ClaimOrphans(folder_);
    ASSERT_EQ(orphans.size(), 1u);
    std::string text;
    RQRecoveryInfo info;
    ASSERT_TRUE(orphans[0].Read(info, text));
    EXPECT_EQ(text, "<F4REPORT other/>");
    ::close(ready[0]);
    ::close(ready[1]);
}

// Four leftovers are set up. A lock without a copy and an empty copy are removed. A damaged copy
// is not offered but is kept, and gains a lock. A dot-prefixed temporary file is not treated as a
// copy and is left alone.
TEST_F(RecoveryFolder, WhatAKilledProgramLeftHalfMadeIsCleanedAndADamagedCopyKept) {
    fs::create_directories(folder_);
    WriteFile(folder_ + "/copy-1-aa.lock", "");      // killed before its first copy
    WriteFile(folder_ + "/copy-2-bb.recovery", "");  // killed as it made the copy
    WriteFile(folder_ + "/copy-3-cc.recovery", "Tarvik recovery copy 1\nfile=");  // damaged
    WriteFile(folder_ + "/.copy-4-dd.recovery.tarvik-AbCdEf.tmp", "half");        // not a copy
    EXPECT_TRUE(RQRecoveryCopy::ClaimOrphans(folder_).empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{".copy-4-dd.recovery.tarvik-AbCdEf.tmp",
                                                 "copy-3-cc.lock", "copy-3-cc.recovery"}));
}

// Releasing after each write lets copies made by this same process be claimed. Written in the
// order 200, 300, 100, they come back as 300, 200, 100.
TEST_F(RecoveryFolder, ClaimedCopiesComeLatestChangeFirst) {
    for (std::time_t changed : {200, 300, 100}) {
        auto copy = RQRecoveryCopy::Create(folder_);
        ASSERT_TRUE(copy);
        RQRecoveryInfo info;
        info.changed = changed;
        ASSERT_EQ(copy->Write(info, "x"), 0);
        copy->Release();
    }
    auto orphans = RQRecoveryCopy::ClaimOrphans(folder_);
    ASSERT_EQ(orphans.size(), 3u);
    EXPECT_EQ(orphans[0].Info().changed, 300);
    EXPECT_EQ(orphans[1].Info().changed, 200);
    EXPECT_EQ(orphans[2].Info().changed, 100);
}

// The keeper writes only on a change. The repeated "one" is not written; "two" is, and so is the
// same text under another reportFile, which gives three writes. Discard removes both the copy and
// its lock, and a later Keep starts a new pair.
TEST_F(RecoveryFolder, TheKeeperWritesChangesOnlyAndRemovesItsCopy) {
    {
        RQRecoveryKeeper keeper(folder_);
        EXPECT_FALSE(keeper.HasCopy());
        ASSERT_EQ(keeper.Keep(SampleInfo(), "one"), 0);
        ASSERT_EQ(keeper.Keep(SampleInfo(), "one"), 0);
        EXPECT_EQ(keeper.Writes(), 1u);
        ASSERT_EQ(keeper.Keep(SampleInfo(), "two"), 0);
        RQRecoveryInfo saved = SampleInfo();
        saved.reportFile = "/elsewhere.xml";  // saved under another name
        ASSERT_EQ(keeper.Keep(saved, "two"), 0);
        EXPECT_EQ(keeper.Writes(), 3u);

        keeper.Discard();
        EXPECT_TRUE(Names().empty());
        ASSERT_EQ(keeper.Keep(SampleInfo(), "three"), 0);
        EXPECT_EQ(Names().size(), 2u);
    }
    // A closed program removes its copy.
    EXPECT_TRUE(Names().empty());

    // Left for the next start (a close that could not ask): claimable.
    {
        RQRecoveryKeeper keeper(folder_);
        ASSERT_EQ(keeper.Keep(SampleInfo(), "left"), 0);
        // Leave keeps the copy on disk after the keeper is destroyed, so a later claim finds it.
        keeper.Leave();
    }
    auto orphans = RQRecoveryCopy::ClaimOrphans(folder_);
    ASSERT_EQ(orphans.size(), 1u);

    // Adopted: the copy goes on as the keeper's; the same text is not
    // written again, a change replaces it, the end removes it.
    {
        RQRecoveryKeeper keeper(folder_);
        std::string path = orphans[0].Path();
        // Adopting with the text the copy already holds makes the identical Keep write nothing, so
        // Writes stays 0; the changed text then counts as one write.
        keeper.Adopt(std::move(orphans[0]), "left");
        EXPECT_EQ(keeper.CopyPath(), path);
        ASSERT_EQ(keeper.Keep(SampleInfo(), "left"), 0);
        EXPECT_EQ(keeper.Writes(), 0u);
        ASSERT_EQ(keeper.Keep(SampleInfo(), "changed"), 0);
        EXPECT_EQ(keeper.Writes(), 1u);
        // The adopted copy is held by the keeper, so it cannot be claimed again.
        EXPECT_TRUE(RQRecoveryCopy::ClaimOrphans(folder_).empty());
    }
    EXPECT_TRUE(Names().empty());
}

// An absolute XDG_STATE_HOME is used as given. Each value in the loop, relative, empty or nullptr,
// makes the folder fall back to HOME/.local/state.
TEST_F(RecoveryFolder, TheFolderIsTheUsersStateFolder) {
    {
        ScopedEnv state("XDG_STATE_HOME", "/var/state-of-u");
        EXPECT_EQ(RQRecoveryCopy::DefaultFolder(), "/var/state-of-u/tarvik/recovery");
    }
    ScopedEnv home("HOME", "/home/u");
    for (const char* state : {"relative/state", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv env("XDG_STATE_HOME", state);
        EXPECT_EQ(RQRecoveryCopy::DefaultFolder(), "/home/u/.local/state/tarvik/recovery");
    }
}

// A symlink, a hard link and a path with ".." all reach the same inode, and the lock follows the
// inode rather than the path string.
TEST_F(RecoveryFolder, AReportIsLockedByTheFileItselfWhateverPathReachesIt) {
    fs::create_directories(dir_ / "reports");
    const std::string report = dir_ / "reports/report.xml";
    WriteFile(report, "x");
    fs::create_symlink(report, dir_ / "link.xml");
    fs::create_hard_link(report, dir_ / "hard.xml");
    const std::string viaLink = dir_ / "link.xml";
    const std::string viaHardLink = dir_ / "hard.xml";
    const std::string viaDots = dir_ / "reports/../reports/report.xml";

    RQReportLock first;
    ASSERT_EQ(first.Take(report), RQReportLock::Taken);
    for (const std::string& path : {viaDots, viaLink, viaHardLink}) {
        EXPECT_TRUE(first.Covers(path)) << path;
        // Taking again through another path that the object already covers returns Taken.
        EXPECT_EQ(first.Take(path), RQReportLock::Taken) << path;  // already its own
        EXPECT_FALSE(first.HeldByOther(path)) << path;
    }

    RQReportLock second;
    for (const std::string& path : {report, viaDots, viaLink, viaHardLink}) {
        // A second lock object in the same process is refused as well, so ownership belongs to the
        // object and not to the process.
        EXPECT_EQ(second.Take(path), RQReportLock::HeldElsewhere) << path;
        EXPECT_TRUE(second.HeldByOther(path)) << path;
    }
    // Failed takes leave the second object holding nothing.
    EXPECT_FALSE(second.Held());
    // No file, a folder: nothing to lock, the report opens without a lock.
    EXPECT_EQ(second.Take(dir_ / "reports/new.xml"), RQReportLock::Unavailable);
    EXPECT_EQ(second.Take(dir_ / "reports"), RQReportLock::Unavailable);

    // A save puts a new file in the report's place: the lock held is not
    // that of the new file, which can be taken.
    const std::string replaced = dir_ / "reports/report.new";
    WriteFile(replaced, "y");
    fs::rename(replaced, report);
    // The rename gives the report path a new inode. The held lock stays on the old file, which is
    // still reachable through the hard link.
    EXPECT_FALSE(first.Covers(report));
    EXPECT_TRUE(first.Covers(viaHardLink));  // still the old file
    // Taking the new file moves the first object's lock. HeldByOther then finds the old file free,
    // so an object holds one file at a time.
    EXPECT_EQ(first.Take(report), RQReportLock::Taken);
    EXPECT_FALSE(second.HeldByOther(viaHardLink));

    first.Release();
    EXPECT_FALSE(second.HeldByOther(report));
    EXPECT_EQ(second.Take(report), RQReportLock::Taken);
    second.Release();
    // The recovery folder is still empty, so report locks create no files there.
    EXPECT_TRUE(Names().empty());  // no lock file anywhere
}
