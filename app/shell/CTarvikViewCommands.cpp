// The commands of the tab view on a report as a whole: open, create, create
// from the previous report, requisites, check, print, preview, PDF, the
// check protocol and save. The pages, the findings, the changed state and
// the recovery copy are in CTarvikView.cpp.
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <memory>
#include <utility>

#include "CTarvikView.h"
#include "RQCarriedNotice.h"
#include "RQCheckProtocol.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQCreateForm4Dlg.h"
#include "RQCsvImport.h"
#include "RQFileChooser.h"
#include "RQFindingsPane.h"
#include "RQForm4Title.h"
#include "RQMessage.h"
#include "RQPageView.h"
#include "RQPrintPreview.h"
#include "RQRecoveryKeeper.h"
#include "RQReportPrinter.h"
#include "RQSavePdf.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "TarvikNextQuarter.h"

using RQText::U8;

namespace {

const char* const kOpenFilter = "Файл отчета (*.xml;*.ef4)|*.xml;*.ef4|Все файлы (*.*)|*.*";
const char* const kSaveFilter = "Файл отчета (*.xml)|*.xml";

// The title of a document window about the report of the file: "<what> —
// <file name>".
wxString WindowTitle(const char* what, const wxString& path) {
    return U8(what) + U8(" — ") +
           (path.empty() ? U8("Новый отчет") : wxFileName(path).GetFullName());
}

}  // namespace

RQFileChooser CTarvikView::Chooser() {
    return RQFileChooser(wxGetTopLevelParent(this), &settings_);
}

wxString CTarvikView::ReportFolder() const {
    return file_.Path().empty() ? wxString() : wxFileName(FilePath()).GetPath();
}

RQFileRequest CTarvikView::ReportFileRequest(const wxString& title, const wxString& filter) const {
    RQFileRequest request;
    request.title = title;
    request.filter = filter;
    request.folderKey = RQSettings::ReportFolder;
    request.folder = ReportFolder();  // the report's own folder first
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
    RQReportFile::Claim claim = file_.ClaimFile(path.utf8_string());
    if (claim.heldElsewhere) {
        RQMessage box(this,
                      wxString::Format(U8("Отчет «%s» уже открыт в другой копии программы."),
                                       wxFileName(path).GetFullName()),
                      RQCaption::Load, wxOK | wxCANCEL | wxICON_EXCLAMATION);
        box.Labels(U8("Открыть копию"), U8("Отмена"))
            .Detail(U8("Копия открывается без своего файла: при сохранении "
                       "программа спросит новое имя, а файл, открытый в другой "
                       "программе, останется как есть."));
        if (box.Show() != wxID_OK) return false;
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
    // The title names the file at once, while the pages are still made.
    if (claim.heldElsewhere)
        file_.DropFile();
    else
        file_.TakeOpened(path.utf8_string(), std::move(claim));
    NoteState();
    ShowLoadedReport(loaded);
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
    file_.DropFile();
    MarkUnchanged();
}

bool CTarvikView::ChoosePreviousReport(RQTarvikDocument& previous, wxString& source,
                                       const wxString& given) {
    if (given.empty() && HasReport()) {
        RQMessage box(this, U8("Создать отчет за следующий период на основе открытого отчета?"),
                      RQCaption::Program, wxYES_NO | wxCANCEL | wxICON_QUESTION);
        box.Labels(U8("На основе открытого"), U8("Выбрать файл…"), U8("Отмена"))
            .Detail(file_.Path().empty()
                        ? U8("Открытый отчет еще не сохранен в файл.")
                        : wxString::Format(U8("Открыт отчет из файла «%s»."), FilePath()));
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
    wxString path = given;
    if (path.empty()) {
        RQFileRequest request = ReportFileRequest(U8("Предыдущий отчет"), U8(kOpenFilter));
        path = Chooser().Open(request);
    }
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

void CTarvikView::OnCreateNextReport(const wxString& fromFile) {
    if (!QuerySaveChanges()) return;
    BusyScope busy(*this);
    RQTarvikDocument previous;
    wxString source;
    if (!ChoosePreviousReport(previous, source, fromFile)) {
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
    // A period whose year is still to come cannot be reported: refused at
    // once, not offered in "Содержание формы" to be refused there.
    const RQForm4TitleList& coming = next.GetForm4Struct()->TitleList;
    const int thisYear = tarvik::Clock::LocalNow().tm_year + 1900;
    if (coming.YEAR_NUM > thisYear) {
        RQMessage::Show(
            this,
            wxString::Format(U8("Отчет %s создать нельзя: отчетный год не может быть "
                                "позже текущего (%d)."),
                             RQCarriedNotice::PeriodText(coming.QUART_NUM, coming.YEAR_NUM),
                             thisYear),
            RQCaption::Program, wxOK | wxICON_EXCLAMATION);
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
    file_.DropFile();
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
        // Pages whose cells all pass are read into the report as they are
        // checked.
        RQTarvikDocument pageCheck;
        const bool valid = CheckAllPages(pageCheck, &document_);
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
            if (!SaveAllPages(document_)) {
                TellPageNotAnswering(RQCaption::Print);
                return false;
            }
        }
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
    std::optional<RQChangeListPage> changes = correction_->ChangeListPage(*shown->GetForm4Struct());
    const std::string html = tarvik::preview::PreviewHtml(*shown, changes ? &*changes : nullptr);
    if (html.empty()) {
        RQMessage::Show(this, U8("Не удалось загрузить шаблон печати"), RQCaption::Print,
                        wxOK | wxICON_EXCLAMATION);
        return;
    }
    previewed_ = std::move(shown);
    previewedChanges_ = std::move(changes);
    RQDocumentWindow::ShowPrintable(preview_, wxGetTopLevelParent(this),
                                    WindowTitle("Предварительный просмотр", FilePath()), html,
                                    WhenIdle([this](wxWindow&) { printer_.Print(*previewed_); }),
                                    WhenIdle([this](wxWindow& window) {
                                        SavePdfFile(*previewed_, &window, previewedChanges_);
                                    }));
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
    SavePdfFile(document_, wxGetTopLevelParent(this),
                correction_->ChangeListPage(*document_.GetForm4Struct()));
}

void CTarvikView::SavePdfFile(const RQTarvikDocument& document, wxWindow* parent,
                              const std::optional<RQChangeListPage>& changes) {
    const RQChangeListPage* added = nullptr;
    if (changes) {
        const std::optional<bool> wanted =
            RQCorrection::AskChangeListInPdf(parent, settings_, changes->changes.size());
        if (!wanted) return;
        if (*wanted) added = &*changes;
    }
    const RQForm4TitleList& title = document.GetForm4Struct()->TitleList;
    RQSavePdf(
        parent, settings_, printer_,
        wxString::Format("%s_%d_%02d.pdf", U8(title.REG_NUM), title.YEAR_NUM, title.QUART_NUM),
        ReportFolder(), [&](const std::string& path, std::string* error) {
            return printer_.SaveAsPdf(document, path, error, added);
        });
}

// The protocol is of the report as the pages show it when the command runs;
// the findings list shows the same check.
void CTarvikView::OnImportCsv() {
    if (!HasReport()) return;
    BusyScope busy(*this);
    RQCsvImportPages pages;
    if (FindTab(SlotTable6_1) >= 0) pages.table11 = pages_[SlotTable6_1];
    if (FindTab(SlotSKE) >= 0) pages.ske = pages_[SlotSKE];
    const int tab = notebook_->GetSelection();
    if (tab >= 0 && tab == FindTab(SlotSKE)) pages.active = RQImportTable::SKE;
    if (tab >= 0 && tab == FindTab(SlotTable6_1)) pages.active = RQImportTable::Table1_1;
    if (!pages.table11 && !pages.ske) {
        RQMessage::Show(this,
                        U8("В отчете нет таблицы 1.1 и таблицы СКЕ. Добавьте их в окне "
                           "«Содержание формы» (Изменить реквизиты формы)."),
                        RQCaption::Program, wxOK | wxICON_INFORMATION);
        return;
    }
    RQImportTable taken = RQImportTable::SKE;
    if (RQImportCsv(this, settings_, document_.GetForm4Struct()->TitleList.REG_NUM, pages, &taken))
        notebook_->SetSelection(FindTab(taken == RQImportTable::SKE ? SlotSKE : SlotTable6_1));
}

void CTarvikView::OnShowProtocol() {
    if (!HasReport()) return;
    BusyScope busy(*this);
    RQTarvikDocument checked(document_);
    const int checkedResult = RunCheck(true);
    if (checkedResult == RQCheckResult::Cancelled) return;
    if (checkedResult == RQCheckResult::PageNotAnswering || !SaveAllPages(checked)) {
        TellPageNotAnswering(RQCaption::Check);
        return;
    }
    std::string html;
    {
        wxBusyCursor wait;
        html = correction_->WithChangeList(tarvik::protocol::ProtocolHtml(checked));
    }
    if (html.empty()) {
        RQMessage::Show(this, U8("Не удалось составить протокол проверки."), RQCaption::Check,
                        wxOK | wxICON_EXCLAMATION);
        return;
    }
    protocolHtml_ = std::move(html);
    protocolTitle_ = checked.GetForm4Struct()->TitleList;
    RQDocumentWindow::ShowPrintable(
        protocol_, wxGetTopLevelParent(this), WindowTitle("Протокол проверки", FilePath()),
        protocolHtml_, WhenIdle([this](wxWindow&) { printer_.PrintPage(protocolHtml_); }),
        WhenIdle([this](wxWindow& window) { SaveProtocolPdf(&window); }));
}

RQDocumentWindow::Action CTarvikView::WhenIdle(RQDocumentWindow::Action action) {
    return [this, action = std::move(action)](wxWindow& window) {
        if (IsBusy()) return wxBell();
        BusyScope busy(*this);
        action(window);
    };
}

void CTarvikView::SaveProtocolPdf(wxWindow* parent) {
    const RQForm4TitleList& title = protocolTitle_;
    RQSavePdf(parent, settings_, printer_,
              wxString::Format(U8("%s_%d_%02d_протокол.pdf"), U8(title.REG_NUM), title.YEAR_NUM,
                               title.QUART_NUM),
              ReportFolder(), [&](const std::string& path, std::string* error) {
                  return printer_.SavePageAsPdf(protocolHtml_, path, error);
              });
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
        case RQCheckResult::Cancelled:
            return false;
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
    if (!askName && file_.SavesInPlace()) {
        switch (ConfirmSaveTarget(FilePath())) {
            case RQFileChooser::Verdict::Cancel:
                return false;
            case RQFileChooser::Verdict::ChooseAnother:
                break;
            default:
                path = FilePath();
                break;
        }
    }
    if (path.empty()) {
        RQFileRequest request =
            ReportFileRequest(askName ? U8("Сохранить как") : U8("Сохранить"), U8(kSaveFilter));
        request.name = U8(file_.ProposedName(document_.GetForm4Struct()->TitleList));
        if (!file_.IsRestored())
            correction_->PrepareSave(request, document_.GetForm4Struct()->TitleList);
        request.extension = "xml";
        request.caption = RQCaption::Save;
        path = Chooser().Save(request,
                              [this](const wxString& chosen) { return ConfirmSaveTarget(chosen); });
    }
    if (path.empty()) return false;
    // The document just checked is what the pages show: its text is written
    // and is the unchanged state, without reading the pages again.
    if (const int code = file_.Save(path.utf8_string(), document_); code != 0) {
        RQMessage::Show(this, wxString::Format(U8("Не удалось сохранить отчет в файл «%s»."), path),
                        RQCaption::Save, wxOK | wxICON_ERROR, U8(TarvikStatusText(code)));
        return false;
    }
    settings_.NoteReportFile(path);
    KeepNames(document_);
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
    if (std::optional<Verdict> verdict = correction_->ConfirmSaveOver(path)) return *verdict;
    switch (file_.CheckTarget(path.utf8_string())) {
        case RQReportFile::Target::OwnFile:
            return Verdict::Write;
        case RQReportFile::Target::ChangedOnDisk: {
            RQMessage box(this,
                          U8("Файл отчета изменен другой программой после открытия. Заменить его "
                             "вашей версией?"),
                          RQCaption::Save, wxYES_NO | wxCANCEL | wxICON_EXCLAMATION);
            box.Labels(U8("Заменить"), U8("Сохранить как…"), U8("Отмена"))
                .Detail(wxString::Format(U8("Файл «%s» изменился после того, как отчет был "
                                            "открыт или сохранен. Если заменить его, изменения "
                                            "другой программы пропадут."),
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
        case RQReportFile::Target::HeldElsewhere:
            RQMessage::Show(
                this,
                wxString::Format(U8("Отчет «%s» открыт в другой копии программы.\nВыберите для "
                                    "сохранения другой файл."),
                                 wxFileName(path).GetFullName()),
                RQCaption::Save, wxOK | wxICON_EXCLAMATION);
            return Verdict::ChooseAnother;
        case RQReportFile::Target::OtherFile:
            break;
    }
    // Any other file: the chooser asks before replacing one that exists.
    return Verdict::AskIfExists;
}
