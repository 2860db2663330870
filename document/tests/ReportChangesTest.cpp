// The comparison of a report with its correction: the exact list of
// changed cells, rows added and removed, and reports that do not belong
// together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalDate.h"
#include "TarvikDocument.h"

namespace {

// Amounts in change texts group thousands with a non-breaking space, so 100000 reads as 100, this
// space, then 000,00.
const std::string kNbsp = "\u00A0";

// Each test starts from the example report loaded through the exchange format and keeps it as
// original_. It then edits corrected_, a copy of it, before comparing the two.
class ReportChanges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(doc_.LoadXML(RQTarvikDocument::XML_EXCHANGE, TARVIK_EXAMPLE_REPORT), 0);
        original_ = *doc_.GetForm4Struct();
        corrected_ = original_;
    }

    // Turns each change into its full text, so a whole list can be checked against the expected
    // lines at once.
    static std::vector<std::string> Lines(const std::vector<RQReportChange>& changes) {
        std::vector<std::string> lines;
        for (const RQReportChange& change : changes) lines.push_back(ChangeText(change));
        return lines;
    }

    RQTarvikDocument doc_;
    RQForm4 original_, corrected_;
};

// Equal reports give an empty change list and an empty mismatch text.
TEST_F(ReportChanges, EqualReportsHaveNoChanges) {
    EXPECT_TRUE(CompareReports(original_, corrected_).empty());
    EXPECT_EQ(ReportsMismatchText(original_, corrected_), "");
    // Amounts that print the same are the same.
    corrected_.Chapter2.Table6.C1 += 0.001;
    // An organisation's ИНН as the file writes it, with "00" before its ten
    // digits, is the ИНН the title page shows.
    corrected_.TitleList.INN = "00" + original_.TitleList.INN;
    // The same 00 prefix on a Table 1.1 row's INN_P is no change either.
    corrected_.Chapter2.Table6_1Rows[0].INN_P = "00" + original_.Chapter2.Table6_1Rows[0].INN_P;
    EXPECT_TRUE(CompareReports(original_, corrected_).empty());
}

// Changes come in the order of the form, title page first and the SKE table last, not in the order
// they were made here.
TEST_F(ReportChanges, EveryKindOfChangeInTheOrderOfTheForm) {
    RQForm4Chapter2& c = corrected_.Chapter2;
    corrected_.TitleList.NumCorr = 1;
    c.Table6.C2 = 102500;
    c.Table6_1Rows[0].WRK_P = 2;
    c.Table6_1Rows[0].FOT_P = 32500;
    // A payment order added after the two of the file.
    std::vector<RQForm4PayOrder> orders(c.PayOrders.get(), c.PayOrders.get() + c.PayOrderCount);
    orders.push_back({"45", 1250.5, tarvik::testsupport::Date(2017, 3, 20), 0, ""});
    c.PayOrderCount = static_cast<int>(orders.size());
    ASSERT_EQ(c.AllocPayOrder(), 1);
    for (int i = 0; i < c.PayOrderCount; ++i) c.PayOrders[i] = orders[static_cast<size_t>(i)];
    // The second SKE row removed.
    const RQForm4TableSKE first = corrected_.SKERows[0];
    corrected_.SKECount = 1;
    ASSERT_EQ(corrected_.AllocTableSKE(), 1);
    corrected_.SKERows[0] = first;

    const std::vector<RQReportChange> changes = CompareReports(original_, corrected_);
    const std::vector<std::string> expected = {
        "Титульный лист (Номер корректировки): было 0, стало 1",
        "Таблица 1, строка 3 (2 месяц), графа 5: было 100" + kNbsp + "000,00, стало 102" + kNbsp +
            "500,00",
        "Таблица 1.1, строка 1 (численность работников), графа 5: было 1, стало 2",
        "Таблица 1.1, строка 1 (выплаты всего с начала расчетного периода), графа 6: было 30" +
            kNbsp + "000,00, стало 32" + kNbsp + "500,00",
        "Таблица 2, строка 16 (платежное поручение 3): строка добавлена: № 45 от 20.03.2017, 1" +
            kNbsp + "250,50",
        "Таблица СКЕ, строка 2: строка удалена: ОКВЭД 01.12, класс риска 2",
    };
    EXPECT_EQ(Lines(changes), expected);

    // Besides its text, each change names its place: kind, table, row as printed, column and cell
    // id. The column is 0 for a title field or a whole row. The added third order sits in form row
    // 16 under cell PO_SUM8.
    ASSERT_EQ(changes.size(), expected.size());
    struct Place {
        RQ_CHANGE_KIND kind;
        RQErrorCellDescription::FORM4_TABLE_ID table;
        const char* row;
        int column;
        const char* cell;
    } places[] = {
        {CHANGE_VALUE, RQErrorCellDescription::ID_TITLE, "", 0, "NumCorr"},
        {CHANGE_VALUE, RQErrorCellDescription::ID_TABLE6, "3", 5, "C2"},
        {CHANGE_VALUE, RQErrorCellDescription::ID_TABLE6_1, "1", 5, "WRK_P_1"},
        {CHANGE_VALUE, RQErrorCellDescription::ID_TABLE6_1, "1", 6, "FOT_P_1"},
        {CHANGE_ROW_ADDED, RQErrorCellDescription::ID_TABLE7, "16", 0, "PO_SUM8"},
        {CHANGE_ROW_REMOVED, RQErrorCellDescription::ID_TABLE_SKE, "2", 0, "OKVED_2"},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(changes[i].Kind, places[i].kind);
        EXPECT_EQ(changes[i].TableId, places[i].table);
        EXPECT_EQ(changes[i].Row, places[i].row);
        EXPECT_EQ(changes[i].Column, places[i].column);
        EXPECT_EQ(changes[i].CellId, places[i].cell);
    }
    // An added row has no old value, and a removed row has no new one.
    EXPECT_EQ(changes[4].OldValue, "");
    EXPECT_EQ(changes[5].NewValue, "");

    // The other way round the rows swap their kind.
    const std::vector<std::string> back = Lines(CompareReports(corrected_, original_));
    ASSERT_EQ(back.size(), expected.size());
    EXPECT_EQ(back[4],
              "Таблица 2, строка 16 (платежное поручение 3): строка удалена: № 45 от "
              "20.03.2017, 1" +
                  kNbsp + "250,50");
    EXPECT_EQ(back[5], "Таблица СКЕ, строка 2: строка добавлена: ОКВЭД 01.12, класс риска 2");
}

// Values are printed as the form shows them: the period code in two digits, an empty name as
// (пусто), and the ИНН without the 00 the field holds. Dates are day.month.year, the rate has a
// comma and no fixed decimals, and amounts are rounded to two places, so -1234567.891 becomes -1
// 234 567,89. Title lines follow the page's order, not the order of the edits.
TEST_F(ReportChanges, ValuesAsTheFormShowsThem) {
    RQForm4Chapter2& c = corrected_.Chapter2;
    corrected_.TitleList.QUART_NUM = 6;
    corrected_.TitleList.CRE_DATE = tarvik::testsupport::Date(2018, 1, 5);
    corrected_.TitleList.NAME.clear();
    SetTypedKpp(corrected_.TitleList, "770101002");
    c.Table6.RATE_MIS = 0.4;
    c.Table7.T7R42C1 = -1234567.891;
    c.PayOrders[1].NUM = "32";
    corrected_.TitleList.INN = "007701234578";
    const std::vector<std::string> expected = {
        "Титульный лист (Отчетный период (код)): было 03, стало 06",
        "Титульный лист (Наименование страхователя): было ООО \"Ромашка\", стало (пусто)",
        "Титульный лист (ИНН): было 7701234560, стало 7701234578",
        "Титульный лист (КПП): было 770101001, стало 770101002",
        "Титульный лист (Дата): было 10.04.2017, стало 05.01.2018",
        "Таблица 1, строка 5 (страховой тариф (%)), графа 3: было 0,2, стало 0,4",
        "Таблица 2, строка 14.1 (задолженность за Фондом у реорганизованного страхователя), "
        "графа 3: было 0,00, стало -1" +
            kNbsp + "234" + kNbsp + "567,89",
        "Таблица 2, строка 16 (платежное поручение 2, номер): было 31, стало 32",
    };
    EXPECT_EQ(Lines(CompareReports(original_, corrected_)), expected);
}

// When the organisation differs, the mismatch text names the registration number and ИНН of both
// reports. When the period differs, it names the period and year of both. With both, the
// organisation sentence comes first.
TEST_F(ReportChanges, ReportsOfAnotherOrganisationOrPeriodAreNamed) {
    corrected_.TitleList.INN = "7709876545";
    EXPECT_EQ(ReportsMismatchText(original_, corrected_),
              "Отчеты разных организаций: рег. номер 7701234567, ИНН 7701234560 и рег. номер "
              "7701234567, ИНН 7709876545.");
    corrected_.TitleList.INN = original_.TitleList.INN;
    corrected_.TitleList.YEAR_NUM = 2018;
    EXPECT_EQ(ReportsMismatchText(original_, corrected_),
              "Отчеты за разные периоды: 03 за 2017 год и 03 за 2018 год.");
    corrected_.TitleList.REG_NUM = "7709876543";
    EXPECT_EQ(
        ReportsMismatchText(original_, corrected_),
        "Отчеты разных организаций: рег. номер 7701234567, ИНН 7701234560 и рег. номер "
        "7709876543, ИНН 7701234560. Отчеты за разные периоды: 03 за 2017 год и 03 за 2018 год.");
    // The differences are listed all the same.
    EXPECT_EQ(CompareReports(original_, corrected_).size(), 2u);
}

}  // namespace

// The page of the check protocol: each change a row with its place, old and
// new value, the texts escaped; none said so.
TEST_F(ReportChanges, TheChangeListPageOfTheProtocol) {
    // Two changes give two rows. The page is searched for its parts rather than matched whole.
    corrected_.TitleList.NumCorr = 1;
    corrected_.Chapter2.Table6.C2 = 102500;
    std::vector<RQReportChange> changes = CompareReports(original_, corrected_);
    ASSERT_EQ(changes.size(), 2u);
    // The file name carries markup characters so the heading shows them escaped.
    const std::string page = ChangeListHtml(changes, "«a<b>&c.xml»");
    EXPECT_NE(page.find("Перечень изменений"), std::string::npos);
    EXPECT_NE(page.find("page-break-before: always"), std::string::npos);
    EXPECT_NE(page.find("В сравнении с отчетом «a&lt;b&gt;&amp;c.xml». Изменений: 2."),
              std::string::npos)
        << page;
    for (const RQReportChange& change : changes) {
        // A row holds table, row, column, caption, old value and new value in that order, with the
        // column cell empty when the change has none.
        const std::string row = "<td>" + change.TableName + "</td><td>" + change.Row + "</td><td>" +
                                (change.Column > 0 ? std::to_string(change.Column) : "") +
                                "</td><td>" + change.Caption + "</td><td>" + change.OldValue +
                                "</td><td>" + change.NewValue + "</td>";
        EXPECT_NE(page.find(row), std::string::npos) << row << "\n" << page;
    }
    // Rows are numbered in a right-aligned first cell, the second reading 2.
    EXPECT_NE(page.find("<td align=\"right\">2.</td>"), std::string::npos);

    // With no changes and no file name, the heading speaks of the filed report, says there are
    // none and draws no table.
    const std::string none = ChangeListHtml({}, "");
    EXPECT_NE(none.find("В сравнении с поданным отчетом. Изменений: 0."), std::string::npos);
    EXPECT_NE(none.find("Изменений нет."), std::string::npos);
    EXPECT_EQ(none.find("<table"), std::string::npos);

    // Rows added and removed are named so.
    RQReportChange added;
    // A hand-made added row shows its kind where the caption goes, then an empty old value, then
    // the new row's text.
    added.Kind = CHANGE_ROW_ADDED;
    added.TableName = "Таблица СКЕ";
    added.Row = "3";
    added.NewValue = "ОКВЭД 85.11";
    EXPECT_NE(ChangeListHtml({added}, "").find("<td>строка добавлена</td><td></td><td>ОКВЭД 85.11"),
              std::string::npos);
}
