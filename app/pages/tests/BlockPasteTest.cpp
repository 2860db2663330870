// Where the values of a pasted block go, without a page: the orders of the
// pages, the rows of the long tables, the payment orders, and what is
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RQBlockPaste.h"

namespace {

// Flattens a plan into "id=shown" strings in plan order, so a single comparison checks both which
// cell each value goes to and how it will be displayed.
std::vector<std::string> Ids(const RQBlockPlan& plan) {
    std::vector<std::string> ids;
    for (const auto& value : plan.values) ids.push_back(value.id + "=" + value.shown);
    return ids;
}

TEST(BlockRows, DropTheEmptyCellsAtTheEndOfARow) {
    // Tabs split cells and both "\n" and "\r\n" end a row; only the empty cells at a row's end are
    // dropped, so the inner empty cell of "3\t\t4" is kept.
    EXPECT_EQ(BlockRows("1\t2\t\t\n3\t\t4\r\n"), (RQBlockRows{{"1", "2"}, {"3", "", "4"}}));
}

TEST(BlockPlan, InPageOrderFillsTheCellsOfferedAndRefusesWhatHasNoCell) {
    const std::vector<RQPasteCell> cells = ReadPasteCells(
        R"([{"id":"T7R5C1","type":"float","max":22,"name":"Таблица 2, строка 2, 1 месяц"},
            {"id":"T7R6C1","type":"float","max":22,"name":""},
            {"id":"NUM1","type":"DWORD","max":10,"name":""}])");
    ASSERT_EQ(cells.size(), 3u);
    const RQBlockPlan plan = PlanInPageOrder({{"1 000"}, {"2,5", "77"}}, cells, "таблицу 2");
    EXPECT_EQ(Ids(plan),
              (std::vector<std::string>{"T7R5C1=1\u202F000,00", "T7R6C1=2,50", "NUM1=77"}));
    EXPECT_TRUE(plan.refused.empty());
    // The question counts the rows of the block (2), not the values placed (3).
    EXPECT_EQ(PasteQuestion(plan), "Вставить 2 строки в таблицу 2?");

    // Four values meet three cells. "x" cannot go into a float cell, so it is refused under that
    // cell's id. "3" is taken by NUM1, and "4" has no cell left.
    const RQBlockPlan over = PlanInPageOrder({{"1", "x", "3", "4"}}, cells, "таблицу 2");
    EXPECT_EQ(over.refused, (std::vector<std::string>{
                                "T7R6C1: «x» — не сумма",
                                "за краем таблицы: «4» — для значения нет ячейки, в которую "
                                "можно вставить"}));
}

TEST(BlockPlan, TableRowsSkipTheCalculatedFieldsAndAddRows) {
    RQTableRowsTarget target;
    target.table = RQImportTable::Table1_1;
    target.name = "Таблица 1.1";
    target.question = "таблицу 1.1";
    target.startRow = 2;
    target.startField = "WRK_P";
    // The cells refused here are skipped rather than filled, so in row 2 "100" lands in C1 and
    // "10" in I1.
    target.editable = [](const std::string& field) {
        return field != "FOT_P" && field != "FOTINV_P";
    };
    target.rowCount = 2;
    const RQBlockPlan plan = PlanTableRows({{"5", "100", "10"}, {"6", "200"}}, target);
    EXPECT_EQ(Ids(plan), (std::vector<std::string>{"WRK_P_2=5", "C1_2=100,00", "I1_2=10,00",
                                                   "WRK_P_3=6", "C1_3=200,00"}));
    // The block starts at row 2 and has two rows, so it reaches row 3. With rowCount 2, that needs
    // one new row.
    EXPECT_EQ(plan.newRows, 1);
    EXPECT_EQ(plan.values[1].row, 2);
    EXPECT_EQ(plan.values[1].field, "C1");
    EXPECT_EQ(PasteQuestion(plan), "Вставить 2 строки в таблицу 1.1?");

    const RQBlockPlan bad = PlanTableRows({{"5", "1,5,5"}}, target);
    // A refusal inside a table row names the table, the row and the column with its printed
    // caption.
    EXPECT_EQ(bad.refused,
              (std::vector<std::string>{
                  "Таблица 1.1, строка 2, графа 8 «1 месяц, всего»: «1,5,5» — не сумма"}));

    // With at most 2 rows, a block starting at row 2 that runs to row 3 is refused as a whole.
    target.maxRows = 2;
    EXPECT_EQ(PlanTableRows({{"5"}, {"6"}}, target).refused,
              (std::vector<std::string>{
                  "в таблице может быть не больше 2 строк, а блок доходит до строки 3"}));
}

TEST(BlockPlan, PayOrdersTakeALineARowAndSplitTheDate) {
    const RQBlockPlan plan =
        PlanPayOrders({{"10.04.2017", "123", "5 000,00"}, {"2017-05-11", "124"}}, 8, "DT", 9);
    EXPECT_EQ(Ids(plan),
              (std::vector<std::string>{"DT_DAY_8=10", "DT_MONTH_8=04", "DT_YEAR_8=2017",
                                        "NUM8=123", "PO_SUM8=5\u202F000,00", "DT_DAY_9=11",
                                        "DT_MONTH_9=05", "DT_YEAR_9=2017", "NUM9=124"}));
    EXPECT_TRUE(plan.refused.empty());
    // A tenth line there is not.
    const RQBlockPlan over = PlanPayOrders({{"1"}, {"2"}}, 9, "NUM", 9);
    EXPECT_EQ(over.refused.size(), 1u);
    EXPECT_EQ(PlanPayOrders({{"31.02.2017"}}, 1, "DT", 9).refused,
              (std::vector<std::string>{
                  "Таблица 2, строка 16, платежное поручение 1, дата платежного поручения: "
                  "«31.02.2017» — нет такого дня"}));
}

TEST(BlockPlan, TheQuestionAndTheRefusalReadInRussian) {
    RQBlockPlan plan;
    plan.table = "таблицу СКЕ";
    for (const auto& [rows, text] :
         std::vector<std::pair<int, std::string>>{{1, "Вставить 1 строку в таблицу СКЕ?"},
                                                  {3, "Вставить 3 строки в таблицу СКЕ?"},
                                                  {11, "Вставить 11 строк в таблицу СКЕ?"},
                                                  {21, "Вставить 21 строку в таблицу СКЕ?"},
                                                  {120, "Вставить 120 строк в таблицу СКЕ?"}}) {
        // The row word follows Russian plural rules: 1 and 21 take "строку", 3 takes "строки", and
        // 11 and 120 take "строк".
        plan.blockRows = rows;
        EXPECT_EQ(PasteQuestion(plan), text);
    }
    plan.refused.assign(22, "место: «x» — не сумма");
    const std::string text = RefusedBlockText(plan);
    // rfind with position 0 tests for a prefix: the text must open with the header and the refusal
    // count, 22.
    EXPECT_EQ(
        text.rfind("Блок не вставлен, в отчете ничего не изменилось: значения, которые нельзя "
                   "принять (22):\n",
                   0),
        0u);
    // Not every refusal is listed: the remainder is summed up as "… и еще 2".
    EXPECT_NE(text.find("\n… и еще 2"), std::string::npos);
}

}  // namespace
