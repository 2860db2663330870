// The findings list as the accountant uses it: the whole text of a finding
// under the list and for a screen reader, the printed numbering in its
// columns, and "Подставить расчетное значение" putting the amount a rule
// expects into its cell, after which the check no longer finds it.
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fstream>

#include "RQFindingsModel.h"
#include "RQFindingsPane.h"
#include "RQGuiHarness.h"
#include "RQListCtrl.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"
#include "ShellFixture.h"

using RQGuiHarness::PumpUntil;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

class FindingsTest : public ShellTest {
protected:
    // The example report with the fund's debt at the end of the period
    // (row 9 of table 2) off what rows 8 and 18 give: 4 728,17 with the
    // first payment order 17 kopecks more.
    bool OpenWithWrongFundDebt() {
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        for (const auto& [right, wrong] :
             {std::pair<std::string, std::string>{"T7R18C1=\"4728.00\"", "T7R18C1=\"4729.00\""},
              {"SUM=\"272.00\"", "SUM=\"272.17\""}}) {
            const auto at = text.find(right);
            EXPECT_NE(at, std::string::npos);
            if (at == std::string::npos) return false;
            text.replace(at, right.size(), wrong);
        }
        const std::string path = TempPath("7701234567_2017_03.xml");
        std::ofstream(path, std::ios::binary) << text;
        return view_->OpenReportFile(wxString::FromUTF8(path)) && view_->WaitForPages();
    }
    // The row of the finding on the cell, or -1.
    int RowOf(const std::string& cell) const {
        const RQForm4ErrorCells* findings = view_->Document().GetErrorCells();
        for (int i = 0; i < findings->Size(); ++i)
            if (findings->Get(i)->CellId == cell) return i;
        return -1;
    }
    std::string PageCell(RQPageSlot slot, const std::string& id) {
        std::string value;
        view_->Page(slot)->GetValue(id, value);
        return value;
    }
};

TEST_F(FindingsTest, TheSelectedFindingsWholeTextIsReadableUnderTheList) {
    ASSERT_TRUE(OpenWithWrongFundDebt());
    view_->RunCheck(true);
    const int row = RowOf("T7R18C1");
    ASSERT_GE(row, 0);
    const RQErrorCellDescription finding = *view_->Document().GetErrorCells()->Get(row);
    // The printed form's numbering: row 9, column ("Графа") 3 of table 2.
    RQListCtrl* list = view_->FindingsList();
    EXPECT_EQ(list->GetColumn(RQFindingsModel::ColColumn)->GetTitle().utf8_string(), "Графа");
    EXPECT_EQ(list->Model().CellText(unsigned(row), RQFindingsModel::ColRow).utf8_string(), "9");
    EXPECT_EQ(list->Model().CellText(unsigned(row), RQFindingsModel::ColColumn).utf8_string(), "3");
    ASSERT_TRUE(finding.Found && finding.Expected);
    EXPECT_DOUBLE_EQ(*finding.Found, 4729.0);
    EXPECT_NEAR(*finding.Expected, 4728.17, 1e-6);

    RQFindingsPane* pane = view_->FindingsPane();
    EXPECT_TRUE(pane->Detail()->GetValue().empty());
    list->SelectRow(row);
    pane->ShowSelectedDetail();
    const std::string detail = pane->Detail()->GetValue().utf8_string();
    // The message as the library gives it, however long, with where it is
    // and what can be done.
    EXPECT_TRUE(Contains(detail, finding.Message)) << detail;
    EXPECT_TRUE(Contains(detail, "Таблица 2, строка 9, графа 3. Ошибка: ")) << detail;
    EXPECT_TRUE(Contains(detail, "Расчетное значение 4\u202f728,17 можно подставить")) << detail;
    EXPECT_TRUE(pane->Detail()->IsShownOnScreen());
    EXPECT_FALSE(pane->Detail()->IsEditable());
    // A screen reader reads the detail line by its name.
    AtkObject* accessible = gtk_widget_get_accessible(pane->Detail()->GetConnectWidget());
    ASSERT_NE(accessible, nullptr);
    EXPECT_STREQ(atk_object_get_name(accessible), "Текст замечания");

    // Selected with the mouse, the detail follows the row.
    const int other = row == 0 ? 1 : 0;
    ASSERT_GT(list->Model().RowCount(), 1u);
    wxUIActionSimulator sim;
    const wxRect rect = list->GetItemRect(list->Model().GetItem(unsigned(other)),
                                          list->GetColumn(RQFindingsModel::ColMessage));
    sim.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return list->SelectedRow() == other; }, 3000));
    Settle(50);
    EXPECT_TRUE(Contains(pane->Detail()->GetValue().utf8_string(),
                         view_->Document().GetErrorCells()->Get(other)->Message));
    RQSimulatedUser::Screenshot("findings-detail");
}

TEST_F(FindingsTest, TheExpectedAmountGoesIntoItsCellWithCtrlEnterAndTheFindingIsGone) {
    ASSERT_TRUE(OpenWithWrongFundDebt());
    view_->RunCheck(true);
    const int row = RowOf("T7R18C1");
    ASSERT_GE(row, 0);
    const RQForm4ErrorCells* findings = view_->Document().GetErrorCells();
    // Offered on this finding only when its rule computes the cell's value.
    EXPECT_TRUE(findings->Get(row)->Fixable);
    std::unique_ptr<wxMenu> menu = RQFindingsPane::ContextMenu(findings->Get(row));
    EXPECT_TRUE(menu->IsEnabled(RQFindingsPane::ID_APPLY_EXPECTED));
    EXPECT_EQ(menu->GetLabelText(RQFindingsPane::ID_APPLY_EXPECTED).utf8_string(),
              "Подставить расчетное значение");
    // The sum of rows 8 and 9 against rows 18 and 19 names no one cell.
    const int sum = RowOf("SUMR8C3");
    ASSERT_GE(sum, 0);
    EXPECT_FALSE(RQFindingsPane::ContextMenu(findings->Get(sum))
                     ->IsEnabled(RQFindingsPane::ID_APPLY_EXPECTED));
    EXPECT_FALSE(RQFindingsPane::ContextMenu(nullptr)->IsEnabled(RQFindingsPane::ID_FOLLOW));

    RQListCtrl* list = view_->FindingsList();
    wxUIActionSimulator sim;
    // Ctrl+Enter on a finding without a value to put in changes nothing.
    list->SetFocus();
    list->SelectRow(sum);
    Settle(100);
    const int before = findings->Size();
    sim.Char(WXK_RETURN, wxMOD_CONTROL);
    Settle(300);
    EXPECT_EQ(findings->Size(), before);
    EXPECT_EQ(PageCell(SlotTable6_7, "T7R18C1").rfind("4\u202F729", 0), 0u)
        << PageCell(SlotTable6_7, "T7R18C1");

    // Ctrl+Enter on the fund's debt: the amount is in the cell as every
    // amount is shown, the check runs again, and neither finding is left.
    list->SetFocus();
    list->SelectRow(row);
    Settle(100);
    sim.Char(WXK_RETURN, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return RowOf("T7R18C1") < 0; }, 10000));
    EXPECT_EQ(PageCell(SlotTable6_7, "T7R18C1"), "4\u202F728,17");
    EXPECT_EQ(view_->Notebook()->GetSelection(), view_->FindTab(SlotTable6_7));
    EXPECT_LT(RowOf("SUMR8C3"), 0);
    EXPECT_NEAR(view_->Document().GetForm4Struct()->Chapter2.Table7.T7R18C1, 4728.17, 1e-6);
    EXPECT_EQ(list->Model().RowCount(), unsigned(findings->Size()));
    EXPECT_TRUE(view_->IsModified());
    RQSimulatedUser::Screenshot("findings-applied");
}
