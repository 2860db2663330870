// The report commands on the real pages: open, check, the findings list,
// save, print, the question before a changed report is closed, and
// commands refused while the view waits for the pages.
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CTarvikApp.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQFindingsModel.h"
#include "RQGuiHarness.h"
#include "RQListCtrl.h"
#include "RQPageView.h"
#include "RQPagesProgress.h"
#include "RQSimulatedUser.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;

namespace {

// The screen point inside the row of the findings list (rows are of one
// height; the toolkit gives the first row's rectangle).
wxPoint RowPoint(RQListCtrl* list, int row) {
    wxRect first = list->GetItemRect(list->Model().GetItem(0), list->GetColumn(3));
    EXPECT_FALSE(first.IsEmpty());
    return list->ClientToScreen(first.GetPosition() +
                                wxPoint(20, first.height / 2 + row * first.height));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

class ReportCommandsTest : public ShellTest {
protected:
    // The example report as a file of the test, changed by the pairs of
    // texts (the report's text is windows-1251, the pairs ASCII).
    std::string Report(const std::string& name,
                       std::initializer_list<std::pair<std::string, std::string>> changes = {}) {
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        for (const auto& [from, to] : changes) text = Replace(text, from, to);
        std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The example without its SKE rows.
    std::string ReportWithoutSke(const std::string& name) {
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("<F4DECODE", 0) != 0) kept += line + "\n";
        std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary) << kept;
        return path;
    }

    bool Open(const std::string& path) {
        return view_->OpenReportFile(wxString::FromUTF8(path)) && view_->PagesReady();
    }

    std::vector<std::string> TabLabels() const {
        std::vector<std::string> labels;
        for (size_t i = 0; i < view_->Notebook()->GetPageCount(); ++i)
            labels.push_back(view_->Notebook()->GetPageText(i).utf8_string());
        return labels;
    }

    std::string Cell(RQPageSlot slot, const std::string& id) {
        std::string value;
        view_->Page(slot)->GetValue(id, value);
        return value;
    }
};

// The pages made while the start dialog is read, the generated SKE page
// among them, become the tabs of the first report: no web view is made as
// it opens, and the SKE page shows the report's rows.
TEST_F(ReportCommandsTest, TheFirstReportTakesEveryTabFromThePagesMadeBeforeIt) {
    auto madePages = [this] {
        std::set<wxWindow*> pages;
        for (wxWindow* child : view_->Notebook()->GetChildren())
            if (dynamic_cast<RQPageView*>(child)) pages.insert(child);
        return pages;
    };
    view_->PreloadPages();
    ASSERT_TRUE(PumpUntil([&] { return madePages().size() == SlotCount; }, 20000));
    const std::set<wxWindow*> preloaded = madePages();

    ASSERT_TRUE(Open(Example("7701234567_2017_03.xml")));
    EXPECT_EQ(view_->Notebook()->GetPageCount(), std::size_t(SlotCount));
    for (int slot = 0; slot < SlotCount; ++slot)
        EXPECT_EQ(preloaded.count(view_->Page(RQPageSlot(slot))), 1u) << slot;
    EXPECT_EQ(madePages(), preloaded);
    EXPECT_EQ(Cell(SlotSKE, "OKVED_2"), "01.12");
    EXPECT_EQ(Cell(SlotSKE, "FOT_1"), "180\u202F000,00");
    EXPECT_EQ(Cell(SlotTitle, "REG_NUM"), "7701234567");
}

// Opened before its pages were made (as "tarvik ФАЙЛ.xml" does), the report
// names its file at once; while the pages are made the cursor is busy and
// the status bar says why, and the line goes when they are filled.
TEST_F(ReportCommandsTest, WhileThePagesAreMadeTheWindowIsBusyAndSaysSo) {
    const std::string path = Example("7701234567_2017_03.xml");
    const std::string making = RQPagesProgress::Line().utf8_string();
    bool seen = false, busy = false;
    wxString title;
    // A timer fires in the loops the open waits in.
    wxTimer sample;
    sample.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen || view_->PagesReady() ||
            frame_->GetStatusBar()->GetStatusText().utf8_string() != making)
            return;
        seen = true;
        busy = wxIsBusy();
        title = frame_->GetTitle();
    });
    sample.Start(1);
    ASSERT_TRUE(Open(path));
    sample.Stop();
    ASSERT_TRUE(seen) << "no line on the status bar while the pages were made";
    EXPECT_TRUE(busy);
    EXPECT_EQ(title.utf8_string(), "7701234567_2017_03.xml — Tarvik");
    EXPECT_TRUE(view_->PagesReady());
    ASSERT_TRUE(PumpUntil([&] { return !wxIsBusy(); }, 1000)) << "the cursor stayed busy";
    EXPECT_NE(frame_->GetStatusBar()->GetStatusText().utf8_string(), making);
}

TEST_F(ReportCommandsTest, OpeningAReportFillsItsTabs) {
    ASSERT_TRUE(Open(ReportWithoutSke("7701234567_2017_03.xml")));
    EXPECT_EQ(TabLabels(), (std::vector<std::string>{"Титульный лист", "Таб. 1,2", "Таб. 1.1",
                                                     "Таб. 3,4", "Таб. 5"}));
    EXPECT_EQ(view_->Notebook()->GetSelection(), 0);
    EXPECT_TRUE(frame_->RequisitesFlag() && frame_->CheckFlag() && frame_->PrintFlag() &&
                frame_->SaveFlag());
    EXPECT_EQ(Cell(SlotTitle, "REG_NUM"), "7701234567");
    EXPECT_EQ(Cell(SlotTable6_7, "T1R3C2").rfind("300\u202F000", 0), 0u)
        << Cell(SlotTable6_7, "T1R3C2");
    EXPECT_EQ(Cell(SlotTable8_9, "T6R3C1"), "10");
    EXPECT_FALSE(view_->IsModified());
    EXPECT_EQ(view_->FilePath().utf8_string(), TempPath("7701234567_2017_03.xml"));

    // With SKE rows the sixth tab is there.
    ASSERT_TRUE(Open(Example("7701234567_2017_03.xml")));
    EXPECT_EQ(TabLabels().size(), 6u);
    EXPECT_EQ(TabLabels().back(), "Таблица СКЕ");
    EXPECT_EQ(settings_->RecentFiles().GetHistoryFile(0).utf8_string(),
              Example("7701234567_2017_03.xml"));
    view_->Notebook()->SetSelection(1);
    RQSimulatedUser::Screenshot("main-window-report", view_->Page(SlotTable6_7));
}

// The check that a save makes reads each page once: the values checked
// are those written, the marking asks what was read; a second check reads
// again (what the user typed since counts).
TEST_F(ReportCommandsTest, TheCheckOfASaveReadsEachPageOnce) {
    ASSERT_TRUE(Open(Example("7701234567_2017_03.xml")));
    ASSERT_EQ(TabLabels().size(), 6u);
    for (int round = 0; round < 2; ++round) {
        std::array<unsigned, SlotCount> before{};
        for (int slot = 0; slot < SlotCount; ++slot)
            before[slot] = view_->Page(RQPageSlot(slot))->ReadsSent();
        // Checked, read and checked against the control relations.
        const int result = view_->RunCheck(true);
        EXPECT_TRUE(result == RQCheckResult::Passed || result == RQCheckResult::ControlErrors)
            << result;
        for (int slot = 0; slot < SlotCount; ++slot)
            EXPECT_EQ(view_->Page(RQPageSlot(slot))->ReadsSent() - before[slot], 1u)
                << "tab " << slot << ", check " << round;
    }
    // What a check read is not kept past it.
    ASSERT_TRUE(view_->Page(SlotTable8_9)->SetText("T6R3C1", "11"));
    EXPECT_EQ(Cell(SlotTable8_9, "T6R3C1"), "11");
}

TEST_F(ReportCommandsTest, CheckWithTwoErrorsAndAWarningListsThreeColouredRows) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml",
                            {{"Upoln=\"1\"", "Upoln=\"5\" NumCorr=\"1\" NumDot=\"2\""}})));
    RQDialogScript script;
    script.Message("Результат проверки: НАЙДЕНЫ ОШИБКИ!\nОшибок: 2\nПредупреждений: 1");
    EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
    ASSERT_EQ(script.Captions().size(), 1u);
    EXPECT_EQ(script.Captions()[0], "Результат проверки");
    const RQFindingsModel& model = view_->FindingsList()->Model();
    ASSERT_EQ(model.RowCount(), 3u);
    int pink = 0, yellow = 0;
    for (unsigned row = 0; row < 3; ++row) {
        pink += model.RowColour(row) == wxColour(246, 193, 193);
        yellow += model.RowColour(row) == wxColour(247, 236, 178);
    }
    EXPECT_EQ(pink, 2);
    EXPECT_EQ(yellow, 1);
    view_->Notebook()->SetSelection(1);
    RQSimulatedUser::Screenshot("main-window-findings", view_->Page(SlotTable6_7));
}

TEST_F(ReportCommandsTest, DoubleClickOnAFindingPutsTheCaretIntoItsCell) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml",
                            {{"Upoln=\"1\"", "Upoln=\"5\" NumCorr=\"1\" NumDot=\"2\""}})));
    {
        RQDialogScript script;
        script.MessageStarting("Результат проверки");
        frame_->RunCommand(Id::CheckReport);
    }
    const RQForm4ErrorCells* findings = view_->Document().GetErrorCells();
    int row = -1;
    for (int i = 0; i < findings->Size(); ++i)
        if (findings->Get(i)->CellId == "NumDot") row = i;
    ASSERT_GE(row, 0);
    view_->Notebook()->SetSelection(2);

    // A real double-click on the row.
    RQListCtrl* list = view_->FindingsList();
    list->EnsureVisible(list->Model().GetItem(unsigned(row)));
    Settle();
    wxUIActionSimulator sim;
    sim.MouseMove(RowPoint(list, row));
    Settle(50);
    sim.MouseDblClick();
    RQPageView* title = view_->Page(SlotTitle);
    RQSimulatedUser user(title);
    ASSERT_TRUE(PumpUntil([&] { return user.ActiveId() == "NumDot"; }, 5000))
        << "active: " << user.ActiveId();
    EXPECT_EQ(view_->Notebook()->GetSelection(), view_->FindTab(SlotTitle));

    // A title-page finding without a cell only switches the tab.
    RQErrorCellDescription bare;
    bare.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_WARNING, 0, 0,
             nullptr, "Без ячейки");
    view_->Document().GetErrorCells()->Clear();
    view_->Document().AppendErrorCell(&bare);
    view_->ShowFindings(view_->Document());
    view_->Notebook()->SetSelection(3);
    view_->FollowFinding(0);
    EXPECT_EQ(view_->Notebook()->GetSelection(), view_->FindTab(SlotTitle));
    EXPECT_EQ(user.ActiveId(), "NumDot");
}

TEST_F(ReportCommandsTest, SaveRefusesCellErrorsAndMissingFieldsAndAsksOnControlErrors) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    RQPageView* table1 = view_->Page(SlotTable6_7);
    RQPageView* title = view_->Page(SlotTitle);

    // A malformed number: refused, the cell listed.
    std::string before;
    table1->GetValue("T1R3C2", before);
    ASSERT_TRUE(table1->SetText("T1R3C2", "12x"));
    {
        RQDialogScript script;
        script.Message("Невозможно сохранить отчет.\nВ отчете найдены ошибки ввода значений");
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Ошибка сохранения"});
    }
    ASSERT_GE(view_->FindingsList()->Model().RowCount(), 1u);
    EXPECT_EQ(view_->Document().GetErrorCells()->Get(0)->CellId, "T1R3C2");
    table1->SetText("T1R3C2", before);

    // No manager's name: refused.
    std::string ceo;
    title->GetValue("CEO", ceo);
    ASSERT_TRUE(title->SetText("CEO", ""));
    {
        RQDialogScript script;
        script.Message("Невозможно сохранить файл, так как не заполнены обязательные поля.");
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
    }
    title->SetText("CEO", ceo);

    // Control errors: asked; No saves nothing, Yes saves.
    title->SetText("NumCorr", "1");
    title->SetText("NumDot", "2");
    std::string target = TempPath("saved.xml");
    {
        RQDialogScript script;
        script.Message(
            "В отчете найдены ошибки форматно-логического контроля.\n\nВсе равно продолжить "
            "сохранение отчета?",
            wxID_NO);
        frame_->RunCommand(Id::SaveReport);
    }
    EXPECT_FALSE(std::ifstream(target).good());
    {
        RQDialogScript script;
        script
            .Message(
                "В отчете найдены ошибки форматно-логического контроля.\n\nВсе равно "
                "продолжить сохранение отчета?",
                wxID_YES)
            .File(target);
        frame_->RunCommand(Id::SaveReportAs);
        EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{"7701234567_2017_03.xml"});
    }
    RQTarvikDocument saved;
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, target.c_str()), 0)
        << saved.GetValidateError();
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.NumDot, 2);
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.CEO, ceo);
    EXPECT_FALSE(view_->IsModified());
    EXPECT_EQ(view_->FilePath().utf8_string(), target);
}

TEST_F(ReportCommandsTest, AFailedSaveIsReportedWithTheReason) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    // A folder where the file should go: the rename over it fails.
    std::string target = TempPath("saved.xml");
    std::filesystem::create_directory(target);
    RQDialogScript script;
    script.File(target).MessageStarting("Не удалось сохранить отчет в файл");
    frame_->RunCommand(Id::SaveReportAs);
    ASSERT_EQ(script.Captions().size(), 1u);
    EXPECT_EQ(script.Captions()[0], "Ошибка сохранения");
}

TEST_F(ReportCommandsTest, PrintingWithAMalformedCellAsksAndNoPrintsNothing) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    ASSERT_TRUE(view_->Page(SlotTable6_7)->SetText("T1R3C2", "12x"));
    RQDialogScript script;
    script.Message(
        "Обнаружены недопустимые значения в ячейках, которые могут внести неточности в "
        "печатную форму.\nПродолжить печать формы?",
        wxID_NO);
    frame_->RunCommand(Id::PrintReport);
    EXPECT_EQ(script.Captions(), std::vector<std::string>{"Предупреждение печати"});
    // The findings stay on screen; no print dialog came (the script would
    // have failed on it).
    EXPECT_GE(view_->FindingsList()->Model().RowCount(), 1u);
}

TEST_F(ReportCommandsTest, SkeTabComesAndGoesWithTheRowCount) {
    ASSERT_TRUE(Open(ReportWithoutSke("7701234567_2017_03.xml")));
    RQForm4* form = view_->Document().GetForm4Struct();
    view_->SaveAllPages(view_->Document());
    form->SKECount = 3;
    form->AllocTableSKE();
    view_->ShowPages(view_->Document(), false);
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_EQ(TabLabels().size(), 6u);
    EXPECT_EQ(TabLabels()[5], "Таблица СКЕ");

    // Removed while active: the tab before it is activated first.
    view_->Notebook()->SetSelection(5);
    view_->RemoveTab(SlotSKE, 5);
    EXPECT_EQ(view_->Notebook()->GetSelection(), 4);
    EXPECT_EQ(view_->FindTab(SlotSKE), -1);
    EXPECT_EQ(TabLabels().size(), 5u);

    // Shown again with the rows, and then without them.
    view_->ShowPages(view_->Document(), false);
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_EQ(TabLabels().size(), 6u);
    view_->Notebook()->SetSelection(5);
    view_->SaveAllPages(view_->Document());
    form->SKECount = 0;
    form->AllocTableSKE();
    view_->ShowPages(view_->Document(), false);
    EXPECT_EQ(TabLabels().size(), 5u);
    EXPECT_EQ(view_->FindTab(SlotSKE), -1);
    EXPECT_GE(view_->Notebook()->GetSelection(), 0);
}

TEST_F(ReportCommandsTest, ClosingAChangedReportAsksFirst) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    // Unchanged: closes without a word (the script expects nothing).
    EXPECT_FALSE(view_->IsModified());
    ASSERT_TRUE(view_->Page(SlotTable6_7)->SetText("T1R3C2", "12345"));
    EXPECT_TRUE(view_->IsModified());
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_CANCEL);
        frame_->Close();
    }
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame_));
    {
        // Opening another report asks too; cancelled, nothing changes.
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_CANCEL);
        frame_->RunCommand(Id::OpenReport);
    }
    EXPECT_EQ(Cell(SlotTable6_7, "T1R3C2"), "12345");
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_NO);
        frame_->Close();
    }
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame_));
    frame_ = nullptr;
}

TEST_F(ReportCommandsTest, CommandsWaitWhileTheViewWaitsForThePages) {
    bool refused = false;
    bool ran = false;
    frame_->CallAfter([&] {
        ran = true;
        refused = !frame_->RunCommand(Id::CheckReport);
    });
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(refused);
}

TEST_F(ReportCommandsTest, AFileOnTheCommandLineOpensWithoutTheStartDialog) {
    std::string path = Report("7701234567_2017_03.xml");
    // The script expects no dialog at all.
    RQDialogScript script;
    EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString::FromUTF8(path)));
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(TabLabels().size(), 6u);
    EXPECT_TRUE(frame_->SaveFlag());
}

TEST_F(ReportCommandsTest, ARecentFileOpensFromTheMenu) {
    std::string path = Report("7701234567_2017_03.xml");
    settings_->NoteReportFile(wxString::FromUTF8(path));
    wxCommandEvent click(wxEVT_MENU, wxID_FILE1);
    frame_->ProcessWindowEvent(click);
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(TabLabels().size(), 6u);
    EXPECT_EQ(view_->FilePath().utf8_string(), path);
}

TEST_F(ReportCommandsTest, EnterOnAFindingDoesWhatTheDoubleClickDoes) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml",
                            {{"Upoln=\"1\"", "Upoln=\"5\" NumCorr=\"1\" NumDot=\"2\""}})));
    {
        RQDialogScript script;
        script.MessageStarting("Результат проверки");
        frame_->RunCommand(Id::CheckReport);
    }
    view_->Notebook()->SetSelection(2);
    // A click selects the second row, Enter follows it.
    RQListCtrl* list = view_->FindingsList();
    wxUIActionSimulator sim;
    sim.MouseMove(RowPoint(list, 1));
    Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return list->SelectedRow() == 1; }, 3000));
    std::string cell = view_->Document().GetErrorCells()->Get(1)->CellId;
    ASSERT_FALSE(cell.empty());
    sim.Char(WXK_RETURN);
    RQSimulatedUser user(view_->Page(SlotTitle));
    EXPECT_TRUE(PumpUntil([&] { return user.ActiveId() == cell; }, 5000))
        << "active: " << user.ActiveId();
    EXPECT_EQ(view_->Notebook()->GetSelection(), view_->FindTab(SlotTitle));
}

TEST_F(ReportCommandsTest, SaveAsPdfWritesThePrintForm) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    std::string target = TempPath("report.pdf");
    RQDialogScript script;
    script.File(target);
    EXPECT_TRUE(frame_->RunCommand(Id::SavePdf));
    EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{"7701234567_2017_03.pdf"});
    EXPECT_EQ(ReadFile(target).rfind("%PDF", 0), 0u);
}

// The PDF copy's chooser does what the save's does: ".pdf" added to a name
// typed without an extension, and its own question before an existing file
// (the one with the extension) is replaced.
TEST_F(ReportCommandsTest, APdfNameTypedWithoutExtensionGetsItAndAsksBeforeReplacingAFile) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    const std::string typed = TempPath("copy");
    const std::string pdf = typed + ".pdf";
    const std::string question = "Файл «copy.pdf» уже существует.\nЗаменить его?";
    {
        RQDialogScript script;  // a new file: no question
        script.File(typed);
        EXPECT_TRUE(frame_->RunCommand(Id::SavePdf));
        EXPECT_TRUE(script.Messages().empty());
    }
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(typed));

    std::ofstream(pdf) << "keep";
    {
        RQDialogScript script;
        script.File(typed).Message(question, wxID_NO);
        EXPECT_TRUE(frame_->RunCommand(Id::SavePdf));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Ошибка печати"});
    }
    EXPECT_EQ(ReadFile(pdf), "keep");
    {
        RQDialogScript script;
        script.File(typed).Message(question, wxID_YES);
        EXPECT_TRUE(frame_->RunCommand(Id::SavePdf));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
}

// Every file dialog starts in the report's own folder when the report has
// one, else in the folder remembered for its kind of file, and remembers the
// folder of the file chosen: the reports' folder for open, save and the
// requisites dialog's load, a folder of their own for PDF copies (the
// reports' folder until one was chosen).
TEST_F(ReportCommandsTest, EachFileDialogStartsInTheFolderRememberedForItsFiles) {
    namespace fs = std::filesystem;
    const fs::path reports = fs::path(TempPath("reports"));
    const fs::path copies = fs::path(TempPath("copies"));
    fs::create_directories(reports);
    fs::create_directories(copies);
    const wxString reportsFolder = wxString::FromUTF8(reports.string());
    // The folder a file dialog starts in, the dialog cancelled.
    auto startFolder = [](RQDialogScript& script, std::string* folder) {
        script.Dialog<wxFileDialog>([folder](wxFileDialog& dialog) {
            *folder = dialog.GetDirectory().utf8_string();
            return wxID_CANCEL;
        });
    };

    settings_->SetLastFolder(reportsFolder);
    EXPECT_EQ(settings_->Folder(RQSettings::PdfFolder), reportsFolder);
    std::string folder;
    {
        RQDialogScript script;
        startFolder(script, &folder);
        frame_->RunCommand(Id::OpenReport);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(folder, reports.string());

    // A report from another folder: that folder is remembered.
    const std::string path = Report("7701234567_2017_03.xml");
    const std::string own = fs::path(path).parent_path().string();
    {
        RQDialogScript script;
        script.File(path);
        frame_->RunCommand(Id::OpenReport);
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(settings_->LastFolder().utf8_string(), own);

    // The requisites dialog's load starts in the reports' folder.
    folder.clear();
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg& dialog) {
            wxCommandEvent click(wxEVT_BUTTON, RQCreateForm4Dlg::ID_LOAD_FILE);
            dialog.FindWindow(RQCreateForm4Dlg::ID_LOAD_FILE)->ProcessWindowEvent(click);
            return wxID_CANCEL;
        });
        startFolder(script, &folder);
        frame_->RunCommand(Id::EditRequisites);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(folder, own);

    // The PDF copy starts beside the report and remembers its own folder,
    // not the reports'.
    folder.clear();
    {
        RQDialogScript script;
        startFolder(script, &folder);
        frame_->RunCommand(Id::SavePdf);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(folder, own);
    {
        RQDialogScript script;
        script.File((copies / "form.pdf").string());
        frame_->RunCommand(Id::SavePdf);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(fs::exists(copies / "form.pdf"));
    EXPECT_EQ(settings_->Folder(RQSettings::PdfFolder).utf8_string(), copies.string());
    EXPECT_EQ(settings_->LastFolder().utf8_string(), own);
}

TEST_F(ReportCommandsTest, ANameTypedWithoutExtensionAsksBeforeReplacingTheReport) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    std::string typed = TempPath("report");
    std::string existing = typed + ".xml";
    std::ofstream(existing) << "keep";
    {
        RQDialogScript script;
        script.File(typed).Message("Файл «report.xml» уже существует.\nЗаменить его?", wxID_NO);
        frame_->RunCommand(Id::SaveReportAs);
    }
    std::string kept;
    std::getline(std::ifstream(existing), kept);
    EXPECT_EQ(kept, "keep");
    {
        RQDialogScript script;
        script.File(typed).Message("Файл «report.xml» уже существует.\nЗаменить его?", wxID_YES);
        frame_->RunCommand(Id::SaveReportAs);
    }
    RQTarvikDocument saved;
    EXPECT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, existing.c_str()), 0)
        << saved.GetValidateError();
}

TEST_F(ReportCommandsTest, ACancelledNewReportLeavesTheOpenReportWhole) {
    ASSERT_TRUE(Open(Report("7701234567_2017_03.xml")));
    const RQForm4TitleList before = view_->Document().GetForm4Struct()->TitleList;
    ASSERT_FALSE(before.EMAIL.empty());  // shown on no page: only the document keeps it
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg&) { return wxID_CANCEL; });
        frame_->RunCommand(Id::CreateReport);
    }
    const RQForm4TitleList& after = view_->Document().GetForm4Struct()->TitleList;
    EXPECT_EQ(after.REG_NUM, before.REG_NUM);
    EXPECT_EQ(after.EMAIL, before.EMAIL);
    EXPECT_FALSE(view_->IsModified());
}
