// The page of tables 1 and 2 through the program's commands: payment
// orders beyond the three lines of a month, and a month total typed by
// hand, from opening the report to the saved file and the print form.
#include <wx/notebook.h>

#include <fstream>
#include <sstream>

#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;

namespace {

// The example report (first quarter of 2017) paid by two orders: 272.00 on
// 10.02 and 272.00 on 10.03.
constexpr const char* kFebruaryOrder = "<PAYM_ORDER NUM=\"12\" DT=\"2017-02-10\" SUM=\"272.00\"/>";
constexpr const char* kMarchOrder = "<PAYM_ORDER NUM=\"31\" DT=\"2017-03-10\" SUM=\"272.00\"/>";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The print form of the report as the print command makes it.
std::string PrintHtml(RQTarvikDocument& document) {
    char* text = nullptr;
    int length = 0;
    EXPECT_EQ(document.GetPrintHtml(text, length), 0);
    std::string html = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    Form4Document_Delete(text);
    return html;
}

std::vector<std::string> Numbers(const RQForm4Chapter2& block) {
    std::vector<std::string> numbers;
    for (int i = 0; i < block.PayOrderCount; ++i) numbers.push_back(block.PayOrders[i].NUM);
    return numbers;
}

}  // namespace

class Tables12CommandsTest : public ShellTest {
protected:
    // The example report changed by the pairs of texts, as a file of the
    // test.
    std::string Report(const std::string& name,
                       std::initializer_list<std::pair<std::string, std::string>> changes) {
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        for (const auto& [from, to] : changes) text = Replace(text, from, to);
        std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string Cell(const std::string& id) {
        std::string value;
        view_->Page(SlotTable6_7)->GetValue(id, value);
        return value;
    }
};

TEST_F(Tables12CommandsTest, FourOrdersOfAMonthSurviveCheckSaveAndReopen) {
    // Four January orders in place of the February one; the Fund's debt at
    // the end follows the 728.00 more paid, so the report checks clean.
    std::string path =
        Report("four.xml", {{kFebruaryOrder,
                             "<PAYM_ORDER NUM=\"101\" DT=\"2017-01-11\" SUM=\"100.00\"/>\n"
                             "<PAYM_ORDER NUM=\"102\" DT=\"2017-01-12\" SUM=\"200.00\"/>\n"
                             "<PAYM_ORDER NUM=\"103\" DT=\"2017-01-13\" SUM=\"300.00\"/>\n"
                             "<PAYM_ORDER NUM=\"104\" DT=\"2017-01-14\" SUM=\"400.00\"/>"},
                            {"T7R18C1=\"4728.00\"", "T7R18C1=\"5456.00\""}});
    const std::string notice =
        "Не все платежные поручения отчета поместились на странице «Таб. 1,2», где для каждого "
        "месяца 3 строки: за январь показаны 3 из 4. Остальные поручения сохранены в отчете без "
        "изменений: они входят в итог месяца, в проверку, в сохраняемый файл и в печатную "
        "форму.";
    const std::vector<std::string> kept = {"101", "102", "103", "31", "104"};
    {
        RQDialogScript script;
        script.Message(notice);
        ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(path)));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Tarvik"});
    }
    EXPECT_FALSE(view_->IsModified());
    EXPECT_EQ(Cell("NUM3"), "103");
    EXPECT_EQ(Cell("NUM4"), "");
    EXPECT_EQ(Cell("SUM_T7R29C1"), "1\u202f000,00");

    {
        RQDialogScript script;
        script.Message("Результат проверки: УСПЕШНО!");
        EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
    }
    const RQForm4Chapter2& block = view_->Document().GetForm4Struct()->Chapter2;
    EXPECT_EQ(Numbers(block), kept);
    EXPECT_EQ(block.Table7.T7R29C1, 1000);
    EXPECT_EQ(Cell("SUM_T7R29C1"), "1\u202f000,00");

    // The print form has all four in the block of the first month (before
    // the lines of the second), in their order.
    const std::string html = PrintHtml(view_->Document());
    std::size_t at = html.find("data-field=\"NUM1\"");
    ASSERT_NE(at, std::string::npos);
    for (const char* number : {"101", "102", "103", "104"}) {
        at = html.find(std::string(">") + number + "<", at);
        EXPECT_NE(at, std::string::npos) << number;
    }
    EXPECT_LT(at, html.find("data-field=\"NUM4\""));

    // Saved: asked nothing but the file.
    std::string target = TempPath("saved.xml");
    {
        RQDialogScript script;
        script.File(target);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReportAs));
    }
    RQTarvikDocument saved;
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, target.c_str()), 0)
        << saved.GetValidateError();
    EXPECT_EQ(Numbers(saved.GetForm4Struct()->Chapter2), kept);
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.PayOrders[4].SUM, 400);
    EXPECT_NE(ReadFile(target).find("T7R29C1=\"1000.00\""), std::string::npos);

    // Opened again: told once more, the same orders, still unchanged.
    {
        RQDialogScript script;
        script.Message(notice);
        ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(target)));
    }
    EXPECT_EQ(Numbers(view_->Document().GetForm4Struct()->Chapter2), kept);
    EXPECT_EQ(Cell("SUM_T7R29C1"), "1\u202f000,00");
    EXPECT_FALSE(view_->IsModified());

    // The requisites changed: the pages are shown anew without a word, and
    // the orders stay.
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg& dialog) {
            dialog.TransferDataToWindow();
            return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        });
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
    }
    ASSERT_TRUE(view_->WaitForPages());
    {
        RQDialogScript script;
        script.Message("Результат проверки: УСПЕШНО!");
        EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
    }
    EXPECT_EQ(Numbers(view_->Document().GetForm4Struct()->Chapter2), kept);
}

TEST_F(Tables12CommandsTest, AMonthTotalTypedByHandPassesTheFirstCheck) {
    // Without payment orders the month totals are typed; the file has
    // 100.00 for February where 272.00 balances the report.
    std::string path = Report(
        "typed.xml",
        {{kFebruaryOrder, ""}, {kMarchOrder, ""}, {"T7R30C1=\"272.00\"", "T7R30C1=\"100.00\""}});
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(path)));
    ASSERT_TRUE(view_->WaitForPages());

    view_->Notebook()->SetSelection(view_->FindTab(SlotTable6_7));
    RQPageView* page = view_->Page(SlotTable6_7);
    ASSERT_FALSE(page->IsCellReadOnly("SUM_T7R30C1"));
    RQSimulatedUser user(page);
    ASSERT_TRUE(user.Click("SUM_T7R30C1"));
    user.Key('A', wxMOD_CONTROL);
    user.Type("272");
    ASSERT_TRUE(user.LeaveWithTab("SUM_T7R30C1"));
    EXPECT_EQ(Cell("SUMR12C1"), "544,00");
    EXPECT_TRUE(view_->IsModified());

    {
        RQDialogScript script;
        script.Message("Результат проверки: УСПЕШНО!");
        EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
        EXPECT_TRUE(script.Done());
    }
    const RQForm4Table7& t = view_->Document().GetForm4Struct()->Chapter2.Table7;
    EXPECT_EQ(t.T7R30C1, 272);
    EXPECT_EQ(t.T7_SUMR12C1, 544);
    EXPECT_EQ(t.T7_SUMR12C3, 544);
    EXPECT_EQ(t.T7_SUMR18C3, 5544);

    const std::string html = PrintHtml(view_->Document());
    for (const char* field : {"\"T7R30C1\">272.00<", "\"T7_SUMR12C1\">544.00<",
                              "\"T7_SUMR12C3\">544.00<", "\"T7_SUMR18C3\">5544.00<"})
        EXPECT_NE(html.find(field), std::string::npos) << field;
}
