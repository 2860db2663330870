#include "CMainFrame.h"

#include <wx/artprov.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <vector>

#include "CAboutDlg.h"
#include "CTarvikView.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQEditHistory.h"
#include "RQHelpGuide.h"
#include "RQMessage.h"
#include "RQRecentReports.h"
#include "RQRecoveryKeeper.h"
#include "RQReportsFolder.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "RQToolbarNames.h"

using RQText::U8;
namespace Id = RQCommandId;

namespace {

// When a command is offered: always, or by one of the four flags of
// SetCommandState.
// SetCommandState, or by the steps the history can take back and make again.
enum class Rule { Always, Requisites, Check, Print, Save, Undo, Redo };

// A command's button on the toolbar: its id (the menu command's twin), its
// icon and the short text beside the image; id 0 for none.
struct Tool {
    int id = 0;
    const char* art = nullptr;
    const char* text = nullptr;
};
constexpr Tool OnToolbar(int id, const char* art, const char* text) {
    return {id, art, text};
}
constexpr Tool kNoTool;

// A command of the window: its menu id, its menu label and shortcut, the
// status prompt that the menu and the toolbar show, its toolbar button,
// what it does and when it is offered. The platform's standard open is a
// command of its own with the open command's handler and no place in the
// menu.
struct Command {
    int menuId;
    const char* label;
    const char* shortcut;
    const char* prompt;
    Tool tool;
    void (*run)(CMainFrame& frame);
    Rule rule;
};

const Command kCommands[] = {
    {Id::OpenReport, "Открыть", "Ctrl+O", "Загрузить файл отчета",
     OnToolbar(Id::ToolOpenReport, wxART_FILE_OPEN, "Открыть"),
     [](CMainFrame& f) { f.View()->OnOpenReport(); }, Rule::Always},
    {Id::StandardOpen, nullptr, nullptr, nullptr, kNoTool,
     [](CMainFrame& f) { f.View()->OnOpenReport(); }, Rule::Always},
    {Id::CreateReport, "Создать", "Ctrl+N", "Создать новый отчет",
     OnToolbar(Id::ToolCreateReport, wxART_NEW, "Создать"),
     [](CMainFrame& f) { f.View()->OnCreateReport(); }, Rule::Always},
    {Id::CreateNextReport, "Создать на основе предыдущего отчета…", nullptr,
     "Создать отчет за следующий период на основе предыдущего отчета", kNoTool,
     [](CMainFrame& f) { f.View()->OnCreateNextReport(); }, Rule::Always},
    {Id::ReportsFolder, "Отчеты в папке…", nullptr,
     "Все отчеты папки: организации, периоды, состояние проверки", kNoTool,
     [](CMainFrame& f) { f.ShowReportsFolder(); }, Rule::Always},
    {Id::CreateCorrection, "Создать уточненный расчет…", nullptr,
     "Создать уточненный расчет к поданному отчету: файл поданного отчета не изменяется", kNoTool,
     [](CMainFrame& f) { f.View()->Correction().OnCreateCorrection(); }, Rule::Always},
    {Id::SaveReport, "Сохранить", "Ctrl+S", "Сохранить отчет в файл для дальнейшей отправки",
     OnToolbar(Id::ToolSaveReport, wxART_FILE_SAVE, "Сохранить отчет"),
     [](CMainFrame& f) {
         if (f.View()->OnSaveReport()) f.View()->Correction().OfferLaterQuarters();
     },
     Rule::Save},
    {Id::SaveReportAs, "Сохранить как…", "Ctrl+Shift+S", "Сохранить отчет в другой файл", kNoTool,
     [](CMainFrame& f) {
         if (f.View()->OnSaveReportAs()) f.View()->Correction().OfferLaterQuarters();
     },
     Rule::Save},
    {Id::Exit, "Выход", "Ctrl+Q", "Завершить работу с программой", kNoTool,
     [](CMainFrame& f) { f.Close(); }, Rule::Always},
    {Id::Undo, "Отменить", "Ctrl+Z", "Отменить последнее изменение в отчете", kNoTool,
     [](CMainFrame& f) { f.View()->History().Undo(); }, Rule::Undo},
    {Id::Redo, "Повторить", "Ctrl+Shift+Z", "Повторить отмененное изменение в отчете", kNoTool,
     [](CMainFrame& f) { f.View()->History().Redo(); }, Rule::Redo},
    {Id::EditRequisites, "Изменить реквизиты формы", nullptr,
     "Изменить основные реквизиты титульного листа Формы-4",
     OnToolbar(Id::ToolEditRequisites, wxART_EDIT, "Изменить реквизиты формы"),
     [](CMainFrame& f) { f.View()->OnEditRequisites(); }, Rule::Requisites},
    {Id::ImportCsv, "Импорт из CSV…", nullptr,
     "Добавить строки таблицы 1.1 или таблицы СКЕ из файла CSV", kNoTool,
     [](CMainFrame& f) { f.View()->OnImportCsv(); }, Rule::Requisites},
    {Id::CheckReport, "ФЛК отчета", "F9",
     "Проверить соотношение контрольных сумм и корректность ввода полей отчета",
     OnToolbar(Id::ToolCheckReport, wxART_TICK_MARK, "Проверить отчет"),
     [](CMainFrame& f) { f.View()->OnCheckReport(); }, Rule::Check},
    {Id::ShowProtocol, "Протокол проверки…", nullptr,
     "Проверить отчет и показать протокол проверки для печати", kNoTool,
     [](CMainFrame& f) { f.View()->OnShowProtocol(); }, Rule::Check},
    {Id::CompareWithReport, "Сравнить с отчетом…", nullptr,
     "Сравнить открытый отчет с отчетом из файла и показать изменения", kNoTool,
     [](CMainFrame& f) { f.View()->Correction().OnCompareWithReport(); }, Rule::Check},
    {Id::CheckWithPrevious, "Сверить с предыдущим отчетом…", nullptr,
     "Проверить, что суммы с начала года следуют из отчета за предыдущий квартал", kNoTool,
     [](CMainFrame& f) { f.View()->Correction().OnCheckWithPrevious(); }, Rule::Check},
    {Id::PreviewReport, "Предварительный просмотр", nullptr,
     "Показать печатную форму отчета перед печатью",
     OnToolbar(Id::ToolPreviewReport, wxART_FIND, "Просмотр"),
     [](CMainFrame& f) { f.View()->OnPreviewReport(); }, Rule::Print},
    {Id::PrintReport, "Печать", "Ctrl+P", "Напечатать отчет",
     OnToolbar(Id::ToolPrintReport, wxART_PRINT, "Печать"),
     [](CMainFrame& f) { f.View()->OnPrintReport(); }, Rule::Print},
    {Id::SavePdf, "Сохранить в PDF…", nullptr, "Сохранить печатную форму отчета в файл PDF",
     kNoTool, [](CMainFrame& f) { f.View()->OnSavePdf(); }, Rule::Print},
    {Id::Help, "Справка", "F1", "Краткое руководство: работа с отчетом, таблицы, проверки, клавиши",
     kNoTool, [](CMainFrame& f) { f.ShowHelp(); }, Rule::Always},
    {Id::About, "О программе", nullptr, "Сведения о программе и ее версии", kNoTool,
     [](CMainFrame& f) {
         CAboutDlg about(&f);
         about.ShowModal();
     },
     Rule::Always},
};

// The menus with their commands in order, by menu id; 0 is a separator.
struct MenuLayout {
    const char* title;
    std::vector<int> commands;
};
const MenuLayout kMenus[] = {
    {"ФСС Отчет",
     {Id::OpenReport, Id::CreateReport, Id::CreateNextReport, Id::CreateCorrection,
      Id::ReportsFolder, Id::SaveReport, Id::SaveReportAs, 0, Id::Exit}},
    {"Правка", {Id::Undo, Id::Redo}},
    {"Сервис",
     {Id::EditRequisites, Id::ImportCsv, Id::CheckReport, Id::ShowProtocol, Id::CompareWithReport,
      Id::CheckWithPrevious, Id::PreviewReport, Id::PrintReport, Id::SavePdf}},
    {"Помощь", {Id::Help, Id::About}},
};

// The toolbar's commands in order, by menu id; 0 is a separator.
constexpr int kToolbar[] = {Id::CreateReport,   Id::OpenReport,  0,
                            Id::EditRequisites, Id::CheckReport, Id::PreviewReport,
                            Id::PrintReport,    Id::SaveReport};

// The command of a menu or toolbar id, or null.
const Command* FindCommand(int id) {
    for (const Command& command : kCommands)
        if (command.menuId == id || (command.tool.id && command.tool.id == id)) return &command;
    return nullptr;
}

}  // namespace

CMainFrame::CMainFrame(RQSettings& settings)
    : wxFrame(nullptr, wxID_ANY, U8(RQText::ProgramName), wxDefaultPosition, wxSize(1100, 800)),
      settings_(settings) {
    SetIcon(wxArtProvider::GetIcon(wxART_REPORT_VIEW, wxART_FRAME_ICON));
    printer_ = std::make_unique<RQReportPrinter>(this);
    SetPrintService(printer_.get());
    CreateMenu();
    CreateToolBar();
    CreateStatusBar();
    // The view reports up through the hook only: whether a report is shown,
    // which switches the report commands.
    view_ = new CTarvikView(
        this, settings_, *printer_,
        [this](bool shown) { SetCommandState(shown, shown, shown, shown); },
        [this] { ShowReportState(); });
    // The first window takes the screen's work area; later ones the size
    // the user left it at.
    if (!settings_.RestoreWindow(*this)) {
        const int display = wxDisplay::GetFromWindow(this);
        SetSize(wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea());
    }

    for (const Command& command : kCommands) {
        for (int id : {command.menuId, command.tool.id}) {
            if (!id) continue;
            Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, Id::ToWx(id));
            // The commands with a rule follow it in the menu and the toolbar.
            if (command.rule != Rule::Always)
                Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateSwitchable, this, Id::ToWx(id));
        }
    }
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

CMainFrame::~CMainFrame() {
    settings_.DropRecentListener(this);
}

wxString CMainFrame::TitleText(const wxString& file, bool modified) {
    const wxString name = file.empty() ? U8("Новый отчет") : wxFileName(file).GetFullName();
    return (modified ? "*" : "") + name + U8(" — ") + U8(RQText::ProgramName);
}

void CMainFrame::ShowReportState() {
    if (!view_) return;
    // A file being opened is named at once, while its pages are still made.
    const bool named = view_->HasReport() || !view_->FilePath().empty();
    const wxString title =
        named ? TitleText(view_->FilePath(), view_->ShownModified()) : U8(RQText::ProgramName);
    if (GetTitle() != title) SetTitle(title);
}

wxMenu* CMainFrame::ReportMenu() const {
    return GetMenuBar()->GetMenu(0);
}

void CMainFrame::ShowRecentFiles() {
    wxMenu* menu = ReportMenu();
    for (int id = wxID_FILE1; id <= wxID_FILE9; ++id)
        if (menu->FindItem(id)) menu->Destroy(id);
    if (recentSeparator_) menu->Destroy(recentSeparator_);
    recentSeparator_ = nullptr;
    const std::vector<wxString> paths = settings_.RecentPaths();
    if (paths.empty()) return;
    // Before the separator above "Выход", after a separator of their own.
    size_t at = 0;
    menu->FindChildItem(Id::ToWx(Id::Exit), &at);
    at = at > 0 ? at - 1 : 0;
    recentSeparator_ = menu->InsertSeparator(at++);
    const std::vector<wxString> labels = RQRecentReports::Labels(paths);
    for (size_t i = 0; i < paths.size() && i < 9; ++i) {
        wxString label = labels[i];
        label.Replace("&", "&&");
        menu->Insert(at++, wxID_FILE1 + int(i), wxString::Format("&%zu %s", i + 1, label),
                     paths[i]);
    }
}

void CMainFrame::CreateMenu() {
    auto* bar = new wxMenuBar;
    for (const MenuLayout& layout : kMenus) {
        auto* menu = new wxMenu;
        for (int id : layout.commands) {
            if (id == 0) {
                menu->AppendSeparator();
                continue;
            }
            const Command* command = FindCommand(id);
            wxString label = U8(command->label);
            if (command->shortcut) label += "\t" + wxString(command->shortcut);
            menu->Append(Id::ToWx(id), label, U8(command->prompt));
        }
        bar->Append(menu, U8(layout.title));
    }
    // Ctrl+Y makes a step again as Ctrl+Shift+Z does; the menu shows the
    // one key.
    bar->FindItem(Id::ToWx(Id::Redo))->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y'));
    SetMenuBar(bar);

    // The recent files go before "Выход", each told apart from another of
    // the same name by its folder; they follow the settings.
    ShowRecentFiles();
    settings_.SetRecentListener(this, [this] { ShowRecentFiles(); });
}

void CMainFrame::CreateToolBar() {
    wxToolBar* bar = wxFrame::CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
    bar->SetName(U8("Стандартная панель"));
    for (int id : kToolbar) {
        if (id == 0) {
            bar->AddSeparator();
            continue;
        }
        const Command* command = FindCommand(id);
        const Tool& tool = command->tool;
        bar->AddTool(Id::ToWx(tool.id), U8(tool.text),
                     wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR, wxSize(24, 24)),
                     U8(command->prompt), wxITEM_NORMAL);
        bar->SetToolLongHelp(Id::ToWx(tool.id), U8(command->prompt));
    }
    bar->Realize();
    NameToolbarButtons(bar);
}

void CMainFrame::ShowHelp() {
    // At the section of the page shown, if any.
    RQPageSlot slot = SlotCount;
    const int tab = view_->Notebook()->GetSelection();
    for (int s = 0; s < SlotCount && tab != wxNOT_FOUND; ++s)
        if (view_->FindTab(static_cast<RQPageSlot>(s)) == tab) slot = static_cast<RQPageSlot>(s);
    RQHelpGuide::Show(this, *GetMenuBar(), slot, *printer_, settings_);
}

void CMainFrame::SetCommandState(bool requisites, bool check, bool print, bool save) {
    requisites_ = requisites;
    check_ = check;
    print_ = print;
    save_ = save;
    // The toolbar follows at once, not only at the next idle time.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

bool CMainFrame::IsCommandEnabled(int id) const {
    const Command* command = FindCommand(id);
    switch (command ? command->rule : Rule::Always) {
        case Rule::Requisites:
            return requisites_;
        case Rule::Check:
            return check_;
        case Rule::Print:
            return print_;
        case Rule::Save:
            return save_;
        case Rule::Undo:
            return view_ && view_->History().CanUndo();
        case Rule::Redo:
            return view_ && view_->History().CanRedo();
        case Rule::Always:
            break;
    }
    return true;
}

void CMainFrame::OnUpdateSwitchable(wxUpdateUIEvent& event) {
    event.Enable(IsCommandEnabled(Id::FromWx(event.GetId())));
}

bool CMainFrame::RunCommand(int id) {
    if (view_->DeferredByPass([this, id] { RunCommand(id); })) return true;
    if (view_->IsBusy()) {
        wxBell();
        return false;
    }
    const Command* command = FindCommand(id);
    if (!command) return false;
    command->run(*this);
    return true;
}

void CMainFrame::OnCommand(wxCommandEvent& event) {
    // A disabled button can still arrive through its accelerator.
    int command = Id::FromWx(event.GetId());
    if (!IsCommandEnabled(command)) return;
    RunCommand(command);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    const int id = event.GetId();
    if (view_->DeferredByPass([this, id] {
            wxCommandEvent again(wxEVT_MENU, id);
            OnRecentFile(again);
        }))
        return;
    if (view_->IsBusy()) {
        wxBell();
        return;
    }
    wxString path = settings_.RecentFiles().GetHistoryFile(event.GetId() - wxID_FILE1);
    if (path.empty() || !view_->QuerySaveChanges()) return;
    if (const wxString problem = RQRecentReports::Problem(path); !problem.empty()) {
        RQMessage::Show(this, wxString::Format(U8("Отчет «%s» открыть нельзя: %s."), path, problem),
                        RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        settings_.RemoveRecentFile(path);
        return;
    }
    view_->OpenReportFile(path);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        if (view_->IsBusy() || !view_->QuerySaveChanges()) {
            event.Veto();
            return;
        }
    } else {
        // No one can be asked (the session ends): the unsaved report stays
        // as a recovery copy for the next start.
        view_->KeepRecoveryCopy();
        view_->Recovery().Leave();
    }
    settings_.SaveWindow(*this);
    // The folder window comes back at the next start when it is open now.
    settings_.SetReportsFolderAtExit(
        folderWindow_ && folderWindow_->IsShown() ? folderWindow_->Folder() : wxString());
    settings_.Flush();
    Destroy();
}

void CMainFrame::ShowReportsFolder(const wxString& given) {
    wxString folder = given;
    if (folder.empty()) {
        wxDirDialog dialog(this, U8("Папка с отчетами"),
                           settings_.Folder(RQSettings::ReportsFolder),
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return;
        folder = dialog.GetPath();
    }
    settings_.SetFolder(RQSettings::ReportsFolder, folder);
    if (folderWindow_ && folderWindow_->Folder() == folder) {
        folderWindow_->Raise();
        return;
    }
    if (folderWindow_) folderWindow_->Destroy();
    folderWindow_ = new RQReportsFolder(
        this, folder,
        [this](const wxString& path) {
            if (view_->IsBusy()) {
                wxBell();
                return;
            }
            if (!view_->QuerySaveChanges()) return;
            view_->OpenReportFile(path);
            Raise();
        },
        [this](const RQTarvikDocument& report, const std::string& path, std::string* error) {
            return printer_->SaveAsPdf(report, path, error);
        });
    // A report made from a line's file: in this window, as the menu's
    // commands make it; nothing is written until the user saves.
    const auto make = [this](auto command) {
        return [this, command](const wxString& path) {
            if (view_->IsBusy()) {
                wxBell();
                return;
            }
            Raise();
            command(*view_, path);
        };
    };
    folderWindow_->SetCreateHooks(
        make([](CTarvikView& view, const wxString& path) {
            view.Correction().OnCreateCorrection(path);
        }),
        make([](CTarvikView& view, const wxString& path) { view.OnCreateNextReport(path); }));
    folderWindow_->Show();
}

bool CMainFrame::ReopenReportsFolder() {
    const wxString folder = settings_.ReportsFolderAtExit();
    if (folder.empty() || !wxDirExists(folder)) return false;
    ShowReportsFolder(folder);
    return folderWindow_ != nullptr;
}

static_assert(RQCommandId::ToWx(RQCommandId::Exit) == wxID_EXIT);
static_assert(RQCommandId::ToWx(RQCommandId::About) == wxID_ABOUT);
static_assert(RQCommandId::ToWx(RQCommandId::Help) == wxID_HELP);
static_assert(RQCommandId::ToWx(RQCommandId::StandardOpen) == wxID_OPEN);
