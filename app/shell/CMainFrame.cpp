#include "CMainFrame.h"

#include <wx/artprov.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "CAboutDlg.h"
#include "CTarvikView.h"
#include "RQCommandIds.h"
#include "RQHelpGuide.h"
#include "RQMessage.h"
#include "RQRecentReports.h"
#include "RQRecoveryKeeper.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "RQToolbarNames.h"

using RQText::U8;
namespace Id = RQCommandId;

namespace {

// A toolbar command: its id, its icon, the status prompt and the short text
// shown beside the image.
struct ToolCommand {
    int id;
    const char* art;
    const char* prompt;
    const char* text;
};

const ToolCommand kTools[] = {
    {Id::ToolCreateReport, wxART_NEW, "Создать новый отчет", "Создать"},
    {Id::ToolOpenReport, wxART_FILE_OPEN, "Загрузить файл отчета", "Открыть"},
    {0, nullptr, nullptr, nullptr},  // separator
    {Id::ToolEditRequisites, wxART_EDIT, "Изменить основные реквизиты титульного листа Формы-4",
     "Изменить реквизиты формы"},
    {Id::ToolCheckReport, wxART_TICK_MARK,
     "Проверить соотношение контрольных сумм и корректность ввода полей отчета", "Проверить отчет"},
    {Id::ToolPreviewReport, wxART_FIND, "Показать печатную форму отчета перед печатью", "Просмотр"},
    {Id::ToolPrintReport, wxART_PRINT, "Напечатать отчет", "Печать"},
    {Id::ToolSaveReport, wxART_FILE_SAVE, "Сохранить отчет в файл для дальнейшей отправки",
     "Сохранить отчет"},
};

// When a command is offered: always, or by one of the four flags of
// SetCommandState.
enum class Rule { Always, Requisites, Check, Print, Save };

// A command of the window: its menu id, its toolbar twin (0: none), what it
// does and when it is offered. The platform's standard open is a command
// of its own with the open command's handler.
struct Command {
    int menuId;
    int toolId;
    void (*run)(CMainFrame& frame);
    Rule rule;
};

const Command kCommands[] = {
    {Id::OpenReport, Id::ToolOpenReport, [](CMainFrame& f) { f.View()->OnOpenReport(); },
     Rule::Always},
    {Id::StandardOpen, 0, [](CMainFrame& f) { f.View()->OnOpenReport(); }, Rule::Always},
    {Id::CreateReport, Id::ToolCreateReport, [](CMainFrame& f) { f.View()->OnCreateReport(); },
     Rule::Always},
    {Id::CreateNextReport, 0, [](CMainFrame& f) { f.View()->OnCreateNextReport(); }, Rule::Always},
    {Id::SaveReport, Id::ToolSaveReport, [](CMainFrame& f) { f.View()->OnSaveReport(); },
     Rule::Save},
    {Id::SaveReportAs, 0, [](CMainFrame& f) { f.View()->OnSaveReportAs(); }, Rule::Save},
    {Id::EditRequisites, Id::ToolEditRequisites,
     [](CMainFrame& f) { f.View()->OnEditRequisites(); }, Rule::Requisites},
    {Id::CheckReport, Id::ToolCheckReport, [](CMainFrame& f) { f.View()->OnCheckReport(); },
     Rule::Check},
    {Id::ShowProtocol, 0, [](CMainFrame& f) { f.View()->OnShowProtocol(); }, Rule::Check},
    {Id::PrintReport, Id::ToolPrintReport, [](CMainFrame& f) { f.View()->OnPrintReport(); },
     Rule::Print},
    {Id::PreviewReport, Id::ToolPreviewReport, [](CMainFrame& f) { f.View()->OnPreviewReport(); },
     Rule::Print},
    {Id::SavePdf, 0, [](CMainFrame& f) { f.View()->OnSavePdf(); }, Rule::Print},
    {Id::Help, 0, [](CMainFrame& f) { f.ShowHelp(); }, Rule::Always},
    {Id::About, 0,
     [](CMainFrame& f) {
         CAboutDlg about(&f);
         about.ShowModal();
     },
     Rule::Always},
    {Id::Exit, 0, [](CMainFrame& f) { f.Close(); }, Rule::Always},
};

// The command of a menu or toolbar id, or null.
const Command* FindCommand(int id) {
    for (const Command& command : kCommands)
        if (command.menuId == id || (command.toolId && command.toolId == id)) return &command;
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
    settings_.RestoreWindow(*this);

    for (const Command& command : kCommands) {
        for (int id : {command.menuId, command.toolId}) {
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
    const wxString title = view_->HasReport() ? TitleText(view_->FilePath(), view_->ShownModified())
                                              : U8(RQText::ProgramName);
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
    auto* report = new wxMenu;
    report->Append(Id::ToWx(Id::OpenReport), U8("Открыть\tCtrl+O"), U8("Загрузить файл отчета"));
    report->Append(Id::ToWx(Id::CreateReport), U8("Создать\tCtrl+N"), U8("Создать новый отчет"));
    report->Append(Id::ToWx(Id::CreateNextReport), U8("Создать на основе предыдущего отчета…"),
                   U8("Создать отчет за следующий период на основе предыдущего отчета"));
    report->Append(Id::ToWx(Id::SaveReport), U8("Сохранить\tCtrl+S"),
                   U8("Сохранить отчет в файл для дальнейшей отправки"));
    report->Append(Id::ToWx(Id::SaveReportAs), U8("Сохранить как…\tCtrl+Shift+S"),
                   U8("Сохранить отчет в другой файл"));
    report->AppendSeparator();
    report->Append(Id::ToWx(Id::Exit), U8("Выход\tCtrl+Q"), U8("Завершить работу с программой"));

    auto* service = new wxMenu;
    service->Append(Id::ToWx(Id::EditRequisites), U8("Изменить реквизиты формы"),
                    U8("Изменить основные реквизиты титульного листа Формы-4"));
    service->Append(Id::ToWx(Id::CheckReport), U8("ФЛК отчета\tF9"),
                    U8("Проверить соотношение контрольных сумм и корректность ввода полей отчета"));
    service->Append(Id::ToWx(Id::ShowProtocol), U8("Протокол проверки…"),
                    U8("Проверить отчет и показать протокол проверки для печати"));
    service->Append(Id::ToWx(Id::PreviewReport), U8("Предварительный просмотр"),
                    U8("Показать печатную форму отчета перед печатью"));
    service->Append(Id::ToWx(Id::PrintReport), U8("Печать\tCtrl+P"), U8("Напечатать отчет"));
    service->Append(Id::ToWx(Id::SavePdf), U8("Сохранить в PDF…"),
                    U8("Сохранить печатную форму отчета в файл PDF"));

    auto* help = new wxMenu;
    help->Append(Id::ToWx(Id::Help), U8("Справка\tF1"),
                 U8("Краткое руководство: работа с отчетом, таблицы, проверки, клавиши"));
    help->Append(Id::ToWx(Id::About), U8("О программе"), U8("Сведения о программе и ее версии"));

    auto* bar = new wxMenuBar;
    bar->Append(report, U8("ФСС Отчет"));
    bar->Append(service, U8("Сервис"));
    bar->Append(help, U8("Помощь"));
    SetMenuBar(bar);

    // The recent files go before "Выход", each told apart from another of
    // the same name by its folder; they follow the settings.
    ShowRecentFiles();
    settings_.SetRecentListener(this, [this] { ShowRecentFiles(); });
}

void CMainFrame::CreateToolBar() {
    wxToolBar* bar = wxFrame::CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
    bar->SetName(U8("Стандартная панель"));
    for (const ToolCommand& tool : kTools) {
        if (!tool.id) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(Id::ToWx(tool.id), U8(tool.text),
                     wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR, wxSize(24, 24)),
                     U8(tool.prompt), wxITEM_NORMAL);
        bar->SetToolLongHelp(Id::ToWx(tool.id), U8(tool.prompt));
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
    settings_.Flush();
    Destroy();
}

static_assert(RQCommandId::ToWx(RQCommandId::Exit) == wxID_EXIT);
static_assert(RQCommandId::ToWx(RQCommandId::About) == wxID_ABOUT);
static_assert(RQCommandId::ToWx(RQCommandId::Help) == wxID_HELP);
static_assert(RQCommandId::ToWx(RQCommandId::StandardOpen) == wxID_OPEN);
