// RQCreateForm4Dlg: the modal dialog "Содержание формы", in which the user
// enters the requisites of a new report (managers, e-mail, reporting year
// and quarter, head counts, liquidation mark, the SKE table and its row
// count) and later changes them.
//
// The dialog edits a private working document and writes into the report
// only when asked after the user confirmed. The caller:
//
//     RQCreateForm4Dlg dialog(parent);
//     dialog.LoadRequisites(document);           // change of requisites only
//     if (dialog.ShowModal() == wxID_OK)
//         dialog.StoreRequisites(document);
//
// The names of the chief accountant and the author, which the exchange
// file has no place for, are kept in the settings per organisation
// (registration number) when the dialog is confirmed and shown again for a
// report of that organisation that has none.
//
// "Продолжить" (wxID_OK) applies the rules of RQRequisites.h in their order;
// the first that fails is shown under "Ошибка заполнения" and the dialog
// stays open with everything the user typed. "Отмена" (wxID_CANCEL, also
// Escape) leaves the report untouched. The current date comes from
// tarvik::Clock.
#pragma once

#include <wx/dialog.h>

#include <memory>

#include "TarvikDocument.h"

class RQSettings;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
struct RQRequisitesEntry;

class RQCreateForm4Dlg : public wxDialog {
public:
    // Window ids of the controls (those of the dialog's original resource).
    // "Продолжить" is wxID_OK and "Отмена" wxID_CANCEL.
    enum ControlId : int {
        ID_CEO = 1024,
        ID_CFO = 1026,
        ID_AUTHOR = 1025,
        ID_EMAIL = 1030,
        ID_YEAR = 1012,
        ID_QUARTER = 1009,
        ID_WORKERS = 1018,
        ID_DISABLED = 1008,
        ID_HARMFUL = 1014,
        ID_LIQUIDATION = 1000,
        ID_SKE = 1006,
        ID_SKE_COUNT = 1011,
        ID_SKE_COUNT_LABEL = 1013,
        ID_LOAD_FILE = 1017,
    };

    // Builds the dialog with an empty working document: the year list
    // (current year selected), the quarter by today's month, the text
    // limits. The controls show the working copy when the dialog is shown.
    // settings (may be null) remember the folder of the file chooser of
    // "Загрузить данные из файла отчета", the reports' folder.
    explicit RQCreateForm4Dlg(wxWindow* parent, RQSettings* settings = nullptr);
    ~RQCreateForm4Dlg() override;

    // Replaces the working copy by a fresh document holding the source's
    // whole title list and its SKECount. Call before ShowModal for a change
    // of requisites.
    void LoadRequisites(const RQTarvikDocument& source);
    // Writes the working copy into the report after ShowModal returned
    // wxID_OK: the SKE rows follow the new count (kept up to the smaller
    // count, new rows empty), then the whole title list is copied. False
    // when the new SKE rows could not be allocated; the report is then
    // unchanged.
    bool StoreRequisites(RQTarvikDocument& target) const;

    // The working copy, for the caller's and the tests' eyes.
    const RQTarvikDocument& WorkingCopy() const { return *working_; }

    // Shows the working copy in the controls.
    bool TransferDataToWindow() override;
    // The rules of "Продолжить"; false (the dialog stays open) when one
    // failed, after its message was shown.
    bool TransferDataFromWindow() override;
    // The validators only filter keys; the rules of "Продолжить" are the one
    // check, with their own messages.
    bool Validate() override { return true; }

private:
    void CreateControls();
    void FillLists();
    void OnSkeClicked();
    void OnLoadFile();
    void OnYearChar(wxKeyEvent& event);
    void EnableSkeCount(bool enable);
    RQRequisitesEntry ReadEntry() const;
    // The names of the chief accountant and the author that the settings
    // keep for the working copy's organisation, where it has none.
    void RecallNames();

    std::unique_ptr<RQTarvikDocument> working_;
    RQSettings* settings_;

    wxTextCtrl* ceo_ = nullptr;
    wxTextCtrl* cfo_ = nullptr;
    wxTextCtrl* author_ = nullptr;
    wxTextCtrl* email_ = nullptr;
    wxComboBox* year_ = nullptr;
    wxChoice* quarter_ = nullptr;
    wxTextCtrl* workers_ = nullptr;
    wxTextCtrl* disabled_ = nullptr;
    wxTextCtrl* harmful_ = nullptr;
    wxCheckBox* liquidation_ = nullptr;
    wxCheckBox* ske_ = nullptr;
    wxStaticText* skeCountLabel_ = nullptr;
    wxTextCtrl* skeCount_ = nullptr;
};
