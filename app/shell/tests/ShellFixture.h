// The main window of the program in a real frame under the test's event
// loop, with settings of its own in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <memory>
#include <optional>
#include <string>

#include "CMainFrame.h"
#include "CTarvikView.h"
#include "RQDialogScript.h"
#include "RQSettings.h"
#include "TempDir.h"

// The whole content of a file (empty when it cannot be read).
std::string ReadFile(const std::string& path);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window (the old one is destroyed), shown.
    void NewFrame();
    // A file of the examples folder.
    static std::string Example(const std::string& name);
    // A path in the test's temporary folder.
    std::string TempPath(const std::string& name) const;
    // Lets native windows process what is pending, at most ms.
    static void Settle(int ms = 100);

    std::optional<tarvik::testsupport::TempDir> dir_;
    std::string temp_;
    std::unique_ptr<wxFileConfig> config_;
    std::unique_ptr<RQSettings> settings_;
    CMainFrame* frame_ = nullptr;
    CTarvikView* view_ = nullptr;
};
