#include "RQSettings.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

namespace {

const char* const kRecentPath = "/RecentFiles";
const char* const kWindowPath = "/MainWindow";

}  // namespace

RQSettings::RQSettings() : RQSettings(wxConfigBase::Get()) {}

RQSettings::RQSettings(wxConfigBase* config) : config_(config) {
    if (!config_) return;
    wxString old = config_->GetPath();
    config_->SetPath(kRecentPath);
    history_.Load(*config_);
    config_->SetPath(old);
}

void RQSettings::AddRecentFile(const wxString& path) {
    history_.AddFileToHistory(path);
    if (!config_) return;
    wxString old = config_->GetPath();
    config_->DeleteGroup(kRecentPath);
    config_->SetPath(kRecentPath);
    history_.Save(*config_);
    config_->SetPath(old);
    config_->Flush();
}

void RQSettings::RemoveRecentFile(const wxString& path) {
    for (size_t i = 0; i < history_.GetCount(); ++i) {
        if (history_.GetHistoryFile(i) == path) {
            history_.RemoveFileFromHistory(i);
            break;
        }
    }
    if (!config_) return;
    wxString old = config_->GetPath();
    config_->DeleteGroup(kRecentPath);
    config_->SetPath(kRecentPath);
    history_.Save(*config_);
    config_->SetPath(old);
    config_->Flush();
}

void RQSettings::NoteReportFile(const wxString& path) {
    AddRecentFile(path);
    SetLastFolder(wxFileName(path).GetPath());
}

void RQSettings::RestoreWindow(wxTopLevelWindow& window) const {
    if (!config_) return;
    wxString path = wxString(kWindowPath) + "/";
    long x = 0, y = 0, w = 0, h = 0;
    if (!config_->Read(path + "X", &x) || !config_->Read(path + "Y", &y) ||
        !config_->Read(path + "Width", &w) || !config_->Read(path + "Height", &h))
        return;
    if (w < 200 || h < 150) return;
    wxRect rect(x, y, w, h);
    // A window kept on a screen that is no longer attached stays where the
    // desktop puts it; only its size is taken.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft()) != wxNOT_FOUND)
        window.SetSize(rect);
    else
        window.SetSize(rect.GetSize());
    bool maximized = false;
    if (config_->Read(path + "Maximized", &maximized) && maximized) window.Maximize();
}

void RQSettings::SaveWindow(const wxTopLevelWindow& window) {
    if (!config_ || window.IsIconized()) return;
    wxString path = wxString(kWindowPath) + "/";
    config_->Write(path + "Maximized", window.IsMaximized());
    if (!window.IsMaximized()) {
        wxRect rect = window.GetRect();
        config_->Write(path + "X", long(rect.x));
        config_->Write(path + "Y", long(rect.y));
        config_->Write(path + "Width", long(rect.width));
        config_->Write(path + "Height", long(rect.height));
    }
}

wxString RQSettings::Folder(const char* key) const {
    if (!config_) return wxString();
    wxString folder = config_->Read(key, wxString());
    if (folder.empty() && wxString(key) != ReportFolder)
        folder = config_->Read(ReportFolder, wxString());
    return folder;
}

void RQSettings::SetFolder(const char* key, const wxString& folder) {
    if (!config_) return;
    config_->Write(key, folder);
    config_->Flush();
}

void RQSettings::Flush() {
    if (config_) config_->Flush();
}
