/*
 * Keeps the program's settings in a wxConfigBase store. The static functions locate the file
 * store, copy an older file once, and set aside a file that fails RQSettingsFile's check, leaving
 * a notice for the start. An instance wraps one store: the recent-file history (loaded at
 * construction and rewritten on each change), the window rectangle, the remembered folders, and
 * per-organisation names and CSV column matches under a group built from the registration number.
 * With a null store every read gives its default and every write does nothing.
 */
#include "RQSettings.h"

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>

#include <utility>

#include "FileAccess.h"
#include "RQSettingsFile.h"
#include "RQShellText.h"

using RQText::U8;

namespace {

// Absolute config paths; every organisation group is placed under kNamesPath.
const char* const kRecentPath = "/RecentFiles";
const char* const kWindowPath = "/MainWindow";
const char* const kNamesPath = "/Organisations/";

// The group of an organisation: its registration number, only the letters
// and digits of it (a key cannot hold "/" and the like).
wxString OrganisationGroup(const std::string& regNum) {
    wxString key;
    for (char c : regNum)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) key += c;
    return key.empty() ? key : kNamesPath + key + "/";
}

}  // namespace

wxString RQSettings::ProgramStorePath() {
    // The program set the XDG layout at its start (CTarvikApp::SetUpProgram).
    const wxStandardPaths& paths = wxStandardPaths::Get();
    wxFileName file(paths.GetUserConfigDir(), paths.MakeConfigFileName("tarvik"));
    file.AppendDir("tarvik");
    return file.GetFullPath();
}

// Refuses when anything already exists at the new path or the old file is missing. The copy is
// made with overwrite off, and the folder is created with mode 0700.
bool RQSettings::TakeOver(const wxString& oldPath, const wxString& newPath) {
    if (wxFileName::Exists(newPath) || !wxFileName::FileExists(oldPath)) return false;
    wxFileName::Mkdir(wxFileName(newPath).GetPath(), 0700, wxPATH_MKDIR_FULL);
    return wxCopyFile(oldPath, newPath, false);
}

// The order matters: the old file is taken over first, so that the copied file is also checked by
// RQSettingsFile::Problem below.
std::unique_ptr<wxFileConfig> RQSettings::OpenProgramStore() {
    const wxString path = ProgramStorePath();
    TakeOver(wxFileName::GetHomeDir() + "/.tarvik", path);
    // The folder first: the store writes only its file.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    // Cleared on each opening so that a notice from an earlier opening is not repeated.
    startNotice_.clear();
    // A file the program did not write is not read: it goes aside.
    const std::string file = path.utf8_string();
    if (const std::string problem = RQSettingsFile::Problem(file); !problem.empty()) {
        int error = 0;
        const std::string aside = RQSettingsFile::SetAside(file, &error);
        startNotice_ = wxString::Format(U8("Файл настроек «%s» не прочитан: %s."), path,
                                        wxString::FromUTF8(problem));
        if (aside.empty()) {
            // It stays where it is; the program keeps its settings for this
            // run only.
            startNotice_ += U8(" Отложить его не удалось (") +
                            wxString::FromUTF8(tarvik::file::SystemMessage(error)) +
                            U8("), поэтому настройки этого сеанса не будут сохранены.");
            // A wxFileConfig built from an empty stream starts with no entries and has no local
            // file behind it.
            wxStringInputStream empty(wxString{});
            return std::make_unique<wxFileConfig>(empty);
        }
        startNotice_ += wxString::Format(
            U8(" Он сохранен под именем «%s», программа начинает работу с настройками по "
               "умолчанию."),
            wxFileName(wxString::FromUTF8(aside)).GetFullName());
    }
    // What wx would say of a line it cannot take is said in English: not
    // to the user.
    wxLogNull quiet;
    return std::make_unique<wxFileConfig>("tarvik", "Tarvik", path, wxString(),
                                          wxCONFIG_USE_LOCAL_FILE);
}

// One notice shared by all instances; OpenProgramStore sets it and TakeStartNotice empties it.
wxString RQSettings::startNotice_;

wxString RQSettings::TakeStartNotice() {
    return std::exchange(startNotice_, wxString());
}

RQSettings::RQSettings() : RQSettings(wxConfigBase::Get()) {}

// The current config path is saved and restored around loading, so the history entries are read
// from /RecentFiles without moving the caller's path.
RQSettings::RQSettings(wxConfigBase* config) : config_(config) {
    if (!config_) return;
    wxString old = config_->GetPath();
    config_->SetPath(kRecentPath);
    history_.Load(*config_);
    config_->SetPath(old);
}

std::vector<wxString> RQSettings::RecentPaths() const {
    std::vector<wxString> paths;
    // Index 0 of the wx history is the latest file.
    for (size_t i = 0; i < history_.GetCount(); ++i) paths.push_back(history_.GetHistoryFile(i));
    return paths;
}

void RQSettings::AddRecentFile(const wxString& path) {
    history_.AddFileToHistory(path);
    StoreRecentFiles();
}

// The group is deleted first so that entries of files dropped from the history do not stay in the
// store. The listener runs even without a store.
void RQSettings::StoreRecentFiles() {
    if (config_) {
        wxString old = config_->GetPath();
        config_->DeleteGroup(kRecentPath);
        config_->SetPath(kRecentPath);
        history_.Save(*config_);
        config_->SetPath(old);
        config_->Flush();
    }
    if (recentListener_) recentListener_();
}

// Only the first matching entry is removed; the list is stored and the listener told even when
// nothing matched.
void RQSettings::RemoveRecentFile(const wxString& path) {
    for (size_t i = 0; i < history_.GetCount(); ++i) {
        if (history_.GetHistoryFile(i) == path) {
            history_.RemoveFileFromHistory(i);
            break;
        }
    }
    StoreRecentFiles();
}

void RQSettings::NoteReportFile(const wxString& path) {
    AddRecentFile(path);
    SetLastFolder(wxFileName(path).GetPath());
}

// All four values must be present and the size at least 200×150; otherwise nothing is applied.
// Example: a stored 180×400 is refused.
bool RQSettings::RestoreWindow(wxTopLevelWindow& window) const {
    if (!config_) return false;
    wxString path = wxString(kWindowPath) + "/";
    long x = 0, y = 0, w = 0, h = 0;
    if (!config_->Read(path + "X", &x) || !config_->Read(path + "Y", &y) ||
        !config_->Read(path + "Width", &w) || !config_->Read(path + "Height", &h))
        return false;
    if (w < 200 || h < 150) return false;
    wxRect rect(x, y, w, h);
    // A window kept on a screen that is no longer attached stays where the
    // desktop puts it; only its size is taken.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft()) != wxNOT_FOUND)
        window.SetSize(rect);
    else
        window.SetSize(rect.GetSize());
    bool maximized = false;
    // Maximize runs after SetSize, so the stored rectangle is the size the window was given before
    // it was maximized.
    if (config_->Read(path + "Maximized", &maximized) && maximized) window.Maximize();
    return true;
}

void RQSettings::SaveWindow(const wxTopLevelWindow& window) {
    // A minimized window writes nothing. A maximized one writes only the flag and keeps the
    // rectangle from its last normal state. Nothing is flushed here.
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

// Example: PdfFolder with no value falls back to the value under ReportFolder.
wxString RQSettings::Folder(const char* key) const {
    if (!config_) return wxString();
    wxString folder = config_->Read(key, wxString());
    if (folder.empty() && wxString(key) != ReportFolder)
        folder = config_->Read(ReportFolder, wxString());
    return folder;
}

wxString RQSettings::ReportsFolderAtExit() const {
    return config_ ? config_->Read("/Files/ReportsFolderAtExit", wxString()) : wxString();
}

void RQSettings::SetReportsFolderAtExit(const wxString& folder) {
    if (config_) config_->Write("/Files/ReportsFolderAtExit", folder);
}

// Without a store, or with no value kept, the answer is true.
bool RQSettings::ChangeListInPdf() const {
    return !config_ || config_->ReadBool("/Print/ChangeListInPdf", true);
}

void RQSettings::SetChangeListInPdf(bool with) {
    if (!config_) return;
    config_->Write("/Print/ChangeListInPdf", with);
    config_->Flush();
}

void RQSettings::SetFolder(const char* key, const wxString& folder) {
    if (!config_) return;
    config_->Write(key, folder);
    config_->Flush();
}

RQSettings::Signatories RQSettings::NamesOf(const std::string& regNum) const {
    Signatories names;
    const wxString group = OrganisationGroup(regNum);
    if (!config_ || group.empty()) return names;
    names.chiefAccountant = config_->Read(group + "ChiefAccountant", wxString()).utf8_string();
    names.author = config_->Read(group + "Author", wxString()).utf8_string();
    return names;
}

// Example: "2,-1,0,1" gives {2,-1,0,1}. Any part that is not a number drops the whole match and
// returns it empty.
std::vector<int> RQSettings::CsvMatchOf(const std::string& regNum, const char* table) const {
    std::vector<int> match;
    const wxString group = OrganisationGroup(regNum);
    if (!config_ || group.empty()) return match;
    const wxString text = config_->Read(group + "CsvMatch" + table, wxString());
    for (const wxString& part : wxSplit(text, ',')) {
        long value = 0;
        if (!part.ToLong(&value)) return {};
        match.push_back(int(value));
    }
    return match;
}

void RQSettings::KeepCsvMatch(const std::string& regNum, const char* table,
                              const std::vector<int>& match) {
    const wxString group = OrganisationGroup(regNum);
    if (!config_ || group.empty()) return;
    wxString text;
    // Joins the values with commas, the form CsvMatchOf splits again.
    for (int source : match) text += (text.empty() ? "" : ",") + wxString::Format("%d", source);
    config_->Write(group + "CsvMatch" + table, text);
    config_->Flush();
}

void RQSettings::KeepNames(const std::string& regNum, const Signatories& names) {
    const wxString group = OrganisationGroup(regNum);
    if (!config_ || group.empty()) return;
    // Names are kept as UTF-8 in the caller and converted to and from wxString at the store.
    config_->Write(group + "ChiefAccountant", wxString::FromUTF8(names.chiefAccountant));
    config_->Write(group + "Author", wxString::FromUTF8(names.author));
    config_->Flush();
}

void RQSettings::Flush() {
    if (config_) config_->Flush();
}
