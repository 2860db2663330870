/*
 * Tests the catalogue of check rules and three helpers. Each entry of CheckRuleList must be
 * well-formed, CheckRuleNamesCell must match cell patterns to cell ids, and the full calculation
 * control over three broken reports must yield only findings that a listed rule accounts for. The
 * remaining tests tie ExchangeFormatVersion to the processing instruction that GetXML writes and
 * pin down the escaping HtmlText does.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "CheckFixture.h"
#include "TarvikDocument.h"
#include "TarvikReference.h"

using namespace checktest;

// Each rule must name one of the eight known tables, be an error or a warning, and have a
// non-empty cell pattern and a text longer than 10 bytes. The set of (table, type, cells, text)
// tuples catches a rule listed twice.
TEST(CheckRuleList, EveryRuleNamesItsTableCellsAndText) {
    const std::set<Finding::FORM4_TABLE_ID> tables = {
        Finding::ID_TITLE,  Finding::ID_TABLE6, Finding::ID_TABLE7,  Finding::ID_TABLE6_1,
        Finding::ID_TABLE8, Finding::ID_TABLE9, Finding::ID_TABLE10, Finding::ID_TABLE_SKE};
    std::set<std::tuple<int, int, std::string, std::string>> seen;
    ASSERT_FALSE(CheckRuleList().empty());
    for (const RQCheckRule& rule : CheckRuleList()) {
        // The trace is set before the null assertions so that a failing rule is named; a null
        // pattern shows as <null>.
        SCOPED_TRACE(rule.Cells ? rule.Cells : "<null>");
        EXPECT_TRUE(tables.count(rule.Table));
        EXPECT_TRUE(rule.Type == kError || rule.Type == kWarning);
        ASSERT_NE(rule.Cells, nullptr);
        ASSERT_NE(rule.Text, nullptr);
        EXPECT_NE(std::string(rule.Cells), "");
        EXPECT_GT(std::string(rule.Text).size(), 10u);
        EXPECT_TRUE(seen.emplace(rule.Table, rule.Type, rule.Cells, rule.Text).second)
            << "listed twice: " << rule.Text;
    }
}

TEST(CheckRuleList, CellPatternsMatchRowNumbers) {
    // A pattern is a space-separated list of names in which # stands for one or more digits.
    // REG_NUM_P_# names REG_NUM_P_12 but not REG_NUM_P_, REG_NUM_P_1a or REG_NUM_P, and a
    // three-part date pattern names any of its parts. A name without # must match exactly, so INN
    // does not name INN_P_1, and an empty or null cell is never named.
    const RQCheckRule row{Finding::ID_TABLE6_1, kError, "REG_NUM_P_#", "x"};
    const RQCheckRule date{Finding::ID_TABLE7, kWarning, "DT_DAY_# DT_MONTH_# DT_YEAR_#", "x"};
    const RQCheckRule order{Finding::ID_TABLE7, kError, "NUM#", "x"};
    const RQCheckRule plain{Finding::ID_TITLE, kError, "INN", "x"};
    const struct {
        const RQCheckRule& rule;
        const char* cell;
        bool names;
    } cases[] = {
        {row, "REG_NUM_P_1", true},   {row, "REG_NUM_P_12", true}, {row, "REG_NUM_P_", false},
        {row, "REG_NUM_P_1a", false}, {row, "REG_NUM_P", false},   {date, "DT_MONTH_3", true},
        {date, "DT_YEAR_10", true},   {date, "DT_DAY", false},     {order, "NUM2", true},
        {order, "NUM", false},        {order, "PO_SUM2", false},   {plain, "INN", true},
        {plain, "INN_P_1", false},    {plain, "", false},          {plain, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRuleNamesCell(c.rule, c.cell), c.names)
            << c.rule.Cells << " / " << (c.cell ? c.cell : "<null>");
}

// The whole control over reports broken in many places at once: each
// finding has its rule in the list.
TEST(CheckRuleList, TheWholeControlFindsOnlyListedRules) {
    // The first change clears the whole report, the second breaks mandatory and address fields,
    // and the third puts wrong amounts into every table. Each must give more than 2 findings.
    const Change changes[] = {
        [](RQForm4& f) { f.Clear(); },
        [](RQForm4& f) {
            f.TitleList.POST_INDEX.clear();
            f.TitleList.ADDRESS_4 = "Поселок";
            f.Chapter2.PayOrders[0].NUM.clear();
            f.Chapter2.PayOrders[1].DT = 0;
            f.SKERows[1].ID_RISC = 0;
        },
        [](RQForm4& f) {
            f.TitleList.OKVED = "99.99";
            f.TitleList.INN = "7701234561";
            f.TitleList.OGRN = "1027700000009";
            f.TitleList.Upoln = 2;
            f.Chapter2.Table6.NC = -1;
            f.Chapter2.Table6.C2 = 1;
            f.Chapter2.Table6_1Rows[0].REG_NUM_P = "1";
            f.Chapter2.Table6_1Rows[0].I2 = 99999;
            f.Chapter2.Table7.T7R3C1 = 5;
            f.Chapter2.Table7.T7R35C1 = 1e6;
            f.Chapter2.PayOrders[0].DT = Date(2016, 7, 1);
            f.Chapter2.Table8.T6R11C2 = 7;
            f.Chapter2.Table9.M2 = 9;
            f.Chapter2.Table10.MED_C2 = 9;
            f.SKERows[1].RATE_DEC = 5;
            f.SKERows[0].RATE_INC = 5;
        },
    };
    for (const Change& change : changes) {
        RQTarvikDocument doc;
        RQForm4& f = *doc.GetForm4Struct();
        FillCleanReportWithSke(f);
        change(f);
        // The report is recalculated before the list is emptied, so only the findings of
        // CheckReportCalculate are matched against the rule list.
        doc.CalculateReport();
        doc.GetErrorCells()->Clear();
        doc.CheckReportCalculate();
        const RQForm4ErrorCells& found = *doc.GetErrorCells();
        EXPECT_GT(found.Size(), 2);
        for (int i = 0; i < found.Size(); ++i)
            EXPECT_TRUE(InRuleList(*found.Get(i)))
                << found.Get(i)->CellId << ": " << found.Get(i)->Message;
    }
}

TEST(ExchangeFormatVersion, IsTheVersionTheSavedFileCarries) {
    RQTarvikDocument doc;
    char* text = nullptr;
    int length = 0;
    // GetXML returns 0 on success and hands back a buffer and its length. The text is copied into
    // a string before Form4Document_Delete releases the buffer.
    ASSERT_EQ(doc.GetXML(RQTarvikDocument::XML_EXCHANGE, text, length), 0);
    const std::string xml(text, static_cast<std::size_t>(length));
    Form4Document_Delete(text);
    EXPECT_NE(xml.find(std::string("<?F4FORM version=\"") + ExchangeFormatVersion() + "\"?>"),
              std::string::npos);
    EXPECT_STRNE(ExchangeFormatVersion(), "");
}

// A text from a report or a file name closes no element or attribute of
// the page it is put into, whichever quotes the attribute has; Cyrillic
// passes as it is.
TEST(HtmlText, EscapesWhatWouldBeMarkup) {
    // &, <, >, " and ' become entities. An existing entity is escaped again (&amp; turns into
    // &amp;amp;), and guillemets and Cyrillic letters come back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"ООО «Ромашка»", "ООО «Ромашка»"},
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"ООО \"Рога\" и 'Копыта'", "ООО &quot;Рога&quot; и &#39;Копыта&#39;"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& [text, html] : cases) EXPECT_EQ(HtmlText(text), html) << text;
}
