// The generated SKE page in the real web view: rows made from the report,
// edits read back, the key filter and the format check of its cells, and
// texts that hold markup characters.
#include "PageViewFixture.h"
#include "RQTarvikSKEView.h"

namespace {

const char* const kAwkwardCode = "0'1<b>&\"x";

RQTarvikDocument ReportWithSkeRows() {
    RQTarvikDocument document;
    RQForm4& report = *document.GetForm4Struct();
    report.SKECount = 2;
    report.AllocTableSKE();
    report.SKERows[0].OKVED = "01.11";
    report.SKERows[0].RATE_MIS = 1.5;
    report.SKERows[0].C1 = 250.25;
    report.SKERows[1].OKVED = kAwkwardCode;
    report.SKERows[1].ID_RISC = 7;
    return document;
}

}  // namespace

class SkeViewTest : public PageViewTest {
protected:
    RQTarvikSKEView* Build(int count, const RQTarvikDocument& document) {
        auto* view = NewView<RQTarvikSKEView>();
        EXPECT_EQ(view->BuildSKEPage(count, document), 1);
        EXPECT_TRUE(WaitReady(view));
        return view;
    }
};

TEST_F(SkeViewTest, RowsShowTheReportsValuesAndComeBackAsEdited) {
    auto* view = Build(2, ReportWithSkeRows());
    EXPECT_EQ(view->RowCount(), 2);
    EXPECT_EQ(User().Value("OKVED_1"), "01.11");
    EXPECT_EQ(User().Value("ID_RISC_1"), "0");
    EXPECT_EQ(User().Value("FOT_1"), "0,00");
    EXPECT_EQ(User().Value("RATE_MIS_1"), "1,50");
    EXPECT_EQ(User().Value("C1_1"), "250,25");
    EXPECT_EQ(User().Value("OKVED_2"), kAwkwardCode);
    EXPECT_EQ(User().Value("ID_RISC_2"), "7");
    EXPECT_EQ(User().Value("RECKON_2"), "0,00");
    EXPECT_FALSE(HasCell("OKVED_3"));
    EXPECT_EQ(Colour("NC_2"), "ffed93");
    std::string title;
    view->RunScript("document.title", &title);
    EXPECT_EQ(title, "Таблица СКЕ");

    Retype("C2_2", "100,5");
    ASSERT_TRUE(User().LeaveWithTab("C2_2"));
    // An "int" cell refuses a letter.
    const unsigned rejected = view->NoticesHandled().keysRejected;
    Retype("ID_RISC_1", "x4");
    ASSERT_TRUE(User().LeaveWithTab("ID_RISC_1"));
    EXPECT_EQ(User().Value("ID_RISC_1"), "4");
    EXPECT_GT(view->NoticesHandled().keysRejected, rejected);
    // An "string" cell takes anything.
    Retype("OKVED_1", "a1<'");
    ASSERT_TRUE(User().LeaveWithTab("OKVED_1"));
    Screenshot("ske-two-rows");

    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4& report = *saved.GetForm4Struct();
    ASSERT_EQ(report.SKECount, 2);
    EXPECT_EQ(report.SKERows[0].OKVED, "a1<'");
    EXPECT_EQ(report.SKERows[0].ID_RISC, 4);
    EXPECT_DOUBLE_EQ(report.SKERows[0].RATE_MIS, 1.5);
    EXPECT_DOUBLE_EQ(report.SKERows[0].C1, 250.25);
    EXPECT_EQ(report.SKERows[1].OKVED, kAwkwardCode);
    EXPECT_EQ(report.SKERows[1].ID_RISC, 7);
    EXPECT_DOUBLE_EQ(report.SKERows[1].C2, 100.5);
}

TEST_F(SkeViewTest, APastedMalformedNumberIsFoundInItsRowAndColumn) {
    auto* view = Build(2, ReportWithSkeRows());
    ASSERT_TRUE(view->SetText("ID_RISC_2", "1x"));
    RQTarvikDocument document;
    EXPECT_FALSE(view->ValidateCells(document));
    ASSERT_EQ(document.GetErrorCells()->Size(), 1);
    const RQErrorCellDescription& finding = *document.GetErrorCells()->Get(0);
    EXPECT_EQ(finding.TableId, RQErrorCellDescription::ID_TABLE_SKE);
    EXPECT_EQ(finding.Row, 2);
    EXPECT_EQ(finding.Column, 2);
    EXPECT_EQ(finding.CellId, "ID_RISC_2");
    EXPECT_EQ(finding.Message, "Ошибка заполнения ячейки. \"1x\" - недопустимое значение.");
    EXPECT_EQ(Colour("ID_RISC_2"), "f6c1c1");
    EXPECT_EQ(Colour("ID_RISC_1"), "ffed93");
    Screenshot("ske-finding");

    view->MarkFindings(RQTarvikDocument());
    EXPECT_EQ(Colour("ID_RISC_2"), "ffed93");
}

TEST_F(SkeViewTest, RowsBeyondTheReportAreEmptyAndAMissingCellEndsTheRead) {
    auto* view = Build(3, ReportWithSkeRows());
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_TRUE(HasCell("RECKON_3"));
    EXPECT_EQ(User().Value("FOT_3"), "");
    EXPECT_EQ(User().Value("OKVED_3"), "");

    std::string removed;
    view->RunScript("document.getElementById('C3_2').remove(); 'ok'", &removed);
    ASSERT_EQ(removed, "ok");
    // Nothing of a table read short reaches the document.
    RQTarvikDocument saved = ReportWithSkeRows();
    EXPECT_FALSE(view->SaveToDocument(saved));
    const RQForm4& report = *saved.GetForm4Struct();
    ASSERT_EQ(report.SKECount, ReportWithSkeRows().GetForm4Struct()->SKECount);
    EXPECT_EQ(report.SKERows[0].OKVED, "01.11");
}

// A long table: the page holds the rows in view, the others are kept for it
// and answer the view's reads and writes as cells in the page do.
class SkeRowWindowTest : public SkeViewTest {
protected:
    static constexpr int Rows = 1000;

    static RQTarvikDocument LongReport() {
        RQTarvikDocument document;
        RQForm4& report = *document.GetForm4Struct();
        report.SKECount = Rows;
        report.AllocTableSKE();
        for (int r = 0; r < Rows; ++r) {
            report.SKERows[r].OKVED = "01." + std::to_string(r + 1);
            report.SKERows[r].FOT = r + 1;
        }
        return document;
    }

    RQTarvikSKEView* view = nullptr;

    int InputsInPage() {
        std::string count;
        view->RunScript("String(document.getElementsByTagName('input').length)", &count);
        return count.empty() ? -1 : std::stoi(count);
    }
    // Scrolls the page so that the row is at the top and waits until the
    // window has brought it in.
    bool ScrollToRow(int row) {
        std::string done;
        view->RunScript(
            "(function () { var w = window.tarvikRowWindow;"
            " window.scrollTo(0, w.before.getBoundingClientRect().top + window.scrollY + " +
                std::to_string(row - 1) + " * w.rowHeight); return 'ok'; })()",
            &done);
        return done == "ok" && RQGuiHarness::PumpUntil([&] {
                   std::string present;
                   view->RunScript(
                       "document.getElementById('FOT_" + std::to_string(row) + "') ? 'y' : 'n'",
                       &present);
                   return present == "y";
               });
    }
};

TEST_F(SkeRowWindowTest, ThePageHoldsTheRowsInViewAndEveryRowIsReadAndWritten) {
    view = Build(Rows, LongReport());
    EXPECT_EQ(view->RowCount(), Rows);
    EXPECT_GT(InputsInPage(), 15 * 20);
    EXPECT_LT(InputsInPage(), 15 * 120);
    // A row out of the page answers with its values, and takes new ones.
    EXPECT_EQ(User().Value("OKVED_900"), "01.900");
    EXPECT_EQ(User().Value("FOT_900"), "900,00");
    EXPECT_FALSE(HasCell("FOT_1001"));
    ASSERT_TRUE(view->SetText("C1_900", "12,5"));

    // Scrolled to the end, the last rows come in with what they hold, and
    // the first rows leave with what the user typed into them.
    Retype("C2_1", "7,25");
    ASSERT_TRUE(User().LeaveWithTab("C2_1"));
    ASSERT_TRUE(ScrollToRow(995));
    EXPECT_LT(InputsInPage(), 15 * 120);
    EXPECT_EQ(User().Value("FOT_1000"), "1\u202F000,00");
    ASSERT_TRUE(TypeInto("C3_1000", "3"));
    ASSERT_TRUE(ScrollToRow(890));
    EXPECT_EQ(User().Value("C1_900"), "12,5");

    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4& report = *saved.GetForm4Struct();
    ASSERT_EQ(report.SKECount, Rows);
    EXPECT_DOUBLE_EQ(report.SKERows[0].C2, 7.25);
    EXPECT_DOUBLE_EQ(report.SKERows[899].C1, 12.5);
    EXPECT_DOUBLE_EQ(report.SKERows[999].C3, 3);
    EXPECT_DOUBLE_EQ(report.SKERows[499].FOT, 500);
    EXPECT_EQ(report.SKERows[499].OKVED, "01.500");
}

TEST_F(SkeRowWindowTest, AFindingOutOfThePageIsColouredAndShownWhenFocused) {
    view = Build(Rows, LongReport());
    ASSERT_TRUE(view->SetText("ID_RISC_700", "1x"));
    RQTarvikDocument document;
    EXPECT_FALSE(view->ValidateCells(document));
    ASSERT_EQ(document.GetErrorCells()->Size(), 1) << Describe(document);
    EXPECT_EQ(document.GetErrorCells()->Get(0)->CellId, "ID_RISC_700");
    EXPECT_EQ(Colour("ID_RISC_700"), "f6c1c1");
    EXPECT_EQ(Colour("ID_RISC_699"), "ffed93");

    // Going to the finding brings its row in, coloured and told in words.
    view->FocusCell("ID_RISC_700");
    EXPECT_EQ(User().ActiveId(), "ID_RISC_700");
    std::string invalid;
    view->RunScript("document.getElementById('ID_RISC_700').getAttribute('aria-invalid')",
                    &invalid);
    EXPECT_EQ(invalid, "true");
    EXPECT_EQ(Colour("ID_RISC_700"), "f6c1c1");
    Screenshot("ske-window-finding");

    // Tab goes on from the last cell of a row into the next row, also at
    // the edge of the rows in the page.
    ASSERT_TRUE(ScrollToRow(1));
    std::string lastInPage;
    view->RunScript("String(window.tarvikRowWindow.end)", &lastInPage);
    ASSERT_FALSE(lastInPage.empty());
    const std::string edge = std::to_string(std::stoi(lastInPage));
    ASSERT_TRUE(User().Click("RECKON_" + edge));
    ASSERT_TRUE(User().LeaveWithTab("RECKON_" + edge));
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] {
        return User().ActiveId() == "OKVED_" + std::to_string(std::stoi(edge) + 1);
    })) << User().ActiveId();
}
