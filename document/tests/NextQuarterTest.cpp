#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "CheckFixture.h"
#include "LocalDate.h"
#include "TarvikNextQuarter.h"

namespace {

using tarvik::testsupport::Date;

// One field of a record, by its cell name.
using FieldRef = std::variant<std::string*, int*, double*, time_t*>;
using Getter = std::function<FieldRef(RQForm4&)>;

constexpr int kRows = 2;

// Every field of the record, the in-memory carried parts included, by cell
// name: "REG_NUM", "T7R1C1", "FOT_P_2" (the rows of table 1.1 and SKE).
std::map<std::string, Getter> AllFields() {
    std::map<std::string, Getter> all;
#define TITLE(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.TitleList.f; }
    TITLE(REG_NUM), TITLE(KPS_NUM), TITLE(INN), TITLE(KPP), TITLE(OGRN), TITLE(OKVED);
    TITLE(QUART_NUM), TITLE(YEAR_NUM), TITLE(NAME), TITLE(CRE_DATE), TITLE(CEO), TITLE(CFO);
    TITLE(AUTHOR), TITLE(PHONE), TITLE(NumCorr), TITLE(NumDot), TITLE(T1R1C2), TITLE(T1R4C2);
    TITLE(T1R6C2), TITLE(BO_IF), TITLE(CADDR), TITLE(EMAIL), TITLE(POST_INDEX), TITLE(ADDRESS_1);
    TITLE(ADDRESS_2), TITLE(ADDRESS_3), TITLE(ADDRESS_4), TITLE(ADDRESS_5), TITLE(HOUSE);
    TITLE(KORPUS), TITLE(OFFICE), TITLE(PageCount), TITLE(DopPageCount), TITLE(LIKV);
    TITLE(Upoln), TITLE(UpolnDoc);
#undef TITLE
#define CHAPTER(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.f; }
    CHAPTER(IS_INV), CHAPTER(IS_BUDJET);
#undef CHAPTER
#define T6(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.Table6.f; }
    T6(NC), T6(NC1), T6(NC2), T6(NC3), T6(T1R3C2), T6(C1), T6(C2), T6(C3), T6(T1R5C2), T6(I1);
    T6(I2), T6(I3), T6(RATE_MIS), T6(RATE_DEC), T6(INC_DATE), T6(RATE_INC), T6(T6_SUM_C6);
    T6(T6_SUM_R1C3), T6(T6_SUM_R1C4), T6(T6_SUM_R1C5), T6(T6_SUM_R1C6);
    T6(NC_CARRIED), T6(T1R3C2_CARRIED), T6(T1R5C2_CARRIED);
#undef T6
#define T7(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.Table7.f; }
    T7(T7R1C1), T7(T7R3C1), T7(T7R5C1), T7(T7R6C1), T7(T7R7C1), T7(T7R9C1), T7(T7R13C1);
    T7(T7R11C1), T7(T7R16C1), T7(T7R17C61), T7(T7R18C1), T7(T7R39C1), T7(T7R19C1), T7(T7R40C1);
    T7(T7R21C1), T7(T7R23C1), T7(T7R24C1), T7(T7R25C1), T7(T7R27C1), T7(T7R29C1), T7(T7R30C1);
    T7(T7R31C1), T7(T7R38C1), T7(T7R34C1), T7(T7R35C1), T7(T7R41C1), T7(T7R42C1);
    T7(T7_SUMR2C1), T7(T7_SUMR2C3), T7(T7_SUMR8C3), T7(T7_SUMR10C3), T7(T7_SUMR11C1);
    T7(T7_SUMR11C3), T7(T7_SUMR12C1), T7(T7_SUMR12C3), T7(T7_SUMR13C3), T7(T7_SUMR18C3);
#undef T7
#define T8(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.Table8.f; }
    T8(T6R3C1), T8(T6R3C2), T8(T6R13C1), T8(T6R13C2), T8(T6R4C1), T8(T6R4C2), T8(T6R8C1);
    T8(T6R8C2), T8(T6R14C1), T8(T6R14C2), T8(T6R9C1), T8(T6R9C2), T8(T6R5C1), T8(T6R5C2);
    T8(T6R6C1), T8(T6R6C2), T8(T6R10C2), T8(T6R11C2), T8(T8_SUM_R10C4);
#undef T8
#define T9(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.Table9.f; }
    T9(M1), T9(M2), T9(M3), T9(M5), T9(T9_SUM_R4C3);
#undef T9
#define T10(f) all[#f] = [](RQForm4& r) -> FieldRef { return &r.Chapter2.Table10.f; }
    T10(ATT_C1), T10(ATT_C2), T10(ATT_CL3), T10(ATT_CL4), T10(MED_C1), T10(MED_C2);
#undef T10
    for (int i = 0; i < kRows; ++i) {
        const std::string n = "_" + std::to_string(i + 1);
#define ROW(f) all[#f + n] = [i](RQForm4& r) -> FieldRef { return &r.Chapter2.Table6_1Rows[i].f; }
        ROW(REG_NUM_P), ROW(INN_P), ROW(OKVED_P), ROW(WRK_P), ROW(FOT_P), ROW(FOTINV_P);
        ROW(C1), ROW(C2), ROW(C3), ROW(I1), ROW(I2), ROW(I3), ROW(RATE_MIS_P), ROW(MIS_ALL_P);
        ROW(FOT_P_CARRIED), ROW(FOTINV_P_CARRIED);
#undef ROW
        // The SKE cells bear a prefix here only to keep them apart from the
        // fields of table 1 of the same names.
#define SKE(f) all["SKE." #f + n] = [i](RQForm4& r) -> FieldRef { return &r.SKERows[i].f; }
        SKE(OKVED), SKE(ID_RISC), SKE(RATE_MIS), SKE(RATE_DEC), SKE(RATE_INC), SKE(FOT), SKE(C1);
        SKE(C2), SKE(C3), SKE(FOTINV), SKE(I1), SKE(I2), SKE(I3), SKE(NC), SKE(RECKON);
#undef SKE
    }
    return all;
}

// Where a field of the new report takes its value from: the name of the
// previous report's field, "" for empty, "=" for a total that must equal
// its calculation, "*" for the period (checked apart).
struct Rule {
    std::string inYear;
    std::string newYear;
};

// The carry-over, field by field, as the form's captions say.
std::map<std::string, Rule> Rules() {
    std::map<std::string, Rule> rules;
    auto same = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) rules[n] = {n, n};
    };
    auto inYear = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) rules[n] = {n, ""};
    };
    auto empty = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) rules[n] = {"", ""};
    };
    auto computed = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) rules[n] = {"=", "="};
    };
    // Title page.
    same({"REG_NUM",   "KPS_NUM",   "INN",    "KPP",        "OGRN",      "OKVED",     "NAME",
          "CEO",       "CFO",       "AUTHOR", "PHONE",      "T1R1C2",    "T1R4C2",    "T1R6C2",
          "BO_IF",     "CADDR",     "EMAIL",  "POST_INDEX", "ADDRESS_1", "ADDRESS_2", "ADDRESS_3",
          "ADDRESS_4", "ADDRESS_5", "HOUSE",  "KORPUS",     "OFFICE",    "Upoln",     "UpolnDoc"});
    rules["QUART_NUM"] = rules["YEAR_NUM"] = {"*", "*"};
    empty({"CRE_DATE", "NumCorr", "NumDot", "PageCount", "DopPageCount", "LIKV"});
    // Table 1: tariffs always, the running totals within the year.
    same({"RATE_MIS", "RATE_DEC", "INC_DATE", "RATE_INC", "IS_INV", "IS_BUDJET"});
    inYear({"NC", "T1R3C2", "T1R5C2"});
    rules["NC_CARRIED"] = {"NC", ""};
    rules["T1R3C2_CARRIED"] = {"T1R3C2", ""};
    rules["T1R5C2_CARRIED"] = {"T1R5C2", ""};
    empty({"NC1", "NC2", "NC3", "C1", "C2", "C3", "I1", "I2", "I3"});
    computed({"T6_SUM_C6", "T6_SUM_R1C3", "T6_SUM_R1C4", "T6_SUM_R1C5", "T6_SUM_R1C6"});
    // Table 2.
    inYear(
        {"T7R41C1", "T7R42C1", "T7R9C1", "T7R13C1", "T7R11C1", "T7R16C1", "T7R17C61", "T7R38C1"});
    rules["T7R1C1"] = {"T7R1C1", "T7R34C1"};
    rules["T7R19C1"] = {"T7R19C1", "T7R18C1"};
    rules["T7R40C1"] = {"T7R40C1", "T7R39C1"};
    rules["T7R3C1"] = {"T7_SUMR2C3", ""};
    rules["T7R21C1"] = {"T7_SUMR11C3", ""};
    rules["T7R27C1"] = {"T7_SUMR12C3", ""};
    empty({"T7R5C1", "T7R6C1", "T7R7C1", "T7R18C1", "T7R39C1", "T7R23C1", "T7R24C1", "T7R25C1",
           "T7R29C1", "T7R30C1", "T7R31C1", "T7R34C1", "T7R35C1"});
    computed({"T7_SUMR2C1", "T7_SUMR2C3", "T7_SUMR8C3", "T7_SUMR10C3", "T7_SUMR11C1", "T7_SUMR11C3",
              "T7_SUMR12C1", "T7_SUMR12C3", "T7_SUMR13C3", "T7_SUMR18C3"});
    // Tables 3 and 4 from the start of the year, table 5 at its start.
    inYear({"T6R3C1",  "T6R3C2",  "T6R13C1", "T6R13C2", "T6R4C1", "T6R4C2", "T6R8C1", "T6R8C2",
            "T6R14C1", "T6R14C2", "T6R9C1",  "T6R9C2",  "T6R5C1", "T6R5C2", "T6R6C1", "T6R6C2",
            "T6R10C2", "T6R11C2", "M1",      "M2",      "M3",     "M5"});
    computed({"T8_SUM_R10C4", "T9_SUM_R4C3"});
    same({"ATT_C1", "ATT_C2", "ATT_CL3", "ATT_CL4", "MED_C1", "MED_C2"});
    // The rows of table 1.1 and SKE.
    for (int i = 1; i <= kRows; ++i) {
        const std::string n = "_" + std::to_string(i);
        auto row = [&](const std::string& name, const std::string& in, const std::string& out) {
            rules[name + n] = {in.empty() ? "" : in + n, out.empty() ? "" : out + n};
        };
        for (const char* f : {"REG_NUM_P", "INN_P", "OKVED_P", "WRK_P", "RATE_MIS_P", "MIS_ALL_P"})
            row(f, f, f);
        for (const char* f : {"FOT_P", "FOTINV_P"}) row(f, f, "");
        row("FOT_P_CARRIED", "FOT_P", "");
        row("FOTINV_P_CARRIED", "FOTINV_P", "");
        for (const char* f : {"C1", "C2", "C3", "I1", "I2", "I3"}) row(f, "", "");
        for (std::string f : {"OKVED", "ID_RISC", "RATE_MIS", "RATE_DEC", "RATE_INC"})
            row("SKE." + f, "SKE." + f, "SKE." + f);
        for (std::string f : {"FOT", "FOTINV", "NC", "RECKON"}) row("SKE." + f, "SKE." + f, "");
        for (std::string f : {"C1", "C2", "C3", "I1", "I2", "I3"}) row("SKE." + f, "", "");
    }
    return rules;
}

// A previous report in which every field holds a value of its own, so that
// each field of the new report shows where it came from.
RQForm4 DistinctReport(int quarter, int year) {
    RQForm4 r;
    r.Chapter2.Table6_1Count = kRows;
    r.Chapter2.AllocTable6_1();
    r.SKECount = kRows;
    r.AllocTableSKE();
    int k = 0;
    for (auto& [name, get] : AllFields()) {
        ++k;
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    *field = "текст " + std::to_string(k);
                else if constexpr (std::is_same_v<T, double>)
                    *field = 1000 * k + 0.25;
                else if constexpr (std::is_same_v<T, time_t>)
                    *field = Date(2000, 1, 1) + 86400 * k;
                else
                    *field = k;
            },
            get(r));
    }
    r.TitleList.QUART_NUM = quarter;
    r.TitleList.YEAR_NUM = year;
    // Two payment orders of the quarter.
    r.Chapter2.PayOrderCount = 2;
    r.Chapter2.AllocPayOrder();
    r.Chapter2.PayOrders[0] = {"1", 500, Date(year, quarter - 2, 5), 0, ""};
    r.Chapter2.PayOrders[1] = {"2", 700, Date(year, quarter, 5), 0, ""};
    RQTarvikDocument::CalculateTable6(&r.Chapter2.Table6);
    RQTarvikDocument::CalculateTable7(&r.Chapter2);
    RQTarvikDocument::CalculateTable8(&r.Chapter2.Table8);
    RQTarvikDocument::CalculateTable9(&r.Chapter2.Table9);
    return r;
}

// A field's value as text, for comparing fields of any type.
std::string ValueText(const FieldRef& ref) {
    return std::visit(
        [](auto* field) -> std::string {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>)
                return "\"" + *field + "\"";
            else
                return std::to_string(*field);
        },
        ref);
}

// The text of an empty field of the same type.
std::string EmptyText(const FieldRef& ref) {
    return std::visit(
        [](auto* field) -> std::string {
            using T = std::remove_pointer_t<decltype(field)>;
            T empty{};
            return ValueText(&empty);
        },
        ref);
}

struct PeriodCase {
    int quarter, year, nextQuarter, nextYear;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.quarter << "/" << c.year << " -> " << c.nextQuarter << "/" << c.nextYear;
}

class NextQuarterReport : public testing::TestWithParam<PeriodCase> {};

TEST(NextQuarterRules, CoverEveryFieldOfTheRecord) {
    const auto fields = AllFields();
    const auto rules = Rules();
    for (const auto& [name, get] : fields) EXPECT_TRUE(rules.count(name)) << name;
    for (const auto& [name, rule] : rules) EXPECT_TRUE(fields.count(name)) << name;
}

TEST_P(NextQuarterReport, EveryFieldFollowsItsRule) {
    const PeriodCase& c = GetParam();
    RQForm4 previous = DistinctReport(c.quarter, c.year);
    RQForm4 before = previous;
    RQForm4 next;
    std::vector<RQCarriedGroup> carried;
    ASSERT_TRUE(MakeNextQuarterReport(previous, next, &carried));
    const bool sameYear = c.year == c.nextYear;

    EXPECT_EQ(next.TitleList.QUART_NUM, c.nextQuarter);
    EXPECT_EQ(next.TitleList.YEAR_NUM, c.nextYear);
    EXPECT_EQ(next.Chapter2.PayOrderCount, 0);
    EXPECT_EQ(next.Chapter2.PayOrders, nullptr);
    EXPECT_EQ(next.Chapter2.RunningTotals, 1);
    ASSERT_EQ(next.Chapter2.Table6_1Count, kRows);
    ASSERT_EQ(next.SKECount, kRows);

    // The totals of the new report are those of its own fields.
    RQForm4 calculated = next;
    RQTarvikDocument::CalculateTable6(&calculated.Chapter2.Table6);
    RQTarvikDocument::CalculateTable7(&calculated.Chapter2);
    RQTarvikDocument::CalculateTable8(&calculated.Chapter2.Table8);
    RQTarvikDocument::CalculateTable9(&calculated.Chapter2.Table9);

    const auto fields = AllFields();
    std::set<std::string> expectedCarried;
    for (const auto& [name, rule] : Rules()) {
        const std::string source = sameYear ? rule.inYear : rule.newYear;
        if (source == "*") continue;
        const FieldRef field = fields.at(name)(next);
        std::string expected;
        if (source == "=") {
            expected = ValueText(fields.at(name)(calculated));
        } else if (source.empty()) {
            expected = EmptyText(field);
        } else {
            expected = ValueText(fields.at(source)(previous));
            // A carried part is not a field of its own on the page.
            if (name.find("_CARRIED") == std::string::npos) expectedCarried.insert(name);
        }
        EXPECT_EQ(ValueText(field), expected)
            << name << " from " << (source.empty() ? "-" : source);
    }

    // The previous report is left as it was.
    for (const auto& [name, get] : fields)
        EXPECT_EQ(ValueText(get(previous)), ValueText(fields.at(name)(before))) << name;

    // What the new report was told to have taken over is exactly what it
    // took over, row cells under their page names.
    std::set<std::string> listed;
    for (const RQCarriedGroup& group : carried) {
        EXPECT_FALSE(group.Caption.empty());
        EXPECT_FALSE(group.Fields.empty());
        for (const std::string& f : group.Fields) {
            // The running totals of the SKE rows are told under the cell
            // names of their page.
            const std::string base = f.substr(0, f.rfind('_'));
            const bool skeRunning =
                group.Group == CARRIED_RUNNING && f.find('_') != f.npos &&
                (base == "FOT" || base == "FOTINV" || base == "NC" || base == "RECKON");
            const bool ske = group.Group == CARRIED_SKE_ROWS || skeRunning;
            EXPECT_TRUE(listed.insert(ske ? "SKE." + f : f).second) << f;
        }
    }
    EXPECT_EQ(listed, expectedCarried);
}

INSTANTIATE_TEST_SUITE_P(Periods, NextQuarterReport,
                         testing::Values(PeriodCase{3, 2017, 6, 2017},
                                         PeriodCase{9, 2017, 12, 2017},
                                         PeriodCase{12, 2017, 3, 2018}),
                         [](const testing::TestParamInfo<PeriodCase>& info) {
                             return "From" + std::to_string(info.param.quarter) + "_" +
                                    std::to_string(info.param.year);
                         });

TEST(NextQuarterReport, GroupsOfTheCarriedValuesWithinAndIntoANewYear) {
    auto groupsOf = [](int quarter) {
        RQForm4 next;
        std::vector<RQCarriedGroup> carried;
        EXPECT_TRUE(MakeNextQuarterReport(DistinctReport(quarter, 2017), next, &carried));
        std::vector<RQ_CARRIED_GROUP> groups;
        for (const RQCarriedGroup& g : carried) groups.push_back(g.Group);
        return std::make_pair(groups, carried);
    };
    const auto [withinYear, within] = groupsOf(6);
    EXPECT_EQ(withinYear, (std::vector<RQ_CARRIED_GROUP>{
                              CARRIED_TITLE, CARRIED_TARIFFS, CARRIED_TABLE6_1_ROWS,
                              CARRIED_SKE_ROWS, CARRIED_OPENING, CARRIED_TABLE7_YEAR,
                              CARRIED_RUNNING, CARRIED_TABLE8, CARRIED_TABLE9, CARRIED_TABLE10}));
    EXPECT_EQ(within[0].Caption, "реквизиты, численность и адрес страхователя (титульный лист)");
    EXPECT_EQ(within[5].Caption, "суммы с начала года в строках 3, 4, 5, 6, 7 и 17 (таблица 2)");
    EXPECT_EQ(within[5].Fields, (std::vector<std::string>{"T7R9C1", "T7R13C1", "T7R11C1", "T7R16C1",
                                                          "T7R17C61", "T7R38C1"}));
    EXPECT_EQ(within[6].Caption, "суммы с начала расчетного периода (таблицы 1, 1.1 и СКЕ)");
    // The caption names only the tables the report has.
    const auto runningCaption = [](bool table11, bool ske) {
        RQForm4 previous = DistinctReport(6, 2017), next;
        if (!table11) previous.Chapter2.Table6_1Count = 0;
        if (!ske) previous.SKECount = 0;
        std::vector<RQCarriedGroup> carried;
        EXPECT_TRUE(MakeNextQuarterReport(previous, next, &carried));
        for (const RQCarriedGroup& g : carried)
            if (g.Group == CARRIED_RUNNING) return g.Caption;
        return std::string();
    };
    EXPECT_EQ(runningCaption(true, false), "суммы с начала расчетного периода (таблицы 1 и 1.1)");
    EXPECT_EQ(runningCaption(false, true), "суммы с начала расчетного периода (таблицы 1 и СКЕ)");
    EXPECT_EQ(runningCaption(false, false), "суммы с начала расчетного периода (таблица 1)");

    const auto [intoNewYear, into] = groupsOf(12);
    EXPECT_EQ(intoNewYear,
              (std::vector<RQ_CARRIED_GROUP>{CARRIED_TITLE, CARRIED_TARIFFS, CARRIED_TABLE6_1_ROWS,
                                             CARRIED_SKE_ROWS, CARRIED_OPENING, CARRIED_TABLE10}));
    EXPECT_EQ(into[4].Fields, (std::vector<std::string>{"T7R1C1", "T7R19C1", "T7R40C1"}));

    // Values that are all empty are not told as carried.
    RQForm4 bare;
    bare.TitleList.QUART_NUM = 6;
    bare.TitleList.YEAR_NUM = 2017;
    bare.TitleList.REG_NUM = "7701234567";
    RQForm4 next;
    std::vector<RQCarriedGroup> carried;
    ASSERT_TRUE(MakeNextQuarterReport(bare, next, &carried));
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].Group, CARRIED_TITLE);
    EXPECT_EQ(carried[0].Fields, std::vector<std::string>{"REG_NUM"});
}

TEST(NextReportPeriod, QuartersFollowEachOtherAndTheYearTurns) {
    struct Case {
        int quarter, year;
        bool ok;
        int nextQuarter, nextYear;
    } cases[] = {
        {3, 2017, true, 6, 2017},  {6, 2017, true, 9, 2017},  {9, 2017, true, 12, 2017},
        {12, 2017, true, 3, 2018}, {12, 9998, true, 3, 9999}, {0, 2017, false, -1, -1},
        {1, 2017, false, -1, -1},  {4, 2017, false, -1, -1},  {13, 2017, false, -1, -1},
        {-3, 2017, false, -1, -1}, {3, 0, false, -1, -1},     {3, 10000, false, -1, -1},
        {12, 9999, false, -1, -1},
    };
    for (const Case& c : cases) {
        int quarter = -1, year = -1;
        EXPECT_EQ(NextReportPeriod(c.quarter, c.year, quarter, year), c.ok)
            << c.quarter << "/" << c.year;
        EXPECT_EQ(quarter, c.nextQuarter) << c.quarter << "/" << c.year;
        EXPECT_EQ(year, c.nextYear) << c.quarter << "/" << c.year;
    }
}

TEST(NextQuarterReport, APeriodThatIsNoQuarterLeavesTheTargetAlone) {
    RQForm4 previous = DistinctReport(3, 2017);
    previous.TitleList.QUART_NUM = 0;
    RQForm4 next = DistinctReport(9, 2016);
    const std::string name = next.TitleList.NAME;
    std::vector<RQCarriedGroup> carried(1);
    carried[0].Caption = "прежнее";
    EXPECT_FALSE(MakeNextQuarterReport(previous, next, &carried));
    EXPECT_EQ(next.TitleList.NAME, name);
    EXPECT_EQ(next.TitleList.QUART_NUM, 9);
    EXPECT_EQ(next.Chapter2.Table6_1Count, kRows);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].Caption, "прежнее");
}

TEST(NextQuarterReport, TheNextReportMayReplaceThePreviousOne) {
    RQForm4 report = DistinctReport(6, 2017);
    const double total = report.Chapter2.Table6.NC;
    const std::string org = report.Chapter2.Table6_1Rows[1].REG_NUM_P;
    ASSERT_TRUE(MakeNextQuarterReport(report, report, nullptr));
    EXPECT_EQ(report.TitleList.QUART_NUM, 9);
    EXPECT_EQ(report.Chapter2.Table6.NC, total);
    EXPECT_EQ(report.Chapter2.Table6.NC1, 0);
    ASSERT_EQ(report.Chapter2.Table6_1Count, kRows);
    EXPECT_EQ(report.Chapter2.Table6_1Rows[1].REG_NUM_P, org);
}

// ----- A year of reports, each made from the one before

// The debts at the end of the period as the rules compute them: the
// difference of lines 8 and 18 owed by the insurer (19) or the Fund (9).
void SettleDebts(RQForm4& r) {
    RQTarvikDocument::CalculateTable7(&r.Chapter2);
    RQForm4Table7& t = r.Chapter2.Table7;
    const double difference = t.T7_SUMR8C3 - t.T7_SUMR18C3;
    t.T7R34C1 = difference > 0 ? difference : 0;
    t.T7R18C1 = difference < 0 ? -difference : 0;
    RQTarvikDocument::CalculateTable7(&r.Chapter2);
}

// What the accountant types for a quarter: the three months of tables 1,
// 1.1 and 2, the expenses of table 3 added to those since 1 January, and
// amounts of the quarter added to table 2's lines 3 to 7 and 17.
void TypeQuarter(RQForm4& r) {
    RQForm4Chapter2& c = r.Chapter2;
    RQForm4Table6& t6 = c.Table6;
    t6.C1 = t6.C2 = t6.C3 = 100000;
    t6.I1 = t6.I2 = t6.I3 = 10000;
    t6.NC1 = t6.NC2 = t6.NC3 = 1000;
    for (int i = 0; i < c.Table6_1Count; ++i)
        c.Table6_1Rows[i].C1 = c.Table6_1Rows[i].C2 = c.Table6_1Rows[i].C3 = 10000;
    CalculateRunningTotals(&c);
    RQForm4Table7& t7 = c.Table7;
    t7.T7R5C1 = t7.T7R6C1 = t7.T7R7C1 = 192;
    t7.T7R24C1 = 5000;
    t7.T7R29C1 = t7.T7R30C1 = t7.T7R31C1 = 192;
    t7.T7R9C1 += 10;
    t7.T7R13C1 += 20;
    t7.T7R11C1 += 30;
    t7.T7R16C1 += 1000;
    t7.T7R17C61 += 40;
    t7.T7R38C1 += 50;
    RQForm4Table8& t8 = c.Table8;
    t8.T6R3C1 += 10;
    t8.T6R3C2 += 5000;
    t8.T6R4C1 += 6;
    t8.T6R4C2 += 3000;
    t8.T6R13C1 += 4;
    t8.T6R13C2 += 2000;
    SettleDebts(r);
}

// The whole control of a report: true when nothing failed; the findings
// of the failing rules in the message.
testing::AssertionResult PassesTheControl(const RQForm4& report) {
    RQTarvikDocument doc;
    *doc.GetForm4Struct() = report;
    doc.CalculateReport();
    if (doc.CheckReportCalculate()) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    for (int i = 0; i < doc.GetErrorCells()->Size(); ++i)
        failure << doc.GetErrorCells()->Get(i)->CellId << ": "
                << doc.GetErrorCells()->Get(i)->Message << "\n";
    return failure;
}

// A first quarter of a reorganised insurer (lines 1.1 and 14.1) with
// inspections, expenses not accepted, contributions for past periods,
// money from the Fund, a refund and a debt written off; then the half-year,
// the nine months and the year made from it, and the next first quarter.
// Every report balances once its quarter is typed, and none loses what
// table 2 counts from the start of the year.
TEST(NextQuarterReport, AYearOfReportsCarriesTableTwoWholeAndBalances) {
    RQForm4 report;
    checktest::FillCleanReport(report);
    RQForm4Table7& q1 = report.Chapter2.Table7;
    q1.T7R41C1 = 1000;   // 1.1
    q1.T7R9C1 = 100;     // 3
    q1.T7R13C1 = 200;    // 4
    q1.T7R11C1 = 300;    // 5
    q1.T7R16C1 = 18450;  // 6
    q1.T7R17C61 = 50;    // 7
    q1.T7R42C1 = 300;    // 14.1
    q1.T7R38C1 = 20;     // 17
    SettleDebts(report);
    ASSERT_TRUE(PassesTheControl(report));
    // Line 8 = 1 + 1.1 + 2 + 3 + 4 + 5 + 6 + 7.
    EXPECT_EQ(q1.T7_SUMR8C3, 576 + 1000 + 100 + 200 + 300 + 18450 + 50);

    const struct { int quarter, year; } chain[] = {{6, 2017}, {9, 2017}, {12, 2017}, {3, 2018}};
    for (const auto& step : chain) {
        SCOPED_TRACE("period " + std::to_string(step.quarter) + "/" + std::to_string(step.year));
        const RQForm4 previous = report;
        const RQForm4Table7& was = previous.Chapter2.Table7;
        ASSERT_TRUE(MakeNextQuarterReport(previous, report, nullptr));
        ASSERT_EQ(report.TitleList.QUART_NUM, step.quarter);
        const RQForm4Table7& t = report.Chapter2.Table7;
        if (step.quarter != 3) {
            for (double RQForm4Table7::*line :
                 {&RQForm4Table7::T7R41C1, &RQForm4Table7::T7R9C1, &RQForm4Table7::T7R13C1,
                  &RQForm4Table7::T7R11C1, &RQForm4Table7::T7R16C1, &RQForm4Table7::T7R17C61,
                  &RQForm4Table7::T7R42C1, &RQForm4Table7::T7R38C1})
                EXPECT_EQ(t.*line, was.*line);
            // Before the quarter is typed, lines 8 and 18 are those of the
            // period before: everything since 1 January is there.
            EXPECT_DOUBLE_EQ(t.T7_SUMR8C3, was.T7_SUMR8C3);
            EXPECT_DOUBLE_EQ(t.T7_SUMR18C3, was.T7_SUMR18C3);
        } else {
            // A new year starts from the debts at the end of the last one.
            EXPECT_EQ(t.T7R1C1, was.T7R34C1);
            EXPECT_EQ(t.T7R19C1, was.T7R18C1);
            for (double RQForm4Table7::*line :
                 {&RQForm4Table7::T7R41C1, &RQForm4Table7::T7R9C1, &RQForm4Table7::T7R13C1,
                  &RQForm4Table7::T7R11C1, &RQForm4Table7::T7R16C1, &RQForm4Table7::T7R17C61,
                  &RQForm4Table7::T7R42C1, &RQForm4Table7::T7R38C1})
                EXPECT_EQ(t.*line, 0);
            EXPECT_DOUBLE_EQ(t.T7_SUMR8C3 - t.T7_SUMR18C3, was.T7_SUMR8C3 - was.T7_SUMR18C3);
        }
        TypeQuarter(report);
        EXPECT_TRUE(PassesTheControl(report));
    }
}
}  // namespace
