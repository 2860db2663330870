#include "CTarvikView.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "NumberText.h"
#include "RQCellText.h"
#include "RQCheckProgress.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQEditHistory.h"
#include "RQEventLoop.h"
#include "RQFindingsModel.h"
#include "RQFindingsPane.h"
#include "RQForm4Title.h"
#include "RQListCtrl.h"
#include "RQMessage.h"
#include "RQPageView.h"
#include "RQPagesProgress.h"
#include "RQPasteBlock.h"
#include "RQRecoveryTexts.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "RQTarvikSKEView.h"

using RQText::U8;

namespace {

// Height of the findings list with the detail line under it when the window
// opens; the user moves the sash.
constexpr int kFindingsHeight = 180;

// A value as the user would type it into a cell: without decimals when it
// is whole, else with as few as it takes (at most six).
// A value put into a cell as the cell shows every value once it is left:
// an amount as accountants write it ("1 103,75", "0,00"), a whole number in
// a cell of whole numbers (a discount of the SKE table: "10").
std::string ShownValue(RQPageView& page, const std::string& cell, double value) {
    std::string type;
    const bool read = page.RunScript(
        "(function (e) { return e ? e.getAttribute('cppType') || '' : ''; })"
        "(document.getElementById('" +
            cell + "'))",
        &type);
    if (read && (type == "int" || type == "DWORD") && std::nearbyint(value) == value &&
        std::fabs(value) < 2e9)
        return RQCellText::FormatInt(static_cast<int>(value));
    return RQCellText::ShowAmount(value);
}

}  // namespace

CTarvikView::CTarvikView(wxWindow* parent, RQSettings& settings, RQReportPrinter& printer,
                         ReportShownHook reportShown, ReportStateHook reportState)
    : wxPanel(parent, wxID_ANY),
      settings_(settings),
      printer_(printer),
      reportShown_(std::move(reportShown)),
      reportState_(std::move(reportState)),
      history_(std::make_unique<RQEditHistory>(RQEditHistory::Pages{
          [this](RQPageSlot slot) { return FindTab(slot) >= 0 ? pages_[slot] : nullptr; },
          [this](RQPageSlot slot) { notebook_->SetSelection(size_t(FindTab(slot))); },
          [this](const wxString& text) { SetStatus(text); }})),
      recoveryTimer_(this) {
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_LIVE_UPDATE | wxSP_3DSASH);
    notebook_ = new wxNotebook(splitter_, wxID_ANY);
    // Under the pages the findings and the changes, a tab each.
    lists_ = new wxNotebook(splitter_, wxID_ANY);
    findingsPane_ = new RQFindingsPane(lists_, RQCommandId::FindingsList,
                                       [this](int row) { RequestApplyExpected(row); });
    lists_->AddPage(findingsPane_, U8("Замечания"));
    correction_ = std::make_unique<RQCorrection>(*this, lists_);
    findings_ = findingsPane_->List();
    // The area under the tabs keeps its height when the window grows.
    splitter_->SetSashGravity(1.0);
    splitter_->SetMinimumPaneSize(40);
    splitter_->SplitHorizontally(notebook_, lists_, -kFindingsHeight);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter_, 1, wxEXPAND);
    SetSizer(sizer);
    findings_->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CTarvikView::OnFindingActivated, this);
    // Sent up from a page that was loaded again after it stopped answering.
    Bind(RQEVT_PAGE_RESTORED, &CTarvikView::OnPageRestored, this);
    Bind(wxEVT_TIMER, &CTarvikView::OnRecoveryTimer, this, recoveryTimer_.GetId());
    pagesProgress_ = std::make_unique<RQPagesProgress>(this, [this] { return PagesReady(); });
    Bind(RQEVT_CELL_LEFT, &CTarvikView::OnCellLeft, this);
    recoveryTimer_.StartOnce(RecoveryPeriodMs);
}

CTarvikView::~CTarvikView() = default;

// ---------------------------------------------------------------------------
// Pages

void CTarvikView::PreloadPages() {
    // One page at a time from the event loop, so that windows shown
    // meanwhile (the start dialog) draw at once.
    for (RQPageSlot slot :
         {SlotTitle, SlotTable6_7, SlotTable6_1, SlotTable8_9, SlotTable10, SlotSKE}) {
        if (pages_[slot] || preloaded_[slot]) continue;
        RQPageView* page = RQPageFactory::CreatePage(slot, notebook_);
        if (!page) return;
        page->Hide();
        // The SKE page is generated from a report, not loaded: it is written
        // with an empty table, so that a report's table takes only its rows.
        if (slot == SlotSKE)
            RQPageFactory::BuildSKEPage(page, 0, RQTarvikDocument());
        else
            page->LoadPage();
        preloaded_[slot] = page;
        CallAfter(&CTarvikView::PreloadPages);
        return;
    }
}

RQPageView* CTarvikView::AddPage(RQPageSlot slot, bool* preloaded) {
    RQPageView* page = std::exchange(preloaded_[slot], nullptr);
    if (preloaded) *preloaded = page != nullptr;
    if (!page) page = RQPageFactory::CreatePage(slot, notebook_);
    if (!page) return nullptr;
    pagesProgress_->Begin();
    size_t position = 0;
    for (int s = 0; s < slot; ++s)
        if (pages_[s]) ++position;
    notebook_->InsertPage(position, page, RQPageFactory::TabLabel(slot));
    page->Show();
    pages_[slot] = page;
    // A cell that a finding's expected value can put right offers it in
    // its menu too.
    page->SetCellMenuHook([this, slot](const std::string& cell) {
        std::vector<RQCellMenu::Command> commands;
        if (FixableFindingOfCell(slot, cell) >= 0)
            commands.push_back({"Подставить расчетное значение", [this, slot, cell] {
                                    const int row = FixableFindingOfCell(slot, cell);
                                    if (row >= 0) RequestApplyExpected(row);
                                }});
        return commands;
    });
    // A block pasted from a spreadsheet: the command runs with the view busy.
    page->SetBlockHook([this](RQPageView& target, const RQBlockPlan& plan) {
        BusyScope busy(*this);
        RQPasteBlock(this, target, plan);
    });
    history_->Watch(*page, slot);
    return page;
}

// A page just made a tab: filled from the document now when its page is
// there, else once its page has loaded.
static void LoadNewTab(RQPageView* page, RQTarvikDocument& document, bool preloaded) {
    if (preloaded && page->HasPageDocument()) {
        page->LoadFromDocument(document, false);
        if (page->HasTotals()) page->RefreshTotals(&document);
        return;
    }
    page->LoadFromDocument(document, true);
    if (!preloaded) page->LoadPage();  // a preloaded page is loading already
}

void CTarvikView::ShowPages(RQTarvikDocument& document, bool isNew) {
    // Another report: nothing compared with it.
    if (isNew) correction_->Forget();
    history_->Clear();
    document.GetForm4Struct()->TitleList.PageCount = document.PrintPageCount();

    bool preloaded = false;
    if (RQPageView* title = pages_[SlotTitle]) {
        title->LoadFromDocument(document, false);
    } else if ((title = AddPage(SlotTitle, &preloaded))) {
        LoadNewTab(title, document, preloaded);
    }
    if (pages_[SlotTitle]) notebook_->SetSelection(FindTab(SlotTitle));
    // The title names the report now, while the other pages are made.
    NoteState();

    for (RQPageSlot slot : {SlotTable6_7, SlotTable6_1, SlotTable8_9, SlotTable10}) {
        if (RQPageView* page = pages_[slot]) {
            if (isNew && page->HasTotals()) page->ResetPage();
            page->LoadFromDocument(document, false);
            if (page->HasTotals()) page->RefreshTotals(&document);
        } else if ((page = AddPage(slot, &preloaded))) {
            LoadNewTab(page, document, preloaded);
        }
    }

    // The SKE page is built anew from the report every time; its tab (and
    // web view) stays while the report has SKE rows, since making a new
    // one takes longer than all other pages together.
    int skeCount = document.GetForm4Struct()->SKECount;
    if (int tab = FindTab(SlotSKE); tab >= 0 && skeCount <= 0) RemoveTab(SlotSKE, tab);
    if (skeCount > 0) {
        RQPageView* ske = pages_[SlotSKE] ? pages_[SlotSKE] : AddPage(SlotSKE);
        if (ske) RQPageFactory::BuildSKEPage(ske, skeCount, document);
    }
    if (!PagesReady()) pagesProgress_->Begin();
}

bool CTarvikView::RunOnPage(RQPageView* page, const std::function<void()>& operation) {
    if (page->RunOnPage(operation)) return true;
    if (!silentPage_) silentPage_ = page;
    return false;
}

bool CTarvikView::SaveAllPages(RQTarvikDocument& document) {
    silentPage_ = nullptr;
    // The pages go into a copy of the record, which replaces the
    // document's only when every page was read.
    RQTarvikDocument read(document);
    for (RQPageView* page : pages_) {
        if (!page) continue;
        // A recovery pass gives way to the user's action between pages.
        if (pass_.StopRequested()) return false;
        bool saved = false;
        if (!RunOnPage(page, [&] { saved = page->SaveToDocument(read); }) || !saved) {
            if (!silentPage_) silentPage_ = page;
            return false;
        }
    }
    TakePagesRead(document, read);
    return true;
}

void CTarvikView::TakePagesRead(RQTarvikDocument& document, RQTarvikDocument& read) const {
    if (!pages_[SlotSKE]) {
        RQForm4* form = read.GetForm4Struct();
        form->SKECount = 0;
        form->AllocTableSKE();
    }
    *document.GetForm4Struct() = std::move(*read.GetForm4Struct());
}

bool CTarvikView::CheckAllPages(RQTarvikDocument& checked, RQTarvikDocument* document) {
    silentPage_ = nullptr;
    std::optional<RQTarvikDocument> read;
    if (document) read.emplace(*document);
    bool passed = true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        RQPageView* page = pages_[slot];
        if (!page) {
            if (slot != SlotSKE) passed = false;
            continue;
        }
        // Once a page failed, the others are only checked.
        RQTarvikDocument* into = passed && read ? &*read : nullptr;
        auto outcome = RQPageView::CheckOutcome::CellErrors;
        if (!RunOnPage(page, [&] { outcome = page->CheckAndSave(checked, into); })) return false;
        if (outcome == RQPageView::CheckOutcome::NotRead) {
            silentPage_ = page;
            return false;
        }
        if (outcome == RQPageView::CheckOutcome::CellErrors) passed = false;
    }
    if (passed && document) TakePagesRead(*document, *read);
    return passed;
}

RQPageSlot CTarvikView::SlotOf(const RQPageView* page) const {
    for (int slot = 0; slot < SlotCount; ++slot)
        if (page && pages_[slot] == page) return RQPageSlot(slot);
    return SlotCount;
}

void CTarvikView::TellPageNotAnswering(RQCaption caption) {
    RQPageView* page = silentPage_;
    const wxString label = RQPageFactory::TabLabel(SlotOf(page));
    wxString text = wxString::Format(U8("Страница «%s» не отвечает. "), label);
    if (page && page->IsRestoring())
        text +=
            U8("Она загружается заново с введенными значениями; повторите команду, когда "
               "страница будет готова. Отчет не изменен.");
    else
        text += U8("Команда не выполнена, отчет не изменен. Повторите команду позже.");
    const char* detail = "";
    if (page) {
        detail = "The page did not load.";
        if (page->IsProcessGone() || page->LastFault() == RQHtmlView::PageFault::ProcessGone)
            detail = "The web process of the page has ended.";
        else if (page->LastFault() == RQHtmlView::PageFault::TimedOut)
            detail = "A script of the page did not answer in time.";
        else if (page->LastFault() == RQHtmlView::PageFault::ScriptFailed)
            detail = "A script of the page failed.";
    }
    RQMessage::Show(this, text, caption, wxOK | wxICON_EXCLAMATION, detail);
}

void CTarvikView::OnPageRestored(wxCommandEvent& event) {
    auto* page = dynamic_cast<RQPageView*>(event.GetEventObject());
    const RQPageSlot slot = SlotOf(page);
    if (slot == SlotCount) return;
    // Pages that come back together (all web processes ended at once) are
    // named in one line.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRestored_ > std::chrono::seconds(5)) restoredSlots_.fill(false);
    lastRestored_ = now;
    restoredSlots_[slot] = true;
    wxString names;
    int count = 0;
    for (int s = 0; s < SlotCount; ++s) {
        if (!restoredSlots_[s]) continue;
        names += U8(count++ ? ", «" : "«") + RQPageFactory::TabLabel(RQPageSlot(s)) + U8("»");
    }
    restoredNotice_ = count == 1
                          ? U8("Страница ") + names +
                                U8(" перестала отвечать и восстановлена с введенными значениями.")
                          : U8("Страницы ") + names +
                                U8(" перестали отвечать и восстановлены с введенными значениями.");
    SetStatus(restoredNotice_);
}

void CTarvikView::RecalculatePages(RQTarvikDocument& document) {
    for (RQPageView* page : pages_)
        if (page && page->HasTotals()) page->RefreshTotals(&document);
    // The rows of tables 1.1 and SKE may have changed the form's pages.
    if (auto* title = dynamic_cast<RQForm4Title*>(pages_[SlotTitle]))
        title->ShowPageCount(document);
}

void CTarvikView::ShowFindings(RQTarvikDocument& document) {
    findingsPane_->ShowFindings(document.GetErrorCells());
}

void CTarvikView::ClearFindings() {
    document_.GetErrorCells()->Clear();
    ShowFindings(document_);
}

int CTarvikView::RunCheck(bool quiet) {
    BusyScope busy(*this);
    wxBusyCursor wait;
    WaitForPages();
    RQTarvikDocument& document = document_;
    document.GetErrorCells()->Clear();
    int result = RQCheckResult::CellErrors;
    // A large table is checked a part at a time, with a progress window
    // whose "Отмена" stops the check.
    const auto* ske = dynamic_cast<const RQTarvikSKEView*>(pages_[SlotSKE]);
    RQCheckProgress progress(wxGetTopLevelParent(this), {pages_.begin(), pages_.end()},
                             ske ? std::size_t(ske->RowCount()) * std::size(ske->SKECells) : 0);
    // Each page is read once for the check: the cells checked are the
    // values read into the report, and the marking asks the same read.
    std::vector<std::unique_ptr<RQHtmlView::KeptReading>> readings;
    for (RQPageView* page : pages_)
        if (page) readings.push_back(std::make_unique<RQHtmlView::KeptReading>(*page));
    // A page that does not answer stops the check: nothing is read or
    // marked, the user is told which page it was.
    auto stopped = [&] {
        readings.clear();
        document.GetErrorCells()->Clear();
        ShowFindings(document);
        if (progress.Cancelled()) {
            SetStatus(U8("Проверка отчета прервана."));
            return RQCheckResult::Cancelled;
        }
        if (!quiet) TellPageNotAnswering(RQCaption::Check);
        return RQCheckResult::PageNotAnswering;
    };
    const bool valid = CheckAllPages(document, &document);
    if (progress.Cancelled()) return stopped();
    if (valid) {
        progress.Begin(RQCheckProgress::Reading);
        document.CalculateReport();
        RecalculatePages(document);
        if (!document.CheckRequiredField())
            result = RQCheckResult::FieldsMissing;
        else
            result = document.CheckReportCalculate() ? RQCheckResult::Passed
                                                     : RQCheckResult::ControlErrors;
    } else if (silentPage_) {
        return stopped();
    }
    progress.Begin(RQCheckProgress::Marking);
    for (RQPageView* page : pages_)
        if (page) page->MarkFindings(document);
    // What the user does from now on is read anew.
    readings.clear();
    if (progress.Cancelled()) return stopped();

    if (!quiet) {
        int errors = 0, warnings = 0;
        document.GetErrorCells()->GetCountInfo(errors, warnings);
        // The list shows the findings while the message is read.
        ShowFindings(document);
        if (errors > 0)
            RQMessage::Show(
                this,
                wxString::Format(
                    U8("Результат проверки: НАЙДЕНЫ ОШИБКИ!\nОшибок: %d\nПредупреждений: %d"),
                    errors, warnings),
                RQCaption::Check, wxOK | wxICON_ERROR);
        else if (warnings > 0)
            RQMessage::Show(
                this,
                wxString::Format(U8("Результат проверки: УСПЕШНО!\nПри проверке найдено "
                                    "предупреждений: %d"),
                                 warnings),
                RQCaption::Check, wxOK | wxICON_EXCLAMATION);
        else
            RQMessage::Show(this, U8("Результат проверки: УСПЕШНО!"), RQCaption::Check,
                            wxOK | wxICON_INFORMATION);
    }
    ShowFindings(document);
    correction_->AfterCheck(quiet);
    return result;
}

int CTarvikView::FindTab(RQPageSlot slot) const {
    RQPageView* page = Page(slot);
    return page ? notebook_->FindPage(page) : -1;
}

void CTarvikView::RemoveTab(RQPageSlot slot, int tab) {
    if (tab < 0 || size_t(tab) >= notebook_->GetPageCount() ||
        notebook_->GetPage(tab) != pages_[slot])
        return;
    if (notebook_->GetSelection() == tab && notebook_->GetPageCount() > 1)
        notebook_->SetSelection(tab > 0 ? tab - 1 : 1);
    pages_[slot] = nullptr;
    notebook_->DeletePage(tab);
}

void CTarvikView::FollowFinding(int row) {
    const RQForm4ErrorCells* findings = document_.GetErrorCells();
    if (findings->Size() == 0) return;
    const RQErrorCellDescription* finding = findings->Get(row);
    if (!finding) return;
    RQPageSlot slot = RQPageFactory::SlotOfTable(finding->TableId);
    if (slot == SlotCount) return;
    int tab = FindTab(slot);
    if (tab < 0) return;
    notebook_->SetSelection(tab);
    if (!finding->CellId.empty()) pages_[slot]->FocusCell(finding->CellId);
}

void CTarvikView::OnFindingActivated(wxDataViewEvent& event) {
    // The row double-clicked or entered with Enter.
    int row = event.GetItem().IsOk() ? int(findings_->Model().GetRow(event.GetItem()))
                                     : findings_->SelectedRow();
    if (row < 0 || DeferredByPass([this, row] { FollowFinding(row); }) || IsBusy()) return;
    FollowFinding(row);
}

bool CTarvikView::ApplyExpected(int row) {
    const RQErrorCellDescription* finding = document_.GetErrorCells()->Get(row);
    if (!RQFindingsPane::CanApplyExpected(finding)) return false;
    const RQPageSlot slot = RQPageFactory::SlotOfTable(finding->TableId);
    RQPageView* page = Page(slot);
    const int tab = FindTab(slot);
    if (!page || tab < 0) return false;
    // The check below replaces the findings.
    const std::string cell = finding->CellId;
    const double expected = *finding->Expected;
    {
        BusyScope busy(*this);
        notebook_->SetSelection(tab);
        if (!page->EnterCellText(cell, ShownValue(*page, cell, expected))) return false;
    }
    RunCheck(true);
    // The finding put right is gone: its row holds the next one.
    const int count = document_.GetErrorCells()->Size();
    findings_->SelectRow(std::min(row, count - 1));
    findingsPane_->ShowSelectedDetail();
    SetStatus(U8("В ячейку подставлено расчетное значение ") +
              U8(tarvik::numbers::RussianAmountText(expected, 2)) + ".");
    return true;
}

int CTarvikView::FixableFindingOfCell(RQPageSlot slot, const std::string& cell) const {
    const RQForm4ErrorCells* findings = document_.GetErrorCells();
    for (int row = 0; row < findings->Size(); ++row) {
        const RQErrorCellDescription* finding = findings->Get(row);
        if (RQFindingsPane::CanApplyExpected(finding) && finding->CellId == cell &&
            RQPageFactory::SlotOfTable(finding->TableId) == slot)
            return row;
    }
    return -1;
}

void CTarvikView::RequestApplyExpected(int row) {
    if (DeferredByPass([this, row] { ApplyExpected(row); })) return;
    if (IsBusy()) return wxBell();
    ApplyExpected(row);
}

bool CTarvikView::PagesReady() const {
    for (RQPageView* page : pages_)
        if (page && !page->IsPageReady()) return false;
    return true;
}

bool CTarvikView::WaitForPages(int timeoutMs) {
    if (PagesReady()) return true;
    BusyScope busy(*this);
    // The main loop runs meanwhile: the pages load in it.
    tarvik::RunLoopUntil([this] { return PagesReady(); }, timeoutMs);
    return PagesReady();
}

bool CTarvikView::IsBusy() const {
    if (busy_ > 0) return true;
    for (RQPageView* page : pages_)
        if (page && page->IsBusy()) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Changed or not

std::optional<std::string> CTarvikView::CollectReportText() {
    RQTarvikDocument copy(document_);
    if (!SaveAllPages(copy)) return std::nullopt;
    return DocumentText(copy, RQTarvikDocument::XML_EXCHANGE);
}

void CTarvikView::MarkUnchanged() {
    WaitForPages();
    // A page that cannot be read leaves no text to compare with: the report
    // counts as changed until it is saved.
    file_.MarkUnchanged(CollectReportText().value_or(std::string()));
}

bool CTarvikView::IsModified() {
    if (!HasReport()) return false;
    // A page that does not answer is no proof of "unchanged".
    std::optional<std::string> text = CollectReportText();
    const bool modified = !text || !file_.IsUnchanged(*text);
    file_.NoteModified(modified);
    return modified;
}

void CTarvikView::NoteState() {
    const bool report = HasReport();
    if (report == notedReport_ && file_.Path() == notedFile_ &&
        file_.ShownModified() == notedModified_)
        return;
    notedReport_ = report;
    notedFile_ = file_.Path();
    notedModified_ = file_.ShownModified();
    if (reportState_) reportState_();
}

int CTarvikView::AskSaveChanges() {
    if (!IsModified()) return wxID_NO;
    return RQMessage(this, U8("Сохранить изменения в отчете?"), RQCaption::Program,
                     wxYES_NO | wxCANCEL | wxICON_QUESTION)
        .Labels(U8("Сохранить"), U8("Не сохранять"), U8("Отмена"))
        .Show();
}

bool CTarvikView::ActOnSaveAnswer(int answer) {
    if (answer == wxID_CANCEL) return false;
    if (answer == wxID_NO) {
        file_.DiscardCopy();
        return true;
    }
    return OnSaveReport();
}

bool CTarvikView::QuerySaveChanges() {
    return ActOnSaveAnswer(AskSaveChanges());
}

// ---------------------------------------------------------------------------
// Recovery copy

void CTarvikView::OnRecoveryTimer(wxTimerEvent&) {
    auto start = std::chrono::steady_clock::now();
    KeepRecoveryCopy();
    auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    int next = std::max(RecoveryPeriodMs, int(took.count() * RecoverySlowdown));
    recoveryTimer_.StartOnce(next);
}

void CTarvikView::OnCellLeft(wxCommandEvent& event) {
    event.Skip();
    // Soon, but never sooner than a slow pass lets the program breathe.
    using namespace std::chrono;
    const auto due = lastPassEnd_ + milliseconds(int(lastRecoveryMs_ * RecoverySlowdown));
    const int wait = std::max(RecoveryAfterCellMs,
                              int(duration_cast<milliseconds>(due - steady_clock::now()).count()));
    if (!recoveryTimer_.IsRunning() || wait < recoveryTimer_.GetInterval())
        recoveryTimer_.StartOnce(wait);
}

bool CTarvikView::KeepRecoveryCopy() {
    if (!HasReport() || !PagesReady() || pass_.Running()) return false;
    // A window closed and waiting to be deleted keeps no copy: the pass
    // waits for the pages in the event loop, where the deletion would run
    // under it.
    if (wxTheApp->IsScheduledForDestruction(wxGetTopLevelParent(this))) return false;
    // A dialog's loop would hold the pass under it: the pass waits for the
    // next turn instead.
    if (RQRecoveryPass::DialogOpen()) {
        pass_.NoteSkipped();
        return false;
    }
    if (IsBusy()) return false;
    BusyScope busy(*this);
    // What the user does meanwhile stops the pass and runs after it.
    RQRecoveryPass::Scope scope(pass_, {pages_.begin(), pages_.end()});
    auto start = std::chrono::steady_clock::now();
    struct PassEnd {
        CTarvikView& view;
        std::chrono::steady_clock::time_point start;
        ~PassEnd() {
            view.lastPassEnd_ = std::chrono::steady_clock::now();
            view.lastRecoveryMs_ =
                std::chrono::duration<double, std::milli>(view.lastPassEnd_ - start).count();
        }
    } passEnd{*this, start};
    auto copy = std::make_shared<RQTarvikDocument>(document_);
    // A page that does not answer would put zeros over the copy kept last.
    if (!SaveAllPages(*copy) || pass_.StopRequested()) return false;
    correction_->Compare(*copy->GetForm4Struct());
    // The report's texts (megabytes for a large table) are made off the
    // user interface thread, from the pass's own copy; the window answers
    // meanwhile, and an action of the user ends the pass at once.
    std::shared_ptr<const RQRecoveryTexts> texts =
        RQRecoveryTexts::Make(copy, file_.UnchangedText());
    tarvik::RunLoopUntil([&] { return texts->Ready() || pass_.StopRequested(); }, 600000);
    if (!texts->Ready() || pass_.StopRequested()) return false;
    if (texts->unchanged) {
        file_.DiscardCopy();
        file_.NoteModified(false);
        return true;
    }
    file_.NoteModified(true);
    const RQForm4TitleList& title = copy->GetForm4Struct()->TitleList;
    RQRecoveryInfo info;
    info.regNum = title.REG_NUM;
    info.year = title.YEAR_NUM;
    info.quarter = title.QUART_NUM;
    info.changed = tarvik::Clock::Now();
    int error = file_.KeepCopy(info, texts->extended);
    // Said once, not at every pass: in a box the first time in the
    // program's life, then on the status line.
    if (error != 0 && error != recoveryError_) {
        const wxString reason = U8(TarvikStatusText(TarvikSystemStatus(error)));
        SetStatus(U8("Не удалось записать копию отчета для восстановления: ") + reason);
        if (!recoveryErrorTold_) {
            recoveryErrorTold_ = true;
            // Once the pass has returned to the main loop.
            CallAfter([this, reason] {
                RQMessage::Show(
                    this,
                    U8("Не удалось записать копию отчета для восстановления: ") + reason +
                        U8(".\nЕсли программа завершится аварийно, изменения, не сохраненные в "
                           "файл, будут потеряны. Сохраняйте отчет чаще."),
                    RQCaption::Program, wxOK | wxICON_WARNING,
                    wxString::Format(U8("Папка копий для восстановления: %s"),
                                     U8(file_.Recovery().Folder())));
            });
        }
    }
    recoveryError_ = error;
    return true;
}

bool CTarvikView::RestoreReport(RQRecoveryCopy copy) {
    RQRecoveryInfo info;
    std::string text;
    RQTarvikDocument loaded;
    if (!copy.Read(info, text) ||
        loaded.LoadXML(RQTarvikDocument::XML_EXTENDED, text.c_str(), int(text.size())) != 0) {
        const char* reason = loaded.GetValidateError();
        RQMessage::Show(this, U8("Не удалось восстановить отчет из копии."), RQCaption::Load,
                        wxOK | wxICON_EXCLAMATION, reason ? U8(reason) : U8(copy.Path()));
        return false;
    }
    {
        BusyScope busy(*this);
        wxBusyCursor wait;
        ShowLoadedReport(loaded);
    }
    // Changed until it is saved: closing asks.
    file_.Restore(std::move(copy), info, std::move(text));
    WaitForPages();
    return true;
}
