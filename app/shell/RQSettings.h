// RQSettings: the program's settings in one place, kept through wxConfig
// (a file under $XDG_CONFIG_HOME): the four recent report files, the main
// window's position and size, the last folder of the file dialogs.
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

    // The window's position and size from the last run, when one was kept
    // and still lies on a screen.
    void RestoreWindow(wxTopLevelWindow& window) const;
    void SaveWindow(const wxTopLevelWindow& window);

    // The folder of the last report opened or saved (empty: none yet).
    wxString LastFolder() const;
    void SetLastFolder(const wxString& folder);

    void Flush();

private:
    wxConfigBase* config_;
    wxFileHistory history_{RecentFileCount};
};
