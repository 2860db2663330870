// The title page view in the real web view with the real page 0.
#include <gtest/gtest.h>

#include "PageViewFixture.h"
#include "RQCellText.h"
#include "RQForm4Title.h"

namespace {

// Template of a rejected cell's finding; the cell's text goes where %s stands.
const char* const CellMessage = "Ошибка заполнения ячейки. \"%s\" - недопустимое значение.";

std::string CellFinding(const std::string& text) {
    std::string message = CellMessage;
    // Replaces only the first %s: for "12a" the result quotes 12a between the escaped quotes.
    return message.replace(message.find("%s"), 2, text);
}

time_t Date(int day, int month, int year) {
    // The optional from LocalMidnight is dereferenced unchecked, so only dates it accepts may be
    // passed.
    return *RQCellText::LocalMidnight(day, month, year);
}

// Each test builds a new title view and an empty document of its own; tests set fields through
// Title before Load, or cells through SetText after it.
class TitlePageTest : public PageViewTest {
protected:
    void SetUp() override { view = Show<RQForm4Title>(); }

    RQForm4TitleList& Title() { return document.GetForm4Struct()->TitleList; }
    bool Load() { return LoadFresh(view, document); }
    // Reads the cell as the page shows it, not the document's field.
    std::string Value(const std::string& id) { return User().Value(id); }

    RQForm4Title* view = nullptr;
    RQTarvikDocument document;
};

// Zero KPP and NumCorr show as empty cells, numbers are zero-padded to the cell (3 gives "03", 7
// gives "007", 0 gives "000"), LIKV 1 shows as "V", and the date splits over three cells.
TEST_F(TitlePageTest, FillsTheCellsFromTheReport) {
    RQForm4TitleList& t = Title();
    t.REG_NUM = "7701234567";
    t.INN = "7701234567";
    t.KPP = 0;
    t.OKVED = "01.11.1";
    t.QUART_NUM = 3;
    t.YEAR_NUM = 2017;
    t.NAME = "ООО \"Ромашка\"";
    t.CRE_DATE = Date(15, 4, 2017);
    t.NumCorr = 0;
    t.T1R1C2 = 25;
    t.Upoln = 2;
    t.UpolnDoc = "Доверенность";
    t.PageCount = 7;
    t.DopPageCount = 0;
    t.LIKV = 1;
    ASSERT_TRUE(Load());

    const std::pair<const char*, const char*> expected[] = {
        {"REG_NUM", "7701234567"},
        {"INN", "7701234567"},
        {"KPP", ""},
        {"OKVED_1", "01"},
        {"OKVED_2", "11"},
        {"OKVED_3", "1"},
        {"QUART_NUM", "03"},
        {"YEAR_NUM", "2017"},
        {"NAME", "ООО \"Ромашка\""},
        {"CRE_DATE_DAY", "15"},
        {"CRE_DATE_MONTH", "04"},
        {"CRE_DATE_YEAR", "2017"},
        {"NumCorr", ""},
        {"T1R1C2", "25"},
        {"EmployeeType", "2"},
        {"DocumentName", "Доверенность"},
        {"SUM_PageCount", "007"},
        {"DopPageCount", "000"},
        {"LIKV", "V"},
    };
    // The id is streamed so that a failure names its cell.
    for (const auto& [id, value] : expected) EXPECT_EQ(Value(id), value) << id;
    Screenshot("title-filled");
}

// The OKVED text splits on dots into at most three cells: a fourth part is dropped, ".5" stays
// whole in the first cell, and "  12  " comes back as " 12".
TEST_F(TitlePageTest, SplitsTheActivityCodeOverThreeCells) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* okved;
        const char* parts[3];
    } cases[] = {
        {"01.11.1", {"01", "11", "1"}}, {"01.11.1.2", {"01", "11", "1"}}, {".5", {".5", "", ""}},
        {"  12  ", {" 12", "", ""}},    {"01", {"01", "", ""}},           {"", {"", "", ""}},
        {"01.11", {"01", "11", ""}},
    };
    for (const Case& c : cases) {
        Title().OKVED = c.okved;
        // Every case reloads the same page, so each case's cells replace those of the case before.
        ASSERT_TRUE(view->LoadFromDocument(document, false));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Value("OKVED_" + std::to_string(n + 1)), c.parts[n]) << "'" << c.okved << "'";
    }
}

// Typed through the simulated user, so the key handling applies: ten INN digits save with two
// leading zeros, and an empty third OKVED part adds no trailing dot.
TEST_F(TitlePageTest, SavesWhatTheUserTyped) {
    Title().INN = "7701234567";
    ASSERT_TRUE(Load());
    ASSERT_TRUE(TypeInto("INN", "1234567890"));
    ASSERT_TRUE(TypeInto("OKVED_1", "01"));
    ASSERT_TRUE(TypeInto("OKVED_2", "11"));
    ASSERT_TRUE(TypeInto("KPP", "770101001"));
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4TitleList& t = saved.GetForm4Struct()->TitleList;
    EXPECT_EQ(t.INN, "001234567890");
    EXPECT_EQ(t.OKVED, "01.11");
    EXPECT_EQ(t.KPP, 770101001);
    // The working copy follows every cell left, so that a reload keeps it.
    EXPECT_EQ(view->WorkingCopy()->INN, "001234567890");
}

// The name wraps over the lines of its cell, but stays one line of text:
// Enter adds nothing, and a pasted text with line breaks is joined.
TEST_F(TitlePageTest, TheNameHoldsNoLineBreaks) {
    ASSERT_TRUE(Load());
    ASSERT_TRUE(User().Click("NAME"));
    User().Type("OOO");
    // Enter must add nothing, so the value waited for has no break in it.
    User().Key(WXK_RETURN);
    User().Type(" Romashka");
    ASSERT_TRUE(User().WaitForValue("NAME", "OOO Romashka"));
    std::string pasted;
    // insertText acts like a paste holding \n and \r\n; the trailing 1 gives the script a value to
    // return.
    ASSERT_TRUE(view->RunScript(
        "document.execCommand('insertText', false, '\\nand\\r\\n  Sons'); 1", &pasted));
    ASSERT_TRUE(User().LeaveWithTab("NAME"));
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    // Each break, together with the spaces after it, becomes one space.
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.NAME, "OOO Romashka and Sons");
}

// SetText bypasses the keyboard, and every case saves into the same document: an empty INN saves
// as twelve zeros, twelve and thirteen digits stay as given, and an empty middle part leaves
// "01..5".
TEST_F(TitlePageTest, JoinsTheActivityCodeAndPadsTheTaxpayerNumber) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* parts[3];
        const char* okved;
        const char* inn;
        const char* savedInn;
    } cases[] = {
        {{"01", "11", ""}, "01.11", "1234567890", "001234567890"},
        {{"", "", ""}, "", "", "000000000000"},
        {{"01", "", "5"}, "01..5", "123456789012", "123456789012"},
        {{"01", "11", "1"}, "01.11.1", "1234567890123", "1234567890123"},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < 3; ++n) view->SetText("OKVED_" + std::to_string(n + 1), c.parts[n]);
        view->SetText("INN", c.inn);
        ASSERT_TRUE(view->SaveToDocument(document));
        EXPECT_EQ(Title().OKVED, c.okved);
        EXPECT_EQ(Title().INN, c.savedInn);
    }
}

// The parts are joined with commas, empty ones still taking their place: post index, Москва and
// house 5 give "101000,,, Москва,,, 5,,", while OFFICE alone gives " 5".
TEST_F(TitlePageTest, ComposesTheAddressLineFromItsParts) {
    Title().CADDR = "из файла";
    ASSERT_TRUE(Load());
    const char* parts[] = {"POST_INDEX", "ADDRESS_1", "ADDRESS_2", "ADDRESS_3", "ADDRESS_4",
                           "ADDRESS_5",  "HOUSE",     "KORPUS",    "OFFICE"};
    struct Case {
        std::vector<std::pair<const char*, const char*>> filled;
        const char* caddr;
    } cases[] = {
        {{}, "из файла"},  // nothing filled: the loaded line stays
        {{{"OFFICE", "5"}}, " 5"},
        {{{"POST_INDEX", "101000"}, {"ADDRESS_3", "Москва"}, {"HOUSE", "5"}},
         "101000,,, Москва,,, 5,,"},
    };
    for (const Case& c : cases) {
        // All nine parts are cleared first, so a case keeps nothing of the case before.
        for (const char* id : parts) view->SetText(id, "");
        for (const auto& [id, text] : c.filled) view->SetText(id, text);
        ASSERT_TRUE(view->SaveToDocument(document));
        EXPECT_EQ(Title().CADDR, c.caddr);
    }
}

// A double-click toggles the cell between calculated (read-only, white) and entered by hand
// (editable, ffed93).
TEST_F(TitlePageTest, PageCountSwitchesBetweenCalculatedAndEnteredByHand) {
    Title().PageCount = 7;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Value("SUM_PageCount"), "007");

    ASSERT_TRUE(DoubleClick("SUM_PageCount"));
    EXPECT_FALSE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Colour(view, "SUM_PageCount"), "ffed93");
    EXPECT_EQ(Value("SUM_PageCount"), "007");
    ASSERT_TRUE(TypeInto("SUM_PageCount", "15"));
    ASSERT_TRUE(view->SaveToDocument(document));
    EXPECT_EQ(Title().PageCount, 15);
    Screenshot("title-pagecount-by-hand");

    ASSERT_TRUE(DoubleClick("SUM_PageCount"));
    EXPECT_TRUE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Colour(view, "SUM_PageCount"), "ffffff");
    // Back to calculated, the cell still reads the loaded 007, while the count saved below is the
    // calculated 4.
    EXPECT_EQ(Value("SUM_PageCount"), "007");
    ASSERT_TRUE(view->SaveToDocument(document));
    // Calculated, it is the number of pages of the report's print form.
    EXPECT_EQ(Title().PageCount, 4);

    // Rows of table SKE add their landscape pages, 30 rows a page.
    RQForm4& form = *document.GetForm4Struct();
    // 31 rows take two pages at 30 a page, so 4 becomes 6; ShowPageCount writes the count to both
    // the cell and the title list.
    form.SKECount = 31;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    // SKECount is set before AllocTableSKE, and the loop fills that many rows.
    for (int i = 0; i < form.SKECount; ++i) form.SKERows[i].OKVED = "41.20";
    view->ShowPageCount(document);
    EXPECT_EQ(Value("SUM_PageCount"), "006");
    EXPECT_EQ(Title().PageCount, 6);
}

// Three malformed groups give three findings, in this order: the KPP text, a date holding only its
// day, and an OKVED with a second part but no first.
TEST_F(TitlePageTest, ValidationReportsMalformedCellsDatesAndActivityCode) {
    ASSERT_TRUE(Load());
    view->SetText("KPP", "12a");  // as pasted: the key filter is bypassed
    view->SetText("OKVED_2", "11");
    view->SetText("CRE_DATE_DAY", "12");
    EXPECT_FALSE(view->ValidateCells(document));

    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    // Describe prints the findings when the count is off.
    ASSERT_EQ(findings.Size(), 3) << Describe(document);
    struct Expected {
        const char* cell;
        std::string message;
    } expected[] = {
        {"KPP", CellFinding("12a")},
        {"CRE_DATE_DAY", "Ошибка заполнения даты."},
        {"OKVED_1", "Ошибка заполнения поля ОКВЭД."},
    };
    for (int i = 0; i < 3; ++i) {
        const RQErrorCellDescription* f = findings.Get(i);
        EXPECT_EQ(f->TableId, RQErrorCellDescription::ID_TITLE);
        EXPECT_EQ(f->RecordType, RQErrorCellDescription::RECORD_ERROR);
        // Title findings carry row and column 0; the cell id alone locates them.
        EXPECT_EQ(f->Row, 0);
        EXPECT_EQ(f->Column, 0);
        EXPECT_EQ(f->CellId, expected[i].cell);
        EXPECT_EQ(f->Message, expected[i].message);
    }
    // A finding paints its whole group: all three date cells and all three OKVED parts, not only
    // the cell it names.
    for (const char* id : {"KPP", "CRE_DATE_DAY", "CRE_DATE_MONTH", "CRE_DATE_YEAR", "OKVED_1",
                           "OKVED_2", "OKVED_3"})
        EXPECT_EQ(Colour(view, id), "f6c1c1") << id;
    // After validation, NAME, which has no finding, reads ffed93, and QUART_NUM stays white.
    EXPECT_EQ(Colour(view, "NAME"), "ffed93");
    EXPECT_EQ(Colour(view, "QUART_NUM"), "ffffff");
    Screenshot("title-validated");
}

TEST_F(TitlePageTest, ValidationAcceptsWellFormedPages) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        const char* okved[3];
        bool ok;
    } cases[] = {
        {"31", "02", "2010", {"01", "", ""}, true},  // the day is not held against the month
        {"", "", "", {"01", "", "5"}, true},         // the second part may be left out
        {"", "02", "", {"", "", ""}, false},         // part of a date
        {"01", "01", "1900", {"", "", ""}, false},   // year too early
    };
    for (const Case& c : cases) {
        // A fresh document per case, so the findings of one case do not add to the next.
        RQTarvikDocument checked;
        view->SetText("CRE_DATE_DAY", c.day);
        view->SetText("CRE_DATE_MONTH", c.month);
        view->SetText("CRE_DATE_YEAR", c.year);
        for (int n = 0; n < 3; ++n) view->SetText("OKVED_" + std::to_string(n + 1), c.okved[n]);
        EXPECT_EQ(view->ValidateCells(checked), c.ok) << c.day << "." << c.month << "." << c.year;
        // An invalid case must give exactly one finding.
        EXPECT_EQ(checked.GetErrorCells()->Size(), c.ok ? 0 : 1) << Describe(checked);
    }
}

TEST_F(TitlePageTest, RequisiteCellEnteredByHandIsReportedByBothPasses) {
    ASSERT_TRUE(Load());
    // With QUART_NUM switched to entered by hand, its text is checked as a typed cell as well as a
    // requisite, so "1x" gives two findings with the same message.
    ASSERT_TRUE(view->SetCellCalculated("QUART_NUM", false));
    view->SetText("QUART_NUM", "1x");
    EXPECT_FALSE(view->ValidateCells(document));
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    ASSERT_EQ(findings.Size(), 2) << Describe(document);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findings.Get(i)->CellId, "QUART_NUM");
        EXPECT_EQ(findings.Get(i)->Message, CellFinding("1x"));
    }
    EXPECT_EQ(Colour(view, "QUART_NUM"), "f6c1c1");
}

// Only ID_TITLE findings paint: the error turns NAME f6c1c1, the warning leaves INN ffed93, the
// ID_TABLE6 finding named KPP is passed over, and the old f6c1c1 on REG_NUM is reset, so marking
// first clears earlier colours.
TEST_F(TitlePageTest, MarkFindingsPaintsTheErrorsOfTheTitlePageOnly) {
    ASSERT_TRUE(Load());
    view->SetCellColor("REG_NUM", "f6c1c1");  // left from an earlier check
    RQErrorCellDescription finding;
    finding.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_ERROR, 0, 0,
                "NAME", "ошибка");
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_WARNING, 0, 0,
                "INN", "предупреждение");
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE6, RQErrorCellDescription::RECORD_ERROR, 0, 0,
                "KPP", "другая таблица");
    document.AppendErrorCell(&finding);
    view->MarkFindings(document);
    EXPECT_EQ(Colour(view, "NAME"), "f6c1c1");
    EXPECT_EQ(Colour(view, "INN"), "ffed93");
    EXPECT_EQ(Colour(view, "KPP"), "ffed93");
    EXPECT_EQ(Colour(view, "REG_NUM"), "ffed93");
    EXPECT_EQ(Colour(view, "YEAR_NUM"), "ffffff");
}

TEST_F(TitlePageTest, ReloadShowsWhatWasTypedAndLeavesTheDocumentAlone) {
    Title().NAME = "Загруженная";
    ASSERT_TRUE(Load());
    ASSERT_TRUE(TypeInto("NAME", "Typed"));
    // LoadPage rebuilds the page from the view's working copy, which holds the typed NAME; the
    // document keeps the loaded one.
    ASSERT_TRUE(view->LoadPage());
    // WaitReady covers the reload's fill and notices before the cell is read.
    ASSERT_TRUE(WaitReady(view));
    EXPECT_EQ(Value("NAME"), "Typed");
    EXPECT_EQ(Title().NAME, "Загруженная");
}

}  // namespace
