// A real report through the four pages and back: every value the pages
// show returns into its own field.
#include <fstream>
#include <sstream>

#include "PageViewFixture.h"
#include "RQForm4Table10View.h"
#include "RQForm4Table6_1View.h"
#include "RQForm4Table8_9View.h"
#include "RQTarvikSKEView.h"

namespace {

// The example report with a value of its own in every field the four pages
// show, so that two fields swapped would show.
RQTarvikDocument ExampleReport() {
    RQTarvikDocument document;
    std::ifstream file(TARVIK_EXAMPLES_DIR "/7701234567_2017_03.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    EXPECT_EQ(
        document.LoadXML(RQTarvikDocument::XML_EXCHANGE, xml.c_str(), static_cast<int>(xml.size())),
        0);
    RQForm4& report = *document.GetForm4Struct();
    RQForm4Chapter2& block = report.Chapter2;
    EXPECT_GT(block.Table6_1Count, 0);
    EXPECT_GT(report.SKECount, 1);
    double next = 1.25;
    auto amount = [&next] { return next += 1.0; };
    int count = 0;
    auto whole = [&count] { return ++count; };
    for (int r = 0; r < block.Table6_1Count; ++r) {
        RQForm4Table6_1& row = block.Table6_1Rows[r];
        row.WRK_P = whole();
        for (double* field : {&row.FOT_P, &row.FOTINV_P, &row.C1, &row.C2, &row.C3, &row.I1,
                              &row.I2, &row.I3, &row.RATE_MIS_P, &row.MIS_ALL_P})
            *field = amount();
    }
    RQForm4Table8& t8 = block.Table8;
    for (int* field : {&t8.T6R3C1, &t8.T6R13C1, &t8.T6R4C1, &t8.T6R8C1, &t8.T6R14C1, &t8.T6R9C1,
                       &t8.T6R5C1, &t8.T6R6C1})
        *field = whole();
    for (double* field : {&t8.T6R3C2, &t8.T6R13C2, &t8.T6R4C2, &t8.T6R8C2, &t8.T6R14C2, &t8.T6R9C2,
                          &t8.T6R5C2, &t8.T6R6C2, &t8.T6R10C2, &t8.T6R11C2})
        *field = amount();
    RQForm4Table9& t9 = block.Table9;
    for (int* field : {&t9.M1, &t9.M2, &t9.M3, &t9.M5}) *field = whole();
    RQForm4Table10& t10 = block.Table10;
    for (int* field :
         {&t10.ATT_C1, &t10.ATT_C2, &t10.ATT_CL3, &t10.ATT_CL4, &t10.MED_C1, &t10.MED_C2})
        *field = whole();
    for (int r = 0; r < report.SKECount; ++r) {
        RQForm4TableSKE& row = report.SKERows[r];
        for (int* field : {&row.ID_RISC, &row.RATE_DEC, &row.RATE_INC}) *field = whole();
        for (double* field : {&row.RATE_MIS, &row.FOT, &row.C1, &row.C2, &row.C3, &row.FOTINV,
                              &row.I1, &row.I2, &row.I3, &row.NC, &row.RECKON})
            *field = amount();
    }
    document.CalculateReport();
    return document;
}

std::string ExchangeText(RQTarvikDocument& document) {
    char* text = nullptr;
    int length = 0;
    EXPECT_EQ(document.GetXML(RQTarvikDocument::XML_EXCHANGE, text, length), 0);
    std::string xml(text ? text : "", text ? static_cast<std::size_t>(length) : 0);
    Form4Document_Delete(text);
    return xml;
}

}  // namespace

class ReportRoundTrip : public PageViewTest {
protected:
    // Shows the report on a page of the kind, checks it and saves it into
    // the target.
    template <class View>
    void ShowCheckAndSave(const RQTarvikDocument& report, RQTarvikDocument& target) {
        auto* view = NewView<View>();
        ASSERT_TRUE(view->LoadFromDocument(report, true));
        ASSERT_TRUE(view->LoadPage());
        ASSERT_TRUE(WaitReady(view));
        EXPECT_TRUE(view->ValidateCells(target));
        EXPECT_TRUE(view->SaveToDocument(target));
    }
};

TEST_F(ReportRoundTrip, TheExampleReportComesBackFromItsPagesUnchanged) {
    RQTarvikDocument report = ExampleReport();
    RQTarvikDocument target = report;
    RQForm4& emptied = *target.GetForm4Struct();
    emptied.Chapter2.Table6_1Count = 0;
    emptied.Chapter2.AllocTable6_1();
    emptied.Chapter2.Table8 = RQForm4Table8();
    emptied.Chapter2.Table9 = RQForm4Table9();
    emptied.Chapter2.Table10 = RQForm4Table10();
    emptied.SKECount = 0;
    emptied.AllocTableSKE();

    ShowCheckAndSave<RQForm4Table6_1View>(report, target);
    Screenshot("roundtrip-table1_1");
    ShowCheckAndSave<RQForm4Table8_9View>(report, target);
    Screenshot("roundtrip-tables3_4");
    ShowCheckAndSave<RQForm4Table10View>(report, target);

    auto* ske = NewView<RQTarvikSKEView>();
    ASSERT_EQ(ske->BuildSKEPage(report.GetForm4Struct()->SKECount, report), 1);
    ASSERT_TRUE(WaitReady(ske));
    EXPECT_TRUE(ske->ValidateCells(target));
    EXPECT_TRUE(ske->SaveToDocument(target));
    Screenshot("roundtrip-ske");

    EXPECT_EQ(target.GetErrorCells()->Size(), 0);
    target.CalculateReport();
    const std::string expected = ExchangeText(report);
    EXPECT_NE(expected.find("<F4DECODE"), std::string::npos);
    EXPECT_NE(expected.find("<F4DOGOV"), std::string::npos);
    EXPECT_EQ(ExchangeText(target), expected);
}
