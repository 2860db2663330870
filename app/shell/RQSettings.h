// RQSettings: the program's settings in one place, kept through wxConfig
// (the file $XDG_CONFIG_HOME/tarvik/tarvik.conf): the four recent report
// files (the list the main window's menu and the start dialog show), the
// main window's position and size, the last folder of the file dialogs,
// and per organisation (registration number) the names of the chief
// accountant and of the author, which the exchange file has no place for.
//
// Reading never fails: a missing or damaged value gives its default. The
// recent files and the last folder are written to the store as soon as
// they change, so that a crash does not lose them; the window's place is
// written at a normal close (Flush).
#pragma once

#include <wx/filehistory.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxConfigBase;
class wxFileConfig;
class wxTopLevelWindow;

class RQSettings {
public:
    static constexpr int RecentFileCount = 4;

    // The settings of the running program (wxConfig::Get()).
    RQSettings();
    // The settings in the given store (tests); it must outlive this object.
    explicit RQSettings(wxConfigBase* config);

    RQSettings(const RQSettings&) = delete;
    RQSettings& operator=(const RQSettings&) = delete;

    // The program's own store: wx's XDG file layout, the file
    // tarvik.conf in $XDG_CONFIG_HOME/tarvik (~/.config/tarvik without
    // it). Settings an older program kept in ~/.tarvik are taken over
    // once, when the new file does not exist yet.
    // A file the program did not write (too big, not text, unreadable, a
    // folder) is not read but set aside under another name, and the store
    // starts empty; TakeStartNotice then says so.
    static std::unique_ptr<wxFileConfig> OpenProgramStore();
    // What the user is to hear of the store at start (a file set aside);
    // empty when nothing. Given once.
    static wxString TakeStartNotice();
    static wxString ProgramStorePath();
    // The old store's settings copied to the new one unless that exists;
    // true when they were.
    static bool TakeOver(const wxString& oldPath, const wxString& newPath);

    // The recent files, loaded from the store at construction.
    wxFileHistory& RecentFiles() { return history_; }
    // The recent files, the latest first.
    std::vector<wxString> RecentPaths() const;
    // The one listener that hears every change of the recent files, and
    // its owner (a window); a window that goes drops only its own.
    void SetRecentListener(const void* owner, std::function<void()> listener) {
        recentOwner_ = owner;
        recentListener_ = std::move(listener);
    }
    void DropRecentListener(const void* owner) {
        if (owner == recentOwner_) SetRecentListener(nullptr, {});
    }
    // Puts a file opened or saved at the top of the recent files and
    // stores the list.
    void AddRecentFile(const wxString& path);
    void RemoveRecentFile(const wxString& path);
    // A report file was opened or saved: the recent files and the folder
    // of the file dialogs remember it.
    void NoteReportFile(const wxString& path);

    // The window's position and size from the last run, when one was kept
    // and still lies on a screen. False when none was kept.
    bool RestoreWindow(wxTopLevelWindow& window) const;
    void SaveWindow(const wxTopLevelWindow& window);

    // The keys of the folders the file dialogs remember: the reports'
    // (open, save, the requisites dialog's load) and the PDF copies'.
    static constexpr const char* ReportFolder = "/Files/LastFolder";
    static constexpr const char* PdfFolder = "/Files/PdfFolder";
    // The folder of reports last shown in "Отчеты в папке…".
    static constexpr const char* ReportsFolder = "/Files/ReportsFolder";

    // The folder remembered under the key; a key with none yet gives the
    // reports' folder (empty: none either).
    wxString Folder(const char* key) const;
    void SetFolder(const char* key, const wxString& folder);

    // The folder "Отчеты в папке…" showed when the program was last left
    // with its window open; empty when it was closed.
    wxString ReportsFolderAtExit() const;
    void SetReportsFolderAtExit(const wxString& folder);

    // The folder of the last report opened or saved (empty: none yet).
    wxString LastFolder() const { return Folder(ReportFolder); }
    void SetLastFolder(const wxString& folder) { SetFolder(ReportFolder, folder); }

    // The names typed in the requisites dialog for the organisation of
    // the registration number (UTF-8; empty: none kept).
    struct Signatories {
        std::string chiefAccountant;
        std::string author;
    };
    Signatories NamesOf(const std::string& regNum) const;
    void KeepNames(const std::string& regNum, const Signatories& names);

    // The match of a CSV file's columns the user last imported with into
    // the table ("SKE", "Table1_1") of the organisation: the source column
    // of each of the table's columns (-1: none), then 1 when the file had a
    // header; empty when none was kept.
    std::vector<int> CsvMatchOf(const std::string& regNum, const char* table) const;
    void KeepCsvMatch(const std::string& regNum, const char* table, const std::vector<int>& match);

    // Whether the last PDF of a compared report's form had its page
    // "Перечень изменений" (true when never asked).
    bool ChangeListInPdf() const;
    void SetChangeListInPdf(bool with);

    void Flush();

private:
    static wxString startNotice_;

    void StoreRecentFiles();

    wxConfigBase* config_;
    const void* recentOwner_ = nullptr;
    std::function<void()> recentListener_;
    wxFileHistory history_{RecentFileCount};
};
