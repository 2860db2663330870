// CMainFrame: the main window. The menu ("ФСС Отчет", "Правка", "Сервис",
// "Помощь"), the toolbar with image and text, the status bar with the
// prompts, and the tab view as the client area. The title names the
// report's file ("Новый отчет" before its first save), "*" in front while
// it has unsaved changes; the recent reports stand in "ФСС Отчет" above
// "Выход".
//
// The commands are one table: menu id, label, shortcut, status prompt,
// toolbar button (id, icon, short text), handler and enabling rule; the
// menus and the toolbar are built from it. The rules read the four flags
// of SetCommandState, and the change-requisites, check, print and save
// commands of the menu and the toolbar follow them (UPDATE_UI on exactly
// those ids), so none of them is offered while no report is open;
// "Отменить" and "Повторить" follow the steps of the view's history.
//
// No command starts while the view is busy with the pages. Closing the
// window asks first when the report has changed.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>

#include "RQReportPrinter.h"
#include "RQReportsFolder.h"

class CTarvikView;
class RQSettings;
class wxMenu;
class wxMenuItem;
class wxToolBar;
class wxUpdateUIEvent;

class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(RQSettings& settings);
    ~CMainFrame() override;

    CTarvikView* View() const { return view_; }
    RQSettings& Settings() { return settings_; }
    wxToolBar* ToolBar() const { return GetToolBar(); }
    // The printer of the print form, the report library's print service
    // while the window lives.
    RQReportPrinter& Printer() { return *printer_; }

    void SetCommandState(bool requisites, bool check, bool print, bool save);
    bool RequisitesFlag() const { return requisites_; }
    bool CheckFlag() const { return check_; }
    bool PrintFlag() const { return print_; }
    bool SaveFlag() const { return save_; }

    // The title for a report with the file (empty: not saved yet).
    static wxString TitleText(const wxString& file, bool modified);
    // The menu "ФСС Отчет".
    wxMenu* ReportMenu() const;

    // Whether the command of the id is enabled now, by the enabling rules.
    bool IsCommandEnabled(int id) const;

    // Runs the command of the id as the menu would (tests, the command
    // line). False when it was refused because the view was busy; a command
    // that arrives during the background pass of the recovery copy runs
    // right after it instead (true).
    bool RunCommand(int id);

    // Shows the guide ("Справка", F1) at the section of the page shown.
    void ShowHelp();
    // "Отчеты в папке…": the folder given, or one chosen (the last one
    // proposed), in its window; one window, for one folder at a time.
    void ShowReportsFolder(const wxString& folder = wxString());
    // The folder window the user left open at the last exit, shown again;
    // false when there was none.
    bool ReopenReportsFolder();
    RQReportsFolder* ReportsFolderWindow() const { return folderWindow_; }

private:
    void CreateMenu();
    void CreateToolBar();
    void OnCommand(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnUpdateSwitchable(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    // The title after the report shown, its file and changed state.
    void ShowReportState();
    // The recent files in the menu, after the settings.
    void ShowRecentFiles();

    RQSettings& settings_;
    std::unique_ptr<RQReportPrinter> printer_;
    wxWeakRef<RQReportsFolder> folderWindow_;
    CTarvikView* view_ = nullptr;
    wxMenuItem* recentSeparator_ = nullptr;
    bool requisites_ = false;
    bool check_ = false;
    bool print_ = false;
    bool save_ = false;
};
