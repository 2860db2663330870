/*
 * Tests the single finding (RQErrorCellDescription, called Finding here) and the RQForm4ErrorCells
 * list that gathers findings. Set maps a table id to its table and section names and formats the
 * message printf-style. The list counts errors and warnings, removes by index, copies by value,
 * and replaces everything past kMaxFindings with one summary finding. CellTypeToStr gives each
 * cell data type its name.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TarvikDocument.h"

using Finding = RQErrorCellDescription;

// Ids 0, 9 and -1 get empty names. Ids 1 and 8 use the same text for table and section.
TEST(Finding, SetFillsNamesAndFormatsTheMessage) {
    struct Case {
        int table;
        const char* tableName;
        const char* sectionName;
    } cases[] = {
        {0, "", ""},
        {1, "Титульный лист", "Титульный лист"},
        {2, "Таблица 1", "Раздел 1"},
        {3, "Таблица 2", "Раздел 1"},
        {4, "Таблица 1.1", "Раздел 1"},
        {5, "Таблица 3", "Раздел 1"},
        {6, "Таблица 4", "Раздел 1"},
        {7, "Таблица 5", "Раздел 1"},
        {8, "Таблица СКЕ", "Таблица СКЕ"},
        {9, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        Finding f;
        // CellId2 is filled in advance so the test shows that Set clears it.
        f.CellId2 = "left over";
        f.Set(Finding::FORM4_TABLE_ID(c.table), Finding::RECORD_WARNING, 3, 4, "T7R3C1",
              "Строка %d: %s", 3, "текст");
        EXPECT_EQ(f.TableName, c.tableName) << c.table;
        EXPECT_EQ(f.SectionName, c.sectionName) << c.table;
        EXPECT_EQ(f.TableId, c.table);
        EXPECT_EQ(f.RecordType, Finding::RECORD_WARNING);
        EXPECT_EQ(f.Row, 3);
        EXPECT_EQ(f.Column, 4);
        EXPECT_EQ(f.CellId, "T7R3C1");
        EXPECT_EQ(f.CellId2, "");
        EXPECT_EQ(f.Message, "Строка 3: текст");
    }
}

TEST(Finding, MessagesOfAnyLengthAreKeptWhole) {
    // A 100000-character argument shows that no fixed-size buffer cuts the formatted message
    // short.
    const std::string longText(100000, 'x');
    Finding f;
    // A null cell id gives an empty CellId.
    f.Set(Finding::ID_TITLE, Finding::RECORD_ERROR, 0, 0, nullptr, "[%s]", longText.c_str());
    EXPECT_EQ(f.Message, "[" + longText + "]");
    EXPECT_EQ(f.CellId, "");
}

TEST(Finding, NumbersAreFormattedInTheCLocale) {
    // Passing nullptr only queries the current LC_NUMERIC, which is saved so it can be restored.
    // If neither decimal-comma locale is installed, the test is skipped.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Finding f;
    f.Set(Finding::ID_TABLE7, Finding::RECORD_ERROR, 1, 1, "x", "%.2f", 1.5);
    // The locale is restored before the checks, so a failing expectation cannot leave it changed.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(f.Message, "1.50");
}

TEST(Finding, RowAndColumnTexts) {
    Finding f;
    // A zero row and a negative column both give empty text.
    f.Row = 0;
    f.Column = -2;
    EXPECT_EQ(f.GetStrRow(), "");
    EXPECT_EQ(f.GetStrColumn(), "");
    f.Row = 12;
    f.Column = 3;
    EXPECT_EQ(f.GetStrRow(), "12");
    EXPECT_EQ(f.GetStrColumn(), "3");
}

TEST(Findings, CountRemoveAndCopy) {
    RQForm4ErrorCells list;
    Finding f;
    f.Set(Finding::ID_TABLE6, Finding::RECORD_ERROR, 1, 0, "a", "first");
    list.Append(&f);
    f.Set(Finding::ID_TABLE6, Finding::RECORD_ERROR, 2, 0, "b", "second");
    list.Append(&f);
    f.Set(Finding::ID_TABLE6, Finding::RECORD_WARNING, 3, 0, "c", "third");
    list.Append(&f);
    // Type 7 is neither an error nor a warning. It counts in Size but in neither total: 4
    // findings, 2 errors, 1 warning.
    f.RecordType = Finding::RECORD_TYPE(7);
    list.Append(&f);

    int errors = -1, warnings = -1;
    list.GetCountInfo(errors, warnings);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(list.Size(), 4);

    // The copy is taken before Remove and still holds all 4, so it shares nothing with the list.
    RQForm4ErrorCells copy(list);
    list.Remove(0);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list.Get(0)->Message, "second");
    // Indexes past the end or below zero return nullptr, and Remove(17) changes nothing.
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    list.Remove(17);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(copy.Size(), 4);
    EXPECT_EQ(copy.Get(0)->Message, "first");

    list.Clear();
    EXPECT_EQ(list.Size(), 0);
    list.GetCountInfo(errors, warnings);
    EXPECT_EQ(errors + warnings, 0);
}

TEST(Findings, ListIsCappedWithALastFindingThatCountsTheRest) {
    RQForm4ErrorCells list;
    Finding error, warning;
    error.Set(Finding::ID_TABLE_SKE, Finding::RECORD_ERROR, 1, 1, "OKVED_1", "нет кода");
    warning.Set(Finding::ID_TITLE, Finding::RECORD_WARNING, 0, 0, "EMAIL", "адрес");
    const int cap = RQForm4ErrorCells::kMaxFindings;
    // Beyond the cap, 400000 more are appended, with every fourth one a warning: 300000 errors and
    // 100000 warnings. The by-value Append on the next line adds the 100001st warning.
    for (int i = 0; i < cap + 400000; ++i) list.Append(i % 4 == 3 ? &warning : &error);
    list.Append(Finding(warning));
    ASSERT_EQ(list.Size(), cap + 1);
    int errors = 0, warnings = 0;
    list.GetCountInfo(errors, warnings);
    // The totals include the omitted findings but not the summary row. Shown errors are cap*3/4,
    // omitted errors are 300000.
    EXPECT_EQ(errors, 300000 + cap * 3 / 4);
    EXPECT_EQ(warnings, 100001 + cap / 4);
    EXPECT_EQ(list.GetOmittedCount(), 400001);
    const Finding& last = *list.Get(cap);
    EXPECT_EQ(last.RecordType, Finding::RECORD_ERROR);
    EXPECT_EQ(last.SectionName, "Прочие замечания");
    EXPECT_EQ(last.Message,
              "Показаны первые 10000 замечаний; не показано еще: ошибок — 300000, "
              "предупреждений — 100001.");
    // Copies carry the count; Clear forgets it.
    const RQForm4ErrorCells copy = list;
    EXPECT_EQ(copy.GetOmittedCount(), 400001);
    list.Clear();
    list.Append(&warning);
    list.GetCountInfo(errors, warnings);
    EXPECT_EQ(errors + warnings, 1);
    EXPECT_EQ(list.GetOmittedCount(), 0);
}

TEST(CellTypeToStr, NamesEveryType) {
    using Doc = RQTarvikDocument;
    EXPECT_STREQ(CellTypeToStr(Doc::CELL_TYPE_STRONG_STRING), "StrongString");
    EXPECT_STREQ(CellTypeToStr(Doc::CELL_TYPE_DWORD), "DWORD");
    EXPECT_STREQ(CellTypeToStr(Doc::CELL_TYPE_FLOAT), "float");
    // CELL_TYPE_INT shares the name "DWORD", and an unlisted value falls back to "SimpleType".
    EXPECT_STREQ(CellTypeToStr(Doc::CELL_TYPE_INT), "DWORD");
    EXPECT_STREQ(CellTypeToStr(Doc::CELL_DATA_TYPE(7)), "SimpleType");
}
