// A real report through the four pages and back: every value the pages
// show returns into its own field.
#include <fstream>
#include <sstream>
#include <type_traits>
#include <typeinfo>

#include "PageViewFixture.h"
#include "RQForm4Table10View.h"
#include "RQForm4Table6_1View.h"
#include "RQForm4Table6_7View.h"
#include "RQForm4Table8_9View.h"
#include "RQForm4Title.h"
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

// The check of a page and the values it saves come from one read of the
// page: the save adds no batch to the check's, gives what a save of its own
// gives, and a cell in error leaves the report unread.
class OneReadOfAPage : public ReportRoundTrip {
protected:
    template <class View>
    View* Shown(const RQTarvikDocument& report) {
        auto* view = NewView<View>();
        if constexpr (std::is_same_v<View, RQTarvikSKEView>) {
            EXPECT_EQ(view->BuildSKEPage(report.GetForm4Struct()->SKECount, report), 1);
            EXPECT_TRUE(WaitReady(view));
        } else {
            EXPECT_TRUE(LoadFresh(view, report));
        }
        return view;
    }

    template <class View>
    void ChecksAndSavesFromOneRead(const RQTarvikDocument& report) {
        SCOPED_TRACE(typeid(View).name());
        View* view = Shown<View>(report);
        // A save alone, and a check alone once its colours are shown.
        RQTarvikDocument alone = report;
        ASSERT_TRUE(view->SaveToDocument(alone));
        RQTarvikDocument scratch;
        ASSERT_TRUE(view->ValidateCells(scratch));
        unsigned before = view->BatchesSent();
        ASSERT_TRUE(view->ValidateCells(scratch));
        const unsigned checkBatches = view->BatchesSent() - before;
        EXPECT_GE(checkBatches, 1u);

        RQTarvikDocument checked;
        RQTarvikDocument read = report;
        before = view->BatchesSent();
        EXPECT_EQ(view->CheckAndSave(checked, &read), RQPageView::CheckOutcome::Passed)
            << Describe(checked);
        EXPECT_EQ(view->BatchesSent() - before, checkBatches);
        EXPECT_EQ(checked.GetErrorCells()->Size(), 0) << Describe(checked);
        EXPECT_EQ(ExchangeText(read), ExchangeText(alone));

        // The reading is gone with the pass: a value put in afterwards is
        // read from the page.
        const std::string id = FirstInputCell(view);
        ASSERT_FALSE(id.empty());
        ASSERT_TRUE(view->SetText(id, "12x"));
        std::string shown;
        ASSERT_TRUE(view->GetValue(id, shown));
        EXPECT_EQ(shown, "12x");

        // A cell in error fails the check with the finding of a check alone,
        // and nothing is read.
        RQTarvikDocument alsoChecked;
        view->ValidateCells(alsoChecked);
        RQTarvikDocument failed, untouched = report;
        EXPECT_EQ(view->CheckAndSave(failed, &untouched), RQPageView::CheckOutcome::CellErrors);
        EXPECT_EQ(Describe(failed), Describe(alsoChecked));
        EXPECT_GE(failed.GetErrorCells()->Size(), 1);
        RQTarvikDocument original = report;
        EXPECT_EQ(ExchangeText(untouched), ExchangeText(original));
    }

    // The page's first cell of whole numbers, where "12x" is an error.
    template <class View>
    static std::string FirstInputCell(View*) {
        auto first = [](const auto& cells, const char* row) {
            for (const CellDescription& cell : cells)
                if (cell.Kind == CellKind::Integer) return std::string(cell.Id) + row;
            return std::string();
        };
        if constexpr (std::is_same_v<View, RQForm4Title>) return first(View::TitleCells, "");
        if constexpr (std::is_same_v<View, RQForm4Table6_7View>)
            return first(View::Table6_7Cells, "");
        if constexpr (std::is_same_v<View, RQForm4Table6_1View>)
            return first(View::Table6_1Cells, "_1");
        if constexpr (std::is_same_v<View, RQForm4Table8_9View>)
            return first(View::Table8_9Cells, "");
        if constexpr (std::is_same_v<View, RQForm4Table10View>)
            return first(View::Table10Cells, "");
        if constexpr (std::is_same_v<View, RQTarvikSKEView>) return first(View::SKECells, "_1");
        return std::string();
    }
};

TEST_F(OneReadOfAPage, EachPageIsCheckedAndSavedFromOneRead) {
    const RQTarvikDocument report = ExampleReport();
    ChecksAndSavesFromOneRead<RQForm4Title>(report);
    ChecksAndSavesFromOneRead<RQForm4Table6_7View>(report);
    ChecksAndSavesFromOneRead<RQForm4Table6_1View>(report);
    ChecksAndSavesFromOneRead<RQForm4Table8_9View>(report);
    ChecksAndSavesFromOneRead<RQForm4Table10View>(report);
    ChecksAndSavesFromOneRead<RQTarvikSKEView>(report);
}
