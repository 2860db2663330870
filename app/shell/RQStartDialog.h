// RQStartDialog: "Начало работы", the dialog the program opens with. Four
// links (create a report, the next period's report, open one, leave), each
// with its icon and a line of explanation, under a banner; a contact line
// at the bottom. A link ends the dialog with its result (RQStartResult);
// Enter and Escape do not end it, and closing the window counts as leaving.
#pragma once

#include <wx/artprov.h>
#include <wx/dialog.h>

class RQHyperLink;

class RQStartDialog : public wxDialog {
public:
    // Ids of the links.
    static constexpr int IdCreate = 1027;
    static constexpr int IdOpen = 1028;
    static constexpr int IdLeave = 1029;
    static constexpr int IdCreateNext = 1030;

    explicit RQStartDialog(wxWindow* parent);

    RQHyperLink* Link(int id) const;

private:
    void AddChoice(wxSizer* sizer, int id, const wxArtID& art, const char* label,
                   const char* explanation);
    void OnLink(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
};
