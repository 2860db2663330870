/*
 * Keeps the open report compared with another report and shows where they differ: a correction
 * made from a filed report, a report chosen to compare with, or the previous quarter's report
 * checked against. Each command loads or captures the other report into original_ or previous_,
 * copies the shown report out of the pages, calculates it, and passes CompareReports' result to
 * Show. Show fills the changes pane, and MarkPages then highlights the changed cells on each page
 * in batches. AfterCheck, Compare and Forget keep the list in step as the report is edited,
 * checked or closed. For a correction with a file of its own, OfferLaterQuarters builds and saves
 * corrections of the year's later quarters.
 */
#include "RQCorrection.h"

#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <utility>

#include "CTarvikView.h"
#include "RQCellBatch.h"
#include "RQCellChecks.h"
#include "RQChangesPane.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCorrectionNumberDlg.h"
#include "RQForm4Title.h"
#include "RQMessage.h"
#include "RQPageView.h"
#include "RQReportLock.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "TarvikCorrection.h"

using RQText::U8;

namespace {

// Both report extensions in one entry, then any file.
const char* const kOpenFilter = "Файл отчета (*.xml;*.ef4)|*.xml;*.ef4|Все файлы (*.*)|*.*";

// The tabs of the notebook under the pages.
constexpr size_t kFindingsTab = 0;
// The pane is appended by the constructor, so it is this index only when the findings list is the
// one page before it.
constexpr size_t kChangesTab = 1;

// The four-iterator std::equal returns false on different lengths. Order counts, so the same
// changes in another order are treated as different.
bool SameChanges(const std::vector<RQReportChange>& a, const std::vector<RQReportChange>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RQReportChange& x, const RQReportChange& y) {
                          return x.Kind == y.Kind && x.TableId == y.TableId && x.Row == y.Row &&
                                 x.Column == y.Column && x.CellId == y.CellId &&
                                 x.OldValue == y.OldValue && x.NewValue == y.NewValue;
                      });
}

// What a screen reader says of a changed cell.
std::string ChangeDescription(const RQReportChange& change) {
    switch (change.Kind) {
        case CHANGE_ROW_ADDED:
            return "строка добавлена";
        case CHANGE_ROW_REMOVED:
            return "строка удалена";
        default:
            // A changed cell. An empty old value is spoken as "было пусто" rather than as a bare
            // "было".
            return change.OldValue.empty() ? std::string("было пусто") : "было " + change.OldValue;
    }
}

wxString FileName(const wxString& path) {
    // With no path the report is called the open one; otherwise only the file name in guillemets,
    // without its folder.
    return path.empty() ? U8("открытый отчет") : U8("«") + wxFileName(path).GetFullName() + U8("»");
}

}  // namespace

RQCorrection::RQCorrection(CTarvikView& view, wxNotebook* lists) : view_(view), lists_(lists) {
    pane_ = new RQChangesPane(lists_);
    lists_->AddPage(pane_, U8("Изменения"));
    // The pane is a child of the notebook, which owns and destroys it. A double-click arrives here
    // as an activation.
    pane_->List()->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &RQCorrection::OnActivated, this);
    // Enter goes to the cell of the selected row (the toolkit's own Enter
    // takes the row under its cursor, which a selection made by the program
    // does not always move).
    pane_->List()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // Other keys, and Enter with any modifier, go on to the toolkit untouched.
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers())
            return event.Skip();
        // Not skipped, so the toolkit's own Enter does not also act on the row under its cursor.
        RequestFollow(pane_->SelectedRow());
    });
}

RQCorrection::~RQCorrection() = default;

const RQForm4* RQCorrection::Original() const {
    // Null while nothing is compared with.
    return original_ ? original_->GetForm4Struct() : nullptr;
}

const std::vector<RQReportChange>& RQCorrection::Changes() const {
    return pane_->Changes();
}

// ---------------------------------------------------------------------------
// Commands

bool RQCorrection::LoadReport(const wxString& path, RQTarvikDocument& report) {
    wxBusyCursor wait;
    // A nonzero status is a failed load. The library's validation message is shown if it gives
    // one, otherwise a generic message with the path.
    if (report.LoadXML(RQTarvikDocument::XML_EXTENDED, path.utf8_str()) != 0) {
        const char* reason = report.GetValidateError();
        RQMessage::Show(&view_,
                        reason ? U8(reason) : U8("Не удалось загрузить отчет из файла ") + path,
                        RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // Totals are calculated so that the comparison sees the same sums as the shown report, which
    // is calculated too.
    report.CalculateReport();
    return true;
}

bool RQCorrection::ChooseFiled(RQTarvikDocument& filed, wxString& path, const wxString& given) {
    // A file named by the caller comes before the open report and before asking for one.
    if (!given.empty()) {
        path = given;
        return LoadReport(path, filed);
    }
    if (view_.HasReport()) {
        // The open report as the pages show it, totals as shown.
        view_.WaitForPages();
        filed = view_.document_;
        if (!view_.SaveAllPages(filed)) {
            view_.TellPageNotAnswering(RQCaption::Program);
            return false;
        }
        filed.CalculateReport();
        // Empty for a report never saved; SummaryText then calls it "открытый отчет".
        path = view_.FilePath();
        return true;
    }
    RQFileRequest request = view_.ReportFileRequest(U8("Поданный отчет"), U8(kOpenFilter));
    path = view_.Chooser().Open(request);
    // A cancelled chooser gives an empty path, and so false.
    return !path.empty() && LoadReport(path, filed);
}

void RQCorrection::OnCreateCorrection(const wxString& fromFile) {
    // Unsaved changes are settled first, since the correction replaces the open report.
    if (!view_.QuerySaveChanges()) return;
    CTarvikView::BusyScope busy(view_);
    RQTarvikDocument filed;
    wxString path;
    if (!ChooseFiled(filed, path, fromFile)) {
        view_.AfterCancelledDialog();
        return;
    }
    // The next number first: a report that cannot be corrected is refused
    // before anything is asked.
    const RQForm4& was = *filed.GetForm4Struct();
    RQTarvikDocument made;
    std::string reason;
    const time_t today = tarvik::Clock::Now();
    // Made with number 0 here; the NumCorr this yields is what the dialog opens with, beside the
    // filed number plus one.
    if (!MakeCorrection(was, today, 0, *made.GetForm4Struct(), reason)) {
        RQMessage::Show(&view_, U8("Уточненный расчет не создан: ") + U8(reason),
                        RQCaption::Program, wxOK | wxICON_EXCLAMATION);
        view_.AfterCancelledDialog();
        return;
    }
    const RQForm4TitleList& title = was.TitleList;
    wxString about = wxString::Format(
        U8("Уточненный расчет к отчету за %s, рег. номер %s, ИНН %s (%s)."),
        U8(PeriodName(title.QUART_NUM, title.YEAR_NUM)), U8(title.REG_NUM),
        U8(RQForm4Title::ShownInn(title.INN)),
        title.NumCorr > 0 ? wxString::Format(U8("в нем номер корректировки %03d"), title.NumCorr)
                          : U8("первичный отчет"));
    if (!path.empty()) about += U8("\nФайл: ") + path;
    RQCorrectionNumberDlg dialog(wxGetTopLevelParent(&view_), about,
                                 made.GetForm4Struct()->TitleList.NumCorr, title.NumCorr + 1);
    if (dialog.ShowModal() != wxID_OK) {
        view_.AfterCancelledDialog();
        return;
    }
    // Made again only when the user chose a number other than the one already made.
    if (dialog.Number() != made.GetForm4Struct()->TitleList.NumCorr &&
        !MakeCorrection(was, today, dialog.Number(), *made.GetForm4Struct(), reason)) {
        RQMessage::Show(&view_, U8("Уточненный расчет не создан: ") + U8(reason),
                        RQCaption::Program, wxOK | wxICON_EXCLAMATION);
        view_.AfterCancelledDialog();
        return;
    }
    {
        wxBusyCursor wait;
        view_.ShowLoadedReport(made);
    }
    // No file of its own: "Сохранить" asks for one, proposing a name beside
    // the filed report's. Changed until it is saved: closing asks, and the
    // recovery copy keeps it meanwhile.
    view_.file_.DropFile();
    view_.WaitForPages();
    // The pages are waited for first, so the new report is in them when its unchanged state is
    // recorded; it is then flagged as modified.
    view_.file_.MarkUnchanged(std::string());
    view_.file_.NoteModified(true);
    // Set after the report is shown, and before CompareShown, which returns early without
    // original_.
    original_ = std::make_unique<RQTarvikDocument>(std::move(filed));
    originalPath_ = path;
    correction_ = true;
    CompareShown();
    BringForward();
    const RQForm4TitleList& now = view_.document_.GetForm4Struct()->TitleList;
    view_.SetStatus(wxString::Format(U8("Создан уточненный расчет с номером корректировки %03d к "
                                        "отчету за %s; изменения — во вкладке «Изменения»."),
                                     now.NumCorr, U8(PeriodName(now.QUART_NUM, now.YEAR_NUM))));
}

void RQCorrection::OnCompareWithReport() {
    if (!view_.HasReport()) return;
    CTarvikView::BusyScope busy(view_);
    view_.WaitForPages();
    // A copy filled from the pages; the open document itself is not changed.
    RQTarvikDocument shown(view_.document_);
    if (!view_.SaveAllPages(shown)) {
        view_.TellPageNotAnswering(RQCaption::Program);
        return;
    }
    shown.CalculateReport();
    RQFileRequest request = view_.ReportFileRequest(U8("Сравнить с отчетом"), U8(kOpenFilter));
    const wxString path = view_.Chooser().Open(request);
    auto other = std::make_unique<RQTarvikDocument>();
    // A cancel or failed load leaves any earlier comparison in place, because original_ is
    // replaced only further down.
    if (path.empty() || !LoadReport(path, *other)) return;
    const std::string mismatch =
        ReportsMismatchText(*other->GetForm4Struct(), *shown.GetForm4Struct());
    // A nonempty text is shown with a choice to compare anyway or stop.
    if (!mismatch.empty()) {
        RQMessage box(&view_, U8(mismatch) + U8("\nВсе равно сравнить отчеты?"), RQCaption::Program,
                      wxOK | wxCANCEL | wxICON_QUESTION);
        box.Labels(U8("Сравнить"), U8("Отмена"));
        if (box.Show() != wxID_OK) return;
    }
    original_ = std::move(other);
    originalPath_ = path;
    // correction_ false switches SummaryText to the plain comparison wording.
    correction_ = false;
    // remark true puts the marks again even if the list comes out the same.
    Show(CompareReports(*original_->GetForm4Struct(), *shown.GetForm4Struct()), true);
    BringForward();
}

void RQCorrection::OnCheckWithPrevious() {
    if (!view_.HasReport()) return;
    CTarvikView::BusyScope busy(view_);
    RQFileRequest request = view_.ReportFileRequest(U8("Предыдущий отчет"), U8(kOpenFilter));
    const wxString path = view_.Chooser().Open(request);
    auto previous = std::make_unique<RQTarvikDocument>();
    // Here the file is chosen and loaded before the pages are waited for and read.
    if (path.empty() || !LoadReport(path, *previous)) return;
    view_.WaitForPages();
    RQTarvikDocument shown(view_.document_);
    if (!view_.SaveAllPages(shown)) {
        view_.TellPageNotAnswering(RQCaption::Check);
        return;
    }
    shown.CalculateReport();
    const std::string mismatch =
        PreviousReportMismatchText(*shown.GetForm4Struct(), *previous->GetForm4Struct());
    // Unlike a comparison, a mismatch here refuses outright with no option to go on.
    if (!mismatch.empty()) {
        RQMessage::Show(&view_, U8("Сверка невозможна: ") + U8(mismatch), RQCaption::Check,
                        wxOK | wxICON_EXCLAMATION, path);
        return;
    }
    // Kept only once it passes. It is set before the check because AfterCheck adds the warnings
    // only while previous_ is set, and AddPreviousFindings sets the count shown below.
    previous_ = std::move(previous);
    previousPath_ = path;
    // The check, and with it the warnings of the comparison.
    const int result = view_.RunCheck(true);
    // Nothing is reported for a cancelled check or a page that did not answer.
    if (result == RQCheckResult::Cancelled || result == RQCheckResult::PageNotAnswering) return;
    lists_->SetSelection(kFindingsTab);
    RQMessage::Show(&view_,
                    wxString::Format(U8("Сверка с предыдущим отчетом «%s»: предупреждений %zu."),
                                     wxFileName(path).GetFullName(), previousWarnings_),
                    RQCaption::Check,
                    wxOK | (previousWarnings_ ? wxICON_EXCLAMATION : wxICON_INFORMATION));
}

void RQCorrection::AddPreviousFindings() {
    RQTarvikDocument& document = view_.document_;
    RQTarvikDocument shown(document);
    // If a page does not answer, the findings stay as the check made them.
    if (!view_.SaveAllPages(shown)) return;
    shown.CalculateReport();
    const std::string name = wxFileName(previousPath_).GetFullName().utf8_string();
    const std::vector<RQErrorCellDescription> warnings =
        CheckAgainstPrevious(*shown.GetForm4Struct(), *previous_->GetForm4Struct(), name);
    // The warnings join the open document's own findings; the calculated copy serves only for
    // computing them.
    for (const RQErrorCellDescription& warning : warnings) document.AppendErrorCell(&warning);
    previousWarnings_ = warnings.size();
    view_.ShowFindings(document);
}

// ---------------------------------------------------------------------------
// The list and the marks

void RQCorrection::Forget() {
    // Returns early when nothing was ever compared, so the pages are not touched.
    if (!original_ && !previous_ && pane_->Changes().empty()) return;
    // ClearMarks works from marked_, so it runs before the rest of the state is dropped.
    ClearMarks();
    original_.reset();
    originalPath_.clear();
    previous_.reset();
    previousPath_.clear();
    correction_ = false;
    // Reset so that a later correction can offer the later quarters again.
    laterOffered_ = false;
    pane_->ShowChanges({});
    pane_->SetSummary(SummaryText());
    lists_->SetPageText(kChangesTab, U8("Изменения"));
}

bool RQCorrection::CompareShown() {
    // True with nothing to compare; false only when a page did not answer.
    if (!original_) return true;
    RQTarvikDocument shown(view_.document_);
    if (!view_.SaveAllPages(shown)) return false;
    shown.CalculateReport();
    Show(CompareReports(*original_->GetForm4Struct(), *shown.GetForm4Struct()), true);
    return true;
}

void RQCorrection::AfterCheck(bool quiet) {
    if (!quiet) lists_->SetSelection(kFindingsTab);
    if (previous_) AddPreviousFindings();
    // The check may have filled the pages anew (their totals): the marks
    // are put again.
    if (original_) CompareShown();
}

void RQCorrection::Compare(const RQForm4& shown) {
    if (!original_) return;
    // The totals as the report has them once calculated, as the report
    // compared with has them.
    RQTarvikDocument calculated;
    *calculated.GetForm4Struct() = shown;
    // Calculated so that totals the form holds raw are compared as calculated sums, like the other
    // report's.
    calculated.CalculateReport();
    std::vector<RQReportChange> changes =
        CompareReports(*original_->GetForm4Struct(), *calculated.GetForm4Struct());
    // Skipped when the list is unchanged, so the pane and pages are not redrawn on every edit.
    if (!SameChanges(changes, pane_->Changes())) Show(std::move(changes), false);
}

void RQCorrection::Show(std::vector<RQReportChange> changes, bool remark) {
    // Worked out before the changes are moved into the pane.
    const bool same = SameChanges(changes, pane_->Changes());
    const size_t count = changes.size();
    pane_->ShowChanges(std::move(changes));
    pane_->SetSummary(SummaryText());
    // For example, three changes give the tab "Изменения (3)".
    lists_->SetPageText(kChangesTab, wxString::Format(U8("Изменения (%zu)"), count));
    // remark forces the marks; otherwise they are redone only when the list changed.
    if (remark || !same) MarkPages();
}

wxString RQCorrection::SummaryText() const {
    if (!original_) return U8("Отчет ни с чем не сравнивается.");
    const size_t count = pane_->Changes().size();
    const wxString what = correction_ ? U8("Уточненный расчет в сравнении с поданным отчетом ") +
                                            FileName(originalPath_)
                                      : U8("Сравнение с отчетом ") + FileName(originalPath_);
    // For example, a comparison with no differences reads "Сравнение с отчетом «x.xml»: отличий
    // нет."
    if (count == 0) return what + U8(": отличий нет.");
    return what + wxString::Format(U8(": изменено ячеек и строк — %zu. Enter или двойной щелчок "
                                      "по строке ведет к ячейке."),
                                   count);
}

void RQCorrection::MarkPages() {
    // By page: the cell and what a screen reader says of it.
    std::array<std::map<std::string, std::string>, SlotCount> wanted;
    for (const RQReportChange& change : pane_->Changes()) {
        const RQPageSlot slot = RQPageFactory::SlotOfTable(change.TableId);
        // Skipped: tables that have no page, changes without a cell id, and removed rows, whose
        // cell is no longer on the page.
        if (slot == SlotCount || change.CellId.empty() || change.Kind == CHANGE_ROW_REMOVED)
            continue;
        // emplace keeps the first description when one cell id appears twice.
        wanted[slot].emplace(change.CellId, ChangeDescription(change));
    }
    for (int s = 0; s < SlotCount; ++s) {
        RQPageView* page = view_.Page(RQPageSlot(s));
        // A page that is absent or unreadable has its record emptied, since its marks cannot be
        // tracked.
        if (!page || !page->CanReadPage()) {
            marked_[s].clear();
            continue;
        }
        std::vector<std::pair<std::string, std::optional<std::string>>> ops;
        for (const std::string& id : marked_[s])
            if (!wanted[s].count(id)) ops.emplace_back(id, std::nullopt);
        for (const auto& [id, description] : wanted[s]) ops.emplace_back(id, description);
        // A large table in several batches, each well within the script's
        // time.
        for (size_t first = 0; first < ops.size(); first += RQCellChecks::CellsPerBatch) {
            RQCellBatch batch;
            const size_t end = std::min(ops.size(), first + RQCellChecks::CellsPerBatch);
            for (size_t i = first; i < end; ++i) batch.SetCellChanged(ops[i].first, ops[i].second);
            // A batch the page refuses ends that page's remaining batches.
            if (!page->RunBatch(batch)) break;
        }
        marked_[s].clear();
        // The record becomes exactly the wanted set, so the next call clears only what drops out
        // of it.
        for (const auto& entry : wanted[s]) marked_[s].insert(entry.first);
    }
}

void RQCorrection::ClearMarks() {
    for (int s = 0; s < SlotCount; ++s) {
        RQPageView* page = view_.Page(RQPageSlot(s));
        // Only pages that hold marks get a batch; every page's record is emptied either way.
        if (page && page->CanReadPage() && !marked_[s].empty()) {
            RQCellBatch batch;
            for (const std::string& id : marked_[s]) batch.SetCellChanged(id, std::nullopt);
            page->RunBatch(batch);
        }
        marked_[s].clear();
    }
}

void RQCorrection::BringForward() {
    lists_->SetSelection(kChangesTab);
    // The first row is selected only when nothing is, so the user's selection is kept.
    if (!pane_->Changes().empty() && pane_->SelectedRow() < 0) pane_->SelectRow(0);
}

void RQCorrection::FollowChange(int row) {
    const std::vector<RQReportChange>& changes = pane_->Changes();
    // Out-of-range rows, including -1 for no selection, do nothing.
    if (row < 0 || size_t(row) >= changes.size()) return;
    const RQReportChange& change = changes[size_t(row)];
    const RQPageSlot slot = RQPageFactory::SlotOfTable(change.TableId);
    const int tab = view_.FindTab(slot);
    // A table with no open tab cannot be shown.
    if (tab < 0) return;
    view_.Notebook()->SetSelection(size_t(tab));
    // For removed rows and changes without a cell id, only the tab is brought up.
    if (!change.CellId.empty() && change.Kind != CHANGE_ROW_REMOVED)
        view_.Page(slot)->FocusCell(change.CellId);
}

void RQCorrection::OnActivated(wxDataViewEvent& event) {
    RequestFollow(pane_->RowOf(event.GetItem()));
}

void RQCorrection::RequestFollow(int row) {
    // When DeferredByPass takes the follow for later, nothing more happens now. Otherwise a busy
    // view rings the bell instead of moving.
    if (row < 0 || view_.DeferredByPass([this, row] { FollowChange(row); })) return;
    if (view_.IsBusy()) return wxBell();
    FollowChange(row);
}

// ---------------------------------------------------------------------------
// Saving a correction

void RQCorrection::PrepareSave(RQFileRequest& request, const RQForm4TitleList& title) const {
    // Only a correction gets a proposed folder and name.
    if (!IsCorrection()) return;
    // Beside the filed report while the correction has no file of its own.
    if (request.folder.empty() && !originalPath_.empty())
        request.folder = wxFileName(originalPath_).GetPath();
    std::string name = request.folder.empty()
                           ? ReportFileName(title)
                           : ProposedReportFileName(title, request.folder.utf8_string());
    // An empty proposal falls back to the plain report file name.
    if (name.empty()) name = ReportFileName(title);
    request.name = U8(name);
}

std::optional<RQFileChooser::Verdict> RQCorrection::ConfirmSaveOver(const wxString& path) {
    // nullopt leaves the choice to the caller. Real paths are compared, so two spellings of the
    // same file still match.
    if (!IsCorrection() || originalPath_.empty()) return std::nullopt;
    const std::string target = RQReportLock::RealPath(path.utf8_string());
    if (target != RQReportLock::RealPath(originalPath_.utf8_string())) return std::nullopt;
    // Once replaced by the user's word, the file is the correction's own.
    if (!view_.FilePath().empty() &&
        RQReportLock::RealPath(view_.FilePath().utf8_string()) == target)
        return std::nullopt;
    RQMessage box(&view_,
                  wxString::Format(U8("Файл «%s» — поданный отчет, из которого создан этот "
                                      "уточненный расчет. Заменить поданный отчет?"),
                                   wxFileName(path).GetFullName()),
                  RQCaption::Save, wxYES_NO | wxCANCEL | wxICON_EXCLAMATION);
    box.Labels(U8("Заменить"), U8("Другое имя…"), U8("Отмена"))
        .Detail(U8("Поданный отчет нужен, чтобы видеть, что изменено, и для следующих "
                   "уточнений. Уточненный расчет обычно сохраняют в отдельный файл."));
    // Yes writes over the filed report, No chooses another name, and Cancel or closing the box
    // cancels.
    switch (box.Show()) {
        case wxID_YES:
            // Unless another running program has it open: the view says so.
            if (view_.file_.CheckTarget(target) == RQReportFile::Target::HeldElsewhere)
                return std::nullopt;
            return RQFileChooser::Verdict::Write;
        case wxID_NO:
            return RQFileChooser::Verdict::ChooseAnother;
        default:
            return RQFileChooser::Verdict::Cancel;
    }
}

std::string RQCorrection::ComparedWithName() const {
    return originalPath_.empty()
               ? std::string()
               : "«" + wxFileName(originalPath_).GetFullName().utf8_string() + "»";
}

std::string RQCorrection::WithChangeList(std::string protocol) const {
    // With nothing compared, or no protocol, the page comes back unchanged.
    if (!original_ || protocol.empty()) return protocol;
    // Inside the protocol's body, after its last table.
    const std::string end = "</div></body>";
    const size_t at = protocol.rfind(end);
    // rfind takes the last closing pair. If it is missing, the list goes at the very end of the
    // page.
    protocol.insert(at == std::string::npos ? protocol.size() : at,
                    ChangeListHtml(pane_->Changes(), ComparedWithName()));
    return protocol;
}

std::optional<RQChangeListPage> RQCorrection::ChangeListPage(const RQForm4& report) const {
    if (!original_) return std::nullopt;
    // Compares the report it is given, not the pane's list, so the page fits exactly that report.
    return RQChangeListPage{CompareReports(*original_->GetForm4Struct(), report),
                            ComparedWithName()};
}

std::optional<bool> RQCorrection::AskChangeListInPdf(wxWindow* parent, RQSettings& settings,
                                                     size_t count) {
    const bool last = settings.ChangeListInPdf();
    RQMessage box(parent,
                  wxString::Format(U8("Добавить в PDF страницу «Перечень изменений» "
                                      "(изменений: %zu)?"),
                                   count),
                  RQCaption::Program,
                  wxYES_NO | wxCANCEL | wxICON_QUESTION | (last ? wxYES_DEFAULT : wxNO_DEFAULT));
    box.Labels(U8("Добавить"), U8("Без перечня"), U8("Отмена"))
        .Detail(U8("Перечень идет после последнего листа формы и в число ее листов не входит."));
    switch (box.Show()) {
        case wxID_YES:
            settings.SetChangeListInPdf(true);
            return true;
        case wxID_NO:
            settings.SetChangeListInPdf(false);
            return false;
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// The year follows

namespace {

// The changes of a later quarter's correction as lines, at most limit of
// them.
wxString ChangeLines(const std::vector<RQReportChange>& changes, size_t limit = 40) {
    wxString lines;
    // For example, 45 changes with the limit of 40 give 40 lines and then "… и еще 5".
    for (size_t i = 0; i < changes.size() && i < limit; ++i)
        lines += U8("    ") + U8(ChangeText(changes[i])) + "\n";
    if (changes.size() > limit)
        lines += wxString::Format(U8("    … и еще %zu\n"), changes.size() - limit);
    return lines;
}

}  // namespace

void RQCorrection::OfferLaterQuarters() {
    // Offered once per comparison, and only for a correction saved to a file. The flag is set
    // before the search, so an empty result is not searched for again.
    if (!IsCorrection() || laterOffered_ || view_.FilePath().empty()) return;
    laterOffered_ = true;
    const RQForm4& corrected = *view_.document_.GetForm4Struct();
    std::vector<std::string> places;
    // The folders of the correction and of the filed report, then each recent path as it is given.
    for (const wxString& file : {view_.FilePath(), originalPath_})
        if (!file.empty()) places.push_back(wxFileName(file).GetPath().utf8_string());
    for (const wxString& recent : view_.settings_.RecentPaths())
        places.push_back(recent.utf8_string());
    RQNeighbourReports found;
    {
        wxBusyCursor wait;
        found = FindNeighbourReports(corrected.TitleList, places);
    }
    if (found.Later.empty()) return;

    // The chain: each later quarter from the correction of the one before;
    // all made before anything is written.
    struct Made {
        std::string source;
        RQFollowingCorrection correction;
    };
    std::vector<Made> made;
    // earlierCorrected points into made.back(). Reserving the full count keeps push_back from
    // moving the elements, so that pointer stays valid.
    made.reserve(found.Later.size());
    wxString detail;
    // Each step corrects the next quarter from the one before it: the filed and corrected pair
    // moves forward by one quarter each time.
    const RQForm4* earlierFiled = Original();
    const RQForm4* earlierCorrected = &corrected;
    const time_t today = tarvik::Clock::Now();
    for (const RQFoundReport& later : found.Later) {
        RQFollowingCorrection next;
        std::string reason;
        const wxString name = wxFileName(U8(later.Path)).GetFullName();
        if (!MakeFollowingCorrection(*earlierFiled, *earlierCorrected, later.Report, today, next,
                                     reason)) {
            // The quarters after it follow from it: the chain ends here.
            detail += wxString::Format(U8("«%s» не уточняется: %s\n"), name, U8(reason));
            break;
        }
        const RQForm4TitleList& title = next.Report.TitleList;
        detail += wxString::Format(U8("«%s» → уточненный расчет за %s, номер корректировки %03d, "
                                      "изменений: %zu\n"),
                                   name, U8(PeriodName(title.QUART_NUM, title.YEAR_NUM)),
                                   title.NumCorr, next.Changes.size()) +
                  ChangeLines(next.Changes);
        made.push_back({later.Path, std::move(next)});
        earlierFiled = &later.Report;
        earlierCorrected = &made.back().correction.Report;
    }
    // Reports the search passed over are listed with their reasons in the same detail.
    for (const RQSkippedReport& skipped : found.Skipped)
        detail += wxString::Format(U8("«%s» пропущен: %s\n"),
                                   wxFileName(U8(skipped.Path)).GetFullName(), U8(skipped.Reason));
    if (made.empty()) {
        RQMessage::Show(&view_,
                        U8("Более поздние отчеты этого года найдены, но их уточненные расчеты не "
                           "созданы."),
                        RQCaption::Program, wxOK | wxICON_INFORMATION, detail);
        return;
    }
    RQMessage box(&view_,
                  wxString::Format(U8("Суммы с начала года в более поздних отчетах %d г. "
                                      "следуют из исправленного квартала. Создать и сохранить "
                                      "уточненные расчеты этих отчетов (%zu)?"),
                                   corrected.TitleList.YEAR_NUM, made.size()),
                  RQCaption::Program, wxOK | wxCANCEL | wxICON_QUESTION);
    box.Labels(U8("Создать и сохранить"), U8("Не создавать")).Detail(detail);
    // Nothing is written until the user agrees.
    if (box.Show() != wxID_OK) return;

    // Each beside the report it corrects, under a name that replaces
    // nothing.
    wxString written, failed;
    for (Made& one : made) {
        RQTarvikDocument document;
        *document.GetForm4Struct() = std::move(one.correction.Report);
        const std::string folder = wxFileName(U8(one.source)).GetPath().utf8_string();
        const std::string name =
            ProposedReportFileName(document.GetForm4Struct()->TitleList, folder);
        // An empty name means every name beside the source is taken.
        if (name.empty()) {
            failed += U8("\n«") + U8(one.source) + U8("»: все имена файлов рядом с ним заняты");
            continue;
        }
        const std::string path = wxFileName(U8(folder), U8(name)).GetFullPath().utf8_string();
        // Saved in the exchange format. A nonzero code is reported with the library's text for it.
        const int code = document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
        if (code == 0) {
            written += U8("\n") + U8(path);
            // Each saved file joins the recent reports.
            view_.settings_.NoteReportFile(U8(path));
        } else {
            failed += U8("\n«") + U8(path) + U8("»: ") + U8(TarvikStatusText(code));
        }
    }
    // Any failure brings one error box listing both the saved and the unsaved files; otherwise a
    // status line lists the files saved.
    if (!failed.empty())
        RQMessage::Show(&view_, U8("Не все уточненные расчеты удалось сохранить."), RQCaption::Save,
                        wxOK | wxICON_ERROR,
                        U8("Сохранены:") + (written.empty() ? U8(" нет") : written) +
                            U8("\nНе сохранены:") + failed);
    else
        view_.SetStatus(U8("Сохранены уточненные расчеты более поздних отчетов:") + written);
}
