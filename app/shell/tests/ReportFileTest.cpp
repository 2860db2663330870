// The report's file without a window: where a save may write (its own file
// as it was, changed on disk since, open in another running program, any
// other file), the lock and stamp going with the file on open, save and
// restore, the unchanged state and the recovery copy beside it. Another
// running program is a second lock of its own on the file, as a second
// process's would be (an flock belongs to its open file).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RQReportFile.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using Target = RQReportFile::Target;

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(report_, "<report/>");
        ASSERT_EQ(example_.LoadXML(RQTarvikDocument::XML_EXTENDED, TARVIK_EXAMPLE_REPORT), 0);
    }

    // The report file opened as the report's own.
    void Open(RQReportFile& file, const std::string& path) {
        RQReportFile::Claim claim = file.ClaimFile(path);
        ASSERT_FALSE(claim.heldElsewhere) << path;
        file.TakeOpened(path, std::move(claim));
    }

    // Whether another running program could open the file as its own.
    static bool FreeForOthers(const std::string& path) {
        RQReportLock other;
        return other.Take(path) == RQReportLock::Taken;
    }

    RQReportFile MakeFile() {
        return RQReportFile([this] { ++heard_; }, recoveryFolder_);
    }

    tarvik::testsupport::TempDir dir_{"tarvik-reportfile"};
    const std::string report_ = dir_ / "report.xml";
    const std::string recoveryFolder_ = dir_ / "state/recovery";
    RQTarvikDocument example_;
    int heard_ = 0;
};

}  // namespace

TEST(ProposedFileName, IsRegNumberYearAndTwoDigitQuarter) {
    RQForm4TitleList title;
    title.REG_NUM = "R";
    title.YEAR_NUM = 2012;
    title.QUART_NUM = 3;
    EXPECT_EQ(RQReportFile::ProposedFileName(title), "R_2012_03.xml");
    title.REG_NUM = "7701234567";
    title.YEAR_NUM = 2017;
    title.QUART_NUM = 12;
    EXPECT_EQ(RQReportFile::ProposedFileName(title), "7701234567_2017_12.xml");
}

// A report opened from report.xml saved onto each target, after what
// happened to the files meanwhile.
TEST_F(ReportFileTest, ASaveTargetIsJudgedByWhatHappenedToItSinceTheOpen) {
    struct Case {
        const char* what;
        std::function<void(const tarvik::testsupport::TempDir&)> meanwhile;
        const char* target;
        Target expected;
    };
    RQReportLock other;  // another running program's, when it takes one
    const std::vector<Case> cases = {
        {"own file unchanged on disk", nullptr, "report.xml", Target::OwnFile},
        {"own file reached through a link",
         [](auto& dir) { fs::create_symlink(dir / "report.xml", dir / "link.xml"); }, "link.xml",
         Target::OwnFile},
        {"own file reached through ..", [](auto& dir) { fs::create_directory(dir / "sub"); },
         "sub/../report.xml", Target::OwnFile},
        {"own file written into by another program",
         [](auto& dir) { std::ofstream(dir / "report.xml", std::ios::app) << "more"; },
         "report.xml", Target::ChangedOnDisk},
        {"own file replaced by another program",
         [](auto& dir) {
             WriteFile(dir / "new.tmp", "<REPORT/>");
             fs::rename(dir / "new.tmp", dir / "report.xml");
         },
         "report.xml", Target::ChangedOnDisk},
        {"own file removed meanwhile", [](auto& dir) { fs::remove(dir / "report.xml"); },
         "report.xml", Target::OwnFile},
        {"a file another running program has open",
         [&other](auto& dir) {
             WriteFile(dir / "theirs.xml", "x");
             ASSERT_EQ(other.Take(dir / "theirs.xml"), RQReportLock::Taken);
         },
         "theirs.xml", Target::HeldElsewhere},
        {"another existing file", [](auto& dir) { WriteFile(dir / "other.xml", "x"); }, "other.xml",
         Target::OtherFile},
        {"a file not there yet", nullptr, "new.xml", Target::OtherFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tarvik::testsupport::TempDir dir("tarvik-target");
        WriteFile(dir / "report.xml", "<report/>");
        RQReportFile file = MakeFile();
        Open(file, dir / "report.xml");
        if (c.meanwhile) c.meanwhile(dir);
        EXPECT_EQ(file.CheckTarget(dir / c.target), c.expected);
        other.Release();
    }
}

TEST_F(ReportFileTest, AnOpenFileIsTheReportsOwnLockedAndStamped) {
    RQReportFile file = MakeFile();
    EXPECT_FALSE(file.SavesInPlace());
    Open(file, report_);
    EXPECT_EQ(file.Path(), report_);
    EXPECT_TRUE(file.SavesInPlace());
    EXPECT_EQ(heard_, 1);
    EXPECT_FALSE(FreeForOthers(report_));
    // Opened again: the lock held already stays the report's.
    RQReportFile::Claim again = file.ClaimFile(report_);
    EXPECT_FALSE(again.heldElsewhere);
    EXPECT_FALSE(again.lock.Held());
    file.TakeOpened(report_, std::move(again));
    EXPECT_FALSE(FreeForOthers(report_));

    // A second program meets the lock and may open a copy only.
    RQReportFile second = MakeFile();
    RQReportFile::Claim claim = second.ClaimFile(report_);
    EXPECT_TRUE(claim.heldElsewhere);
    second.DropFile();
    EXPECT_TRUE(second.Path().empty());
    EXPECT_FALSE(second.SavesInPlace());
    EXPECT_EQ(second.CheckTarget(report_), Target::HeldElsewhere);

    // Another file opened: the first one is free again; a new report has
    // no file and holds none.
    const std::string other = dir_ / "other.xml";
    WriteFile(other, "x");
    Open(file, other);
    EXPECT_TRUE(FreeForOthers(report_));
    file.DropFile();
    EXPECT_TRUE(FreeForOthers(other));
    EXPECT_TRUE(file.Path().empty());
}

TEST_F(ReportFileTest, ASaveWritesTheTextItRemembersAsUnchangedAndMovesTheLock) {
    RQReportFile file = MakeFile();
    Open(file, report_);
    const std::string copy = dir_ / "copy.xml";
    ASSERT_EQ(file.Save(copy, example_), 0);
    const std::string written = ReadFile(copy);
    EXPECT_EQ(written, DocumentText(example_, RQTarvikDocument::XML_EXCHANGE));
    EXPECT_TRUE(file.IsUnchanged(written));
    EXPECT_FALSE(file.ShownModified());
    RQTarvikDocument back;
    EXPECT_EQ(back.LoadXML(RQTarvikDocument::XML_EXTENDED, copy.c_str()), 0);

    // The saved file is the report's own now: locked, stamped as written;
    // the original is just another file, free for others.
    EXPECT_EQ(file.Path(), copy);
    EXPECT_FALSE(FreeForOthers(copy));
    EXPECT_TRUE(FreeForOthers(report_));
    EXPECT_EQ(file.CheckTarget(copy), Target::OwnFile);
    EXPECT_EQ(file.CheckTarget(report_), Target::OtherFile);
    // Saved again onto itself: the lock is that of the new file in its
    // place.
    ASSERT_EQ(file.Save(copy, example_), 0);
    EXPECT_FALSE(FreeForOthers(copy));
    EXPECT_EQ(file.CheckTarget(copy), Target::OwnFile);

    // A file that cannot be written (a folder in its place): the report
    // keeps its file, lock and unchanged state.
    const std::string folder = dir_ / "folder.xml";
    fs::create_directory(folder);
    example_.GetForm4Struct()->TitleList.EMAIL = "changed@example.org";
    EXPECT_NE(file.Save(folder, example_), 0);
    EXPECT_EQ(file.Path(), copy);
    EXPECT_FALSE(FreeForOthers(copy));
    EXPECT_TRUE(file.IsUnchanged(written));
}

TEST_F(ReportFileTest, TheUnchangedStateAndTheRecoveryCopyFollowTheText) {
    RQReportFile file = MakeFile();
    Open(file, report_);
    file.MarkUnchanged("<A/>");
    EXPECT_TRUE(file.IsUnchanged("<A/>"));
    EXPECT_FALSE(file.IsUnchanged("<B/>"));
    EXPECT_FALSE(file.ShownModified());

    // Changed: the copy is kept with the report's file and stamp; the
    // recovery folder holds the copy and its own lock only, the report's
    // lock is on the report's file.
    heard_ = 0;
    file.NoteModified(true);
    EXPECT_EQ(heard_, 1);
    RQRecoveryInfo info;
    info.regNum = "7701234567";
    ASSERT_EQ(file.KeepCopy(info, "<B extended/>"), 0);
    ASSERT_TRUE(file.Recovery().HasCopy());
    EXPECT_TRUE(RQRecoveryCopy::ClaimOrphans(recoveryFolder_).empty());  // held by this program
    const std::vector<std::string> names = Names(recoveryFolder_);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(fs::path(names[0]).extension(), ".lock");
    EXPECT_EQ(fs::path(names[1]).extension(), ".recovery");
    EXPECT_FALSE(FreeForOthers(report_));

    // Back to the unchanged text: the copy goes, the report stays locked.
    file.MarkUnchanged("<B/>");
    EXPECT_FALSE(file.Recovery().HasCopy());
    EXPECT_TRUE(Names(recoveryFolder_).empty());
    EXPECT_FALSE(FreeForOthers(report_));

    // A page that could not be read leaves nothing to compare with.
    file.MarkUnchanged(std::string());
    EXPECT_TRUE(file.ShownModified());
    EXPECT_FALSE(file.IsUnchanged(std::string()));
}

TEST_F(ReportFileTest, ARestoredReportProposesItsOwnFileAndStaysChangedUntilSaved) {
    const auto stamp = RQFileStamp::Of(report_);
    for (const bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "its file open in another program" : "its file free");
        RQReportLock other;
        if (heldElsewhere) {
            ASSERT_EQ(other.Take(report_), RQReportLock::Taken);
        }
        // The copy a program that is gone left.
        {
            RQRecoveryKeeper gone(recoveryFolder_);
            RQRecoveryInfo info;
            info.reportFile = report_;
            info.reportStamp = stamp;
            ASSERT_EQ(gone.Keep(info, "<restored/>"), 0);
            gone.Leave();
        }
        auto orphans = RQRecoveryCopy::ClaimOrphans(recoveryFolder_);
        ASSERT_EQ(orphans.size(), 1u);
        RQRecoveryInfo info;
        std::string text;
        ASSERT_TRUE(orphans[0].Read(info, text));

        RQReportFile file = MakeFile();
        file.Restore(std::move(orphans[0]), info, text);
        EXPECT_EQ(file.Path(), heldElsewhere ? std::string() : report_);
        EXPECT_FALSE(file.SavesInPlace());
        EXPECT_EQ(file.ProposedName(example_.GetForm4Struct()->TitleList), "report.xml");
        EXPECT_TRUE(file.ShownModified());
        EXPECT_FALSE(file.IsUnchanged(text));
        EXPECT_TRUE(file.Recovery().HasCopy());
        EXPECT_EQ(FreeForOthers(report_), false);
        EXPECT_EQ(file.CheckTarget(report_),
                  heldElsewhere ? Target::HeldElsewhere : Target::OwnFile);

        if (heldElsewhere) {
            file.Recovery().Discard();
            continue;
        }
        // Saved: in place from now on, under its own name, the copy gone.
        ASSERT_EQ(file.Save(report_, example_), 0);
        EXPECT_TRUE(file.SavesInPlace());
        EXPECT_EQ(file.ProposedName(example_.GetForm4Struct()->TitleList),
                  "7701234567_2017_03.xml");
        EXPECT_FALSE(file.ShownModified());
        EXPECT_FALSE(file.Recovery().HasCopy());
        EXPECT_TRUE(Names(recoveryFolder_).empty());
    }
}
