/*
 * Builds, for each test, the main window on settings read from the global wxConfig and keeps its
 * view. StartWith runs the program's start-up on a file while expecting no dialog. TearDown
 * destroys the window before its settings.
 */
#include "ProgramFixture.h"

#include <wx/app.h>
#include <wx/config.h>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "RQDialogScript.h"
#include "RQSettings.h"

void ProgramFixture::SetUp() {
    settings_ = std::make_unique<RQSettings>(wxConfigBase::Get());
    frame_ = new CMainFrame(*settings_);
    wxTheApp->SetTopWindow(frame_);
    view_ = frame_->View();
}

void ProgramFixture::TearDown() {
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    // Destroying a top-level window is deferred to idle time, so idle is processed here, before
    // the settings the frame was built on are reset.
    wxTheApp->ProcessIdle();
    settings_.reset();
}

bool ProgramFixture::StartWith(const std::string& path, int waitMs) {
    RQDialogScript script;  // no dialog expected
    const bool started = CTarvikApp::StartUp(frame_, wxString::FromUTF8(path));
    const bool ready = started && view_->WaitForPages(waitMs);
    EXPECT_TRUE(started) << path;
    EXPECT_TRUE(ready) << path;
    EXPECT_TRUE(script.Done());
    for (const std::string& message : script.Messages()) ADD_FAILURE() << message;
    return started && ready && script.Done();
}

std::string ProgramFixture::Example() {
    return std::string(TARVIK_SOURCE_DIR) + "/examples/7701234567_2017_03.xml";
}
