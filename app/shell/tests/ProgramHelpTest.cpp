// The guide ("Помощь → Справка", F1) and the About box in the program as
// the user starts it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "PdfProbe.h"
#include "ProgramFixture.h"
#include "RQCommandIds.h"
#include "RQDialogScript.h"
#include "RQDocumentWindow.h"
#include "RQEventLoop.h"
#include "RQHelpGuide.h"
#include "RQPageFactory.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "TarvikReference.h"
#include "TempDir.h"

namespace Id = RQCommandId;

namespace {

// Runs the script in the guide and gives its result as text.
std::string Eval(RQDocumentWindow& guide, const std::string& script) {
    std::string result;
    // A failed script is reported with its text, and the empty result then fails the caller's
    // comparison as well.
    EXPECT_TRUE(guide.RunScript(script, &result)) << script;
    return result;
}

}  // namespace

class ProgramHelpTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The fixture's frame is created hidden. Shown here, it can take focus and simulated keys
        // and can parent a guide the user would see.
        frame_->Show();
    }
    bool StartWithExample() { return StartWith(Example()); }
    // The guide after F1, loaded.
    RQDocumentWindow* Guide() {
        RQDocumentWindow* guide = RQHelpGuide::Find(frame_);
        // Waits up to 10 seconds for the guide to load and show, and ignores the wait's outcome. A
        // guide that is found but not loaded still yields null, so callers' ASSERT_NE stops the
        // test.
        if (guide)
            tarvik::RunLoopUntil([guide] { return guide->IsLoaded() && guide->IsShown(); }, 10000);
        return guide && guide->IsLoaded() ? guide : nullptr;
    }
};

TEST_F(ProgramHelpTest, F1ShowsTheGuideWithEveryRuleAndEveryShortcut) {
    // No report is started in this test, so Help must be enabled and must work on the empty main
    // window.
    ASSERT_TRUE(frame_->IsCommandEnabled(Id::Help));
    ASSERT_TRUE(frame_->RunCommand(Id::Help));
    RQDocumentWindow* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(Eval(*guide, "document.title"), "Справка");
    // Opened from the command rather than from a tab, the guide stays at the top of the page. The
    // F1-on-a-tab test checks the opposite.
    EXPECT_EQ(Eval(*guide, "String(window.scrollY)"), "0");

    // Every rule of the control, each once.
    EXPECT_EQ(Eval(*guide, "String(document.querySelectorAll('li.rule').length)"),
              std::to_string(CheckRuleList().size()));
    // The rendered text of the whole page. Every phrase check below searches this one string.
    const std::string text = Eval(*guide, "document.body.innerText");
    for (const RQCheckRule& rule : CheckRuleList())
        EXPECT_NE(text.find(rule.Text), std::string::npos) << rule.Text;

    // Every shortcut of the menu, with its command.
    int shortcuts = 0;
    const wxMenuBar& bar = *frame_->GetMenuBar();
    // Only the direct items of each top-level menu are visited; items inside submenus are not. An
    // item counts as a shortcut only if its label has a tab, with the key after it.
    for (std::size_t m = 0; m < bar.GetMenuCount(); ++m) {
        for (const wxMenuItem* item : bar.GetMenu(m)->GetMenuItems()) {
            const wxString label = item->GetItemLabel();
            if (label.Find('\t') == wxNOT_FOUND) continue;
            ++shortcuts;
            // For a label such as "&Сохранить\tCtrl+S", key is "Ctrl+S" and name is "Сохранить",
            // since GetLabelText strips the mnemonic. The guide must hold the key followed by a
            // tab (its table cell) and the name after an arrow.
            const std::string key = label.AfterFirst('\t').utf8_string();
            const std::string name =
                wxMenuItem::GetLabelText(label.BeforeFirst('\t')).utf8_string();
            EXPECT_NE(text.find(key + "\t"), std::string::npos) << key;
            EXPECT_NE(text.find(" → " + name), std::string::npos) << name;
        }
    }
    // At least six, so that an empty or untabbed menu bar cannot pass the loop vacuously. The row
    // count below must match exactly, so the guide has no shortcut rows beyond the menu's.
    EXPECT_GE(shortcuts, 6);
    EXPECT_EQ(Eval(*guide, "String(document.querySelectorAll('tr.shortcut').length)"),
              std::to_string(shortcuts));
    // These four keys are required by name, independently of what the menu holds.
    for (const char* key : {"F1", "F9", "Ctrl+S", "Ctrl+O"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // The rows as the pages caption them; the work with a report.
    for (const char* part :
         {"в том числе со смертельным исходом", "Расчет базы для начисления страховых взносов",
          "Регистрационный номер принимающей организации", "Создать отчет", "Проверить",
          "Напечатать", "Сохранить"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // What the screen shows: yellow cells to fill, white ones calculated;
    // the next period, the running totals, the value put in by the check,
    // the recovery copy and the recent reports of the start dialog.
    for (const char* part :
         {"Вводите значения в желтые ячейки; белые ячейки (итоги) программа считает сама",
          "«ФСС Отчет → Создать на основе предыдущего отчета…»",
          "строк 1.1, 3–7, 14.1 и 17 таблицы 2", "перенесенная часть плюс три месяца квартала",
          "«Подставить расчетное значение»", "по 60 % тарифа",
          "(561 875,00 − 25 000,00) × 0,2 % + 25 000,00 × 0,2 % × 60 %", "копию для восстановления",
          "«Последние отчеты» окна «Начало работы»", "за 1-й месяц",
          "в таблице 1 строка блока — три месяца строки формы", "«Сервис → Импорт из CSV…»",
          "вычисляемые ячейки она пропускает"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Wordings that must not appear. For example, the guide has to write "за 1-й месяц", so the
    // plain "за 1 месяц" is rejected.
    for (const char* part : {"белые ячейки;", "серые ячейки", "за 1 месяц", "за 2 месяц"})
        EXPECT_EQ(text.find(part), std::string::npos) << part;
    // "~" selects later siblings of the section's anchor. Index 0 takes the first rows table after
    // it, and its code cells are counted.
    EXPECT_EQ(Eval(*guide,
                   "String(document.querySelectorAll('#tables3_4 ~ table.rows')[0]"
                   ".querySelectorAll('td.code').length)"),
              "11");
}

TEST_F(ProgramHelpTest, F1OnTheTablesThreeAndFourTabOpensTheGuideThere) {
    ASSERT_TRUE(StartWithExample());
    // FindTab gives a negative value when the page has no tab, and the assertion stops the test
    // before the cast.
    const int tab = view_->FindTab(SlotTable8_9);
    ASSERT_GE(tab, 0);
    view_->Notebook()->SetSelection(static_cast<std::size_t>(tab));
    // F1 as the user presses it, on the page.
    view_->Notebook()->GetPage(static_cast<std::size_t>(tab))->SetFocus();
    wxUIActionSimulator keys;
    keys.Char(WXK_F1);
    // First waits for the guide window to exist. Guide() then waits for its loading.
    tarvik::RunLoopUntil([this] { return RQHelpGuide::Find(frame_) != nullptr; }, 10000);
    RQDocumentWindow* guide = Guide();
    ASSERT_NE(guide, nullptr) << "F1 did not open the guide";
    // The outcome of this wait is not checked. The next line asserts the hash itself.
    tarvik::RunLoopUntil(
        [guide] {
            std::string hash;
            return guide->RunScript("location.hash", &hash) && hash == "#tables3_4";
        },
        5000);
    EXPECT_EQ(Eval(*guide, "location.hash"), "#tables3_4");
    EXPECT_NE(Eval(*guide, "String(window.scrollY)"), "0");
    // The section's heading must end up near the top of the viewport: from 2 pixels above it to 40
    // below.
    const int top = std::stoi(
        Eval(*guide,
             "String(Math.round(document.getElementById('tables3_4').getBoundingClientRect()"
             ".top))"));
    EXPECT_GE(top, -2);
    EXPECT_LE(top, 40);

    // Again on the title page: the same window, at the title's section.
    guide->Close();
    // Closing only hides the guide. The same object is found again below and is reused for the
    // title page.
    EXPECT_FALSE(guide->IsShown());
    view_->Notebook()->SetSelection(static_cast<std::size_t>(view_->FindTab(SlotTitle)));
    ASSERT_TRUE(frame_->RunCommand(Id::Help));
    EXPECT_EQ(RQHelpGuide::Find(frame_), guide);
    EXPECT_TRUE(guide->IsShown());
    EXPECT_EQ(Eval(*guide, "location.hash"), "#title");
}

// The cells the list of rules names are cells of the pages the guide
// lists the rules under (the first row of a table with numbered rows).
TEST_F(ProgramHelpTest, EveryRuleNamesCellsOfItsPage) {
    ASSERT_TRUE(StartWithExample());
    std::string none;
    // An unknown cell must give false, so that the true results below really mean the cell exists.
    EXPECT_FALSE(view_->Page(SlotTitle)->GetValue("NO_SUCH_CELL", none));  // the probe tells
    for (const RQCheckRule& rule : CheckRuleList()) {
        const RQPageSlot slot = RQPageFactory::SlotOfTable(rule.Table);
        ASSERT_LT(slot, SlotCount) << rule.Text;
        RQPageView* page = view_->Page(slot);
        ASSERT_NE(page, nullptr) << rule.Text;
        wxString cells = wxString::FromUTF8(rule.Cells);
        // A "#" in a rule's cells stands for a numbered row and is checked on row 1. The cells are
        // separated by spaces.
        cells.Replace("#", "1");
        for (const wxString& cell : wxSplit(cells, ' ')) {
            std::string value;
            EXPECT_TRUE(page->GetValue(cell.utf8_string(), value))
                << cell.utf8_string() << " of " << rule.Text;
        }
    }
}

TEST_F(ProgramHelpTest, TheGuideIsSavedAsPdf) {
    ASSERT_TRUE(frame_->RunCommand(Id::Help));
    RQDocumentWindow* guide = Guide();
    ASSERT_NE(guide, nullptr);
    wxButton* save = nullptr;
    // The save button is searched by its label among the guide's direct children only.
    for (wxWindow* child : guide->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child);
            button && button->GetLabel() == wxString::FromUTF8("Сохранить в PDF…"))
            save = button;
    ASSERT_NE(save, nullptr);
    tarvik::testsupport::TempDir dir{"tarvik-help"};
    const std::string path = (dir.path() / "guide.pdf").string();
    {
        RQDialogScript script;
        // The scripted file dialog answers with this path, so nothing waits for the user.
        script.File(path);
        // A click is synthesised and processed at once on the button, the same way a press is
        // handled.
        wxCommandEvent press(wxEVT_BUTTON, save->GetId());
        press.SetEventObject(save);
        save->ProcessWindowEvent(press);
        EXPECT_TRUE(script.Done());
    }
    const int pages = tarvik::testsupport::PdfPageCount(path);
    // More than three pages, with the title phrase on page 1. "Клавиши" may be on any page, so the
    // text of all pages is joined.
    ASSERT_GT(pages, 3);
    EXPECT_NE(tarvik::testsupport::PdfPageText(path, 1).find("краткое руководство"),
              std::string::npos);
    std::string all;
    for (int page = 1; page <= pages; ++page) all += tarvik::testsupport::PdfPageText(path, page);
    EXPECT_NE(all.find("Клавиши"), std::string::npos);
}

TEST_F(ProgramHelpTest, AboutNamesTheEditionOfTheFormAndTheFormatVersion) {
    CAboutDlg about(frame_);
    // The line as it reads, the breaks of its wrapping as spaces.
    auto line = [&about](int id) {
        auto* text = dynamic_cast<wxStaticText*>(about.FindWindow(id));
        if (!text) return std::string("<none>");
        wxString label = text->GetLabel();
        // Wrapping may have put line breaks into the label. As spaces, they let phrases that cross
        // a break still match.
        label.Replace("\n", " ");
        return label.utf8_string();
    };
    const std::string edition = line(CAboutDlg::IdEditionLine);
    for (const char* part : {"Приложение № 1 к приказу Фонда социального страхования Российской "
                             "Федерации от 26.09.2016 № 381",
                             "(в редакции приказа", "от 07.06.2017 № 275)"})
        EXPECT_NE(edition.find(part), std::string::npos) << edition;
    EXPECT_EQ(line(CAboutDlg::IdFormatLine),
              std::string("Формат файла обмена: версия ") + ExchangeFormatVersion());
    // Besides matching ExchangeFormatVersion, the line must contain "0.93".
    EXPECT_NE(line(CAboutDlg::IdFormatLine).find("0.93"), std::string::npos);
}
