// The print form: which pages GetPrintHtml makes, their numbers and the
// values on them, read back through libxml2's HTML parser; and the print
// command's hand-over to the print service.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XmlTestSupport.h"

namespace {

using xmltest::Date;

// A parsed print form with XPath queries over it.
class PrintedForm {
public:
    // Parses the whole string as UTF-8. HTML_PARSE_NONET keeps libxml2 from fetching anything over
    // the network, and the other two flags silence its error and warning reports. doc_ stays null
    // when parsing fails, which Parsed reports.
    explicit PrintedForm(const std::string& html)
        : doc_(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                              HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING)) {}
    // Not copyable: the object owns doc_ and frees it once in the destructor, so a copy would free
    // it twice.
    PrintedForm(const PrintedForm&) = delete;
    PrintedForm& operator=(const PrintedForm&) = delete;
    ~PrintedForm() {
        if (doc_) xmlFreeDoc(doc_);
    }

    bool Parsed() const { return doc_ != nullptr; }

    // The text of every node the expression selects, in document order.
    std::vector<std::string> Texts(const std::string& xpath, xmlNode* context = nullptr) const {
        std::vector<std::string> out;
        xmlXPathContext* ctx = xmlXPathNewContext(doc_);
        if (context) ctx->node = context;
        xmlXPathObject* result =
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                // A node with no content becomes an empty string. The libxml2 copy is freed once
                // it has been copied.
                out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                xmlFree(text);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(ctx);
        return out;
    }

    // Exactly one match gives its text. Zero or several give a marker such as "<0 nodes>" or "<2
    // nodes>", so a missing or repeated field fails a comparison with a readable value.
    std::string Text(const std::string& xpath) const {
        const std::vector<std::string> texts = Texts(xpath);
        return texts.size() == 1 ? texts[0] : "<" + std::to_string(texts.size()) + " nodes>";
    }

    // The value cell of a field of the report.
    std::string Field(const std::string& name) const {
        // Matches any element whose data-field equals name. name goes between single quotes as
        // given, so it must not contain a single quote.
        return Text("//*[@data-field='" + name + "']");
    }

    // Per page block, in order: "portrait" or "landscape", the page number
    // from its three boxes, and the number of data rows it holds.
    struct Page {
        std::string orientation;
        std::string number;
        int rows = 0;
        // The page div's id attribute, empty when it has none.
        std::string id;
    };
    // Counts the page divs by their class values, then queries each one in turn. The concat on
    // both sides matches "page" only as a whole class word, so a class like "page-x" does not
    // count. The parentheses in "(…)[n]" index the whole set in document order rather than among
    // siblings. XPath positions start at 1, hence i + 1.
    std::vector<Page> Pages() const {
        std::vector<Page> pages;
        const std::string page = "//div[contains(concat(' ', @class, ' '), ' page ')]";
        const std::vector<std::string> classes = Texts(page + "/@class");
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const std::string nth = "(" + page + ")[" + std::to_string(i + 1) + "]";
            Page p;
            p.orientation =
                classes[i].find("landscape") != std::string::npos ? "landscape" : "portrait";
            // Read through Text, so a page without exactly one page-number span shows a "<n
            // nodes>" marker.
            p.number = Text(nth + "//span[@data-field='page']");
            // Only rows whose class is exactly "data" count; rows with any other or further class
            // are left out.
            p.rows = static_cast<int>(Texts(nth + "//tr[@class='data']").size());
            const std::vector<std::string> ids = Texts(nth + "/@id");
            p.id = ids.empty() ? "" : ids[0];
            pages.push_back(p);
        }
        return pages;
    }

private:
    xmlDoc* doc_;
};

// Gets the print form for one part. length starts at -1 so a call that leaves it unset fails the
// strlen check. The buffer is copied into a string and released with Form4Document_Delete, which
// the check after it shows resets the pointer to null. A non-zero status gives an empty string
// after the failed expectation.
std::string PrintHtml(RQTarvikDocument& doc,
                      RQTarvikDocument::PRINT_PART part = RQTarvikDocument::PRINT_ALL) {
    char* text = nullptr;
    int length = -1;
    const int status = doc.GetPrintHtml(part, text, length);
    EXPECT_EQ(status, 0);
    if (status != 0) return {};
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    std::string html(text, static_cast<std::size_t>(length));
    Form4Document_Delete(text);
    EXPECT_EQ(text, nullptr);
    return html;
}

// Sets the count before AllocTable6_1, which must return 1, then fills every row with distinct
// values. Row i gets registration number 7700000000 + i and payments 1000 + i, so the 37th row (i
// = 36) shows 7700000036 and 1036.00. An ASSERT failure here returns from this helper only.
void SetTable61Rows(RQForm4& form, int count) {
    form.Chapter2.Table6_1Count = count;
    ASSERT_EQ(form.Chapter2.AllocTable6_1(), 1);
    for (int i = 0; i < count; ++i) {
        RQForm4Table6_1& row = form.Chapter2.Table6_1Rows[i];
        row.REG_NUM_P = std::to_string(7700000000LL + i);
        row.INN_P = "5000000" + std::to_string(100 + i);
        row.OKVED_P = "01.13";
        row.FOT_P = 1000 + i;
    }
}

// Rows cycle through risk classes 1 to 32 and get payments 100.5 + i, so the 31st row shows
// 130.50. Passing an empty okved makes rows that put no page in the landscape part.
void SetSKERows(RQForm4& form, int count, const char* okved = "41.20") {
    form.SKECount = count;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    for (int i = 0; i < count; ++i) {
        form.SKERows[i].OKVED = okved;
        form.SKERows[i].ID_RISC = 1 + i % 32;
        form.SKERows[i].FOT = 100.5 + i;
    }
}

// Sets the count first, then allocates, then copies. Calling it again replaces the orders with the
// new set.
void SetPayOrders(RQForm4Chapter2& chapter, const std::vector<RQForm4PayOrder>& orders) {
    chapter.PayOrderCount = static_cast<int>(orders.size());
    ASSERT_EQ(chapter.AllocPayOrder(), 1);
    for (std::size_t i = 0; i < orders.size(); ++i) chapter.PayOrders[i] = orders[i];
}

RQForm4PayOrder Order(const char* num, time_t date, double sum) {
    RQForm4PayOrder order;
    order.NUM = num;
    order.DT = date;
    order.SUM = sum;
    return order;
}

// The page numbers alone, so a whole sequence can be compared in one assertion.
std::vector<std::string> Numbers(const std::vector<PrintedForm::Page>& pages) {
    std::vector<std::string> out;
    for (const auto& page : pages) out.push_back(page.number);
    return out;
}

}  // namespace

// A document with nothing filled in but the registration number prints four portrait pages. Page
// counts are three digits, zero-padded, and printing writes the count back into
// TitleList.PageCount.
TEST(PrintForm, ReportWithoutTable11AndTables3And4PrintsTitleTable1Table2AndTable5) {
    RQTarvikDocument doc;
    doc.GetForm4Struct()->TitleList.REG_NUM = "7712345678";
    PrintedForm form(PrintHtml(doc));
    ASSERT_TRUE(form.Parsed());
    const auto pages = form.Pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].id, "page-title");
    EXPECT_EQ(pages[1].id, "page-table1");
    EXPECT_EQ(pages[2].id, "page-table2");
    EXPECT_EQ(pages[3].id, "page-table5");
    EXPECT_EQ(Numbers(pages), (std::vector<std::string>{"001", "002", "003", "004"}));
    for (const auto& page : pages) EXPECT_EQ(page.orientation, "portrait");
    EXPECT_EQ(form.Field("PageCount"), "004");
    EXPECT_EQ(form.Field("DopPageCount"), "000");
    // Every page carries the registration number in its head.
    EXPECT_EQ(form.Texts("//table[@class='head']/tr/td[2]/span").size(), 4u);
    // The fourth match is the last page's head, showing that pages after the title carry the
    // number too.
    EXPECT_EQ(form.Texts("//table[@class='head']/tr/td[2]/span")[3], "7712345678");
    EXPECT_FALSE(doc.HasLandscapePages());
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.PageCount, 4);
}

// The 37 rows of table 1.1 split 36 and 1 over two pages, and M1 = 2 adds the page of tables 3 and
// 4. That makes seven pages: title, table 1, two of table 1.1, table 2, tables 3 and 4, and table
// 5.
TEST(PrintForm, Table11Takes36RowsAPageNumberedInSequence) {
    RQTarvikDocument doc;
    RQForm4& report = *doc.GetForm4Struct();
    SetTable61Rows(report, 37);
    report.Chapter2.Table9.M1 = 2;  // tables 3 and 4 not empty
    PrintedForm form(PrintHtml(doc));
    const auto pages = form.Pages();
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(Numbers(pages),
              (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007"}));
    EXPECT_EQ(pages[2].rows, 36);
    EXPECT_EQ(pages[3].rows, 1);
    EXPECT_EQ(pages[4].id, "page-table2");
    EXPECT_EQ(pages[5].id, "page-tables34");
    EXPECT_EQ(pages[6].id, "page-table5");
    EXPECT_EQ(form.Field("PageCount"), "007");
    // The last row of table 1.1 carries its running number and its values.
    const std::string last = "(//div[contains(@class,'table11')])[2]//tr[@class='data']/td";
    // The second table 1.1 div holds only the 37th row. Its cells begin with the running number
    // and the registration number, with OKVED at index 3 and the payments at index 5, printed to
    // two decimals.
    const std::vector<std::string> cells = form.Texts(last);
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[0], "37");
    EXPECT_EQ(cells[1], "7700000036");
    EXPECT_EQ(cells[3], "01.13");
    EXPECT_EQ(cells[5], "1036.00");
    EXPECT_EQ(form.Field("M1"), "2");
    EXPECT_EQ(form.Field("T9_SUM_R4C3"), "0");  // as written: the report was not calculated
}

// 31 SKE rows make two landscape pages of 30 and 1 after the four portrait ones. Their numbers
// continue from the form's, and PrintPageCount and LandscapePageCount count them too.
TEST(PrintForm, SkeRowsGoOnLandscapePages30RowsEachAfterTheForm) {
    RQTarvikDocument doc;
    SetSKERows(*doc.GetForm4Struct(), 31);
    EXPECT_TRUE(doc.HasLandscapePages());

    PrintedForm all(PrintHtml(doc));
    const auto pages = all.Pages();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(Numbers(pages), (std::vector<std::string>{"001", "002", "003", "004", "005", "006"}));
    EXPECT_EQ(pages[3].orientation, "portrait");
    EXPECT_EQ(pages[4].orientation, "landscape");
    EXPECT_EQ(pages[5].orientation, "landscape");
    EXPECT_EQ(pages[4].rows, 30);
    EXPECT_EQ(pages[5].rows, 1);
    // The title page counts the SKE pages with the form.
    EXPECT_EQ(all.Field("PageCount"), "006");
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.PageCount, 6);
    EXPECT_EQ(doc.PrintPageCount(), 6);
    EXPECT_EQ(doc.LandscapePageCount(), 2);
    // The second SKE div holds the 31st row, whose payments are 100.5 + 30 = 130.50.
    const std::vector<std::string> row =
        all.Texts("(//div[contains(@class,'ske')])[2]//tr[@class='data']/td");
    ASSERT_EQ(row.size(), 15u);
    EXPECT_EQ(row[0], "41.20");
    EXPECT_EQ(row[5], "130.50");

    // The two parts a printer takes as two jobs.
    PrintedForm portrait(PrintHtml(doc, RQTarvikDocument::PRINT_PORTRAIT));
    // Each part keeps the numbers its pages have in the whole form: 001 to 004 portrait, 005 and
    // 006 landscape.
    EXPECT_EQ(Numbers(portrait.Pages()), (std::vector<std::string>{"001", "002", "003", "004"}));
    PrintedForm landscape(PrintHtml(doc, RQTarvikDocument::PRINT_LANDSCAPE));
    const auto landscapePages = landscape.Pages();
    EXPECT_EQ(Numbers(landscapePages), (std::vector<std::string>{"005", "006"}));
    for (const auto& page : landscapePages) EXPECT_EQ(page.orientation, "landscape");
}

TEST(PrintForm, SkeRowsWithoutActivityCodeGiveNoLandscapePages) {
    RQTarvikDocument doc;
    // Three SKE rows with an empty OKVED leave the form at four pages.
    SetSKERows(*doc.GetForm4Struct(), 3, "");
    EXPECT_FALSE(doc.HasLandscapePages());
    PrintedForm form(PrintHtml(doc));
    EXPECT_EQ(form.Pages().size(), 4u);
    EXPECT_EQ(form.Field("PageCount"), "004");
    EXPECT_EQ(doc.PrintPageCount(), 4);
    EXPECT_EQ(doc.LandscapePageCount(), 0);
    // The landscape part still parses as an HTML document, just with no page in it.
    PrintedForm landscape(PrintHtml(doc, RQTarvikDocument::PRINT_LANDSCAPE));
    ASSERT_TRUE(landscape.Parsed());
    EXPECT_TRUE(landscape.Pages().empty());
}

TEST(PrintForm, PayOrdersFillTheLinesOfTheirMonthAsThePageDoes) {
    RQTarvikDocument doc;
    RQForm4& report = *doc.GetForm4Struct();
    // A nine-month report for 2017, with orders dated July to October.
    report.TitleList.QUART_NUM = 9;
    report.TitleList.YEAR_NUM = 2017;
    SetPayOrders(report.Chapter2, {
                                      Order("11", Date(2017, 7, 3), 100.5),   // month 1: line 1
                                      Order("21", Date(2017, 8, 4), 200),     // month 2: line 4
                                      Order("12", Date(2017, 7, 5), 0),       // sum 0: line 2...
                                      Order("13", Date(2017, 7, 6), 130),     // ...taken over
                                      Order("31", Date(2017, 9, 1), 1),       // month 3: 7, 8, 9
                                      Order("32", Date(2017, 9, 2), 2),       //
                                      Order("33", Date(2017, 9, 3), -3),      //
                                      Order("34", Date(2017, 9, 4), 4),       // block full: below
                                      Order("41", Date(2017, 10, 1), 55.55),  // month 1 again
                                  });
    // Calculation runs before printing because the printed month totals come from it.
    doc.CalculateReport();
    PrintedForm form(PrintHtml(doc));
    // Unused lines, 5 and 6 here, print a date of one space with an empty number and sum.
    const struct {
        int line;
        const char* date;
        const char* num;
        const char* sum;
    } expected[] = {
        {1, "03.07.2017", "11", "100.50"},
        {2, "06.07.2017", "13", "130.00"},
        {3, "01.10.2017", "41", "55.55"},
        {4, "04.08.2017", "21", "200.00"},
        {5, " ", "", ""},
        {6, " ", "", ""},
        {7, "01.09.2017", "31", "1.00"},
        {8, "02.09.2017", "32", "2.00"},
        {9, "03.09.2017", "33", "-3.00"},
    };
    for (const auto& e : expected) {
        const std::string n = std::to_string(e.line);
        EXPECT_EQ(form.Field("DT" + n), e.date) << "line " << n;
        EXPECT_EQ(form.Field("NUM" + n), e.num) << "line " << n;
        EXPECT_EQ(form.Field("PO_SUM" + n), e.sum) << "line " << n;
    }
    // The orders on no line are printed below the lines of their month.
    EXPECT_EQ(form.Texts("//tr[td[@data-field='NUM3']]/following-sibling::tr[1]/td"),
              (std::vector<std::string>{"05.07.2017", "12", ""}));
    EXPECT_EQ(form.Texts("//tr[td[@data-field='NUM9']]/following-sibling::tr[1]/td"),
              (std::vector<std::string>{"04.09.2017", "34", "4.00"}));
    // Only the two orders without a line get extra rows: order 12 from the first month and order
    // 34 from the third.
    EXPECT_EQ(form.Texts("//td[@data-field='EXTRA_NUM']"), (std::vector<std::string>{"12", "34"}));
    // Month totals come from the calculation over all orders.
    EXPECT_EQ(form.Field("T7R29C1"), "286.05");
    EXPECT_EQ(form.Field("T7R31C1"), "4.00");
    // The exchange file keeps the flat copies out.
    EXPECT_EQ(xmltest::Xml(doc, RQTarvikDocument::XML_EXCHANGE).find("NUM1"), std::string::npos);
}

TEST(PrintForm, EveryPayOrderOfAMonthIsPrintedBeyondItsThreeLines) {
    RQTarvikDocument doc;
    RQForm4& report = *doc.GetForm4Struct();
    // First quarter of 2017: twelve January orders 101 to 112 with sums 100 to 1200, and one
    // February order 201.
    report.TitleList.QUART_NUM = 3;
    report.TitleList.YEAR_NUM = 2017;
    std::vector<RQForm4PayOrder> orders;
    for (int i = 1; i <= 12; ++i)
        orders.push_back(Order(std::to_string(100 + i).c_str(), Date(2017, 1, i), 100.0 * i));
    orders.push_back(Order("201", Date(2017, 2, 1), 1));
    SetPayOrders(report.Chapter2, orders);
    doc.CalculateReport();
    PrintedForm form(PrintHtml(doc));
    ASSERT_TRUE(form.Parsed());

    // January's numbers as printed, its three lines followed by every extra row. Together they
    // must read 101 to 112 in order, so no order is dropped.
    std::vector<std::string> january;
    for (int n = 1; n <= 3; ++n) january.push_back(form.Field("NUM" + std::to_string(n)));
    for (const std::string& num : form.Texts("//td[@data-field='EXTRA_NUM']"))
        january.push_back(num);
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i) expected.push_back(std::to_string(100 + i));
    EXPECT_EQ(january, expected);
    // The last extra row is order 112, with sum 12 × 100 = 1200.00.
    EXPECT_EQ(form.Texts("//td[@data-field='EXTRA_PO_SUM']").back(), "1200.00");
    EXPECT_EQ(form.Field("NUM4"), "201");
    // The January total is 100 × (1 + 2 + … + 12) = 100 × 78 = 7800.00.
    EXPECT_EQ(form.Field("T7R29C1"), "7800.00");
    // The nine more rows of January widen the spans that hold them, and the
    // page grows instead of cutting them off.
    EXPECT_EQ(form.Text("//td[@class='code'][contains(., '1 месяц')]/@rowspan"), "14");
    EXPECT_EQ(form.Text("//td[@class='code'][contains(., '2 месяц')]/@rowspan"), "5");
    EXPECT_EQ(form.Text("//td[@data-field='T7_SUMR12C3']/@rowspan"), "26");
    // The page div gains the class "grows" next to "page portrait".
    EXPECT_EQ(form.Text("//div[@id='page-table2']/@class"), "page portrait grows");

    // Without such orders the page keeps the form's size.
    SetPayOrders(report.Chapter2, {orders[0], orders[1], orders[2]});
    PrintedForm three(PrintHtml(doc));
    EXPECT_TRUE(three.Texts("//td[@data-field='EXTRA_NUM']").empty());
    EXPECT_EQ(three.Text("//div[@id='page-table2']/@class"), "page portrait");
}

TEST(PrintForm, ValuesStandWhereTheFormPutsThem) {
    RQTarvikDocument doc;
    // FillFullReport fills the report; DopPageCount is set after it, and CalculateReport gives the
    // derived values read below.
    xmltest::FillFullReport(*doc.GetForm4Struct());
    doc.GetForm4Struct()->TitleList.DopPageCount = 5;
    doc.CalculateReport();
    PrintedForm form(PrintHtml(doc));
    // Read back through the HTML parser, the name with &, <, > and quotes comes out as written.
    EXPECT_EQ(form.Field("NAME"), "ООО «Ромашка» & <Лютик> \"Цветы\"");
    EXPECT_EQ(form.Field("CEO"), "Иванов Иван Иванович");
    // Dates print as day.month.year.
    EXPECT_EQ(form.Field("CRE_DATE"), "15.04.2017");
    EXPECT_EQ(form.Field("INC_DATE"), "31.12.2016");
    // Page counts pad to three digits, so 5 prints as 005.
    EXPECT_EQ(form.Field("DopPageCount"), "005");
    EXPECT_EQ(form.Field("IS_INV"), "V");
    EXPECT_EQ(form.Field("NC"), "100.00");
    EXPECT_EQ(form.Field("I3"), "1322.21");
    EXPECT_EQ(form.Field("RATE_MIS"), "0.2");
    EXPECT_EQ(form.Field("T7R42C1"), "-10.00");
    EXPECT_EQ(form.Field("T6R11C2"), "1861.81");
    EXPECT_EQ(form.Field("MED_C2"), "18");
    EXPECT_EQ(form.Field("NUM4"), "№ 102/А");  // dated in February: month 2
    // Digit boxes hold one character each.
    const std::vector<std::string> boxes =
        form.Texts("(//div[@id='page-title']//span[@class='boxes'])[1]/span");
    // The first group of boxes on the title page holds ten single-character spans, the first 7 and
    // the last 8.
    ASSERT_EQ(boxes.size(), 10u);
    EXPECT_EQ(boxes[0], "7");
    EXPECT_EQ(boxes[9], "8");
    // An empty date is one space, as the form's date template gives it.
    RQTarvikDocument empty;
    PrintedForm blank(PrintHtml(empty));
    EXPECT_EQ(blank.Field("INC_DATE"), " ");
    // An empty amount prints nothing at all, unlike the empty date's single space.
    EXPECT_EQ(blank.Field("NC"), "");
}

TEST(PrintForm, StylesheetIsHandedOutAndCompiles) {
    char* buffer = nullptr;
    int length = 0;
    // GetFormScheme returns 1 when it hands out the print stylesheet, and the buffer goes back
    // through Form4Document_Delete. The checks then look for the date template and the two sizes
    // in its text.
    ASSERT_EQ(GetFormScheme(RQTarvikDocument::XML_PRINT_XSL, buffer, length), 1);
    const std::string text(buffer, static_cast<std::size_t>(length));
    Form4Document_Delete(buffer);
    EXPECT_NE(text.find("<xsl:template name=\"FormatDate\">"), std::string::npos);
    EXPECT_NE(text.find("17.0cm"), std::string::npos);
    EXPECT_NE(text.find("25.4cm"), std::string::npos);
}

namespace {

// Records what the print command hands to the service.
class RecordingService : public RQPrintService {
public:
    // Counts the calls and keeps the last settings and both parts, so each call overwrites what
    // the one before left.
    void PrintPages(const RQPrintSettings& settings, const std::string& portraitHtml,
                    const std::string& landscapeHtml) override {
        ++printed;
        this->settings = settings;
        portrait = portraitHtml;
        landscape = landscapeHtml;
    }
    void ShowPrintError(const char* text, const char* caption) override {
        // Each error is kept as "caption: text".
        errors.push_back(std::string(caption) + ": " + text);
    }
    int printed = 0;
    RQPrintSettings settings;
    std::string portrait, landscape;
    std::vector<std::string> errors;
};

// Registers the service for the scope and clears it on leaving, so no later test reaches a service
// that is gone. Declared after the service, the registration is destroyed first.
struct ServiceRegistration {
    explicit ServiceRegistration(RQPrintService* service) { SetPrintService(service); }
    ~ServiceRegistration() { SetPrintService(nullptr); }
};

}  // namespace

TEST(PrintReport, HandsThePortraitAndLandscapePartsToTheService) {
    RecordingService service;
    ServiceRegistration registration(&service);
    RQTarvikDocument doc;
    SetSKERows(*doc.GetForm4Struct(), 2);
    // A document with two SKE rows sends the four form pages in the portrait part and one
    // landscape page holding both rows.
    EXPECT_EQ(doc.PrintReport(false, true), 0);
    ASSERT_EQ(service.printed, 1);
    EXPECT_TRUE(service.errors.empty());
    EXPECT_TRUE(service.settings.Prompt);
    EXPECT_FALSE(service.settings.Preview);
    EXPECT_EQ(service.settings.Title, "Печать отчета Форма-4 ФСС");
    EXPECT_DOUBLE_EQ(service.settings.PageWidth, 8.26);
    EXPECT_DOUBLE_EQ(service.settings.LandscapeContentWidth, 11.2);
    EXPECT_EQ(PrintedForm(service.portrait).Pages().size(), 4u);
    const auto landscape = PrintedForm(service.landscape).Pages();
    ASSERT_EQ(landscape.size(), 1u);
    EXPECT_EQ(landscape[0].rows, 2);

    // Without SKE pages there is no second part.
    RQTarvikDocument plain;
    // The same service is still registered, so the second print raises the count to 2 and replaces
    // both parts, leaving the landscape part empty.
    EXPECT_EQ(plain.PrintReport(true, false), 0);
    EXPECT_EQ(service.printed, 2);
    EXPECT_TRUE(service.landscape.empty());
    EXPECT_TRUE(service.settings.Prompt);
}

TEST(PrintReport, WithoutAServiceNothingIsPrinted) {
    // Clears any service an earlier test left behind. PrintReport still returns 0 with none set.
    SetPrintService(nullptr);
    RQTarvikDocument doc;
    EXPECT_EQ(doc.PrintReport(false, true), 0);
}

// A correction's print form ends with the page of its changes: after the
// landscape SKE pages, outside the form's own numbering; each change a row
// with its place, old and new value. A printer that prints the page as a
// job of its own gets it alone, with the form's style.
TEST(PrintForm, TheChangeListIsTheLastPageOfACorrectionsForm) {
    RQTarvikDocument doc;
    ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, TARVIK_EXAMPLE_REPORT), 0);
    // filed is a copy taken before the edits. corrected is the document's own report, so the edits
    // reach the print form.
    const RQForm4 filed = *doc.GetForm4Struct();
    RQForm4& corrected = *doc.GetForm4Struct();
    corrected.TitleList.NumCorr = 1;
    // Table 1, row 3, column 5 goes from 100 000,00 to 102 500,00, as the change list below shows.
    corrected.Chapter2.Table6.C2 = 102500;
    // The second SKE row removed.
    const RQForm4TableSKE first = corrected.SKERows[0];
    // The count is set and the rows are allocated again, then the first row is put back from the
    // copy. Only the second row disappears.
    corrected.SKECount = 1;
    ASSERT_EQ(corrected.AllocTableSKE(), 1);
    corrected.SKERows[0] = first;
    // Three changes result: the correction number, the table 1 cell and the removed SKE row. The
    // remaining SKE row still gives a landscape page.
    const std::vector<RQReportChange> changes = CompareReports(filed, corrected);
    ASSERT_TRUE(doc.HasLandscapePages());

    std::string html = PrintHtml(doc);
    const int formPages = static_cast<int>(PrintedForm(html).Pages().size());
    // Appends the change page to the printed HTML in place, after the last page of the form.
    AddChangeListPage(html, changes, "«7701234567_2017_03.xml»");
    PrintedForm form(html);
    const auto pages = form.Pages();
    ASSERT_EQ(static_cast<int>(pages.size()), formPages + 1);
    EXPECT_EQ(pages.back().id, "page-changes");
    EXPECT_EQ(pages.back().orientation, "portrait");
    EXPECT_EQ(pages[pages.size() - 2].orientation, "landscape");
    // Not a page of the form: the title page counts the form's pages only.
    EXPECT_EQ(std::stoi(form.Field("PageCount")), formPages);

    const std::string page = "//div[@id='page-changes']";
    EXPECT_EQ(form.Text(page + "/h1"), "Перечень изменений");
    EXPECT_EQ(form.Text(page + "/p"),
              "В сравнении с отчетом «7701234567_2017_03.xml». Изменений: 3.");
    const std::string nbsp = "\u00A0";
    // Each row holds the running number, table, row, column, what changed, old value and new
    // value. Amounts group their digits with no-break spaces, and a removed SKE row names its
    // OKVED and risk class as the old value with an empty new one.
    const std::vector<std::vector<std::string>> expected = {
        {"1.", "Титульный лист", "", "", "Номер корректировки", "0", "1"},
        {"2.", "Таблица 1", "3", "5", "2 месяц", "100" + nbsp + "000,00", "102" + nbsp + "500,00"},
        {"3.", "Таблица СКЕ", "2", "", "строка удалена", "ОКВЭД 01.12, класс риска 2", ""},
    };
    std::vector<std::vector<std::string>> rows;
    // Reads one row more than expected. A fourth row would add its cells and break the equality,
    // while an absent one gives no cells and is skipped.
    for (std::size_t i = 1; i <= expected.size() + 1; ++i) {
        const std::vector<std::string> cells =
            form.Texts("(" + page + "//tbody/tr)[" + std::to_string(i) + "]/td");
        if (!cells.empty()) rows.push_back(cells);
    }
    EXPECT_EQ(rows, expected);

    // Alone: the same page in the form's head, no page of the form.
    const std::string alone = ChangeListPrintHtml(PrintHtml(doc), changes, "");
    EXPECT_NE(alone.find("<style"), std::string::npos);
    PrintedForm single(alone);
    const auto singlePages = single.Pages();
    ASSERT_EQ(singlePages.size(), 1u);
    EXPECT_EQ(singlePages[0].id, "page-changes");
    // With an empty file name the text speaks of the filed report instead of quoting a name.
    EXPECT_EQ(single.Text(page + "/p"), "В сравнении с поданным отчетом. Изменений: 3.");
    EXPECT_EQ(single.Texts(page + "//tbody/tr").size(), expected.size());
}
