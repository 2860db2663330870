// RQSettings: the program's settings in one place, kept through wxConfig
// (a file under $XDG_CONFIG_HOME): the four recent report files (the list
// the main window's menu shows), the main window's position and size, the
// last folder of the file dialogs.
//
// Reading never fails: a missing or damaged value gives its default. The
// recent files and the last folder are written to the store as soon as
// they change, so that a crash does not lose them; the window's place is
// written at a normal close (Flush).
#pragma once

#include <wx/filehistory.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;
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

    // The recent files, loaded from the store at construction.
    wxFileHistory& RecentFiles() { return history_; }
    // Puts a file opened or saved at the top of the recent files and
    // stores the list.
    void AddRecentFile(const wxString& path);
    void RemoveRecentFile(const wxString& path);
    // A report file was opened or saved: the recent files and the folder
    // of the file dialogs remember it.
    void NoteReportFile(const wxString& path);

    // The window's position and size from the last run, when one was kept
    // and still lies on a screen.
    void RestoreWindow(wxTopLevelWindow& window) const;
    void SaveWindow(const wxTopLevelWindow& window);

    // The keys of the folders the file dialogs remember: the reports'
    // (open, save, the requisites dialog's load) and the PDF copies'.
    static constexpr const char* ReportFolder = "/Files/LastFolder";
    static constexpr const char* PdfFolder = "/Files/PdfFolder";

    // The folder remembered under the key; a key with none yet gives the
    // reports' folder (empty: none either).
    wxString Folder(const char* key) const;
    void SetFolder(const char* key, const wxString& folder);

    // The folder of the last report opened or saved (empty: none yet).
    wxString LastFolder() const { return Folder(ReportFolder); }
    void SetLastFolder(const wxString& folder) { SetFolder(ReportFolder, folder); }

    void Flush();

private:
    wxConfigBase* config_;
    wxFileHistory history_{RecentFileCount};
};
