// The binding operations on the test page in the real web view.
#include <cmath>
#include <ctime>

#include "HtmlViewFixture.h"
#include "RQCellText.h"
#include "RQGuiHarness.h"
#include "RQScriptBuilders.h"

using Bindings = HtmlViewTest;

// Each text goes out through SetText and back through GetValue into a string prefilled with a
// marker, so a read that silently did nothing would show. The texts include quotes, backslashes, a
// closing script tag, template syntax and U+2028/U+2029, which would end or change a script
// literal if inserted without escaping.
TEST_F(Bindings, TextsComeBackUnchanged) {
    const std::string texts[] = {
        "простой текст",
        "кавычки \" и ' и `",
        "обратная \\ косая \\\\ и \\n буквально",
        "</script><script>alert(1)</script>",
        "${x} + '); throw 1; ('",
        "разделители \u2028 и \u2029",
        "",
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(view->SetText("STRING_CELL", text));
        std::string back = "unchanged?";
        EXPECT_TRUE(view->GetValue("STRING_CELL", back));
        EXPECT_EQ(back, text);
    }
    // Line breaks survive where the element keeps them.
    const std::string lines = "строка 1\nстрока 2\n\tконец";
    // MEMO must keep its newline and tab exactly.
    EXPECT_TRUE(view->SetText("MEMO", lines));
    std::string back;
    EXPECT_TRUE(view->GetValue("MEMO", back));
    EXPECT_EQ(back, lines);
    // Text of an element that is not a field is its content.
    EXPECT_TRUE(view->SetText("NOTE", "абзац"));
    std::string note;
    view->RunScript("document.getElementById('NOTE').textContent", &note);
    EXPECT_EQ(note, "абзац");
}

// On a missing element, GetValue leaves its output untouched, while GetInt and GetFloat set theirs
// to 0. Every setter returns false and so do the emptiness and read-only queries, while
// CheckCellFormat returns true.
TEST_F(Bindings, MissingElementChangesNothingAndReadersGiveZero) {
    std::string text = "kept";
    EXPECT_FALSE(view->GetValue("NO_SUCH", text));
    EXPECT_EQ(text, "kept");
    int number = 7;
    EXPECT_FALSE(view->GetInt("NO_SUCH", number));
    EXPECT_EQ(number, 0);
    double amount = 7.5;
    EXPECT_FALSE(view->GetFloat("NO_SUCH", amount));
    EXPECT_EQ(amount, 0.0);
    int checked = 1;
    EXPECT_FALSE(view->GetChecked("NO_SUCH", checked));
    EXPECT_FALSE(view->IsCellEmpty("NO_SUCH"));
    EXPECT_FALSE(view->IsCellReadOnly("NO_SUCH"));
    EXPECT_FALSE(view->SetText("NO_SUCH", "x"));
    EXPECT_FALSE(view->SetChecked("NO_SUCH", 1));
    EXPECT_FALSE(view->SetCellColor("NO_SUCH", "ffffff"));
    EXPECT_FALSE(view->SetCellCalculated("NO_SUCH", true));
    EXPECT_TRUE(view->CheckCellFormat("NO_SUCH", 1));
    int value = 5;
    // With the last argument false, a missing cell gives status 0 and leaves the value alone. With
    // it true, the status is ExchangeFromPage and the value becomes 0, as a read of nothing.
    EXPECT_EQ(view->ExchangeInt("NO_SUCH", value, false, false), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(view->ExchangeInt("NO_SUCH", value, false, true), RQHtmlView::ExchangeFromPage);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(view->GetValue("", text));
}

TEST_F(Bindings, ReadingNumbersAndQuotes) {
    std::string quoted;
    // QUOT_CELL must come back with plain quote characters.
    EXPECT_TRUE(view->GetValue("QUOT_CELL", quoted));
    EXPECT_EQ(quoted, "a\"b\"");

    // GetInt reads a leading integer, so "12a" gives 12 and a too-large number saturates. GetFloat
    // uses the amount rule instead, so "12a", "1,5,6" and "1,5e2" give 0.0 while GetInt still
    // gives their prefix. A leading space and grouped amounts are read in full by GetFloat.
    struct Case {
        const char* text;
        int asInt;
        double asFloat;
    } cases[] = {
        // An amount is read by the strict rule: what is no amount is 0,
        // never its prefix.
        {"1,5", 1, 1.5},
        {"-12,25", -12, -12.25},
        {"12a", 12, 0.0},
        {"", 0, 0.0},
        {"abc", 0, 0.0},
        {" 42", 42, 42.0},
        {"3.75", 3, 3.75},
        {"1,5,6", 1, 0.0},
        {"99999999999", 2147483647, 99999999999.0},
        {"1,5e2", 1, 0.0},
        {"1 000,50", 1, 1000.5},
        {"1.000,50", 1, 1000.5},
        {"12 345,67 руб.", 12, 12345.67},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->SetText("STRING_CELL", c.text));
        // Both outputs start at -1, so a reader that did not write them fails the comparison.
        int i = -1;
        double d = -1;
        EXPECT_TRUE(view->GetInt("STRING_CELL", i));
        EXPECT_TRUE(view->GetFloat("STRING_CELL", d));
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(d, c.asFloat) << c.text;
    }
}

TEST_F(Bindings, CheckBoxesAndEmptiness) {
    int checked = -1;
    EXPECT_TRUE(view->GetChecked("LIKV_FLAG", checked));
    EXPECT_EQ(checked, 0);
    EXPECT_TRUE(view->SetChecked("LIKV_FLAG", 1));
    EXPECT_TRUE(view->GetChecked("LIKV_FLAG", checked));
    EXPECT_EQ(checked, 1);
    // A checked box set with 2 reads back as 0, so any value other than 1 unchecks it.
    EXPECT_TRUE(view->SetChecked("LIKV_FLAG", 2));  // only 1 checks
    EXPECT_TRUE(view->GetChecked("LIKV_FLAG", checked));
    EXPECT_EQ(checked, 0);

    EXPECT_TRUE(view->IsCellEmpty("DWORD_CELL"));
    view->SetText("DWORD_CELL", "1");
    EXPECT_FALSE(view->IsCellEmpty("DWORD_CELL"));
}

// Status 1 means the value was written to the page. With the third argument false, 0 is written as
// an empty cell; with it true, 0 is written as "0". A nonzero value is written as a plain integer.
TEST_F(Bindings, ExchangeWritesOrReadsByTheCellKind) {
    int value = 0;
    EXPECT_EQ(view->ExchangeInt("DWORD_CELL", value, false, false), 1);
    EXPECT_EQ(Value("DWORD_CELL"), "");
    EXPECT_EQ(view->ExchangeInt("DWORD_CELL", value, true, false), 1);
    EXPECT_EQ(Value("DWORD_CELL"), "0");
    value = -35;
    EXPECT_EQ(view->ExchangeInt("DWORD_CELL", value, false, false), 1);
    EXPECT_EQ(Value("DWORD_CELL"), "-35");

    // From the page: a cell the user fills in is read ...
    view->SetText("FLOAT_CELL", "12,5");
    double amount = 99;
    EXPECT_EQ(view->ExchangeFloat("FLOAT_CELL", amount, false, true), RQHtmlView::ExchangeFromPage);
    EXPECT_DOUBLE_EQ(amount, 12.5);
    // ... a calculated one is written.
    amount = 1234.5;
    // A calculated cell is written even with the fourth argument true, in the ShowAmount form with
    // grouping and a comma.
    EXPECT_EQ(view->ExchangeFloat("T7R1C1", amount, false, true), 1);
    EXPECT_EQ(Value("T7R1C1"), "1\u202f234,50");
    amount = 0;
    EXPECT_EQ(view->ExchangeFloat("T7R1C1", amount, false, true), 1);
    EXPECT_EQ(Value("T7R1C1"), "");
    // The third argument makes 0 show as "0,00" instead of an empty cell.
    EXPECT_EQ(view->ExchangeFloat("T7R1C1", amount, true, false), 1);
    EXPECT_EQ(Value("T7R1C1"), "0,00");
    amount = -0.005;
    view->ExchangeFloat("T7R1C1", amount, false, false);
    // The expected text comes from ShowAmount, so the rounding of a negative half cent is fixed in
    // one place only.
    EXPECT_EQ(Value("T7R1C1"), RQCellText::ShowAmount(-0.005));
}

TEST_F(Bindings, CalculatedCellsAndColours) {
    // SUM_TOTAL starts calculated and read-only. SetCellCalculated(false) makes it editable,
    // coloured ffed93 with class userInputCells, and true brings back ffffff and calculateCells.
    EXPECT_TRUE(view->IsCellReadOnly("SUM_TOTAL"));
    EXPECT_TRUE(view->SetCellCalculated("SUM_TOTAL", false));
    EXPECT_FALSE(view->IsCellReadOnly("SUM_TOTAL"));
    std::string colour, className;
    EXPECT_TRUE(view->GetCellColor("SUM_TOTAL", colour));
    EXPECT_EQ(colour, "ffed93");
    view->RunScript("document.getElementById('SUM_TOTAL').className", &className);
    EXPECT_EQ(className, "userInputCells");
    EXPECT_TRUE(view->SetCellCalculated("SUM_TOTAL", true));
    EXPECT_TRUE(view->IsCellReadOnly("SUM_TOTAL"));
    view->GetCellColor("SUM_TOTAL", colour);
    EXPECT_EQ(colour, "ffffff");
    view->RunScript("document.getElementById('SUM_TOTAL').className", &className);
    EXPECT_EQ(className, "calculateCells");

    EXPECT_TRUE(view->SetCellColor("DWORD_CELL", "f6c1c1"));
    // Only six hex digits are accepted; any other text, including empty text, makes SetCellColor
    // return false.
    EXPECT_FALSE(view->SetCellColor("DWORD_CELL", "zzzzzz"));
    EXPECT_FALSE(view->SetCellColor("DWORD_CELL", ""));
    view->GetCellColor("DWORD_CELL", colour);
    EXPECT_EQ(colour, "f6c1c1");  // a refused colour leaves the old one
}

// Three findings are added: an error of table 7 naming two cells, a warning of table 7 and an
// error of table 6. Only the error cells of the table passed to HighlightErrorCells turn f6c1c1.
// The warning's cell and the other table's cell keep ffed93, the colour of an input cell.
TEST_F(Bindings, HighlightErrorCellsPaintsOnlyErrorsOfTheTable) {
    RQTarvikDocument document;
    RQErrorCellDescription finding;
    finding.Set(RQErrorCellDescription::ID_TABLE7, RQErrorCellDescription::RECORD_ERROR, 1, 3,
                "INT_CELL", "ошибка");
    finding.CellId2 = "FLOAT_CELL";
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE7, RQErrorCellDescription::RECORD_WARNING, 1, 3,
                "DWORD_CELL", "предупреждение");
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE6, RQErrorCellDescription::RECORD_ERROR, 1, 3,
                "STRING_CELL", "другая таблица");
    document.AppendErrorCell(&finding);

    view->HighlightErrorCells(document, RQErrorCellDescription::ID_TABLE7);
    for (auto [id, expected] : {std::pair{"INT_CELL", "f6c1c1"},
                                {"FLOAT_CELL", "f6c1c1"},
                                {"DWORD_CELL", "ffed93"},
                                {"STRING_CELL", "ffed93"}}) {
        std::string colour;
        view->GetCellColor(id, colour);
        EXPECT_EQ(colour, expected) << id;
    }
}

// The page form of CheckCellFormat reads the cell and applies the same kinds as RQCellText: kind 1
// takes "-12" but not "12a" or "1,5", and kind 2 refuses "1,".
TEST_F(Bindings, CellFormatAndPayOrders) {
    struct Case {
        const char* text;
        int kind;
        bool ok;
    } cases[] = {
        {"", 1, true},    {"12", 1, true},  {"-12", 1, true}, {"12a", 1, false}, {"1,5", 1, false},
        {"1,5", 2, true}, {"1,", 2, false}, {"abc", 0, true}, {"abc", 3, true},
    };
    for (const Case& c : cases) {
        view->SetText("STRING_CELL", c.text);
        EXPECT_EQ(view->CheckCellFormat("STRING_CELL", c.kind), c.ok) << c.text << " " << c.kind;
    }

    // The row is empty only while its date cells are empty too. Filling DT_MONTH_3 alone makes it
    // not empty.
    EXPECT_TRUE(view->IsPayOrderEmpty("PO_SUM3", 3));
    view->SetText("DT_MONTH_3", "05");
    EXPECT_FALSE(view->IsPayOrderEmpty("PO_SUM3", 3));
    view->SetText("DT_MONTH_3", "");
    EXPECT_FALSE(view->IsPayOrderEmpty("PO_SUM9", 3));  // a missing cell is not empty
}

TEST_F(Bindings, Dates) {
    struct Case {
        const char *day, *month, *year;
        bool ok;
    } cases[] = {
        {"", "", "", true},          {"31", "02", "2010", true},  {"01", "01", "1900", false},
        {"", "05", "", false},       {"12", "", "", false},       {"0", "05", "2010", false},
        {"32", "05", "2010", false}, {"10", "13", "2010", false}, {"1a", "05", "2010", false},
        {"15", "06", "2024", true},
    };
    // GetDate takes the prefix, builds the three ids as MakeDateIds does, and gives the same
    // verdict as CheckDate. It sets the time to 0 when the date is refused or all empty, and "1a"
    // is refused because the text is not a whole number.
    for (const Case& c : cases) {
        view->SetText("CRE_DATE_DAY", c.day);
        view->SetText("CRE_DATE_MONTH", c.month);
        view->SetText("CRE_DATE_YEAR", c.year);
        EXPECT_EQ(view->CheckDate("CRE_DATE_DAY", "CRE_DATE_MONTH", "CRE_DATE_YEAR"), c.ok)
            << c.day << "." << c.month << "." << c.year;
        time_t t = 123;
        EXPECT_EQ(view->GetDate("CRE_DATE", t), c.ok);
        if (!c.ok || !*c.year) {
            EXPECT_EQ(t, 0);
        }
    }
    // A missing year cell makes the check fail instead of reading as empty.
    EXPECT_FALSE(view->CheckDate("CRE_DATE_DAY", "CRE_DATE_MONTH", "NO_YEAR"));

    // Written and read back in a numbered row.
    time_t day = *RQCellText::LocalMidnight(5, 3, 2023);
    // SetDate writes into the ids numbered with the row, padding day and month. GetDate on the
    // same prefix and row must give back the exact local midnight.
    EXPECT_TRUE(view->SetDate("DT", day, 3));
    EXPECT_EQ(Value("DT_DAY_3"), "05");
    EXPECT_EQ(Value("DT_MONTH_3"), "03");
    EXPECT_EQ(Value("DT_YEAR_3"), "2023");
    time_t back = 0;
    EXPECT_TRUE(view->GetDate("DT", back, 3));
    EXPECT_EQ(back, day);
    // Time 0 empties the three cells.
    EXPECT_TRUE(view->SetDate("DT", 0, 3));
    EXPECT_TRUE(view->IsCellEmpty("DT_DAY_3"));
    EXPECT_TRUE(view->IsCellEmpty("DT_MONTH_3"));
    EXPECT_TRUE(view->IsCellEmpty("DT_YEAR_3"));
    // The first missing cell stops the write.
    EXPECT_FALSE(view->SetDate("NUM", day, 3));
}

// RQCellBatch only queues the operations with their output references. Nothing is read or written
// until RunBatch, so the "2,25" set after queueing is what the exchange reads. Each handle then
// gives its own result, and the missing id fails only its own operation, not the batch.
TEST_F(Bindings, BatchGivesTheSameResultsAsSingleOperations) {
    RQCellBatch batch;
    int number = 0;
    double amount = 0;
    std::string text;
    auto set = batch.SetText("INT_CELL", "-17");
    auto readInt = batch.GetInt("INT_CELL", number);
    auto exchange = batch.ExchangeFloat("FLOAT_CELL", amount, false, true);
    auto missing = batch.GetValue("NO_SUCH", text);
    auto readOnly = batch.IsCellReadOnly("SUM_TOTAL");
    view->SetText("FLOAT_CELL", "2,25");
    ASSERT_TRUE(view->RunBatch(batch));
    EXPECT_TRUE(batch.Succeeded(set));
    EXPECT_EQ(number, -17);
    EXPECT_TRUE(batch.Succeeded(readInt));
    EXPECT_EQ(batch.Status(exchange), RQHtmlView::ExchangeFromPage);
    EXPECT_DOUBLE_EQ(amount, 2.25);
    EXPECT_FALSE(batch.Succeeded(missing));
    EXPECT_TRUE(batch.Succeeded(readOnly));
}

// ExecScript returns nonzero for a thrown error, a syntax error, a language other than javascript
// and an empty script. The language name is matched regardless of case.
TEST_F(Bindings, ScriptErrorsAndLoadFailuresAreReportedNotWaitedFor) {
    EXPECT_NE(view->ExecScript("throw new Error('сбой');", "javascript"), 0);
    EXPECT_NE(view->ExecScript("this is not javascript", "javascript"), 0);
    EXPECT_NE(view->ExecScript("1", "vbscript"), 0);
    EXPECT_NE(view->ExecScript("", "javascript"), 0);
    EXPECT_EQ(view->ExecScript("document.getElementById('NOTE').title = 'x';", "JavaScript"), 0);
    // The view still works.
    EXPECT_TRUE(view->SetText("DWORD_CELL", "5"));
    EXPECT_EQ(Value("DWORD_CELL"), "5");

    // A page that cannot load must be reported through OnPageLoadFailed within PageLoadTimeoutMs,
    // with one second of margin, and the report names the address.
    ASSERT_TRUE(view->Navigate(RQGuiHarness::FileUrl(TARVIK_PAGES_TEST_DATA "/no-such-page.html")));
    ASSERT_TRUE(RQGuiHarness::PumpUntil([] { return !view->failures.empty(); },
                                        RQHtmlView::PageLoadTimeoutMs + 1000));
    EXPECT_NE(view->failures[0].find("no-such-page.html"), std::string::npos);
}

TEST_F(Bindings, ScriptsRunInThePageWindow) {
    // What one script declares, a later one uses; the value of the last
    // statement does not matter, even when it cannot be passed back.
    ASSERT_EQ(
        view->ExecScript("var probeRow = 7;\r\nfunction probeText() { return 'ряд ' + probeRow; }",
                         "javascript"),
        0);
    EXPECT_EQ(view->ExecScript("document.getElementById('NOTE').textContent = probeText();\r\n"
                               "window",
                               "javascript"),
              0);
    std::string note;
    view->RunScript("document.getElementById('NOTE').textContent", &note);
    EXPECT_EQ(note, "ряд 7");
    // An unfinished call is a syntax error and must give nonzero.
    EXPECT_NE(view->ExecScript("probeText(", "javascript"), 0);
}

TEST_F(Bindings, WrittenPageWorksLikeALoadedOne) {
    // After ResetDocument the old cells are gone. Each WriteHtml appends to the new document, so
    // markup split over two calls forms one page, non-ASCII value included.
    ASSERT_TRUE(view->ResetDocument());
    std::string old;
    EXPECT_FALSE(view->GetValue("DWORD_CELL", old));  // the old page is gone
    ASSERT_TRUE(view->WriteHtml("<html><body><table id=\"t\"><tr id=\"r\"></tr></table>"));
    ASSERT_TRUE(view->WriteHtml("<input id=\"W1\" cppType=\"DWORD\" value=\"Ёж\"></body></html>"));
    EXPECT_EQ(Value("W1"), "Ёж");

    // Rows built by the script builders.
    RQNewCellDescription column{
        1,     RQTarvikDocument::CELL_TYPE_FLOAT, "INPUT", "text", "FOT_P", "userInputCells", 17,
        "100%"};
    // The builders insert a cell into row "r" and create an input whose id is the column name plus
    // "_2". Its cppType attribute comes from CELL_TYPE_FLOAT.
    std::string script = "var Row = document.getElementById('r');\r\n" +
                         BuildInsertCellScript("Row", "xl1", 1, 0) +
                         BuildCreateElementScript(column, 1, 2) + BuildAppendChildScript(1, 1);
    ASSERT_EQ(view->ExecScript(script, "javascript"), 0);
    std::string type;
    view->RunScript("document.getElementById('FOT_P_2').getAttribute('cppType')", &type);
    EXPECT_EQ(type, "float");

    // The page script works in the written page.
    ASSERT_TRUE(Click("FOT_P_2"));
    // 'a' is refused by the key filter (one rejection), and the left cell shows "1" as "1,00", so
    // the page script is active in the written page.
    Type("1a");
    ASSERT_TRUE(LeaveWithTab("FOT_P_2"));
    EXPECT_EQ(Value("FOT_P_2"), "1,00");
    EXPECT_EQ(view->rejected.size(), 1u);
}

namespace {

// A second page view in a window of its own, which it closes when a cell
// is left, reading the page while the window goes away.
class ClosingView : public TestView {
public:
    using TestView::TestView;
    // When set, the destructor raises this flag, letting the test wait for the actual deletion.
    bool* destroyed = nullptr;
    ~ClosingView() override {
        if (destroyed) *destroyed = true;
    }

protected:
    void OnCellLeft(const std::string& id) override {
        GetParent()->Destroy();  // deleted by the event loop, within the read below
        std::string value;
        GetValue(id, value);
    }
};

}  // namespace

TEST_F(Bindings, ViewsKeepTheirPagesAndNotificationsApartAndMayCloseInAHook) {
    // The frame is not deleted by the test; the view's own hook destroys it, and wx deletes the
    // view with it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "second", wxPoint(0, 0), wxSize(600, 400));
    auto* second = new ClosingView(frame);
    bool destroyed = false;
    second->destroyed = &destroyed;
    frame->Show();
    ASSERT_TRUE(second->Navigate(TestPageUrl()));
    ASSERT_TRUE(RQGuiHarness::PumpUntil([&] { return !second->navigations.empty(); },
                                        RQHtmlView::PageLoadTimeoutMs + 1000));

    // Each view writes to its own page: the same id holds "1" in the first and "2" in the second.
    ASSERT_TRUE(second->SetText("DWORD_CELL", "2"));
    ASSERT_TRUE(view->SetText("DWORD_CELL", "1"));
    EXPECT_EQ(Value("DWORD_CELL"), "1");
    std::string other;
    second->GetValue("DWORD_CELL", other);
    EXPECT_EQ(other, "2");

    // A cell left in the second view reaches the second view only; its hook
    // closes its window while it reads the page.
    ASSERT_TRUE(
        second->RunScript("document.getElementById('DWORD_CELL').focus();"
                          " document.getElementById('INT_CELL').focus(); 1",
                          nullptr));
    // Only the second view hears that its cell was left, and its hook closes the window while
    // reading. The first view's record stays empty and it still works afterwards.
    EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return destroyed; }));
    EXPECT_TRUE(view->left.empty());
    EXPECT_TRUE(view->SetText("INT_CELL", "3"));  // the first view is unharmed
    EXPECT_EQ(Value("INT_CELL"), "3");
}
