#include "RQStartDialog.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "RQBanner.h"
#include "RQCommandIds.h"
#include "RQHyperLink.h"
#include "RQShellText.h"

using RQText::U8;

RQStartDialog::RQStartDialog(wxWindow* parent)
    // A caption without the system menu and close button.
    : wxDialog(parent, wxID_ANY, U8("Начало работы"), wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    SetBackgroundColour(*wxWHITE);
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new RQBanner(this), 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);

    auto* choices = new wxFlexGridSizer(2, wxSize(12, 14));
    choices->AddGrowableCol(1);
    AddChoice(choices, IdCreate, wxART_NEW, "Создать новый отчет",
              "Приступить к созданию нового отчета");
    AddChoice(choices, IdCreateNext, wxART_GO_FORWARD, "Создать отчет за следующий период",
              "Перенести реквизиты, тарифы и суммы с начала года из предыдущего отчета");
    AddChoice(choices, IdOpen, wxART_FILE_OPEN, "Открыть отчет",
              "Загрузить отчет из файла для просмотра или редактирования");
    AddChoice(choices, IdLeave, wxART_QUIT, "Выход", "Завершить работу с программой");
    top->Add(choices, 1, wxEXPAND | wxALL, 20);

    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* contact = new wxStaticText(
        this, wxID_ANY,
        U8("Вопросы и замечания по работе программы направляйте в службу поддержки Tarvik."));
    contact->SetForegroundColour(*wxBLACK);
    top->Add(contact, 0, wxALL, 10);

    SetSizerAndFit(top);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &RQStartDialog::OnLink, this, IdCreate, IdCreateNext);
    Bind(wxEVT_CHAR_HOOK, &RQStartDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &RQStartDialog::OnClose, this);
    Link(IdCreate)->SetFocus();
}

void RQStartDialog::AddChoice(wxSizer* sizer, int id, const wxArtID& art, const char* label,
                              const char* explanation) {
    auto* icon = new wxStaticBitmap(this, wxID_ANY,
                                    wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(32, 32)));
    sizer->Add(icon, 0, wxALIGN_TOP);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* link = new RQHyperLink(this, id, U8(label));
    link->SetColours(wxColour(0, 61, 214), wxColour(0, 10, 131));
    link->SetUnderline(RQHyperLink::UnderlineAlways);
    link->SetTipText(U8(explanation));
    texts->Add(link, 0, wxALIGN_LEFT);
    auto* text = new wxStaticText(this, wxID_ANY, U8(explanation));
    text->SetForegroundColour(*wxBLACK);
    texts->Add(text, 0, wxLEFT | wxTOP, 4);
    sizer->Add(texts, 1, wxEXPAND);
}

RQHyperLink* RQStartDialog::Link(int id) const {
    return dynamic_cast<RQHyperLink*>(FindWindow(id));
}

void RQStartDialog::OnLink(wxCommandEvent& event) {
    switch (event.GetId()) {
        case IdCreate:
            EndModal(RQStartResult::Create);
            break;
        case IdOpen:
            EndModal(RQStartResult::Open);
            break;
        case IdCreateNext:
            EndModal(RQStartResult::CreateNext);
            break;
        default:
            EndModal(RQStartResult::Leave);
            break;
    }
}

void RQStartDialog::OnCharHook(wxKeyEvent& event) {
    // Escape and Enter do not end the dialog; Enter on a link still
    // activates that link, as Space does.
    if (event.GetKeyCode() == WXK_ESCAPE) return;
    event.Skip();
}

void RQStartDialog::OnClose(wxCloseEvent&) {
    if (IsModal()) EndModal(RQStartResult::Leave);
}
