// Blocks of figures pasted from a spreadsheet, in the program as the user
// starts it: the text goes on the desktop's clipboard as a spreadsheet puts
// it there, and Ctrl+V is pressed in a cell.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <fstream>
#include <memory>
#include <string>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "ProgramFixture.h"
#include "RQCommandIds.h"
#include "RQCsvImportDlg.h"
#include "RQDialogScript.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "RQTarvikSKEView.h"
#include "TempDir.h"

using namespace tarvik::testsupport;

namespace {

// The text on the clipboard, as a spreadsheet copies a range.
void Copy(const std::string& text) {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Flush();
}

// "<okved>\t<risk>\t0,2\t0\t0\t<fot>\t<c1>\t..." a row of SKE, the month
// amounts with kopecks.
std::string SkeRow(int i) {
    const std::string kopecks = std::to_string(10 + i % 90);
    return "85." + std::to_string(10 + i % 90) + "\t" + std::to_string(1 + i % 32) +
           "\t0,2\t0\t0\t\t1 000," + kopecks + "\t2 000,00\t3.000,50\n";
}

}  // namespace

class ProgramBlocksTest : public ProgramFixture {
protected:
    std::string ReportFile(int skeRows) {
        RQTarvikDocument document;
        FillPrintReport(*document.GetForm4Struct(), skeRows, 1);
        document.CalculateReport();
        const std::string path = Path("7701234567_2017_03.xml");
        EXPECT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }
    // Ctrl+V in the cell of the page on the slot's tab.
    void PasteInto(RQPageSlot slot, const std::string& cell) {
        view_->Notebook()->SetSelection(view_->FindTab(slot));
        RQPageView* page = view_->Page(slot);
        user_.SetView(page);
        ASSERT_TRUE(user_.Click(cell));
        const unsigned before = page->NoticesHandled().blocksPasted;
        user_.Key('V', wxMOD_CONTROL);
        ASSERT_TRUE(RQGuiHarness::PumpUntil(
            [&] { return page->NoticesHandled().blocksPasted > before && !view_->IsBusy(); },
            20000));
    }

    RQSimulatedUser user_;
};

TEST_F(ProgramBlocksTest, ASpreadsheetRowIntoTheFirstMonthFillsTheThreeMonths) {
    ASSERT_TRUE(StartWith(Example()));
    Copy("519 640,00\t503 210,50\t498 000,00\t\n");
    PasteInto(SlotTable6_7, "C1");
    EXPECT_TRUE(user_.WaitForValue("C3", "498\u202F000,00")) << user_.Value("C3");
    EXPECT_EQ(user_.Value("C1"), "519\u202F640,00");
    EXPECT_EQ(user_.Value("C2"), "503\u202F210,50");
    // The totals follow: the quarter's payments in the working copy.
    RQTarvikDocument& document = view_->Document();
    ASSERT_TRUE(view_->SaveAllPages(document));
    const RQForm4Table6& t1 = document.GetForm4Struct()->Chapter2.Table6;
    EXPECT_DOUBLE_EQ(t1.C1, 519640.00);
    EXPECT_DOUBLE_EQ(t1.C2, 503210.50);
    EXPECT_DOUBLE_EQ(t1.C3, 498000.00);
    EXPECT_TRUE(view_->IsModified());
}

TEST_F(ProgramBlocksTest, FiftyRowsIntoSkeAskFirstAndSaveToTheKopeck) {
    ASSERT_TRUE(StartWith(ReportFile(1)));
    std::string block;
    for (int i = 0; i < 50; ++i) block += SkeRow(i);
    Copy(block);
    {
        RQDialogScript script;
        script.Message("Вставить 50 строк в таблицу СКЕ?", wxID_OK);
        PasteInto(SlotSKE, "OKVED_1");
        EXPECT_TRUE(script.Done());
    }
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view_->Page(SlotSKE));
    ASSERT_NE(ske, nullptr);
    EXPECT_EQ(ske->RowCount(), 50);
    EXPECT_EQ(user_.Value("C1_50"), "1\u202F000,59");
    // Collected as a save collects them, written and read again: every
    // row to the kopeck.
    RQTarvikDocument& document = view_->Document();
    ASSERT_TRUE(view_->SaveAllPages(document));
    const std::string saved = Path("saved.xml");
    ASSERT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0);
    RQTarvikDocument read;
    ASSERT_EQ(read.LoadXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0);
    const RQForm4& form = *read.GetForm4Struct();
    ASSERT_EQ(form.SKECount, 50);
    double months = 0;
    for (int i = 0; i < 50; ++i) {
        const RQForm4TableSKE& row = form.SKERows[i];
        EXPECT_EQ(row.OKVED, "85." + std::to_string(10 + i % 90));
        EXPECT_EQ(row.ID_RISC, 1 + i % 32);
        months += row.C1 + row.C2 + row.C3;
    }
    // 50 × (2 000 + 3 000,50) + Σ (1 000 + kopecks).
    double expected = 50 * 5000.50;
    for (int i = 0; i < 50; ++i) expected += 1000 + (10 + i % 90) / 100.0;
    EXPECT_NEAR(months, expected, 0.001);
}

TEST_F(ProgramBlocksTest, ABlockWithOneBadAmountChangesNothingAndSaysWhich) {
    ASSERT_TRUE(StartWith(ReportFile(3)));
    const std::string before = [&] {
        user_.SetView(view_->Page(SlotSKE));
        return user_.Value("C1_2");
    }();
    Copy("1 000,00\t2 000,00\n3 000,00\t12a\n");
    {
        RQDialogScript script;
        script.MessageStarting("Блок не вставлен, в отчете ничего не изменилось");
        PasteInto(SlotSKE, "C1_1");
        ASSERT_TRUE(script.Done());
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_NE(script.Messages()[0].find(
                      "Таблица СКЕ, строка 2, графа 8 «выплаты за 2 месяц»: «12a» — не сумма"),
                  std::string::npos)
            << script.Messages()[0];
    }
    EXPECT_EQ(user_.Value("C1_2"), before);
    EXPECT_FALSE(view_->IsModified());
}

// A payroll program's CSV file in windows-1251 with a header, into the SKE
// table of the example report: the preview tells what it found, and the
// rows it takes join after the report's two rows.
TEST_F(ProgramBlocksTest, ACsvFileJoinsTheSkeTableAfterItsPreview) {
    ASSERT_TRUE(StartWith(Example()));
    const std::string csv = Path("payroll.csv");
    // "Код по ОКВЭД;Класс профессионального риска;Выплаты за 1 месяц" and
    // three rows, the second with an amount that is none.
    std::ofstream(csv, std::ios::binary)
        << "\xCA\xEE\xE4 \xEF\xEE \xCE\xCA\xC2\xDD\xC4;"
           "\xCA\xEB\xE0\xF1\xF1 "
           "\xEF\xF0\xEE\xF4\xE5\xF1\xF1\xE8\xEE\xED\xE0\xEB\xFC\xED\xEE\xE3\xEE "
           "\xF0\xE8\xF1\xEA\xE0;\xC2\xFB\xEF\xEB\xE0\xF2\xFB \xE7\xE0 1 \xEC\xE5\xF1\xFF\xF6\r\n"
           "85.11;3;1.250,00\r\n"
           "85.12;4;12a\r\n"
           "85.13;5;12 345,67 \xF0\xF3\xE1.\r\n";
    {
        RQDialogScript script;
        script.File(csv);
        script.Dialog<RQCsvImportDlg>([](RQCsvImportDlg& dialog) {
            EXPECT_EQ(dialog.TableChoice()->GetStringSelection().utf8_string(), "Таблица СКЕ");
            EXPECT_EQ(dialog.EncodingChoice()->GetStringSelection().utf8_string(), "windows-1251");
            EXPECT_EQ(dialog.SeparatorChoice()->GetStringSelection().utf8_string(),
                      "точка с запятой");
            EXPECT_TRUE(dialog.HeaderBox()->GetValue());
            EXPECT_EQ(dialog.Summary()->GetLabel().utf8_string(),
                      "Строк в файле: 3. Будет добавлено: 2. Отклонено строк: 1.");
            EXPECT_EQ(dialog.RefusedList()->GetCount(), 1u);
            EXPECT_EQ(dialog.RefusedList()->GetString(0).utf8_string(),
                      "строка 3, графа 7 «выплаты за 1 месяц»: «12a» — не сумма");
            EXPECT_EQ(dialog.Preview()->GetItemCount(), 2);
            RQSimulatedUser::Screenshot("csv-import");
            return wxID_OK;
        });
        view_->Notebook()->SetSelection(view_->FindTab(SlotSKE));
        ASSERT_TRUE(frame_->RunCommand(RQCommandId::ImportCsv));
        EXPECT_TRUE(script.Done());
    }
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view_->Page(SlotSKE));
    ASSERT_NE(ske, nullptr);
    EXPECT_EQ(ske->RowCount(), 4);
    user_.SetView(ske);
    EXPECT_EQ(user_.Value("OKVED_3"), "85.11");
    EXPECT_EQ(user_.Value("C1_3"), "1\u202F250,00");
    EXPECT_EQ(user_.Value("OKVED_4"), "85.13");
    EXPECT_EQ(user_.Value("C1_4"), "12\u202F345,67");
    EXPECT_EQ(user_.Value("OKVED_1"), "01.11");
    EXPECT_TRUE(view_->IsModified());
    // The match is kept for the organisation's next file.
    EXPECT_FALSE(settings_->CsvMatchOf("7701234567", "SKE").empty());
}

// Tab goes only where something can be typed: from the last month of table
// 1's row 2 into the first month of row 3, past the calculated running
// total between them, and back with Shift+Tab.
TEST_F(ProgramBlocksTest, TabFromTheLastMonthOfARowLandsInTheNextRowsFirstMonth) {
    ASSERT_TRUE(StartWith(Example()));
    view_->Notebook()->SetSelection(view_->FindTab(SlotTable6_7));
    RQPageView* page = view_->Page(SlotTable6_7);
    ASSERT_TRUE(page->IsCellReadOnly("T1R3C2"));
    user_.SetView(page);
    auto tabFrom = [&](const std::string& from, int modifiers) {
        EXPECT_TRUE(user_.Click(from));
        user_.Key(WXK_TAB, modifiers);
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return user_.ActiveId() != from; }, 5000))
            << from;
        return user_.ActiveId();
    };
    EXPECT_EQ(tabFrom("NC3", 0), "C1");
    EXPECT_EQ(tabFrom("C1", wxMOD_SHIFT), "NC3");
}
