/*
 * Builds the start dialog from the kChoices table: for each row AddChoice makes an icon, a link
 * and an explanation line, and the link's id is bound to OnLink. OnLink maps the id back to the
 * row's result. A recent report opens through OnRecentActivated, which stores chosen_ before
 * ending the dialog. Both paths end through Finish, which ends the modal loop or, when the dialog
 * is not modal, only sets the return code. Escape is swallowed and closing the window gives Leave,
 * so the caller always gets one of RQStartResult's values.
 */
#include "RQStartDialog.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "RQBanner.h"
#include "RQCommandIds.h"
#include "RQHyperLink.h"
#include "RQMessage.h"
#include "RQRecentReports.h"
#include "RQShellText.h"

using RQText::U8;

namespace {

// A link of the dialog: its id, icon, text, explanation and what it ends
// the dialog with.
struct Choice {
    // Both the event id OnLink matches and the window id Link finds.
    int id;
    const char* art;
    const char* label;
    const char* explanation;
    // The value handed to Finish.
    int result;
};

// Rows appear on screen in this order. OnLink takes the first row whose id matches, so ids must
// not repeat.
const Choice kChoices[] = {
    {RQStartDialog::IdCreate, wxART_NEW, "Создать новый отчет",
     "Приступить к созданию нового отчета", RQStartResult::Create},
    {RQStartDialog::IdCreateNext, wxART_GO_FORWARD, "Создать отчет за следующий период",
     "Перенести реквизиты, тарифы и суммы с начала года из предыдущего отчета",
     RQStartResult::CreateNext},
    {RQStartDialog::IdCreateCorrection, wxART_REDO, "Создать уточненный расчет",
     "Исправить поданный отчет: новый номер корректировки, поданный файл не изменяется",
     RQStartResult::CreateCorrection},
    {RQStartDialog::IdOpen, wxART_FILE_OPEN, "Открыть отчет",
     "Загрузить отчет из файла для просмотра или редактирования", RQStartResult::Open},
    {RQStartDialog::IdReportsFolder, wxART_FOLDER_OPEN, "Отчеты в папке",
     "Все отчеты папки: организации, периоды, состояние проверки", RQStartResult::ReportsFolder},
    {RQStartDialog::IdLeave, wxART_QUIT, "Выход", "Завершить работу с программой",
     RQStartResult::Leave},
};

}  // namespace

RQStartDialog::RQStartDialog(wxWindow* parent, const std::vector<wxString>& recent)
    // A caption without the system menu and close button.
    : wxDialog(parent, wxID_ANY, U8("Начало работы"), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      recent_(recent) {
    SetBackgroundColour(*wxWHITE);
    // With no escape or affirmative id, wxDialog's own handling of Escape and Enter has no button
    // to end the dialog with.
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new RQBanner(this), 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);

    // Two columns, icon and texts. Column 1 grows, so the texts take any extra width.
    auto* choices = new wxFlexGridSizer(2, wxSize(12, 14));
    choices->AddGrowableCol(1);
    for (const Choice& choice : kChoices) {
        AddChoice(choices, choice.id, choice.art, choice.label, choice.explanation);
        // Each choice's wxEVT_BUTTON is bound by its own id, so OnLink sees only these ids.
        Bind(wxEVT_BUTTON, &RQStartDialog::OnLink, this, choice.id);
    }
    top->Add(choices, 0, wxEXPAND | wxALL, 20);
    // With no recent files no list is made, and recentList_ stays null.
    if (!recent_.empty()) AddRecentList(top);

    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* contact = new wxStaticText(
        this, wxID_ANY,
        U8("Вопросы и замечания по работе программы направляйте в службу поддержки Tarvik."));
    contact->SetForegroundColour(*wxBLACK);
    top->Add(contact, 0, wxALL, 10);

    // The dialog is fitted to its contents first, so CentreOnParent centres the final size.
    SetSizerAndFit(top);
    CentreOnParent();

    Bind(wxEVT_CHAR_HOOK, &RQStartDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &RQStartDialog::OnClose, this);
    // IdCreate is in kChoices, so Link finds it here.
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
    // The explanation appears twice: as the link's tooltip and as the text under it.
    link->SetTipText(U8(explanation));
    texts->Add(link, 0, wxALIGN_LEFT);
    auto* text = new wxStaticText(this, wxID_ANY, U8(explanation));
    text->SetForegroundColour(*wxBLACK);
    texts->Add(text, 0, wxLEFT | wxTOP, 4);
    sizer->Add(texts, 1, wxEXPAND);
}

void RQStartDialog::AddRecentList(wxSizer* sizer) {
    auto* caption = new wxStaticText(this, wxID_ANY, U8("Последние отчеты:"));
    caption->SetForegroundColour(*wxBLACK);
    sizer->Add(caption, 0, wxLEFT | wxRIGHT, 20);
    recentList_ = new wxListCtrl(this, IdRecent, wxDefaultPosition, wxSize(-1, 120),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    recentList_->AppendColumn(U8("Отчет"), wxLIST_FORMAT_LEFT, 260);
    recentList_->AppendColumn(U8("Период"), wxLIST_FORMAT_LEFT, 130);
    recentList_->AppendColumn(U8("Организация"), wxLIST_FORMAT_LEFT, 220);
    // labels[i] is read for each i of recent_.
    const std::vector<wxString> labels = RQRecentReports::Labels(recent_);
    const wxColour gone = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    for (size_t i = 0; i < recent_.size(); ++i) {
        const RQRecentReports::Summary summary = RQRecentReports::Describe(recent_[i]);
        // Inserting at i keeps recent_'s order, latest first.
        const long row = recentList_->InsertItem(long(i), labels[i]);
        // For a missing file the period column shows the problem, the organisation stays empty and
        // the row is greyed.
        if (!summary.exists) {
            recentList_->SetItem(row, 1, summary.problem);
            recentList_->SetItemTextColour(row, gone);
            continue;
        }
        recentList_->SetItem(row, 1, summary.period);
        recentList_->SetItem(row, 2, summary.organisation);
    }
    sizer->Add(recentList_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 20);
    recentList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &RQStartDialog::OnRecentActivated, this);
}

RQHyperLink* RQStartDialog::Link(int id) const {
    // Null when no child has the id or it is not an RQHyperLink.
    return dynamic_cast<RQHyperLink*>(FindWindow(id));
}

void RQStartDialog::Finish(int result) {
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

void RQStartDialog::OnLink(wxCommandEvent& event) {
    for (const Choice& choice : kChoices)
        if (choice.id == event.GetId()) return Finish(choice.result);
}

void RQStartDialog::OnRecentActivated(wxListEvent& event) {
    const long row = event.GetIndex();
    // Ignores an index outside recent_.
    if (row < 0 || size_t(row) >= recent_.size()) return;
    // A report whose file is gone, or is no file at all, opens nothing; the
    // list says what is there.
    if (!RQRecentReports::Problem(recent_[size_t(row)]).empty()) return wxBell();
    // chosen_ is set before Finish, so ChosenFile is ready when ShowModal returns.
    chosen_ = recent_[size_t(row)];
    Finish(RQStartResult::OpenRecent);
}

void RQStartDialog::OnCharHook(wxKeyEvent& event) {
    // Escape and Enter do not end the dialog; Enter on a link still
    // activates that link, as Space does, and on a recent report opens it.
    if (event.GetKeyCode() == WXK_ESCAPE) return;
    // Every other key, Enter included, goes on to normal handling.
    event.Skip();
}

void RQStartDialog::OnClose(wxCloseEvent&) {
    // The event is not skipped, so the default close handling does not run. When not modal,
    // closing does nothing.
    if (IsModal()) EndModal(RQStartResult::Leave);
}
