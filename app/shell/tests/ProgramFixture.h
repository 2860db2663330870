// The program as the user starts it, for the tests of its commands: a main
// window with the settings the program itself uses (the test's own
// XDG_CONFIG_HOME keeps them apart from the user's), started on a report
// file through the program's own start-up, a folder of the test for the
// files it makes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CTarvikView.h"
#include "TempDir.h"

class CMainFrame;
class RQSettings;

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program started on the report file, as "tarvik file" does: the
    // window shows it with every page filled (within waitMs) and no dialog
    // was shown.
    bool StartWith(const std::string& path, int waitMs = CTarvikView::PageWaitMs);
    // The example report of the sources.
    static std::string Example();
    // The path of name in the test's folder.
    std::string Path(const std::string& name) const { return dir_ / name; }

    tarvik::testsupport::TempDir dir_{"tarvik-program"};
    std::unique_ptr<RQSettings> settings_;
    CMainFrame* frame_ = nullptr;
    CTarvikView* view_ = nullptr;
};
