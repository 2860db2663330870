// The program's fixed numbers: command ids of the menu and the toolbar, the
// results of the start dialog and of the check. The numbers are part of the
// program's resources and of its settings: do not change them.
#pragma once

#include "TarvikDocument.h"

namespace RQCommandId {

// Menu "ФСС Отчет"
constexpr int OpenReport = 32775;
constexpr int CreateReport = 32782;
// The next period's report from the previous one.
constexpr int CreateNextReport = 32798;
// Every report of a folder at a glance.
constexpr int ReportsFolder = 32804;
// The correction of a filed report.
constexpr int CreateCorrection = 32800;
constexpr int SaveReport = 32786;
constexpr int SaveReportAs = 32797;
constexpr int Exit = 57665;
// Menu "Правка": the user's changes of the pages taken back and made again.
constexpr int Undo = 32802;
constexpr int Redo = 32803;
// Menu "Сервис"
constexpr int EditRequisites = 32787;
// Rows of a CSV file into table 1.1 or the SKE table.
constexpr int ImportCsv = 32801;
constexpr int CheckReport = 32784;
constexpr int PrintReport = 32785;
// Not in the menu of the form itself: the PDF copy of the print form.
constexpr int SavePdf = 32790;
// The print form in the preview window, before "Печать".
constexpr int PreviewReport = 32791;
// The check protocol in a window of its own, to print or save as PDF.
constexpr int ShowProtocol = 32793;
// The open report compared with another report's file.
constexpr int CompareWithReport = 32806;
// The open report checked against the previous quarter's report file.
constexpr int CheckWithPrevious = 32807;
// Menu "Помощь"
constexpr int About = 57664;
constexpr int Help = 57670;
// The platform's standard "open" command, which the program treats as its own.
constexpr int StandardOpen = 57601;

// Toolbar twins of the menu commands.
constexpr int ToolCreateReport = 32788;
constexpr int ToolOpenReport = 32789;
constexpr int ToolEditRequisites = 32776;
constexpr int ToolCheckReport = 32778;
constexpr int ToolPrintReport = 32779;
constexpr int ToolSaveReport = 32780;
constexpr int ToolPreviewReport = 32792;

// The findings list, a child of the tab view.
constexpr int FindingsList = 2701;

// wx takes window and menu ids below 32767 only: the commands' fixed numbers
// are kept as they are and carried as these ids inside the toolkit (exit,
// about, help and the standard open as the toolkit's own).
constexpr int ToWx(int command) {
    switch (command) {
        case Exit:
            return 5006;  // wxID_EXIT
        case About:
            return 5014;  // wxID_ABOUT
        case StandardOpen:
            return 5000;  // wxID_OPEN
        case Help:
            return 5009;  // wxID_HELP
        default:
            return command - 20000;
    }
}
constexpr int FromWx(int id) {
    switch (id) {
        case 5006:
            return Exit;
        case 5014:
            return About;
        case 5000:
            return StandardOpen;
        case 5009:
            return Help;
        default:
            return id + 20000;
    }
}

}  // namespace RQCommandId

// What the start dialog ends with.
namespace RQStartResult {
constexpr int Create = 1;
constexpr int Open = 1193;
constexpr int Leave = 3;
// A recent report chosen in the dialog's list.
constexpr int OpenRecent = 1194;
constexpr int CreateNext = 4;
constexpr int ReportsFolder = 5;
constexpr int CreateCorrection = 6;
}  // namespace RQStartResult

// What a check of the report gives (besides 1 passed, 0 control errors).
namespace RQCheckResult {
constexpr int ControlErrors = 0;
constexpr int Passed = 1;
constexpr int CellErrors = CheckResultCellErrors;        // 13
constexpr int FieldsMissing = CheckResultFieldsMissing;  // 87
// A page could not be read (it did not answer); nothing was checked.
constexpr int PageNotAnswering = -1;
// The user stopped the check ("Отмена" of its progress window).
constexpr int Cancelled = -2;
}  // namespace RQCheckResult
