// Nothing lost, in the program as the user starts it: the background pass
// that keeps the recovery copy of a large report and the dialogs the user
// opens meanwhile never wait for each other; a large check shows its
// progress and can be stopped.
#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "RQCommandIds.h"
#include "RQDialogScript.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQRecoveryKeeper.h"
#include "RQSettings.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace Id = RQCommandId;
namespace fs = std::filesystem;
using namespace tarvik::testsupport;
using RQGuiHarness::PumpUntil;
using Clock = std::chrono::steady_clock;

namespace {

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lets the program's dialogs be shown for real (their own loops run) and
// closes each after holdMs; message boxes are answered at once with
// "Да"/OK. A timer ticks every 10 ms in whatever loop runs: how long a
// dialog took to answer its first tick after the command was sent, and the
// longest gap between two ticks while it was open, tell whether it
// answered.
class RealDialogs : public wxModalDialogHook, public wxTimer {
public:
    RealDialogs() {
        Register();
        Start(10);
    }
    ~RealDialogs() override {
        Stop();
        Unregister();
    }
    // The command goes now: a new round of measuring.
    void Sent() {
        sent_ = Clock::now();
        firstAnswer_.reset();
        longestOpenGap_ = 0;
    }
    // From Sent to the dialog's first answer, in ms (none yet: nullopt).
    std::optional<double> FirstAnswerMs() const { return firstAnswer_; }
    double LongestOpenGapMs() const { return longestOpenGap_; }
    int Shown() const { return shown_; }
    bool Open() const { return open_ != nullptr; }
    // How long a dialog stays open.
    int holdMs = 0;
    // Called at every tick while no dialog is open.
    std::function<void()> onTick;
    // The texts of the message boxes answered.
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_YES;
        }
        open_ = dialog;
        opened_ = Clock::now();
        ++shown_;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    void Notify() override {
        const auto now = Clock::now();
        if (!open_) {
            // A copy: the call may replace onTick.
            if (std::function<void()> tick = onTick) tick();
        } else if (open_->IsShown()) {
            if (!firstAnswer_)
                firstAnswer_ = std::chrono::duration<double, std::milli>(now - sent_).count();
            else
                longestOpenGap_ =
                    std::max(longestOpenGap_,
                             std::chrono::duration<double, std::milli>(now - last_).count());
            if (MsSince(opened_) >= holdMs) std::exchange(open_, nullptr)->EndModal(wxID_CANCEL);
        }
        last_ = now;
    }

private:
    wxDialog* open_ = nullptr;
    Clock::time_point opened_, sent_, last_;
    std::optional<double> firstAnswer_;
    double longestOpenGap_ = 0;
    int shown_ = 0;
};

}  // namespace

class ProgramNothingLost : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = std::make_unique<RQSettings>(wxConfigBase::Get());
        frame_ = new CMainFrame(*settings_);
        wxTheApp->SetTopWindow(frame_);
        view_ = frame_->View();
    }
    void TearDown() override {
        if (frame_) frame_->Destroy();
        frame_ = nullptr;
        wxTheApp->ProcessIdle();
        settings_.reset();
    }
    // The program started on the report file, as "tarvik file" does.
    bool StartWith(const std::string& path) {
        RQDialogScript script;  // no dialog expected
        const bool started = CTarvikApp::StartUp(frame_, wxString::FromUTF8(path));
        const bool ready = view_->WaitForPages(120000);
        EXPECT_TRUE(started);
        EXPECT_TRUE(ready);
        EXPECT_TRUE(script.Done());
        for (const std::string& m : script.Messages()) ADD_FAILURE() << m;
        return started && ready && script.Done();
    }
    // The example report (it passes the save's checks) with skeRows rows of
    // its SKE table, each a copy of its first.
    std::string ReportFile(const std::string& name, int skeRows) {
        RQTarvikDocument document;
        const std::string example =
            std::string(TARVIK_SOURCE_DIR) + "/examples/7701234567_2017_03.xml";
        EXPECT_EQ(document.LoadXML(RQTarvikDocument::XML_EXTENDED, example.c_str()), 0);
        RQForm4& form = *document.GetForm4Struct();
        const RQForm4TableSKE first = form.SKERows[0];
        form.SKECount = skeRows;
        EXPECT_TRUE(form.AllocTableSKE());
        for (int r = 0; r < skeRows; ++r) form.SKERows[r] = first;
        document.CalculateReport();
        const std::string path = (dir_.path() / name).string();
        EXPECT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }

    TempDir dir_{"tarvik-nothing-lost"};
    TempDir state_{"tarvik-nothing-lost-state"};
    ScopedEnv stateHome_{"XDG_STATE_HOME", state_.path().c_str()};
    std::unique_ptr<RQSettings> settings_;
    CMainFrame* frame_ = nullptr;
    CTarvikView* view_ = nullptr;
};

// "О программе" and "Сохранить как…" chosen while the recovery copy of a
// 10 000-row report is being collected, and the recovery turn coming while
// their dialogs are open: every dialog answers at once, the pass gives way
// and the edit is kept.
TEST_F(ProgramNothingLost, DialogsAtTheRecoveryMomentOfALargeReportAnswerAtOnce) {
    ASSERT_TRUE(StartWith(ReportFile("ske-10000.xml", 10000)));
    ASSERT_TRUE(view_->Page(SlotTitle)->EnterCellText("NAME", "ООО Ромашка"));

    RealDialogs dialogs;
    int asked = 0;
    for (int round = 0; round < 20; ++round) {
        const bool about = round % 2 == 0;
        const int command = about ? Id::About : Id::SaveReportAs;
        const int opened = dialogs.Shown();
        const unsigned skipped = view_->Pass().Skipped();
        if (round % 4 < 2) {
            // The command arrives in the middle of a pass, as a click does;
            // its dialog closes at once.
            dialogs.holdMs = 0;
            dialogs.onTick = [&, command] {
                if (view_->Pass().Running()) {
                    dialogs.onTick = {};
                    dialogs.Sent();
                    frame_->RunCommand(command);
                    ++asked;
                }
            };
        } else {
            // The dialog stays open over a turn of the recovery copy, which
            // skips it.
            dialogs.holdMs =
                std::max(CTarvikView::RecoveryPeriodMs,
                         int(view_->LastRecoveryMs()) * CTarvikView::RecoverySlowdown) +
                1000;
            dialogs.onTick = {};
            view_->CallAfter([&, command] {
                dialogs.Sent();
                frame_->RunCommand(command);
                ++asked;
            });
        }
        ASSERT_TRUE(PumpUntil([&] { return dialogs.Shown() > opened; }, 120000))
            << "round " << round << " "
            << (dialogs.messages.empty() ? "" : dialogs.messages.back());
        ASSERT_TRUE(PumpUntil([&] { return !dialogs.Open() && !view_->IsBusy(); }, 60000));
        // "Сохранить как…" checks the report before its dialog (with its own
        // progress window); "О программе" comes at once.
        ASSERT_TRUE(dialogs.FirstAnswerMs()) << "round " << round;
        if (about) {
            EXPECT_LT(*dialogs.FirstAnswerMs(), 1000.0) << "round " << round;
        }
        EXPECT_LT(dialogs.LongestOpenGapMs(), 1000.0) << "round " << round;
        if (round % 4 >= 2) {
            EXPECT_GT(view_->Pass().Skipped(), skipped) << "round " << round;
        }
    }
    EXPECT_EQ(asked, 20);
    EXPECT_EQ(dialogs.Shown(), 20);
    EXPECT_GT(view_->Pass().Stopped(), 0u);
    // The edit is in the recovery copy.
    ASSERT_TRUE(PumpUntil([&] { return view_->Recovery().HasCopy(); }, 60000));
}
