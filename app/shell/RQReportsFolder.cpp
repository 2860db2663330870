/*
 * Lists the reports found in a folder tree in a window, keeps the list current and runs open,
 * check, PDF and create commands on the chosen lines. The constructor builds the controls and
 * defers WatchFolder. WatchFolder, WatchTree and WatchMore put a file-system monitor on each
 * subfolder a time slice at a time, and only then does Watched start the first background scan.
 * The scan's worker notifies through CallAfter, so TakeEntries merges its results into entries_
 * (keyed by path) on the UI thread, and ShowEntries rebuilds the model with the filter. Monitor
 * events restart the changed_ timer, which leads to Reread, and Reread never runs two scans at
 * once. Check and SavePdfs work synchronously on ChosenPaths behind a progress dialog.
 */
#include "RQReportsFolder.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "RQAccessible.h"
#include "RQMessage.h"
#include "TarvikCorrection.h"
#include "TarvikDocument.h"

namespace fs = tarvik::folder;

namespace {

// Every literal and path in this file is UTF-8 bytes, and FromUTF8 decodes them as such rather
// than in the current locale's encoding.
wxString U(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The ids start above wxID_HIGHEST so they cannot clash with stock ids; they are only compared
// with the result of GetPopupMenuSelectionFromUser.
enum MenuId { MenuOpen = wxID_HIGHEST + 1, MenuCheck, MenuPdf, MenuCorrection, MenuNext };

}  // namespace

// changed_ is given the frame as its owner, so its wxEVT_TIMER reaches the handler bound to its id
// below.
RQReportsFolder::RQReportsFolder(wxWindow* parent, const wxString& folder, OpenHook open,
                                 PdfHook pdf, std::string cacheFolder)
    : wxFrame(parent, wxID_ANY, U("Отчеты в папке — ") + folder, wxDefaultPosition,
              wxSize(1240, 700)),
      folder_(folder),
      open_(std::move(open)),
      pdf_(std::move(pdf)),
      cacheFolder_(std::move(cacheFolder)),
      changed_(this) {
    auto* panel = new wxPanel(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    auto* filterLabel = new wxStaticText(panel, wxID_ANY, U("Отбор:"));
    filter_ = new wxSearchCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, -1));
    filter_->SetDescriptiveText(U("организация, ИНН, рег. номер, год или состояние"));
    RQLinkLabel(filterLabel, filter_);
    bar->Add(filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bar->Add(filter_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(bar, 0, wxLEFT | wxRIGHT | wxTOP, 8);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    auto* openButton = new wxButton(panel, wxID_ANY, U("Открыть"));
    auto* checkButton = new wxButton(panel, wxID_ANY, U("Проверить"));
    auto* pdfButton = new wxButton(panel, wxID_ANY, U("Сохранить в PDF…"));
    correctionButton_ = new wxButton(panel, wxID_ANY, U("Создать уточненный расчет…"));
    nextButton_ = new wxButton(panel, wxID_ANY, U("Создать отчет за следующий период"));
    for (wxButton* button : {openButton, checkButton, pdfButton, correctionButton_, nextButton_})
        actions->Add(button, 0, wxRIGHT, 4);
    // Without a PDF hook the button stays disabled; SavePdfs still checks pdf_ itself, because the
    // context menu reaches it too.
    pdfButton->Enable(bool(pdf_));
    correctionButton_->Disable();  // until the main window gives its commands
    nextButton_->Disable();
    top->Add(actions, 0, wxALL, 8);

    // wxDV_MULTIPLE lets several lines be chosen: ChosenPaths gathers all of them, while
    // ChosenEntry picks a single one.
    list_ = new wxDataViewCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_MULTIPLE);
    model_ = new RQFolderModel;
    list_->AssociateModel(model_.get());
    // Each column is inert text that can be resized and sorted; index is the model column it
    // shows.
    const auto column = [this](const char* title, unsigned index, int width) {
        list_->AppendTextColumn(U(title), index, wxDATAVIEW_CELL_INERT, width, wxALIGN_LEFT,
                                wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_SORTABLE);
    };
    column("Организация, период", RQFolderModel::ColWhat, 320);
    column("Рег. номер", RQFolderModel::ColRegNum, 110);
    column("ИНН", RQFolderModel::ColInn, 120);
    column("Корр.", RQFolderModel::ColCorrection, 50);
    column("Состояние", RQFolderModel::ColState, 220);
    column("Дата файла", RQFolderModel::ColDate, 120);
    column("Файл", RQFolderModel::ColFile, 260);
    top->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* foot = new wxBoxSizer(wxHORIZONTAL);
    status_ = new wxStaticText(panel, wxID_ANY, wxString());
    cancel_ = new wxButton(panel, wxID_ANY, U("Отмена"));
    foot->Add(status_, 1, wxALIGN_CENTER_VERTICAL);
    foot->Add(cancel_, 0);
    top->Add(foot, 0, wxEXPAND | wxALL, 8);
    panel->SetSizer(top);

    // A burst of keys makes the list once, after the last.
    filter_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { typed_.StartOnce(kTypingPauseMs); });
    // All three timers send wxEVT_TIMER to the frame, so each Bind is limited to its own timer's
    // id; without the id, every tick would run every handler.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ShowEntries(); }, typed_.GetId());
    list_->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &RQReportsFolder::OnActivated, this);
    list_->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &RQReportsFolder::OnContextMenu, this);
    openButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenChosen(); });
    checkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheck(); });
    pdfButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSavePdfs(); });
    correctionButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CreateFromChosen(true); });
    nextButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CreateFromChosen(false); });
    // Cancel acts only while a scan runs; scanCancelled_ then stops TakeEntries from dropping
    // entries that the cancelled scan never reached.
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!scan_) return;
        scan_->Cancel();
        scanCancelled_ = true;
    });
    // changed_ is restarted by each monitor event, so a burst of changes ends in one Reread.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { Reread(); }, changed_.GetId());
    Bind(wxEVT_FSWATCHER, &RQReportsFolder::OnFolderChanged, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { WatchMore(); }, watchMore_.GetId());

    // The monitor first, then the folder read: nothing changed meanwhile
    // goes unseen. Both after the window has shown: the monitor hooks into
    // the running event loop, which a window made at start-up comes before.
    status_->SetLabel(U("Чтение папки…"));
    CallAfter(&RQReportsFolder::WatchFolder);
    filter_->SetFocus();
}

RQReportsFolder::~RQReportsFolder() {
    // The workers end before the window: none calls back into it.
    scan_.reset();
}

// Retries through CallAfter until an event loop is active. When even the top folder cannot be
// watched, the monitor is dropped and the folder is read once with no following. With no walk
// queued, the scan starts at once; otherwise WatchMore starts it after the last slice.
void RQReportsFolder::WatchFolder() {
    if (!wxEventLoopBase::GetActive()) {
        CallAfter(&RQReportsFolder::WatchFolder);
        return;
    }
    watcher_ = std::make_unique<wxFileSystemWatcher>();
    watcher_->SetOwner(this);
    if (!WatchTree(folder_))
        watcher_.reset();  // the list still follows the program's own saves and "Проверить"
    if (walks_.empty()) Watched();
}

// The first call starts the initial scan. Later calls come when the walk of a newly created or
// moved-in folder ends, and they reread so the files in that folder are listed.
void RQReportsFolder::Watched() {
    if (scanStarted_)
        Reread();
    else
        StartScan();
}

namespace {
// Any of these kinds of change starts the changed_ timer in OnFolderChanged.
constexpr int kWatchEvents = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME |
                             wxFSW_EVENT_MODIFY | wxFSW_EVENT_ATTRIB;
}

// Returns false only when top itself cannot be watched. If its directory iterator fails, top stays
// watched and only its subfolders go unwatched, yet true is still returned.
bool RQReportsFolder::WatchTree(const wxString& top) {
    // Each folder on its own, the tree walked a slice at a time (WatchMore):
    // a walk by the monitor itself would look at every file of a large
    // tree at once on the UI thread. No link to a folder is followed, so no
    // loop of links is walked around.
    wxLogNull quiet;  // a folder that cannot be followed is only not followed
    if (!watcher_->Add(wxFileName::DirName(top), kWatchEvents)) return false;
    std::error_code error;
    // skip_permission_denied skips unreadable subfolders instead of ending the walk with an error.
    // Without follow_directory_symlink, the iterator does not descend through links.
    std::filesystem::recursive_directory_iterator walk(
        std::filesystem::path(top.utf8_string()),
        std::filesystem::directory_options::skip_permission_denied, error);
    if (!error) walks_.push_back(std::move(walk));
    // A running timer means WatchMore is already due, and it will take the new walk from walks_ as
    // well.
    if (!walks_.empty() && !watchMore_.IsRunning()) watchMore_.StartOnce(1);
    return true;
}

// Walks the queued trees front first for at most kWatchSliceMs, then yields through a 1 ms timer
// so UI events run between slices. If the monitor is gone, the pending walks are dropped and the
// list is read anyway.
void RQReportsFolder::WatchMore() {
    if (!watcher_) {
        walks_.clear();
        Watched();
        return;
    }
    wxLogNull quiet;
    const std::filesystem::recursive_directory_iterator end;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWatchSliceMs);
    while (!walks_.empty() && std::chrono::steady_clock::now() < until) {
        auto& walk = walks_.front();
        std::error_code error;
        if (walk != end) {
            // directory_entry::is_directory follows links, so a link to a folder also reports as a
            // directory; the is_symlink test keeps such links unwatched.
            if (walk->is_directory(error) && !walk->is_symlink(error))
                watcher_->Add(wxFileName::DirName(U(walk->path().string())), kWatchEvents);
            // The error_code overload does not throw; an error ends this walk, and the subfolders
            // it had not reached stay unwatched.
            walk.increment(error);
        }
        if (error || walk == end) walks_.pop_front();
    }
    if (!walks_.empty())
        watchMore_.StartOnce(1);
    else
        Watched();
}

// Error events are ignored and do not lead to a reread. For a rename, the new path is the one that
// may be a new folder to follow.
void RQReportsFolder::OnFolderChanged(wxFileSystemWatcherEvent& event) {
    if (event.IsError()) return;
    // A folder made in the folder (or moved into it) is followed too.
    const int change = event.GetChangeType();
    const wxString path =
        (change == wxFSW_EVENT_RENAME ? event.GetNewPath() : event.GetPath()).GetFullPath();
    if (watcher_ && (change == wxFSW_EVENT_CREATE || change == wxFSW_EVENT_RENAME) &&
        wxDirExists(path))
        WatchTree(path);
    // Each event pushes the reread back: 50 events 10 ms apart give one Reread 200 ms after the
    // last of them.
    changed_.StartOnce(200);
}

// Requests made during a scan collapse into one flag, and TakeEntries starts a single new scan
// when the running one finishes.
void RQReportsFolder::Reread() {
    if (scan_) {
        rereadAfterScan_ = true;
        return;
    }
    StartScan();
}

// seen_ is cleared so that, at the end, TakeEntries can tell which known files this scan found
// again. The notify callback runs on the worker, so it only queues TakeEntries for the UI thread.
void RQReportsFolder::StartScan() {
    fs::FolderScan::Options options;
    options.folder = folder_.utf8_string();
    options.cacheFolder = cacheFolder_;
    options.giveWay = true;
    // From a worker: the window takes what is ready on the UI thread.
    options.notify = [this] { CallAfter(&RQReportsFolder::TakeEntries); };
    scan_ = std::make_unique<fs::FolderScan>(std::move(options));
    seen_.clear();
    scanCancelled_ = false;
    scanStarted_ = true;
    status_->SetLabel(U("Чтение папки…"));
    cancel_->Enable();
    scan_->Start();
}

void RQReportsFolder::TakeEntries() {
    // A call queued before the scan was reset, or before the window started a new one, finds
    // nothing to take.
    if (!scan_) return;
    // The counts first: a scan seen finished has every entry in the queue,
    // while one that finishes after the queue was taken may have put more.
    const fs::FolderScan::Progress progress = scan_->GetProgress();
    std::vector<fs::ReportEntry> taken = scan_->Take();
    // regroup_ tells ShowEntries to hand the model the whole set again; without it, ShowEntries
    // only filters anew.
    if (!taken.empty()) regroup_ = true;
    for (fs::ReportEntry& entry : taken) {
        seen_.insert(entry.path);
        std::string path = entry.path;
        // A file read again replaces its earlier entry under the same path.
        entries_[std::move(path)] = std::make_shared<const fs::ReportEntry>(std::move(entry));
    }
    if (progress.finished) {
        // Files gone from the folder go from the list (not those a
        // cancelled scan did not come to).
        for (auto it = entries_.begin(); it != entries_.end();)
            if (seen_.count(it->first) || !progress.listed || scanCancelled_) {
                ++it;
            } else {
                it = entries_.erase(it);
                regroup_ = true;
            }
        // The problems are taken before the scan is destroyed; the status shows only the first
        // folder that could not be read.
        const std::vector<std::string> problems = scan_->Problems();
        scan_.reset();
        cancel_->Disable();
        wxString status = wxString::Format(U("Отчетов: %zu."), entries_.size());
        if (!problems.empty()) status += U(" Не прочитаны папки: ") + U(problems.front());
        status_->SetLabel(status);
        if (rereadAfterScan_) {
            rereadAfterScan_ = false;
            // StartScan clears seen_ and scanCancelled_ for the new pass.
            StartScan();
        }
    } else {
        // Files read plus files taken from the cache, out of all found: 120 read and 300 cached of
        // 900 found show "Прочитано 420 из 900…".
        status_->SetLabel(wxString::Format(U("Прочитано %zu из %zu…"),
                                           progress.read + progress.fromCache, progress.found));
    }
    // While the folder is read the list follows now and then, not at every
    // batch: making it is the window's longest step.
    const auto now = std::chrono::steady_clock::now();
    if (progress.finished ||
        (!taken.empty() && now - lastShown_ > std::chrono::milliseconds(kShowEveryMs))) {
        ShowEntries();
        // The time is taken after ShowEntries, so the time spent building the list does not count
        // toward the next interval.
        lastShown_ = std::chrono::steady_clock::now();
    }
}

// Model items do not survive a rebuild, so the chosen lines and the cursor are remembered by path
// and looked up again afterwards.
void RQReportsFolder::ShowEntries() {
    // The lines chosen and the one with the cursor stay chosen when they
    // are still shown.
    wxDataViewItemArray chosen;
    list_->GetSelections(chosen);
    std::vector<std::string> chosenPaths;
    for (const wxDataViewItem& item : chosen)
        if (const fs::ReportEntry* entry = model_->Entry(item)) chosenPaths.push_back(entry->path);
    const fs::ReportEntry* current = model_->Entry(list_->GetCurrentItem());
    const std::string currentPath = current ? current->path : std::string();

    if (regroup_) {
        std::vector<RQFolderModel::Report> all;
        all.reserve(entries_.size());
        for (const auto& [path, entry] : entries_) all.push_back(entry);
        model_->SetReports(std::move(all));
        regroup_ = false;
    }
    // Freeze and Thaw keep the control from repainting during the rebuild, the expanding and the
    // selection changes.
    list_->Freeze();
    model_->Rebuild(filter_->GetValue().Strip(wxString::both));
    // Every top-level line is expanded after each rebuild, so the lines below them are visible.
    for (const wxDataViewItem& line : model_->TopLines()) list_->Expand(line);
    chosen.clear();
    for (const std::string& path : chosenPaths)
        if (const wxDataViewItem item = model_->ItemOf(path); item.IsOk()) chosen.push_back(item);
    if (!chosen.empty()) list_->SetSelections(chosen);
    if (const wxDataViewItem item = model_->ItemOf(currentPath); item.IsOk()) {
        list_->SetCurrentItem(item);
        list_->EnsureVisible(item);
    }
    list_->Thaw();
}

// The count the model gives after its last Rebuild, so it follows the filter.
std::size_t RQReportsFolder::ReportLinesShown() const {
    return model_->ReportLines();
}

// The main window supplies these after construction; an empty hook leaves its button disabled.
void RQReportsFolder::SetCreateHooks(OpenHook correction, OpenHook nextPeriod) {
    correction_ = std::move(correction);
    nextPeriod_ = std::move(nextPeriod);
    correctionButton_->Enable(bool(correction_));
    nextButton_->Enable(bool(nextPeriod_));
}

// The cursor line wins when it is selected and is a report; otherwise the first selected report
// line is used. The result is null when only non-report lines or nothing is chosen.
const fs::ReportEntry* RQReportsFolder::ChosenEntry() const {
    if (const fs::ReportEntry* entry = model_->Entry(list_->GetCurrentItem());
        entry && list_->IsSelected(list_->GetCurrentItem()))
        return entry;
    wxDataViewItemArray chosen;
    list_->GetSelections(chosen);
    for (const wxDataViewItem& item : chosen)
        if (const fs::ReportEntry* entry = model_->Entry(item)) return entry;
    return nullptr;
}

void RQReportsFolder::OpenChosen() {
    if (const fs::ReportEntry* entry = ChosenEntry()) open_(U(entry->path));
}

// Opens the activated line itself rather than the selection; a line that is not a report does
// nothing.
void RQReportsFolder::OnActivated(wxDataViewEvent& event) {
    if (const fs::ReportEntry* entry = model_->Entry(event.GetItem())) open_(U(entry->path));
}

void RQReportsFolder::CreateFromChosen(bool correction) {
    const OpenHook& create = correction ? correction_ : nextPeriod_;
    if (!create) return;
    const fs::ReportEntry* entry = ChosenEntry();
    if (!entry) {
        RQMessage::Show(this, U("Выберите в списке строку отчета."), RQCaption::Program,
                        wxOK | wxICON_INFORMATION);
        return;
    }
    // The hook is not called for an unreadable file; the message names the file and the scan's
    // reason.
    if (!entry->readable) {
        RQMessage::Show(
            this,
            wxString::Format(U("Отчет не создан: файл «%s» не читается: %s"),
                             wxFileName(U(entry->path)).GetFullName(), U(entry->reason)),
            RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        return;
    }
    // The hook may bring the main window forward and the folder read anew:
    // the path is taken before.
    const wxString path = U(entry->path);
    create(path);
}

// Right-clicking an unselected line makes it the only selection, so the menu acts on that line.
// Right-clicking a selected line keeps the whole selection. "Проверить" is always enabled, because
// with nothing chosen it covers every known report.
void RQReportsFolder::OnContextMenu(wxDataViewEvent& event) {
    if (event.GetItem().IsOk() && !list_->IsSelected(event.GetItem())) {
        list_->UnselectAll();
        list_->Select(event.GetItem());
    }
    list_->SetCurrentItem(event.GetItem());
    const bool report = model_->Entry(event.GetItem()) != nullptr;
    wxMenu menu;
    menu.Append(MenuOpen, U("Открыть"))->Enable(report);
    menu.Append(MenuCheck, U("Проверить"));
    menu.Append(MenuPdf, U("Сохранить в PDF…"))->Enable(bool(pdf_));
    menu.AppendSeparator();
    menu.Append(MenuCorrection, U("Создать уточненный расчет…"))
        ->Enable(report && bool(correction_));
    menu.Append(MenuNext, U("Создать отчет за следующий период"))
        ->Enable(report && bool(nextPeriod_));
    switch (list_->GetPopupMenuSelectionFromUser(menu)) {
        case MenuOpen:
            OpenChosen();
            break;
        case MenuCheck:
            OnCheck();
            break;
        case MenuPdf:
            OnSavePdfs();
            break;
        case MenuCorrection:
            CreateFromChosen(true);
            break;
        case MenuNext:
            CreateFromChosen(false);
            break;
        default:
            break;
    }
}

// Each chosen line adds its paths through CollectPaths. When that yields none, every known entry
// is taken, including those the filter hides. Sorting and unique keep a path added twice only
// once.
std::vector<std::string> RQReportsFolder::ChosenPaths() const {
    wxDataViewItemArray chosen;
    list_->GetSelections(chosen);
    std::vector<std::string> paths;
    for (const wxDataViewItem& item : chosen) model_->CollectPaths(item, paths);
    if (paths.empty())
        for (const auto& [path, entry] : entries_) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::vector<std::string> RQReportsFolder::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : entries_) paths.push_back(path);
    return paths;
}

// The directory dialog starts in the watched folder, and the summary appears as information even
// when files were skipped.
void RQReportsFolder::OnSavePdfs() {
    wxDirDialog dialog(this, U("Папка для файлов PDF"), folder_);
    if (dialog.ShowModal() != wxID_OK) return;
    RQMessage::Show(this, SavePdfs(dialog.GetPath()), RQCaption::Print, wxOK | wxICON_INFORMATION);
}

// "Сохранить" asks for a folder, and cancelling that dialog cancels the whole check. "Не
// сохранять" checks with an empty protocol folder, so no protocols are written.
void RQReportsFolder::OnCheck() {
    wxString protocols;
    RQMessage ask(this, U("Сохранить протоколы проверки в папку?"), RQCaption::Check,
                  wxYES_NO | wxCANCEL | wxICON_QUESTION);
    ask.Labels(U("Сохранить"), U("Не сохранять"), U("Отмена"));
    const int answer = ask.Show();
    if (answer == wxID_CANCEL) return;
    if (answer == wxID_YES) {
        wxDirDialog dialog(this, U("Папка для протоколов проверки"), folder_);
        if (dialog.ShowModal() != wxID_OK) return;
        protocols = dialog.GetPath();
    }
    RQMessage::Show(this, Check(protocols), RQCaption::Check, wxOK | wxICON_INFORMATION);
}

// Each report is read, recalculated and passed to the PDF hook under the name ReportFileName
// gives, saved in pdfFolder.
wxString RQReportsFolder::SavePdfs(const wxString& pdfFolder) {
    const std::vector<std::string> paths = ChosenPaths();
    wxProgressDialog progress(U("Сохранить в PDF"), U("Печатные формы в PDF…"), int(paths.size()),
                              this, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    std::size_t written = 0;
    std::vector<wxString> skipped;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const wxString file = wxFileName(U(paths[i])).GetFullName();
        // Update returns false once the user aborts; the loop stops, and the summary counts only
        // the files done so far.
        if (!progress.Update(int(i), file)) break;
        RQTarvikDocument report;
        if (report.ReadXML(RQTarvikDocument::XML_EXCHANGE, paths[i].c_str()) != 0) {
            const char* reason = report.GetValidateError();
            skipped.push_back(file + ": " + U(reason ? reason : "не читается"));
            continue;
        }
        report.CalculateReport();
        std::string name = ReportFileName(report.GetForm4Struct()->TitleList);
        // The last four characters are taken as the extension: "name.xml" becomes "name.pdf".
        name.replace(name.size() - 4, 4, ".pdf");
        std::string error;
        // Without a hook, the file is counted as skipped with an empty reason.
        if (pdf_ &&
            pdf_(report, wxFileName(pdfFolder, U(name)).GetFullPath().utf8_string(), &error))
            ++written;
        else
            skipped.push_back(file + ": " + U(error));
    }
    wxString summary =
        wxString::Format(U("Файлов PDF записано: %zu в папке %s."), written, pdfFolder);
    if (!skipped.empty()) {
        summary += wxString::Format(U("\nПропущено (%zu):"), skipped.size());
        // At most ten skipped files are listed, while the count gives the total.
        for (std::size_t i = 0; i < skipped.size() && i < 10; ++i) summary += "\n" + skipped[i];
    }
    return summary;
}

// Each path is read again through ReadReport, its entry is refreshed, and when a protocol folder
// is given, a check protocol is written for each readable report.
wxString RQReportsFolder::Check(const wxString& protocolFolder) {
    const std::vector<std::string> paths = ChosenPaths();
    wxProgressDialog progress(U("Проверить"), U("Проверка отчетов…"), int(paths.size()), this,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    std::size_t checked = 0, saved = 0;
    std::vector<wxString> skipped;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!progress.Update(int(i), wxFileName(U(paths[i])).GetFullName())) break;
        std::optional<fs::ReportEntry> entry = fs::ReadReport(paths[i]);
        // No entry means the file is gone, so it leaves the list instead of being counted.
        if (!entry) {
            entries_.erase(paths[i]);
            regroup_ = true;
            continue;
        }
        ++checked;
        if (!entry->readable)
            skipped.push_back(wxFileName(U(paths[i])).GetFullName() + ": " + U(entry->reason));
        else if (!protocolFolder.empty()) {
            RQTarvikDocument document;
            char* text = nullptr;
            int length = 0, status = 0;
            // A protocol is written only when both the read and the protocol call return 0 and
            // give text; length is its size in bytes.
            if (document.ReadXML(RQTarvikDocument::XML_EXCHANGE, paths[i].c_str()) == 0 &&
                document.CreateCheckProtocol(text, length, status) == 0 && text) {
                const wxString name = wxFileName(U(paths[i])).GetName() + U("_протокол.html");
                // The file is named after the report's file stem, and std::ofstream truncates any
                // file of that name already in the folder.
                std::ofstream out(wxFileName(protocolFolder, name).GetFullPath().utf8_string(),
                                  std::ios::binary);
                out.write(text, length);
                // Only a flush that succeeds counts as saved; the buffer is released through
                // Form4Document_Delete whether the write worked or not.
                if (out.flush()) ++saved;
                Form4Document_Delete(text);
            }
        }
        entries_[paths[i]] = std::make_shared<const fs::ReportEntry>(std::move(*entry));
    }
    // The list is rebuilt at once, even after an abort, so new states show without waiting for the
    // monitor.
    regroup_ = true;
    ShowEntries();
    wxString summary = wxString::Format(U("Проверено отчетов: %zu."), checked);
    if (!protocolFolder.empty())
        summary +=
            wxString::Format(U(" Протоколов сохранено: %zu в папке %s."), saved, protocolFolder);
    if (!skipped.empty()) {
        summary += wxString::Format(U("\nНе читаются (%zu):"), skipped.size());
        for (std::size_t i = 0; i < skipped.size() && i < 10; ++i) summary += "\n" + skipped[i];
    }
    return summary;
}
