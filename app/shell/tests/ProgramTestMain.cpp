// The tests of the program as the user starts it: the application is set
// up as the program sets itself up (names, settings file, language), then
// the tests run inside its event loop.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>

#include "CTarvikApp.h"
#include "RQGuiHarness.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond.utf8_string() << " in "
                                              << func.utf8_string() << ": " << msg.utf8_string();
    });
    return RQGuiHarness::RunInEventLoop(argc, argv, [] {
        CTarvikApp::SetUpProgram(*wxTheApp);
        return RUN_ALL_TESTS();
    });
}
