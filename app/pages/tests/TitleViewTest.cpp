// The title page view in the real web view with the real page 0.
#include <gtest/gtest.h>

#include "PageViewFixture.h"
#include "RQCellText.h"
#include "RQForm4Title.h"

namespace {

// Template of a rejected cell's finding; the cell's text replaces %s.
const char* const CellMessage = "Ошибка заполнения ячейки. \"%s\" - недопустимое значение.";

std::string CellFinding(const std::string& text) {
    std::string message = CellMessage;
    // Fills in the first %s only: "1x" yields the message quoting 1x.
    return message.replace(message.find("%s"), 2, text);
}

time_t Date(int day, int month, int year) {
    // Dereferences LocalMidnight's result unchecked, so the day, month and year must form a date
    // it accepts.
    return *RQCellText::LocalMidnight(day, month, year);
}

// A new title view per test, with an empty document of its own; fields are set through Title
// before Load, and cells through SetText after it.
class TitleViewTest : public PageViewTest {
protected:
    // NewView places the view in the shared frame and deletes the previous test's view.
    void SetUp() override { view = NewView<RQForm4Title>(); }

    RQForm4TitleList& Title() { return document.GetForm4Struct()->TitleList; }
    bool Load() { return LoadFresh(view, document); }
    // The cell's text as the page shows it, read through the simulated user rather than from the
    // document.
    std::string Value(const std::string& id) { return User().Value(id); }

    RQForm4Title* view = nullptr;
    RQTarvikDocument document;
};

// Zero KPP and NumCorr show as empty cells, numbers are zero-padded to the cell (3 gives "03", 7
// gives "007", 0 gives "000"), LIKV 1 shows as "V", and CRE_DATE splits into day, month and year.
TEST_F(TitleViewTest, FillsTheCellsFromTheReport) {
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

// Each field the page shows holds a value of its own, so that a field
// written into another's cell, or not read back, shows in the report that
// comes back from the page.
TEST_F(TitleViewTest, EveryFieldComesBackFromThePageAsItWentIn) {
    // Each text and number field below gets a distinct value; PageCount and CADDR are left out,
    // because the page derives them on saving.
    RQForm4TitleList& t = Title();
    t.REG_NUM = "7701234567";
    t.KPS_NUM = "12345";
    t.INN = "770123456789";
    t.KPP = 770101001;
    t.OGRN = "1027700000001";
    t.OKVED = "01.11.1";
    t.QUART_NUM = 2;
    t.YEAR_NUM = 2019;
    t.NAME = "ООО «Ромашка»";
    t.CRE_DATE = Date(15, 4, 2017);
    t.CEO = "Иванов И. И.";
    t.CFO = "Петров П. П.";
    t.AUTHOR = "Сидоров С. С.";
    t.PHONE = "+7 495 123-45-67";
    t.NumCorr = 5;
    t.NumDot = 4;
    t.T1R1C2 = 25;
    t.T1R4C2 = 6;
    t.T1R6C2 = 7;
    t.BO_IF = 1;
    t.POST_INDEX = "143050";
    t.ADDRESS_1 = "Московская обл.";
    t.ADDRESS_2 = "Одинцовский р-н";
    t.ADDRESS_3 = "г. Одинцово";
    t.ADDRESS_4 = "д. Малые Вязёмы";
    t.ADDRESS_5 = "ул. Садовая";
    t.HOUSE = "12";
    t.KORPUS = "3";
    t.OFFICE = "45";
    t.DopPageCount = 8;
    t.Upoln = 3;
    t.UpolnDoc = "Доверенность № 9";
    ASSERT_TRUE(Load());

    RQTarvikDocument saved;
    // Saved into a separate document, so nothing read back can come from the one loaded.
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4TitleList& back = saved.GetForm4Struct()->TitleList;
    const std::pair<std::string, std::string> texts[] = {
        {back.REG_NUM, t.REG_NUM},
        {back.KPS_NUM, t.KPS_NUM},
        {back.INN, t.INN},
        {back.OGRN, t.OGRN},
        {back.OKVED, t.OKVED},
        {back.NAME, t.NAME},
        {back.CEO, t.CEO},
        {back.CFO, t.CFO},
        {back.AUTHOR, t.AUTHOR},
        {back.PHONE, t.PHONE},
        {back.POST_INDEX, t.POST_INDEX},
        {back.ADDRESS_1, t.ADDRESS_1},
        {back.ADDRESS_2, t.ADDRESS_2},
        {back.ADDRESS_3, t.ADDRESS_3},
        {back.ADDRESS_4, t.ADDRESS_4},
        {back.ADDRESS_5, t.ADDRESS_5},
        {back.HOUSE, t.HOUSE},
        {back.KORPUS, t.KORPUS},
        {back.OFFICE, t.OFFICE},
        {back.UpolnDoc, t.UpolnDoc},
    };
    // Compared pair by pair; since the values differ, a failing pair shows which field went
    // astray.
    for (const auto& [read, written] : texts) EXPECT_EQ(read, written);
    const std::pair<int, int> numbers[] = {
        {back.KPP, t.KPP},           {back.QUART_NUM, t.QUART_NUM},
        {back.YEAR_NUM, t.YEAR_NUM}, {back.NumCorr, t.NumCorr},
        {back.NumDot, t.NumDot},     {back.T1R1C2, t.T1R1C2},
        {back.T1R4C2, t.T1R4C2},     {back.T1R6C2, t.T1R6C2},
        {back.BO_IF, t.BO_IF},       {back.DopPageCount, t.DopPageCount},
        {back.Upoln, t.Upoln},
    };
    for (const auto& [read, written] : numbers) EXPECT_EQ(read, written);
    // CRE_DATE was made at local midnight, so the three date cells must give back that same
    // instant.
    EXPECT_EQ(back.CRE_DATE, t.CRE_DATE);
    // The calculated page count is the print form's; the address line is
    // composed from its parts.
    EXPECT_EQ(back.PageCount, saved.PrintPageCount());
    // With every part filled, the parts are joined by a comma and a space.
    EXPECT_EQ(back.CADDR,
              "143050, Московская обл., Одинцовский р-н, г. Одинцово, д. Малые Вязёмы, ул. "
              "Садовая, 12, 3, 45");
}

// The OKVED text splits on dots into at most three cells: a fourth part is dropped, ".5" stays
// whole in the first cell, and "  12  " comes back as " 12".
TEST_F(TitleViewTest, SplitsTheActivityCodeOverThreeCells) {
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
TEST_F(TitleViewTest, SavesWhatTheUserTyped) {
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

// The ИНН and the КПП as the form writes them: an organisation's ten
// digits (the report keeps two zeros before them), the nine characters of
// the КПП with a leading zero; a КПП with letters is kept as typed and told
// of by the control, never cut.
TEST_F(TitleViewTest, ShowsTheInnAndKppAsTheFormWritesThem) {
    // Twelve characters with two leading zeros show as the ten after them, and KPP 10501001 shows
    // padded to nine, "010501001"; once saved, both return as they were loaded.
    Title().INN = "000105012349";
    Title().KPP = 10501001;
    ASSERT_TRUE(Load());
    EXPECT_EQ(Value("INN"), "0105012349");
    EXPECT_EQ(Value("KPP"), "010501001");
    RQTarvikDocument saved;
    ASSERT_TRUE(view->SaveToDocument(saved));
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.INN, "000105012349");
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.KPP, 10501001);

    // Typed, it is told at once in the cell: in error, with the finding's
    // words for a screen reader; nine digits typed over it clear the mark.
    auto mark = [&] {
        std::string text;
        // Joins aria-invalid and aria-description with "|"; a missing attribute reads as empty, so
        // an unmarked cell gives "|".
        view->RunScript(
            "var e = document.getElementById('KPP'); (e.getAttribute('aria-invalid') || '') + "
            "'|' + (e.getAttribute('aria-description') || '')",
            &text);
        return text;
    };
    ASSERT_TRUE(TypeInto("KPP", "77010100"));
    // rfind at 0 requires the mark to start with this text; more may follow it.
    EXPECT_EQ(mark().rfind("true|Поле «КПП» должно содержать 9 знаков: указано «77010100»", 0), 0u)
        << mark();
    ASSERT_TRUE(TypeInto("KPP", "770101001"));
    // Nine digits clear both attributes.
    EXPECT_EQ(mark(), "|");
    ASSERT_TRUE(TypeInto("KPP", "7701AB001"));
    // Here the words may stand anywhere in the mark.
    EXPECT_NE(mark().find("true|КПП «7701AB001» содержит не только цифры"), std::string::npos)
        << mark();
    ASSERT_TRUE(view->SaveToDocument(saved));
    const RQForm4TitleList& t = saved.GetForm4Struct()->TitleList;
    // A KPP with letters saves as 0, and the typed text is kept in KPP_TEXT.
    EXPECT_EQ(t.KPP, 0);
    EXPECT_EQ(t.KPP_TEXT, "7701AB001");
    // ValidateCells accepts the lettered KPP; the finding that quotes it comes from
    // CheckTitleList, whose ok flag goes unchecked here.
    EXPECT_TRUE(view->ValidateCells(saved)) << Describe(saved);
    bool ok = true;
    saved.CheckTitleList(ok);
    bool told = false;
    // Looks among all findings for one on KPP that quotes the typed text.
    for (int i = 0; i < saved.GetErrorCells()->Size(); ++i)
        told |= saved.GetErrorCells()->Get(i)->CellId == "KPP" &&
                saved.GetErrorCells()->Get(i)->Message.find("«7701AB001»") != std::string::npos;
    EXPECT_TRUE(told) << Describe(saved);

    // Saved to a file and opened again, the page shows what was typed.
    const std::string path = ::testing::TempDir() + "/title-inn-kpp.xml";
    // SaveXML and LoadXML return 0 on success; the reopened page shows 7701AB001 only if KPP_TEXT
    // went through the file.
    ASSERT_EQ(saved.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    RQTarvikDocument reopened;
    ASSERT_EQ(reopened.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    ASSERT_TRUE(view->LoadFromDocument(reopened, false));
    EXPECT_EQ(Value("INN"), "0105012349");
    EXPECT_EQ(Value("KPP"), "7701AB001");
    Screenshot("title-inn-kpp");
}

// A report read with what its fields cannot hold is told of as it opens.
TEST_F(TitleViewTest, OpeningTellsOfWhatTheFieldsCannotHold) {
    // A KPP with letters and a RATE_INC with a fraction, read from memory through the overload
    // that takes the text's length.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><F4REPORT><TITLE INN=\"7701234560\" "
        "KPP=\"7701AB001\" QUART_NUM=\"03\" YEAR_NUM=\"2017\"/>"
        "<F4INFO RATE_MIS=\"0.2\" RATE_INC=\"639.85\"/></F4REPORT>";
    ASSERT_EQ(document.LoadXML(RQTarvikDocument::XML_EXCHANGE, text.c_str(), int(text.size())), 0);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Value("KPP"), "7701AB001");
    const std::string notice = view->OpeningNotice();
    EXPECT_NE(notice.find("КПП «7701AB001»"), std::string::npos) << notice;
    // For the rate, the notice quotes the text read and the whole number the calculations take:
    // 639 for 639.85.
    EXPECT_NE(notice.find("«639.85»"), std::string::npos) << notice;
    EXPECT_NE(notice.find("в расчетах взято 639"), std::string::npos) << notice;

    // Clearing KPP_TEXT, setting a numeric KPP and emptying ReadFaults removes every cause, so the
    // reload's notice comes back empty: the notice follows the latest load.
    Title().KPP_TEXT.clear();
    Title().KPP = 770101001;
    document.GetForm4Struct()->ReadFaults.clear();
    ASSERT_TRUE(view->LoadFromDocument(document, false));
    EXPECT_EQ(view->OpeningNotice(), "");
}

// The name wraps over the lines of its cell, but stays one line of text:
// Enter adds nothing, and a pasted text with line breaks is joined.
TEST_F(TitleViewTest, TheNameHoldsNoLineBreaks) {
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

// SetText bypasses the keyboard, and every case saves into the same document: an empty INN stays
// empty, ten characters gain two zeros, twelve and thirteen stay as given, and an empty middle
// part leaves "01..5".
TEST_F(TitleViewTest, JoinsTheActivityCodeAndPadsTheTaxpayerNumber) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* parts[3];
        const char* okved;
        const char* inn;
        const char* savedInn;
    } cases[] = {
        {{"01", "11", ""}, "01.11", "1234567890", "001234567890"},
        {{"", "", ""}, "", "", ""},
        // Only an organisation's ten characters get the two zeros: a
        // shorter number stays short, and wrong.
        {{"", "", ""}, "", "012345678", "012345678"},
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
TEST_F(TitleViewTest, ComposesTheAddressLineFromItsParts) {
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
// (editable, ffed93); the hand value 15 is saved as typed.
TEST_F(TitleViewTest, PageCountSwitchesBetweenCalculatedAndEnteredByHand) {
    Title().PageCount = 7;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Value("SUM_PageCount"), "007");

    ASSERT_TRUE(DoubleClick("SUM_PageCount"));
    EXPECT_FALSE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Colour("SUM_PageCount"), "ffed93");
    EXPECT_EQ(Value("SUM_PageCount"), "007");
    ASSERT_TRUE(TypeInto("SUM_PageCount", "15"));
    ASSERT_TRUE(view->SaveToDocument(document));
    EXPECT_EQ(Title().PageCount, 15);
    Screenshot("title-pagecount-by-hand");

    ASSERT_TRUE(DoubleClick("SUM_PageCount"));
    EXPECT_TRUE(view->IsCellReadOnly("SUM_PageCount"));
    EXPECT_EQ(Colour("SUM_PageCount"), "ffffff");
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

// Three malformed groups give three findings, in this order: the KPS_NUM text, a date holding only
// its day, and an OKVED with a second part but no first.
TEST_F(TitleViewTest, ValidationReportsMalformedCellsDatesAndActivityCode) {
    ASSERT_TRUE(Load());
    view->SetText("KPS_NUM", "12a");  // as pasted: the key filter is bypassed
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
        {"KPS_NUM", CellFinding("12a")},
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
    for (const char* id : {"KPS_NUM", "CRE_DATE_DAY", "CRE_DATE_MONTH", "CRE_DATE_YEAR", "OKVED_1",
                           "OKVED_2", "OKVED_3"})
        EXPECT_EQ(Colour(id), "f6c1c1") << id;
    // After validation, NAME, which has no finding, reads ffed93, and QUART_NUM stays white.
    EXPECT_EQ(Colour("NAME"), "ffed93");
    EXPECT_EQ(Colour("QUART_NUM"), "ffffff");
    Screenshot("title-validated");
}

TEST_F(TitleViewTest, ValidationAcceptsWellFormedPages) {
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

TEST_F(TitleViewTest, RequisiteCellEnteredByHandIsReportedByBothPasses) {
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
    EXPECT_EQ(Colour("QUART_NUM"), "f6c1c1");
}

// Only ID_TITLE findings paint: the error turns NAME f6c1c1, the warning leaves INN ffed93, the
// ID_TABLE6 finding named KPP is passed over, and the old f6c1c1 on REG_NUM is reset, so marking
// first clears earlier colours.
TEST_F(TitleViewTest, MarkFindingsPaintsTheErrorsOfTheTitlePageOnly) {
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
    EXPECT_EQ(Colour("NAME"), "f6c1c1");
    EXPECT_EQ(Colour("INN"), "ffed93");
    EXPECT_EQ(Colour("KPP"), "ffed93");
    EXPECT_EQ(Colour("REG_NUM"), "ffed93");
    EXPECT_EQ(Colour("YEAR_NUM"), "ffffff");
}

TEST_F(TitleViewTest, ReloadShowsWhatWasTypedAndLeavesTheDocumentAlone) {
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
