// RQReportsFolder: "Отчеты в папке…", every report of a folder (its
// subfolders too) at a glance. One line per organisation (рег. номер, ИНН,
// name); under it one line per period with its newest correction, its state
// from the control and the file's date; older corrections of the period
// under that. Typing into "Отбор" filters at once by organisation, ИНН,
// рег. номер, period and state.
//
// The folder is read off the UI thread (tarvik::folder::FolderScan), what
// was read before comes from the cache, and a file added, changed or
// removed while the window is open shows at once (a file monitor). Enter
// or a double-click opens a report in the main window; "Проверить" checks
// the chosen reports (or all) again and, on request, saves their protocols
// into a folder; "Создать уточненный расчет…" and "Создать отчет за
// следующий период" make a report from the line's file in the main window.
//
// The list is virtual (RQFolderModel): typing into the filter regroups
// nothing and makes no items, the control asks for the lines it shows.
#pragma once

#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "RQFolderModel.h"
#include "ReportFolder.h"

class wxButton;
class wxSearchCtrl;
class wxStaticText;
class RQTarvikDocument;

class RQReportsFolder : public wxFrame {
public:
    // Opens a report file in the main window.
    using OpenHook = std::function<void(const wxString& path)>;
    // Writes the print form of a report as a PDF file; false with the
    // reason in *error.
    using PdfHook = std::function<bool(const RQTarvikDocument& report, const std::string& path,
                                       std::string* error)>;

    RQReportsFolder(wxWindow* parent, const wxString& folder, OpenHook open, PdfHook pdf = {},
                    std::string cacheFolder = tarvik::folder::DefaultCacheFolder());
    ~RQReportsFolder() override;

    // "Создать уточненный расчет…" and "Создать отчет за следующий период":
    // each makes its report in the main window from the file given.
    void SetCreateHooks(OpenHook correction, OpenHook nextPeriod);

    const wxString& Folder() const { return folder_; }
    // "Открыть" (Enter, a double-click): the report of the line chosen in
    // the main window.
    void OpenChosen();
    // Reads the folder again (the cache keeps what did not change).
    void Reread();
    // "Проверить": the chosen reports (all when none is chosen) read and
    // checked again; the protocols saved into protocolFolder unless it is
    // empty. Returns the summary the user is shown.
    wxString Check(const wxString& protocolFolder);
    // "Сохранить в PDF…": the print form of each chosen report (all when
    // none is chosen) as a PDF file in the folder, named as the program
    // names its reports ("7701234567_2017_03.pdf", a correction with
    // "_уточн001"). Returns the summary the user is shown.
    wxString SavePdfs(const wxString& pdfFolder);
    // "Создать уточненный расчет…" (correction) or "Создать отчет за
    // следующий период" from the report of the line chosen; a file that
    // cannot be read is refused with its reason.
    void CreateFromChosen(bool correction);

    // The list made anew from the reports known and the filter (typing
    // into the filter makes it a moment after the last key).
    void ShowEntries();
    // For the tests: the list and its lines, the filter, whether the folder
    // is being read, the lines of reports shown (periods, older corrections,
    // broken files) and the paths of the reports known.
    wxDataViewCtrl* List() const { return list_; }
    RQFolderModel* Model() const { return model_.get(); }
    wxSearchCtrl* Filter() const { return filter_; }
    bool IsReading() const { return scan_ != nullptr || !scanStarted_; }
    // Whether the file monitor follows the folder and every folder under it.
    bool IsWatching() const { return watcher_ != nullptr && walks_.empty(); }
    std::size_t ReportLinesShown() const;
    std::vector<std::string> Paths() const;

private:
    void StartScan();
    void TakeEntries();
    void OnActivated(wxDataViewEvent& event);
    void OnContextMenu(wxDataViewEvent& event);
    // The report of the line with the cursor (else the first chosen).
    const tarvik::folder::ReportEntry* ChosenEntry() const;
    void OnCheck();
    void OnSavePdfs();
    void OnFolderChanged(wxFileSystemWatcherEvent& event);
    void WatchFolder();
    // Follows the folder and, a slice at a time, the folders under it;
    // false when the folder itself cannot be followed.
    bool WatchTree(const wxString& top);
    void WatchMore();
    // The folders are followed (or cannot be): the folder is read, the
    // first time or again.
    void Watched();
    // The paths of the reports on the lines chosen (an organisation's line
    // stands for all its reports); all when none is chosen.
    std::vector<std::string> ChosenPaths() const;

    wxString folder_;
    OpenHook open_;
    PdfHook pdf_;
    OpenHook correction_;
    OpenHook nextPeriod_;
    std::string cacheFolder_;
    // The reports known, each shared with the list until it is replaced.
    std::map<std::string, RQFolderModel::Report> entries_;
    // The paths the scan under way has given.
    std::unordered_set<std::string> seen_;
    std::unique_ptr<tarvik::folder::FolderScan> scan_;
    // A change seen while a scan runs: the folder is read again after it.
    bool rereadAfterScan_ = false;
    // The scan under way was cancelled: what it did not give is kept.
    bool scanCancelled_ = false;
    // Whether the folder was ever read (the monitor comes first).
    bool scanStarted_ = false;

    wxSearchCtrl* filter_ = nullptr;
    wxDataViewCtrl* list_ = nullptr;
    wxObjectDataPtr<RQFolderModel> model_;
    // Whether the reports changed since the model last grouped them.
    bool regroup_ = true;
    wxButton* correctionButton_ = nullptr;
    wxButton* nextButton_ = nullptr;
    wxStaticText* status_ = nullptr;
    wxButton* cancel_ = nullptr;
    std::unique_ptr<wxFileSystemWatcher> watcher_;
    // The trees whose folders are still to be followed.
    std::deque<std::filesystem::recursive_directory_iterator> walks_;
    wxTimer watchMore_{this};
    static constexpr int kWatchSliceMs = 10;  // of the walk per turn of the event loop
    // Changes come in bursts (a copy is created, then written): the folder
    // is read again a moment after the last.
    wxTimer changed_;
    wxTimer typed_{this};
    static constexpr int kTypingPauseMs = 120;
    static constexpr int kShowEveryMs = 700;
    std::chrono::steady_clock::time_point lastShown_;
};
