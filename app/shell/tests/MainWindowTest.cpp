// The main window without a report: the command states, the start dialog,
// the About box, the findings list, a failed open, the settings.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>

#include "CAboutDlg.h"
#include "CTarvikApp.h"
#include "RQCommandIds.h"
#include "RQFindingsModel.h"
#include "RQGuiHarness.h"
#include "RQHyperLink.h"
#include "RQListCtrl.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;

namespace {

// Reads the toolbar's own enabled state, so a call to SetCommandState shows here at once; the menu
// items, by contrast, are checked only after an UpdateWindowUI pass.
bool ToolEnabled(CMainFrame* frame, int command) {
    return frame->ToolBar()->GetToolEnabled(Id::ToWx(command));
}

// A command that is missing from the menu bar counts as disabled, so an EXPECT_FALSE on it also
// passes when the item is absent.
bool MenuEnabled(CMainFrame* frame, int command) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(Id::ToWx(command));
    return item && item->IsEnabled();
}

// Gives an empty string when no window has this id or when that window is not a static text, so a
// missing line fails the comparison instead of crashing.
wxString Label(wxWindow* dialog, int id) {
    auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(id));
    return text ? text->GetLabel() : wxString();
}

// The centre of a window on the screen.
wxPoint Centre(wxWindow* window) {
    // Uses screen coordinates because wxUIActionSimulator moves the real pointer; a rectangle at
    // (100, 200) of size 80×20 gives (140, 210).
    wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
}

}  // namespace

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, WithoutReportTheCommandsOnAReportAreOff) {
    // Runs the update-UI handlers first, so the menu items reflect the state with no report open
    // before they are read.
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int tool :
         {Id::ToolEditRequisites, Id::ToolCheckReport, Id::ToolPrintReport, Id::ToolSaveReport})
        EXPECT_FALSE(ToolEnabled(frame_, tool)) << tool;
    for (int tool : {Id::ToolCreateReport, Id::ToolOpenReport})
        EXPECT_TRUE(ToolEnabled(frame_, tool)) << tool;
    // The menu offers nothing that needs a report (F9 answered "УСПЕШНО!"
    // with none open).
    for (int item : {Id::EditRequisites, Id::CheckReport, Id::SaveReport, Id::PrintReport,
                     Id::SavePdf, Id::Undo, Id::Redo})
        EXPECT_FALSE(MenuEnabled(frame_, item)) << item;
    for (int item : {Id::OpenReport, Id::CreateReport, Id::About, Id::Exit})
        EXPECT_TRUE(MenuEnabled(frame_, item)) << item;
    {
        // The check's key arrives as a menu command: no message box.
        RQDialogScript none;
        // The command is sent straight to the frame, as the F9 accelerator would deliver it, while
        // no report is open.
        wxCommandEvent f9(wxEVT_MENU, Id::ToWx(Id::CheckReport));
        frame_->ProcessWindowEvent(f9);
    }

    frame_->SetCommandState(true, true, true, true);
    for (int tool :
         {Id::ToolEditRequisites, Id::ToolCheckReport, Id::ToolPrintReport, Id::ToolSaveReport})
        EXPECT_TRUE(ToolEnabled(frame_, tool)) << tool;
    // Unlike the tools, the menu items follow the new state only after this pass.
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int item : {Id::EditRequisites, Id::CheckReport, Id::SaveReport, Id::PrintReport})
        EXPECT_TRUE(MenuEnabled(frame_, item)) << item;

    frame_->SetCommandState(false, true, false, true);
    EXPECT_FALSE(ToolEnabled(frame_, Id::ToolEditRequisites));
    EXPECT_TRUE(ToolEnabled(frame_, Id::ToolCheckReport));
    EXPECT_FALSE(ToolEnabled(frame_, Id::ToolPrintReport));
    EXPECT_TRUE(ToolEnabled(frame_, Id::ToolSaveReport));
}

TEST_F(MainWindowTest, MenuAndToolbarCarryTheirTexts) {
    wxMenuBar* bar = frame_->GetMenuBar();
    // The four top-level menus, in order: report, edit, service and help.
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabelText(0).utf8_string(), "ФСС Отчет");
    EXPECT_EQ(bar->GetMenuLabelText(1).utf8_string(), "Правка");
    EXPECT_EQ(bar->GetMenuLabelText(2).utf8_string(), "Сервис");
    EXPECT_EQ(bar->GetMenuLabelText(3).utf8_string(), "Помощь");
    struct Item {
        int id;
        const char* label;
    };
    for (const Item& item :
         {Item{Id::OpenReport, "Открыть"}, Item{Id::CreateReport, "Создать"},
          Item{Id::SaveReport, "Сохранить"}, Item{Id::Exit, "Выход"}, Item{Id::Undo, "Отменить"},
          Item{Id::Redo, "Повторить"}, Item{Id::EditRequisites, "Изменить реквизиты формы"},
          Item{Id::ImportCsv, "Импорт из CSV…"}, Item{Id::CheckReport, "ФЛК отчета"},
          Item{Id::PreviewReport, "Предварительный просмотр"}, Item{Id::PrintReport, "Печать"},
          Item{Id::About, "О программе"}})
        EXPECT_EQ(wxMenuItem::GetLabelText(bar->GetLabel(Id::ToWx(item.id))).utf8_string(),
                  item.label);
    // Shortcuts shown in the menu.
    EXPECT_TRUE(bar->GetLabel(Id::ToWx(Id::CheckReport)).EndsWith("\tF9"));
    EXPECT_TRUE(bar->GetLabel(Id::ToWx(Id::SaveReport)).EndsWith("\tCtrl+S"));
    EXPECT_TRUE(bar->GetLabel(Id::ToWx(Id::Undo)).EndsWith("\tCtrl+Z"));
    EXPECT_TRUE(bar->GetLabel(Id::ToWx(Id::Redo)).EndsWith("\tCtrl+Shift+Z"));

    wxToolBar* tools = frame_->ToolBar();
    // Seven buttons plus one separator at position 2.
    ASSERT_EQ(tools->GetToolsCount(), 8u);
    EXPECT_TRUE(tools->GetToolByPos(2)->IsSeparator());
    // The buttons in their order, each with the prompt of its menu command
    // as its tooltip and its status text.
    struct Tool {
        int id;
        int menuId;
        const char* text;
        const char* prompt;
    };
    const Tool toolbar[] = {
        {Id::ToolCreateReport, Id::CreateReport, "Создать", "Создать новый отчет"},
        {Id::ToolOpenReport, Id::OpenReport, "Открыть", "Загрузить файл отчета"},
        {Id::ToolEditRequisites, Id::EditRequisites, "Изменить реквизиты формы",
         "Изменить основные реквизиты титульного листа Формы-4"},
        {Id::ToolCheckReport, Id::CheckReport, "Проверить отчет",
         "Проверить соотношение контрольных сумм и корректность ввода полей отчета"},
        {Id::ToolPreviewReport, Id::PreviewReport, "Просмотр",
         "Показать печатную форму отчета перед печатью"},
        {Id::ToolPrintReport, Id::PrintReport, "Печать", "Напечатать отчет"},
        {Id::ToolSaveReport, Id::SaveReport, "Сохранить отчет",
         "Сохранить отчет в файл для дальнейшей отправки"}};
    for (std::size_t i = 0; i < std::size(toolbar); ++i) {
        const Tool& tool = toolbar[i];
        const wxToolBarToolBase* found = tools->FindById(Id::ToWx(tool.id));
        ASSERT_NE(found, nullptr) << tool.id;
        // The separator shifts every button after the first two by one: index 0 and 1 keep
        // positions 0 and 1, while index 2 (edit requisites) sits at position 3.
        EXPECT_EQ(tools->GetToolPos(Id::ToWx(tool.id)), int(i < 2 ? i : i + 1)) << tool.text;
        EXPECT_EQ(found->GetLabel().utf8_string(), tool.text);
        EXPECT_EQ(found->GetShortHelp().utf8_string(), tool.prompt);
        EXPECT_EQ(found->GetLongHelp().utf8_string(), tool.prompt);
        // The menu command's help string is the same prompt, so the status bar says the same thing
        // whether the button or the menu item is hovered.
        EXPECT_EQ(bar->GetHelpString(Id::ToWx(tool.menuId)).utf8_string(), tool.prompt);
    }
}

// A screen reader says a toolbar button's caption: the accessible name of
// the button (and of its tool item) is the command's caption.
TEST_F(MainWindowTest, ToolbarButtonsCarryTheirCaptionsAsAccessibleNames) {
    wxToolBar* tools = frame_->ToolBar();
    GtkWidget* widget = static_cast<GtkWidget*>(tools->GetHandle());
    // The handle can be a wrapper around the toolbar, so the code descends through single-child
    // GtkBin containers until it reaches the GtkToolbar, stopping at anything that is neither.
    while (widget && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    ASSERT_TRUE(widget && GTK_IS_TOOLBAR(widget));
    GtkToolbar* bar = GTK_TOOLBAR(widget);
    // The counts match, separators included, so GTK item i corresponds to GetToolByPos(i).
    ASSERT_EQ(gtk_toolbar_get_n_items(bar), static_cast<int>(tools->GetToolsCount()));
    int buttons = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(bar); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(i);
        if (tool->IsSeparator()) continue;
        GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(bar, i));
        // The tool item is a bin whose child is the actual button; the accessible name is read
        // from that button's ATK object.
        GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
        ASSERT_NE(button, nullptr);
        const char* name = atk_object_get_name(gtk_widget_get_accessible(button));
        // A null name becomes "", so the mismatch is reported instead of constructing a string
        // from null.
        EXPECT_EQ(std::string(name ? name : ""), tool->GetLabel().utf8_string()) << i;
        ++buttons;
    }
    // All eight items minus the separator.
    EXPECT_EQ(buttons, 7);
}

TEST_F(MainWindowTest, CancellingTheOpenDialogFromTheStartLeavesAnEmptyWindow) {
    // Every flag is switched on first, so the checks below prove that the cancelled start turned
    // them off.
    frame_->SetCommandState(true, true, true, true);
    {
        RQDialogScript script;
        // The start dialog answers Open, then the file dialog that follows is cancelled.
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Open; })
            .File("", wxID_CANCEL);
        // True means the program goes on running, even though nothing was opened.
        EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    }
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 0u);
    EXPECT_FALSE(frame_->RequisitesFlag() || frame_->CheckFlag() || frame_->PrintFlag() ||
                 frame_->SaveFlag());
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(ToolEnabled(frame_, Id::ToolCheckReport));
    EXPECT_TRUE(MenuEnabled(frame_, Id::OpenReport));
    EXPECT_TRUE(MenuEnabled(frame_, Id::CreateReport));

    // The menu's open still works: it shows its file dialog again.
    RQDialogScript again;
    again.File("", wxID_CANCEL);
    // RunCommand reports the command as handled even when its file dialog is cancelled.
    EXPECT_TRUE(frame_->RunCommand(Id::OpenReport));
}

TEST_F(MainWindowTest, LeavingFromTheStartDialogEndsTheProgram) {
    RQDialogScript script;
    script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Leave; });
    // False from StartUp tells the caller to end the program.
    EXPECT_FALSE(CTarvikApp::StartUp(frame_, wxString()));
}

TEST_F(MainWindowTest, StartDialogLinksEndItWithTheirResultsAndEscapeDoesNot) {
    struct Case {
        int link;
        int result;
        bool escapeFirst;
    };
    // Escape comes first only for the Open case: it must not close the dialog, so the click that
    // follows still returns Open.
    for (const Case& c :
         {Case{RQStartDialog::IdCreate, RQStartResult::Create, false},
          Case{RQStartDialog::IdOpen, RQStartResult::Open, true},
          Case{RQStartDialog::IdCreateNext, RQStartResult::CreateNext, false},
          Case{RQStartDialog::IdCreateCorrection, RQStartResult::CreateCorrection, false},
          Case{RQStartDialog::IdLeave, RQStartResult::Leave, false}}) {
        RQStartDialog dialog(frame_);
        // Bounded: a click that misses ends the dialog with -1.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(-1); });
        // Ten seconds; if the click never lands, EndModal(-1) stops ShowModal from blocking the
        // test forever.
        guard.StartOnce(10000);
        // CallAfter runs once ShowModal has entered its loop, so the simulated input reaches a
        // dialog that is already on screen.
        dialog.CallAfter([&] {
            PumpUntil([&] { return dialog.IsShownOnScreen(); }, 3000);
            Settle(200);
            wxUIActionSimulator sim;
            if (c.escapeFirst) {
                sim.Char(WXK_ESCAPE);
                Settle(200);
            }
            sim.MouseMove(Centre(dialog.Link(c.link)));
            Settle(50);
            sim.MouseClick();
        });
        // The link's result is expected; -1 here means the guard fired because the click missed.
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.link;
        // Stopped before the timer and the dialog go out of scope at the end of this pass.
        guard.Stop();
    }
}

TEST_F(MainWindowTest, StartDialogLinkHoverColourAndTimer) {
    RQStartDialog dialog(frame_);
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }, 3000));
    Settle(200);
    RQHyperLink* link = dialog.Link(RQStartDialog::IdOpen);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetUnderline(), RQHyperLink::UnderlineAlways);
    EXPECT_EQ(link->CurrentColour(), wxColour(0, 61, 214));
    EXPECT_FALSE(link->IsHovering());

    wxUIActionSimulator sim;
    sim.MouseMove(Centre(link));
    ASSERT_TRUE(PumpUntil([&] { return link->IsHovering(); }, 3000));
    EXPECT_EQ(link->CurrentColour(), wxColour(0, 10, 131));
    // Taken while the pointer is still over the link, so the image shows the hover colour.
    RQSimulatedUser::Screenshot("start-dialog-hover");

    // The timer notices the pointer has left.
    sim.MouseMove(Centre(link) + wxPoint(0, 300));
    ASSERT_TRUE(PumpUntil([&] { return !link->IsHovering(); }, 3000));
    EXPECT_EQ(link->CurrentColour(), wxColour(0, 61, 214));
    dialog.Hide();
}

TEST_F(MainWindowTest, AboutBoxShowsBothVersions) {
    // Major, minor and patch are joined by dots, and the build number follows in parentheses.
    EXPECT_EQ(CAboutDlg::VersionText(1, 2, 3, 4), "1.2.3 (сборка 4)");
    RQDialogScript script;
    wxString program, pages, title;
    // Reads the labels while the dialog is up, then closes it with wxID_OK.
    script.Dialog<CAboutDlg>([&](CAboutDlg& about) {
        program = Label(&about, CAboutDlg::IdProgramLine);
        pages = Label(&about, CAboutDlg::IdPagesLine);
        title = about.GetTitle();
        return wxID_OK;
    });
    EXPECT_TRUE(frame_->RunCommand(Id::About));
    EXPECT_EQ(title.utf8_string(), "О программе Tarvik");
    EXPECT_EQ(program.utf8_string(), "Tarvik. Версия: 1.0.0 (сборка 0)");
    EXPECT_EQ(pages.utf8_string(), "Версия ресурсов: 1.0.0 (сборка 0)");

    // A second, non-modal instance is shown only for the screenshot.
    CAboutDlg shown(frame_);
    shown.Show();
    PumpUntil([&] { return shown.IsShownOnScreen(); }, 3000);
    RQSimulatedUser::Screenshot("about-box");
    shown.Hide();
}

TEST_F(MainWindowTest, FindingsListShowsColouredRowsAndIgnoresRowsBeyond) {
    RQTarvikDocument& document = view_->Document();
    RQErrorCellDescription finding;
    finding.Set(RQErrorCellDescription::ID_TABLE6, RQErrorCellDescription::RECORD_ERROR, 3, 4,
                "T6R3C4", "Ошибка %d", 1);
    finding.TableName = "Таблица 1";
    // The same description object is refilled and appended for each of the three findings.
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_WARNING, 0, 0,
                nullptr, "Предупреждение");
    finding.TableName = "Титульный лист";
    document.AppendErrorCell(&finding);
    finding.Set(RQErrorCellDescription::ID_TABLE10, RQErrorCellDescription::RECORD_ERROR, 1, 0,
                "T10R1C3", "Ошибка %d", 2);
    finding.TableName = "Таблица 5";
    document.AppendErrorCell(&finding);
    view_->ShowFindings(document);

    RQListCtrl* list = view_->FindingsList();
    const RQFindingsModel& model = list->Model();
    ASSERT_EQ(model.RowCount(), 3u);
    // Rows 0 and 2 are errors and share one colour; row 1 is the warning and has its own.
    EXPECT_EQ(model.RowColour(0), wxColour(246, 193, 193));
    EXPECT_EQ(model.RowColour(1), wxColour(247, 236, 178));
    EXPECT_EQ(model.RowColour(2), wxColour(246, 193, 193));
    EXPECT_EQ(model.CellText(0, 0).utf8_string(), "Таблица 1");
    EXPECT_EQ(model.CellText(0, 1).utf8_string(), "3");
    EXPECT_EQ(model.CellText(0, 2).utf8_string(), "4");
    EXPECT_EQ(model.CellText(0, 3).utf8_string(), "Ошибка 1");
    // The warning was given row 0, and its row cell is blank rather than "0".
    EXPECT_EQ(model.CellText(1, 1).utf8_string(), "");
    // Row 3 is past the three rows: the text is empty and the colour is invalid, with no failure.
    EXPECT_EQ(model.CellText(3, 0).utf8_string(), "");
    EXPECT_FALSE(model.RowColour(3).IsOk());
    // The native list holds the rows, with the columns' titles.
    EXPECT_EQ(list->GetColumnCount(), 4u);
    EXPECT_EQ(list->GetColumn(3)->GetTitle().utf8_string(), "Ошибка");
    list->SelectRow(2);
    EXPECT_EQ(list->SelectedRow(), 2);

    // A finding whose page has no tab is not followed, nothing breaks.
    view_->FollowFinding(2);
    view_->FollowFinding(7);
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 0u);
}

TEST_F(MainWindowTest, AFileThatDoesNotLoadShowsTheLibrarysReason) {
    std::string bad = TempPath("bad.xml");
    // The root element is never closed, so the file does not load.
    std::ofstream(bad) << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><F4REPORT>";
    RQDialogScript script;
    // The open dialog is answered with this path, and a message with any text is accepted.
    script.File(bad).MessageStarting("");
    EXPECT_TRUE(frame_->RunCommand(Id::OpenReport));
    ASSERT_EQ(script.Captions().size(), 1u);
    EXPECT_EQ(script.Captions()[0], "Ошибка загрузки");
    // The same file is loaded directly, so the message the window showed can be compared with the
    // library's own reason.
    RQTarvikDocument probe;
    probe.LoadXML(RQTarvikDocument::XML_EXTENDED, bad.c_str());
    ASSERT_NE(probe.GetValidateError(), nullptr);
    EXPECT_EQ(script.Messages()[0], probe.GetValidateError());
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 0u);
    // A file that failed to load is not added to the recent files.
    EXPECT_TRUE(settings_->RecentFiles().GetCount() == 0);
}

TEST_F(MainWindowTest, RecentFilesAndWindowPlaceAreKept) {
    // Five paths are noted but four are kept, newest first: r5 at index 0 and r2 at index 3, with
    // r1 dropped.
    for (int i = 1; i <= 5; ++i) settings_->NoteReportFile(wxString::Format("/tmp/r%d.xml", i));
    ASSERT_EQ(settings_->RecentFiles().GetCount(), 4u);
    EXPECT_EQ(settings_->RecentFiles().GetHistoryFile(0), "/tmp/r5.xml");
    EXPECT_EQ(settings_->RecentFiles().GetHistoryFile(3), "/tmp/r2.xml");
    // Shown in the report menu.
    wxMenu* menu = frame_->GetMenuBar()->GetMenu(0);
    // The recent files appear as the wxID_FILE1 to wxID_FILE4 items of the first menu.
    EXPECT_NE(menu->FindItem(wxID_FILE1), nullptr);
    EXPECT_NE(menu->FindItem(wxID_FILE4), nullptr);
    // Taken from the folder of the last noted path.
    EXPECT_EQ(settings_->LastFolder(), "/tmp");

    // The first window, with no place kept, takes the screen's work area.
    Settle();
    // With no kept place, the window takes display 0's client area.
    EXPECT_EQ(frame_->GetSize(), wxDisplay(0u).GetClientArea().GetSize());

    frame_->SetSize(wxRect(40, 50, 900, 700));
    Settle();
    // The size the window actually got is kept for comparison, not the requested 900×700.
    wxSize size = frame_->GetSize();
    settings_->SaveWindow(*frame_);
    // Flushed so that a new RQSettings on the same config_ reads what was saved.
    settings_->Flush();

    // A second run reads what the first one kept.
    RQSettings again(config_.get());
    ASSERT_EQ(again.RecentFiles().GetCount(), 4u);
    EXPECT_EQ(again.RecentFiles().GetHistoryFile(0), "/tmp/r5.xml");
    // Its main window shows them in the menu, takes the next one and has
    // the size of the last.
    auto* second = new CMainFrame(again);
    wxMenu* shown = second->GetMenuBar()->GetMenu(0);
    EXPECT_NE(shown->FindItem(wxID_FILE4), nullptr);
    again.NoteReportFile("/tmp/r6.xml");
    // Noting r6 through those settings updates this frame's menu, and the new file becomes the
    // first entry.
    EXPECT_TRUE(shown->GetLabelText(wxID_FILE1).Contains("r6.xml"));
    EXPECT_EQ(second->GetSize(), size);
    second->Destroy();
    // Destroy only schedules deletion; processing idle events actually deletes the frame before
    // the test ends.
    wxTheApp->ProcessIdle();
}

TEST_F(MainWindowTest, ABadFileOnTheCommandLineShowsTheReasonAndLeavesAnEmptyWindow) {
    std::string bad = TempPath("bad.xml");
    // Not XML at all.
    std::ofstream(bad) << "not a report";
    RQDialogScript script;
    script.MessageStarting("");
    // A path given at start skips the start dialog; the failed load still leaves the program
    // running.
    EXPECT_TRUE(CTarvikApp::StartUp(frame_, wxString::FromUTF8(bad)));
    // Exactly one message, carrying the load-error caption.
    EXPECT_EQ(script.Captions(), std::vector<std::string>{"Ошибка загрузки"});
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 0u);
    EXPECT_FALSE(frame_->SaveFlag());
}
