// TarvikReportChanges: what a correction changed against the report it
// corrects, cell by cell, as the printed form names the cells.
//
// Contract
//
// CompareReports(original, corrected) lists every cell of the printed form
// whose value differs, in the order of the form: the title page, table 1,
// table 1.1, table 2 with its payment orders, tables 3, 4 and 5, the SKE
// table. Both reports are taken as they stand in memory (no calculation).
// - A cell is named like a finding: the table's name ("Таблица 2"), the
//   printed row code ("14.1") or, in table 1.1 and SKE, the row's number,
//   the printed column (0 where the form has one column or none), and a
//   caption of the cell ("1 месяц", "Номер корректировки").
// - Values are the texts the user sees: amounts "2 500,00", rates "0,2",
//   dates "10.04.2017", whole numbers and texts as they are. Amounts are
//   compared at two decimals (CompareRounded).
// - Rows of table 1.1, SKE and the payment orders are matched by position.
//   A row present on one side only is one change (CHANGE_ROW_ADDED or
//   CHANGE_ROW_REMOVED) whose value on that side names the row by its key
//   values ("рег. номер 7709876543, ИНН 7709876545").
// Fields the program keeps for itself (the carried parts of the running
// totals, the lines pay orders were typed on) are not compared.
//
// No function here depends on the process locale.
#pragma once

#include <string>
#include <vector>

#include "TarvikDocument.h"

enum RQ_CHANGE_KIND : int {
    CHANGE_VALUE = 0,        // a cell's value differs
    CHANGE_ROW_ADDED = 1,    // a row of the corrected report the original lacks
    CHANGE_ROW_REMOVED = 2,  // a row of the original the corrected report lacks
};

struct TARVIK_DOCUMENT_API RQReportChange {
    RQ_CHANGE_KIND Kind = CHANGE_VALUE;
    RQErrorCellDescription::FORM4_TABLE_ID TableId = RQErrorCellDescription::ID_NONE;
    std::string TableName;  // as a finding names it: "Титульный лист", "Таблица 1.1"
    std::string Row;        // printed row code or row number; empty on the title page
    int Column = 0;         // printed column; 0 when there is none to name
    std::string Caption;  // what the cell or row is: "1 месяц", "платежное поручение 2"
    std::string CellId;    // id of the page cell that shows it ("T7R5C1", "FOT_P_2")
    std::string OldValue;  // as shown; empty for an added row
    std::string NewValue;  // as shown; empty for a removed row
};

// Every change of corrected against original (see the contract above);
// empty when the printed forms show the same.
TARVIK_DOCUMENT_API std::vector<RQReportChange> CompareReports(const RQForm4& original,
                                                               const RQForm4& corrected);

// Where a change is, as one text: "Таблица 2, строка 2 (1 месяц), графа 3",
// "Титульный лист (Номер корректировки)", "Таблица СКЕ, строка 2".
TARVIK_DOCUMENT_API std::string ChangePlaceText(const RQReportChange& change);

// One line for a change: "<place>: было X, стало Y"; for rows "<place>:
// строка добавлена: <keys>" or "<place>: строка удалена: <keys>".
TARVIK_DOCUMENT_API std::string ChangeText(const RQReportChange& change);

// Empty when both reports are of the same organisation (registration
// number and ИНН) and period; otherwise a sentence that says what differs:
// "Отчеты разных организаций: рег. номер 7701234567, ИНН 7701234560 и рег.
// номер 7709876543, ИНН 7709876545." and/or "Отчеты за разные периоды: 03
// за 2017 год и 06 за 2017 год."
TARVIK_DOCUMENT_API std::string ReportsMismatchText(const RQForm4& original,
                                                    const RQForm4& corrected);

// The page "Перечень изменений" of the check protocol, as UTF-8 HTML to put
// at the end of the protocol's body: it starts a new printed page, names
// the report compared with (comparedWith, e.g. its file name; may be
// empty) and lists the changes in a table (№, таблица, строка, графа,
// ячейка, было, стало), rows added or removed named so; "Изменений нет."
// for none. Texts are escaped.
TARVIK_DOCUMENT_API std::string ChangeListHtml(const std::vector<RQReportChange>& changes,
                                               const std::string& comparedWith);

// The same page "Перечень изменений" as the last page of the print form.
// AddChangeListPage puts it after the last page of a print form's HTML
// (RQTarvikDocument::GetPrintHtml, any part): a portrait page of the form
// (class "page portrait grows changes", id "page-changes") that grows onto
// further sheets with a long list. ChangeListPrintHtml gives the form's
// HTML with that page alone, for a printer that prints it as a job of its
// own after the landscape pages of the SKE table.
TARVIK_DOCUMENT_API void AddChangeListPage(std::string& printHtml,
                                           const std::vector<RQReportChange>& changes,
                                           const std::string& comparedWith);
TARVIK_DOCUMENT_API std::string ChangeListPrintHtml(const std::string& printHtml,
                                                    const std::vector<RQReportChange>& changes,
                                                    const std::string& comparedWith);
