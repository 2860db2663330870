/*
 * Runs the "Импорт из CSV" command from file choice to the rows added on a page. It lists the
 * tables the report has pages for, reads the chosen file whole under a size cap, and parses it
 * once to reject unreadable text and to pick the table to start with. RQCsvImportDlg then shows
 * the file, starting from the match the settings keep for this organisation and table. On
 * confirmation the user's match is saved back, the SKE row limit is checked, and the planned block
 * goes to the page. A cancelled chooser or dialog returns false without a message; the other
 * failures show one.
 */
#include "RQCsvImport.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

#include "FileAccess.h"
#include "RQCsvImportDlg.h"
#include "RQFileChooser.h"
#include "RQMessage.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQTarvikSKEView.h"

namespace {

// A CSV file of a payroll program is a few megabytes at most.
constexpr std::size_t kMaxCsvSize = std::size_t{64} << 20;

// The settings key under which a column match is kept; every table other than SKE maps to
// "Table1_1".
const char* TableKey(RQImportTable table) {
    return table == RQImportTable::SKE ? "SKE" : "Table1_1";
}

}  // namespace

bool RQImportCsv(wxWindow* parent, RQSettings& settings, const std::string& regNum,
                 const RQCsvImportPages& pages, RQImportTable* taken) {
    // Table 1.1 is pushed first, so it is the default choice whenever neither the active page nor
    // the file's header picks another table.
    std::vector<RQImportTable> tables;
    if (pages.table11) tables.push_back(RQImportTable::Table1_1);
    if (pages.ske) tables.push_back(RQImportTable::SKE);
    if (tables.empty()) return false;

    RQFileRequest request;
    request.title = wxString::FromUTF8("Импорт из CSV");
    request.filter =
        wxString::FromUTF8("Файлы CSV (*.csv;*.txt)|*.csv;*.CSV;*.txt;*.TXT|Все файлы (*)|*");
    request.folderKey = RQSettings::ReportFolder;
    const wxString path = RQFileChooser(parent, &settings).Open(request);
    // An empty path means no file was chosen.
    if (path.empty()) return false;

    std::string bytes;
    tarvik::file::InputFile file;
    tarvik::file::FileStatus status = file.Open(path.utf8_str());
    // The size limit is reported through reason while code stays 0. The single check below then
    // covers a failed open, an oversized file and a failed read alike.
    if (status.code == 0 && file.Size() > kMaxCsvSize) status.reason = "файл слишком велик";
    if (status.code == 0 && status.reason.empty()) status = file.Read(file.Size(), bytes);
    if (status.code != 0 || !status.reason.empty()) {
        RQMessage::Show(
            parent,
            wxString::FromUTF8("Не удалось прочитать файл ") + wxFileName(path).GetFullName() + ".",
            RQCaption::Program, wxOK | wxICON_ERROR, wxString::FromUTF8(status.reason));
        return false;
    }
    // This parse only decides whether to go on and which table to start with. The dialog gets the
    // bytes and parses its own copy.
    const RQCsvText csv = ReadCsv(bytes);
    if (!csv.Error.empty()) {
        RQMessage::Show(parent,
                        wxString::FromUTF8("Файл ") + wxFileName(path).GetFullName() +
                            wxString::FromUTF8(" не прочитан: ") + wxString::FromUTF8(csv.Error) +
                            ".",
                        RQCaption::Program, wxOK | wxICON_WARNING);
        return false;
    }

    // The table of the page the user is on; from elsewhere, the one whose
    // columns the file's header names the most.
    RQImportTable chosen = tables.front();
    // An active SKE page wins. An active table 1.1 page is already covered, because the front of
    // the list is then table 1.1.
    if (pages.active == RQImportTable::SKE && pages.ske) chosen = RQImportTable::SKE;
    // With no active page, each table is scored by how many of its columns the first row names. A
    // score counts only when MatchColumns took that row as a header. Example: a header naming 3
    // columns of table 1.1 and 5 of SKE selects SKE. A tie keeps the earlier table, because the
    // comparison is strict.
    if (!pages.active && !csv.Rows.empty()) {
        std::size_t best = 0;
        for (RQImportTable table : tables) {
            const RQColumnMatch match = MatchColumns(table, csv.Rows.front());
            const auto named = std::size_t(std::count_if(
                match.SourceOf.begin(), match.SourceOf.end(), [](int s) { return s >= 0; }));
            if (match.FirstRow == 1 && named > best) {
                best = named;
                chosen = table;
            }
        }
    }
    RQCsvImportDlg dialog(parent, wxFileName(path).GetFullName(), std::move(bytes), tables, chosen,
                          settings.CsvMatchOf(regNum, TableKey(chosen)));
    if (dialog.ShowModal() != wxID_OK || dialog.Result().Rows.empty()) return false;

    const RQImportTable table = dialog.Table();
    if (taken) *taken = table;
    // The saved layout is the source column of each table column followed by FirstRow, which is
    // exactly what the dialog's Rematch accepts as a remembered match.
    std::vector<int> kept = dialog.Match().SourceOf;
    kept.push_back(dialog.Match().FirstRow);
    settings.KeepCsvMatch(regNum, TableKey(table), kept);

    RQPageView* page = table == RQImportTable::SKE ? pages.ske : pages.table11;
    // Example: first free row 11 and 40 imported rows give a last row of 50. Only SKE is checked
    // against the limit.
    const int lastRow = page->FirstFreeRow() + int(dialog.Result().Rows.size()) - 1;
    if (table == RQImportTable::SKE && lastRow > RQTarvikSKEView::MaxShownRows) {
        RQMessage::Show(parent,
                        wxString::Format(wxString::FromUTF8("В таблице СКЕ может быть не больше "
                                                            "%d строк, а с файлом их было бы %d."),
                                         RQTarvikSKEView::MaxShownRows, lastRow),
                        RQCaption::Program, wxOK | wxICON_WARNING);
        return false;
    }
    const RQBlockPlan plan =
        PlanImport(table, dialog.Result(), page->FirstFreeRow(), page->TableRowCount(),
                   table == RQImportTable::SKE ? "таблицу СКЕ" : "таблицу 1.1");
    wxBusyCursor busy;
    // The whole block goes to the page at once. A false return means the page did not accept it.
    if (page->ApplyBlock(plan)) return true;
    RQMessage::Show(parent, wxString::FromUTF8("Не удалось добавить строки: страница не ответила."),
                    RQCaption::Program, wxOK | wxICON_ERROR);
    return false;
}
