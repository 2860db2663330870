// TarvikTableImport: figures brought into the long tables in blocks, from
// text copied out of a spreadsheet or from a CSV file.
//
// Contract
//
// ReadDelimitedText(text, separator) splits a text into rows of cells the
// way spreadsheets write them: rows end at a line break (LF, CRLF or CR),
// cells end at the separator; a cell in double quotes may hold the
// separator, line breaks and doubled quotes. A blank line is a row without
// cells, so that a row's index is its row in the spreadsheet; blank lines at
// the end add no row. Spaces around a cell are kept (the value rules below
// drop them).
//
// ReadCsv(bytes) reads a whole CSV file:
// - the encoding is UTF-8 (a byte order mark dropped) when the bytes are
//   valid UTF-8, otherwise windows-1251; the text is returned in UTF-8;
// - the separator is the one of ";", "\t", "," and "|" that splits the
//   first lines into the same number of cells, more than one, most often;
//   on a tie the earlier in that order (a Russian spreadsheet writes ";",
//   since "," is its decimal separator); a text of single cells takes ";".
// An empty file (or blanks only) is an error, "файл пуст".
//
// ImportColumns(table) lists the columns of table 1.1, SKE or the payment
// orders that figures may go into, in the page's order: the page cell's id
// (without the row's suffix), the printed column, the caption and the rule
// of its values.
//
// MatchColumns(table, header) finds for each import column the cell of a
// header row that names it: by its page cell id or its caption (case, "ё",
// blanks and punctuation ignored), else by a part of its caption ("ОКВЭД"
// for "код по ОКВЭД"; the first column of the page's order that has it); a
// header of the printed column numbers
// alone ("1", "2", … as under the form's captions) names them by number. A
// header that matches nothing is no header: the columns are then taken in
// the page's order (FirstRow 0).
//
// ReadValue(rule, text) is the rule typing uses: an amount by
// tarvik::numbers::ReadTypedAmount ("1.250,00", "12 345,67 руб."), shown
// back in the Russian form with two decimals; whole numbers of digits only;
// registration numbers, ИНН and activity codes by their characters; dates
// as "ДД.ММ.ГГГГ" or "ГГГГ-ММ-ДД". An empty text is an empty value.
//
// ImportRows(table, rows, match) takes the rows after the header: each row
// gives one table row, or is refused whole with a reason for each refused
// value (line, column, text, reason). Rows whose matched cells are all empty
// are skipped. Nothing here depends on the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TarvikDocument.h"

// The tables figures are imported into.
enum class RQImportTable { Table1_1, SKE, PayOrders };

// What a column's values are.
enum class RQValueRule {
    Amount,  // roubles and kopecks: "1 250,00"
    Rate,    // a rate in percent, up to two decimals: "0,2"
    Whole,   // a whole number: "12"
    Digits,  // a number of digits kept as text (рег. номер, ИНН), at most Width
    Code,    // an activity code: digits and dots, at most Width characters
    Text,    // any text, at most Width characters
    Date,    // a day: shown "ДД.ММ.ГГГГ"
};

struct TARVIK_DOCUMENT_API RQImportColumn {
    std::string CellId;   // the page cell's id without the row: "FOT_P", "C1"
    int Column = 0;       // the printed column
    std::string Caption;  // "1 месяц, всего"
    RQValueRule Rule = RQValueRule::Amount;
    int Width = 0;  // for Digits, Code and Text: the most characters
};

// A value as a cell takes it, or why it is refused.
struct TARVIK_DOCUMENT_API RQImportValue {
    std::string Shown;   // the text the cell gets: "1 250,00"; empty: no value
    std::string Reason;  // why the text is refused; empty when it is taken
    bool Refused() const { return !Reason.empty(); }
};

struct TARVIK_DOCUMENT_API RQCsvText {
    std::vector<std::vector<std::string>> Rows;  // UTF-8
    char Separator = ';';
    std::string Encoding;  // "UTF-8" or "windows-1251"
    std::string Error;     // why the file gives no rows; empty when it does
};

// For each import column the index of the source cell it takes, or -1.
struct TARVIK_DOCUMENT_API RQColumnMatch {
    std::vector<int> SourceOf;
    int FirstRow = 0;  // 1 when the first row is a header
};

// A value refused: where it is and why.
struct TARVIK_DOCUMENT_API RQRefusedValue {
    int Line = 0;        // 1-based row of the source (the header counts)
    std::string Column;  // "графа 8 «1 месяц, всего»"
    std::string Text;    // as it stands in the source
    std::string Reason;  // "не сумма"
};

struct TARVIK_DOCUMENT_API RQImportResult {
    // One per row taken: the shown value of each import column (empty when
    // the column is not matched or the cell is empty).
    std::vector<std::vector<std::string>> Rows;
    std::vector<RQRefusedValue> Refused;
    int RowsRead = 0;     // source rows after the header, blank ones included
    int RowsRefused = 0;  // rows with at least one refused value
};

TARVIK_DOCUMENT_API std::vector<std::vector<std::string>> ReadDelimitedText(std::string_view text,
                                                                            char separator);
TARVIK_DOCUMENT_API RQCsvText ReadCsv(std::string_view bytes);
// The same with the encoding ("UTF-8" or "windows-1251") and the separator
// the user chose; an empty encoding or a separator 0 is found as above.
TARVIK_DOCUMENT_API RQCsvText ReadCsv(std::string_view bytes, std::string_view encoding,
                                      char separator);
TARVIK_DOCUMENT_API const std::vector<RQImportColumn>& ImportColumns(RQImportTable table);
TARVIK_DOCUMENT_API RQColumnMatch MatchColumns(RQImportTable table,
                                               const std::vector<std::string>& header);
TARVIK_DOCUMENT_API RQImportValue ReadValue(const RQImportColumn& column, std::string_view text);
// "графа 8 «1 месяц, всего»", as a refused value names its column.
TARVIK_DOCUMENT_API std::string ImportColumnText(const RQImportColumn& column);
TARVIK_DOCUMENT_API RQImportResult ImportRows(RQImportTable table,
                                              const std::vector<std::vector<std::string>>& rows,
                                              const RQColumnMatch& match);
// The separator as the preview names it: "точка с запятой", "табуляция",
// "запятая", "вертикальная черта".
TARVIK_DOCUMENT_API std::string SeparatorName(char separator);
