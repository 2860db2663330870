#include "CTarvikView.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include "NumberText.h"
#include "RQCarriedNotice.h"
#include "RQCheckProtocol.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQEventLoop.h"
#include "RQFileChooser.h"
#include "RQFindingsModel.h"
#include "RQFindingsPane.h"
#include "RQForm4Title.h"
#include "RQListCtrl.h"
#include "RQMessage.h"
#include "RQPageView.h"
#include "RQPrintPreview.h"
#include "RQRecoveryCopy.h"
#include "RQRecoveryKeeper.h"
#include "RQReportPrinter.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "TarvikNextQuarter.h"

using RQText::U8;

namespace {

// Height of the findings list with the detail line under it when the window
// opens; the user moves the sash.
constexpr int kFindingsHeight = 180;
const char* const kOpenFilter = "Файл отчета (*.xml;*.ef4)|*.xml;*.ef4|Все файлы (*.*)|*.*";
const char* const kSaveFilter = "Файл отчета (*.xml)|*.xml";
const char* const kPdfFilter = "Документ PDF (*.pdf)|*.pdf";

// The document's text in the dialect (empty when it cannot be written).
std::string DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type) {
    char* text = nullptr;
    int length = 0;
    std::string result;
    if (document.GetXML(type, text, length) == 0 && text) result.assign(text, size_t(length));
    Form4Document_Delete(text);
    return result;
}

// A value as the user would type it into a cell: without decimals when it
// is whole, else with as few as it takes (at most six).
std::string TypedValue(double value) {
    if (std::nearbyint(value) == value) return tarvik::numbers::AmountText(value, 0);
    for (int places = 1; places < 6; ++places) {
        std::string text = tarvik::numbers::AmountText(value, places);
        if (tarvik::numbers::ReadAmount(text) == value) return text;
    }
    return tarvik::numbers::AmountText(value, 6);
}

}  // namespace

// Marks the view busy for the life of a command.
class CTarvikView::BusyScope {
public:
    explicit BusyScope(CTarvikView& view) : view_(view) { ++view_.busy_; }
    ~BusyScope() { --view_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CTarvikView& view_;
};

CTarvikView::CTarvikView(wxWindow* parent, RQSettings& settings, RQReportPrinter& printer,
                         ReportShownHook reportShown, ReportStateHook reportState)
    : wxPanel(parent, wxID_ANY),
      settings_(settings),
      printer_(printer),
      reportShown_(std::move(reportShown)),
      reportState_(std::move(reportState)),
      recovery_(std::make_unique<RQRecoveryKeeper>()),
      recoveryTimer_(this) {
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_LIVE_UPDATE | wxSP_3DSASH);
    notebook_ = new wxNotebook(splitter_, wxID_ANY);
    findingsPane_ = new RQFindingsPane(splitter_, RQCommandId::FindingsList, [this](int row) {
        if (DeferredByPass([this, row] { ApplyExpected(row); })) return;
        if (IsBusy()) return wxBell();
        ApplyExpected(row);
    });
    findings_ = findingsPane_->List();
    // The area under the tabs keeps its height when the window grows.
    splitter_->SetSashGravity(1.0);
    splitter_->SetMinimumPaneSize(40);
    splitter_->SplitHorizontally(notebook_, findingsPane_, -kFindingsHeight);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter_, 1, wxEXPAND);
    SetSizer(sizer);
    findings_->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CTarvikView::OnFindingActivated, this);
    // Sent up from a page that was loaded again after it stopped answering.
    Bind(RQEVT_PAGE_RESTORED, &CTarvikView::OnPageRestored, this);
    MarkUnchanged();
    Bind(wxEVT_TIMER, &CTarvikView::OnRecoveryTimer, this, recoveryTimer_.GetId());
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
    size_t position = 0;
    for (int s = 0; s < slot; ++s)
        if (pages_[s]) ++position;
    notebook_->InsertPage(position, page, RQPageFactory::TabLabel(slot));
    page->Show();
    pages_[slot] = page;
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
    document.GetForm4Struct()->TitleList.PageCount = document.PrintPageCount();

    bool preloaded = false;
    if (RQPageView* title = pages_[SlotTitle]) {
        title->LoadFromDocument(document, false);
    } else if ((title = AddPage(SlotTitle, &preloaded))) {
        LoadNewTab(title, document, preloaded);
    }
    if (pages_[SlotTitle]) notebook_->SetSelection(FindTab(SlotTitle));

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
        bool saved = false;
        if (!RunOnPage(page, [&] { saved = page->SaveToDocument(read); }) || !saved) {
            if (!silentPage_) silentPage_ = page;
            return false;
        }
    }
    if (!pages_[SlotSKE]) {
        RQForm4* form = read.GetForm4Struct();
        form->SKECount = 0;
        form->AllocTableSKE();
    }
    *document.GetForm4Struct() = std::move(*read.GetForm4Struct());
    return true;
}

bool CTarvikView::ValidateAllPages(RQTarvikDocument& document) {
    silentPage_ = nullptr;
    bool passed = true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        RQPageView* page = pages_[slot];
        if (!page) {
            if (slot != SlotSKE) passed = false;
            continue;
        }
        bool valid = false;
        if (!RunOnPage(page, [&] { valid = page->ValidateCells(document); })) return false;
        if (!valid) passed = false;
    }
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
    // A page that does not answer stops the check: nothing is read or
    // marked, the user is told which page it was.
    auto notAnswering = [&] {
        document.GetErrorCells()->Clear();
        ShowFindings(document);
        if (!quiet) TellPageNotAnswering(RQCaption::Check);
        return RQCheckResult::PageNotAnswering;
    };
    if (ValidateAllPages(document)) {
        if (!SaveAllPages(document)) return notAnswering();
        document.CalculateReport();
        RecalculatePages(document);
        if (!document.CheckRequiredField())
            result = RQCheckResult::FieldsMissing;
        else
            result = document.CheckReportCalculate() ? RQCheckResult::Passed
                                                     : RQCheckResult::ControlErrors;
    } else if (silentPage_) {
        return notAnswering();
    }
    for (RQPageView* page : pages_)
        if (page) page->MarkFindings(document);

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
        if (!page->EnterCellText(cell, TypedValue(expected))) return false;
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

bool CTarvikView::DeferredByPass(std::function<void()> action) {
    if (!recoveryPass_) return false;
    // The pass runs the event loop while it reads the pages, and the user's
    // action arrived inside it: it runs once the pass has finished.
    CallAfter(std::move(action));
    return true;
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
    unchangedText_ = CollectReportText().value_or(std::string());
    recovery_->Discard();
    NoteModified(unchangedText_.empty());
}

bool CTarvikView::IsModified() {
    if (!HasReport()) return false;
    // A page that does not answer is no proof of "unchanged".
    std::optional<std::string> text = CollectReportText();
    const bool modified = !text || unchangedText_.empty() || *text != unchangedText_;
    NoteModified(modified);
    return modified;
}

void CTarvikView::NoteModified(bool modified) {
    shownModified_ = modified;
    NoteState();
}

void CTarvikView::NoteState() {
    const bool report = HasReport();
    if (report == notedReport_ && filePath_ == notedFile_ && shownModified_ == notedModified_)
        return;
    notedReport_ = report;
    notedFile_ = filePath_;
    notedModified_ = shownModified_;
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
        recovery_->Discard();
        return true;
    }
    return OnSaveReport();
}

bool CTarvikView::QuerySaveChanges() {
    return ActOnSaveAnswer(AskSaveChanges());
}

// ---------------------------------------------------------------------------
// Commands

bool CTarvikView::IsBusy() const {
    if (busy_ > 0) return true;
    for (RQPageView* page : pages_)
        if (page && page->IsBusy()) return true;
    return false;
}

RQFileChooser CTarvikView::Chooser() {
    return RQFileChooser(wxGetTopLevelParent(this), &settings_);
}

RQFileRequest CTarvikView::ReportFileRequest(const wxString& title, const wxString& filter) const {
    RQFileRequest request;
    request.title = title;
    request.filter = filter;
    request.folderKey = RQSettings::ReportFolder;
    // The report's own folder first.
    if (!filePath_.empty()) request.folder = wxFileName(filePath_).GetPath();
    return request;
}

void CTarvikView::ReportShown(bool shown) {
    if (reportShown_) reportShown_(shown);
    NoteState();
}

void CTarvikView::SetStatus(const wxString& text) {
    // The status line of whatever frame the view lives in.
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this))) frame->SetStatusText(text);
}

void CTarvikView::AfterCancelledDialog() {
    if (notebook_->GetPageCount() == 0) ReportShown(false);
}

void CTarvikView::OnOpenReport() {
    if (!QuerySaveChanges()) return;
    RQFileRequest request = ReportFileRequest(U8("Открыть"), U8(kOpenFilter));
    const wxString path = Chooser().Open(request);
    if (path.empty()) {
        AfterCancelledDialog();
        return;
    }
    OpenReportFile(path);
}

void CTarvikView::ShowLoadedReport(const RQTarvikDocument& loaded) {
    // The findings list on screen points into the document's findings.
    findingsPane_->ShowFindings(nullptr);
    ShowNotice(wxString());
    document_ = loaded;
    document_.CalculateReport();
    ShowPages(document_, true);
    ReportShown(true);
    ClearFindings();
}

bool CTarvikView::OpenReportFile(const wxString& path) {
    // A report open in another running program opens as a copy, if at all.
    RQReportLock lock;
    bool ownFile = true;
    if (!reportLock_.Covers(path.utf8_string()) &&
        lock.Take(recovery_->Folder(), path.utf8_string()) == RQReportLock::HeldElsewhere) {
        RQMessage box(this,
                      wxString::Format(U8("Отчет «%s» уже открыт в другой копии программы."),
                                       wxFileName(path).GetFullName()),
                      RQCaption::Load, wxOK | wxCANCEL | wxICON_EXCLAMATION);
        box.Labels(U8("Открыть копию"), U8("Отмена"))
            .Detail(U8("Копия открывается без своего файла: при сохранении "
                       "программа спросит новое имя, а файл, открытый в другой "
                       "программе, останется как есть."));
        if (box.Show() != wxID_OK) return false;
        ownFile = false;
    }
    BusyScope busy(*this);
    wxBusyCursor wait;
    // Loaded into a document of its own first: a file that does not load
    // leaves the report on screen as it was, also in the document.
    RQTarvikDocument loaded;
    if (loaded.LoadXML(RQTarvikDocument::XML_EXTENDED, path.utf8_str()) != 0) {
        const char* reason = loaded.GetValidateError();
        RQMessage::Show(this,
                        reason ? U8(reason) : U8("Не удалось загрузить отчет из файла ") + path,
                        RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    ShowLoadedReport(loaded);
    if (ownFile) {
        if (lock.Held())
            reportLock_ = std::move(lock);
        else if (!reportLock_.Covers(path.utf8_string()))
            reportLock_.Release();  // no lock to be had for this one
        TakeFile(path, RQFileStamp::Of(path.utf8_string()));
    } else {
        DropFile();
    }
    settings_.NoteReportFile(path);
    MarkUnchanged();
    // What the pages cannot show stays in the report unseen (payment
    // orders beyond the lines of their month); the user hears of it once.
    for (RQPageView* page : pages_) {
        std::string notice = page ? page->OpeningNotice() : std::string();
        if (!notice.empty())
            RQMessage::Show(this, U8(notice), RQCaption::Program, wxOK | wxICON_INFORMATION);
    }
    return true;
}

void CTarvikView::OnCreateReport() {
    // Asked first; "Не сохранять" is carried out only once the new report's
    // requisites are confirmed: a cancelled dialog leaves the report on
    // screen exactly as it was, also in the document, changed or not, its
    // recovery copy kept.
    const int answer = AskSaveChanges();
    if (answer == wxID_CANCEL || (answer == wxID_YES && !ActOnSaveAnswer(answer))) return;
    BusyScope busy(*this);
    // The new report starts empty.
    RQCreateForm4Dlg dialog(wxGetTopLevelParent(this), &settings_);
    if (dialog.ShowModal() != wxID_OK) {
        AfterCancelledDialog();
        return;
    }
    ShowNotice(wxString());
    document_.Clear();
    dialog.StoreRequisites(document_);
    document_.GetForm4Struct()->TitleList.CRE_DATE = tarvik::Clock::Now();
    // A first quarter's running totals add up from the start; a later
    // quarter's, with nothing carried, are typed by hand.
    StartRunningTotals(document_.GetForm4Struct());
    ShowPages(document_, true);
    ReportShown(true);
    ClearFindings();
    DropFile();
    MarkUnchanged();
}

bool CTarvikView::ChoosePreviousReport(RQTarvikDocument& previous, wxString& source) {
    if (HasReport()) {
        RQMessage box(this, U8("Создать отчет за следующий период на основе открытого отчета?"),
                      RQCaption::Program, wxYES_NO | wxCANCEL | wxICON_QUESTION);
        box.Labels(U8("На основе открытого"), U8("Выбрать файл…"), U8("Отмена"))
            .Detail(filePath_.empty()
                        ? U8("Открытый отчет еще не сохранен в файл.")
                        : wxString::Format(U8("Открыт отчет из файла «%s»."), filePath_));
        const int answer = box.Show();
        if (answer == wxID_CANCEL) return false;
        if (answer == wxID_YES) {
            // The report as the pages show it, totals as shown.
            WaitForPages();
            previous = document_;
            if (!SaveAllPages(previous)) {
                TellPageNotAnswering(RQCaption::Program);
                return false;
            }
            previous.CalculateReport();
            source.clear();
            return true;
        }
    }
    RQFileRequest request = ReportFileRequest(U8("Предыдущий отчет"), U8(kOpenFilter));
    const wxString path = Chooser().Open(request);
    if (path.empty()) return false;
    wxBusyCursor wait;
    if (previous.LoadXML(RQTarvikDocument::XML_EXTENDED, path.utf8_str()) != 0) {
        const char* reason = previous.GetValidateError();
        RQMessage::Show(this,
                        reason ? U8(reason) : U8("Не удалось загрузить отчет из файла ") + path,
                        RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    previous.CalculateReport();
    source = wxFileName(path).GetFullName();
    return true;
}

void CTarvikView::OnCreateNextReport() {
    if (!QuerySaveChanges()) return;
    BusyScope busy(*this);
    RQTarvikDocument previous;
    wxString source;
    if (!ChoosePreviousReport(previous, source)) {
        AfterCancelledDialog();
        return;
    }
    RQTarvikDocument next;
    std::vector<RQCarriedGroup> carried;
    const RQForm4TitleList& was = previous.GetForm4Struct()->TitleList;
    if (!MakeNextQuarterReport(*previous.GetForm4Struct(), *next.GetForm4Struct(), &carried)) {
        RQMessage::Show(this,
                        U8("Не удалось создать отчет за следующий период: в предыдущем отчете "
                           "неверно указан отчетный период."),
                        RQCaption::Program, wxOK | wxICON_EXCLAMATION,
                        wxString::Format("QUART_NUM %d, YEAR_NUM %d", was.QUART_NUM, was.YEAR_NUM));
        AfterCancelledDialog();
        return;
    }
    // "Содержание формы" for the new period, with what was carried.
    RQCreateForm4Dlg dialog(wxGetTopLevelParent(this), &settings_);
    dialog.LoadRequisites(next);
    if (dialog.ShowModal() != wxID_OK) {
        AfterCancelledDialog();
        return;
    }
    dialog.StoreRequisites(next);
    next.GetForm4Struct()->TitleList.CRE_DATE = tarvik::Clock::Now();
    {
        wxBusyCursor wait;
        ShowLoadedReport(next);
    }
    DropFile();
    MarkUnchanged();
    const RQForm4TitleList& made = document_.GetForm4Struct()->TitleList;
    SetStatus(wxString::Format(U8("Создан отчет %s на основе предыдущего"),
                               RQCarriedNotice::PeriodText(made.QUART_NUM, made.YEAR_NUM)));
    ShowNotice(RQCarriedNotice::Text(made, was, source, carried));
}

void CTarvikView::ShowNotice(const wxString& text) {
    if (text.empty()) {
        if (notice_ && notice_->IsShown()) notice_->Dismiss();
        return;
    }
    if (!notice_) {
        notice_ = new wxInfoBarGeneric(this);
        notice_->SetShowHideEffects(wxSHOW_EFFECT_NONE, wxSHOW_EFFECT_NONE);
        // Light, as a notice beside the form reads best: not the tooltip
        // colours of the toolkit's theme (dark in some).
        for (wxWindow* part : notice_->GetChildren()) {
            part->SetBackgroundColour(wxColour(0xdb, 0xe9, 0xf9));
            part->SetForegroundColour(*wxBLACK);
        }
        notice_->SetBackgroundColour(wxColour(0xdb, 0xe9, 0xf9));
        notice_->SetForegroundColour(*wxBLACK);
        GetSizer()->Insert(0, notice_, 0, wxEXPAND);
    }
    // Lines narrower than the bar's text (its icon and close button
    // aside), so that the bar grows in height instead.
    const int width = std::max(GetClientSize().x - FromDIP(240), FromDIP(300));
    wxString wrapped;
    for (wxString rest = text; !rest.empty();) {
        wxString line = rest;
        while (GetTextExtent(line).x > width && line.Find(' ', true) > 0)
            line = line.Left(size_t(line.Find(' ', true)));
        wrapped += (wrapped.empty() ? wxString() : wxString("\n")) + line;
        rest = rest.Mid(line.length()).Trim(false);
    }
    notice_->ShowMessage(wrapped, wxICON_INFORMATION);
}

void CTarvikView::OnEditRequisites() {
    BusyScope busy(*this);
    WaitForPages();
    if (!SaveAllPages(document_)) {
        TellPageNotAnswering(RQCaption::Requisites);
        return;
    }
    RQCreateForm4Dlg dialog(wxGetTopLevelParent(this), &settings_);
    dialog.LoadRequisites(document_);
    if (dialog.ShowModal() != wxID_OK) {
        AfterCancelledDialog();
        return;
    }
    dialog.StoreRequisites(document_);
    ShowPages(document_, false);
    ReportShown(true);
    // The title says at once whether the report now differs.
    WaitForPages();
    IsModified();
}

void CTarvikView::OnCheckReport() {
    RunCheck(false);
}

void CTarvikView::OnPrintReport() {
    BusyScope busy(*this);
    if (!CollectForPrint()) return;
    // Through the print service the main window registered.
    document_.PrintReport(false, true);
}

bool CTarvikView::CollectForPrint() {
    WaitForPages();
    {
        RQTarvikDocument pageCheck;
        const bool valid = ValidateAllPages(pageCheck);
        if (silentPage_) {
            TellPageNotAnswering(RQCaption::Print);
            return false;
        }
        if (!valid) {
            RQForm4ErrorCells* findings = document_.GetErrorCells();
            findings->Clear();
            const RQForm4ErrorCells* found = pageCheck.GetErrorCells();
            for (int i = 0; i < found->Size(); ++i) document_.AppendErrorCell(found->Get(i));
            ShowFindings(document_);
            int answer =
                RQMessage::Show(this,
                                U8("Обнаружены недопустимые значения в ячейках, которые могут "
                                   "внести неточности в печатную форму.\nПродолжить печать формы?"),
                                RQCaption::PrintWarning, wxYES_NO | wxICON_EXCLAMATION);
            if (answer != wxID_YES) return false;
        }
    }
    if (!SaveAllPages(document_)) {
        TellPageNotAnswering(RQCaption::Print);
        return false;
    }
    document_.CalculateReport();
    RecalculatePages(document_);
    return true;
}

// The preview shows the report as it was when the command ran; its own
// "Печать…" and "Сохранить в PDF…" print that same report, whatever the
// pages show meanwhile. One preview window, made on first use: closed, it
// only hides, and the next command shows the report in it anew (its web
// view already running).
void CTarvikView::OnPreviewReport() {
    if (!HasReport()) return;
    BusyScope busy(*this);
    if (!CollectForPrint()) return;
    auto shown = std::make_shared<RQTarvikDocument>(document_);
    const std::string html = tarvik::preview::PreviewHtml(*shown);
    if (html.empty()) {
        RQMessage::Show(this, U8("Не удалось загрузить шаблон печати"), RQCaption::Print,
                        wxOK | wxICON_EXCLAMATION);
        return;
    }
    previewed_ = std::move(shown);
    const wxString title =
        U8("Предварительный просмотр — ") +
        (filePath_.empty() ? U8("Новый отчет") : wxFileName(filePath_).GetFullName());
    if (!preview_) {
        auto* window = new RQDocumentWindow(wxGetTopLevelParent(this), title);
        window->SetHideOnClose(true);
        window->AddButton(U8("Печать…"), [this] {
            if (IsBusy()) return wxBell();
            BusyScope busy(*this);
            printer_.Print(*previewed_);
        });
        window->AddButton(U8("Сохранить в PDF…"), [this, window] {
            if (IsBusy()) return wxBell();
            BusyScope busy(*this);
            SavePdfFile(*previewed_, window);
        });
        preview_ = window;
    }
    preview_->SetTitle(title);
    preview_->ShowHtml(html);
    preview_->Show();
    preview_->Raise();
}

void CTarvikView::OnSavePdf() {
    if (!HasReport()) return;
    BusyScope busy(*this);
    WaitForPages();
    if (!SaveAllPages(document_)) {
        TellPageNotAnswering(RQCaption::Print);
        return;
    }
    document_.CalculateReport();
    RecalculatePages(document_);
    SavePdfFile(document_, wxGetTopLevelParent(this));
}

wxString CTarvikView::ChoosePdfPath(const wxString& name, wxWindow* parent) {
    RQFileRequest request;
    request.title = U8("Сохранить в PDF");
    request.filter = U8(kPdfFilter);
    request.folderKey = RQSettings::PdfFolder;
    if (!filePath_.empty()) request.folder = wxFileName(filePath_).GetPath();
    request.name = name;
    request.extension = "pdf";
    request.caption = RQCaption::Print;
    return RQFileChooser(parent, &settings_).Save(request);
}

void CTarvikView::SavePdfFile(const RQTarvikDocument& document, wxWindow* parent) {
    const RQForm4TitleList& title = document.GetForm4Struct()->TitleList;
    const wxString path = ChoosePdfPath(
        wxString::Format("%s_%d_%02d.pdf", U8(title.REG_NUM), title.YEAR_NUM, title.QUART_NUM),
        parent);
    if (path.empty()) return;
    std::string error;
    wxBusyCursor wait;
    if (printer_.SaveAsPdf(document, path.utf8_string(), &error)) return;
    RQMessage::Show(parent, U8(error), RQCaption::Print, wxOK | wxICON_EXCLAMATION,
                    U8(printer_.LastErrorDetail()));
}

// The protocol is of the report as the pages show it when the command runs;
// the findings list shows the same check.
void CTarvikView::OnShowProtocol() {
    if (!HasReport()) return;
    BusyScope busy(*this);
    RQTarvikDocument checked(document_);
    if (RunCheck(true) == RQCheckResult::PageNotAnswering || !SaveAllPages(checked)) {
        TellPageNotAnswering(RQCaption::Check);
        return;
    }
    std::string html;
    {
        wxBusyCursor wait;
        html = tarvik::protocol::ProtocolHtml(checked);
    }
    if (html.empty()) {
        RQMessage::Show(this, U8("Не удалось составить протокол проверки."), RQCaption::Check,
                        wxOK | wxICON_EXCLAMATION);
        return;
    }
    protocolHtml_ = std::move(html);
    protocolTitle_ = checked.GetForm4Struct()->TitleList;
    const wxString title =
        U8("Протокол проверки — ") +
        (filePath_.empty() ? U8("Новый отчет") : wxFileName(filePath_).GetFullName());
    if (!protocol_) {
        auto* window = new RQDocumentWindow(wxGetTopLevelParent(this), title);
        window->SetHideOnClose(true);
        window->AddButton(U8("Печать…"), [this] {
            if (IsBusy()) return wxBell();
            BusyScope busy(*this);
            printer_.PrintPage(protocolHtml_);
        });
        window->AddButton(U8("Сохранить в PDF…"), [this, window] {
            if (IsBusy()) return wxBell();
            BusyScope busy(*this);
            SaveProtocolPdf(window);
        });
        protocol_ = window;
    }
    protocol_->SetTitle(title);
    protocol_->ShowHtml(protocolHtml_);
    protocol_->Show();
    protocol_->Raise();
}

void CTarvikView::SaveProtocolPdf(wxWindow* parent) {
    const RQForm4TitleList& title = protocolTitle_;
    const wxString path =
        ChoosePdfPath(wxString::Format(U8("%s_%d_%02d_протокол.pdf"), U8(title.REG_NUM),
                                       title.YEAR_NUM, title.QUART_NUM),
                      parent);
    if (path.empty()) return;
    std::string error;
    if (printer_.SavePageAsPdf(protocolHtml_, path.utf8_string(), &error)) return;
    RQMessage::Show(parent, U8(error), RQCaption::Print, wxOK | wxICON_EXCLAMATION,
                    U8(printer_.LastErrorDetail()));
}

// The gate of required fields fails also for a field that is filled but
// wrong (a subordination code whose last digit is not 1, 2 or 3, one that is
// not five digits long): then the refusal names what is wrong instead of
// calling the fields empty.
wxString CTarvikView::RequiredFieldsText(const RQForm4ErrorCells& findings) {
    const wxString empty = U8("Невозможно сохранить файл, так как не заполнены обязательные поля.");
    wxString wrong;
    for (int i = 0; i < findings.Size(); ++i) {
        const RQErrorCellDescription* finding = findings.Get(i);
        if (!finding->MissingField) wrong += "\n" + U8(finding->Message);
    }
    if (wrong.empty()) return empty;
    return U8("Невозможно сохранить файл, так как обязательные поля заполнены неверно:") + wrong;
}

wxString CTarvikView::ProposedFileName(const RQForm4TitleList& title) {
    return wxString::Format("%s_%d_%02d.xml", U8(title.REG_NUM), title.YEAR_NUM, title.QUART_NUM);
}

bool CTarvikView::OnSaveReport() {
    return SaveReport(false);
}

bool CTarvikView::OnSaveReportAs() {
    return SaveReport(true);
}

bool CTarvikView::SaveReport(bool askName) {
    if (!HasReport()) return false;
    BusyScope busy(*this);
    switch (RunCheck(true)) {
        case RQCheckResult::PageNotAnswering:
            TellPageNotAnswering(RQCaption::Save);
            return false;
        case RQCheckResult::CellErrors:
            RQMessage::Show(
                this, U8("Невозможно сохранить отчет.\nВ отчете найдены ошибки ввода значений"),
                RQCaption::Save, wxOK | wxICON_EXCLAMATION);
            return false;
        case RQCheckResult::FieldsMissing:
            RQMessage::Show(this, RequiredFieldsText(*document_.GetErrorCells()), RQCaption::Save,
                            wxOK | wxICON_EXCLAMATION);
            return false;
        case RQCheckResult::ControlErrors:
            if (RQMessage::Show(
                    this,
                    U8("В отчете найдены ошибки форматно-логического контроля.\n\nВсе равно "
                       "продолжить сохранение отчета?"),
                    RQCaption::Save, wxYES_NO | wxICON_EXCLAMATION) != wxID_YES)
                return false;
            break;
        default:
            break;
    }
    wxString path;
    // A report with a file of its own goes back to it (a restored one is
    // offered its name first).
    if (!askName && !filePath_.empty() && restoredName_.empty()) {
        switch (ConfirmSaveTarget(filePath_)) {
            case RQFileChooser::Verdict::Cancel:
                return false;
            case RQFileChooser::Verdict::ChooseAnother:
                break;
            default:
                path = filePath_;
                break;
        }
    }
    if (path.empty()) {
        RQFileRequest request =
            ReportFileRequest(askName ? U8("Сохранить как") : U8("Сохранить"), U8(kSaveFilter));
        request.name = restoredName_.empty()
                           ? ProposedFileName(document_.GetForm4Struct()->TitleList)
                           : restoredName_;
        request.extension = "xml";
        request.caption = RQCaption::Save;
        path = Chooser().Save(request,
                              [this](const wxString& chosen) { return ConfirmSaveTarget(chosen); });
    }
    if (path.empty()) return false;
    int code = document_.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.utf8_str());
    if (code != 0) {
        RQMessage::Show(this, wxString::Format(U8("Не удалось сохранить отчет в файл «%s»."), path),
                        RQCaption::Save, wxOK | wxICON_ERROR, U8(TarvikStatusText(code)));
        return false;
    }
    if (!reportLock_.Covers(path.utf8_string()) &&
        reportLock_.Take(recovery_->Folder(), path.utf8_string()) != RQReportLock::Taken)
        reportLock_.Release();
    TakeFile(path, RQFileStamp::Of(path.utf8_string()));
    settings_.NoteReportFile(path);
    KeepNames(document_);
    MarkUnchanged();
    // Pages brought back just before or while the save waited for them
    // stay named.
    const wxString saved = U8("Отчет сохранен: ") + path;
    const bool restoredLately =
        std::chrono::steady_clock::now() - lastRestored_ <= std::chrono::seconds(5);
    SetStatus(restoredLately ? restoredNotice_ + " " + saved : saved);
    return true;
}

void CTarvikView::KeepNames(const RQTarvikDocument& document) {
    // A report read from its file has no names (the exchange file keeps
    // none): nothing kept then is forgotten.
    const RQForm4TitleList& title = document.GetForm4Struct()->TitleList;
    if (title.CFO.empty() && title.AUTHOR.empty()) return;
    settings_.KeepNames(title.REG_NUM, {title.CFO, title.AUTHOR});
}

RQFileChooser::Verdict CTarvikView::ConfirmSaveTarget(const wxString& path) {
    using Verdict = RQFileChooser::Verdict;
    const std::string target = path.utf8_string();
    const wxString name = wxFileName(path).GetFullName();
    if (!filePath_.empty() &&
        RQReportLock::RealPath(target) == RQReportLock::RealPath(filePath_.utf8_string())) {
        std::optional<RQFileStamp> now = RQFileStamp::Of(target);
        if (!now || !fileStamp_ || *now == *fileStamp_) return Verdict::Write;
        RQMessage box(this,
                      U8("Файл отчета изменен другой программой после открытия. Заменить его "
                         "вашей версией?"),
                      RQCaption::Save, wxYES_NO | wxCANCEL | wxICON_EXCLAMATION);
        box.Labels(U8("Заменить"), U8("Сохранить как…"), U8("Отмена"))
            .Detail(wxString::Format(U8("Файл «%s» изменился после того, как отчет был открыт "
                                        "или сохранен. Если заменить его, изменения другой "
                                        "программы пропадут."),
                                     path));
        switch (box.Show()) {
            case wxID_YES:
                return Verdict::Write;
            case wxID_NO:
                return Verdict::ChooseAnother;
            default:
                return Verdict::Cancel;
        }
    }
    if (reportLock_.HeldByOther(recovery_->Folder(), target)) {
        RQMessage::Show(
            this,
            wxString::Format(U8("Отчет «%s» открыт в другой копии программы.\nВыберите для "
                                "сохранения другой файл."),
                             name),
            RQCaption::Save, wxOK | wxICON_EXCLAMATION);
        return Verdict::ChooseAnother;
    }
    // Any other file: the chooser asks before replacing one that exists.
    return Verdict::AskIfExists;
}

void CTarvikView::TakeFile(const wxString& path, std::optional<RQFileStamp> stamp) {
    filePath_ = path;
    fileStamp_ = stamp;
    restoredName_.clear();
    NoteState();
}

void CTarvikView::DropFile() {
    reportLock_.Release();
    filePath_.clear();
    fileStamp_.reset();
    restoredName_.clear();
    NoteState();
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

void CTarvikView::KeepRecoveryCopy() {
    if (!HasReport() || IsBusy() || !PagesReady()) return;
    BusyScope busy(*this);
    // What the user does meanwhile waits for the pass, see DeferredByPass.
    recoveryPass_ = true;
    struct PassEnd {
        bool& flag;
        ~PassEnd() { flag = false; }
    } passEnd{recoveryPass_};
    auto start = std::chrono::steady_clock::now();
    RQTarvikDocument copy(document_);
    // A page that does not answer would put zeros over the copy kept last.
    if (!SaveAllPages(copy)) return;
    if (DocumentText(copy, RQTarvikDocument::XML_EXCHANGE) == unchangedText_) {
        recovery_->Discard();
        NoteModified(false);
    } else {
        NoteModified(true);
        const RQForm4TitleList& title = copy.GetForm4Struct()->TitleList;
        RQRecoveryInfo info;
        info.reportFile = filePath_.utf8_string();
        info.reportStamp = fileStamp_;
        info.regNum = title.REG_NUM;
        info.year = title.YEAR_NUM;
        info.quarter = title.QUART_NUM;
        info.changed = tarvik::Clock::Now();
        int error = recovery_->Keep(info, DocumentText(copy, RQTarvikDocument::XML_EXTENDED));
        // Said once, not at every pass.
        if (error != 0 && error != recoveryError_)
            SetStatus(U8("Не удалось записать копию отчета для восстановления: ") +
                      U8(TarvikStatusText(TarvikSystemStatus(error))));
        recoveryError_ = error;
    }
    lastRecoveryMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
    DropFile();
    if (!info.reportFile.empty()) {
        // Its own file again, unless another running program has it open.
        wxString file = U8(info.reportFile);
        if (reportLock_.Take(recovery_->Folder(), info.reportFile) != RQReportLock::HeldElsewhere)
            TakeFile(file, info.reportStamp);
        restoredName_ = wxFileName(file).GetFullName();
    }
    WaitForPages();
    // Changed until it is saved: closing asks.
    unchangedText_.clear();
    NoteModified(true);
    recovery_->Adopt(std::move(copy), std::move(text));
    return true;
}
