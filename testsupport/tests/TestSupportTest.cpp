// The shared test helpers do what the tests rely on: the temporary folder
// goes away whatever a test left in it, dates are local midnights, the
// filled reports survive a save and a load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "FilledReport.h"
#include "LocalDate.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using namespace tarvik::testsupport;

// The permission changes run from the innermost folder outward, since once a folder loses all
// rights nothing inside it can be changed; the destructor has to give them back before removing.
TEST(TempDir, IsRemovedWithFoldersWhoseWritePermissionATestTook) {
    fs::path kept;
    {
        TempDir dir("tarvik-support");
        kept = dir.path();
        ASSERT_TRUE(fs::is_directory(kept));
        // Made directly under /tmp, named after the prefix.
        EXPECT_EQ(kept.parent_path(), fs::path("/tmp"));
        EXPECT_EQ(kept.filename().string().rfind("tarvik-support-", 0), 0u);
        fs::create_directories(kept / "a" / "b");
        std::ofstream(dir / "a/b/file.xml") << "x";
        fs::permissions(kept / "a" / "b", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(kept / "a", fs::perms::none);
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, EachObjectHasItsOwnFolder) {
    // Both use the default prefix, so only the random suffix mkdtemp fills in tells the folders
    // apart.
    TempDir first, second;
    EXPECT_NE(first.path(), second.path());
    // operator/ returns the joined path as a string.
    EXPECT_EQ(first / "name.xml", (first.path() / "name.xml").string());
}

TEST(LocalDate, IsLocalMidnightOfTheDay) {
    const time_t date = Date(2017, 3, 31);
    std::tm local{};
    ASSERT_NE(localtime_r(&date, &local), nullptr);
    // tm_year counts from 1900 and tm_mon from zero, hence 117 and 2; hour and minute zero mean
    // local midnight.
    EXPECT_EQ(local.tm_year, 117);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 31);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
}

TEST(FilledReport, FullAndPrintReportsSurviveASaveAndALoad) {
    TempDir dir;
    // Pass 0 fills the full report, pass 1 a print report with 3 SKE rows and 2 rows of table 1.1;
    // both save to the same file name, the second overwriting the first.
    for (int which = 0; which < 2; ++which) {
        RQTarvikDocument written;
        if (which == 0)
            FillFullReport(*written.GetForm4Struct());
        else
            FillPrintReport(*written.GetForm4Struct(), 3, 2);
        const std::string path = dir / "7701234567_2017_03.xml";
        ASSERT_EQ(written.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        RQTarvikDocument read;
        // A non-zero result prints GetValidateError to show why the load failed.
        ASSERT_EQ(read.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
            << read.GetValidateError();
        const RQForm4& a = *written.GetForm4Struct();
        const RQForm4& b = *read.GetForm4Struct();
        EXPECT_EQ(b.TitleList.NAME, a.TitleList.NAME);
        EXPECT_EQ(b.Chapter2.PayOrderCount, a.Chapter2.PayOrderCount);
        EXPECT_EQ(b.Chapter2.Table6_1Count, a.Chapter2.Table6_1Count);
        EXPECT_EQ(b.SKECount, a.SKECount);
        EXPECT_EQ(b.Chapter2.PayOrders[0].DT, a.Chapter2.PayOrders[0].DT);
    }
}
