// The same organisation's reports of the year found among folders and
// files: the previous quarter's, the later ones, and those that cannot be
// read, with their reasons; nothing found is ever rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuarterChain.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace checktest;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the report as its exchange file; with bare, the declaration
// names no encoding (such a file LoadXML would rewrite).
void Save(const RQForm4& report, const std::string& path, bool bare = false) {
    RQTarvikDocument doc;
    *doc.GetForm4Struct() = report;
    char* text = nullptr;
    int length = 0;
    ASSERT_EQ(doc.GetXML(RQTarvikDocument::XML_EXCHANGE, text, length), 0);
    std::string xml(text, static_cast<std::size_t>(length));
    Form4Document_Delete(text);
    if (bare) {
        const std::string declared = R"(<?xml version="1.0" encoding="windows-1251"?>)";
        ASSERT_EQ(xml.rfind(declared, 0), 0u);
        xml.replace(0, declared.size(), R"(<?xml version="1.0"?>)");
    }
    std::ofstream(path, std::ios::binary) << xml;
}

std::vector<std::string> Paths(const std::vector<RQFoundReport>& found) {
    std::vector<std::string> paths;
    for (const RQFoundReport& report : found) paths.push_back(report.Path);
    return paths;
}

class NeighbourReports : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(a_);
        fs::create_directory(b_);
        fs::create_directory(a_ / "folder.xml");
        Save(year_[0], A("q1.xml"));
        Save(year_[1], A("q2.xml"));
        RQForm4 second = year_[1];
        second.TitleList.NumCorr = 1;
        Save(second, A("q2_уточн001.xml"));
        RQForm4 otherFirm = year_[1];
        otherFirm.TitleList.REG_NUM = "7709876543";
        Save(otherFirm, A("other.xml"));
        RQForm4 lastYear = year_[2];
        lastYear.TitleList.YEAR_NUM = 2016;
        Save(lastYear, A("2016.xml"));
        std::ofstream(A("broken.xml")) << "<F4REPORT><TITLE";
        std::ofstream(A("notes.txt")) << "not a report";
        Save(year_[2], B("q3.xml"), true);
        Save(year_[3], B("q4.EF4"));
    }

    std::string A(const std::string& name) const { return (a_ / name).string(); }
    std::string B(const std::string& name) const { return (b_ / name).string(); }

    tarvik::testsupport::TempDir dir_;
    const fs::path a_ = dir_.path() / "a", b_ = dir_.path() / "b";
    const std::array<RQForm4, 4> year_ = FiledYear();
};

TEST_F(NeighbourReports, ThePreviousQuarterTheLaterOnesAndWhatCouldNotBeRead) {
    const std::string bare = ReadFile(B("q3.xml"));
    // b/q3.xml named as a file and within its folder, a twice, a folder
    // that is not there.
    const std::vector<std::string> places = {a_.string(), B("q3.xml"), b_.string(),
                                             (dir_.path() / "none").string(), a_.string()};
    const RQNeighbourReports half = FindNeighbourReports(year_[1].TitleList, places);
    ASSERT_TRUE(half.Previous.has_value());
    EXPECT_EQ(half.Previous->Path, A("q1.xml"));
    EXPECT_EQ(Paths(half.Later), (std::vector<std::string>{B("q3.xml"), B("q4.EF4")}));
    ASSERT_EQ(half.Skipped.size(), 1u);
    EXPECT_EQ(half.Skipped[0].Path, A("broken.xml"));
    EXPECT_EQ(half.Skipped[0].Reason.rfind("Файл «" + A("broken.xml") + "»", 0), 0u)
        << half.Skipped[0].Reason;
    // Found as read and calculated.
    EXPECT_EQ(half.Later[0].Report.Chapter2.Table7.T7_SUMR2C3, 2448);
    EXPECT_EQ(half.Later[1].Report.Chapter2.Table6.T6_SUM_R1C3, 1212000);
    // The file without an encoding in its declaration is left as it was.
    EXPECT_EQ(ReadFile(B("q3.xml")), bare);

    // From the first quarter: every later one, the half year by its latest
    // correction.
    const RQNeighbourReports first = FindNeighbourReports(year_[0].TitleList, places);
    EXPECT_FALSE(first.Previous.has_value());
    EXPECT_EQ(Paths(first.Later),
              (std::vector<std::string>{A("q2_уточн001.xml"), B("q3.xml"), B("q4.EF4")}));
    EXPECT_EQ(first.Later[0].Report.TitleList.NumCorr, 1);

    // The year: the nine months before it, nothing after.
    const RQNeighbourReports last = FindNeighbourReports(year_[3].TitleList, places);
    ASSERT_TRUE(last.Previous.has_value());
    EXPECT_EQ(last.Previous->Path, B("q3.xml"));
    EXPECT_TRUE(last.Later.empty());
}

// A report calculated in the program keeps an organisation's ИНН as the
// file does ("00" and the ten digits): the files that have it as typed are
// still its organisation's.
TEST_F(NeighbourReports, AnOrganisationsInnWithOrWithoutItsLeadingZeros) {
    RQForm4TitleList title = year_[0].TitleList;
    ASSERT_EQ(title.INN.size(), 10u);
    title.INN = "00" + title.INN;
    EXPECT_TRUE(SameOrganisation(title, year_[0].TitleList));
    EXPECT_EQ(Paths(FindNeighbourReports(title, {a_.string()}).Later),
              (std::vector<std::string>{A("q2_уточн001.xml")}));
    // Other digits are another organisation.
    title.INN = "01" + year_[0].TitleList.INN;
    EXPECT_FALSE(SameOrganisation(title, year_[0].TitleList));
    title.INN = year_[0].TitleList.INN.substr(1);
    EXPECT_FALSE(SameOrganisation(title, year_[0].TitleList));
}

TEST_F(NeighbourReports, NothingToFind) {
    EXPECT_FALSE(FindNeighbourReports(year_[1].TitleList, {}).Previous.has_value());
    const RQNeighbourReports none =
        FindNeighbourReports(year_[1].TitleList, {(dir_.path() / "none").string()});
    EXPECT_FALSE(none.Previous.has_value());
    EXPECT_TRUE(none.Later.empty());
    EXPECT_TRUE(none.Skipped.empty());
    // A report of no period has no neighbours; nothing is read for it.
    RQForm4TitleList noPeriod = year_[1].TitleList;
    noPeriod.QUART_NUM = 0;
    const RQNeighbourReports unread = FindNeighbourReports(noPeriod, {a_.string(), b_.string()});
    EXPECT_TRUE(unread.Later.empty());
    EXPECT_TRUE(unread.Skipped.empty());
    // A file named that is no report is listed with its reason.
    const RQNeighbourReports notes = FindNeighbourReports(year_[1].TitleList, {A("notes.txt")});
    ASSERT_EQ(notes.Skipped.size(), 1u);
    EXPECT_EQ(
        notes.Skipped[0].Reason,
        "Файл «" + A("notes.txt") + "» не является XML-документом: текст не начинается с «<».");
}

}  // namespace
