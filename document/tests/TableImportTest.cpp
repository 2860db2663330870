// Figures in blocks: delimited text, CSV files, the header match and the
// rows taken or refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TarvikTableImport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Spreadsheet clipboard texts: what Calc, Excel and a browser table put
// there.
TEST(DelimitedText, SplitsRowsAndCellsAsSpreadsheetsWriteThem) {
    // Each case carries a name so that a failing comparison says which one it was.
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // Both LF and CRLF end a row, and empty cells between tabs stay. A quoted cell keeps its tabs
    // and line breaks, and a doubled quote becomes one. A line holding only a tab reads as an
    // empty row, like a blank line, and line breaks at the end add no row.
    const Case cases[] = {
        {"one row with a tab at its end",
         "519 640,00\t503 210,50\t498 000,00\n",
         {{"519 640,00", "503 210,50", "498 000,00"}}},
        {"CRLF rows, an empty cell kept",
         "1\t\t3\r\n4\t5\t6\r\n",
         {{"1", "", "3"}, {"4", "5", "6"}}},
        {"a quoted cell with a tab, a line break and a quote",
         "\"a\tb\nc \"\"d\"\"\"\t2\n",
         {{"a\tb\nc \"d\"", "2"}}},
        {"blank lines kept as empty rows, none for the line breaks at the end",
         "1\t2\n\n\t\r\n3\t4\n\n",
         {{"1", "2"}, {}, {}, {"3", "4"}}},
        {"spaces around a cell kept", " 1 \t 2", {{" 1 ", " 2"}}},
    };
    // ReadDelimitedText takes the text and the separator and returns rows of cell strings,
    // compared whole for each case.
    for (const Case& c : cases) EXPECT_EQ(ReadDelimitedText(c.text, '\t'), c.rows) << c.name;
}

TEST(Csv, FindsItsEncodingAndSeparator) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* encoding;
        char separator;
        Rows rows;
    };
    // A byte order mark is dropped and reported as UTF-8. Commas inside quotes do not decide the
    // separator, a semicolon wins when the amounts carry commas, and a file with no separator at
    // all reads with ';'.
    const Case cases[] = {
        {"semicolons, UTF-8 with a byte order mark",
         "\xEF\xBB\xBFОКВЭД;класс\n85.11;1\n",
         "UTF-8",
         ';',
         {{"ОКВЭД", "класс"}, {"85.11", "1"}}},
        {"windows-1251 semicolons",
         "\xCA\xEE\xE4;\xF1\xF3\xEC\xEC\xE0\r\n1;2,50\r\n",
         "windows-1251",
         ';',
         {{"Код", "сумма"}, {"1", "2,50"}}},
        {"commas with quoted decimal commas",
         "a,b\n\"1,5\",2\n",
         "UTF-8",
         ',',
         {{"a", "b"}, {"1,5", "2"}}},
        {"tabs", "a\tb\tc\n1\t2\t3\n", "UTF-8", '\t', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a semicolon file whose amounts have commas",
         "код;сумма;сумма2\n1;2,50;3,75\n2;4,00;1,25\n",
         "UTF-8",
         ';',
         {{"код", "сумма", "сумма2"}, {"1", "2,50", "3,75"}, {"2", "4,00", "1,25"}}},
        {"vertical bars", "a|b\n1|2\n", "UTF-8", '|', {{"a", "b"}, {"1", "2"}}},
        {"single cells", "1\n2\n", "UTF-8", ';', {{"1"}, {"2"}}},
    };
    for (const Case& c : cases) {
        const RQCsvText csv = ReadCsv(c.bytes);
        // Error stays empty when the file is read.
        EXPECT_EQ(csv.Error, "") << c.name;
        EXPECT_EQ(csv.Encoding, c.encoding) << c.name;
        EXPECT_EQ(csv.Separator, c.separator) << c.name;
        EXPECT_EQ(csv.Rows, c.rows) << c.name;
    }
}

TEST(Csv, AnEmptyFileSaysSo) {
    // A file holding only a byte order mark or white space counts as empty, like a zero-length
    // one.
    for (const std::string bytes : {"", "\xEF\xBB\xBF", " \r\n\n"})
        EXPECT_EQ(ReadCsv(bytes).Error, "файл пуст");
    // SeparatorName gives the separator in words for messages.
    EXPECT_EQ(SeparatorName(';'), "точка с запятой");
    EXPECT_EQ(SeparatorName('\t'), "табуляция");
}

TEST(ImportValue, FollowsTheRuleOfTyping) {
    // Columns are picked by position in each table's list from ImportColumns: an amount, a rate, a
    // whole number, a code, a register number and a date.
    const auto& ske = ImportColumns(RQImportTable::SKE);
    const auto& pay = ImportColumns(RQImportTable::PayOrders);
    const RQImportColumn& amount = ske[6];  // C1
    const RQImportColumn& rate = ske[2];
    const RQImportColumn& whole = ske[1];
    const RQImportColumn& code = ske[0];
    const RQImportColumn& regNum = ImportColumns(RQImportTable::Table1_1)[0];
    const RQImportColumn& date = pay[0];
    struct Case {
        const RQImportColumn& column;
        const char* text;
        const char* shown;
        const char* reason;
    };
    // Shown is the value as the page writes it, and Reason is empty when the value is taken.
    // Amounts accept a dot or space as thousands separator, a trailing "руб." and surrounding
    // no-break spaces, and come back with U+202F between thousands and two decimals. An empty cell
    // is taken as empty. Dates also accept year-month-day and are shown as day.month.year.
    const Case cases[] = {
        {amount, "1.250,00", "1\u202F250,00", ""},
        {amount, "12 345,67 руб.", "12\u202F345,67", ""},
        {amount, "\u00A0519 640,5\u00A0", "519\u202F640,50", ""},
        {amount, "", "", ""},
        {amount, "1,5,5", "", "не сумма"},
        {amount, "12a", "", "не сумма"},
        {rate, "0,2", "0,2", ""},
        {rate, "-1", "", "тариф не может быть меньше нуля"},
        {whole, "12", "12", ""},
        {whole, "1.5", "", "не целое число"},
        {whole, "123", "", "больше 2 цифр"},
        {code, "85.11", "85.11", ""},
        {code, "85,11", "", "только цифры и точки"},
        {regNum, "7701234567", "7701234567", ""},
        {regNum, "77012345678", "", "больше 10 цифр"},
        {regNum, "77 01", "", "только цифры"},
        {date, "10.04.2017", "10.04.2017", ""},
        {date, "2017-04-10", "10.04.2017", ""},
        {date, "31.04.2017", "", "нет такого дня"},
        {date, "10/04/2017", "", "не дата (ДД.ММ.ГГГГ)"},
    };
    for (const Case& c : cases) {
        const RQImportValue value = ReadValue(c.column, c.text);
        EXPECT_EQ(value.Shown, c.shown) << c.text;
        EXPECT_EQ(value.Reason, c.reason) << c.text;
    }
}

TEST(ImportColumns, AreMatchedByIdCaptionOrNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> header;
        std::vector<int> expected;  // the first seven SKE columns
        int firstRow;
    };
    // SourceOf gives, for each page column, the header index that feeds it, or -1. In the first
    // case, index 0 feeds column 6, the code caption at 1 feeds column 0, the risk class at 3
    // feeds column 1, and the extra caption is ignored. When the first row matches no header, it
    // is data: FirstRow is 0 and the cells go in the page's order.
    const Case cases[] = {
        {"captions, in another order, another case and with ё",
         {"Выплаты за 1 МЕСЯЦ", "Код по ОКВЭД", "лишняя", "класс профессионального риска"},
         {1, 3, -1, -1, -1, -1, 0},
         1},
        {"page ids", {"OKVED", "ID_RISC", "RATE_MIS"}, {0, 1, 2, -1, -1, -1, -1}, 1},
        {"printed column numbers", {"1", "2", "3", "4", "5", "6", "7"}, {0, 1, 2, 3, 4, 5, 6}, 1},
        {"no header: the page's order", {"85.11", "1", "0,2"}, {0, 1, 2, -1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        const RQColumnMatch match = MatchColumns(RQImportTable::SKE, c.header);
        EXPECT_EQ(match.FirstRow, c.firstRow) << c.name;
        // Only the first seven columns are compared, so SourceOf must hold at least seven.
        EXPECT_EQ(std::vector<int>(match.SourceOf.begin(), match.SourceOf.begin() + 7), c.expected)
            << c.name;
    }
}

// A whole CSV of SKE rows: a header, good rows, a short row and one bad
// amount; the refused rows name each value.
TEST(ImportRows, TakesGoodRowsAndNamesEveryRefusedValue) {
    const RQCsvText csv = ReadCsv(
        "ОКВЭД;класс профессионального риска;выплаты за 1 месяц;выплаты за 2 месяц\n"
        "85.11;1;1.250,00;12 345,67 руб.\n"
        ";;;\n"
        "85.12;2\n"
        "85.13;x;1;abc\n"
        "85.14;3;;0\n");
    const RQImportResult result =
        ImportRows(RQImportTable::SKE, csv.Rows, MatchColumns(RQImportTable::SKE, csv.Rows[0]));
    // Five lines follow the header. The all-empty line is neither taken nor refused, the short and
    // the bad rows are refused, and the other two are taken.
    EXPECT_EQ(result.RowsRead, 5);
    EXPECT_EQ(result.RowsRefused, 2);
    ASSERT_EQ(result.Rows.size(), 2u);
    // Taken rows are indexed by page column, not by CSV position: month 1 lands at 6, month 2 at
    // 7, and column 8, fed by nothing, is empty; "0" is shown as "0,00".
    EXPECT_EQ(result.Rows[0][0], "85.11");
    EXPECT_EQ(result.Rows[0][6], "1\u202F250,00");
    EXPECT_EQ(result.Rows[0][7], "12\u202F345,67");
    EXPECT_EQ(result.Rows[0][8], "");
    EXPECT_EQ(result.Rows[1][7], "0,00");
    // Each missing or bad value is its own entry, so the two refused rows give four: both month
    // columns of the short row, and "x" and "abc" of the bad one.
    ASSERT_EQ(result.Refused.size(), 4u);
    const RQRefusedValue& shortRow = result.Refused[0];
    EXPECT_EQ(shortRow.Line, 4);
    EXPECT_EQ(shortRow.Column, "графа 7 «выплаты за 1 месяц»");
    EXPECT_EQ(shortRow.Reason, "строка короче (граф в ней: 2)");
    const RQRefusedValue& risk = result.Refused[2];
    EXPECT_EQ(risk.Line, 5);
    EXPECT_EQ(risk.Column, "графа 2 «класс профессионального риска»");
    EXPECT_EQ(risk.Text, "x");
    EXPECT_EQ(risk.Reason, "не целое число");
    EXPECT_EQ(result.Refused[3].Text, "abc");
    EXPECT_EQ(result.Refused[3].Reason, "не сумма");
}

}  // namespace
