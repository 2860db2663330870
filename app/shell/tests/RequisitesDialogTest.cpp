// The requisites dialog in the real GTK toolkit: what it offers on opening,
// the rules of "Продолжить" with their message boxes, the SKE box, loading
// the requisites from a report file, and the caller's modal run.
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "RQGuiHarness.h"
#include "RQRequisites.h"
#include "RQSimulatedUser.h"
#include "RequisitesDialogFixture.h"

using RQGuiHarness::PumpUntil;
using Id = RQCreateForm4Dlg::ControlId;
namespace req = tarvik::requisites;

namespace {

// Fixed "today" for most tests: a mid-April day in 2026, for which the dialog offers 2026 and "1
// квартал", stored as QUART_NUM 3.
std::time_t April() {
    return tarvik::Clock::LocalTime(2026, 4, 15);
}

// Fixed "today" in early February 2026; a new report then gets "Годовой" with the year box still
// on its first entry, 2026.
std::time_t February() {
    return tarvik::Clock::LocalTime(2026, 2, 3);
}

// Reads the visible text of the selected entry rather than its index, so the tests compare against
// what the user sees.
std::string ChoiceText(wxChoice* choice) {
    return choice->GetStringSelection().utf8_string();
}

// A folder of its own for the files a test loads.
std::filesystem::path TestFolder(const std::string& name) {
    // The name gives each test its own folder under the system temp directory, so two tests never
    // share files.
    auto folder = std::filesystem::temp_directory_path() / ("tarvik-requisites-" + name);
    // Anything left from an earlier, aborted run is removed first, so the test starts from an
    // empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST_F(RequisitesDialogTest, NewReportInAprilOffersTheCurrentYearAndTheFirstQuarter) {
    RQCreateForm4Dlg& dialog = Open(April());
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "Содержание формы");
    auto* year = Find<wxComboBox>(Id::ID_YEAR);
    // The year list holds ten years counting down from the fixed year: index 0 is 2026, index 9 is
    // 2017.
    ASSERT_EQ(year->GetCount(), 10u);
    EXPECT_EQ(year->GetSelection(), 0);
    EXPECT_EQ(Text(Id::ID_YEAR), "2026 год");
    EXPECT_EQ(year->GetString(9).utf8_string(), "2017 год");
    // Each entry carries its year as pointer-sized client data, so entry i must hold 2026 - i,
    // e.g. entry 3 holds 2023.
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(year->GetClientData(i)), 2026 - int(i));
    auto* quarter = Find<wxChoice>(Id::ID_QUARTER);
    ASSERT_EQ(quarter->GetCount(), 4u);
    EXPECT_EQ(ChoiceText(quarter), "1 квартал");
    EXPECT_EQ(quarter->GetString(1).utf8_string(), "Полугодие");
    EXPECT_EQ(quarter->GetString(2).utf8_string(), "9 месяцев");
    EXPECT_EQ(quarter->GetString(3).utf8_string(), "Годовой");
    // A new report shows its zero head counts and no SKE table.
    EXPECT_EQ(Text(Id::ID_WORKERS), "0");
    EXPECT_EQ(Text(Id::ID_DISABLED), "0");
    EXPECT_EQ(Text(Id::ID_HARMFUL), "0");
    EXPECT_EQ(Text(Id::ID_CEO), "");
    EXPECT_FALSE(Find<wxCheckBox>(Id::ID_SKE)->GetValue());
    // With the SKE box unticked, both the count edit and its label are disabled.
    EXPECT_FALSE(Find<wxTextCtrl>(Id::ID_SKE_COUNT)->IsEnabled());
    EXPECT_FALSE(Find<wxStaticText>(Id::ID_SKE_COUNT_LABEL)->IsEnabled());
    EXPECT_FALSE(Find<wxCheckBox>(Id::ID_LIQUIDATION)->GetValue());
}

TEST_F(RequisitesDialogTest, NewReportInFebruaryOffersTheYearEnded) {
    Open(February());
    EXPECT_EQ(ChoiceText(Find<wxChoice>(Id::ID_QUARTER)), "Годовой");
    EXPECT_EQ(Find<wxComboBox>(Id::ID_YEAR)->GetSelection(), 0);
    EXPECT_EQ(Text(Id::ID_YEAR), "2026 год");
}

TEST_F(RequisitesDialogTest, HeadCountsAboveTheTotalFailWithTheSumMessage) {
    Open(April());
    FillValid();
    // FillValid leaves 10 workers and 4 disabled; 4 + 7 = 11 exceeds 10, so this value trips the
    // sum rule.
    Enter(Id::ID_HARMFUL, "7");
    ShownMessage message = Continue();
    ASSERT_TRUE(message.shown);
    EXPECT_EQ(message.text, req::kSumExceedsWorkers);
    EXPECT_EQ(message.caption, "Ошибка заполнения");
    EXPECT_TRUE(message.style & wxICON_EXCLAMATION);
    EXPECT_TRUE(message.style & wxOK);
    EXPECT_TRUE(message.style & wxSTAY_ON_TOP);
    // The dialog stays open with everything typed.
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Text(Id::ID_CEO), "Иванов Иван Иванович");
    EXPECT_EQ(Text(Id::ID_HARMFUL), "7");

    // 4 + 6 = 10 equals the total, which the rule accepts.
    Enter(Id::ID_HARMFUL, "6");
    message = Continue();
    EXPECT_FALSE(message.shown) << message.text;
    EXPECT_FALSE(Dialog().IsShown());
    // The accepted values are read from the dialog's working copy; no report is passed to Open
    // here.
    const RQForm4TitleList& title = Dialog().WorkingCopy().GetForm4Struct()->TitleList;
    EXPECT_EQ(title.T1R1C2, 10);
    EXPECT_EQ(title.T1R4C2, 4);
    EXPECT_EQ(title.T1R6C2, 6);
    EXPECT_EQ(title.YEAR_NUM, 2026);
    // The first quarter is stored as 3, the number of months it covers.
    EXPECT_EQ(title.QUART_NUM, 3);
    EXPECT_EQ(title.CEO, "Иванов Иван Иванович");
}

TEST_F(RequisitesDialogTest, EmailAddresses) {
    struct Case {
        const char* typed;
        // A null pointer in "stored" marks the cases that must be rejected with the e-mail
        // message.
        const char* stored;  // null: the e-mail message
    };
    const Case cases[] = {
        {"", ""},
        {"buh @roma shka.ru", "buh@romashka.ru"},
        {"buh@romashka", nullptr},
        {"buh@romashka..ru", nullptr},
        {"buh@roma@shka.ru", nullptr},
    };
    Open(April());
    FillValid();
    for (const Case& c : cases) {
        // Shown again after an accepted address: the working copy then.
        if (!Dialog().IsShown()) Dialog().Show();
        // Each case waits for the dialog to be on screen, so the click in Continue lands on a
        // visible button.
        ASSERT_TRUE(PumpUntil([this] { return Dialog().IsShownOnScreen(); }));
        Enter(Id::ID_EMAIL, c.typed);
        ShownMessage message = Continue();
        if (c.stored) {
            EXPECT_FALSE(message.shown) << c.typed << ": " << message.text;
            EXPECT_EQ(Dialog().WorkingCopy().GetForm4Struct()->TitleList.EMAIL, c.stored);
        } else {
            EXPECT_EQ(message.text, "Не верно заполнено поле Email") << c.typed;
            EXPECT_TRUE(Dialog().IsShown()) << c.typed;
            // A rejected address stays in the edit exactly as typed.
            EXPECT_EQ(Text(Id::ID_EMAIL), c.typed);
        }
    }
}

TEST_F(RequisitesDialogTest, EmptyFieldsAndTheirOrder) {
    Open(April());
    // Nothing typed: the manager is missing first of all.
    ShownMessage message = Continue();
    // With nothing typed, Continue stops at the empty-field rule.
    EXPECT_EQ(message.text, "Не заполнено одно или несколько полей");
    FillValid();
    Enter(Id::ID_CFO, "");
    Enter(Id::ID_AUTHOR, "");
    // Clearing the worker count is enough to bring the empty-field message back, even though CFO
    // and author are empty too.
    Enter(Id::ID_WORKERS, "");
    EXPECT_EQ(Continue().text, "Не заполнено одно или несколько полей");
    // The accountant and the author take the manager's name, shown at once,
    // even when a later rule fails.
    Enter(Id::ID_WORKERS, "3");
    EXPECT_EQ(Continue().text, req::kSumExceedsWorkers);
    // Both empty names were filled from the manager's field during that Continue, although
    // Continue failed.
    EXPECT_EQ(Text(Id::ID_CFO), "Иванов Иван Иванович");
    EXPECT_EQ(Text(Id::ID_AUTHOR), "Иванов Иван Иванович");
}

TEST_F(RequisitesDialogTest, YearOutsideTheReportingYearsFails) {
    Open(April());
    FillValid();
    // Three rejected inputs: one year too early, one past the fixed year 2026, and text with no
    // digits.
    for (const char* year : {"1900", "2027", "год"}) {
        Enter(Id::ID_YEAR, year);
        ShownMessage message = Continue();
        EXPECT_EQ(message.text, "Неверно задан год или квартал отчетного периода") << year;
        EXPECT_TRUE(Dialog().IsShown());
    }
    // 1901 is accepted, so the lowest allowed year is above 1900 and the year need not be in the
    // list.
    Enter(Id::ID_YEAR, "1901");
    EXPECT_FALSE(Continue().shown);
    EXPECT_EQ(Dialog().WorkingCopy().GetForm4Struct()->TitleList.YEAR_NUM, 1901);
}

TEST_F(RequisitesDialogTest, SkeBoxEnablesTheCountAndAnEmptyCountFails) {
    Open(April());
    FillValid();
    // A real mouse click, so the box's own click handler enables the count, as it would for a
    // user.
    ClickCheckBox(Id::ID_SKE);
    EXPECT_TRUE(Find<wxTextCtrl>(Id::ID_SKE_COUNT)->IsEnabled());
    EXPECT_TRUE(Find<wxStaticText>(Id::ID_SKE_COUNT_LABEL)->IsEnabled());
    // The expected text ends with a space, and the comparison is exact.
    EXPECT_EQ(Continue().text, "Не заполнено количество строк в таблице расшифровки по СКЕ ");
    EXPECT_TRUE(Dialog().IsShown());
    // Unticking greys the count and its label out again.
    ClickCheckBox(Id::ID_SKE);
    EXPECT_FALSE(Find<wxTextCtrl>(Id::ID_SKE_COUNT)->IsEnabled());
    EXPECT_FALSE(Find<wxStaticText>(Id::ID_SKE_COUNT_LABEL)->IsEnabled());
}

TEST_F(RequisitesDialogTest, UntickingTheSkeBoxDropsTheReportsRows) {
    RQTarvikDocument report;
    // A report with four SKE rows opens with the box ticked and "4" in the count.
    FillReport(report, 4);
    Open(April(), &report);
    EXPECT_TRUE(Find<wxCheckBox>(Id::ID_SKE)->GetValue());
    EXPECT_TRUE(Find<wxTextCtrl>(Id::ID_SKE_COUNT)->IsEnabled());
    EXPECT_EQ(Text(Id::ID_SKE_COUNT), "4");
    ClickCheckBox(Id::ID_SKE);
    ASSERT_FALSE(Continue().shown);
    // Unticking and Continue set the working copy's SKE count to 0.
    EXPECT_EQ(Dialog().WorkingCopy().GetForm4Struct()->SKECount, 0);
    // StoreRequisites copies the working copy into the report; it is the only step that changes
    // the report.
    ASSERT_TRUE(Dialog().StoreRequisites(report));
    EXPECT_EQ(report.GetForm4Struct()->SKECount, 0);
    // The rows are dropped from the report entirely, not just counted as zero.
    EXPECT_EQ(report.GetForm4Struct()->SKERows, nullptr);
}

TEST_F(RequisitesDialogTest, ChangingTheSkeCountKeepsTheRowsThatRemain) {
    struct Case {
        int before;
        const char* typed;
        int after;
    };
    // Shrinking keeps the first rows; growing keeps all the old rows and adds empty ones.
    for (const Case& c : {Case{5, "3", 3}, Case{3, "5", 5}}) {
        RQTarvikDocument report;
        FillReport(report, c.before);
        Open(April(), &report);
        Enter(Id::ID_SKE_COUNT, c.typed);
        ASSERT_FALSE(Continue().shown);
        ASSERT_TRUE(Dialog().StoreRequisites(report));
        const RQForm4& form = *report.GetForm4Struct();
        ASSERT_EQ(form.SKECount, c.after);
        for (int i = 0; i < c.after; ++i) {
            // FillReport names row i "row i", starting from 1, so rows up to the old count keep
            // their code and the added rows have an empty one. For 3 to 5: "row 1" to "row 3",
            // then "", "".
            const std::string expected = i < c.before ? "row " + std::to_string(i + 1) : "";
            EXPECT_EQ(form.SKERows[i].OKVED, expected) << c.before << " -> " << c.after;
        }
        // What the dialog does not show stays as it was.
        EXPECT_EQ(form.TitleList.REG_NUM, "7701234567");
        EXPECT_EQ(form.TitleList.NAME, "ООО \"Ромашка\"");
        // The fixture builds one frame and dialog per test, so a second report in the same test
        // needs a fresh fixture. TearDown and SetUp are called by hand.
        TearDown();
        SetUp();
    }
}

TEST_F(RequisitesDialogTest, ChangeOfRequisitesShowsTheReport) {
    RQTarvikDocument report;
    FillReport(report, 0);
    // LIKV set to 1 should show as a ticked liquidation box.
    report.GetForm4Struct()->TitleList.LIKV = 1;
    Open(February(), &report);
    EXPECT_EQ(Text(Id::ID_CEO), "Иванов Иван Иванович");
    EXPECT_EQ(Text(Id::ID_CFO), "Петрова Анна Сергеевна");
    EXPECT_EQ(Text(Id::ID_AUTHOR), "Сидоров Пётр Ильич");
    EXPECT_EQ(Text(Id::ID_EMAIL), "buh@romashka.ru");
    // The report's own year 2025 is shown, not the year the fixed date would suggest.
    EXPECT_EQ(Text(Id::ID_YEAR), "2025 год");
    // 2025 is the second entry of a list that starts at 2026.
    EXPECT_EQ(Find<wxComboBox>(Id::ID_YEAR)->GetSelection(), 1);
    // QUART_NUM 9 shows as "9 месяцев".
    EXPECT_EQ(ChoiceText(Find<wxChoice>(Id::ID_QUARTER)), "9 месяцев");
    EXPECT_EQ(Text(Id::ID_WORKERS), "10");
    EXPECT_EQ(Text(Id::ID_DISABLED), "1");
    EXPECT_EQ(Text(Id::ID_HARMFUL), "2");
    EXPECT_TRUE(Find<wxCheckBox>(Id::ID_LIQUIDATION)->GetValue());
    EXPECT_FALSE(Find<wxCheckBox>(Id::ID_SKE)->GetValue());
    // A report without SKE rows shows an empty count, not "0".
    EXPECT_EQ(Text(Id::ID_SKE_COUNT), "");

    // Nothing reaches the report before "Продолжить".
    Enter(Id::ID_CEO, "Новиков");
    // Typing changes only the control; the report keeps its old name until StoreRequisites.
    EXPECT_EQ(report.GetForm4Struct()->TitleList.CEO, "Иванов Иван Иванович");
    ASSERT_FALSE(Continue().shown);
    ASSERT_TRUE(Dialog().StoreRequisites(report));
    const RQForm4TitleList& title = report.GetForm4Struct()->TitleList;
    EXPECT_EQ(title.CEO, "Новиков");
    EXPECT_EQ(title.YEAR_NUM, 2025);
    EXPECT_EQ(title.QUART_NUM, 9);
    EXPECT_EQ(title.LIKV, 1);
    EXPECT_EQ(title.REG_NUM, "7701234567");
}

TEST_F(RequisitesDialogTest, ReportOlderThanTheYearListKeepsItsYear) {
    RQTarvikDocument report;
    FillReport(report, 0);
    report.GetForm4Struct()->TitleList.YEAR_NUM = 2012;
    Open(April(), &report);
    // 2012 lies below the ten listed years (2026 to 2017), so it appears only as the box's text.
    EXPECT_EQ(Text(Id::ID_YEAR), "2012 год");
    ASSERT_FALSE(Continue().shown);
    EXPECT_EQ(Dialog().WorkingCopy().GetForm4Struct()->TitleList.YEAR_NUM, 2012);
}

TEST_F(RequisitesDialogTest, RequisitesLoadFromAReportFile) {
    auto folder = TestFolder("load");
    auto path = folder / "report.xml";
    // The example report is copied into a fresh folder, so the test never touches the original
    // file.
    std::filesystem::copy_file(TARVIK_EXAMPLE_REPORT, path);
    Open(April());
    // The block runs while the file dialog's expectation waits. ChooseFile answers the dialog with
    // the path, and the block waits for the e-mail field as a sign the load finished.
    wxTEST_DIALOG(
        {
            ASSERT_TRUE(MouseClick(Dialog().FindWindow(RQCreateForm4Dlg::ID_LOAD_FILE)));
            EXPECT_TRUE(PumpUntil([this] { return Text(Id::ID_EMAIL) == "buh@romashka.ru"; }));
        },
        ChooseFile(path.string()));
    EXPECT_EQ(Text(Id::ID_CEO), "Иванов Иван Иванович");
    // The example report is from 2017, the last year in the list.
    EXPECT_EQ(Text(Id::ID_YEAR), "2017 год");
    EXPECT_EQ(Text(Id::ID_WORKERS), "10");
    EXPECT_EQ(Text(Id::ID_DISABLED), "1");
    EXPECT_EQ(Text(Id::ID_HARMFUL), "2");
    EXPECT_TRUE(Find<wxCheckBox>(Id::ID_SKE)->GetValue());
    EXPECT_EQ(Text(Id::ID_SKE_COUNT), "2");
    EXPECT_EQ(ChoiceText(Find<wxChoice>(Id::ID_QUARTER)), "1 квартал");
    ASSERT_FALSE(Continue().shown);
    RQTarvikDocument report;
    ASSERT_TRUE(Dialog().StoreRequisites(report));
    // The loaded file's registration number, which has no control, reaches the stored report.
    EXPECT_EQ(report.GetForm4Struct()->TitleList.REG_NUM, "7701234567");
    EXPECT_EQ(report.GetForm4Struct()->SKECount, 2);
    std::filesystem::remove_all(folder);
}

TEST_F(RequisitesDialogTest, FileThatFailsToLoadShowsItsReasonAndKeepsTheControls) {
    auto folder = TestFolder("bad");
    auto path = folder / "broken.xml";
    // The XML is cut off inside an element, so loading it must fail.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><F4REPORT><TITLE";
    RQTarvikDocument report;
    FillReport(report, 0);
    Open(April(), &report);
    // Typed before the load, so the test can check that a failed load keeps what was typed.
    Enter(Id::ID_CEO, "Набрано до загрузки");

    ShownMessage message;
    ChooseFile::Seen chooser;
    // Two expectations in order: first the file dialog, answered with the path and recording its
    // wildcard and style, then the error message box, recorded and answered OK.
    wxTEST_DIALOG(
        {
            wxWindow* button = Dialog().FindWindow(RQCreateForm4Dlg::ID_LOAD_FILE);
            ASSERT_TRUE(MouseClick(button));
            EXPECT_TRUE(PumpUntil([&] { return message.shown; }));
        },
        ChooseFile(path.string()).Into(&chooser), ExpectMessage(&message));
    EXPECT_EQ(chooser.wildcard, "Файл отчета (*.xml)|*.xml");
    EXPECT_TRUE(chooser.style & wxFD_OPEN);
    EXPECT_EQ(message.caption, "Ошибка загрузки");
    EXPECT_TRUE(message.style & wxICON_EXCLAMATION);
    RQTarvikDocument probe;
    // A separate document loads the same file. A nonzero LoadXML result marks the failure, and its
    // validation error is the text the dialog must show.
    ASSERT_NE(probe.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0);
    EXPECT_EQ(message.text, probe.GetValidateError());
    // The reason shown must not be empty.
    EXPECT_NE(message.text, "");

    EXPECT_EQ(Text(Id::ID_CEO), "Набрано до загрузки");
    EXPECT_EQ(Text(Id::ID_EMAIL), "buh@romashka.ru");
    // The working copy kept the report's requisites: what the dialog does
    // not show is not lost on the way back.
    ASSERT_FALSE(Continue().shown);
    ASSERT_TRUE(Dialog().StoreRequisites(report));
    EXPECT_EQ(report.GetForm4Struct()->TitleList.REG_NUM, "7701234567");
    // What was typed before the failed load is what gets stored.
    EXPECT_EQ(report.GetForm4Struct()->TitleList.CEO, "Набрано до загрузки");
    std::filesystem::remove_all(folder);
}

TEST_F(RequisitesDialogTest, DigitsOnlyEditsAndTheYearTypingLimit) {
    Open(April());
    Enter(Id::ID_WORKERS, "");
    ASSERT_TRUE(ClickInto(Id::ID_WORKERS));
    // Letters and the minus sign are dropped as they are typed: "1a2-" leaves "12".
    Type("1a2-");
    EXPECT_TRUE(WaitForText(Id::ID_WORKERS, "12")) << Text(Id::ID_WORKERS);

    // The year box is cleared so the four digits typed next are its whole text.
    Enter(Id::ID_YEAR, "");
    ASSERT_TRUE(ClickInto(Id::ID_YEAR));
    Type("2025");
    ASSERT_TRUE(WaitForText(Id::ID_YEAR, "2025")) << Text(Id::ID_YEAR);
    // A fifth character is refused: the Backspace after it takes the "5".
    Type("9");
    // Backspace deletes the character before the cursor, here the "5".
    Key(WXK_BACK);
    EXPECT_TRUE(WaitForText(Id::ID_YEAR, "202")) << Text(Id::ID_YEAR);
}

TEST_F(RequisitesDialogTest, TypingStopsAtTheTextLimits) {
    Open(April());
    std::string name;
    // 62 Cyrillic letters, two short of the name limit of 64 characters this test shows.
    for (int i = 0; i < 62; ++i) name += "Я";
    Enter(Id::ID_CEO, name);
    ASSERT_TRUE(ClickInto(Id::ID_CEO));
    // End moves the cursor past the existing text, so the typed letters are appended.
    Key(WXK_END);
    Type("abc");
    // The "c" is refused; the Backspace after it takes the "b".
    Key(WXK_BACK);
    // "a" and "b" fill the 64 characters and "c" is refused. The Backspace removes "b", leaving
    // 63.
    EXPECT_TRUE(WaitForText(Id::ID_CEO, name + "a")) << Text(Id::ID_CEO);

    // 49 letters plus "b" reach the e-mail limit of 50, so "c" is refused.
    Enter(Id::ID_EMAIL, std::string(49, 'a'));
    ASSERT_TRUE(ClickInto(Id::ID_EMAIL));
    Key(WXK_END);
    Type("bc");
    EXPECT_TRUE(WaitForText(Id::ID_EMAIL, std::string(49, 'a') + "b")) << Text(Id::ID_EMAIL);
}

TEST_F(RequisitesDialogTest, LongerNamesFromAReportAreShownWhole) {
    RQTarvikDocument report;
    FillReport(report, 0);
    std::string name;
    // 70 letters, above the typing limit of 64 shown in the test before.
    for (int i = 0; i < 70; ++i) name += "Ж";
    report.GetForm4Struct()->TitleList.CFO = name;
    Open(April(), &report);
    EXPECT_EQ(Text(Id::ID_CFO), name);
    ASSERT_FALSE(Continue().shown);
    // The long name is kept whole in the working copy after Continue.
    EXPECT_EQ(Dialog().WorkingCopy().GetForm4Struct()->TitleList.CFO, name);
}

TEST_F(RequisitesDialogTest, EveryFieldIsNamedByItsLabel) {
    Open(April());
    struct Case {
        int id;
        const char* label;
    };
    const Case cases[] = {
        {Id::ID_CEO, "ФИО руководителя"},
        {Id::ID_CFO, "ФИО главного бухгалтера"},
        {Id::ID_AUTHOR, "ФИО исполнителя"},
        {Id::ID_EMAIL, "Email"},
        {Id::ID_YEAR, "Отчетный год"},
        {Id::ID_QUARTER, "Отчетный квартал"},
        {Id::ID_WORKERS, "Численность работников"},
        {Id::ID_DISABLED, "из них: работающих инвалидов"},
        {Id::ID_SKE_COUNT, "кол-во записей:"},
    };
    for (const Case& c : cases) {
        GtkWidget* widget = Dialog().FindWindow(c.id)->GetHandle();
        // The ATK accessible name is what screen readers announce; it must equal the label's text.
        const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
        EXPECT_STREQ(name, c.label);
        // Exactly one mnemonic label must point at each control. The list is freed, but the
        // widgets in it are not.
        GList* labels = gtk_widget_list_mnemonic_labels(widget);
        EXPECT_EQ(g_list_length(labels), 1u) << c.label;
        g_list_free(labels);
    }
    // The harmful-work field has a long label, so it is checked on its own outside the table.
    GtkWidget* harmful = Dialog().FindWindow(Id::ID_HARMFUL)->GetHandle();
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(harmful)),
                 "из них: работающих, занятых на работах с вредными и (или) опасными "
                 "производственными факторами");
    EXPECT_EQ(Find<wxCheckBox>(Id::ID_LIQUIDATION)->GetLabel().utf8_string(),
              "Прекращение деятельности");
    EXPECT_EQ(Find<wxCheckBox>(Id::ID_SKE)->GetLabel().utf8_string(),
              "Добавить таблицу расшифровки по СКЕ");
    EXPECT_EQ(Dialog().FindWindow(Id::ID_LOAD_FILE)->GetLabel().utf8_string(),
              "Загрузить данные из файла отчета");
    EXPECT_EQ(Dialog().FindWindow(wxID_OK)->GetLabel().utf8_string(), "Продолжить");
    EXPECT_EQ(Dialog().FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "Отмена");
}

TEST_F(RequisitesDialogTest, TabReachesEveryControlInTheOrderOfTheForm) {
    Open(April());
    ASSERT_TRUE(ClickInto(Id::ID_CEO));
    // Asked of GTK: the focus may be on a part of a control (the button of
    // a drop-down list) that wx does not know as a window.
    auto focusIn = [this](int id) {
        GtkWidget* target = Dialog().FindWindow(id)->GetHandle();
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(Dialog().GetHandle()));
        // Focus on a child widget counts as focus on the control that contains it.
        return focus && (focus == target || gtk_widget_is_ancestor(focus, target));
    };
    // Used only in failure messages; 0 means wx knows no focused window.
    auto focusId = [] { return wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0; };
    // The SKE count is skipped while its box is not ticked.
    const int order[] = {Id::ID_CFO,         Id::ID_AUTHOR,  Id::ID_EMAIL,    Id::ID_YEAR,
                         Id::ID_QUARTER,     Id::ID_WORKERS, Id::ID_DISABLED, Id::ID_HARMFUL,
                         Id::ID_LIQUIDATION, Id::ID_SKE,     Id::ID_LOAD_FILE};
    auto focused = [this] { return gtk_window_get_focus(GTK_WINDOW(Dialog().GetHandle())); };
    auto tab = [&] {
        GtkWidget* before = focused();
        Key(WXK_TAB);
        // PumpUntil returns false once its bound runs out with the focus unchanged.
        return PumpUntil([&] { return focused() != before; });
    };
    int previous = Id::ID_CEO;
    for (int expected : order) {
        ASSERT_TRUE(tab()) << "Tab after " << previous << " moved nothing";
        // The year box is an entry with its drop-down button: two stops.
        if (previous == Id::ID_YEAR && focusIn(Id::ID_YEAR)) {
            ASSERT_TRUE(tab());
        }
        EXPECT_TRUE(focusIn(expected))
            << "Tab did not reach " << expected << ", the focus is on " << focusId();
        previous = expected;
    }
    // Escape is "Отмена".
    Key(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([this] { return !Dialog().IsShown(); }));
}

TEST_F(RequisitesDialogTest, CancelLeavesTheReportAlone) {
    RQTarvikDocument report;
    FillReport(report, 2);
    Open(April(), &report);
    Enter(Id::ID_CEO, "Другой");
    // Cancel shows no message and closes the dialog.
    EXPECT_FALSE(Press(wxID_CANCEL).shown);
    EXPECT_FALSE(Dialog().IsShown());
    // The report keeps its old name because StoreRequisites is never called after Cancel.
    EXPECT_EQ(report.GetForm4Struct()->TitleList.CEO, "Иванов Иван Иванович");
}

// The caller's way: a modal run that the user ends with "Продолжить".
TEST_F(RequisitesDialogTest, ModalRunForANewReport) {
    // This test runs without the fixture's Open, so it fixes the date itself.
    tarvik::ScopedFixedTime today(April());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tarvik");
    frame->Show();
    RQTarvikDocument report;
    int result = wxID_NONE;
    {
        // The dialog lives on the stack and is destroyed at the end of this block, before the
        // frame.
        RQCreateForm4Dlg dialog(frame);
        bool acted = false;
        // The user's part, run by the modal loop once the dialog is up.
        dialog.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
            // Skip lets the dialog's own initialisation still run, so the controls hold their
            // initial values before the user's part.
            event.Skip();
            // CallAfter queues the user's part, which then runs inside the modal loop once
            // ShowModal has started it.
            dialog.CallAfter([&] {
                PumpUntil([&] { return dialog.IsShownOnScreen(); });
                auto set = [&](int id, const char* text) {
                    // Values are set directly, without typing, since this test is about the modal
                    // run.
                    static_cast<wxTextCtrl*>(dialog.FindWindow(id))
                        ->SetValue(wxString::FromUTF8(text));
                };
                set(Id::ID_CEO, "Иванов Иван Иванович");
                set(Id::ID_WORKERS, "25");
                wxWindow* ok = dialog.FindWindow(wxID_OK);
                const wxRect rect = ok->GetScreenRect();
                sim_.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
                // The condition is never true, so this pumps events for the whole bound of 30,
                // letting the pointer move be handled before the click.
                PumpUntil([] { return false; }, 30);
                sim_.MouseClick();
                acted = true;
                // Bounded: a click that went astray must not leave the test
                // waiting for a person.
                if (!PumpUntil([&] { return !dialog.IsShown(); })) {
                    ADD_FAILURE() << "the click on Продолжить did not end the dialog";
                    // EndModal with wxID_ABORT makes ShowModal return, so the later result check
                    // fails instead of the test hanging.
                    dialog.EndModal(wxID_ABORT);
                }
            });
        });
        result = dialog.ShowModal();
        EXPECT_TRUE(acted);
        if (result == wxID_OK) {
            // StoreRequisites is called only after an OK result, as a caller would do.
            EXPECT_TRUE(dialog.StoreRequisites(report));
        }
    }
    frame->Destroy();
    EXPECT_EQ(result, wxID_OK);
    const RQForm4TitleList& title = report.GetForm4Struct()->TitleList;
    EXPECT_EQ(title.CEO, "Иванов Иван Иванович");
    // The accountant and the author were left empty, so they took the manager's name.
    EXPECT_EQ(title.CFO, "Иванов Иван Иванович");
    EXPECT_EQ(title.AUTHOR, "Иванов Иван Иванович");
    EXPECT_EQ(title.T1R1C2, 25);
    EXPECT_EQ(title.YEAR_NUM, 2026);
    // The fixed April date gives the first quarter, stored as 3.
    EXPECT_EQ(title.QUART_NUM, 3);
    EXPECT_EQ(report.GetForm4Struct()->SKECount, 0);
}

// A look at the filled dialog (TARVIK_SCREENSHOTS names the folder).
TEST_F(RequisitesDialogTest, Screenshot) {
    RQTarvikDocument report;
    FillReport(report, 3);
    report.GetForm4Struct()->TitleList.LIKV = 1;
    Open(April(), &report);
    EXPECT_TRUE(RQSimulatedUser::Screenshot("requisites-dialog"));
    // 70 far exceeds the report's 10 workers, so the sum message appears.
    Enter(Id::ID_HARMFUL, "70");
    ShownMessage message = Continue();
    EXPECT_EQ(message.text, req::kSumExceedsWorkers);
    // TearDown and SetUp give a fresh frame and dialog for the second screenshot.
    TearDown();
    SetUp();
    // A new report in February: the SKE count and its label greyed out.
    Open(February());
    EXPECT_TRUE(RQSimulatedUser::Screenshot("requisites-dialog-new"));
}
