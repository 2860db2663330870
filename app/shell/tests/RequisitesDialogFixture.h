// The requisites dialog shown in a real frame, with today's date fixed, and
// what the tests do with it as a user would: type, tick, click, read the
// message boxes (answered by wx's dialog test hooks).
#pragma once

// Unmet or surprising dialog expectations fail the running test.
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <ctime>
#include <optional>
#include <string>

#include "RQClock.h"
#include "RQCreateForm4Dlg.h"

class GTestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

// A message box as it was shown.
struct ShownMessage {
    bool shown = false;
    std::string text;
    std::string caption;
    long style = 0;
};

// Expects a message box, records it and answers OK.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(ShownMessage* into) : into_(into) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        into_->shown = true;
        into_->text = dialog->GetMessage().utf8_string();
        into_->caption = dialog->GetCaption().utf8_string();
        into_->style = dialog->GetMessageDialogStyle();
        return wxID_OK;
    }

private:
    ShownMessage* into_;
};

// Expects the open-file dialog and chooses the file in it. The GTK file
// chooser takes the path in its own time: wait for it, bounded.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile> {
public:
    explicit ChooseFile(std::string path) : path_(std::move(path)) {}

    // The dialog as it was shown.
    struct Seen {
        std::string wildcard;
        long style = 0;
    };
    // A copy, as the expectations of wxTEST_DIALOG must be temporaries.
    ChooseFile Into(Seen* seen) const {
        ChooseFile copy(*this);
        copy.seen_ = seen;
        return copy;
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    std::string path_;
    Seen* seen_ = nullptr;
};

class RequisitesDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fixes today's date and shows a new dialog, with the report's
    // requisites when a report is given.
    RQCreateForm4Dlg& Open(std::time_t today, const RQTarvikDocument* report = nullptr);
    RQCreateForm4Dlg& Dialog() { return *dialog_; }

    template <typename Control>
    Control* Find(int id) {
        auto* control = dynamic_cast<Control*>(dialog_->FindWindow(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    // The text of an edit or of the year box.
    std::string Text(int id);
    // Puts the text into an edit or the year box, as a paste would.
    void Enter(int id, const std::string& text);
    // Fills every field with values that pass.
    void FillValid();
    // Ticks or unticks a check box with a real mouse click.
    void ClickCheckBox(int id);

    // Clicks the button with the mouse and waits until the dialog closed or
    // showed a message box; the message, if any.
    ShownMessage Press(int buttonId);
    // "Продолжить".
    ShownMessage Continue() { return Press(wxID_OK); }

    // Clicks into the control, waits until it has the focus and types.
    bool ClickInto(int id);
    void Type(const std::string& ascii) { sim_.Text(ascii.c_str()); }
    void Key(int keyCode) { sim_.Char(keyCode); }
    bool WaitForText(int id, const std::string& text);

    bool MouseClick(wxWindow* window);

    // A report with the requisites of a filled report and SKE rows told
    // apart by their activity code.
    static void FillReport(RQTarvikDocument& report, int skeRows);

    wxUIActionSimulator sim_;

private:
    wxFrame* frame_ = nullptr;
    RQCreateForm4Dlg* dialog_ = nullptr;
    std::optional<tarvik::ScopedFixedTime> today_;
};
