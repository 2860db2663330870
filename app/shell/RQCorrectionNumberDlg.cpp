/*
 * Builds the dialog that asks for a correction number: the text passed as about, a spin field kept
 * in number_, a note that the filed report's file stays unchanged, and the buttons Создать and
 * Отмена. Number() reads the spin field once the dialog is closed. The constructor clamps both
 * bounds, so the field never opens outside lowest..kMaxCorrectionNumber.
 */
#include "RQCorrectionNumberDlg.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

#include "RQShellText.h"
#include "TarvikCorrection.h"

using RQText::U8;

RQCorrectionNumberDlg::RQCorrectionNumberDlg(wxWindow* parent, const wxString& about, int number,
                                             int lowest)
    : wxDialog(parent, wxID_ANY, U8("Уточненный расчет")) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY, about);
    text->Wrap(FromDIP(420));
    sizer->Add(text, 0, wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_ANY, U8("&Номер корректировки:"));
    // lowest is forced into 1..kMaxCorrectionNumber first, so the spin range is never empty. The
    // proposed number is then clamped into that range: for example, number 0 with lowest 2 opens
    // at 2.
    lowest = std::clamp(lowest, 1, kMaxCorrectionNumber);
    number_ = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, lowest, kMaxCorrectionNumber,
                             std::clamp(number, lowest, kMaxCorrectionNumber));
    // A screen reader reads the label with the field; Alt+Н reaches it.
    if (GtkWidget* field = number_->GetHandle()) {
        // The mnemonic is set only when the label's native widget really is a GtkLabel, so the
        // GTK_LABEL cast is never applied to another kind of widget.
        if (GTK_IS_LABEL(label->GetHandle()))
            gtk_label_set_mnemonic_widget(GTK_LABEL(label->GetHandle()), field);
        // The accessible name has the label's words without the mnemonic ampersand, so the field
        // is named even where the label link is not followed.
        if (AtkObject* accessible = gtk_widget_get_accessible(field))
            atk_object_set_name(accessible, U8("Номер корректировки").utf8_str());
    }
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(number_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxLEFT | wxRIGHT, 10);
    auto* note = new wxStaticText(
        this, wxID_ANY,
        U8("Отчет создается с сегодняшней датой и без номера после «/» отчетного периода. "
           "Файл поданного отчета не изменяется: уточненный расчет сохраняется в новый файл."));
    note->Wrap(FromDIP(420));
    sizer->Add(note, 0, wxALL, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, U8("Создать"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, U8("Отмена")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // Focus starts on the number, so the user can type it or change it with the arrows at once.
    // Enter presses Создать, the default button.
    number_->SetFocus();
    CentreOnParent();
}

// The value lies within the range set in the constructor, because wxSpinCtrl keeps it between its
// minimum and maximum.
int RQCorrectionNumberDlg::Number() const {
    return number_->GetValue();
}
