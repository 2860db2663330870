// The page of table 5 in the real web view.
#include "PageViewFixture.h"
#include "RQForm4Table10View.h"

class Table10ViewTest : public PageViewTest {};

TEST_F(Table10ViewTest, Table5FillsSavesAndChecksItsSixWholeNumbers) {
    RQTarvikDocument document;
    document.GetForm4Struct()->Chapter2.Table10.ATT_C2 = 12;
    document.GetForm4Struct()->Chapter2.Table10.MED_C1 = 7;
    auto* view = NewView<RQForm4Table10View>();
    ASSERT_TRUE(view->LoadFromDocument(document, true));
    ASSERT_TRUE(view->LoadPage());
    ASSERT_TRUE(WaitReady(view));
    EXPECT_EQ(User().Value("ATT_C1"), "");  // zero shows empty
    EXPECT_EQ(User().Value("ATT_C2"), "12");
    EXPECT_EQ(User().Value("MED_C1"), "7");

    // A leading minus is a whole number; a decimal one is not.
    ASSERT_TRUE(view->SetText("MED_C1", "-3"));
    ASSERT_TRUE(view->SetText("MED_C2", "3,5"));
    RQTarvikDocument checked;
    EXPECT_FALSE(view->ValidateCells(checked));
    ASSERT_EQ(checked.GetErrorCells()->Size(), 1);
    const RQErrorCellDescription& finding = *checked.GetErrorCells()->Get(0);
    EXPECT_EQ(finding.TableId, RQErrorCellDescription::ID_TABLE10);
    EXPECT_EQ(finding.Row, 2);
    EXPECT_EQ(finding.Column, 8);
    EXPECT_EQ(finding.CellId, "MED_C2");
    EXPECT_EQ(finding.Message, "Ошибка заполнения ячейки. \"3,5\" - недопустимое значение.");
    EXPECT_EQ(Colour("MED_C2"), "f6c1c1");
    EXPECT_EQ(Colour("MED_C1"), "ffed93");
    Screenshot("table5-finding");

    ASSERT_TRUE(view->SaveToDocument(checked));
    const RQForm4Table10& saved = checked.GetForm4Struct()->Chapter2.Table10;
    EXPECT_EQ(saved.ATT_C2, 12);
    EXPECT_EQ(saved.MED_C1, -3);
    EXPECT_EQ(saved.MED_C2, 3);

    // After a check without findings of table 5 every cell is yellow again.
    view->MarkFindings(RQTarvikDocument());
    EXPECT_EQ(Colour("MED_C2"), "ffed93");

    // A report loaded into the page replaces what it shows.
    RQTarvikDocument next;
    next.GetForm4Struct()->Chapter2.Table10.ATT_CL4 = 5;
    ASSERT_TRUE(view->LoadFromDocument(next, false));
    EXPECT_EQ(User().Value("ATT_C2"), "");
    EXPECT_EQ(User().Value("ATT_CL4"), "5");
}
