// Pages that stop answering, in the real program: the pages' web process
// killed, every page is brought back with what was on screen; a page whose scripts
// fail stops the check and the save with its name; a large SKE table is
// saved whole; the subordination code typed on the title page.
#include <signal.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "RQCommandIds.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"
#include "RQTarvikSKEView.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;

namespace {

// The web processes of this program: its children named WebKitWebProcess
// (the kernel keeps 15 characters of the name).
std::vector<pid_t> WebProcesses() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = ReadFile(entry.path().string() + "/stat");
        auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::string comm = stat.substr(open + 1, close - open - 1);
        int ppid = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
        if (ppid == getpid() && comm.rfind("WebKitWebProces", 0) == 0 && state != 'Z')
            found.push_back(pid_t(std::stol(name)));
    }
    return found;
}

long ResidentPages(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident;
}

// The web process that shows the view's page: the one whose memory grows
// when the page takes 256 MB.
pid_t WebProcessOf(RQPageView* view) {
    std::map<pid_t, long> before;
    for (pid_t pid : WebProcesses()) before[pid] = ResidentPages(pid);
    std::string done;
    view->RunScript("window.__ballast = new Uint8Array(256 << 20).fill(7); 'ok'", &done);
    if (done != "ok") return 0;
    pid_t best = 0;
    long growth = 0;
    for (auto [pid, pages] : before) {
        long grown = ResidentPages(pid) - pages;
        if (grown > growth) best = pid, growth = grown;
    }
    view->RunScript("window.__ballast = null; 'ok'", &done);
    // At least half of the ballast, in pages of 4 KiB.
    return growth > (128 << 20) / 4096 ? best : 0;
}

}  // namespace

class PageFaultsTest : public ShellTest {
protected:
    // The example report as a file of the test.
    std::string Report(const std::string& name, bool withSke = false) {
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (withSke || line.rfind("<F4DECODE", 0) != 0) kept += line + "\n";
        std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary) << kept;
        return path;
    }
    // The example report with its first SKE row repeated rows times.
    std::string SkeReport(const std::string& name, int rows) {
        std::string head, row, tail;
        std::istringstream lines(ReadFile(Example("7701234567_2017_03.xml")));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("<F4DECODE", 0) == 0) {
                if (row.empty()) row = line;
            } else {
                (row.empty() ? head : tail) += line + "\n";
            }
        }
        EXPECT_FALSE(row.empty());
        std::string text = head;
        for (int r = 0; r < rows; ++r) text += row + "\n";
        text += tail;
        std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool Open(const std::string& path) {
        return view_->OpenReportFile(wxString::FromUTF8(path)) && view_->PagesReady();
    }
    // Shows the slot's tab, clicks into the cell, types over what it holds
    // and leaves it with Tab.
    void TypeInto(RQPageSlot slot, const std::string& id, const std::string& text) {
        view_->Notebook()->SetSelection(view_->FindTab(slot));
        Settle();
        RQSimulatedUser user(view_->Page(slot));
        ASSERT_TRUE(user.Click(id)) << id;
        view_->Page(slot)->RunScript("document.activeElement.select(); 1", nullptr);
        user.Type(text);
        ASSERT_TRUE(user.LeaveWithTab(id)) << id;
        ASSERT_EQ(user.Value(id), text) << id;
    }
    std::string Cell(RQPageSlot slot, const std::string& id) {
        std::string value;
        view_->Page(slot)->GetValue(id, value);
        return value;
    }
    // Saves through "Сохранить как…", going on past the control errors of
    // the example and answering the file dialog with the path.
    void Save(const std::string& path) {
        RQDialogScript script;
        script.MessageStarting("В отчете найдены ошибки форматно-логического контроля", wxID_YES)
            .File(path);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReportAs));
        EXPECT_TRUE(script.Done()) << (script.Messages().empty() ? "" : script.Messages()[0]);
    }
    RQForm4 Load(const std::string& path) {
        RQTarvikDocument saved;
        EXPECT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0)
            << saved.GetValidateError();
        return *saved.GetForm4Struct();
    }
};

TEST_F(PageFaultsTest, AKilledWebProcessIsBroughtBackForEveryPageAndTheSaveKeepsWhatWasOnScreen) {
    ASSERT_TRUE(Open(Report("report.xml")));
    RQPageView* table5 = view_->Page(SlotTable10);
    RQPageView* title = view_->Page(SlotTitle);
    TypeInto(SlotTable10, "ATT_C2", "42");
    TypeInto(SlotTitle, "PHONE", "5550101");

    // Every page lives in the one web process; killed twice, it comes back
    // for all of them each time, and still as one process.
    for (const char* typed : {"17", "18"}) {
        TypeInto(SlotTable10, "MED_C1", typed);  // typed and left just before the kill
        const std::vector<pid_t> processes = WebProcesses();
        ASSERT_EQ(processes.size(), 1u) << "the pages do not share one web process";
        ASSERT_EQ(WebProcessOf(table5), processes[0]);
        ASSERT_EQ(kill(processes[0], SIGKILL), 0);
        ASSERT_TRUE(PumpUntil([&] {
            for (RQPageView* page : {table5, title})
                if (!page->IsRestoring() && page->IsPageReady()) return false;
            return true;
        })) << "a page did not hear of the end of its process";
        // The save waits for the pages to come back.
        std::string path = TempPath("saved.xml");
        std::filesystem::remove(path);
        Save(path);
        for (int slot = 0; slot < SlotCount; ++slot)
            if (RQPageView* page = view_->Page(RQPageSlot(slot))) {
                EXPECT_TRUE(page->IsPageReady() && !page->IsRestoring()) << slot;
                std::printf("[ restore  ] %s back in %lld ms\n",
                            page->GetName().utf8_string().c_str(),
                            static_cast<long long>(page->LastRestoreTime().count()));
            }

        const RQForm4 saved = Load(path);
        const RQForm4Table10& t = saved.Chapter2.Table10;
        EXPECT_EQ(t.ATT_C1, 10);
        EXPECT_EQ(t.ATT_C2, 42);
        EXPECT_EQ(t.MED_C1, std::stoi(typed));
        EXPECT_EQ(saved.TitleList.PHONE, "5550101");
        EXPECT_EQ(saved.TitleList.REG_NUM, "7701234567");
        // The pages are back, filled and working.
        EXPECT_EQ(Cell(SlotTable10, "MED_C1"), typed);
        EXPECT_EQ(Cell(SlotTitle, "PHONE"), "5550101");
        EXPECT_EQ(Cell(SlotTable10, "ATT_C1"), "10");
        EXPECT_EQ(WebProcesses().size(), 1u) << "the pages came back in processes of their own";
    }
    // The user was told which pages came back, in one line.
    const std::string status = frame_->GetStatusBar()->GetStatusText().utf8_string();
    EXPECT_EQ(status.rfind("Страницы ", 0), 0u) << status;
    for (const char* tab : {"«Титульный лист»", "«Таб. 5»", "«Таб. 1,2»"})
        EXPECT_NE(status.find(tab), std::string::npos) << status;
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(PageFaultsTest, APageWhoseScriptsFailStopsTheCheckAndTheSaveWithItsName) {
    std::string path = Report("report.xml");
    ASSERT_TRUE(Open(path));
    const std::string before = ReadFile(path);
    const RQForm4 record = *view_->Document().GetForm4Struct();
    RQPageView* table34 = view_->Page(SlotTable8_9);
    const char* breakPage = "JSON.stringify = function () { throw new Error('broken'); }; 1";
    const std::string told =
        "Страница «Таб. 3,4» не отвечает. Она загружается заново с введенными значениями; "
        "повторите команду, когда страница будет готова. Отчет не изменен.";

    ASSERT_TRUE(table34->RunScript(breakPage, nullptr));
    {
        RQDialogScript script;
        script.Message(told);
        EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Результат проверки"});
    }
    EXPECT_EQ(view_->Document().GetErrorCells()->Size(), 0);
    // Loaded again, the page works: break it once more for the save.
    ASSERT_TRUE(PumpUntil([&] { return table34->IsPageReady() && !table34->IsRestoring(); },
                          RQHtmlView::PageLoadTimeoutMs));
    EXPECT_EQ(Cell(SlotTable8_9, "T6R3C1"), "10");
    ASSERT_TRUE(table34->RunScript(breakPage, nullptr));
    {
        RQDialogScript script;
        script.Message(told);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Ошибка сохранения"});
    }
    EXPECT_EQ(ReadFile(path), before);
    // The report in memory is as it was: nothing read as zeros.
    EXPECT_EQ(view_->Document().GetForm4Struct()->Chapter2.Table8.T6R3C1,
              record.Chapter2.Table8.T6R3C1);
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.REG_NUM, record.TitleList.REG_NUM);
    ASSERT_TRUE(PumpUntil([&] { return table34->IsPageReady() && !table34->IsRestoring(); },
                          RQHtmlView::PageLoadTimeoutMs));
}

TEST_F(PageFaultsTest, TenThousandSkeRowsAreSavedWhole) {
    constexpr int Rows = 10000;
    std::string path = SkeReport("big.xml", Rows);
    ASSERT_TRUE(Open(path));
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view_->Page(SlotSKE));
    ASSERT_NE(ske, nullptr);
    ASSERT_EQ(ske->RowCount(), Rows);
    // One typed row deep in the table.
    ASSERT_TRUE(ske->SetText("FOT_9876", "123,45"));

    std::string target = TempPath("saved.xml");
    Save(target);
    const RQForm4 saved = Load(target);
    ASSERT_EQ(saved.SKECount, Rows);
    const RQForm4& loaded = *view_->Document().GetForm4Struct();
    EXPECT_EQ(saved.SKERows[0].OKVED, loaded.SKERows[0].OKVED);
    EXPECT_FALSE(saved.SKERows[Rows - 1].OKVED.empty());
    EXPECT_DOUBLE_EQ(saved.SKERows[9875].FOT, 123.45);
}

// The check of a large report shows its progress; "Отменить" stops it: no
// result box, no findings, the status bar says so, and the report works on.
TEST_F(PageFaultsTest, TheCheckOfALargeReportShowsItsProgressAndStopsWhenCancelled) {
    ASSERT_TRUE(Open(SkeReport("big.xml", 10000)));
    bool shown = false;
    wxTimer cancel;
    cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* progress = dynamic_cast<wxProgressDialog*>(window);
                progress && progress->IsShown()) {
                shown = true;
                cancel.Stop();
                // As the button is pressed.
                wxCommandEvent pressed(wxEVT_BUTTON, wxID_CANCEL);
                pressed.SetEventObject(progress->FindWindow(wxID_CANCEL));
                progress->GetEventHandler()->ProcessEvent(pressed);
            }
    });
    cancel.Start(50);
    RQDialogScript script;  // no box is expected
    EXPECT_EQ(view_->RunCheck(false), RQCheckResult::Cancelled);
    cancel.Stop();
    EXPECT_TRUE(shown) << "no progress window";
    EXPECT_EQ(view_->Document().GetErrorCells()->Size(), 0);
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText().utf8_string(), "Проверка отчета прервана.");
    // Not cancelled, the check runs to its end.
    EXPECT_NE(view_->RunCheck(true), RQCheckResult::Cancelled);
}

// A table too large for the page is shown as a sentence, not as cells; its
// rows stay in the report through the check and the save.
TEST_F(PageFaultsTest, ASkeTableTooLargeToShowIsKeptWhole) {
    constexpr int Rows = RQTarvikSKEView::MaxShownRows + 1;
    std::string path = SkeReport("huge.xml", Rows);
    {
        RQDialogScript script;
        script.Message(
            "Строк в таблице СКЕ: 10001. Программа показывает таблицу, в которой не "
            "более 10000 строк; строки этой таблицы сохраняются в отчете без "
            "изменений, изменить их в программе нельзя.");
        ASSERT_TRUE(Open(path));
        EXPECT_TRUE(script.Done());
    }
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view_->Page(SlotSKE));
    ASSERT_NE(ske, nullptr);
    EXPECT_TRUE(ske->IsTooLarge());
    std::string cells;
    ASSERT_TRUE(ske->RunScript("String(document.querySelectorAll('input').length)", &cells));
    EXPECT_EQ(cells, "0");

    std::string target = TempPath("saved.xml");
    Save(target);
    const RQForm4 saved = Load(target);
    ASSERT_EQ(saved.SKECount, Rows);
    const RQForm4& loaded = *view_->Document().GetForm4Struct();
    for (int r : {0, Rows / 2, Rows - 1}) {
        EXPECT_EQ(saved.SKERows[r].OKVED, loaded.SKERows[r].OKVED) << r;
        EXPECT_DOUBLE_EQ(saved.SKERows[r].FOT, loaded.SKERows[r].FOT) << r;
    }
    EXPECT_FALSE(saved.SKERows[Rows - 1].OKVED.empty());
}

// A subordination code whose last digit is not 1, 2 or 3 fails the gate of
// required fields, although it is filled: the refusal says what is wrong.
TEST_F(PageFaultsTest, ASubordinationCodeTypedOnTheTitlePageIsRefusedForWhatIsWrong) {
    ASSERT_TRUE(Open(Report("report.xml")));
    const std::string path = TempPath("saved.xml");
    struct Case {
        const char* code;
        const char* refusal;  // null: saved
    } cases[] = {
        {"77014",
         "Невозможно сохранить файл, так как обязательные поля заполнены неверно:\n"
         "Последняя цифра в поле «Код подчиненности» должна быть 1, 2 или 3"},
        {"7701",
         "Невозможно сохранить файл, так как обязательные поля заполнены неверно:\n"
         "Поле «Код подчиненности» должно содержать 5 цифр"},
        {"", "Невозможно сохранить файл, так как не заполнены обязательные поля."},
        {"77012", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (*c.code)
            TypeInto(SlotTitle, "KPS_NUM", c.code);
        else
            ASSERT_TRUE(view_->Page(SlotTitle)->SetText("KPS_NUM", ""));
        if (c.refusal) {
            RQDialogScript script;
            script.Message(c.refusal);
            EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
            EXPECT_TRUE(script.Done());
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            Save(path);
            EXPECT_EQ(Load(path).TitleList.KPS_NUM, c.code);
        }
    }
}
