// Amounts typed and pasted as accountants do, in the real page of tables 1
// and 2: what the cell keeps and shows, the live total that follows, the
// error colour of what is no amount, Tab in the order of the printed form
// and undo in a cell.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>
#include <vector>

#include "PageViewFixture.h"
#include "RQForm4Table6_7View.h"
#include "RQGuiHarness.h"
#include "TarvikNextQuarter.h"

using RQGuiHarness::PumpUntil;

namespace {

// U+202F, the narrow no-break space between thousands.
#define NNBSP "\u202f"

class AmountEntry : public PageViewTest {
protected:
    void SetUp() override {
        view = NewView<RQForm4Table6_7View>();
        // Row 1 column 5 of table 1 adds rows 2 and 3 of the month.
        document.GetForm4Struct()->Chapter2.Table6.NC2 = 20.5;
        document.CalculateReport();
        ASSERT_TRUE(LoadFresh(view, document));
    }

    std::string Value(const std::string& id) { return User().Value(id); }

    // Pastes the text over the cell's value, as Ctrl+A, Ctrl+V do.
    void PasteInto(const std::string& id, const std::string& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
        ASSERT_TRUE(User().Click(id));
        User().Key('A', wxMOD_CONTROL);
        User().Key('V', wxMOD_CONTROL);
    }

    std::string Attribute(const std::string& id, const std::string& name) {
        std::string value;
        view->RunScript(
            "String(document.getElementById('" + id + "').getAttribute('" + name + "'))", &value);
        return value;
    }

    RQForm4Table6_7View* view = nullptr;
    RQTarvikDocument document;
};

struct AmountCase {
    const char* text;
    bool pasted;         // pasted, or typed key by key
    const char* inCell;  // the cell right after the paste or the typing
    const char* shown;   // the cell once left
    const char* total;   // row 1 column 5: 20.50 and the cell's amount
    bool error;          // no amount: error colour and nothing counted
};

}  // namespace

TEST_F(AmountEntry, TypedAndPastedAmountsCountAsMeantOrShowAsErrors) {
    const AmountCase cases[] = {
        {"1 000,50", false, "1 000,50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        {"1.000,50", false, "1.000,50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        {"1000.50", false, "1000.50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        // Typed, the second comma is refused.
        {"1,5,5", false, "1,55", "1,55", "22,05", false},
        // Letters are refused; the value stays.
        {"abc", false, "1,55", "1,55", "22,05", false},
        {"1 000,50", true, "1 000,50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        {"1\u00a0000,50", true, "1\u00a0000,50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        {"1" NNBSP "000,50", true, "1" NNBSP "000,50", "1" NNBSP "000,50", "1" NNBSP "021,00",
         false},
        {"1.000,50", true, "1.000,50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        {"1000.50", true, "1000.50", "1" NNBSP "000,50", "1" NNBSP "021,00", false},
        // The currency goes; the amount is the whole number, not "12".
        {"12 345,67 руб.", true, "12 345,67", "12" NNBSP "345,67", "12" NNBSP "366,17", false},
        {"1 234 567,89 руб.", true, "1 234 567,89", "1" NNBSP "234" NNBSP "567,89",
         "1" NNBSP "234" NNBSP "588,39", false},
        // No amount: kept as pasted, marked at once, never read as "1,5".
        {"1,5,5", true, "1,5,5", "1,5,5", "20,50", true},
        {"abc", true, "abc", "abc", "20,50", true},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.text);
        if (c.pasted) {
            PasteInto("C2", c.text);
        } else {
            ASSERT_TRUE(User().Click("C2"));
            view->RunScript("document.activeElement.select(); 1", nullptr);
            User().Type(c.text);
        }
        EXPECT_TRUE(User().WaitForValue("C2", c.inCell)) << Value("C2");
        // Marked before the cell is left.
        EXPECT_EQ(Colour("C2") == "f6c1c1", c.error) << Colour("C2");
        EXPECT_EQ(Attribute("C2", "aria-invalid") == "true", c.error);
        ASSERT_TRUE(User().LeaveWithTab("C2"));
        EXPECT_EQ(Value("C2"), c.shown);
        EXPECT_EQ(Value("SUM_R1C5"), c.total);
        EXPECT_EQ(Colour("C2") == "f6c1c1", c.error) << Colour("C2");
    }
    // What is no amount is a finding of the check, with its text.
    PasteInto("C2", "abc");
    ASSERT_TRUE(User().LeaveWithTab("C2"));
    EXPECT_FALSE(view->ValidateCells(document));
    EXPECT_NE(Describe(document).find("abc"), std::string::npos) << Describe(document);
    EXPECT_NE(Attribute("C2", "aria-description").find("abc"), std::string::npos);
    Screenshot("amount-entry");
}

TEST_F(AmountEntry, TabGoesRowByRowInThePrintedOrder) {
    // Table 1 row 2 columns 3 to 6, row 3, ...; table 2 line 1.1 after 1.
    const std::vector<std::string> expected = {"NC",
                                               "NC1",
                                               "NC2",
                                               "NC3",
                                               "T1R3C2",
                                               "C1",
                                               "C2",
                                               "C3",
                                               "T1R5C2",
                                               "I1",
                                               "I2",
                                               "I3",
                                               "RATE_MIS",
                                               "RATE_DEC",
                                               "RATE_INC",
                                               "INC_DATE_DAY",
                                               "INC_DATE_MONTH",
                                               "INC_DATE_YEAR",
                                               "T7R1C1",
                                               "T7R41C1",
                                               "T7R3C1",
                                               "T7R5C1",
                                               "T7R6C1",
                                               "T7R7C1",
                                               "T7R9C1",
                                               "T7R13C1"};
    ASSERT_TRUE(User().Click("NC"));
    std::vector<std::string> order = {User().ActiveId()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const std::string from = order.back();
        User().Key(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return User().ActiveId() != from; })) << from;
        order.push_back(User().ActiveId());
    }
    EXPECT_EQ(order, expected);
    // And back with Shift+Tab.
    User().Key(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return User().ActiveId() == "T7R9C1"; })) << User().ActiveId();
    // The focused cell is whole on the screen.
    std::string inView;
    view->RunScript(
        "(function () { var r = document.activeElement.getBoundingClientRect();"
        " return r.top >= 0 && r.bottom <= window.innerHeight ? 'yes' : 'no'; })()",
        &inView);
    EXPECT_EQ(inView, "yes");
}

// With running totals the "всего с начала расчетного периода" of a row is
// calculated: Tab and Shift+Tab pass it by, a click and a screen reader
// still reach it, and once taken over by hand it is a stop again.
TEST_F(AmountEntry, TabPassesTheCalculatedRunningTotalsBy) {
    document.GetForm4Struct()->Chapter2.RunningTotals = 1;
    CalculateRunningTotals(&document.GetForm4Struct()->Chapter2);
    view = NewView<RQForm4Table6_7View>();
    ASSERT_TRUE(LoadFresh(view, document));
    ASSERT_TRUE(view->IsCellReadOnly("T1R3C2"));

    auto tabFrom = [&](const std::string& from, int modifiers) {
        EXPECT_TRUE(User().Click(from));
        User().Key(WXK_TAB, modifiers);
        EXPECT_TRUE(PumpUntil([&] { return User().ActiveId() != from; })) << from;
        return User().ActiveId();
    };
    // From the last month of row 2 into the first month of row 3, and back.
    EXPECT_EQ(tabFrom("NC3", 0), "C1");
    EXPECT_EQ(tabFrom("C1", wxMOD_SHIFT), "NC3");
    // Row 4's total too; and the calculated totals of row 1 before row 2.
    EXPECT_EQ(tabFrom("C3", 0), "I1");
    EXPECT_EQ(tabFrom("NC1", wxMOD_SHIFT), "IS_BUDJET");

    // Clicked, the total takes the caret; it keeps its name for a screen
    // reader.
    ASSERT_TRUE(User().Click("T1R3C2"));
    EXPECT_NE(Attribute("T1R3C2", "aria-label").find("вычисляется"), std::string::npos)
        << Attribute("T1R3C2", "aria-label");

    // Taken over by hand it is typed into, so Tab stops there again.
    ASSERT_TRUE(DoubleClick("T1R3C2"));
    ASSERT_FALSE(view->IsCellReadOnly("T1R3C2"));
    EXPECT_EQ(tabFrom("NC3", 0), "T1R3C2");
    EXPECT_EQ(tabFrom("C1", wxMOD_SHIFT), "T1R3C2");
}

TEST_F(AmountEntry, CtrlZUndoesRetypingAndCtrlShiftZRedoesIt) {
    ASSERT_TRUE(User().Click("C1"));
    User().Type("123");
    ASSERT_TRUE(User().WaitForValue("C1", "123"));
    User().Key('A', wxMOD_CONTROL);
    User().Type("45");
    ASSERT_TRUE(User().WaitForValue("C1", "45"));
    User().Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(User().WaitForValue("C1", "123")) << Value("C1");
    User().Key('Z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(User().WaitForValue("C1", "45")) << Value("C1");
    User().Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(User().WaitForValue("C1", "123")) << Value("C1");
    User().Key('Y', wxMOD_CONTROL);
    EXPECT_TRUE(User().WaitForValue("C1", "45")) << Value("C1");

    // A paste is undone the same way.
    PasteInto("C1", "12 345,67 руб.");
    ASSERT_TRUE(User().WaitForValue("C1", "12 345,67"));
    User().Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(User().WaitForValue("C1", "45")) << Value("C1");
}
