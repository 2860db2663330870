// RQCorrectionNumberDlg: "Уточненный расчет", the question before a
// correction is made: what report it corrects and its correction number
// (one above the filed report's, any up to 999 allowed), which the user may
// change. A labelled spin field, "Создать" and "Отмена".
#pragma once

#include <wx/dialog.h>

class wxSpinCtrl;

class RQCorrectionNumberDlg : public wxDialog {
public:
    // about: what is corrected ("Отчет за I квартал 2017 г., рег. номер
    // ..."); number: the proposed number; lowest: the lowest one allowed.
    RQCorrectionNumberDlg(wxWindow* parent, const wxString& about, int number, int lowest);

    int Number() const;
    wxSpinCtrl* NumberField() const { return number_; }

private:
    wxSpinCtrl* number_ = nullptr;
};
