// RQStartDialog: "Начало работы", the dialog the program opens with. The
// links of kChoices (create a report, the next period's report, open one,
// leave), each with its icon and a line of explanation, under a banner;
// below them the recent reports (name, period, organisation; a file that
// is gone greyed), one of which a double-click or Enter opens; a contact
// line at the bottom. A link ends the dialog with its result
// (RQStartResult), a recent report with RQStartResult::OpenRecent and
// ChosenFile; Enter and Escape do not end it otherwise, and closing the
// window counts as leaving.
#pragma once

#include <wx/artprov.h>
#include <wx/dialog.h>

#include <vector>

class RQHyperLink;
class wxListCtrl;
class wxListEvent;

class RQStartDialog : public wxDialog {
public:
    // Ids of the links.
    static constexpr int IdCreate = 1027;
    static constexpr int IdOpen = 1028;
    static constexpr int IdLeave = 1029;
    // The list of the recent reports.
    static constexpr int IdRecent = 1030;
    static constexpr int IdCreateNext = 1031;
    static constexpr int IdReportsFolder = 1032;
    static constexpr int IdCreateCorrection = 1033;

    // recent: the recent report files, the latest first.
    explicit RQStartDialog(wxWindow* parent, const std::vector<wxString>& recent = {});

    RQHyperLink* Link(int id) const;
    // The list of the recent reports (null when there are none).
    wxListCtrl* RecentList() const { return recentList_; }
    // The recent report chosen (RQStartResult::OpenRecent).
    const wxString& ChosenFile() const { return chosen_; }

private:
    void AddChoice(wxSizer* sizer, int id, const wxArtID& art, const char* label,
                   const char* explanation);
    void AddRecentList(wxSizer* sizer);
    void OnLink(wxCommandEvent& event);
    void OnRecentActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    // Ends the dialog with the result (or only sets it when the dialog is
    // not shown modally, as under a test's dialog hook).
    void Finish(int result);

    std::vector<wxString> recent_;
    wxListCtrl* recentList_ = nullptr;
    wxString chosen_;
};
