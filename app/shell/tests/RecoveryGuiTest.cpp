// Nothing lost across crashes and between programs, in the real program:
// a program killed while the user typed leaves a recovery copy that the
// next start offers and restores; two running programs keep to their own
// copies and reports; a report file replaced on disk is never overwritten
// without a question; the recent files reach the settings file at once.
//
// The other program is this test program again, started as a child that
// runs only a child test (RecoveryChild.DISABLED_...) with the same
// recovery folder: it makes its main window through the program's start-up,
// works on a report and says so through a file; the parent kills it with
// SIGKILL or lets it run.
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "CTarvikApp.h"
#include "RQCommandIds.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQRecoveryCopy.h"
#include "RQRecoveryKeeper.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "ShellFixture.h"

extern char** environ;

namespace fs = std::filesystem;
using RQGuiHarness::PumpUntil;

namespace {

constexpr const char* kChildMode = "TARVIK_RECOVERY_CHILD";
constexpr const char* kChildReport = "TARVIK_RECOVERY_CHILD_REPORT";
constexpr const char* kChildSignal = "TARVIK_RECOVERY_CHILD_SIGNAL";
constexpr const char* kQuestionChanged =
    "Файл отчета изменен другой программой после открытия. Заменить его вашей версией?";

// Replaces the file as another program's save does: written aside, renamed.
void ReplaceOnDisk(const std::string& path, const std::string& text) {
    std::ofstream(path + ".other", std::ios::binary) << text;
    fs::rename(path + ".other", path);
}

// The document of a report file or text.
std::unique_ptr<RQTarvikDocument> LoadText(const std::string& text) {
    auto document = std::make_unique<RQTarvikDocument>();
    if (document->LoadXML(RQTarvikDocument::XML_EXTENDED, text.c_str(), int(text.size())) != 0)
        return nullptr;
    return document;
}

// The values the child types, one cell on each of three pages.
struct TypedCell {
    RQPageSlot slot;
    const char* cell;
    const char* text;
    bool cyrillic;  // put in as an input method does; the others with keys
};
const TypedCell kTyped[] = {
    {SlotTitle, "NAME", "ООО Василек", true},
    {SlotTable8_9, "T6R3C1", "12", false},
    {SlotTable10, "ATT_C1", "9", false},
};

bool HoldsTheTypedValues(const RQTarvikDocument& document) {
    const RQForm4* form = document.GetForm4Struct();
    return form->TitleList.NAME == kTyped[0].text && form->Chapter2.Table8.T6R3C1 == 12 &&
           form->Chapter2.Table10.ATT_C1 == 9;
}

// This test program started again as another program running one child
// test; killed (SIGKILL) when the object goes.
class ChildProgram {
public:
    ChildProgram(const std::string& mode, const std::map<std::string, std::string>& settings) {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
        env.push_back(std::string(kChildMode) + "=" + mode);
        for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
        std::vector<std::string> args = {"/proc/self/exe",
                                         "--gtest_filter=RecoveryChild.DISABLED_*",
                                         "--gtest_also_run_disabled_tests"};
        auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list;
            for (std::string& text : texts) list.push_back(text.data());
            list.push_back(nullptr);
            return list;
        };
        std::vector<char*> argv = pointers(args);
        std::vector<char*> envp = pointers(env);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ~ChildProgram() { Kill(); }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits while the program runs until the file it writes is there.
    bool WaitFor(const std::string& signal, int timeoutMs) {
        return PumpUntil(
                   [&] {
                       if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                           pid_ = -1;
                           return true;
                       }
                       return fs::exists(signal);
                   },
                   timeoutMs) &&
               pid_ > 0;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace

// The parent: a recovery folder of its own (XDG_STATE_HOME), shared with
// the programs it starts.
class RecoveryTest : public ShellTest {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old;
        state_.emplace("tarvik-state");
        ::setenv("XDG_STATE_HOME", state_->path().c_str(), 1);
        ShellTest::SetUp();
    }
    void TearDown() override {
        ShellTest::TearDown();
        if (oldState_)
            ::setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        state_.reset();
    }

    // The example report as a file of the test under the name.
    std::string ReportFile(const std::string& name) {
        std::string path = TempPath(name);
        fs::copy_file(Example("7701234567_2017_03.xml"), path);
        return path;
    }
    std::map<std::string, std::string> ChildSettings(const std::string& report) const {
        return {{kChildReport, report}, {kChildSignal, TempPath("child-ready")}};
    }
    // The recovery copies in the folder.
    std::vector<std::string> Copies() const {
        std::vector<std::string> copies;
        std::string folder = RQRecoveryCopy::DefaultFolder();
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".recovery")
                    copies.push_back(entry.path().string());
        return copies;
    }
    std::string Cell(RQPageSlot slot, const std::string& id) {
        std::string value;
        view_->Page(slot)->GetValue(id, value);
        return value;
    }
    // Runs the start-up as the program does, the start dialog (if it
    // comes) answered with "Выход".
    static void LeaveAtTheStartDialog(RQDialogScript& script) {
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Leave; });
    }
    // A save dialog answered with path; it must not ask about replacing a
    // file itself (the program asks when it should).
    static std::function<int(wxFileDialog&)> SaveAs(const std::string& path) {
        return [path](wxFileDialog& dialog) {
            EXPECT_FALSE(dialog.HasFlag(wxFD_OVERWRITE_PROMPT));
            dialog.SetPath(wxString::FromUTF8(path));
            PumpUntil([&] { return dialog.GetPath() == wxString::FromUTF8(path); }, 3000);
            return int(wxID_OK);
        };
    }

    std::optional<tarvik::testsupport::TempDir> state_;
    std::optional<std::string> oldState_;
};

TEST_F(RecoveryTest, AKilledProgramsTypingIsOfferedAndRestoredAtTheNextStart) {
    const std::string report = ReportFile("my-report.xml");
    const std::string original = ReadFile(report);
    const std::string signal = TempPath("child-ready");
    // The other program has the screen and the keyboard to itself.
    frame_->Hide();
    {
        ChildProgram child("type", ChildSettings(report));
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitFor(signal, 120000)) << "the child ended or took too long";
        child.Kill();
    }
    // How old the copy was when the last typed cell reached it, as the
    // child measured.
    std::cout << "recovery copy: " << ReadFile(signal) << "\n";
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(ReadFile(report), original);

    frame_->Show();
    {
        RQDialogScript script;
        script.MessageStarting(
            "Найден несохраненный отчет «my-report.xml» (рег. номер 7701234567, 1 квартал 2017 "
            "г., изменен ",
            wxID_YES);
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_NE(script.Messages()[0].find("). Восстановить?"), std::string::npos);
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(Cell(SlotTitle, "NAME"), kTyped[0].text);
    EXPECT_EQ(Cell(SlotTable8_9, "T6R3C1"), "12");
    EXPECT_EQ(Cell(SlotTable10, "ATT_C1"), "9");
    EXPECT_TRUE(view_->IsModified());
    EXPECT_EQ(view_->FilePath().utf8_string(), report);

    // "Сохранить" proposes the report's own file and replaces it without a
    // further question; the copy goes.
    {
        RQDialogScript script;
        script.Dialog<wxFileDialog>(SaveAs(report));
        EXPECT_TRUE(view_->OnSaveReport());
        EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{"my-report.xml"});
    }
    auto saved = LoadText(ReadFile(report));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(HoldsTheTypedValues(*saved));
    EXPECT_FALSE(view_->IsModified());
    EXPECT_TRUE(Copies().empty());
}

// The offer shown over the window the start-up has just put on the screen,
// as the user meets it: Escape is "Позже" (the copy stays for the next
// start, the start dialog comes). Escape is typed as a person types it,
// into whatever window has the keyboard.
TEST_F(RecoveryTest, EscapeOnTheOfferMeansLater) {
    const std::string report = ReportFile("report.xml");
    frame_->Hide();
    {
        ChildProgram child("hold", ChildSettings(report));
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitFor(TempPath("child-ready"), 120000)) << "the child took too long";
        child.Kill();
    }
    ASSERT_EQ(Copies().size(), 1u);

    // A window not yet shown, as the program's own start has it.
    frame_->Destroy();
    frame_ = new CMainFrame(*settings_);
    view_ = frame_->View();

    struct EscapeOnOffer : wxModalDialogHook {
        EscapeOnOffer() { Register(); }
        int Enter(wxDialog* dialog) override {
            if (dynamic_cast<RQStartDialog*>(dialog)) {
                startDialog = true;
                return RQStartResult::Leave;
            }
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            if (!box || box->GetMessage().utf8_string().rfind("Найден несохраненный", 0) != 0)
                return wxID_NONE;
            offered = true;
            escape.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
            escape.StartOnce(700);
            // Should Escape go astray, the box is answered "Удалить" so
            // that the test ends and says so.
            safety.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                astray = true;
                GList* windows = gtk_window_list_toplevels();
                for (GList* w = windows; w; w = w->next)
                    if (GTK_IS_MESSAGE_DIALOG(w->data) &&
                        gtk_widget_get_visible(GTK_WIDGET(w->data)))
                        gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_NO);
                g_list_free(windows);
            });
            safety.StartOnce(6000);
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
        wxTimer escape, safety;
        bool offered = false, startDialog = false, astray = false;
    } hook;
    EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
    hook.safety.Stop();
    EXPECT_TRUE(hook.offered);
    EXPECT_FALSE(hook.astray) << "Escape did not reach the offer";
    EXPECT_TRUE(hook.startDialog);
    EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(RecoveryTest, TwoRunningProgramsKeepToTheirOwnCopiesAndReports) {
    const std::string report = ReportFile("report.xml");
    const std::string original = ReadFile(report);
    frame_->Hide();
    ChildProgram child("hold", ChildSettings(report));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor(TempPath("child-ready"), 120000));
    ASSERT_EQ(Copies().size(), 1u);
    frame_->Show();

    // The other program's copy is its own while it runs: not offered.
    {
        RQDialogScript script;
        LeaveAtTheStartDialog(script);
        EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
    }
    EXPECT_EQ(Copies().size(), 1u);

    // The report it has open: told, and offered a copy.
    const std::string told = "Отчет «report.xml» уже открыт в другой копии программы.";
    {
        RQDialogScript script;
        script.Message(told, wxID_CANCEL);
        EXPECT_FALSE(view_->OpenReportFile(wxString::FromUTF8(report)));
        EXPECT_FALSE(view_->HasReport());
    }
    {
        RQDialogScript script;
        script.Message(told, wxID_OK);
        ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
        ASSERT_TRUE(view_->WaitForPages());
        EXPECT_TRUE(view_->FilePath().empty());
    }
    // The copy is saved under another name, never over the other
    // program's file.
    ASSERT_TRUE(view_->Page(SlotTitle)->SetText("PHONE", "+7 495 000-00-00"));
    const std::string mine = TempPath("mine.xml");
    {
        RQDialogScript script;
        script.Dialog<wxFileDialog>(SaveAs(report))
            .Message(
                "Отчет «report.xml» открыт в другой копии программы.\nВыберите для "
                "сохранения другой файл.")
            .Dialog<wxFileDialog>(SaveAs(mine));
        EXPECT_TRUE(view_->OnSaveReport());
    }
    EXPECT_EQ(ReadFile(report), original);
    EXPECT_EQ(view_->FilePath().utf8_string(), mine);

    // Gone, the other program's copy is offered: "Позже" leaves it,
    // "Удалить" removes it.
    child.Kill();
    {
        RQDialogScript script;
        script.MessageStarting("Найден несохраненный отчет «report.xml»", wxID_CANCEL);
        LeaveAtTheStartDialog(script);
        EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
    }
    EXPECT_EQ(Copies().size(), 1u);
    {
        RQDialogScript script;
        script.MessageStarting("Найден несохраненный отчет «report.xml»", wxID_NO);
        LeaveAtTheStartDialog(script);
        EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
    }
    EXPECT_TRUE(Copies().empty());
    // Its report is free again.
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
    EXPECT_EQ(view_->FilePath().utf8_string(), report);
}

TEST_F(RecoveryTest, AReportFileChangedOnDiskIsNeverOverwrittenSilently) {
    const std::string report = ReportFile("report.xml");
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
    ASSERT_TRUE(view_->WaitForPages());
    RQPageView* title = view_->Page(SlotTitle);
    auto savedCeo = [](const std::string& path) {
        auto saved = LoadText(ReadFile(path));
        return saved ? saved->GetForm4Struct()->TitleList.CEO : std::string("(no report)");
    };

    // Its own file as it was opened: replaced without a question, without
    // the file dialog.
    ASSERT_TRUE(title->SetText("CEO", "Первов"));
    {
        RQDialogScript script;
        EXPECT_TRUE(view_->OnSaveReport());
    }
    EXPECT_EQ(savedCeo(report), "Первов");

    // Another program replaces it: asked; "Отмена" leaves its file alone.
    std::string theirs = ReadFile(report) + "\n";
    ReplaceOnDisk(report, theirs);
    ASSERT_TRUE(title->SetText("CEO", "Вторых"));
    {
        RQDialogScript script;
        script.Message(kQuestionChanged, wxID_CANCEL);
        EXPECT_FALSE(view_->OnSaveReport());
    }
    EXPECT_EQ(ReadFile(report), theirs);
    EXPECT_TRUE(view_->IsModified());

    // "Сохранить как…": the file dialog again, for another name.
    const std::string other = TempPath("other.xml");
    {
        RQDialogScript script;
        script.Message(kQuestionChanged, wxID_NO).Dialog<wxFileDialog>(SaveAs(other));
        EXPECT_TRUE(view_->OnSaveReport());
    }
    EXPECT_EQ(ReadFile(report), theirs);
    EXPECT_EQ(savedCeo(other), "Вторых");
    EXPECT_EQ(view_->FilePath().utf8_string(), other);

    // Written into in place this time: "Заменить" writes this version.
    std::ofstream(other, std::ios::app) << "\n";
    ASSERT_TRUE(title->SetText("CEO", "Третьяков"));
    {
        RQDialogScript script;
        script.Message(kQuestionChanged, wxID_YES);
        EXPECT_TRUE(view_->OnSaveReport());
    }
    EXPECT_EQ(savedCeo(other), "Третьяков");

    // Any other existing file: the program asks before replacing it.
    {
        RQDialogScript script;
        script.Dialog<wxFileDialog>(SaveAs(report))
            .Message("Файл «report.xml» уже существует.\nЗаменить его?", wxID_NO);
        EXPECT_FALSE(view_->OnSaveReportAs());
    }
    EXPECT_EQ(ReadFile(report), theirs);
}

TEST_F(RecoveryTest, ASessionThatEndsWithoutAskingLeavesTheReportForTheNextStart) {
    const std::string report = ReportFile("report.xml");
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_TRUE(view_->Page(SlotTitle)->SetText("CEO", "Сидоров"));
    // The desktop ends the session: no question can be asked.
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(Copies().size(), 1u);
    const std::string opened = ReadFile(report);

    NewFrame();
    {
        RQDialogScript script;
        script.MessageStarting("Найден несохраненный отчет «report.xml»", wxID_YES);
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(Cell(SlotTitle, "CEO"), "Сидоров");
    EXPECT_TRUE(view_->IsModified());
    // The file changed on disk after the copy was made (it keeps the
    // stamp of the file as opened): saving over it asks.
    ReplaceOnDisk(report, opened + "\n");
    {
        RQDialogScript script;
        script.Dialog<wxFileDialog>(SaveAs(report)).Message(kQuestionChanged, wxID_CANCEL);
        EXPECT_FALSE(view_->OnSaveReport());
        EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{"report.xml"});
    }
    EXPECT_EQ(ReadFile(report), opened + "\n");
    // Closing asks; "Не сохранять" ends the copy.
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_NO);
        frame_->Close();
    }
    frame_ = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(Copies().empty());
}

// A window closed and waiting to be deleted (at the next idle moment)
// starts no recovery pass: the pass waits for the pages in the event loop,
// where the deletion would run under it.
TEST_F(RecoveryTest, AWindowWaitingToBeDeletedStartsNoPass) {
    const std::string report = ReportFile("report.xml");
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_TRUE(view_->Page(SlotTitle)->SetText("CEO", "Сидоров"));
    CTarvikView* view = std::exchange(view_, nullptr);
    std::exchange(frame_, nullptr)->Destroy();
    EXPECT_FALSE(view->KeepRecoveryCopy());
    wxTheApp->ProcessIdle();
}

TEST_F(RecoveryTest, ARecentFileIsInTheSettingsFileAtOnce) {
    const std::string report = ReportFile("report.xml");
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(report)));
    const std::string settings = ReadFile(TempPath("settings.ini"));
    EXPECT_NE(settings.find("file1=" + report), std::string::npos) << settings;
    EXPECT_NE(settings.find("LastFolder=" + temp_), std::string::npos) << settings;
}

// --- The other program

class RecoveryChild : public ShellTest {
protected:
    void SetUp() override {
        const char* mode = std::getenv(kChildMode);
        if (!mode) GTEST_SKIP() << "runs only as another program of a recovery test";
        mode_ = mode;
        ShellTest::SetUp();
    }
    std::string mode_;
};

// Opens the report through the program's start-up, changes it (typing
// into three pages, or setting one cell), waits until the recovery copy
// holds the change, says so, and runs until it is killed.
TEST_F(RecoveryChild, DISABLED_WorksOnAReportUntilKilled) {
    const std::string report = std::getenv(kChildReport);
    const std::string signal = std::getenv(kChildSignal);
    ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString::FromUTF8(report)));
    ASSERT_TRUE(view_->WaitForPages());
    frame_->Raise();

    auto copyHolds = [&](const std::function<bool(const RQTarvikDocument&)>& holds) {
        std::string path = view_->Recovery().CopyPath();
        if (path.empty()) return false;
        RQRecoveryInfo info;
        std::string_view text;
        std::string content = ReadFile(path);
        if (!RQRecoveryCopy::Parse(content, info, text)) return false;
        auto document = LoadText(std::string(text));
        return document && holds(*document);
    };

    if (mode_ == "hold") {
        ASSERT_TRUE(view_->Page(SlotTitle)->SetText("CEO", "Другой"));
        ASSERT_TRUE(PumpUntil(
            [&] {
                return copyHolds([](const RQTarvikDocument& document) {
                    return document.GetForm4Struct()->TitleList.CEO == "Другой";
                });
            },
            30000));
        std::ofstream(signal) << "holding";
    } else {
        RQSimulatedUser user;
        for (const TypedCell& typed : kTyped) {
            view_->Notebook()->SetSelection(view_->FindTab(typed.slot));
            RQPageView* page = view_->Page(typed.slot);
            user.SetView(page);
            page->FocusCell(typed.cell);
            ASSERT_TRUE(PumpUntil([&] { return user.ActiveId() == typed.cell; })) << typed.cell;
            ASSERT_TRUE(page->RunScript("document.activeElement.select(); 1", nullptr));
            if (typed.cyrillic)
                ASSERT_TRUE(page->RunScript(std::string("document.execCommand('insertText', "
                                                        "false, '") +
                                                typed.text + "')",
                                            nullptr));
            else
                user.Type(typed.text);
            ASSERT_TRUE(user.WaitForValue(typed.cell, typed.text)) << user.Value(typed.cell);
            ASSERT_TRUE(user.LeaveWithTab(typed.cell));
        }
        auto left = std::chrono::steady_clock::now();
        ASSERT_TRUE(PumpUntil([&] { return copyHolds(HoldsTheTypedValues); }, 30000));
        auto age =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - left);
        std::ofstream(signal) << "the last cell reached it after " << int(age.count())
                              << " ms; the last collection took " << view_->LastRecoveryMs()
                              << " ms";
    }
    PumpUntil([] { return false; }, 600000);
    FAIL() << "not killed";
}
