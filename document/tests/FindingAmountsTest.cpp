// The amounts of the findings of the arithmetic rules: the expected value
// of a fixable finding put into its cell satisfies the rule, and the texts
// and amounts do not depend on the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "CheckFixture.h"
#include "TarvikDocument.h"

using namespace checktest;

namespace {

const RQErrorCellDescription* FindingOf(const RQForm4ErrorCells& list, const std::string& cell) {
    for (int i = 0; i < list.Size(); ++i) {
        if (list.Get(i)->CellId == cell) return list.Get(i);
    }
    return nullptr;
}

// A change that trips a rule which computes the value of one cell, and how
// that cell is set.
struct FixCase {
    const char* name;
    Check check;
    Change change;
    std::string cell;
    std::function<void(RQForm4&, double)> put;
    bool withSke = false;
};

}  // namespace

TEST(FindingAmounts, ExpectedValuePutIntoItsCellSatisfiesTheRule) {
    const std::vector<FixCase> cases = {
        {"charged in month 1", &RQTarvikDocument::CheckTable7,
         [](RQForm4& f) { f.Chapter2.Table7.T7R5C1 = 250; }, "T7R5C1",
         [](RQForm4& f, double v) { f.Chapter2.Table7.T7R5C1 = v; }},
        {"charged in month 3 with SKE rows", &RQTarvikDocument::CheckTable7,
         [](RQForm4& f) { f.Chapter2.Table7.T7R7C1 = 100; }, "T7R7C1",
         [](RQForm4& f, double v) { f.Chapter2.Table7.T7R7C1 = v; }, true},
        {"fund's debt", &RQTarvikDocument::CheckTable7,
         [](RQForm4& f) { f.Chapter2.Table7.T7R18C1 = 5000; }, "T7R18C1",
         [](RQForm4& f, double v) { f.Chapter2.Table7.T7R18C1 = v; }},
        {"insurer's debt", &RQTarvikDocument::CheckTable7,
         [](RQForm4& f) {
             f.Chapter2.Table7.T7R24C1 = 0;
             f.Chapter2.Table8 = RQForm4Table8();
             f.Chapter2.Table7.T7R18C1 = 0;
             f.Chapter2.Table7.T7R34C1 = 150;
         },
         "T7R34C1", [](RQForm4& f, double v) { f.Chapter2.Table7.T7R34C1 = v; }},
        {"start of the first quarter", &RQTarvikDocument::CheckTable7,
         [](RQForm4& f) { f.Chapter2.Table7.T7R27C1 = 7; }, "T7R27C1",
         [](RQForm4& f, double v) { f.Chapter2.Table7.T7R27C1 = v; }},
        {"payments to disabled persons without any", &RQTarvikDocument::CheckTable6,
         [](RQForm4& f) { f.TitleList.T1R4C2 = 0; }, "T1R5C2",
         [](RQForm4& f, double v) { f.Chapter2.Table6.T1R5C2 = v; }},
        {"base of month 2 against the SKE rows", &RQTarvikDocument::CheckTable6,
         [](RQForm4& f) { f.Chapter2.Table6.C2 = 123456.78; }, "C2",
         [](RQForm4& f, double v) { f.Chapter2.Table6.C2 = v; }, true},
        {"rate of the main unit", &RQTarvikDocument::CheckSKETable,
         [](RQForm4& f) { f.SKERows[0].RATE_MIS = 0.21; }, "RATE_MIS_1",
         [](RQForm4& f, double v) { f.SKERows[0].RATE_MIS = v; }, true},
        {"discount of another unit", &RQTarvikDocument::CheckSKETable,
         [](RQForm4& f) { f.SKERows[1].RATE_DEC = 10; }, "RATE_DEC_2",
         [](RQForm4& f, double v) { f.SKERows[1].RATE_DEC = static_cast<int>(v); }, true},
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(c.name);
        RQTarvikDocument doc;
        RunOneCheck(doc, c.check, c.change, c.withSke);
        const RQErrorCellDescription* finding = FindingOf(*doc.GetErrorCells(), c.cell);
        ASSERT_NE(finding, nullptr);
        EXPECT_TRUE(finding->Fixable);
        ASSERT_TRUE(finding->Found.has_value());
        ASSERT_TRUE(finding->Expected.has_value());
        const double expected = *finding->Expected;

        // The amount as typed: the change, then the expected value in its cell.
        RunOneCheck(
            doc, c.check,
            [&](RQForm4& f) {
                c.change(f);
                c.put(f, expected);
            },
            c.withSke);
        EXPECT_EQ(FindingOf(*doc.GetErrorCells(), c.cell), nullptr) << expected;
    }
}

// A rule that only bounds a value, or that compares sums of several cells,
// or one whose cell the program computes, offers no value to put in.
TEST(FindingAmounts, BoundsAndComputedCellsAreNotFixable) {
    RQTarvikDocument doc;
    RunOneCheck(doc, &RQTarvikDocument::CheckTable7, [](RQForm4& f) {
        f.Chapter2.Table7.T7R5C1 = 250;  // also the total of line 2 and the balance
        f.Chapter2.Table7.T7R35C1 = 1;   // arrears above the insurer's debt
    });
    for (const char* cell : {"SUMR2C3", "SUMR8C3", "T7R35C1"}) {
        const RQErrorCellDescription* finding = FindingOf(*doc.GetErrorCells(), cell);
        ASSERT_NE(finding, nullptr) << cell;
        EXPECT_FALSE(finding->Fixable) << cell;
        EXPECT_TRUE(finding->Found && finding->Expected) << cell;
    }
}

// The process locale of a Russian desktop writes numbers with a decimal
// comma and may group digits; the messages are the same as in the C locale.
TEST(FindingAmounts, TextsDoNotDependOnTheProcessLocale) {
    auto messages = [] {
        RQTarvikDocument doc;
        RunOneCheck(
            doc, &RQTarvikDocument::CheckSKETable,
            [](RQForm4& f) {
                f.SKERows[0].RATE_MIS = 0.21;
                f.SKERows[1].RATE_DEC = 10;
            },
            true);
        std::string all;
        for (int i = 0; i < doc.GetErrorCells()->Size(); ++i)
            all += doc.GetErrorCells()->Get(i)->Message + "\n";
        RunOneCheck(doc, &RQTarvikDocument::CheckTable7,
                    [](RQForm4& f) { f.Chapter2.Table7.T7R18C1 = 1234567.891; });
        for (int i = 0; i < doc.GetErrorCells()->Size(); ++i)
            all += doc.GetErrorCells()->Get(i)->Message + "\n";
        return all;
    };
    const std::string inC = messages();
    EXPECT_NE(inC.find("указано 0,21; по расчету (таблица 1, строка 5) 0,2"), std::string::npos)
        << inC;
    EXPECT_NE(inC.find("указано 1\u00A0234\u00A0567,89; по расчету"), std::string::npos) << inC;

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.utf8"))
        GTEST_SKIP() << "no Russian locale on this system";
    const std::string inRussian = messages();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(inRussian, inC);
}
