// RQMessage: the one way the program shows a message box. The text is a
// Russian sentence; the reason behind it (a library's or the toolkit's
// detail, a file's path) goes below it as the extended text. The caption
// comes from the table of RQCaption. Every box belongs to the top-level
// window of the window given and stays above the other windows.
//
//     RQMessage::Show(this, U8("Не удалось ..."), RQCaption::Save,
//                     wxOK | wxICON_ERROR, U8(reason));
//     RQMessage box(this, question, RQCaption::Program, wxYES_NO | wxCANCEL);
//     box.Labels(U8("Сохранить"), U8("Не сохранять"), U8("Отмена"));
//     if (box.Show() == wxID_YES) ...
#pragma once

#include <wx/string.h>

#include "RQShellText.h"

class wxWindow;

class RQMessage {
public:
    // style: the buttons and the icon (wxOK, wxYES_NO, wxICON_...).
    RQMessage(wxWindow* window, const wxString& text, RQCaption caption, long style);

    // The reason as the extended text (none when empty).
    RQMessage& Detail(const wxString& detail);
    // The labels of the buttons of wxYES_NO | wxCANCEL.
    RQMessage& Labels(const wxString& yes, const wxString& no, const wxString& cancel);
    // The labels of the buttons of wxOK | wxCANCEL.
    RQMessage& Labels(const wxString& ok, const wxString& cancel);

    // Shows the box; the wxID_... of the button pressed.
    int Show();

    // A box without labels of its own.
    static int Show(wxWindow* window, const wxString& text, RQCaption caption, long style,
                    const wxString& detail = wxString());

private:
    wxWindow* window_;
    wxString text_;
    RQCaption caption_;
    long style_;
    wxString detail_;
    wxString yes_, no_, cancel_, ok_;
};
