// "Отчеты в папке…" in the program as the user starts it: a folder of
// reports of several organisations, two files broken, listed off the UI
// thread, filtered by typing, checked again, and a file copied in shown
// without asking.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dataview.h>
#include <wx/srchctrl.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "ProgramFixture.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQCorrectionNumberDlg.h"
#include "RQCreateForm4Dlg.h"
#include "RQDialogScript.h"
#include "RQGuiHarness.h"
#include "RQReportsFolder.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "TempDir.h"

using namespace tarvik::testsupport;

class ProgramFolderTest : public ProgramFixture {
protected:
    void TearDown() override {
        // The next test starts without the folder window.
        if (settings_) settings_->SetReportsFolderAtExit(wxString());
        ProgramFixture::TearDown();
    }
    // Five organisations, eight quarters each (2017 and 2018), a
    // correction of one of them, and two files that are no reports.
    void MakeFolder() {
        for (int org = 0; org < 5; ++org)
            for (int period = 0; period < 8; ++period) {
                const int correction = org == 2 && period == 3 ? 1 : 0;
                for (int c = 0; c <= correction; ++c) WriteReport(org, period, c);
            }
        std::ofstream(Path("сломан.xml")) << "<F4REPORT><TITLE";
        std::ofstream(Path("пустой.xml"));
    }
    void WriteReport(int org, int period, int correction, const std::string& name = {}) {
        RQTarvikDocument document;
        RQForm4& form = *document.GetForm4Struct();
        FillPrintReport(form, 1, 1);
        form.TitleList.REG_NUM = "770123456" + std::to_string(org);
        form.TitleList.INN = "77012345" + std::to_string(org) + "0";
        form.TitleList.NAME = "ООО \"Организация " + std::to_string(org + 1) + "\"";
        form.TitleList.YEAR_NUM = 2017 + period / 4;
        form.TitleList.QUART_NUM = 3 * (period % 4 + 1);
        form.TitleList.NumCorr = correction;
        document.CalculateReport();
        const std::string file = name.empty() ? form.TitleList.REG_NUM + "_" +
                                                    std::to_string(form.TitleList.YEAR_NUM) + "_" +
                                                    std::to_string(form.TitleList.QUART_NUM) + "_" +
                                                    std::to_string(correction) + ".xml"
                                              : name;
        ASSERT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, Path(file).c_str()), 0);
    }
    RQReportsFolder* WaitForFolder() {
        RQReportsFolder* window = nullptr;
        EXPECT_TRUE(RQGuiHarness::PumpUntil(
            [&] {
                window = frame_->ReportsFolderWindow();
                return window && !window->IsReading();
            },
            30000));
        return window;
    }
    // The lines under a line of the folder's list (the top lines: under
    // none), in the list's order.
    static wxDataViewItemArray Lines(const RQReportsFolder& window,
                                     const wxDataViewItem& parent = wxDataViewItem()) {
        wxDataViewItemArray lines;
        window.Model()->GetChildren(parent, lines);
        return lines;
    }
};

TEST_F(ProgramFolderTest, ListsFiltersChecksAndFollowsTheFolder) {
    MakeFolder();
    {
        // The start dialog's link asks for the folder.
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog& start) {
            EXPECT_NE(start.Link(RQStartDialog::IdReportsFolder), nullptr);
            return RQStartResult::ReportsFolder;
        });
        script.Folder(dir_.path().string());
        EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    RQReportsFolder* window = WaitForFolder();
    ASSERT_NE(window, nullptr);
    // 41 reports and the two broken files, each a line.
    EXPECT_EQ(window->ReportLinesShown(), 43u);
    RQSimulatedUser::Screenshot("reports-folder");

    // Typing an ИНН leaves that organisation's eight periods and the
    // correction under one of them.
    window->Filter()->SetValue("7701234520");
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return window->ReportLinesShown() == 9u; }, 5000))
        << window->ReportLinesShown();
    // Letter case does not matter, whatever the process's locale: a name
    // typed in capitals finds it as it is written.
    {
        const std::string locale = std::setlocale(LC_CTYPE, nullptr);
        std::setlocale(LC_CTYPE, "C");
        window->Filter()->SetValue(wxString::FromUTF8("ОРГАНИЗАЦИЯ 3"));
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return window->ReportLinesShown() == 9u; }, 5000))
            << window->ReportLinesShown();
        std::setlocale(LC_CTYPE, locale.c_str());
    }
    window->Filter()->SetValue("");
    window->ShowEntries();

    // Every report checked again: the summary names the broken files.
    const wxString summary = window->Check(wxString());
    EXPECT_TRUE(summary.StartsWith(wxString::FromUTF8("Проверено отчетов: 43."))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("Не читаются (2):"))) << summary;

    // Three reports as PDF files named as the program names them.
    wxDataViewCtrl* tree = window->List();
    tree->UnselectAll();
    const wxDataViewItemArray firstPeriods = Lines(*window, Lines(*window)[0]);
    ASSERT_GE(firstPeriods.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) tree->Select(firstPeriods[i]);
    const std::filesystem::path pdfs = dir_.path() / "pdf";
    std::filesystem::create_directory(pdfs);
    const wxString written = window->SavePdfs(wxString::FromUTF8(pdfs.string()));
    EXPECT_TRUE(written.StartsWith(wxString::FromUTF8("Файлов PDF записано: 3"))) << written;
    for (const char* name :
         {"7701234560_2018_12.pdf", "7701234560_2018_09.pdf", "7701234560_2018_06.pdf"})
        EXPECT_GT(std::filesystem::file_size(pdfs / name), 1000u) << name;
    tree->UnselectAll();

    // A report copied into the folder shows without a command.
    std::filesystem::copy_file(Path("7701234560_2017_3_0.xml"), Path("копия.xml"));
    EXPECT_TRUE(RQGuiHarness::PumpUntil(
        [&] { return window->ReportLinesShown() == 44u && !window->IsReading(); }, 15000))
        << window->Paths().size() << " " << window->ReportLinesShown();
    EXPECT_TRUE(window->IsWatching());

    // Enter on a report line opens it in the main window.
    wxDataViewCtrl* list = window->List();
    const wxDataViewItemArray organisations = Lines(*window);
    ASSERT_FALSE(organisations.empty());
    const wxDataViewItemArray reports = Lines(*window, organisations[0]);
    ASSERT_FALSE(reports.empty());
    list->Select(reports[0]);
    list->SetCurrentItem(reports[0]);
    window->OpenChosen();
    EXPECT_TRUE(frame_->View()->WaitForPages());
    EXPECT_TRUE(frame_->View()->HasReport());
}

// Presses a button of the folder window, found by its label.
void Press(RQReportsFolder& window, const char* label) {
    auto* button =
        dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(wxString::FromUTF8(label), &window));
    ASSERT_NE(button, nullptr) << label;
    ASSERT_TRUE(button->IsEnabled()) << label;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

TEST_F(ProgramFolderTest, ALinesReportMadeIntoACorrectionAndTheNextPeriodsReport) {
    MakeFolder();
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::ReportsFolder; });
        script.Folder(dir_.path().string());
        EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    RQReportsFolder* window = WaitForFolder();
    ASSERT_NE(window, nullptr);
    const auto choose = [&](const std::string& name) {
        const wxDataViewItem line = window->Model()->ItemOf(Path(name));
        ASSERT_TRUE(line.IsOk()) << name;
        window->List()->UnselectAll();
        window->List()->Select(line);
        window->List()->SetCurrentItem(line);
    };
    const auto filesInFolder = [&] {
        return std::distance(std::filesystem::directory_iterator(dir_.path()),
                             std::filesystem::directory_iterator());
    };
    const auto files = filesInFolder();

    // A file that cannot be read: its reason, nothing made.
    choose("сломан.xml");
    {
        RQDialogScript script;
        script.MessageStarting("Отчет не создан: файл «сломан.xml» не читается: ");
        Press(*window, "Создать уточненный расчет…");
        EXPECT_TRUE(script.Done());
    }
    EXPECT_FALSE(view_->HasReport());

    // The correction 001 of a period: the next one, 002, offered and made.
    const std::string corrected = Path("7701234562_2017_12_1.xml");
    choose("7701234562_2017_12_1.xml");
    {
        RQDialogScript script;
        script.Dialog<RQCorrectionNumberDlg>([](RQCorrectionNumberDlg& dialog) {
            EXPECT_EQ(dialog.Number(), 2);
            return wxID_OK;
        });
        Press(*window, "Создать уточненный расчет…");
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    const RQForm4TitleList& correction = view_->Document().GetForm4Struct()->TitleList;
    EXPECT_EQ(correction.NumCorr, 2);
    EXPECT_EQ(correction.REG_NUM, "7701234562");
    EXPECT_TRUE(view_->Correction().IsCorrection());
    EXPECT_EQ(view_->Correction().OriginalPath().utf8_string(), corrected);
    // Nothing written until the user saves.
    EXPECT_TRUE(view_->FilePath().empty());
    EXPECT_EQ(filesInFolder(), files);

    // The next period of the half-year 2018 of another organisation: nine
    // months 2018, once the correction on screen is left unsaved.
    choose("7701234560_2018_6_0.xml");
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_NO)
            .Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg& dialog) {
                dialog.TransferDataToWindow();
                return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
            });
        Press(*window, "Создать отчет за следующий период");
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    const RQForm4TitleList& next = view_->Document().GetForm4Struct()->TitleList;
    EXPECT_EQ(next.REG_NUM, "7701234560");
    EXPECT_EQ(next.YEAR_NUM, 2018);
    EXPECT_EQ(next.QUART_NUM, 9);
    EXPECT_EQ(next.NumCorr, 0);
    EXPECT_FALSE(view_->Correction().Active());
    EXPECT_TRUE(view_->FilePath().empty());
    EXPECT_EQ(filesInFolder(), files);
}

TEST_F(ProgramFolderTest, ReportsInSubfoldersOldAndNewShowWithoutAsking) {
    namespace sfs = std::filesystem;
    MakeFolder();
    sfs::create_directories(dir_.path() / "архив" / "2017");
    sfs::copy_file(Path("7701234560_2017_3_0.xml"), dir_.path() / "архив" / "2017" / "a.xml");
    frame_->ShowReportsFolder(wxString::FromUTF8(dir_.path().string()));
    RQReportsFolder* window = WaitForFolder();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ReportLinesShown(), 44u);
    ASSERT_TRUE(window->IsWatching());
    const auto shows = [&](std::size_t lines) {
        return RQGuiHarness::PumpUntil(
            [&] { return window->ReportLinesShown() == lines && !window->IsReading(); }, 15000);
    };

    // Into a folder two levels down that was there.
    sfs::copy_file(Path("7701234561_2017_3_0.xml"), dir_.path() / "архив" / "2017" / "b.xml");
    EXPECT_TRUE(shows(45u)) << window->ReportLinesShown();
    // Into a folder made while the window is open, then into one under it.
    sfs::create_directory(dir_.path() / "новая");
    sfs::copy_file(Path("7701234562_2017_3_0.xml"), dir_.path() / "новая" / "c.xml");
    EXPECT_TRUE(shows(46u)) << window->ReportLinesShown();
    sfs::create_directory(dir_.path() / "новая" / "вложенная");
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return !window->IsReading(); }, 15000));
    RQGuiHarness::PumpUntil([] { return false; }, 500);
    sfs::copy_file(Path("7701234563_2017_3_0.xml"), dir_.path() / "новая" / "вложенная" / "d.xml");
    EXPECT_TRUE(shows(47u)) << window->ReportLinesShown();
    // A report removed from a subfolder goes.
    sfs::remove(dir_.path() / "архив" / "2017" / "a.xml");
    EXPECT_TRUE(shows(46u)) << window->ReportLinesShown();
}

TEST_F(ProgramFolderTest, TheFolderLeftOpenComesBackAtTheNextStart) {
    MakeFolder();
    frame_->ShowReportsFolder(wxString::FromUTF8(dir_.path().string()));
    ASSERT_NE(WaitForFolder(), nullptr);
    frame_->Close(true);
    wxTheApp->ProcessIdle();
    frame_ = nullptr;

    frame_ = new CMainFrame(*settings_);
    wxTheApp->SetTopWindow(frame_);
    RQDialogScript script;  // no start dialog
    EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    EXPECT_TRUE(script.Done());
    RQReportsFolder* window = WaitForFolder();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Folder(), wxString::FromUTF8(dir_.path().string()));
}
