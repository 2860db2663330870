// The page of table 1.1 in the real web view: rows follow the report and
// the user's links, the cells go back into the report, and malformed cells
// are found in the row the user sees.
#include "PageViewFixture.h"
#include "RQForm4Table6_1View.h"
#include "TarvikNextQuarter.h"

namespace {

// A report with n rows of table 1.1; row r has REG_NUM_P "<r>00" and an
// amount FOT_P of r * 1000.5.
RQTarvikDocument ReportWithRows(int n) {
    RQTarvikDocument document;
    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    block.Table6_1Count = n;
    block.AllocTable6_1();
    for (int r = 1; r <= n; ++r) {
        RQForm4Table6_1& row = block.Table6_1Rows[r - 1];
        row.REG_NUM_P = std::to_string(r) + "00";
        row.INN_P = "7701234567";
        row.OKVED_P = "Я.01";
        row.FOT_P = r * 1000.5;
    }
    return document;
}

}  // namespace

class Table6_1ViewTest : public PageViewTest {
protected:
    RQForm4Table6_1View* Show(const RQTarvikDocument& document) {
        auto* view = NewView<RQForm4Table6_1View>();
        EXPECT_TRUE(view->LoadFromDocument(document, true));
        EXPECT_TRUE(view->LoadPage());
        EXPECT_TRUE(WaitReady(view));
        return view;
    }
};

TEST_F(Table6_1ViewTest, ThreeRowsOnAFreshPageAreAddedAndFilled) {
    auto* view = Show(ReportWithRows(3));
    EXPECT_EQ(view->RowCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(User().Value("REG_NUM_P_" + std::to_string(r)), std::to_string(r) + "00");
        EXPECT_EQ(User().Value("OKVED_P_" + std::to_string(r)), "Я.01");
        EXPECT_EQ(User().Value("WRK_P_" + std::to_string(r)), "");  // zero shows empty
        EXPECT_EQ(Colour("MIS_ALL_P_" + std::to_string(r)), "ffed93");
    }
    EXPECT_EQ(User().Value("FOT_P_2"), "2\u202f001,00");
    EXPECT_FALSE(HasCell("REG_NUM_P_4"));
    std::string numbers;
    view->RunScript(
        "Array.from(document.querySelectorAll('#table61 tr'))"
        ".filter(function (tr) { return tr.cells.length > 0; }).slice(-3)"
        ".map(function (tr) { return tr.cells[0].textContent; }).join(',')",
        &numbers);
    EXPECT_EQ(numbers, "1,2,3");
    Screenshot("table1_1-three-rows");

    // What is on the page goes back unchanged.
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4Chapter2& block = saved.GetForm4Struct()->Chapter2;
    ASSERT_EQ(block.Table6_1Count, 3);
    EXPECT_EQ(block.Table6_1Rows[2].REG_NUM_P, "300");
    EXPECT_EQ(block.Table6_1Rows[2].OKVED_P, "Я.01");
    EXPECT_DOUBLE_EQ(block.Table6_1Rows[2].FOT_P, 3001.5);
}

TEST_F(Table6_1ViewTest, AReportWithoutRowsAfterOneWithFiveLeavesOneEmptyRow) {
    auto* view = Show(ReportWithRows(5));
    ASSERT_EQ(view->RowCount(), 5);
    ASSERT_TRUE(view->LoadFromDocument(RQTarvikDocument(), false));
    EXPECT_EQ(view->RowCount(), 1);
    EXPECT_FALSE(HasCell("REG_NUM_P_2"));
    EXPECT_EQ(User().Value("REG_NUM_P_1"), "");
    EXPECT_EQ(User().Value("FOT_P_1"), "");

    RQTarvikDocument saved = ReportWithRows(2);
    ASSERT_TRUE(view->SaveToDocument(saved));
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Count, 0);
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Rows, nullptr);
}

TEST_F(Table6_1ViewTest, TheLinksAddAndRemoveRowsAtTheEnd) {
    auto* view = Show(RQTarvikDocument());
    ASSERT_TRUE(ClickLink("#del_row"));
    EXPECT_EQ(view->RowCount(), 1);
    EXPECT_TRUE(HasCell("REG_NUM_P_1"));

    ASSERT_TRUE(ClickLink("#add_row"));
    ASSERT_TRUE(ClickLink("#add_row"));
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_TRUE(HasCell("MIS_ALL_P_3"));
    Screenshot("table1_1-added-rows");

    ASSERT_TRUE(ClickLink("#del_row"));
    EXPECT_EQ(view->RowCount(), 2);
    EXPECT_FALSE(HasCell("REG_NUM_P_3"));
    EXPECT_TRUE(HasCell("MIS_ALL_P_2"));

    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Count, 2);
}

// WRK_P and C2 are no part of what makes a row empty: a single row with
// only one of them is dropped.
TEST_F(Table6_1ViewTest, ASingleRowWithOnlyTheWorkersOrC2IsDroppedOnSaving) {
    struct Case {
        const char* cell;
        const char* typed;
        const char* shown;  // once left
    };
    for (const Case& c : {Case{"WRK_P_1", "12", "12"}, Case{"C2_1", "12,5", "12,50"}}) {
        SCOPED_TRACE(c.cell);
        auto* view = Show(RQTarvikDocument());
        Retype(c.cell, c.typed);
        ASSERT_TRUE(User().LeaveWithTab(c.cell));
        EXPECT_EQ(User().Value(c.cell), c.shown);
        RQTarvikDocument saved;
        ASSERT_TRUE(view->SaveToDocument(saved));
        EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Count, 0);
    }
    // Anything else in it keeps the row.
    auto* view = Show(RQTarvikDocument());
    Retype("I1_1", "7");
    ASSERT_TRUE(User().LeaveWithTab("I1_1"));
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    ASSERT_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Count, 1);
    EXPECT_DOUBLE_EQ(saved.GetForm4Struct()->Chapter2.Table6_1Rows[0].I1, 7.0);
}

TEST_F(Table6_1ViewTest, TheCellsOfAnAddedRowFilterKeysByTheirType) {
    Show(RQTarvikDocument());
    ASSERT_TRUE(ClickLink("#add_row"));
    struct Case {
        const char* cell;
        const char* typed;
        const char* shown;
    };
    // An added row filters as the page's first row does: the activity code
    // takes its digits and dots, the rate its decimal separator.
    const Case cases[] = {
        {"C1_2", "0,2x", "0,20"},         // one decimal separator
        {"I1_2", "1,5x", "1,50"},         // one decimal separator
        {"OKVED_P_2", "01.11", "01.11"},  // an activity code as typed
        {"INN_P_2", "77a01", "7701"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Retype(c.cell, c.typed);
        ASSERT_TRUE(User().LeaveWithTab(c.cell));
        EXPECT_EQ(User().Value(c.cell), c.shown);
    }
    Screenshot("table1_1-typed-row2");
}

TEST_F(Table6_1ViewTest, AMalformedCellIsFoundInTheRowTheUserSees) {
    auto* view = Show(ReportWithRows(2));
    // Pasted text passes the key filter.
    ASSERT_TRUE(view->SetText("INN_P_2", "1a"));
    ASSERT_TRUE(view->SetText("FOT_P_1", "1,5"));
    RQTarvikDocument document;
    EXPECT_FALSE(view->ValidateCells(document));
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    ASSERT_EQ(findings.Size(), 1);
    const RQErrorCellDescription& finding = *findings.Get(0);
    EXPECT_EQ(finding.TableId, RQErrorCellDescription::ID_TABLE6_1);
    EXPECT_EQ(finding.RecordType, RQErrorCellDescription::RECORD_ERROR);
    EXPECT_EQ(finding.Row, 2);
    EXPECT_EQ(finding.Column, 3);
    EXPECT_EQ(finding.CellId, "INN_P_2");
    EXPECT_EQ(finding.Message, "Ошибка заполнения ячейки. \"1a\" - недопустимое значение.");
    EXPECT_EQ(Colour("INN_P_2"), "f6c1c1");
    EXPECT_EQ(Colour("FOT_P_1"), "ffed93");
    Screenshot("table1_1-finding");

    // The findings of the report's checks replace the colours.
    RQTarvikDocument checked;
    RQErrorCellDescription other;
    other.Set(RQErrorCellDescription::ID_TABLE6_1, RQErrorCellDescription::RECORD_ERROR, 1, 6,
              "FOT_P_1", "x");
    checked.AppendErrorCell(&other);
    other.Set(RQErrorCellDescription::ID_TABLE6_1, RQErrorCellDescription::RECORD_WARNING, 1, 2,
              "REG_NUM_P_1", "x");
    checked.AppendErrorCell(&other);
    view->MarkFindings(checked);
    EXPECT_EQ(Colour("INN_P_2"), "ffed93");
    EXPECT_EQ(Colour("FOT_P_1"), "f6c1c1");
    EXPECT_EQ(Colour("REG_NUM_P_1"), "ffed93");
}

// A long table: the page holds the rows in view; a row far down is filled,
// typed into, recalculated and read back, and the links work at its end.
TEST_F(Table6_1ViewTest, ALongTableShowsTheRowsInViewAndKeepsEveryRow) {
    constexpr int Rows = 400;
    RQTarvikDocument report = ReportWithRows(Rows);
    RQForm4Chapter2& block = report.GetForm4Struct()->Chapter2;
    block.RunningTotals = 1;
    block.Table6_1Rows[Rows - 2].FOT_P_CARRIED = 1000;
    block.Table6_1Rows[Rows - 2].FOT_P = 1000;  // carried, no months yet
    auto* view = Show(report);
    EXPECT_EQ(view->RowCount(), Rows);
    std::string inputs;
    view->RunScript("String(document.getElementsByTagName('input').length)", &inputs);
    EXPECT_LT(std::stoi(inputs), 14 * 100);
    EXPECT_EQ(User().Value("REG_NUM_P_350"), "35000");
    EXPECT_TRUE(view->IsCellReadOnly("FOT_P_399"));
    EXPECT_EQ(Colour("FOT_P_399"), "ffffff");

    // The user goes down to the row and types its first month.
    ASSERT_TRUE(TypeInto("C1_399", "500"));
    EXPECT_EQ(User().Value("FOT_P_399"), "1\u202f500,00");
    ASSERT_TRUE(view->WorkingCopy());
    EXPECT_DOUBLE_EQ(view->WorkingCopy()->Table6_1Rows[Rows - 2].C1, 500);

    // A row added at the end is empty, with its totals calculated; the
    // last is removed again.
    ASSERT_TRUE(ClickLink("#add_row"));
    EXPECT_EQ(view->RowCount(), Rows + 1);
    EXPECT_EQ(User().Value("REG_NUM_P_401"), "");
    EXPECT_TRUE(view->IsCellReadOnly("FOT_P_401"));
    ASSERT_TRUE(ClickLink("#del_row"));
    ASSERT_TRUE(ClickLink("#del_row"));
    EXPECT_EQ(view->RowCount(), Rows - 1);
    EXPECT_FALSE(HasCell("REG_NUM_P_400"));

    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4Chapter2& read = saved.GetForm4Struct()->Chapter2;
    ASSERT_EQ(read.Table6_1Count, Rows - 1);
    EXPECT_EQ(read.Table6_1Rows[0].REG_NUM_P, "100");
    EXPECT_EQ(read.Table6_1Rows[199].REG_NUM_P, "20000");
    EXPECT_DOUBLE_EQ(read.Table6_1Rows[Rows - 2].C1, 500);
    EXPECT_DOUBLE_EQ(read.Table6_1Rows[Rows - 2].FOT_P, 1500);
    EXPECT_DOUBLE_EQ(read.Table6_1Rows[299].FOT_P, 300 * 1000.5);
}

// With running totals a row's two totals are calculated: Tab and
// Shift+Tab pass them by, in the rows of the report and in a row the user
// adds, and in a row scrolled far down a long table.
TEST_F(Table6_1ViewTest, TabPassesTheCalculatedTotalsOfEveryRowBy) {
    constexpr int Rows = 300;
    RQTarvikDocument report = ReportWithRows(Rows);
    report.GetForm4Struct()->Chapter2.RunningTotals = 1;
    CalculateRunningTotals(&report.GetForm4Struct()->Chapter2);
    auto* view = Show(report);
    auto tabFrom = [&](const std::string& from, int modifiers) {
        EXPECT_TRUE(User().Click(from));
        User().Key(WXK_TAB, modifiers);
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return User().ActiveId() != from; })) << from;
        return User().ActiveId();
    };
    EXPECT_EQ(tabFrom("WRK_P_1", 0), "C1_1");
    EXPECT_EQ(tabFrom("C1_1", wxMOD_SHIFT), "WRK_P_1");
    EXPECT_EQ(tabFrom("WRK_P_280", 0), "C1_280");

    ASSERT_TRUE(ClickLink("#add_row"));
    ASSERT_TRUE(view->IsCellReadOnly("FOT_P_301"));
    EXPECT_EQ(tabFrom("WRK_P_301", 0), "C1_301");
    EXPECT_EQ(tabFrom("C1_301", wxMOD_SHIFT), "WRK_P_301");
}

// What the user changes is heard as edits that can be put back: a cell
// typed into and left, a row removed with its values, a row added; the
// running totals follow what is put back.
TEST_F(Table6_1ViewTest, RowsAddedOrRemovedAndCellsTypedComeBackAsTheyWere) {
    RQTarvikDocument document = ReportWithRows(2);
    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    block.RunningTotals = 1;
    for (int r = 0; r < 2; ++r) block.Table6_1Rows[r].FOT_P = 0;  // calculated: no months yet
    auto* view = Show(document);
    std::vector<RQPageEdit> edits;
    view->SetEditHook([&](RQPageView&, RQPageEdit edit) { edits.push_back(std::move(edit)); });

    ASSERT_TRUE(TypeInto("C1_2", "250"));
    ASSERT_EQ(edits.size(), 1u);
    ASSERT_EQ(edits[0].cells.size(), 1u);
    EXPECT_EQ(edits[0].cells[0].id, "C1_2");
    EXPECT_EQ(edits[0].cells[0].before, "");
    EXPECT_EQ(edits[0].cells[0].after, "250,00");
    EXPECT_EQ(User().Value("FOT_P_2"), "250,00");

    ASSERT_TRUE(ClickLink("#del_row"));
    ASSERT_EQ(view->RowCount(), 1);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_TRUE(edits[1].HasRows());
    EXPECT_TRUE(edits[1].cells.empty());
    ASSERT_TRUE(ClickLink("#add_row"));
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(User().Value("REG_NUM_P_2"), "");

    // Back, step by step, the newest first; nothing put back is heard of.
    ASSERT_TRUE(view->RestoreEdit(edits[2], RQEditSide::Before));
    EXPECT_EQ(view->RowCount(), 1);
    ASSERT_TRUE(view->RestoreEdit(edits[1], RQEditSide::Before));
    EXPECT_EQ(view->RowCount(), 2);
    EXPECT_EQ(User().Value("REG_NUM_P_2"), "200");
    EXPECT_EQ(User().Value("C1_2"), "250,00");
    EXPECT_EQ(User().Value("FOT_P_2"), "250,00");
    ASSERT_TRUE(view->RestoreEdit(edits[0], RQEditSide::Before));
    EXPECT_EQ(User().Value("C1_2"), "");
    EXPECT_EQ(User().Value("FOT_P_2"), "0,00");
    ASSERT_TRUE(view->RestoreEdit(edits[0], RQEditSide::After));
    EXPECT_EQ(User().Value("FOT_P_2"), "250,00");
    EXPECT_EQ(edits.size(), 3u);

    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4Chapter2& kept = saved.GetForm4Struct()->Chapter2;
    ASSERT_EQ(kept.Table6_1Count, 2);
    EXPECT_EQ(kept.Table6_1Rows[1].REG_NUM_P, "200");
    EXPECT_DOUBLE_EQ(kept.Table6_1Rows[1].C1, 250);
}
