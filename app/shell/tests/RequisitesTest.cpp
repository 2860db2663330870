// The rules of the requisites dialog without a window: the lists offered,
// the e-mail rule, "Продолжить" and how the requisites reach the report.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RQRequisites.h"

namespace req = tarvik::requisites;

namespace {

// Passed to ApplyRequisites as the current year, it is the upper bound of the year rule: "2026
// год" is accepted and "2027" is rejected.
constexpr int kCurrentYear = 2026;

// What a user enters who fills in everything correctly.
RQRequisitesEntry ValidEntry() {
    // A head count of 10 with 4 disabled and 6 harmful sits exactly at the limit, so raising
    // harmful to 7 breaks the sum rule. The year keeps the word the year list adds and is still
    // read as 2025.
    RQRequisitesEntry entry;
    entry.ceo = "Иванов Иван Иванович";
    entry.cfo = "Петрова Анна Сергеевна";
    entry.author = "Сидоров Пётр";
    entry.email = "buh@example.ru";
    entry.year = "2025 год";
    // This is an index into the quarter list, not a month count; the accepted entry stores it as
    // QUART_NUM 6.
    entry.quarter = 1;
    entry.workers = "10";
    entry.disabled = "4";
    entry.harmful = "6";
    entry.liquidation = true;
    entry.ske = true;
    entry.skeCount = "3";
    return entry;
}

// A record whose SKE rows are told apart by their activity code.
void FillSkeRows(RQForm4& form, int count) {
    // The count is set before AllocTableSKE, which returns 1 on success. A failing ASSERT here
    // leaves only this helper, not the calling test.
    form.SKECount = count;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    for (int i = 0; i < count; ++i) {
        // Distinct codes and FOT values of 100, 200, 300 and so on let the store tests see which
        // old rows survived and in what order.
        form.SKERows[i].OKVED = "row " + std::to_string(i + 1);
        form.SKERows[i].FOT = 100.0 * (i + 1);
    }
}

}  // namespace

TEST(RequisiteListsTest, QuarterOfferedIsThePeriodThatEndedLast) {
    // The array is indexed by month, with slot 0 unused. January to March offer index 3, the
    // annual report; April to June offer 0, the first quarter; month 8 gives 1.
    const int expected[13] = {-1, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(req::QuarterIndexForMonth(month), expected[month]) << "month " << month;
    EXPECT_STREQ(req::kQuarterTexts[0], "1 квартал");
    EXPECT_STREQ(req::kQuarterTexts[3], "Годовой");
    // QuarterIndexForNum maps a stored period number back to the list index, so 9 gives 2. Values
    // 0 and 4 match no entry and give -1.
    EXPECT_EQ(req::QuarterIndexForNum(9), 2);
    EXPECT_EQ(req::QuarterIndexForNum(0), -1);
    EXPECT_EQ(req::QuarterIndexForNum(4), -1);
}

TEST(RequisiteListsTest, TenYearsFromTheCurrentOneDown) {
    // The years come in descending order, ending nine years before the one given. Each item's text
    // is the year followed by " год".
    std::vector<int> years = req::ReportYears(2026);
    ASSERT_EQ(years.size(), 10u);
    EXPECT_EQ(years.front(), 2026);
    EXPECT_EQ(years.back(), 2017);
    EXPECT_EQ(req::YearItemText(2024), "2024 год");
}

TEST(EmailRuleTest, Addresses) {
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"buh@example.ru", true},
        {"ivan.petrov@mail.example.com", true},
        // Every character the two parts allow.
        {"aZ09-_.|x@aZ09-_.|x.aZ09-_|", true},
        {"A@B.C", true},
        // The rule asks nothing of the part between "@" and the last ".".
        {"a@.ru", true},
        {"buh@example", false},
        {"buh.name@example", false},
        {"buh", false},
        {"", false},
        {"buh@@example.ru", false},
        {"buh@exa@mple.ru", false},
        {"buh@example.ru@", false},
        {"buh@example.r@u", false},
        {"buh..name@example.ru", false},
        {"buh@example..ru", false},
        {".buh@example.ru", false},
        {"buh@example.ru.", false},
        {"@example.ru", false},
        {"buh+tag@example.ru", false},
        {"бух@example.ru", false},
        {"buh@пример.рф", false},
        {"buh@exam!ple.ru", false},
        {"buh@example.r.u", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(req::IsValidEmail(c.address), c.valid) << '"' << c.address << '"';
    // Every space is dropped, whether at the ends or inside.
    EXPECT_EQ(req::RemoveSpaces(" b uh@exa mple.ru "), "buh@example.ru");
}

TEST(ContinueRulesTest, AcceptedEntryFillsTheWorkingCopy) {
    RQForm4 working;
    // This is set before the call to show that fields the dialog does not own survive in the
    // working copy.
    working.TitleList.REG_NUM = "7701234567";
    RQRequisitesVerdict verdict = req::ApplyRequisites(ValidEntry(), working, kCurrentYear);
    ASSERT_TRUE(verdict.accepted) << verdict.message;
    EXPECT_EQ(verdict.message, "");
    const RQForm4TitleList& t = working.TitleList;
    EXPECT_EQ(t.CEO, "Иванов Иван Иванович");
    EXPECT_EQ(t.CFO, "Петрова Анна Сергеевна");
    EXPECT_EQ(t.AUTHOR, "Сидоров Пётр");
    EXPECT_EQ(t.EMAIL, "buh@example.ru");
    EXPECT_EQ(t.YEAR_NUM, 2025);
    // Quarter index 1 from ValidEntry is stored as the period number 6.
    EXPECT_EQ(t.QUART_NUM, 6);
    EXPECT_EQ(t.T1R1C2, 10);
    EXPECT_EQ(t.T1R4C2, 4);
    EXPECT_EQ(t.T1R6C2, 6);
    EXPECT_EQ(t.LIKV, 1);
    // The SKE box is ticked, so the count text "3" becomes SKECount.
    EXPECT_EQ(working.SKECount, 3);
    EXPECT_EQ(t.REG_NUM, "7701234567");  // not a field of the dialog
    // Both flags stay false because the accountant and the author were filled in.
    EXPECT_FALSE(verdict.cfoFromCeo);
    EXPECT_FALSE(verdict.authorFromCeo);
}

TEST(ContinueRulesTest, EachRuleWithItsMessage) {
    struct Case {
        const char* what;
        void (*change)(RQRequisitesEntry&);
        const char* message;  // null: accepted
    };
    // Each case starts from ValidEntry and changes only what its lambda sets, so a verdict traces
    // back to a single rule.
    const Case cases[] = {
        {"no manager", [](RQRequisitesEntry& e) { e.ceo.clear(); }, req::kFieldsMissing},
        {"no head count", [](RQRequisitesEntry& e) { e.workers.clear(); }, req::kFieldsMissing},
        {"no year", [](RQRequisitesEntry& e) { e.year.clear(); }, req::kFieldsMissing},
        // The first rule comes first: the bad address is not reached.
        {"no manager and a bad address",
         [](RQRequisitesEntry& e) {
             e.ceo.clear();
             e.email = "x@y";
         },
         req::kFieldsMissing},
        {"empty disabled and harmful counts read as 0",
         [](RQRequisitesEntry& e) { e.disabled = e.harmful = ""; }, nullptr},
        {"empty e-mail", [](RQRequisitesEntry& e) { e.email.clear(); }, nullptr},
        {"no dot after @", [](RQRequisitesEntry& e) { e.email = "buh.x@example"; }, req::kBadEmail},
        {"two dots", [](RQRequisitesEntry& e) { e.email = "buh@example..ru"; }, req::kBadEmail},
        {"second @", [](RQRequisitesEntry& e) { e.email = "buh@ex@ample.ru"; }, req::kBadEmail},
        {"negative head count", [](RQRequisitesEntry& e) { e.workers = "-1"; },
         req::kWorkersMissing},
        {"10 with 4 disabled and 7 harmful", [](RQRequisitesEntry& e) { e.harmful = "7"; },
         req::kSumExceedsWorkers},
        {"sum wraps in 32 bits",
         [](RQRequisitesEntry& e) {
             // In 32-bit int the two counts would add up to -2, which is not above 5; the rule
             // must still report the sum.
             e.workers = "5";
             e.disabled = "2147483647";
             e.harmful = "2147483647";
         },
         req::kSumExceedsWorkers},
        // Reached only with a negative other count.
        {"disabled above workers",
         [](RQRequisitesEntry& e) {
             // Eleven disabled and -5 harmful sum to 6, within 10, so the sum rule passes and only
             // the disabled rule can report it.
             e.disabled = "11";
             e.harmful = "-5";
         },
         req::kDisabledExceedWorkers},
        {"harmful above workers",
         [](RQRequisitesEntry& e) {
             e.disabled = "-5";
             e.harmful = "11";
         },
         req::kHarmfulExceedWorkers},
        {"SKE ticked, empty count", [](RQRequisitesEntry& e) { e.skeCount.clear(); },
         req::kSkeCountMissing},
        {"SKE ticked, count 0", [](RQRequisitesEntry& e) { e.skeCount = "0"; },
         req::kSkeCountMissing},
        {"SKE ticked, negative count", [](RQRequisitesEntry& e) { e.skeCount = "-2"; },
         req::kSkeCountMissing},
        {"SKE not ticked, empty count",
         [](RQRequisitesEntry& e) {
             // With the box unticked, the empty count is not checked.
             e.ske = false;
             e.skeCount.clear();
         },
         nullptr},
        {"year 1900", [](RQRequisitesEntry& e) { e.year = "1900"; }, req::kBadPeriod},
        {"year 1901", [](RQRequisitesEntry& e) { e.year = "1901"; }, nullptr},
        {"current year", [](RQRequisitesEntry& e) { e.year = "2026 год"; }, nullptr},
        {"next year", [](RQRequisitesEntry& e) { e.year = "2027"; }, req::kBadPeriod},
        {"year not a number", [](RQRequisitesEntry& e) { e.year = "год"; }, req::kBadPeriod},
        {"no quarter", [](RQRequisitesEntry& e) { e.quarter = -1; }, req::kBadPeriod},
    };
    // The year cases set the allowed range: above 1900 and not past kCurrentYear. A year text
    // without a number, or quarter -1, gives kBadPeriod.
    for (const Case& c : cases) {
        RQRequisitesEntry entry = ValidEntry();
        c.change(entry);
        // A fresh working form for every case keeps one case's stored values out of the next.
        RQForm4 working;
        RQRequisitesVerdict verdict = req::ApplyRequisites(entry, working, kCurrentYear);
        if (c.message) {
            EXPECT_FALSE(verdict.accepted) << c.what;
            EXPECT_EQ(verdict.message, c.message) << c.what;
        } else {
            EXPECT_TRUE(verdict.accepted) << c.what << ": " << verdict.message;
        }
    }
}

TEST(ContinueRulesTest, MessagesByteForByte) {
    // The strings are compared character by character, including the trailing spaces and the
    // embedded line breaks.
    EXPECT_STREQ(req::kWorkersMissing, "Не заполнено поле численности работников ");
    EXPECT_STREQ(req::kSkeCountMissing,
                 "Не заполнено количество строк в таблице расшифровки по СКЕ ");
    EXPECT_STREQ(req::kSumExceedsWorkers,
                 "Сумма численности инвалидов и работающих, занятых на работах\nс вредными и "
                 "(или) опасными производственными факторами\nпревышает общее количество "
                 "работников");
    EXPECT_STREQ(req::kHarmfulExceedWorkers,
                 "Количество работающих, занятых на работах\nс вредными и (или) опасными "
                 "производственными факторами\nпревышает общее количество работников");
}

TEST(ContinueRulesTest, EmptyAccountantAndAuthorTakeTheManager) {
    // An empty accountant and author are filled with the manager's name, and the verdict flags
    // report which ones were filled.
    RQRequisitesEntry entry = ValidEntry();
    entry.cfo.clear();
    entry.author.clear();
    RQForm4 working;
    RQRequisitesVerdict verdict = req::ApplyRequisites(entry, working, kCurrentYear);
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.cfoFromCeo);
    EXPECT_TRUE(verdict.authorFromCeo);
    EXPECT_EQ(working.TitleList.CFO, entry.ceo);
    EXPECT_EQ(working.TitleList.AUTHOR, entry.ceo);
}

TEST(ContinueRulesTest, AddressWithInnerSpacesIsStoredWithout) {
    RQRequisitesEntry entry = ValidEntry();
    // Spaces inside the address do not make it invalid; they are removed before it is stored.
    entry.email = "buh @exam ple.ru";
    RQForm4 working;
    ASSERT_TRUE(req::ApplyRequisites(entry, working, kCurrentYear).accepted);
    EXPECT_EQ(working.TitleList.EMAIL, "buh@example.ru");
}

TEST(ContinueRulesTest, UntickedSkeBoxMeansNoRows) {
    RQRequisitesEntry entry = ValidEntry();
    entry.ske = false;
    entry.skeCount = "5";
    RQForm4 working;
    // A count left over from before must be reset to 0, not kept, once the box is unticked.
    working.SKECount = 5;
    ASSERT_TRUE(req::ApplyRequisites(entry, working, kCurrentYear).accepted);
    EXPECT_EQ(working.SKECount, 0);
}

// The working form plays the dialog's result and the report form plays the document's;
// StoreRequisites copies the first into the second.
class StoreRequisitesTest : public ::testing::Test {
protected:
    RQForm4 working;
    RQForm4 report;
};

TEST_F(StoreRequisitesTest, FewerRowsKeepTheFirstOnes) {
    // Five old rows are cut to three, and the first three keep their codes and FOT, so the third
    // still has 300.
    FillSkeRows(report, 5);
    working.SKECount = 3;
    ASSERT_TRUE(req::StoreRequisites(working, report));
    ASSERT_EQ(report.SKECount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(report.SKERows[i].OKVED, "row " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(report.SKERows[2].FOT, 300.0);
}

TEST_F(StoreRequisitesTest, MoreRowsKeepTheOldAndAddEmptyOnes) {
    // Rows beyond the old three are added with an empty OKVED, zero FOT and ID_RISC 0.
    FillSkeRows(report, 3);
    working.SKECount = 5;
    ASSERT_TRUE(req::StoreRequisites(working, report));
    ASSERT_EQ(report.SKECount, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(report.SKERows[i].OKVED, "row " + std::to_string(i + 1));
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(report.SKERows[i].OKVED, "");
        EXPECT_EQ(report.SKERows[i].FOT, 0.0);
        EXPECT_EQ(report.SKERows[i].ID_RISC, 0);
    }
}

TEST_F(StoreRequisitesTest, NoRowsDropsThemAll) {
    // A count of 0 frees the rows and leaves a null pointer, not an empty array.
    FillSkeRows(report, 4);
    working.SKECount = 0;
    ASSERT_TRUE(req::StoreRequisites(working, report));
    EXPECT_EQ(report.SKECount, 0);
    EXPECT_EQ(report.SKERows, nullptr);
}

TEST_F(StoreRequisitesTest, SameCountLeavesTheRowsAlone) {
    FillSkeRows(report, 2);
    // The pointer is kept to show that an unchanged count reuses the same array instead of
    // reallocating it.
    const RQForm4TableSKE* rows = report.SKERows.get();
    working.SKECount = 2;
    ASSERT_TRUE(req::StoreRequisites(working, report));
    EXPECT_EQ(report.SKERows.get(), rows);
    EXPECT_EQ(report.SKERows[1].OKVED, "row 2");
}

TEST_F(StoreRequisitesTest, TheWholeTitleListIsCopied) {
    // Every title-list field is overwritten, empty ones too, so PHONE loses "123", while the
    // Chapter2 tables are left as they were.
    report.TitleList.NAME = "ООО Старое";
    report.TitleList.PHONE = "123";
    report.Chapter2.Table6.NC = 5.0;
    working.TitleList.NAME = "ООО Новое";
    working.TitleList.CEO = "Иванов";
    working.TitleList.YEAR_NUM = 2025;
    ASSERT_TRUE(req::StoreRequisites(working, report));
    EXPECT_EQ(report.TitleList.NAME, "ООО Новое");
    EXPECT_EQ(report.TitleList.CEO, "Иванов");
    EXPECT_EQ(report.TitleList.YEAR_NUM, 2025);
    EXPECT_EQ(report.TitleList.PHONE, "");      // the working copy's, empty
    EXPECT_EQ(report.Chapter2.Table6.NC, 5.0);  // the tables are not the dialog's
}

TEST_F(StoreRequisitesTest, RowsThatCannotBeAllocatedLeaveTheReportAsItWas) {
    FillSkeRows(report, 2);
    report.TitleList.CEO = "Прежний";
    // INT_MAX rows cannot be allocated. StoreRequisites then returns false, and neither the rows
    // nor the title list are changed.
    working.SKECount = std::numeric_limits<int>::max();
    working.TitleList.CEO = "Новый";
    EXPECT_FALSE(req::StoreRequisites(working, report));
    ASSERT_EQ(report.SKECount, 2);
    EXPECT_EQ(report.SKERows[1].OKVED, "row 2");
    EXPECT_EQ(report.TitleList.CEO, "Прежний");
}

TEST(CopyRequisitesTest, TitleListAndCountButNoRows) {
    // This copies in the opposite direction, from the report to the working copy. The whole title
    // list is copied, so PHONE is cleared, along with the SKE count, and only these two are
    // checked.
    RQForm4 report;
    FillSkeRows(report, 2);
    report.TitleList.REG_NUM = "7701234567";
    report.TitleList.CEO = "Иванов";
    RQForm4 working;
    working.TitleList.PHONE = "stale";
    req::CopyRequisites(report, working);
    EXPECT_EQ(working.TitleList.REG_NUM, "7701234567");
    EXPECT_EQ(working.TitleList.CEO, "Иванов");
    EXPECT_EQ(working.TitleList.PHONE, "");
    EXPECT_EQ(working.SKECount, 2);
}
