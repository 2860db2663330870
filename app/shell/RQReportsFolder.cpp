#include "RQReportsFolder.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/treelist.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "RQAccessible.h"
#include "RQMessage.h"
#include "TarvikCorrection.h"
#include "TarvikDocument.h"

namespace fs = tarvik::folder;

namespace {

wxString U(const std::string& text) {
    return wxString::FromUTF8(text);
}

enum Column { ColWhat, ColRegNum, ColInn, ColCorrection, ColState, ColDate, ColFile };

// The path of a report line, kept as the item's data.
class PathData : public wxClientData {
public:
    explicit PathData(std::string path) : path(std::move(path)) {}
    std::string path;
};

wxString FileDate(const fs::ReportEntry& entry) {
    const time_t seconds = time_t(entry.stamp.mtimeNs / 1000000000);
    return seconds > 0 ? wxDateTime(seconds).Format("%d.%m.%Y %H:%M") : wxString();
}

// Lower case for the filter, Cyrillic included.
wxString Folded(const wxString& text) {
    return text.Lower();
}

}  // namespace

RQReportsFolder::RQReportsFolder(wxWindow* parent, const wxString& folder, OpenHook open,
                                 PdfHook pdf, std::string cacheFolder)
    : wxFrame(parent, wxID_ANY, U("Отчеты в папке — ") + folder, wxDefaultPosition,
              wxSize(1000, 640)),
      folder_(folder),
      open_(std::move(open)),
      pdf_(std::move(pdf)),
      cacheFolder_(std::move(cacheFolder)),
      changed_(this) {
    auto* panel = new wxPanel(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    auto* filterLabel = new wxStaticText(panel, wxID_ANY, U("Отбор:"));
    filter_ = new wxSearchCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1));
    filter_->SetDescriptiveText(U("организация, ИНН, рег. номер, год или состояние"));
    RQLinkLabel(filterLabel, filter_);
    bar->Add(filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bar->Add(filter_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    auto* openButton = new wxButton(panel, wxID_ANY, U("Открыть"));
    auto* checkButton = new wxButton(panel, wxID_ANY, U("Проверить"));
    bar->Add(openButton, 0, wxRIGHT, 4);
    bar->Add(checkButton, 0, wxRIGHT, 4);
    auto* pdfButton = new wxButton(panel, wxID_ANY, U("Сохранить в PDF…"));
    bar->Add(pdfButton, 0, wxRIGHT, 4);
    pdfButton->Enable(bool(pdf_));
    pdfButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog dialog(this, U("Папка для файлов PDF"), folder_);
        if (dialog.ShowModal() != wxID_OK) return;
        RQMessage::Show(this, SavePdfs(dialog.GetPath()), RQCaption::Print,
                        wxOK | wxICON_INFORMATION);
    });
    top->Add(bar, 0, wxALL, 8);

    list_ = new wxTreeListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTL_MULTIPLE | wxTL_DEFAULT_STYLE);
    list_->AppendColumn(U("Организация, период"), 320, wxALIGN_LEFT,
                        wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("Рег. номер"), 110, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("ИНН"), 120, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("Корр."), 50, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("Состояние"), 220, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("Дата файла"), 120, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    list_->AppendColumn(U("Файл"), 260, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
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
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ShowEntries(); }, typed_.GetId());
    list_->Bind(wxEVT_TREELIST_ITEM_ACTIVATED, &RQReportsFolder::OnActivated, this);
    openButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenChosen(); });
    checkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheck(); });
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (scan_) scan_->Cancel();
    });
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { Reread(); }, changed_.GetId());
    Bind(wxEVT_FSWATCHER, &RQReportsFolder::OnFolderChanged, this);

    WatchFolder();
    StartScan();
    filter_->SetFocus();
}

RQReportsFolder::~RQReportsFolder() {
    // The workers end before the window: none calls back into it.
    scan_.reset();
}

void RQReportsFolder::WatchFolder() {
    // The monitor hooks into the running event loop: a window made at
    // start-up, before the loop runs, starts it once the loop does.
    if (!wxEventLoopBase::GetActive()) {
        CallAfter(&RQReportsFolder::WatchFolder);
        return;
    }
    watcher_ = std::make_unique<wxFileSystemWatcher>();
    watcher_->SetOwner(this);
    wxFileName dir = wxFileName::DirName(folder_);
    if (!watcher_->AddTree(dir, wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME |
                                    wxFSW_EVENT_MODIFY | wxFSW_EVENT_ATTRIB))
        watcher_.reset();  // the list still follows the program's own saves and "Проверить"
}

void RQReportsFolder::OnFolderChanged(wxFileSystemWatcherEvent& event) {
    if (event.IsError()) return;
    changed_.StartOnce(200);
}

void RQReportsFolder::Reread() {
    if (scan_) {
        rereadAfterScan_ = true;
        return;
    }
    StartScan();
}

void RQReportsFolder::StartScan() {
    fs::FolderScan::Options options;
    options.folder = folder_.utf8_string();
    options.cacheFolder = cacheFolder_;
    // From a worker: the window takes what is ready on the UI thread.
    options.notify = [this] { CallAfter(&RQReportsFolder::TakeEntries); };
    scan_ = std::make_unique<fs::FolderScan>(std::move(options));
    seen_.clear();
    status_->SetLabel(U("Чтение папки…"));
    cancel_->Enable();
    scan_->Start();
}

void RQReportsFolder::TakeEntries() {
    if (!scan_) return;
    std::vector<fs::ReportEntry> taken = scan_->Take();
    for (fs::ReportEntry& entry : taken) {
        seen_.insert(entry.path);
        entries_[entry.path] = std::move(entry);
    }
    const fs::FolderScan::Progress progress = scan_->GetProgress();
    if (progress.finished) {
        // Files gone from the folder go from the list.
        for (auto it = entries_.begin(); it != entries_.end();)
            it = seen_.count(it->first) || !progress.listed ? std::next(it) : entries_.erase(it);
        const std::vector<std::string> problems = scan_->Problems();
        scan_.reset();
        cancel_->Disable();
        wxString status = wxString::Format(U("Отчетов: %zu."), entries_.size());
        if (!problems.empty()) status += U(" Не прочитаны папки: ") + U(problems.front());
        status_->SetLabel(status);
        if (rereadAfterScan_) {
            rereadAfterScan_ = false;
            StartScan();
        }
    } else {
        status_->SetLabel(wxString::Format(U("Прочитано %zu из %zu…"),
                                           progress.read + progress.fromCache, progress.found));
    }
    // While the folder is read the list follows now and then, not at every
    // batch: making it is the window's longest step.
    const auto now = std::chrono::steady_clock::now();
    if (!scan_ || (!taken.empty() && now - lastShown_ > std::chrono::milliseconds(kShowEveryMs))) {
        ShowEntries();
        lastShown_ = std::chrono::steady_clock::now();
    }
}

void RQReportsFolder::ShowEntries() {
    std::vector<fs::ReportEntry> all;
    all.reserve(entries_.size());
    for (const auto& [path, entry] : entries_) all.push_back(entry);
    const fs::FolderTable table = fs::GroupReports(all);
    const wxString filter = Folded(filter_->GetValue().Strip(wxString::both));
    const auto matches = [&filter](const wxString& text) {
        return filter.empty() || Folded(text).Contains(filter);
    };

    list_->Freeze();
    list_->DeleteAllItems();
    reportLines_ = 0;
    const wxTreeListItem root = list_->GetRootItem();
    auto addReport = [this](wxTreeListItem parent, const fs::ReportEntry& entry,
                            const wxString& what) {
        const wxTreeListItem item =
            list_->AppendItem(parent, what, -1, -1, new PathData(entry.path));
        list_->SetItemText(item, ColRegNum, U(entry.regNum));
        list_->SetItemText(item, ColInn, U(entry.inn));
        list_->SetItemText(item, ColCorrection, wxString::Format("%d", entry.correction));
        list_->SetItemText(item, ColState, U(fs::StateText(entry)));
        list_->SetItemText(item, ColDate, FileDate(entry));
        list_->SetItemText(item, ColFile, wxFileName(U(entry.path)).GetFullName());
        ++reportLines_;
        return item;
    };
    for (const fs::FolderTable::Organisation& org : table.organisations) {
        const wxString orgText = U(org.name + " " + org.regNum + " " + org.inn);
        wxTreeListItem orgItem;
        for (const fs::FolderTable::Period& period : org.periods) {
            const fs::ReportEntry& newest = all[period.reports.front()];
            const wxString periodText = U(fs::PeriodText(period.year, period.quarter));
            if (!matches(orgText) && !matches(periodText) && !matches(U(fs::StateText(newest))))
                continue;
            if (!orgItem.IsOk()) {
                orgItem = list_->AppendItem(root, U(org.name.empty() ? org.regNum : org.name));
                list_->SetItemText(orgItem, ColRegNum, U(org.regNum));
                list_->SetItemText(orgItem, ColInn, U(org.inn));
            }
            const wxTreeListItem line = addReport(orgItem, newest, periodText);
            for (std::size_t k = 1; k < period.reports.size(); ++k)
                addReport(line, all[period.reports[k]], U("корректировка ранее"));
        }
        if (orgItem.IsOk()) list_->Expand(orgItem);
    }
    wxTreeListItem broken;
    for (std::size_t index : table.unreadable) {
        const fs::ReportEntry& entry = all[index];
        if (!matches(U(entry.path + " " + fs::StateText(entry)))) continue;
        if (!broken.IsOk()) broken = list_->AppendItem(root, U("Не читаются"));
        addReport(broken, entry, wxFileName(U(entry.path)).GetFullName());
    }
    if (broken.IsOk()) list_->Expand(broken);
    list_->Thaw();
}

void RQReportsFolder::OpenChosen() {
    wxTreeListItems chosen;
    list_->GetSelections(chosen);
    for (const wxTreeListItem& item : chosen)
        if (auto* data = dynamic_cast<PathData*>(list_->GetItemData(item))) {
            open_(U(data->path));
            return;
        }
}

void RQReportsFolder::OnActivated(wxTreeListEvent& event) {
    if (auto* data = dynamic_cast<PathData*>(list_->GetItemData(event.GetItem())))
        open_(U(data->path));
}

std::vector<std::string> RQReportsFolder::ChosenPaths() const {
    wxTreeListItems chosen;
    list_->GetSelections(chosen);
    std::vector<std::string> paths;
    const std::function<void(wxTreeListItem)> collect = [&](wxTreeListItem item) {
        if (auto* data = dynamic_cast<PathData*>(list_->GetItemData(item)))
            paths.push_back(data->path);
        for (wxTreeListItem child = list_->GetFirstChild(item); child.IsOk();
             child = list_->GetNextSibling(child))
            collect(child);
    };
    for (const wxTreeListItem& item : chosen) collect(item);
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

wxString RQReportsFolder::SavePdfs(const wxString& pdfFolder) {
    const std::vector<std::string> paths = ChosenPaths();
    wxProgressDialog progress(U("Сохранить в PDF"), U("Печатные формы в PDF…"), int(paths.size()),
                              this, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    std::size_t written = 0;
    std::vector<wxString> skipped;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const wxString file = wxFileName(U(paths[i])).GetFullName();
        if (!progress.Update(int(i), file)) break;
        RQTarvikDocument report;
        if (report.ReadXML(RQTarvikDocument::XML_EXCHANGE, paths[i].c_str()) != 0) {
            const char* reason = report.GetValidateError();
            skipped.push_back(file + ": " + U(reason ? reason : "не читается"));
            continue;
        }
        report.CalculateReport();
        std::string name = ReportFileName(report.GetForm4Struct()->TitleList);
        name.replace(name.size() - 4, 4, ".pdf");
        std::string error;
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
        for (std::size_t i = 0; i < skipped.size() && i < 10; ++i) summary += "\n" + skipped[i];
    }
    return summary;
}

wxString RQReportsFolder::Check(const wxString& protocolFolder) {
    const std::vector<std::string> paths = ChosenPaths();
    wxProgressDialog progress(U("Проверить"), U("Проверка отчетов…"), int(paths.size()), this,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    std::size_t checked = 0, saved = 0;
    std::vector<wxString> skipped;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!progress.Update(int(i), wxFileName(U(paths[i])).GetFullName())) break;
        std::optional<fs::ReportEntry> entry = fs::ReadReport(paths[i]);
        if (!entry) {
            entries_.erase(paths[i]);
            continue;
        }
        ++checked;
        if (!entry->readable)
            skipped.push_back(wxFileName(U(paths[i])).GetFullName() + ": " + U(entry->reason));
        else if (!protocolFolder.empty()) {
            RQTarvikDocument document;
            char* text = nullptr;
            int length = 0, status = 0;
            if (document.ReadXML(RQTarvikDocument::XML_EXCHANGE, paths[i].c_str()) == 0 &&
                document.CreateCheckProtocol(text, length, status) == 0 && text) {
                const wxString name = wxFileName(U(paths[i])).GetName() + U("_протокол.html");
                std::ofstream out(wxFileName(protocolFolder, name).GetFullPath().utf8_string(),
                                  std::ios::binary);
                out.write(text, length);
                if (out.flush()) ++saved;
                Form4Document_Delete(text);
            }
        }
        entries_[paths[i]] = std::move(*entry);
    }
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
