// The GUI tests of the requisites dialog run inside the real event loop of
// a wx application. A wx assertion fails the running test instead of
// opening a dialog, and a modal dialog that no test expected is answered
// "Отмена" and fails the test, so that nothing waits for a person.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "RQCreateForm4Dlg.h"
#include "RQGuiHarness.h"

namespace {

class UnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        // The requisites dialog itself may run modally.
        if (dynamic_cast<RQCreateForm4Dlg*>(dialog)) return wxID_NONE;
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it at build time) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    return RQGuiHarness::RunInEventLoop(argc, argv, [] {
        wxSetAssertHandler(FailOnAssert);
        UnexpectedDialogHook unexpected;
        unexpected.Register();
        return RUN_ALL_TESTS();
    });
}
