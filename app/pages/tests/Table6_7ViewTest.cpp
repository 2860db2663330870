// The page view of printed tables 1 and 2 in the real web view with the
// real page 10: filling, payment orders, live totals, checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageViewFixture.h"
#include "RQCellText.h"
#include "RQForm4Table6_7View.h"

namespace {

time_t Date(int day, int month, int year) {
    return *RQCellText::LocalMidnight(day, month, year);
}

struct Order {
    const char* num;
    double sum;
    time_t date;
};

class Table6_7ViewTest : public PageViewTest {
protected:
    void SetUp() override { view = NewView<RQForm4Table6_7View>(); }

    RQForm4Chapter2& Block() { return document.GetForm4Struct()->Chapter2; }
    void SetOrders(const std::vector<Order>& orders) {
        Block().PayOrderCount = static_cast<int>(orders.size());
        ASSERT_TRUE(Block().AllocPayOrder());
        for (std::size_t i = 0; i < orders.size(); ++i) {
            Block().PayOrders[i].NUM = orders[i].num;
            Block().PayOrders[i].SUM = orders[i].sum;
            Block().PayOrders[i].DT = orders[i].date;
        }
    }
    // As the program does after opening a file: totals, then the page.
    bool Load() {
        document.CalculateReport();
        return LoadFresh(view, document);
    }
    std::string Value(const std::string& id) { return User().Value(id); }
    std::string Line(int n) {
        std::string r = std::to_string(n);
        return Value("DT_DAY_" + r) + "." + Value("DT_MONTH_" + r) + "." + Value("DT_YEAR_" + r) +
               " №" + Value("NUM" + r) + " " + Value("PO_SUM" + r);
    }

    RQForm4Table6_7View* view = nullptr;
    RQTarvikDocument document;
};

TEST_F(Table6_7ViewTest, PlacesPaymentOrdersInTheBlockOfTheirMonth) {
    SetOrders({{"1", 100, Date(10, 1, 2017)},
               {"2", 200, Date(20, 1, 2017)},
               {"3", 300, Date(5, 2, 2017)},
               {"4", 400, Date(25, 1, 2017)},
               {"5", 500, Date(28, 1, 2017)},
               {"6", 600, Date(3, 3, 2017)}});
    ASSERT_TRUE(Load());
    const char* expected[] = {
        "10.01.2017 №1 100,00",
        "20.01.2017 №2 200,00",
        "25.01.2017 №4 400,00",
        "05.02.2017 №3 300,00",
        ".. № ",
        ".. № ",
        "03.03.2017 №6 600,00",
        ".. № ",
        ".. № ",
    };
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(Line(n), expected[n - 1]) << "line " << n;
    // The fourth order of January is not shown but counts in the totals.
    EXPECT_EQ(Value("SUM_T7R29C1"), "1\u202f200,00");
    EXPECT_EQ(Value("SUM_T7R30C1"), "300,00");
    EXPECT_EQ(Value("SUMR12C1"), "2\u202f100,00");
    EXPECT_TRUE(view->IsCellReadOnly("SUM_T7R29C1"));
    view->RunScript("document.getElementById('PO_SUM4').scrollIntoView({block: 'center'}); 1",
                    nullptr);
    Screenshot("tables12-payorders");
}

TEST_F(Table6_7ViewTest, AnOrderWithSumZeroLeavesItsLineToTheNext) {
    SetOrders({{"7", 0, Date(10, 4, 2017)}, {"8", 50, Date(11, 4, 2017)}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(Line(1), "11.04.2017 №8 50,00");
    EXPECT_EQ(Line(2), ".. № ");
}

TEST_F(Table6_7ViewTest, OrdersBeyondTheLinesOfTheirMonthStayInTheReport) {
    SetOrders({{"1", 100, Date(10, 1, 2017)},
               {"2", 200, Date(11, 1, 2017)},
               {"3", 300, Date(12, 1, 2017)},
               {"4", 400, Date(13, 1, 2017)},
               {"5", 0, Date(5, 3, 2017)},  // sum 0: the next order takes its line
               {"6", 60, Date(6, 3, 2017)}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(Line(3), "12.01.2017 №3 300,00");
    EXPECT_EQ(Line(4), ".. № ");
    EXPECT_EQ(Line(7), "06.03.2017 №6 60,00");
    EXPECT_EQ(Value("SUM_T7R29C1"), "1\u202f000,00");
    ASSERT_EQ(view->HiddenPayOrders().size(), 2u);
    EXPECT_EQ(view->HiddenPayOrders()[0].NUM, "4");
    EXPECT_EQ(view->HiddenPayOrders()[1].NUM, "5");
    EXPECT_EQ(view->OpeningNotice(),
              "Не все платежные поручения отчета поместились на странице «Таб. 1,2», где для "
              "каждого месяца 3 строки: за январь показаны 3 из 4, за март — 1 из 2. Остальные "
              "поручения сохранены в отчете без изменений: они входят в итог месяца, в "
              "проверку, в сохраняемый файл и в печатную форму.");

    // Read back: the lines, then the hidden orders as they were.
    auto nums = [](const RQForm4Chapter2& block) {
        std::vector<std::string> out;
        for (int i = 0; i < block.PayOrderCount; ++i) out.push_back(block.PayOrders[i].NUM);
        return out;
    };
    const std::vector<std::string> kept = {"1", "2", "3", "6", "4", "5"};
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4Chapter2& read = saved.GetForm4Struct()->Chapter2;
    EXPECT_EQ(nums(read), kept);
    EXPECT_EQ(read.PayOrders[4].SUM, 400);
    EXPECT_EQ(read.PayOrders[4].DT, Date(13, 1, 2017));
    EXPECT_EQ(read.PayOrders[4].Line, 0);
    EXPECT_EQ(read.PayOrders[5].NUM, "5");
    EXPECT_EQ(read.PayOrders[5].DT, Date(5, 3, 2017));

    // The check as the shell runs it keeps them and counts them.
    ASSERT_TRUE(view->ValidateCells(document)) << Describe(document);
    ASSERT_TRUE(view->SaveToDocument(document));
    document.CalculateReport();
    ASSERT_TRUE(view->RefreshTotals(&document));
    EXPECT_EQ(nums(Block()), kept);
    EXPECT_EQ(Block().Table7.T7R29C1, 1000);
    EXPECT_EQ(Value("SUM_T7R29C1"), "1\u202f000,00");

    // A payment-order line left: the month counts the hidden order too.
    ASSERT_TRUE(TypeInto("PO_SUM1", "150"));
    EXPECT_EQ(Value("SUM_T7R29C1"), "1\u202f050,00");
    EXPECT_EQ(nums(*view->WorkingCopy()), kept);

    // Shown again from the document (as after a save): the same January
    // lines; the order with sum 0 now comes after the one that took its
    // line, so it finds a line of its own. From then on the order stays.
    ASSERT_TRUE(view->LoadFromDocument(document, false));
    EXPECT_EQ(Line(3), "12.01.2017 №3 300,00");
    EXPECT_EQ(Line(8), "05.03.2017 №5 ");
    ASSERT_EQ(view->HiddenPayOrders().size(), 1u);
    EXPECT_EQ(view->HiddenPayOrders()[0].NUM, "4");
    const std::vector<std::string> settled = {"1", "2", "3", "6", "5", "4"};
    ASSERT_TRUE(view->ReadPayOrders(Block()));
    EXPECT_EQ(nums(Block()), settled);
    ASSERT_TRUE(view->LoadFromDocument(document, false));
    ASSERT_TRUE(view->ReadPayOrders(Block()));
    EXPECT_EQ(nums(Block()), settled);
}

TEST_F(Table6_7ViewTest, MonthTotalsWithoutPaymentOrdersStayEditable) {
    Block().Table7.T7R30C1 = 500;
    ASSERT_TRUE(Load());
    EXPECT_FALSE(view->IsCellReadOnly("SUM_T7R30C1"));
    EXPECT_EQ(Colour("SUM_T7R30C1"), "ffed93");
    EXPECT_EQ(Value("SUM_T7R30C1"), "500,00");
    EXPECT_TRUE(view->IsCellReadOnly("SUM_T7R29C1"));
    EXPECT_EQ(Value("SUMR12C1"), "500,00");

    // Typed over, the quarter's sum follows at once.
    ASSERT_TRUE(TypeInto("SUM_T7R30C1", "700"));
    EXPECT_EQ(Value("SUMR12C1"), "700,00");
    EXPECT_EQ(Value("SUMR12C3"), "700,00");

    // With payment orders the month totals stay as the markup has them.
    SetOrders({{"1", 10, Date(1, 1, 2017)}});
    ASSERT_TRUE(Load());
    EXPECT_TRUE(view->IsCellReadOnly("SUM_T7R30C1"));
    EXPECT_EQ(Value("SUM_T7R30C1"), "0,00");
    EXPECT_EQ(Value("SUM_T7R29C1"), "10,00");
}

TEST_F(Table6_7ViewTest, AMonthTotalTypedByHandReachesTheCheckAndThePrint) {
    RQForm4Table7& t = Block().Table7;
    t.T7R30C1 = 500;
    t.T7R24C1 = 1000;           // expenses
    t.T7R18C1 = 300;            // the Fund owes: 700 + 1000 - 1400
    t.T7R5C1 = t.T7R6C1 = 500;  // charged: 1400
    t.T7R7C1 = 400;
    document.GetForm4Struct()->TitleList.QUART_NUM = 3;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(TypeInto("SUM_T7R30C1", "700"));

    // The first check as the shell runs it.
    ASSERT_TRUE(view->ValidateCells(document)) << Describe(document);
    ASSERT_TRUE(view->SaveToDocument(document));
    EXPECT_EQ(t.T7R30C1, 700);  // a changed report
    document.CalculateReport();
    ASSERT_TRUE(view->RefreshTotals(&document));
    EXPECT_EQ(t.T7_SUMR12C1, 700);
    EXPECT_EQ(t.T7_SUMR12C3, 700);
    EXPECT_EQ(t.T7_SUMR18C3, 1700);
    document.CheckReportCalculate();
    for (int i = 0; i < document.GetErrorCells()->Size(); ++i) {
        const std::string cell = document.GetErrorCells()->Get(i)->CellId;
        EXPECT_NE(cell, "SUMR8C3") << Describe(document);
        EXPECT_NE(cell, "T7R18C1") << Describe(document);
    }
    EXPECT_EQ(Value("SUMR12C1"), "700,00");
    EXPECT_EQ(Value("SUMR18C3"), "1\u202f700,00");

    // The print source.
    char* html = nullptr;
    int length = 0;
    ASSERT_EQ(document.GetPrintHtml(html, length), 0);
    const std::string text(html, static_cast<std::size_t>(length));
    Form4Document_Delete(html);
    for (const char* field : {"T7R30C1\">700.00<", "T7_SUMR12C1\">700.00<", "T7_SUMR12C3\">700.00<",
                              "T7_SUMR18C3\">1700.00<"})
        EXPECT_NE(text.find(field), std::string::npos) << field;
}

TEST_F(Table6_7ViewTest, ATable1TotalSwitchedBackStaysCalculated) {
    Block().Table6.RATE_MIS = 2;
    Block().Table6.RATE_DEC = 10;
    ASSERT_TRUE(Load());
    EXPECT_EQ(Value("SUM_C6"), "1,80");
    ASSERT_TRUE(DoubleClick("SUM_C6"));
    ASSERT_FALSE(view->IsCellReadOnly("SUM_C6"));
    ASSERT_TRUE(TypeInto("SUM_C6", "99"));
    EXPECT_EQ(view->WorkingCopy()->Table6.T6_SUM_C6, 99);

    ASSERT_TRUE(DoubleClick("SUM_C6"));
    ASSERT_TRUE(view->IsCellReadOnly("SUM_C6"));
    EXPECT_EQ(Value("SUM_C6"), "1,80");
    // Another cell left, of either table: still the calculated value.
    ASSERT_TRUE(TypeInto("T7R1C1", "5"));
    EXPECT_EQ(Value("SUM_C6"), "1,80");
    ASSERT_TRUE(TypeInto("C1", "5"));
    EXPECT_EQ(Value("SUM_C6"), "1,80");
    EXPECT_DOUBLE_EQ(view->WorkingCopy()->Table6.T6_SUM_C6, 1.8);

    // And so does the report after a check.
    ASSERT_TRUE(view->ValidateCells(document)) << Describe(document);
    ASSERT_TRUE(view->SaveToDocument(document));
    document.CalculateReport();
    ASSERT_TRUE(view->RefreshTotals(&document));
    EXPECT_DOUBLE_EQ(Block().Table6.T6_SUM_C6, 1.8);
    EXPECT_EQ(Value("SUM_C6"), "1,80");
}

TEST_F(Table6_7ViewTest, LeavingACellOfTable1RecalculatesItsTotals) {
    Block().Table6.NC2 = 20.5;
    ASSERT_TRUE(Load());
    EXPECT_EQ(Value("SUM_R1C5"), "20,50");
    ASSERT_TRUE(TypeInto("C2", "100"));
    EXPECT_EQ(Value("SUM_R1C5"), "120,50");
    EXPECT_EQ(view->WorkingCopy()->Table6.C2, 100);
    // The document is not touched by the live totals.
    EXPECT_EQ(Block().Table6.C2, 0);

    ASSERT_TRUE(TypeInto("RATE_MIS", "2,5"));
    ASSERT_TRUE(TypeInto("RATE_DEC", "10"));
    EXPECT_EQ(Value("SUM_C6"), "2,25");
    Screenshot("tables12-live-totals");
}

TEST_F(Table6_7ViewTest, CellsWhoseLeavingRecalculatesNothing) {
    Block().Table7.T7R42C1 = 1;
    ASSERT_TRUE(Load());
    ASSERT_EQ(Value("SUMR18C3"), "1,00");
    ASSERT_EQ(Value("SUM_T7R29C1"), "0,00");

    // Changed on the page without the cell being left.
    view->SetText("PO_SUM3", "70");
    view->SetText("T7R42C1", "9");

    // Line 1.1 of table 2 is part of line 8, and goes into it at once;
    // line 18 follows the page as it stands (line 14.1 and the order of
    // line 3). The page is kept in the working copy (a reload shows it
    // again).
    ASSERT_TRUE(TypeInto("T7R41C1", "5"));
    EXPECT_EQ(view->WorkingCopy()->Table7.T7R42C1, 9);
    EXPECT_EQ(view->WorkingCopy()->Table7.T7R41C1, 5);
    EXPECT_EQ(Value("SUMR8C3"), "5,00");
    EXPECT_EQ(Value("SUMR18C3"), "79,00");

    // A payment-order number: kept, nothing changes.
    ASSERT_TRUE(TypeInto("NUM3", "12"));
    EXPECT_EQ(Value("SUMR18C3"), "79,00");
    EXPECT_EQ(Value("SUM_T7R29C1"), "70,00");
    ASSERT_EQ(view->WorkingCopy()->PayOrderCount, 1);
    EXPECT_EQ(view->WorkingCopy()->PayOrders[0].NUM, "12");

    // A payment-order sum: all nine lines are read and the months follow.
    ASSERT_TRUE(TypeInto("PO_SUM1", "30"));
    EXPECT_EQ(Value("SUM_T7R29C1"), "100,00");
    EXPECT_EQ(view->WorkingCopy()->PayOrderCount, 2);
}

TEST_F(Table6_7ViewTest, TabOutOfTheLastCellRecalculatesTable2) {
    ASSERT_TRUE(Load());
    view->SetText("T7R42C1", "4");  // changed without being left
    ASSERT_TRUE(TypeInto("T7R35C1", "33"));
    EXPECT_EQ(view->WorkingCopy()->Table7.T7R35C1, 33);
    EXPECT_EQ(Value("SUMR18C3"), "4,00");
}

TEST_F(Table6_7ViewTest, DoubleClickOnAHandEnteredTotalShowsItRecalculated) {
    RQForm4Table7& t = Block().Table7;
    t.T7R3C1 = 10;
    t.T7R5C1 = 1;
    t.T7R6C1 = 2;
    t.T7R7C1 = 3;
    ASSERT_TRUE(Load());
    EXPECT_EQ(Value("SUMR2C3"), "16,00");

    ASSERT_TRUE(DoubleClick("SUMR2C3"));
    EXPECT_FALSE(view->IsCellReadOnly("SUMR2C3"));
    EXPECT_EQ(Colour("SUMR2C3"), "ffed93");
    ASSERT_TRUE(TypeInto("SUMR2C3", "999"));
    EXPECT_EQ(Value("SUMR8C3"), "999,00");
    // Another cell left keeps the total typed by hand.
    ASSERT_TRUE(TypeInto("T7R5C1", "5"));
    EXPECT_EQ(Value("SUMR2C3"), "999,00");
    EXPECT_EQ(Value("SUMR2C1"), "10,00");
    EXPECT_EQ(Value("SUMR8C3"), "999,00");
    Screenshot("tables12-total-by-hand");

    view->SetText("T7R3C1", "20");  // changed without being left
    ASSERT_TRUE(DoubleClick("SUMR2C3"));
    EXPECT_TRUE(view->IsCellReadOnly("SUMR2C3"));
    EXPECT_EQ(Colour("SUMR2C3"), "ffffff");
    EXPECT_EQ(Value("SUMR2C3"), "30,00");
    EXPECT_EQ(Value("SUMR8C3"), "30,00");
}

TEST_F(Table6_7ViewTest, ValidationOfCellFormats) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* id;
        const char* text;
        int table, row, column;
    } cases[] = {
        {"C1", "12,5", 0, 0, 0},     {"C1", "12.5.1", 2, 3, 3}, {"RATE_DEC", "-", 2, 0, 7},
        {"T7R19C1", "1,", 3, 12, 3}, {"NUM1", "№ 5", 0, 0, 0},  // text: never malformed
    };
    for (const Case& c : cases) {
        RQTarvikDocument checked;
        view->SetText(c.id, c.text);
        bool ok = view->ValidateCells(checked);
        view->SetText(c.id, "");
        EXPECT_EQ(ok, c.table == 0) << c.id << " " << c.text;
        if (c.table == 0) {
            EXPECT_EQ(checked.GetErrorCells()->Size(), 0) << Describe(checked);
            continue;
        }
        ASSERT_EQ(checked.GetErrorCells()->Size(), 1) << Describe(checked);
        const RQErrorCellDescription* f = checked.GetErrorCells()->Get(0);
        EXPECT_EQ(f->TableId, c.table);
        EXPECT_EQ(f->Row, c.row);
        EXPECT_EQ(f->Column, c.column);
        EXPECT_EQ(f->CellId, c.id);
        EXPECT_EQ(f->Message, std::string("Ошибка заполнения ячейки. \"") + c.text +
                                  "\" - недопустимое значение.");
    }
}

TEST_F(Table6_7ViewTest, ValidationOfDatesAndMonthWarnings) {
    ASSERT_TRUE(Load());
    auto setLine = [this](int n, const char* d, const char* m, const char* y) {
        std::string r = std::to_string(n);
        view->SetText("DT_DAY_" + r, d);
        view->SetText("DT_MONTH_" + r, m);
        view->SetText("DT_YEAR_" + r, y);
    };
    setLine(2, "15", "05", "2017");  // second month in the first block
    setLine(8, "15", "04", "2017");  // first month in the third block
    setLine(5, "15", "05", "2017");  // in its own block
    setLine(6, "31", "02", "2017");  // no month-length test
    EXPECT_TRUE(view->ValidateCells(document)) << Describe(document);
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    ASSERT_EQ(findings.Size(), 2) << Describe(document);
    const char* expected[][2] = {
        {"DT_DAY_2",
         "Платежное поручение за 2-й месяц стоит в списке поручений за 1-й месяц (строка 16)"},
        {"DT_DAY_8",
         "Платежное поручение за 1-й месяц стоит в списке поручений за 3-й месяц (строка 16)"},
    };
    for (int i = 0; i < 2; ++i) {
        const RQErrorCellDescription* f = findings.Get(i);
        EXPECT_EQ(f->RecordType, RQErrorCellDescription::RECORD_WARNING);
        EXPECT_EQ(f->TableId, RQErrorCellDescription::ID_TABLE7);
        EXPECT_EQ(f->Row, 16);
        EXPECT_EQ(f->Column, 3);  // the printed column «Сумма»
        EXPECT_EQ(f->CellId, expected[i][0]);
        EXPECT_EQ(f->Message, expected[i][1]);
    }

    RQTarvikDocument checked;
    setLine(3, "", "13", "2017");
    view->SetText("INC_DATE_YEAR", "2017");
    EXPECT_FALSE(view->ValidateCells(checked));
    ASSERT_EQ(checked.GetErrorCells()->Size(), 4) << Describe(checked);
    const RQErrorCellDescription* inc = checked.GetErrorCells()->Get(0);
    EXPECT_EQ(inc->CellId, "INC_DATE_DAY");
    EXPECT_EQ(inc->CellId2, "INC_DATE_MONTH");
    EXPECT_EQ(inc->CellId3, "INC_DATE_YEAR");
    EXPECT_EQ(inc->Column, 8);
    EXPECT_EQ(inc->Message, "Ошибка заполнения даты.");
    const RQErrorCellDescription* line = checked.GetErrorCells()->Get(2);
    EXPECT_EQ(line->CellId, "DT_DAY_3");
    EXPECT_EQ(line->CellId3, "DT_YEAR_3");
    EXPECT_EQ(line->Row, 16);
    EXPECT_EQ(line->RecordType, RQErrorCellDescription::RECORD_ERROR);
    for (const char* id : {"INC_DATE_DAY", "INC_DATE_YEAR", "DT_DAY_3", "DT_MONTH_3"})
        EXPECT_EQ(Colour(id), "f6c1c1") << id;
    EXPECT_EQ(Colour("DT_DAY_2"), "ffed93");
    Screenshot("tables12-validated");
}

// One pass finds them all, in the order of the page's checks: the cells,
// the date of table 1, the dates of the payment orders, the totals entered
// by hand.
TEST_F(Table6_7ViewTest, OnePassFindsCellsDatesAndTotalsInOrder) {
    ASSERT_TRUE(Load());
    ASSERT_TRUE(view->SetCellCalculated("SUMR12C1", false));  // taken over by hand
    view->SetText("SUMR12C1", "7.7.7");
    view->SetText("DT_DAY_4", "40");
    view->SetText("DT_MONTH_4", "05");
    view->SetText("DT_YEAR_4", "2017");
    view->SetText("INC_DATE_MONTH", "03");
    view->SetText("C2", "1.1.1");
    EXPECT_FALSE(view->ValidateCells(document));
    const RQErrorCellDescription::FORM4_TABLE_ID table1 = RQErrorCellDescription::ID_TABLE6,
                                                 table2 = RQErrorCellDescription::ID_TABLE7;
    struct Expected {
        const char* cell;
        RQErrorCellDescription::FORM4_TABLE_ID table;
        const char* message;
    } expected[] = {
        {"C2", table1, "Ошибка заполнения ячейки. \"1.1.1\" - недопустимое значение."},
        {"INC_DATE_DAY", table1, "Ошибка заполнения даты."},
        {"DT_DAY_4", table2, "Ошибка заполнения даты."},
        {"SUMR12C1", table2, "Ошибка заполнения ячейки. \"7.7.7\" - недопустимое значение."},
    };
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    ASSERT_EQ(findings.Size(), int(std::size(expected))) << Describe(document);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RQErrorCellDescription* f = findings.Get(int(i));
        EXPECT_EQ(f->CellId, expected[i].cell);
        EXPECT_EQ(f->TableId, expected[i].table) << expected[i].cell;
        EXPECT_EQ(f->RecordType, RQErrorCellDescription::RECORD_ERROR) << expected[i].cell;
        EXPECT_EQ(f->Message, expected[i].message);
    }
    for (const char* id : {"C2", "INC_DATE_DAY", "INC_DATE_MONTH", "INC_DATE_YEAR", "DT_DAY_4",
                           "DT_MONTH_4", "DT_YEAR_4", "SUMR12C1"})
        EXPECT_EQ(Colour(id), "f6c1c1") << id;
    for (const char* id : {"C1", "DT_DAY_1", "DT_YEAR_9"}) EXPECT_EQ(Colour(id), "ffed93") << id;
}

TEST_F(Table6_7ViewTest, AMalformedTotalEnteredByHand) {
    ASSERT_TRUE(Load());
    ASSERT_TRUE(DoubleClick("SUMR11C3"));
    view->SetText("SUMR11C3", "abc");
    ASSERT_TRUE(view->RefreshTotals(nullptr));  // reads 0, no harm
    EXPECT_EQ(view->WorkingCopy()->Table7.T7_SUMR11C3, 0);
    EXPECT_FALSE(view->ValidateCells(document));
    ASSERT_EQ(document.GetErrorCells()->Size(), 1) << Describe(document);
    const RQErrorCellDescription* f = document.GetErrorCells()->Get(0);
    EXPECT_EQ(f->CellId, "SUMR11C3");
    EXPECT_EQ(f->Row, 15);
    EXPECT_EQ(f->Column, 3);
    EXPECT_EQ(Colour("SUMR11C3"), "f6c1c1");

    ASSERT_TRUE(DoubleClick("SUM_R1C3"));  // shown but never checked
    view->ResetPage();
    EXPECT_TRUE(view->IsCellReadOnly("SUMR11C3"));
    EXPECT_TRUE(view->IsCellReadOnly("SUM_R1C3"));
    EXPECT_EQ(Value("SUMR11C3"), "abc");  // until the totals are shown again
    ASSERT_TRUE(view->RefreshTotals(nullptr));
    EXPECT_EQ(Value("SUMR11C3"), "0,00");
}

TEST_F(Table6_7ViewTest, SavesThePageAndRunsACheckAsTheShellDoes) {
    RQForm4Chapter2& b = Block();
    b.IS_INV = 1;
    b.Table6.C1 = 12.5;
    b.Table6.RATE_DEC = 5;
    b.Table6.INC_DATE = Date(1, 2, 2017);
    b.Table7.T7R41C1 = 3;
    SetOrders({{"11", 10, Date(10, 1, 2017)}, {"12", 20, Date(10, 3, 2017)}});
    ASSERT_TRUE(Load());
    ASSERT_TRUE(DoubleClick("SUMR2C3"));
    ASSERT_TRUE(TypeInto("SUMR2C3", "77"));
    ASSERT_TRUE(TypeInto("T7R1C1", "5"));

    // The check: cells, page into the document, totals, totals shown.
    ASSERT_TRUE(view->ValidateCells(document)) << Describe(document);
    ASSERT_TRUE(view->SaveToDocument(document));
    document.CalculateReport();
    ASSERT_TRUE(view->RefreshTotals(&document));

    EXPECT_EQ(b.IS_INV, 1);
    EXPECT_EQ(b.Table6.C1, 12.5);
    EXPECT_EQ(b.Table6.RATE_DEC, 5);
    EXPECT_EQ(b.Table6.INC_DATE, Date(1, 2, 2017));
    EXPECT_EQ(b.Table7.T7R41C1, 3);
    EXPECT_EQ(b.Table7.T7R1C1, 5);
    ASSERT_EQ(b.PayOrderCount, 2);
    EXPECT_EQ(b.PayOrders[0].NUM, "11");
    EXPECT_EQ(b.PayOrders[0].Line, 1);
    EXPECT_EQ(b.PayOrders[1].NUM, "12");
    EXPECT_EQ(b.PayOrders[1].SUM, 20);
    EXPECT_EQ(b.PayOrders[1].Line, 7);
    EXPECT_EQ(b.PayOrders[1].SumCellId, "PO_SUM7");
    // The total typed by hand reached the document, what follows from it too.
    EXPECT_EQ(b.Table7.T7_SUMR2C3, 77);
    // Line 8 = 1 + 1.1 + 2 + ... + 7.
    EXPECT_EQ(b.Table7.T7_SUMR8C3, 85);
    EXPECT_EQ(Value("SUMR8C3"), "85,00");
    EXPECT_EQ(Value("SUMR12C1"), "30,00");
}

TEST_F(Table6_7ViewTest, ReloadShowsTheWorkingCopyAndLeavesTheDocumentAlone) {
    Block().Table6.C1 = 1;
    Block().Table7.T7R41C1 = 2;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(TypeInto("C1", "50"));       // read by the live totals
    ASSERT_TRUE(TypeInto("T7R41C1", "60"));  // kept, and in line 8
    ASSERT_TRUE(view->LoadPage());
    ASSERT_TRUE(WaitReady(view));
    EXPECT_EQ(Value("C1"), "50,00");
    EXPECT_EQ(Value("SUM_R1C4"), "50,00");
    EXPECT_EQ(Value("T7R41C1"), "60,00");
    EXPECT_EQ(Block().Table6.C1, 1);
    EXPECT_EQ(Block().Table7.T7R41C1, 2);
}

TEST_F(Table6_7ViewTest, MarkFindingsPaintsTheErrorsOfBothTables) {
    ASSERT_TRUE(Load());
    view->SetCellColor("C3", "f6c1c1");  // left from an earlier check
    RQErrorCellDescription finding;
    finding.Set(RQErrorCellDescription::ID_TABLE6, RQErrorCellDescription::RECORD_ERROR, 3, 3, "C1",
                "ошибка");
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE7, RQErrorCellDescription::RECORD_ERROR, 12, 1,
                "DT_DAY_1", "ошибка");
    finding.CellId2 = "DT_MONTH_1";
    finding.CellId3 = "DT_YEAR_1";
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE7, RQErrorCellDescription::RECORD_WARNING, 12, 1,
                "PO_SUM1", "предупреждение");
    document.AppendErrorCell(&finding);
    view->MarkFindings(document);
    for (const char* id : {"C1", "DT_DAY_1", "DT_MONTH_1", "DT_YEAR_1"})
        EXPECT_EQ(Colour(id), "f6c1c1") << id;
    EXPECT_EQ(Colour("C3"), "ffed93");
    EXPECT_EQ(Colour("PO_SUM1"), "ffed93");
    EXPECT_EQ(Colour("SUMR8C3"), "ffffff");
}

}  // namespace

namespace {

// A page that lacks most cells: nothing fails loudly, every pass goes on.
TEST_F(Table6_7ViewTest, APageWithoutMostCellsIsHandledSilently) {
    Block().Table6.C1 = 5;
    SetOrders({{"1", 10, Date(10, 1, 2017)}, {"2", 20, Date(11, 1, 2017)}});
    document.CalculateReport();
    ASSERT_TRUE(view->ResetDocument());
    ASSERT_TRUE(view->WriteHtml(
        "<html><body><input id=\"C1\" class=\"userInputCells\">"
        "<input id=\"PO_SUM2\" class=\"userInputCells\"><input id=\"NUM2\"></body></html>"));
    ASSERT_TRUE(view->LoadFromDocument(document, false));
    // Line 1 has no sum cell and counts as taken; line 3 neither, so the
    // second order is not shown.
    EXPECT_EQ(Value("PO_SUM2"), "10,00");
    EXPECT_EQ(Value("NUM2"), "1");
    EXPECT_EQ(Value("C1"), "5,00");

    RQTarvikDocument checked;
    EXPECT_FALSE(view->ValidateCells(checked));  // missing date cells fail
    EXPECT_EQ(checked.GetErrorCells()->Size(), 10) << Describe(checked);
    view->MarkFindings(checked);
    view->ResetPage();
    EXPECT_TRUE(view->RefreshTotals(nullptr));
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table6.C1, 5);
    // A line whose cells are missing does not count as empty, so every
    // line is read; only line 2 has something to read. The order that
    // found no line follows, as it was.
    const RQForm4Chapter2& read = saved.GetForm4Struct()->Chapter2;
    ASSERT_EQ(read.PayOrderCount, 10);
    EXPECT_EQ(read.PayOrders[1].SUM, 10);
    EXPECT_EQ(read.PayOrders[1].NUM, "1");
    EXPECT_EQ(read.PayOrders[0].SUM, 0);
    EXPECT_EQ(read.PayOrders[9].NUM, "2");
    EXPECT_EQ(read.PayOrders[9].SUM, 20);
    // The document the view was loaded from is untouched.
    EXPECT_EQ(Block().PayOrderCount, 2);
}

}  // namespace
