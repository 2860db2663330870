/*
 * Builds each GUI test's setting: a temporary folder with its own settings file, settings read
 * through that config, and one shown main frame whose view the tests drive. TearDown undoes these
 * in reverse order.
 */
#include "ShellFixture.h"

#include <wx/app.h>
#include <wx/fileconf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RQGuiHarness.h"
#include "RQPageView.h"

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ShellTest::SetUp() {
    temp_ = dir_.emplace("tarvik-shell").path().string();
    config_ = std::make_unique<wxFileConfig>("tarvik", "Tarvik",
                                             wxString::FromUTF8(temp_ + "/settings.ini"));
    settings_ = std::make_unique<RQSettings>(config_.get());
    NewFrame();
}

void ShellTest::NewFrame() {
    if (frame_) frame_->Destroy();
    frame_ = new CMainFrame(*settings_);
    view_ = frame_->View();
    frame_->Show();
    Settle();
}

void ShellTest::TearDown() {
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    // wx deletes destroyed top-level windows while processing idle events, so this removes the
    // frame before the settings it was built with are freed.
    wxTheApp->ProcessIdle();
    settings_.reset();
    config_.reset();
    dir_.reset();
}

std::string ShellTest::Example(const std::string& name) {
    return std::string(TARVIK_SOURCE_DIR) + "/examples/" + name;
}

std::string ShellTest::TempPath(const std::string& name) const {
    return temp_ + "/" + name;
}

void ShellTest::Settle(int ms) {
    // The condition never holds, so events are pumped for the whole ms.
    RQGuiHarness::PumpUntil([] { return false; }, ms);
}
