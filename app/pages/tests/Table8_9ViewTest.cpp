// The page of tables 3 and 4 in the real web view: the totals follow the
// cells the user leaves, a total taken over by hand reaches the report, and
// malformed cells are found.
#include "PageViewFixture.h"
#include "RQForm4Table8_9View.h"

class Table8_9ViewTest : public PageViewTest {
protected:
    RQForm4Table8_9View* Show(const RQTarvikDocument& document) {
        auto* view = NewView<RQForm4Table8_9View>();
        EXPECT_TRUE(view->LoadFromDocument(document, true));
        EXPECT_TRUE(view->LoadPage());
        EXPECT_TRUE(WaitReady(view));
        return view;
    }
    // Types into the cell and leaves it with Tab.
    void Enter(const std::string& id, const std::string& text) {
        Retype(id, text);
        ASSERT_TRUE(User().LeaveWithTab(id)) << id;
    }
};

TEST_F(Table8_9ViewTest, TheCellsAndZeroTotalsShowTheReport) {
    RQTarvikDocument document;
    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    block.Table8.T6R4C1 = 3;
    block.Table8.T6R9C2 = 77.7;
    block.Table9.M5 = 4;
    Show(document);
    EXPECT_EQ(User().Value("T6R4C1"), "3");
    EXPECT_EQ(User().Value("T6R9C2"), "77,70");
    EXPECT_EQ(User().Value("M5"), "4");
    EXPECT_EQ(User().Value("T6R3C1"), "");
    // The totals show zero (they are not sums of these cells).
    EXPECT_EQ(User().Value("SUM_R10C4"), "0,00");
    EXPECT_EQ(User().Value("SUM_R4C3"), "0");
    EXPECT_EQ(Colour("SUM_R10C4"), "ffffff");
}

TEST_F(Table8_9ViewTest, LeavingACellThatEntersATotalUpdatesIt) {
    RQTarvikDocument document;
    document.GetForm4Struct()->Chapter2.Table8.T6R3C2 = 100;
    document.GetForm4Struct()->Chapter2.Table8.T8_SUM_R10C4 = 100;
    auto* view = Show(document);
    EXPECT_EQ(User().Value("SUM_R10C4"), "100,00");

    Enter("T6R8C2", "500");
    EXPECT_EQ(User().Value("SUM_R10C4"), "600,00");
    Enter("T6R4C2", "50");  // not part of the total
    EXPECT_EQ(User().Value("SUM_R10C4"), "600,00");
    Enter("T6R3C1", "9");  // a count: the amounts are summed again
    EXPECT_EQ(User().Value("SUM_R10C4"), "600,00");
    Enter("M2", "5");
    EXPECT_EQ(User().Value("SUM_R4C3"), "0");
    Enter("M3", "2");
    EXPECT_EQ(User().Value("SUM_R4C3"), "2");
    Enter("M1", "3");
    EXPECT_EQ(User().Value("SUM_R4C3"), "5");
    Screenshot("tables3_4-live-totals");
    EXPECT_DOUBLE_EQ(view->WorkingCopy()->Table8.T8_SUM_R10C4, 600.0);
}

TEST_F(Table8_9ViewTest, AHandEnteredTotalReachesTheReportAndGoesBackToCalculated) {
    auto* view = Show(RQTarvikDocument());
    Enter("T6R3C2", "10");
    ASSERT_TRUE(User().DoubleClick("SUM_R10C4"));
    EXPECT_FALSE(view->IsCellReadOnly("SUM_R10C4"));
    EXPECT_EQ(Colour("SUM_R10C4"), "ffed93");
    Enter("SUM_R10C4", "1000");
    Enter("T6R8C2", "5");
    EXPECT_EQ(User().Value("SUM_R10C4"), "1\u202f000,00");
    Screenshot("tables3_4-hand-total");

    // The check: the page into the report, the report's calculation, the
    // totals of the page back into the report.
    RQTarvikDocument document;
    EXPECT_TRUE(view->ValidateCells(document));
    ASSERT_TRUE(view->SaveToDocument(document));
    document.CalculateReport();
    ASSERT_TRUE(view->RefreshTotals(&document));
    EXPECT_DOUBLE_EQ(document.GetForm4Struct()->Chapter2.Table8.T8_SUM_R10C4, 1000.0);
    EXPECT_DOUBLE_EQ(document.GetForm4Struct()->Chapter2.Table8.T6R8C2, 5.0);

    // Calculated again, it shows the total of the page at once.
    ASSERT_TRUE(User().DoubleClick("SUM_R10C4"));
    EXPECT_TRUE(view->IsCellReadOnly("SUM_R10C4"));
    EXPECT_EQ(User().Value("SUM_R10C4"), "15,00");
    EXPECT_EQ(Colour("SUM_R10C4"), "ffffff");
    ASSERT_TRUE(User().LeaveWithTab("SUM_R10C4"));
    EXPECT_EQ(User().Value("SUM_R10C4"), "15,00");

    // A reset makes a hand-entered total calculated again.
    ASSERT_TRUE(User().DoubleClick("SUM_R4C3"));
    ASSERT_FALSE(view->IsCellReadOnly("SUM_R4C3"));
    view->ResetPage();
    EXPECT_TRUE(view->IsCellReadOnly("SUM_R4C3"));
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return User().ActiveId() == "T6R3C1"; }));
}

TEST_F(Table8_9ViewTest, MalformedCellsAreFound) {
    auto* view = Show(RQTarvikDocument());
    ASSERT_TRUE(view->SetText("M1", "5.5"));
    ASSERT_TRUE(view->SetText("T6R10C2", "1,25"));
    RQTarvikDocument document;
    EXPECT_FALSE(view->ValidateCells(document));
    ASSERT_EQ(document.GetErrorCells()->Size(), 1);
    const RQErrorCellDescription& finding = *document.GetErrorCells()->Get(0);
    EXPECT_EQ(finding.TableId, RQErrorCellDescription::ID_TABLE9);
    EXPECT_EQ(finding.Row, 1);
    EXPECT_EQ(finding.Column, 3);
    EXPECT_EQ(finding.CellId, "M1");
    EXPECT_EQ(finding.Message, "Ошибка заполнения ячейки. \"5.5\" - недопустимое значение.");
    EXPECT_EQ(Colour("M1"), "f6c1c1");
    EXPECT_EQ(Colour("SUM_R4C3"), "ffffff");  // calculated totals are not checked

    // The report's findings of tables 3 and 4 replace the colours.
    RQTarvikDocument checked;
    RQErrorCellDescription other;
    other.Set(RQErrorCellDescription::ID_TABLE8, RQErrorCellDescription::RECORD_ERROR, 10, 4,
              "SUM_R10C4", "x");
    checked.AppendErrorCell(&other);
    view->MarkFindings(checked);
    EXPECT_EQ(Colour("M1"), "ffed93");
    EXPECT_EQ(Colour("SUM_R10C4"), "f6c1c1");
    EXPECT_EQ(Colour("SUM_R4C3"), "ffffff");
}

TEST_F(Table8_9ViewTest, ATotalEnteredByHandIsCheckedAfterTheCells) {
    auto* view = Show(RQTarvikDocument());
    ASSERT_TRUE(view->SetCellCalculated("SUM_R10C4", false));
    ASSERT_TRUE(view->SetCellCalculated("SUM_R4C3", false));
    ASSERT_TRUE(view->SetText("SUM_R10C4", "1.2.3"));
    ASSERT_TRUE(view->SetText("SUM_R4C3", "12"));
    ASSERT_TRUE(view->SetText("M3", "x"));
    ASSERT_TRUE(view->SetCellColor("SUM_R4C3", "f6c1c1"));  // left from an earlier check
    RQTarvikDocument document;
    EXPECT_FALSE(view->ValidateCells(document));
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    ASSERT_EQ(findings.Size(), 2);
    EXPECT_EQ(findings.Get(0)->CellId, "M3");
    const RQErrorCellDescription& total = *findings.Get(1);
    EXPECT_EQ(total.CellId, "SUM_R10C4");
    EXPECT_EQ(total.TableId, RQErrorCellDescription::ID_TABLE8);
    EXPECT_EQ(total.Row, 10);
    EXPECT_EQ(total.Column, 4);
    EXPECT_EQ(total.Message, "Ошибка заполнения ячейки. \"1.2.3\" - недопустимое значение.");
    EXPECT_EQ(Colour("SUM_R10C4"), "f6c1c1");
    EXPECT_EQ(Colour("SUM_R4C3"), "ffed93");
}
