// The correction of a filed report in the program as the user starts it:
// made from the open report, every change marked on its page and listed
// in "Изменения", saved beside the filed report, which stays as it was.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/dataview.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "PdfProbe.h"
#include "ProgramFixture.h"
#include "RQChangesPane.h"
#include "RQClock.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQCorrectionNumberDlg.h"
#include "RQDialogScript.h"
#include "RQDocumentWindow.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "TarvikNextQuarter.h"
#include "TempDir.h"

using namespace tarvik::testsupport;
using RQGuiHarness::PumpUntil;
namespace fs = std::filesystem;
namespace Id = RQCommandId;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An amount's digits and decimal comma, whatever spaces group it.
std::string Digits(const std::string& text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-') digits += c;
    return digits;
}

// The texts of a window's labels, each unwrapped, one a line.
std::string Texts(wxWindow& window) {
    std::string texts;
    for (wxWindow* child : window.GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            wxString text = label->GetLabel();
            text.Replace("\n", " ");
            texts += text.utf8_string() + "\n";
        }
    return texts;
}

void Settle(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, ms + 100);
}

}  // namespace

class ProgramCorrectionTest : public ProgramFixture {
protected:
    // The example report as filed, in the test's folder, with the
    // correction number given.
    fs::path Filed(int number = 0) {
        RQTarvikDocument document;
        const std::string example =
            std::string(TARVIK_SOURCE_DIR) + "/examples/7701234567_2017_03.xml";
        EXPECT_EQ(document.LoadXML(RQTarvikDocument::XML_EXTENDED, example.c_str()), 0);
        document.GetForm4Struct()->TitleList.NumCorr = number;
        const fs::path path = dir_.path() / "7701234567_2017_03.xml";
        EXPECT_EQ(document.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }
    bool StartWith(const fs::path& path) {
        RQDialogScript script;
        return CTarvikApp::StartUp(frame_, wxString::FromUTF8(path.string())) &&
               view_->WaitForPages() && script.Done();
    }
    // The row of the change of the cell in "Изменения", or -1.
    int ChangeRow(const std::string& cell) const {
        const auto& changes = view_->Correction().Changes();
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].CellId == cell) return int(i);
        return -1;
    }
    // The second quarter's report made from the filed first one and filed
    // beside it; table 1's months set to the amount when one is given.
    fs::path FiledSecondQuarter(const fs::path& filed, double months = 0) {
        RQTarvikDocument first, second;
        EXPECT_EQ(first.LoadXML(RQTarvikDocument::XML_EXTENDED, filed.c_str()), 0);
        first.CalculateReport();
        EXPECT_TRUE(
            MakeNextQuarterReport(*first.GetForm4Struct(), *second.GetForm4Struct(), nullptr));
        if (months > 0) {
            RQForm4Table6& table1 = second.GetForm4Struct()->Chapter2.Table6;
            table1.C1 = table1.C2 = table1.C3 = months;
        }
        second.CalculateReport();
        const fs::path path = dir_.path() / "7701234567_2017_06.xml";
        EXPECT_EQ(second.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }
    // The open report corrected with the number offered, its first month
    // of table 1 changed and the change listed.
    void CorrectFirstMonth() {
        {
            RQDialogScript script;
            script.Dialog<RQCorrectionNumberDlg>([](RQCorrectionNumberDlg&) { return wxID_OK; });
            ASSERT_TRUE(frame_->RunCommand(Id::CreateCorrection));
            ASSERT_TRUE(script.Done());
        }
        ASSERT_TRUE(view_->WaitForPages());
        ASSERT_TRUE(view_->Page(SlotTable6_7)->EnterCellText("C1", "123 456,78"));
        ASSERT_TRUE(PumpUntil([&] { return ChangeRow("C1") >= 0; }, 10000));
    }
    // The change mark of a page's cell: its description, what a screen
    // reader is told of it, its outline's style.
    std::string Mark(RQPageSlot slot, const std::string& cell) {
        std::string text;
        view_->Page(slot)->RunScript(
            "(function (e) { return e ? [e.getAttribute('data-tarvik-change'), "
            "e.getAttribute('aria-description'), getComputedStyle(e).outlineStyle].join('|')"
            " : 'no cell'; })(document.getElementById('" +
                cell + "'))",
            &text);
        return text;
    }

    RQSimulatedUser user_;
};

TEST_F(ProgramCorrectionTest, AFiledReportCorrectedEveryChangeShownSavedBesideTheOriginal) {
    const fs::path filed = Filed();
    const std::string filedBytes = Bytes(filed);
    ASSERT_TRUE(StartWith(filed));
    RQPageView* table1 = view_->Page(SlotTable6_7);
    user_.SetView(table1);
    const std::string oldAmount = user_.Value("C1");
    ASSERT_FALSE(Digits(oldAmount).empty());

    {
        RQDialogScript script;
        script.Dialog<RQCorrectionNumberDlg>([](RQCorrectionNumberDlg& dialog) {
            // The organisation as its title page shows it.
            EXPECT_EQ(Texts(dialog).find("Уточненный расчет к отчету за I квартал 2017 г., рег. "
                                         "номер 7701234567, ИНН 7701234560 (первичный отчет)."),
                      0u)
                << Texts(dialog);
            // One above the filed report's.
            EXPECT_EQ(dialog.Number(), 1);
            EXPECT_EQ(dialog.NumberField()->GetMin(), 1);
            EXPECT_EQ(dialog.NumberField()->GetMax(), 999);
            return wxID_OK;
        });
        ASSERT_TRUE(frame_->RunCommand(Id::CreateCorrection));
        ASSERT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    const RQCorrection& correction = view_->Correction();
    ASSERT_TRUE(correction.IsCorrection());
    EXPECT_EQ(correction.OriginalPath().utf8_string(), filed.string());
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.NumCorr, 1);
    // Shown as a changed report without a file of its own.
    EXPECT_TRUE(view_->FilePath().empty());
    EXPECT_TRUE(frame_->GetTitle().StartsWith("*")) << frame_->GetTitle();
    // The correction number is the first change, on the title page.
    const int number = ChangeRow("NumCorr");
    ASSERT_GE(number, 0);
    EXPECT_EQ(correction.Changes()[size_t(number)].NewValue, "1");
    EXPECT_EQ(Mark(SlotTitle, "NumCorr").rfind("было ", 0), 0u) << Mark(SlotTitle, "NumCorr");
    EXPECT_EQ(view_->Lists()->GetSelection(), 1);

    // One amount typed: marked on its page and listed once the cell is left.
    ASSERT_TRUE(table1->EnterCellText("C1", "123 456,78"));
    ASSERT_TRUE(PumpUntil([&] { return ChangeRow("C1") >= 0; }, 10000));
    const RQReportChange change = correction.Changes()[size_t(ChangeRow("C1"))];
    EXPECT_EQ(change.TableName, "Таблица 1");
    EXPECT_EQ(Digits(change.OldValue), Digits(oldAmount));
    EXPECT_EQ(Digits(change.NewValue), "123456,78");
    const std::string mark = Mark(SlotTable6_7, "C1");
    EXPECT_EQ(mark, "было " + change.OldValue + "|было " + change.OldValue + "|dashed") << mark;
    // The totals that follow from it are changes too.
    const int total = ChangeRow("SUM_R1C4");
    ASSERT_GE(total, 0);
    EXPECT_EQ(Digits(correction.Changes()[size_t(total)].NewValue), "124456,78");
    EXPECT_EQ(Mark(SlotTable6_7, "SUM_R1C4").rfind("было ", 0), 0u);
    // Cells not changed carry no mark.
    EXPECT_EQ(Mark(SlotTable6_7, "C2"), "||none");
    // The list shows the place, the old and the new value.
    RQChangesPane* pane = correction.Pane();
    const unsigned row = unsigned(ChangeRow("C1"));
    EXPECT_EQ(pane->CellText(row, RQChangesPane::ColTable).utf8_string(), "Таблица 1");
    EXPECT_EQ(pane->CellText(row, RQChangesPane::ColOld).utf8_string(), change.OldValue);
    EXPECT_EQ(pane->CellText(row, RQChangesPane::ColNew).utf8_string(), change.NewValue);
    view_->Lists()->SetSelection(1);
    view_->Notebook()->SetSelection(size_t(view_->FindTab(SlotTable6_7)));
    RQSimulatedUser::Screenshot("correction-marked-table1", table1);

    // Enter on the row takes the user to the cell.
    view_->Notebook()->SetSelection(size_t(view_->FindTab(SlotTitle)));
    pane->List()->SetFocus();
    Settle(150);
    pane->SelectRow(int(row));
    Settle(150);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return view_->Notebook()->GetSelection() == view_->FindTab(SlotTable6_7) &&
                   user_.ActiveId() == "C1";
        },
        5000))
        << view_->Notebook()->GetSelection() << " '" << user_.ActiveId() << "'";
    RQSimulatedUser::Screenshot("correction-followed", table1);

    // Saved: the name proposed beside the filed report, with the number.
    const fs::path saved = dir_.path() / "7701234567_2017_03_уточн001.xml";
    {
        RQDialogScript script;
        // The typed amount no longer agrees with the totals of table 2.
        script.MessageStarting("В отчете найдены ошибки форматно-логического контроля", wxID_YES)
            .File(saved.string());
        ASSERT_TRUE(frame_->RunCommand(Id::SaveReport));
        ASSERT_TRUE(script.Done()) << (script.Messages().empty() ? "" : script.Messages()[0]);
        ASSERT_EQ(script.ProposedNames().size(), 1u);
        EXPECT_EQ(script.ProposedNames()[0], "7701234567_2017_03_уточн001.xml");
    }
    EXPECT_EQ(Bytes(filed), filedBytes);
    RQTarvikDocument written;
    ASSERT_EQ(written.LoadXML(RQTarvikDocument::XML_EXTENDED, saved.c_str()), 0);
    EXPECT_EQ(written.GetForm4Struct()->TitleList.NumCorr, 1);
    EXPECT_DOUBLE_EQ(written.GetForm4Struct()->Chapter2.Table6.C1, 123456.78);
    EXPECT_FALSE(frame_->GetTitle().StartsWith("*"));
    // Still compared with the filed report after the save.
    EXPECT_GE(ChangeRow("C1"), 0);
    EXPECT_EQ(Mark(SlotTable6_7, "C1").rfind("было ", 0), 0u) << Mark(SlotTable6_7, "C1");

    // The check protocol ends with the page of the changes.
    {
        RQDialogScript script;
        ASSERT_TRUE(frame_->RunCommand(Id::ShowProtocol));
        EXPECT_TRUE(script.Done());
    }
    RQDocumentWindow* protocol = view_->Protocol();
    ASSERT_NE(protocol, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return protocol->IsLoaded(); }, 20000));
    std::string shown;
    ASSERT_TRUE(protocol->RunScript("document.body.innerText", &shown));
    // The name the program proposed passes the file-name rule.
    EXPECT_EQ(shown.find("Имя файла не соответствует"), std::string::npos) << shown;
    EXPECT_NE(shown.find("7701234567_2017_03_уточн001.xml"), std::string::npos) << shown;
    const size_t page = shown.find("ПЕРЕЧЕНЬ ИЗМЕНЕНИЙ");
    ASSERT_NE(page, std::string::npos) << shown;
    const std::string changes = shown.substr(page);
    EXPECT_NE(changes.find("В сравнении с отчетом «7701234567_2017_03.xml». Изменений: " +
                           std::to_string(correction.Changes().size()) + "."),
              std::string::npos)
        << changes;
    EXPECT_NE(Digits(changes).find(Digits(change.OldValue) + "123456,78"), std::string::npos)
        << changes;
    EXPECT_NE(changes.find("Номер корректировки"), std::string::npos) << changes;
    protocol->RunScript("window.scrollTo(0, document.body.scrollHeight); 1", nullptr);
    Settle(300);
    RQSimulatedUser::Screenshot("correction-protocol");
}

TEST_F(ProgramCorrectionTest, SavingOverTheFiledReportAsksFirstAndCancelLeavesIt) {
    const fs::path filed = Filed(2);
    const std::string filedBytes = Bytes(filed);
    ASSERT_TRUE(StartWith(filed));
    {
        RQDialogScript script;
        script.Dialog<RQCorrectionNumberDlg>([](RQCorrectionNumberDlg& dialog) {
            EXPECT_EQ(dialog.Number(), 3);
            dialog.NumberField()->SetValue(5);
            return wxID_OK;
        });
        ASSERT_TRUE(frame_->RunCommand(Id::CreateCorrection));
        ASSERT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.NumCorr, 5);
    // The user picks the filed report's own name: asked, naming it as the
    // filed report; "Отмена" writes nothing.
    {
        RQDialogScript script;
        script.File(filed.string())
            .MessageStarting("Файл «7701234567_2017_03.xml» — поданный отчет", wxID_CANCEL);
        ASSERT_TRUE(frame_->RunCommand(Id::SaveReportAs));
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(script.ProposedNames().size(), 1u);
        EXPECT_EQ(script.ProposedNames()[0], "7701234567_2017_03_уточн005.xml");
    }
    EXPECT_EQ(Bytes(filed), filedBytes);
    EXPECT_TRUE(view_->FilePath().empty());
    EXPECT_TRUE(frame_->GetTitle().StartsWith("*"));
}

TEST_F(ProgramCorrectionTest, AReportThatCannotBeCorrectedIsRefusedWithItsReason) {
    ASSERT_TRUE(StartWith(Filed(999)));
    const std::string before = view_->Document().GetForm4Struct()->TitleList.REG_NUM;
    RQDialogScript script;
    script.MessageStarting("Уточненный расчет не создан: ");
    ASSERT_TRUE(frame_->RunCommand(Id::CreateCorrection));
    ASSERT_TRUE(script.Done());
    EXPECT_NE(script.Messages()[0].find("999"), std::string::npos) << script.Messages()[0];
    // The filed report stays open as it was, compared with nothing.
    EXPECT_FALSE(view_->Correction().Active());
    EXPECT_EQ(view_->Document().GetForm4Struct()->TitleList.NumCorr, 999);
    EXPECT_FALSE(view_->FilePath().empty());
}

TEST_F(ProgramCorrectionTest, TheLaterQuarterIsCorrectedWithItWhenTheUserSaysSo) {
    const fs::path filed = Filed();
    const fs::path secondFiled = FiledSecondQuarter(filed, 50000);
    const std::string secondBytes = Bytes(secondFiled);

    ASSERT_TRUE(StartWith(filed));
    ASSERT_NO_FATAL_FAILURE(CorrectFirstMonth());
    const fs::path saved = dir_.path() / "7701234567_2017_03_уточн001.xml";
    {
        RQDialogScript script;
        script.MessageStarting("В отчете найдены ошибки форматно-логического контроля", wxID_YES)
            .File(saved.string())
            .MessageStarting(
                "Суммы с начала года в более поздних отчетах 2017 г. следуют из "
                "исправленного квартала. Создать и сохранить уточненные расчеты "
                "этих отчетов (1)?",
                wxID_OK);
        ASSERT_TRUE(frame_->RunCommand(Id::SaveReport));
        ASSERT_TRUE(script.Done());
    }
    // The filed second quarter stays; its correction is beside it.
    EXPECT_EQ(Bytes(secondFiled), secondBytes);
    RQTarvikDocument corrected, following;
    ASSERT_EQ(corrected.LoadXML(RQTarvikDocument::XML_EXTENDED, saved.c_str()), 0);
    const fs::path followingPath = dir_.path() / "7701234567_2017_06_уточн001.xml";
    ASSERT_EQ(following.LoadXML(RQTarvikDocument::XML_EXTENDED, followingPath.c_str()), 0);
    const RQForm4& made = *following.GetForm4Struct();
    EXPECT_EQ(made.TitleList.QUART_NUM, 6);
    EXPECT_EQ(made.TitleList.NumCorr, 1);
    // Its running total: the corrected first quarter's and its own months.
    EXPECT_NEAR(made.Chapter2.Table6.T1R3C2,
                corrected.GetForm4Struct()->Chapter2.Table6.T1R3C2 + 150000, 0.005);
    EXPECT_DOUBLE_EQ(made.Chapter2.Table6.C1, 50000);
}

TEST_F(ProgramCorrectionTest, AnyReportComparedWithAnotherOnceTheUserAgreesToTheirDifference) {
    const fs::path filed = Filed();
    // Another organisation's report of the period, one amount apart.
    RQTarvikDocument other;
    ASSERT_EQ(other.LoadXML(RQTarvikDocument::XML_EXTENDED, filed.c_str()), 0);
    other.GetForm4Struct()->TitleList.REG_NUM = "7709876543";
    other.GetForm4Struct()->Chapter2.Table6.C2 += 500;
    const fs::path otherPath = dir_.path() / "other.xml";
    ASSERT_EQ(other.SaveXML(RQTarvikDocument::XML_EXCHANGE, otherPath.c_str()), 0);
    ASSERT_TRUE(StartWith(filed));
    EXPECT_TRUE(frame_->IsCommandEnabled(Id::CompareWithReport));
    const RQCorrection& comparison = view_->Correction();
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        RQDialogScript script;
        script.File(otherPath.string()).MessageStarting("Отчеты разных организаций", answer);
        ASSERT_TRUE(frame_->RunCommand(Id::CompareWithReport));
        ASSERT_TRUE(script.Done());
        EXPECT_NE(script.Messages()[0].find("Все равно сравнить отчеты?"), std::string::npos);
        EXPECT_EQ(comparison.Active(), answer == wxID_OK);
    }
    EXPECT_FALSE(comparison.IsCorrection());
    EXPECT_EQ(view_->Lists()->GetSelection(), 1);
    ASSERT_GE(ChangeRow("REG_NUM"), 0);
    const int amount = ChangeRow("C2");
    ASSERT_GE(amount, 0);
    const RQReportChange& change = comparison.Changes()[size_t(amount)];
    EXPECT_EQ(Digits(change.OldValue), "100500,00");
    EXPECT_EQ(Digits(change.NewValue), "100000,00");
    EXPECT_EQ(Mark(SlotTable6_7, "C2").rfind("было " + change.OldValue + "|", 0), 0u)
        << Mark(SlotTable6_7, "C2");
    // The report itself is not changed by the comparison.
    EXPECT_FALSE(view_->IsModified());

    // Another report opened: nothing compared, no marks left.
    {
        RQDialogScript script;
        script.File(otherPath.string());
        ASSERT_TRUE(frame_->RunCommand(Id::OpenReport));
        ASSERT_TRUE(script.Done());
    }
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_FALSE(comparison.Active());
    EXPECT_TRUE(comparison.Changes().empty());
    EXPECT_EQ(Mark(SlotTable6_7, "C2"), "||none");
}

TEST_F(ProgramCorrectionTest, TheRunningTotalsCheckedAgainstThePreviousQuartersFile) {
    const fs::path filed = Filed();
    const fs::path secondPath = FiledSecondQuarter(filed);
    // The first quarter filed since with another first month: the half
    // year's running totals no longer follow from it.
    RQTarvikDocument first;
    ASSERT_EQ(first.LoadXML(RQTarvikDocument::XML_EXTENDED, filed.c_str()), 0);
    RQForm4Table6& refiled = first.GetForm4Struct()->Chapter2.Table6;
    refiled.C1 += 1000;
    refiled.T1R3C2 += 1000;
    first.CalculateReport();
    const fs::path firstPath = dir_.path() / "first.xml";
    ASSERT_EQ(first.SaveXML(RQTarvikDocument::XML_EXCHANGE, firstPath.c_str()), 0);

    ASSERT_TRUE(StartWith(secondPath));
    // A report that is not the previous quarter's is refused with the reason.
    {
        RQDialogScript script;
        script.File(secondPath.string()).MessageStarting("Сверка невозможна: ");
        ASSERT_TRUE(frame_->RunCommand(Id::CheckWithPrevious));
        ASSERT_TRUE(script.Done());
    }
    {
        RQDialogScript script;
        script.File(firstPath.string())
            .MessageStarting("Сверка с предыдущим отчетом «first.xml»: предупреждений ");
        ASSERT_TRUE(frame_->RunCommand(Id::CheckWithPrevious));
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(script.Messages()[0].find("предупреждений 0"), std::string::npos)
            << script.Messages()[0];
    }
    // The warnings name the other file, and stay with every later check.
    for (int check = 0; check < 2; ++check) {
        const RQForm4ErrorCells* findings = view_->Document().GetErrorCells();
        bool named = false;
        for (int i = 0; i < findings->Size(); ++i)
            named = named || findings->Get(i)->Message.find("first.xml") != std::string::npos;
        EXPECT_TRUE(named) << check;
        view_->RunCheck(true);
    }
}

// The whole road of a correction: made from the filed report, one amount
// changed, saved beside it (the filed file as it was) with the later
// quarter corrected too; the preview and the PDF of its form end with the
// page of the changes, which the PDF takes only when the user says so.
TEST_F(ProgramCorrectionTest, TheCorrectionsFormEndsWithItsChangeListInThePreviewAndThePdf) {
    const fs::path filed = Filed();
    const std::string filedBytes = Bytes(filed);
    const fs::path secondFiled = FiledSecondQuarter(filed);

    ASSERT_TRUE(StartWith(filed));
    ASSERT_NO_FATAL_FAILURE(CorrectFirstMonth());
    const RQReportChange change = view_->Correction().Changes()[size_t(ChangeRow("C1"))];
    const fs::path saved = dir_.path() / "7701234567_2017_03_уточн001.xml";
    {
        RQDialogScript script;
        script.MessageStarting("В отчете найдены ошибки форматно-логического контроля", wxID_YES)
            .File(saved.string())
            .MessageStarting("Суммы с начала года в более поздних отчетах 2017 г.", wxID_OK);
        ASSERT_TRUE(frame_->RunCommand(Id::SaveReport));
        ASSERT_TRUE(script.Done());
        ASSERT_EQ(script.ProposedNames().size(), 1u);
        EXPECT_EQ(script.ProposedNames()[0], saved.filename().string());
    }
    EXPECT_EQ(Bytes(filed), filedBytes);
    EXPECT_TRUE(fs::exists(saved));
    RQTarvikDocument following;
    ASSERT_EQ(following.LoadXML(RQTarvikDocument::XML_EXTENDED,
                                (dir_.path() / "7701234567_2017_06_уточн001.xml").c_str()),
              0);
    EXPECT_EQ(following.GetForm4Struct()->TitleList.NumCorr, 1);
    const size_t changeCount = view_->Correction().Changes().size();

    // The preview: the change page after the landscape SKE sheets.
    {
        RQDialogScript script;
        ASSERT_TRUE(frame_->RunCommand(Id::PreviewReport));
        ASSERT_TRUE(script.Done());
    }
    RQDocumentWindow* preview = view_->Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return preview->IsLoaded(); }, 20000));
    std::string sheets;
    ASSERT_TRUE(preview->RunScript(
        "Array.prototype.map.call(document.querySelectorAll('.rq-sheet'), function (s) {"
        " return s.className.replace('rq-sheet ', '') + ':' + (s.firstChild.id || ''); })"
        ".slice(-2).join(' ')",
        &sheets));
    EXPECT_EQ(sheets, "landscape: portrait grows:page-changes");
    std::string shownPage;
    ASSERT_TRUE(
        preview->RunScript("document.getElementById('page-changes').innerText", &shownPage));
    EXPECT_NE(Digits(shownPage).find(Digits(change.OldValue) + "123456,78"), std::string::npos)
        << shownPage;
    preview->RunScript(
        "document.getElementById('page-changes').scrollIntoView(); window.scrollBy(0, -40); 1",
        nullptr);
    Settle(300);
    RQSimulatedUser::Screenshot("correction-preview-changes");
    preview->Hide();

    // The PDF asked with the page: it is the last one, after the SKE pages.
    settings_->SetChangeListInPdf(true);
    const std::string pdf = Path("form.pdf");
    {
        RQDialogScript script;
        script
            .Dialog<wxMessageDialog>([&](wxMessageDialog& box) {
                EXPECT_EQ(box.GetMessage().utf8_string(),
                          "Добавить в PDF страницу «Перечень изменений» (изменений: " +
                              std::to_string(changeCount) + ")?");
                // A question of the program, the last answer the default.
                EXPECT_EQ(box.GetTitle(), "Tarvik");
                EXPECT_FALSE(box.GetMessageDialogStyle() & wxNO_DEFAULT);
                return wxID_YES;
            })
            .File(pdf);
        ASSERT_TRUE(frame_->RunCommand(Id::SavePdf));
        ASSERT_TRUE(script.Done());
    }
    const int pages = tarvik::testsupport::PdfPageCount(pdf);
    ASSERT_GT(pages, 2);
    const std::vector<tarvik::testsupport::PdfPage> sizes =
        tarvik::testsupport::PdfPages(pdf, pages);
    EXPECT_TRUE(sizes[size_t(pages) - 2].Landscape());
    EXPECT_FALSE(sizes[size_t(pages) - 1].Landscape());
    const std::string last = tarvik::testsupport::PdfPageText(pdf, pages);
    EXPECT_NE(last.find("ПЕРЕЧЕНЬ ИЗМЕНЕНИЙ"), std::string::npos) << last;
    EXPECT_NE(last.find("В сравнении с отчетом «7701234567_2017_03.xml». Изменений: " +
                        std::to_string(changeCount) + "."),
              std::string::npos)
        << last;
    EXPECT_NE(Digits(last).find(Digits(change.OldValue)), std::string::npos) << last;
    EXPECT_NE(Digits(last).find("123456,78"), std::string::npos) << last;
    EXPECT_EQ(tarvik::testsupport::PdfPageText(pdf, pages - 1).find("ПЕРЕЧЕНЬ ИЗМЕНЕНИЙ"),
              std::string::npos);

    // Without the page: the form alone, and that answer is the next default.
    const std::string plain = Path("plain.pdf");
    {
        RQDialogScript script;
        script.MessageStarting("Добавить в PDF страницу «Перечень изменений»", wxID_NO).File(plain);
        ASSERT_TRUE(frame_->RunCommand(Id::SavePdf));
        ASSERT_TRUE(script.Done());
    }
    EXPECT_EQ(tarvik::testsupport::PdfPageCount(plain), pages - 1);
    EXPECT_FALSE(settings_->ChangeListInPdf());
    {
        RQDialogScript script;
        script.Dialog<wxMessageDialog>([](wxMessageDialog& box) {
            EXPECT_TRUE(box.GetMessageDialogStyle() & wxNO_DEFAULT);
            return wxID_CANCEL;
        });
        ASSERT_TRUE(frame_->RunCommand(Id::SavePdf));
        ASSERT_TRUE(script.Done());
    }
}
