// The next period's report in the program as the user makes it: from the
// start dialog and from the menu, "Содержание формы" for the new period,
// the notice of what was carried over, and the running totals of tables 1
// and 1.1 that add up as the months are typed, after saving and reopening
// too, unless the user took one over by hand.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "ProgramFixture.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQDialogScript.h"
#include "RQFindingsPane.h"
#include "RQGuiHarness.h"
#include "RQListCtrl.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "TempDir.h"

namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;
using tarvik::testsupport::TempDir;

namespace {

// "Содержание формы" accepted as it opens (a new report's: with the
// head's name typed); the quarter it offered is kept.
struct AcceptAsOffered {
    int* quarterShown;
    const char* ceo = nullptr;
    int operator()(RQCreateForm4Dlg& dialog) const {
        dialog.TransferDataToWindow();
        auto* quarter = dynamic_cast<wxChoice*>(dialog.FindWindow(RQCreateForm4Dlg::ID_QUARTER));
        if (quarter && quarterShown) *quarterShown = quarter->GetSelection();
        if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(RQCreateForm4Dlg::ID_CEO));
            edit && ceo)
            edit->ChangeValue(wxString::FromUTF8(ceo));
        return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Example() is the landed example: the first quarter of 2017, running
// totals of table 1 NC 3000, T1R3C2 300000, T1R5C2 30000, one table 1.1 row
// with FOT_P 30000.
class NextQuarterProgramTest : public ProgramFixture {
protected:
    RQPageView* Table1() const { return view_->Page(SlotTable6_7); }
    RQPageView* Table11() const { return view_->Page(SlotTable6_1); }
    static double Amount(RQPageView* page, const std::string& id) {
        double value = NAN;
        if (!page->GetFloat(id, value)) return NAN;
        return value;
    }
    // Waits until the page's cell shows the amount.
    static bool Shows(RQPageView* page, const std::string& id, double expected) {
        return PumpUntil([&] { return std::fabs(Amount(page, id) - expected) < 0.005; }, 5000);
    }
    // Types the amount into the cell of the page shown and leaves it.
    void ShowTab(RQPageView* page) {
        view_->Notebook()->SetSelection(size_t(view_->Notebook()->FindPage(page)));
    }
    void TypeInto(RQPageView* page, const std::string& id, const std::string& amount) {
        ShowTab(page);
        RQSimulatedUser user(page);
        ASSERT_TRUE(user.Click(id)) << id;
        user.Key('A', wxMOD_CONTROL);
        user.Type(amount);
        ASSERT_TRUE(user.LeaveWithTab(id)) << id;
    }
    // The notice's text, its lines joined by spaces.
    std::string NoticeText() const {
        wxInfoBarGeneric* notice = view_->Notice();
        if (!notice || !notice->IsShown()) return {};
        for (wxWindow* child : notice->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                wxString label = text->GetLabel();
                label.Replace("\n", " ");
                return label.utf8_string();
            }
        }
        return {};
    }
};

// The whole way of a quarter: made from the start dialog, the months
// typed, saved, reopened, a month changed, a total taken over by hand.
TEST_F(NextQuarterProgramTest, SecondQuarterFromTheFirstAddsUpBeforeAndAfterReopening) {
    int quarterShown = -1;
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::CreateNext; })
            .File(Example())
            .Dialog<RQCreateForm4Dlg>(AcceptAsOffered{&quarterShown});
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(quarterShown, 1);  // "Полугодие"
    const RQForm4& made = *view_->Document().GetForm4Struct();
    EXPECT_EQ(made.TitleList.QUART_NUM, 6);
    EXPECT_EQ(made.TitleList.YEAR_NUM, 2017);
    EXPECT_EQ(made.TitleList.REG_NUM, "7701234567");
    EXPECT_TRUE(view_->FilePath().empty());
    EXPECT_TRUE(frame_->SaveFlag());

    // What was carried, and from where, is told without a box to close.
    const std::string notice = NoticeText();
    EXPECT_TRUE(Contains(notice, "за полугодие 2017 г.")) << notice;
    EXPECT_TRUE(Contains(notice, "«7701234567_2017_03.xml»")) << notice;
    EXPECT_TRUE(Contains(notice, "реквизиты, численность и адрес страхователя")) << notice;
    EXPECT_TRUE(Contains(notice, "суммы с начала расчетного периода")) << notice;

    // The running totals: calculated cells holding the previous totals.
    for (const char* id : {"NC", "T1R3C2", "T1R5C2"})
        EXPECT_TRUE(Table1()->IsCellReadOnly(id)) << id;
    EXPECT_TRUE(Shows(Table1(), "NC", 3000));
    EXPECT_TRUE(Shows(Table1(), "T1R3C2", 300000));
    EXPECT_TRUE(Table11()->IsCellReadOnly("FOT_P_1"));
    EXPECT_TRUE(Shows(Table11(), "FOT_P_1", 30000));
    ShowTab(Table1());
    RQSimulatedUser::Screenshot("next-table1", Table1());

    // The months typed: each total follows at once, line 1 with it.
    TypeInto(Table1(), "NC1", "100");
    TypeInto(Table1(), "NC2", "200");
    TypeInto(Table1(), "C1", "50000");
    TypeInto(Table1(), "I3", "7000");
    EXPECT_TRUE(Shows(Table1(), "NC", 3300));
    EXPECT_TRUE(Shows(Table1(), "T1R3C2", 350000));
    EXPECT_TRUE(Shows(Table1(), "T1R5C2", 37000));
    EXPECT_TRUE(Shows(Table1(), "SUM_R1C3", 353300));
    TypeInto(Table11(), "C2_1", "4000");
    EXPECT_TRUE(Shows(Table11(), "FOT_P_1", 34000));

    // Saved and opened again: the totals as saved, and they go on adding
    // up.
    const std::string saved = Path("7701234567_2017_06.xml");
    {
        RQDialogScript script;
        // Table 2 of the quarter is not filled in yet.
        script.MessageStarting("В отчете найдены ошибки форматно-логического контроля", wxID_YES)
            .File(saved);
        ASSERT_TRUE(frame_->RunCommand(Id::SaveReport));
        EXPECT_TRUE(script.Done()) << (script.Messages().empty() ? "" : script.Messages()[0]);
    }
    RQTarvikDocument file;
    ASSERT_EQ(file.LoadXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0);
    EXPECT_DOUBLE_EQ(file.GetForm4Struct()->Chapter2.Table6.NC, 3300);
    EXPECT_DOUBLE_EQ(file.GetForm4Struct()->Chapter2.Table6_1Rows[0].FOT_P, 34000);
    {
        RQDialogScript script;
        script.File(Example());
        ASSERT_TRUE(frame_->RunCommand(Id::OpenReport));
    }
    ASSERT_TRUE(view_->WaitForPages());
    {
        RQDialogScript script;
        script.File(saved);
        ASSERT_TRUE(frame_->RunCommand(Id::OpenReport));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_TRUE(NoticeText().empty());
    EXPECT_TRUE(Shows(Table1(), "NC", 3300));
    EXPECT_TRUE(Table1()->IsCellReadOnly("NC"));
    TypeInto(Table1(), "NC3", "1000");
    EXPECT_TRUE(Shows(Table1(), "NC", 4300));
    TypeInto(Table11(), "I1_1", "250");
    EXPECT_TRUE(Shows(Table11(), "FOTINV_P_1", 250));

    // Taken over by hand: the total stays as typed whatever the months do,
    // and a double-click makes it calculated again.
    RQSimulatedUser user(Table1());
    ShowTab(Table1());
    ASSERT_TRUE(user.DoubleClick("NC"));
    ASSERT_TRUE(PumpUntil([&] { return !Table1()->IsCellReadOnly("NC"); }));
    TypeInto(Table1(), "NC", "9999");
    TypeInto(Table1(), "NC1", "150");
    EXPECT_TRUE(Shows(Table1(), "NC", 9999));
    EXPECT_TRUE(Shows(Table1(), "SUM_R1C3", 9999 + 350000));
    ASSERT_TRUE(user.DoubleClick("NC"));
    ASSERT_TRUE(PumpUntil([&] { return Table1()->IsCellReadOnly("NC"); }));
    EXPECT_TRUE(Shows(Table1(), "NC", 3000 + 150 + 200 + 1000));
    // So in table 1.1.
    RQSimulatedUser rowUser(Table11());
    ShowTab(Table11());
    ASSERT_TRUE(rowUser.DoubleClick("FOT_P_1"));
    ASSERT_TRUE(PumpUntil([&] { return !Table11()->IsCellReadOnly("FOT_P_1"); }));
    TypeInto(Table11(), "FOT_P_1", "77777");
    TypeInto(Table11(), "C3_1", "1");
    EXPECT_TRUE(Shows(Table11(), "FOT_P_1", 77777));
    // The check reads the page as shown: the hand-taken totals stay.
    {
        RQDialogScript script;
        script.MessageStarting("Результат проверки");
        frame_->RunCommand(Id::CheckReport);
    }
    EXPECT_DOUBLE_EQ(view_->Document().GetForm4Struct()->Chapter2.Table6_1Rows[0].FOT_P, 77777);
    EXPECT_TRUE(Shows(Table11(), "FOT_P_1", 77777));
    EXPECT_TRUE(Shows(Table1(), "NC", 4350));
}

// From the menu with a report open: the open report is offered first.
TEST_F(NextQuarterProgramTest, MenuCommandTakesTheOpenReport) {
    {
        RQDialogScript script;
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString::FromUTF8(Example())));
    }
    ASSERT_TRUE(view_->WaitForPages());
    // A month changed on the page counts in the previous report.
    TypeInto(Table1(), "NC3", "1500");
    EXPECT_TRUE(Shows(Table1(), "NC", 3500));
    {
        RQDialogScript script;
        script.Message("Сохранить изменения в отчете?", wxID_NO)
            .Message("Создать отчет за следующий период на основе открытого отчета?", wxID_YES)
            .Dialog<RQCreateForm4Dlg>(AcceptAsOffered{nullptr});
        ASSERT_TRUE(frame_->RunCommand(Id::CreateNextReport));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.QUART_NUM, 6);
    EXPECT_TRUE(Shows(Table1(), "NC", 3500));
    EXPECT_TRUE(Contains(NoticeText(), "из открытого отчета")) << NoticeText();
    EXPECT_FALSE(view_->IsModified());

    // Cancelled at the question: the report stays as it is.
    {
        RQDialogScript script;
        script.Message("Создать отчет за следующий период на основе открытого отчета?",
                       wxID_CANCEL);
        ASSERT_TRUE(frame_->RunCommand(Id::CreateNextReport));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.QUART_NUM, 6);
}

// A report typed from scratch: the first quarter's running totals add up
// from nothing, a later quarter's are typed by hand as before (nothing is
// known of the quarters before it).
TEST_F(NextQuarterProgramTest, NewReportRunningTotalsByQuarter) {
    const struct {
        int month;  // today: the requisites dialog offers the period ended last
        int quarter;
        bool calculated;
    } cases[] = {{4, 3, true}, {10, 9, false}};
    frame_->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        tarvik::ScopedFixedTime today(tarvik::Clock::LocalTime(2024, c.month, 15));
        {
            RQDialogScript script;
            if (view_->HasReport()) script.Message("Сохранить изменения в отчете?", wxID_NO);
            script.Dialog<RQCreateForm4Dlg>(AcceptAsOffered{nullptr, "Петров Петр Петрович"});
            ASSERT_TRUE(frame_->RunCommand(Id::CreateReport));
            ASSERT_TRUE(script.Done());
        }
        ASSERT_TRUE(view_->WaitForPages());
        ASSERT_TRUE(Table1() && Table11());
        EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.QUART_NUM, c.quarter);
        EXPECT_EQ(Table1()->IsCellReadOnly("NC"), c.calculated);
        EXPECT_EQ(Table11()->IsCellReadOnly("FOT_P_1"), c.calculated);
        TypeInto(Table1(), "NC2", "120");
        if (c.calculated) {
            EXPECT_TRUE(Shows(Table1(), "NC", 120));
        }
    }
}

// A half-year made from a first quarter with money received from the Fund
// (line 6) and a reorganised insurer's debt (line 1.1): table 2 keeps both,
// line 8 adds them up, the live total follows what is typed in them, and
// the debt the check offers makes the report balance.
TEST_F(NextQuarterProgramTest, HalfYearKeepsTableTwosAmountsSinceTheStartOfTheYear) {
    std::ifstream in(Example(), std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    // 816 charged + 1 000 + 18 450 against 544 paid + 5 000 spent.
    const std::string debt = "T7R18C1=\"4728.00\"";
    const auto at = text.find(debt);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, debt.size(), "T7R41C1=\"1000.00\" T7R16C1=\"18450.00\" T7R34C1=\"14722.00\"");
    const std::string firstQuarter = Path("7701234567_2017_03.xml");
    std::ofstream(firstQuarter, std::ios::binary) << text;
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::CreateNext; })
            .File(firstQuarter)
            .Dialog<RQCreateForm4Dlg>(AcceptAsOffered{nullptr});
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_EQ(view_->Document().GetForm4Struct()->TitleList.QUART_NUM, 6);
    EXPECT_TRUE(
        Contains(NoticeText(), "суммы с начала года в строках 3, 4, 5, 6, 7 и 17 (таблица 2)"))
        << NoticeText();

    // Line 6 and line 1.1 as they stood; line 8 = 1 + 1.1 + 2 + ... + 7.
    EXPECT_TRUE(Shows(Table1(), "T7R16C1", 18450));
    EXPECT_TRUE(Shows(Table1(), "T7R41C1", 1000));
    EXPECT_TRUE(Shows(Table1(), "T7R3C1", 816));
    EXPECT_TRUE(Shows(Table1(), "SUMR8C3", 816 + 1000 + 18450));
    ShowTab(Table1());
    Table1()->FocusCell("T7R18C1");
    RQSimulatedUser::Screenshot("next-halfyear-table2", Table1());

    // The quarter's amounts added to them: line 8 follows at once.
    TypeInto(Table1(), "T7R16C1", "19450");
    EXPECT_TRUE(Shows(Table1(), "SUMR8C3", 816 + 1000 + 19450));
    TypeInto(Table1(), "T7R41C1", "1500");
    EXPECT_TRUE(Shows(Table1(), "SUMR8C3", 816 + 1500 + 19450));

    // The first month typed in tables 1 and SKE, its contributions charged
    // at the full tariff: the finding gives the formula the check uses.
    RQPageView* ske = view_->Page(SlotSKE);
    TypeInto(Table1(), "C1", "100000");
    TypeInto(Table1(), "I1", "10000");
    TypeInto(ske, "C1_1", "60000");
    TypeInto(ske, "I1_1", "10000");
    TypeInto(ske, "C1_2", "40000");
    TypeInto(Table1(), "T7R5C1", "280");
    EXPECT_TRUE(Shows(Table1(), "SUMR8C3", 816 + 280 + 1500 + 19450));

    // The insurer's debt as the check computes it, put in by the check:
    // shown as every amount, and the balance holds.
    view_->RunCheck(true);
    const RQForm4ErrorCells* findings = view_->Document().GetErrorCells();
    int row = -1, charged = -1;
    for (int i = 0; i < findings->Size(); ++i) {
        if (findings->Get(i)->CellId == "T7R34C1") row = i;
        if (findings->Get(i)->CellId == "T7R5C1") charged = i;
    }
    ASSERT_GE(charged, 0);
    EXPECT_EQ(findings->Get(charged)->Column, 3);
    EXPECT_EQ(findings->Get(charged)->Message,
              "Начислено страховых взносов за 1-й месяц (строка 2) не соответствует расчету: "
              "указано 280,00; по расчету (60\u00A0000,00 − 10\u00A0000,00) × 0,2 % + "
              "10\u00A0000,00 × 0,2 % × 60 % + 40\u00A0000,00 × 0,4 % = 272,00");
    view_->FindingsList()->SelectRow(charged);
    view_->FindingsPane()->ShowSelectedDetail();
    RQSimulatedUser::Screenshot("next-halfyear-findings");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(findings->Get(row)->Expected);
    EXPECT_NEAR(*findings->Get(row)->Expected, 816 + 280 + 1500 + 19450 - (544 + 5000), 0.001);
    ASSERT_TRUE(view_->ApplyExpected(row));
    std::string shown;
    ASSERT_TRUE(Table1()->GetValue("T7R34C1", shown));
    EXPECT_EQ(shown, "16\u202F502,00");
    for (int i = 0; i < findings->Size(); ++i) {
        const std::string& cell = findings->Get(i)->CellId;
        EXPECT_TRUE(cell != "T7R34C1" && cell != "T7R18C1" && cell != "SUMR8C3")
            << cell << ": " << findings->Get(i)->Message;
    }
}
