// Every user command in the program as the user starts it: the
// application set up by the program's own start-up (Russian for the
// toolkit too, the program's settings file), the main window started by
// CTarvikApp::StartUp, the commands run from the menu. Modal dialogs are
// answered by the test; GTK's print dialog by PrintDialogAnswer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "PdfProbe.h"
#include "PrintDialogAnswer.h"
#include "ProgramFixture.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQDialogScript.h"
#include "RQDocumentWindow.h"
#include "RQFilePrinter.h"
#include "RQFindingsModel.h"
#include "RQGuiHarness.h"
#include "RQListCtrl.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace Id = RQCommandId;
using namespace tarvik::testsupport;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The page count the printed title page states ("Расчет представлен на
// 0 0 7 страницах": a digit in a box each), as text of three digits.
std::string StatedPageCount(const std::string& titlePage) {
    const std::size_t at = titlePage.find("представлен на");
    if (at == std::string::npos) return "";
    std::string digits;
    for (std::size_t i = at; i < titlePage.size() && titlePage[i] != '\n' && digits.size() < 3; ++i)
        if (titlePage[i] >= '0' && titlePage[i] <= '9') digits += titlePage[i];
    return digits;
}

// The text without its spaces of any kind (pdftotext keeps a no-break space
// as it is, or gives a plain one).
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\n') {
            ++i;
        } else if (text.compare(i, 2, "\u00a0") == 0) {
            i += 2;
        } else if (text.compare(i, 3, "\u202f") == 0) {
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

wxButton* ButtonLabelled(wxWindow* window, const std::string& label) {
    for (wxWindow* child : window->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child);
            button && button->GetLabel().utf8_string() == label)
            return button;
    return nullptr;
}

void Press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Accepts the requisites dialog with the CEO's name typed in.
struct AcceptRequisites {
    std::string ceo;
    int operator()(RQCreateForm4Dlg& dialog) const {
        dialog.TransferDataToWindow();
        auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(RQCreateForm4Dlg::ID_CEO));
        EXPECT_NE(edit, nullptr);
        if (edit) edit->ChangeValue(wxString::FromUTF8(ceo));
        return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

}  // namespace

class ProgramTest : public ProgramFixture {
protected:
    // A report made by the test as a file of the test.
    std::string ReportFile(const std::string& name, int skeRows, int table11Rows) {
        RQTarvikDocument document;
        FillPrintReport(*document.GetForm4Struct(), skeRows, table11Rows);
        document.CalculateReport();
        const std::string path = Path(name);
        EXPECT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }
    // The example report with the fund's debt at the end of the period
    // (row 9 of table 2) one rouble off what rows 8 and 18 give.
    std::string ReportWithWrongFundDebt() {
        std::ifstream in(Example(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string right = "T7R18C1=\"4728.00\"";
        const auto at = text.find(right);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.replace(at, right.size(), "T7R18C1=\"4729.00\"");
        const std::string path = Path("7701234567_2017_03.xml");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string TitleCell(const std::string& id) {
        std::string value;
        view_->Page(SlotTitle)->GetValue(id, value);
        return value;
    }
};

TEST_F(ProgramTest, OpenFromTheStartDialog) {
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Open; })
            .File(Example());
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 6u);
    EXPECT_EQ(TitleCell("REG_NUM"), "7701234567");
    EXPECT_TRUE(frame_->SaveFlag() && frame_->PrintFlag());
}

TEST_F(ProgramTest, CreateFromTheStartDialog) {
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Create; })
            .Dialog<RQCreateForm4Dlg>(AcceptRequisites{"Петров Петр Петрович"});
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 5u);
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.CEO, "Петров Петр Петрович");
    // A new report's form: title, tables 1, 2 and 5.
    EXPECT_EQ(TitleCell("SUM_PageCount"), "004");
}

TEST_F(ProgramTest, SaveWritesAReportThatOpensAgain) {
    ASSERT_TRUE(StartWith(Example()));
    const std::string target = Path("saved.xml");
    {
        RQDialogScript script;
        script.File(target);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReportAs));
        EXPECT_TRUE(script.Done());
    }
    RQTarvikDocument saved;
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXCHANGE, target.c_str()), 0)
        << saved.GetValidateError();
    RQTarvikDocument example;
    ASSERT_EQ(example.LoadXML(RQTarvikDocument::XML_EXCHANGE, Example().c_str()), 0);
    EXPECT_EQ(saved.GetForm4Struct()->SKECount, example.GetForm4Struct()->SKECount);
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Count,
              example.GetForm4Struct()->Chapter2.Table6_1Count);
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.REG_NUM, "7701234567");
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ProgramTest, CheckShowsItsResult) {
    ASSERT_TRUE(StartWith(Example()));
    RQDialogScript script;
    script.MessageStarting("Результат проверки");
    EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Captions().size(), 1u);
}

// A cell's menu, opened with the right button, is in Russian and fits an
// amount; on the cell of a finding the check can put right it offers the
// findings list's "Подставить расчетное значение", which does the same.
TEST_F(ProgramTest, TheCellMenuIsRussianAndPutsTheExpectedValueIn) {
    ASSERT_TRUE(StartWith(ReportWithWrongFundDebt()));
    {
        RQDialogScript script;
        script.MessageStarting("Результат проверки");
        ASSERT_TRUE(frame_->RunCommand(Id::CheckReport));
        EXPECT_TRUE(script.Done());
    }
    // Rows 8 and 9 give 4 728,00 (the file says 4 729,00).
    const int row = view_->FixableFindingOfCell(SlotTable6_7, "T7R18C1");
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(*view_->Document().GetErrorCells()->Get(row)->Expected, 4728);
    view_->Notebook()->SetSelection(view_->FindTab(SlotTable6_7));
    RQPageView* page = view_->Page(SlotTable6_7);
    RQSimulatedUser user(page);
    auto labels = [](const std::vector<RQGuiHarness::MenuItem>& items) {
        std::vector<std::string> texts;
        for (const auto& item : items) texts.push_back(item.label + (item.enabled ? "" : " (-)"));
        return texts;
    };
    auto shownMenu = [&] {
        std::vector<RQGuiHarness::MenuItem> items;
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] {
            items = RQGuiHarness::ShownMenu();
            return !items.empty();
        }));
        return items;
    };
    auto choose = [](const RQGuiHarness::MenuItem& item) {
        wxUIActionSimulator sim;
        sim.MouseMove(item.centre);
        sim.MouseClick();
    };
    auto closeMenu = [&] {
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(RQGuiHarness::PumpUntil([] { return RQGuiHarness::ShownMenu().empty(); }));
    };

    // An amount with nothing to put in: the five editing items.
    ASSERT_TRUE(user.RightClick("C1"));
    EXPECT_EQ(labels(shownMenu()),
              (std::vector<std::string>{"Отменить", "Вырезать (-)", "Копировать", "Вставить",
                                        "Очистить"}));
    closeMenu();
    // A calculated total is only copied.
    ASSERT_TRUE(user.RightClick("SUMR8C3"));
    EXPECT_EQ(labels(shownMenu()),
              (std::vector<std::string>{"Отменить (-)", "Вырезать (-)", "Копировать",
                                        "Вставить (-)", "Очистить (-)"}));
    closeMenu();

    // The fund's debt, one rouble off: its menu ends with the finding's
    // command, which puts the expected amount in and checks again.
    ASSERT_TRUE(user.RightClick("T7R18C1"));
    const std::vector<RQGuiHarness::MenuItem> menu = shownMenu();
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"Отменить", "Вырезать (-)", "Копировать", "Вставить",
                                        "Очистить", "Подставить расчетное значение"}));
    RQSimulatedUser::Screenshot("cell-menu");
    ASSERT_FALSE(menu.empty());
    ASSERT_EQ(menu.back().label, "Подставить расчетное значение");
    choose(menu.back());
    ASSERT_TRUE(RQGuiHarness::PumpUntil(
        [&] {
            return view_->FixableFindingOfCell(SlotTable6_7, "T7R18C1") < 0 && !view_->IsBusy();
        },
        10000));
    EXPECT_EQ(user.Value("T7R18C1"), "4\u202F728,00");
    EXPECT_DOUBLE_EQ(view_->Document().GetForm4Struct()->Chapter2.Table7.T7R18C1, 4728);

    // "Очистить" empties the cell.
    ASSERT_TRUE(user.RightClick("C1"));
    for (const auto& item : shownMenu())
        if (item.label == "Очистить") choose(item);
    EXPECT_TRUE(user.WaitForValue("C1", "")) << user.Value("C1");
}

TEST_F(ProgramTest, RequisitesChangeTheReport) {
    ASSERT_TRUE(StartWith(Example()));
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>(AcceptRequisites{"Сидоров Сидор Сидорович"});
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.CEO, "Сидоров Сидор Сидорович");
    EXPECT_TRUE(view_->IsModified());
}

TEST_F(ProgramTest, CloseAsksForAChangedReport) {
    ASSERT_TRUE(StartWith(Example()));
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>(AcceptRequisites{"Сидоров Сидор Сидорович"});
        frame_->RunCommand(Id::EditRequisites);
    }
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_CANCEL);
        frame_->Close();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame_));
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_NO);
        frame_->Close();
    }
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame_));
    frame_ = nullptr;
}

TEST_F(ProgramTest, PrintGoesThroughThePrintDialogWithBothParts) {
    ASSERT_TRUE(StartWith(ReportFile("report.xml", 31, 0)));
    const std::string pdf = Path("printed.pdf");
    PrintDialogAnswer answer(pdf, true);
    EXPECT_TRUE(frame_->RunCommand(Id::PrintReport));
    EXPECT_TRUE(answer.Answered());
    ASSERT_EQ(PdfPageCount(pdf), 7);
    const std::vector<PdfPage> pages = PdfPages(pdf, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pages[i].Landscape(), i >= 5) << "page " << i + 1;
    EXPECT_EQ(StatedPageCount(PdfPageText(pdf, 1)), "007");
}

// The settings of the program as it sets itself up: in the desktop's
// folder for them (ProgramSettings below: $XDG_CONFIG_HOME/tarvik), a
// report opened there at once.
TEST_F(ProgramTest, SettingsAreKeptInTheDesktopsConfigFolder) {
    const std::string file = RQSettings::ProgramStorePath().utf8_string();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(file, (xdg && *xdg ? std::string(xdg) : wxGetHomeDir().utf8_string() + "/.config") +
                        "/tarvik/tarvik.conf");
    const std::string report = ReportFile("recent.xml", 0, 0);
    ASSERT_TRUE(StartWith(report));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(text, "file1=" + report)) << text;
}

namespace {

std::vector<std::string> RecentIn(wxFileConfig& store) {
    RQSettings settings(&store);
    std::vector<std::string> paths;
    for (const wxString& path : settings.RecentPaths()) paths.push_back(path.utf8_string());
    return paths;
}

}  // namespace

TEST(ProgramSettings, LandInTheXdgConfigFolder) {
    TempDir home("tarvik-home");
    TempDir config("tarvik-config");
    ScopedEnv homeVariable("HOME", home.path().c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
    const std::string file = (config.path() / "tarvik/tarvik.conf").string();
    EXPECT_EQ(RQSettings::ProgramStorePath().utf8_string(), file);
    {
        std::unique_ptr<wxFileConfig> store = RQSettings::OpenProgramStore();
        RQSettings(store.get()).NoteReportFile("/reports/a.xml");
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(text, "file1=/reports/a.xml")) << text;
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".tarvik"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".config"));
}

// The settings an older program kept in ~/.tarvik are taken over into the
// new place once; without XDG_CONFIG_HOME that place is ~/.config/tarvik.
TEST(ProgramSettings, AnOldDotFileIsTakenOverOnce) {
    TempDir home("tarvik-home");
    ScopedEnv homeVariable("HOME", home.path().c_str());
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    const std::string old = (home.path() / ".tarvik").string();
    std::ofstream(old) << "[RecentFiles]\nfile1=/reports/old.xml\n";
    const std::string file = (home.path() / ".config/tarvik/tarvik.conf").string();
    EXPECT_EQ(RQSettings::ProgramStorePath().utf8_string(), file);
    {
        std::unique_ptr<wxFileConfig> store = RQSettings::OpenProgramStore();
        EXPECT_EQ(RecentIn(*store), std::vector<std::string>{"/reports/old.xml"});
        RQSettings(store.get()).AddRecentFile("/reports/new.xml");
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    // The old file changed by an older program afterwards: not again.
    std::ofstream(old) << "[RecentFiles]\nfile1=/reports/older.xml\n";
    std::unique_ptr<wxFileConfig> store = RQSettings::OpenProgramStore();
    EXPECT_EQ(RecentIn(*store), (std::vector<std::string>{"/reports/new.xml", "/reports/old.xml"}));
}

// The PDF command, also run by a second test entry in an English system.
class ProgramPdf : public ProgramTest {
protected:
    std::string SavePdf(const std::string& name) {
        const std::string pdf = Path(name);
        RQDialogScript script;
        script.File(pdf);
        EXPECT_TRUE(frame_->RunCommand(Id::SavePdf));
        // A failure would have shown a message the script does not expect.
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(script.Messages().empty())
            << (script.Messages().empty() ? "" : script.Messages()[0]);
        return pdf;
    }
};

TEST_F(ProgramPdf, WritesPortraitFormPagesThenLandscapeSkePages) {
    // GTK speaks the program's language: its file printer has a Russian name.
    const std::string printer = tarvik::print::FilePrinterName(10000, nullptr);
    EXPECT_FALSE(printer.empty());
    EXPECT_NE(printer, "Print to File");
    ASSERT_TRUE(StartWith(ReportFile("report.xml", 31, 40)));
    const std::string pdf = SavePdf("form.pdf");
    // Title, table 1, two pages of table 1.1, table 2, tables 3 and 4,
    // table 5; two SKE pages.
    ASSERT_EQ(PdfPageCount(pdf), 9);
    const std::vector<PdfPage> pages = PdfPages(pdf, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(pages[i].A4()) << "page " << i + 1;
        EXPECT_EQ(pages[i].Landscape(), i >= 7) << "page " << i + 1;
    }
    const std::string title = PdfPageText(pdf, 1);
    EXPECT_TRUE(Contains(title, "Иванов Иван Иванович")) << title;
    EXPECT_TRUE(Contains(title, "16.10.2017")) << title;
    EXPECT_TRUE(Contains(PdfPageText(pdf, 2), "1234.50"));
    EXPECT_TRUE(Contains(PdfPageText(pdf, 3), "7700000035"));
    EXPECT_TRUE(Contains(PdfPageText(pdf, 8), "10000.25"));
    EXPECT_TRUE(Contains(PdfPageText(pdf, 9), "10030.25"));
}

TEST_F(ProgramPdf, ThePageCountOnScreenIsThePdfsPageCount) {
    struct Case {
        int table11Rows, skeRows, pages;
    };
    for (const Case& c : {Case{0, 0, 5}, Case{37, 0, 7}, Case{0, 31, 7}, Case{37, 31, 9}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.table11Rows << " rows of table 1.1, " << c.skeRows << " SKE rows");
        const std::string name = std::to_string(c.table11Rows) + "_" + std::to_string(c.skeRows);
        ASSERT_TRUE(view_->OpenReportFile(
            wxString::FromUTF8(ReportFile(name + ".xml", c.skeRows, c.table11Rows))));
        ASSERT_TRUE(view_->WaitForPages());
        const std::string onScreen = TitleCell("SUM_PageCount");
        const std::string pdf = SavePdf(name + ".pdf");
        const int pages = PdfPageCount(pdf);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(std::atoi(onScreen.c_str()), pages) << onScreen;
        char count[8];
        std::snprintf(count, sizeof count, "%03d", pages);
        EXPECT_EQ(StatedPageCount(PdfPageText(pdf, 1)), count);
    }
}

// The message of the fund's debt finding, from the start of its sentence.
constexpr const char* kFundDebt =
    "Задолженность за территориальным органом Фонда на конец отчетного периода (строка 9)";

TEST_F(ProgramTest, TheProtocolWindowShowsPrintsAndSavesTheCheckProtocol) {
    ASSERT_TRUE(StartWith(ReportWithWrongFundDebt()));
    EXPECT_TRUE(frame_->IsCommandEnabled(Id::ShowProtocol));
    {
        RQDialogScript script;  // no message: the protocol is the result
        EXPECT_TRUE(frame_->RunCommand(Id::ShowProtocol));
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(script.Messages().empty());
    }
    RQDocumentWindow* window = view_->Protocol();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return window->IsLoaded(); }, 20000));
    std::string shown;
    ASSERT_TRUE(window->RunScript("document.body.innerText", &shown));
    EXPECT_TRUE(Contains(shown, "Информация о проверяемом файле")) << shown;
    EXPECT_TRUE(Contains(shown, kFundDebt)) << shown;
    EXPECT_TRUE(Contains(WithoutSpaces(shown), "порасчету(строка18−строка8,еслибольше0)4728,00"))
        << shown;
    // The findings list shows the same check.
    EXPECT_GT(view_->FindingsList()->Model().RowCount(), 0u);

    // "Сохранить в PDF…": the name proposed after the report.
    const std::string pdf = Path("protocol.pdf");
    {
        RQDialogScript script;
        script.File(pdf);
        wxButton* save = ButtonLabelled(window, "Сохранить в PDF…");
        ASSERT_NE(save, nullptr);
        Press(save);
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(script.Messages().empty())
            << (script.Messages().empty() ? "" : script.Messages()[0]);
        EXPECT_EQ(script.ProposedNames(),
                  std::vector<std::string>{"7701234567_2017_03_протокол.pdf"});
    }
    ASSERT_GE(PdfPageCount(pdf), 1);
    EXPECT_TRUE(PdfPages(pdf, 1)[0].A4());
    EXPECT_FALSE(PdfPages(pdf, 1)[0].Landscape());
    const std::string page = PdfPageText(pdf, 1);
    EXPECT_TRUE(Contains(WithoutSpaces(page), WithoutSpaces(kFundDebt))) << page;
    EXPECT_TRUE(Contains(WithoutSpaces(page), "4728,00")) << page;

    // "Печать…" through the print dialog, to a PDF file.
    const std::string printed = Path("printed-protocol.pdf");
    PrintDialogAnswer answer(printed, true);
    wxButton* print = ButtonLabelled(window, "Печать…");
    ASSERT_NE(print, nullptr);
    Press(print);
    EXPECT_TRUE(answer.Answered());
    ASSERT_GE(PdfPageCount(printed), 1);
    EXPECT_TRUE(Contains(WithoutSpaces(PdfPageText(printed, 1)), "4728,00"));
    window->Close();
    EXPECT_FALSE(window->IsShown());
}

TEST_F(ProgramTest, TheProtocolGoesToPdfFromTheCommandLineWithoutAWindow) {
    const std::string report = ReportWithWrongFundDebt();
    const std::string pdf = Path("command-line protocol.pdf");
    const std::string command =
        std::string("'") + TARVIK_PROGRAM + "' --protocol-pdf='" + pdf + "' '" + report + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    ASSERT_GE(PdfPageCount(pdf), 1);
    const std::string page = PdfPageText(pdf, 1);
    EXPECT_TRUE(Contains(WithoutSpaces(page), WithoutSpaces(kFundDebt))) << page;
    EXPECT_TRUE(Contains(WithoutSpaces(page), "4728,00")) << page;

    // A file that is no report: status 3, no PDF.
    const std::string bad = Path("bad.xml");
    std::ofstream(bad) << "<?xml version=\"1.0\"?><F4REPORT>";
    const std::string none = Path("none.pdf");
    const std::string failing = std::string("'") + TARVIK_PROGRAM + "' --protocol-pdf='" + none +
                                "' '" + bad + "' 2>/dev/null";
    const int status = std::system(failing.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_FALSE(std::filesystem::exists(none));
}
