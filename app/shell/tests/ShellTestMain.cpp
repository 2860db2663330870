// The GUI tests of the program run inside the real event loop of a wx
// application.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include "RQGuiHarness.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it at build time) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // A failed wx assertion fails the running test instead of opening a
    // dialog that nobody answers.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond.utf8_string() << " in "
                                              << func.utf8_string() << ": " << msg.utf8_string();
    });
    return RQGuiHarness::RunInEventLoop(argc, argv, [] { return RUN_ALL_TESTS(); });
}
