/*
 * Test helpers that drive the requisites dialog for real: ChooseFile answers a file dialog by
 * setting its path and recording its wildcard and style, and RequisitesDialogTest shows
 * RQCreateForm4Dlg over a frame, reads and enters control text, and sends real mouse moves and
 * clicks through sim_. After each action, PumpUntil runs events until the effect is visible. Open
 * must come before the other helpers, since they all use dialog_. TearDown destroys the dialog and
 * frame, waits until no top-level window is left, and clears today_.
 */
#include "RequisitesDialogFixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "RQGuiHarness.h"

using RQGuiHarness::PumpUntil;

// seen_ may be null, and then nothing is recorded.
int ChooseFile::OnInvoked(wxFileDialog* dialog) const {
    if (seen_) {
        seen_->wildcard = dialog->GetWildcard().utf8_string();
        seen_->style = dialog->GetWindowStyle();
    }
    const wxString path = wxString::FromUTF8(path_.c_str());
    dialog->SetPath(path);
    // The wait gives the chooser time to report the new path back. wxID_OK is returned either way,
    // with a failure noted if it never did.
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path; }))
        << "the file chooser did not take " << path_ << ", it has "
        << dialog->GetPath().utf8_string();
    return wxID_OK;
}

void RequisitesDialogTest::SetUp() {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Tarvik", wxPoint(0, 0), wxSize(1000, 800));
    frame_->Show();
}

void RequisitesDialogTest::TearDown() {
    if (dialog_) dialog_->Destroy();
    dialog_ = nullptr;
    frame_->Destroy();
    // Let the windows go before the next test opens its own.
    PumpUntil([] { return wxTopLevelWindows.empty(); });
    today_.reset();
}

RQCreateForm4Dlg& RequisitesDialogTest::Open(std::time_t today, const RQTarvikDocument* report) {
    // today_ is set before the dialog is built and stays set until TearDown.
    today_.emplace(today);
    dialog_ = new RQCreateForm4Dlg(frame_);
    // Without a report, the dialog shows the values it starts with.
    if (report) dialog_->LoadRequisites(*report);
    dialog_->Show();
    // The wait ensures the OK button is laid out with a nonzero width, so clicks at screen
    // positions land on real controls.
    EXPECT_TRUE(PumpUntil([this] {
        wxWindow* ok = dialog_->FindWindow(wxID_OK);
        return dialog_->IsShownOnScreen() && ok && ok->GetScreenRect().width > 0;
    }));
    return *dialog_;
}

std::string RequisitesDialogTest::Text(int id) {
    wxWindow* window = dialog_->FindWindow(id);
    // Only text and combo controls are read; any other id fails the test and yields an empty
    // string.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) return edit->GetValue().utf8_string();
    if (auto* combo = dynamic_cast<wxComboBox*>(window)) return combo->GetValue().utf8_string();
    ADD_FAILURE() << "no text control " << id;
    return {};
}

void RequisitesDialogTest::Enter(int id, const std::string& text) {
    wxWindow* window = dialog_->FindWindow(id);
    // SetValue, unlike ChangeValue, sends the text-changed event, so the dialog reacts as it would
    // to typing.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        edit->SetValue(wxString::FromUTF8(text.c_str()));
    else if (auto* combo = dynamic_cast<wxComboBox*>(window))
        combo->SetValue(wxString::FromUTF8(text.c_str()));
    else
        ADD_FAILURE() << "no text control " << id;
}

void RequisitesDialogTest::FillValid() {
    Enter(RQCreateForm4Dlg::ID_CEO, "Иванов Иван Иванович");
    Enter(RQCreateForm4Dlg::ID_CFO, "Петрова Анна Сергеевна");
    Enter(RQCreateForm4Dlg::ID_AUTHOR, "Сидоров Пётр Ильич");
    Enter(RQCreateForm4Dlg::ID_EMAIL, "buh@romashka.ru");
    Enter(RQCreateForm4Dlg::ID_WORKERS, "10");
    Enter(RQCreateForm4Dlg::ID_DISABLED, "4");
    Enter(RQCreateForm4Dlg::ID_HARMFUL, "6");
}

bool RequisitesDialogTest::MouseClick(wxWindow* window) {
    if (!window) return false;
    const wxRect rect = window->GetScreenRect();
    // Near the left edge: a check box reacts on its box and its text, an
    // edit anywhere.
    const wxPoint point(rect.x + std::min(rect.width / 2, 12), rect.y + rect.height / 2);
    sim_.MouseMove(point);
    // Let GTK see the pointer arrive before the button goes down.
    PumpUntil([] { return false; }, 30);
    return sim_.MouseClick();
}

void RequisitesDialogTest::ClickCheckBox(int id) {
    auto* box = Find<wxCheckBox>(id);
    const bool before = box->GetValue();
    MouseClick(box);
    // The click counts only once the box's value has flipped.
    EXPECT_TRUE(PumpUntil([&] { return box->GetValue() != before; })) << "check box " << id;
}

ShownMessage RequisitesDialogTest::Press(int buttonId) {
    ShownMessage message;
    wxWindow* button = dialog_->FindWindow(buttonId);
    // The message expectation is optional: the click succeeds when a message box appears or when
    // the dialog closes, and any message shown is returned.
    wxTEST_DIALOG(
        {
            const wxRect rect = button->GetScreenRect();
            sim_.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
            PumpUntil([] { return false; }, 30);
            sim_.MouseClick();
            EXPECT_TRUE(PumpUntil([&] { return message.shown || !dialog_->IsShown(); }))
                << "the click on " << buttonId << " had no effect";
        },
        ExpectMessage(&message).Optional());
    return message;
}

bool RequisitesDialogTest::ClickInto(int id) {
    wxWindow* window = dialog_->FindWindow(id);
    if (!MouseClick(window)) return false;
    return PumpUntil([window] {
        wxWindow* focus = wxWindow::FindFocus();
        // Focus on a child also counts, as a combo box can give focus to its inner edit.
        return focus && (focus == window || focus->GetParent() == window);
    });
}

bool RequisitesDialogTest::WaitForText(int id, const std::string& text) {
    return PumpUntil([&] { return Text(id) == text; });
}

void RequisitesDialogTest::FillReport(RQTarvikDocument& report, int skeRows) {
    RQForm4& form = *report.GetForm4Struct();
    form.TitleList.REG_NUM = "7701234567";
    form.TitleList.NAME = "ООО \"Ромашка\"";
    form.TitleList.CEO = "Иванов Иван Иванович";
    form.TitleList.CFO = "Петрова Анна Сергеевна";
    form.TitleList.AUTHOR = "Сидоров Пётр Ильич";
    form.TitleList.EMAIL = "buh@romashka.ru";
    form.TitleList.YEAR_NUM = 2025;
    form.TitleList.QUART_NUM = 9;
    form.TitleList.T1R1C2 = 10;
    form.TitleList.T1R4C2 = 1;
    form.TitleList.T1R6C2 = 2;
    form.SKECount = skeRows;
    // The SKE table is allocated after SKECount is set, and then each row gets a label such as
    // "row 1".
    ASSERT_EQ(form.AllocTableSKE(), 1);
    for (int i = 0; i < skeRows; ++i) form.SKERows[i].OKVED = "row " + std::to_string(i + 1);
}
