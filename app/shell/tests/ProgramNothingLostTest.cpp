// Nothing lost, in the program as the user starts it: the background pass
// that keeps the recovery copy of a large report and the dialogs the user
// opens meanwhile never wait for each other; a large check shows its
// progress and can be stopped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "ProgramFixture.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQDialogScript.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQRecoveryKeeper.h"
#include "RQSettings.h"
#include "RQStartDialog.h"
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
        // The check's progress window is the check's own.
        if (dynamic_cast<wxGenericProgressDialog*>(dialog)) return wxID_NONE;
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

class ProgramNothingLost : public ProgramFixture {
protected:
    // The program started on the report file, as "tarvik file" does (a
    // large one takes its time).
    bool StartWith(const std::string& path) { return ProgramFixture::StartWith(path, 120000); }
    // The example report (it passes the save's checks) with skeRows rows of
    // its SKE table, each a copy of its first.
    std::string ReportFile(const std::string& name, int skeRows) {
        RQTarvikDocument document;
        EXPECT_EQ(document.LoadXML(RQTarvikDocument::XML_EXTENDED, Example().c_str()), 0);
        RQForm4& form = *document.GetForm4Struct();
        const RQForm4TableSKE first = form.SKERows[0];
        form.SKECount = skeRows;
        EXPECT_TRUE(form.AllocTableSKE());
        for (int r = 0; r < skeRows; ++r) form.SKERows[r] = first;
        document.CalculateReport();
        const std::string path = Path(name);
        EXPECT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }

    TempDir state_{"tarvik-nothing-lost-state"};
    ScopedEnv stateHome_{"XDG_STATE_HOME", state_.path().c_str()};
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
    EXPECT_GE(dialogs.Shown(), 20);
    EXPECT_GT(view_->Pass().Stopped(), 0u);
    // The edit is in the recovery copy.
    ASSERT_TRUE(PumpUntil([&] { return view_->Recovery().HasCopy(); }, 60000));
}

namespace {

// Runs the program as the user runs it, with the arguments; its status and
// what it wrote to the standard error stream.
struct ProgramRun {
    int status = -1;
    std::string errors;
};
ProgramRun RunProgram(const std::string& arguments, const fs::path& folder) {
    const fs::path errors = folder / "stderr.txt";
    const std::string command =
        std::string("'") + TARVIK_PROGRAM + "' " + arguments + " 2>'" + errors.string() + "'";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errors);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string Example() {
    return std::string(TARVIK_SOURCE_DIR) + "/examples/7701234567_2017_03.xml";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// "--protocol-pdf" writes a regular file (or a new one) and nothing else: a
// pipe, a device node and a folder are refused with the reason in Russian,
// exit status 3, and stay what they were.
TEST(ProgramPdfTargets, OnlyARegularFileIsWritten) {
    TempDir dir("tarvik-pdf-targets");
    const fs::path fifo = dir.path() / "pipe.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.path() / "folder.pdf";
    fs::create_directory(folder);
    // A device like /dev/null, made here (the superuser only).
    const fs::path device = dir.path() / "device.pdf";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        fs::path target;
        const char* reason;
        bool (*still)(const fs::path&);
    };
    std::vector<Case> cases = {
        {fifo, "это не обычный файл", [](const fs::path& p) { return fs::is_fifo(p); }},
        {folder, "это папка, а не файл", [](const fs::path& p) { return fs::is_directory(p); }},
    };
    if (haveDevice)
        cases.push_back({device, "это не обычный файл",
                         [](const fs::path& p) { return fs::is_character_file(p); }});
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(
            "--protocol-pdf='" + c.target.string() + "' '" + Example() + "'", dir.path());
        EXPECT_EQ(run.status, 3) << c.target;
        EXPECT_TRUE(Contains(run.errors,
                             "Не удалось записать файл «" + c.target.string() + "»: " + c.reason))
            << run.errors;
        EXPECT_TRUE(c.still(c.target)) << c.target;
    }
    // A new file is written whole.
    const fs::path pdf = dir.path() / "protocol.pdf";
    const ProgramRun run =
        RunProgram("--protocol-pdf='" + pdf.string() + "' '" + Example() + "'", dir.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

// File permissions as they are for an ordinary user: scripts/as-user runs
// these under a user id of its own (ctest: AsUser.ProgramPermissions).
TEST(ProgramPermissions, APdfIntoAReadOnlyFolderIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "run by scripts/as-user as an ordinary user";
    TempDir dir("tarvik-pdf-readonly");
    const fs::path closed = dir.path() / "closed";
    fs::create_directory(closed);
    const fs::path old = closed / "old.pdf";
    std::ofstream(old) << "old";
    fs::permissions(closed, fs::perms(0555));
    for (const fs::path& target : {closed / "new.pdf", old}) {
        const ProgramRun run =
            RunProgram("--protocol-pdf='" + target.string() + "' '" + Example() + "'", dir.path());
        EXPECT_EQ(run.status, 3) << target;
        EXPECT_TRUE(
            Contains(run.errors, "Не удалось записать файл «" + target.string() + "»: нет доступа"))
            << run.errors;
    }
    EXPECT_FALSE(fs::exists(closed / "new.pdf"));
    std::ifstream in(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    fs::permissions(closed, fs::perms(0755));
}

// The report lock holds whatever becomes of the recovery folder, and holds
// the file through any link: a second program is told, and "Отмена" leaves
// it at its start dialog. A copy that cannot be written is told once.
TEST_F(ProgramNothingLost, AReportIsLockedWhenTheRecoveryFolderIsAFileAndThroughAHardLink) {
    // The recovery folder cannot be made: a file stands where it would be.
    TempDir state("tarvik-state-file");
    std::ofstream(state.path() / "tarvik") << "not a folder";
    ScopedEnv stateHome("XDG_STATE_HOME", state.path().c_str());
    const std::string report = (dir_.path() / "report.xml").string();
    fs::copy_file(Example(), report);
    const std::string hardLink = (dir_.path() / "same-report.xml").string();
    fs::create_hard_link(report, hardLink);

    RQSettings settings(wxConfigBase::Get());
    frame_->Destroy();
    frame_ = new CMainFrame(settings);
    view_ = frame_->View();
    ASSERT_TRUE(StartWith(report));
    ASSERT_TRUE(view_->Page(SlotTitle)->EnterCellText("NAME", "ООО Ромашка"));
    {
        RQDialogScript script;
        script.MessageStarting("Не удалось записать копию отчета для восстановления: ");
        EXPECT_TRUE(view_->KeepRecoveryCopy());
        EXPECT_TRUE(view_->KeepRecoveryCopy());  // told once
        PumpUntil([&] { return script.Done(); }, 5000);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Messages().size(), 1u);
    }

    for (const std::string& path : {report, hardLink}) {
        auto* second = new CMainFrame(*settings_);
        RQDialogScript script;
        script
            .Message("Отчет «" + fs::path(path).filename().string() +
                         "» уже открыт в другой копии программы.",
                     wxID_CANCEL)
            .Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Leave; });
        EXPECT_FALSE(CTarvikApp::StartUp(second, wxString::FromUTF8(path))) << path;
        EXPECT_TRUE(script.Done()) << path;
        EXPECT_FALSE(second->View()->HasReport());
        second->Destroy();
        wxTheApp->ProcessIdle();
    }
    frame_->Destroy();
    frame_ = nullptr;
    wxTheApp->ProcessIdle();
}

// A settings file the program did not write, garbage or 50 MB, is set aside
// under another name with a notice, and the program starts on its defaults.
TEST(ProgramSettingsFile, ABrokenFileIsSetAsideAndTheProgramStartsOnDefaults) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* reason;
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& p) {
             std::ofstream out(p, std::ios::binary);
             for (int i = 0; i < 4096; ++i) out.put(char(i * 37 % 256));
         },
         "это не текст, который записывает программа"},
        {"50 MB",
         [](const fs::path& p) {
             std::ofstream(p) << "[RecentFiles]\n";
             fs::resize_file(p, 50u << 20);
         },
         "он слишком велик для файла настроек"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "на его месте папка"},
    };
    for (const Case& c : cases) {
        TempDir config("tarvik-config");
        const fs::path file = config.path() / "tarvik" / "tarvik.conf";
        fs::create_directories(file.parent_path());
        c.make(file);
        {
            ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
            CTarvikApp::SetUpProgram(*wxTheApp);
            RQSettings settings(wxConfigBase::Get());
            EXPECT_TRUE(settings.RecentPaths().empty()) << c.what;
            auto* frame = new CMainFrame(settings);
            RQDialogScript script;
            script.MessageStarting("Файл настроек «" + file.string() + "» не прочитан: " + c.reason)
                .Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Leave; });
            EXPECT_FALSE(CTarvikApp::StartUp(frame, wxString()));
            EXPECT_TRUE(script.Done()) << c.what;
            frame->Destroy();
            wxTheApp->ProcessIdle();
            // Set aside, not deleted; the program writes a new file.
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                if (entry.path().filename().string().rfind("tarvik.conf.поврежден-", 0) == 0)
                    ++aside;
            EXPECT_EQ(aside, 1) << c.what;
            EXPECT_FALSE(fs::exists(file) && !fs::is_regular_file(file)) << c.what;
        }
        CTarvikApp::SetUpProgram(*wxTheApp);  // the test's own settings again
    }
}

// A pipe, a device or a folder in the recent reports is shown as what it
// is, not as a missing file; the menu says so when it is chosen.
TEST_F(ProgramNothingLost, TheRecentReportsSayWhatAPathThatIsNoFileIs) {
    const fs::path fifo = dir_.path() / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir_.path() / "folder.xml";
    fs::create_directory(folder);
    const fs::path gone = dir_.path() / "gone.xml";
    for (const fs::path& path : {gone, folder, fifo})
        settings_->AddRecentFile(wxString::FromUTF8(path.string()));
    RQDialogScript script;
    script.Dialog<RQStartDialog>([](RQStartDialog& start) {
        wxListCtrl* list = start.RecentList();
        EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), "это канал (FIFO), а не файл");
        EXPECT_EQ(list->GetItemText(1, 1).utf8_string(), "это папка, а не файл");
        EXPECT_EQ(list->GetItemText(2, 1).utf8_string(), "файл не найден");
        return int(RQStartResult::Leave);
    });
    EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
    EXPECT_TRUE(script.Done());

    RQDialogScript menu;
    menu.Message("Отчет «" + fifo.string() + "» открыть нельзя: это канал (FIFO), а не файл.");
    wxCommandEvent choose(wxEVT_MENU, wxID_FILE1);
    frame_->ProcessWindowEvent(choose);
    EXPECT_TRUE(menu.Done());
}

// The next period of a report whose year is still to come is refused at
// once, with the reason, before "Содержание формы".
TEST_F(ProgramNothingLost, TheNextPeriodOfAYearToComeIsRefusedAtOnce) {
    RQTarvikDocument document;
    ASSERT_EQ(document.LoadXML(RQTarvikDocument::XML_EXTENDED, Example().c_str()), 0);
    RQForm4TitleList& title = document.GetForm4Struct()->TitleList;
    const int thisYear = tarvik::Clock::LocalNow().tm_year + 1900;
    title.YEAR_NUM = thisYear;
    title.QUART_NUM = 12;
    const std::string path = (dir_.path() / "last-quarter.xml").string();
    ASSERT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    RQDialogScript script;
    script.Dialog<RQStartDialog>([](RQStartDialog&) { return int(RQStartResult::CreateNext); })
        .File(path)
        .Message("Отчет за 1 квартал " + std::to_string(thisYear + 1) +
                 " г. создать нельзя: отчетный год не может быть позже текущего (" +
                 std::to_string(thisYear) + ").");
    EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(view_->HasReport());
}
