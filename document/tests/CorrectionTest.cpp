// The correction of a filed report: what changes, what is refused, and the
// name it is saved under.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "TarvikCorrection.h"
#include "TempDir.h"

namespace {

using tarvik::testsupport::Date;

std::vector<std::string> Lines(const std::vector<RQReportChange>& changes) {
    std::vector<std::string> lines;
    for (const RQReportChange& change : changes) lines.push_back(ChangeText(change));
    return lines;
}

// Late in the afternoon of the day the correction is signed.
const time_t kToday = Date(2026, 12, 14) + 17 * 3600 + 25 * 60;

TEST(MakeCorrection, OnlyTheNumberTheDateAndTheSlashNumberChange) {
    struct Case {
        const char* name;
        int filedNumber;
        int filedSlash;
        int number;
        std::vector<std::string> changes;
    } cases[] = {
        {"the first correction of a filed report",
         0,
         0,
         0,
         {"Титульный лист (Номер корректировки): было 0, стало 1",
          "Титульный лист (Дата): было 10.04.2017, стало 14.12.2026"}},
        {"the correction of a correction",
         2,
         0,
         0,
         {"Титульный лист (Номер корректировки): было 2, стало 3",
          "Титульный лист (Дата): было 10.04.2017, стало 14.12.2026"}},
        {"a number given, the slash number cleared",
         0,
         3,
         5,
         {"Титульный лист (Номер корректировки): было 0, стало 5",
          "Титульный лист (Отчетный период (код), номер после косой черты): было 3, стало 0",
          "Титульный лист (Дата): было 10.04.2017, стало 14.12.2026"}},
        {"the last number the form holds",
         998,
         0,
         0,
         {"Титульный лист (Номер корректировки): было 998, стало 999",
          "Титульный лист (Дата): было 10.04.2017, стало 14.12.2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RQForm4 filed;
        checktest::FillCleanReportWithSke(filed);
        filed.TitleList.NumCorr = c.filedNumber;
        filed.TitleList.NumDot = c.filedSlash;
        RQForm4 correction;
        std::string reason = "left over";
        ASSERT_TRUE(MakeCorrection(filed, kToday, c.number, correction, reason));
        EXPECT_EQ(reason, "");
        EXPECT_EQ(Lines(CompareReports(filed, correction)), c.changes);
        // The date is the day, as the record keeps dates.
        EXPECT_EQ(correction.TitleList.CRE_DATE, Date(2026, 12, 14));
    }
}

TEST(MakeCorrection, RefusesWhatTheFormCannotHoldAndMakesNothing) {
    const std::string no = "Уточненный расчет не создан: ";
    struct Case {
        const char* name;
        int quarter;
        int year;
        int filedNumber;
        int number;
        std::string reason;
    } cases[] = {
        {"a year before the form", 12, 2016, 0, 0,
         no + "расчет за 2016 г. не относится к периодам этой формы: она применяется к расчетам "
              "с I квартала 2017 г. по I квартал 2022 г."},
        {"the half year of 2022", 6, 2022, 0, 0,
         no + "расчет за полугодие 2022 г. не относится к периодам этой формы: она применяется "
              "к расчетам с I квартала 2017 г. по I квартал 2022 г."},
        {"no period code", 4, 2017, 0, 0,
         no + "в отчете не указан отчетный период (код 03, 06, 09 или 12) или календарный год."},
        {"no year", 3, 0, 0, 0,
         no + "в отчете не указан отчетный период (код 03, 06, 09 или 12) или календарный год."},
        {"no number after 999", 3, 2017, 999, 0,
         no + "номер корректировки исходного расчета — 999, а номер корректировки в форме — три "
              "цифры, больше 999 его не сделать."},
        {"a number of four digits", 9, 2017, 0, 1000,
         no + "номер корректировки 1000 не помещается в три цифры формы: допустимы номера от 1 "
              "до 999."},
        {"a negative number", 9, 2017, 0, -1,
         no + "номер корректировки -1 недопустим: допустимы номера от 1 до 999."},
        {"a number already filed", 3, 2022, 2, 2,
         no + "номер корректировки 2 должен быть больше номера корректировки исходного расчета "
              "(2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RQForm4 filed;
        checktest::FillCleanReport(filed);
        filed.TitleList.QUART_NUM = c.quarter;
        filed.TitleList.YEAR_NUM = c.year;
        filed.TitleList.NumCorr = c.filedNumber;
        RQForm4 correction;
        correction.TitleList.REG_NUM = "untouched";
        std::string reason;
        EXPECT_FALSE(MakeCorrection(filed, kToday, c.number, correction, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(correction.TitleList.REG_NUM, "untouched");
        EXPECT_EQ(correction.Chapter2.Table6.T1R3C2, 0.0);
    }
}

TEST(MakeCorrection, TheFirstAndLastQuartersOfTheFormAreServed) {
    for (const auto& [quarter, year] : {std::pair{3, 2017}, std::pair{3, 2022}}) {
        RQForm4 filed;
        checktest::FillCleanReport(filed);
        filed.TitleList.QUART_NUM = quarter;
        filed.TitleList.YEAR_NUM = year;
        RQForm4 correction;
        std::string reason;
        EXPECT_TRUE(MakeCorrection(filed, kToday, 0, correction, reason)) << year << reason;
    }
}

TEST(ReportFileName, CorrectionsNeverTakeTheNameOfAFileThatIsThere) {
    struct Case {
        const char* name;
        std::string reg;
        int number;
        std::set<std::string> taken;
        std::string proposed;
    } cases[] = {
        {"a filed report", "7701234567", 0, {}, "7701234567_2017_06.xml"},
        {"its correction beside it",
         "7701234567",
         1,
         {"7701234567_2017_06.xml"},
         "7701234567_2017_06_уточн001.xml"},
        {"a correction of that number saved before",
         "7701234567",
         1,
         {"7701234567_2017_06.xml", "7701234567_2017_06_уточн001.xml"},
         "7701234567_2017_06_уточн001_2.xml"},
        {"and twice before",
         "7701234567",
         12,
         {"7701234567_2017_06_уточн012.xml", "7701234567_2017_06_уточн012_2.xml"},
         "7701234567_2017_06_уточн012_3.xml"},
        {"a filed report whose name is taken",
         "7701234567",
         0,
         {"7701234567_2017_06.xml"},
         "7701234567_2017_06_2.xml"},
        {"a slash in the number stays out of the path",
         "77/01\n",
         3,
         {},
         "77_01__2017_06_уточн003.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RQForm4TitleList title;
        title.REG_NUM = c.reg;
        title.YEAR_NUM = 2017;
        title.QUART_NUM = 6;
        title.NumCorr = c.number;
        EXPECT_EQ(ProposedReportFileName(
                      title, [&c](const std::string& name) { return c.taken.count(name) > 0; }),
                  c.proposed);
    }
    RQForm4TitleList title;
    title.REG_NUM = "7701234567";
    title.YEAR_NUM = 2017;
    title.QUART_NUM = 3;
    EXPECT_EQ(ProposedReportFileName(title, [](const std::string&) { return true; }), "");
}

// The program's check does not warn of a name the program proposed.
TEST(ReportFileName, EveryNameProposedPassesTheFileNameRule) {
    RQForm4TitleList title;
    title.REG_NUM = "7701234567";
    title.YEAR_NUM = 2017;
    for (int quarter : {3, 6, 9, 12}) {
        for (int number : {0, 1, 12, kMaxCorrectionNumber}) {
            title.QUART_NUM = quarter;
            title.NumCorr = number;
            for (int taken : {0, 1, 8, 998, 999}) {
                const std::string name = ProposedReportFileName(
                    title, [&, left = taken](const std::string&) mutable { return left-- > 0; });
                ASSERT_FALSE(name.empty());
                EXPECT_TRUE(IsValidReportFileName(name.c_str())) << name;
            }
        }
    }
}

TEST(ReportFileName, TheFolderSaysWhichNamesAreTaken) {
    tarvik::testsupport::TempDir dir;
    RQForm4 filed;
    checktest::FillCleanReport(filed);
    RQForm4 correction;
    std::string reason;
    ASSERT_TRUE(MakeCorrection(filed, kToday, 0, correction, reason));
    const std::string original = dir / ReportFileName(filed.TitleList);
    EXPECT_EQ(original, dir / "7701234567_2017_03.xml");
    std::ofstream(original) << "filed";
    EXPECT_EQ(ProposedReportFileName(correction.TitleList, dir.path().string()),
              "7701234567_2017_03_уточн001.xml");
    // Even a link that leads nowhere holds its name.
    std::filesystem::create_symlink(dir / "nowhere", dir / "7701234567_2017_03_уточн001.xml");
    EXPECT_EQ(ProposedReportFileName(correction.TitleList, dir.path().string()),
              "7701234567_2017_03_уточн001_2.xml");
}

}  // namespace
