#include "CTarvikApp.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "CMainFrame.h"
#include "CTarvikView.h"
#include "FileAccess.h"
#include "RQCheckProtocol.h"
#include "RQCommandIds.h"
#include "RQCorrection.h"
#include "RQMessage.h"
#include "RQRecoveryOffer.h"
#include "RQReportLock.h"
#include "RQReportPrinter.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "RQStartDialog.h"
#include "RQWebProcess.h"

using RQText::U8;

CTarvikApp::CTarvikApp() = default;
CTarvikApp::~CTarvikApp() = default;

void CTarvikApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddOption(wxString(), "protocol-pdf",
                     U8("записать протокол проверки файла отчета в PDF-файл, не открывая окна"),
                     wxCMD_LINE_VAL_STRING);
    parser.AddParam(U8("файл отчета"), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CTarvikApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (parser.GetParamCount() > 0) {
        wxFileName file(parser.GetParam(0));
        file.MakeAbsolute();
        file_ = file.GetFullPath();
    }
    wxString pdf;
    if (parser.Found("protocol-pdf", &pdf)) {
        if (file_.empty()) {
            parser.Usage();
            return false;
        }
        wxFileName target(pdf);
        target.MakeAbsolute();
        protocolPdf_ = target.GetFullPath();
    }
    return wxApp::OnCmdLineParsed(parser);
}

void CTarvikApp::SetUpProgram(wxApp& app) {
    app.SetVendorName("Tarvik");
    app.SetAppName("tarvik");
    app.SetAppDisplayName(U8(RQText::ProgramName));
    // The files of the user under the desktop's folders: the settings in
    // $XDG_CONFIG_HOME/tarvik.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    delete wxConfigBase::Set(RQSettings::OpenProgramStore().release());
    // Everything the user sees is Russian, the toolkit's own words too
    // (button labels, the command-line help, GTK's file and print dialogs),
    // whatever the system's language. Only the messages: numbers and the
    // rest keep the C locale.
    setenv("LANGUAGE", "ru", 1);
    if (!std::setlocale(LC_MESSAGES, "ru_RU.UTF-8")) std::setlocale(LC_MESSAGES, "");
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_RUSSIAN);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

bool CTarvikApp::OnInit() {
    SetUpProgram(*this);
    if (!wxApp::OnInit()) return false;
    if (!protocolPdf_.empty()) {
        exitCode_ = WriteProtocolPdf(file_, protocolPdf_);
        leaving_ = true;
        return true;
    }

    settings_ = std::make_unique<RQSettings>(wxConfigBase::Get());
    frame_ = new CMainFrame(*settings_);
    SetTopWindow(frame_);
    if (!StartUp(frame_, file_)) {
        // The user chose to leave: a normal end, not a failed start.
        frame_->Destroy();
        frame_ = nullptr;
        leaving_ = true;
    }
    return true;
}

int CTarvikApp::OnRun() {
    return leaving_ ? exitCode_ : wxApp::OnRun();
}

bool CTarvikApp::StartUp(CMainFrame* frame, const wxString& file) {
    frame->Show();
    CTarvikView* view = frame->View();
    // The web process starts and the pages load while the user reads the
    // start dialog (or a notice before it), once it is on the screen.
    view->CallAfter([] { tarvik::StartWebProcess(); });
    // A settings file the program could not use was set aside.
    if (const wxString notice = RQSettings::TakeStartNotice(); !notice.empty())
        RQMessage::Show(frame, notice, RQCaption::Program, wxOK | wxICON_WARNING);
    view->CallAfter(&CTarvikView::PreloadPages);
    // A report that a crashed or killed program left unsaved comes first.
    if (RQRecoveryOffer::Run(*view)) {
        frame->Refresh();
        return true;
    }
    if (!file.empty()) {
        // As the open command does after its file dialog. A file that does
        // not load leaves the window empty with the reason told; "Отмена" to
        // the question about a report open in another program leaves the
        // start dialog.
        const bool elsewhere = RQReportLock().HeldByOther(file.utf8_string());
        const bool opened = view->OpenReportFile(file);
        if (!opened) frame->SetCommandState(false, false, false, false);
        if (opened || !elsewhere) {
            frame->Refresh();
            return true;
        }
    }
    // The folder window the user left open is where the work goes on.
    if (frame->ReopenReportsFolder()) return true;
    {
        RQStartDialog start(frame, frame->Settings().RecentPaths());
        switch (start.ShowModal()) {
            case RQStartResult::Create:
                view->OnCreateReport();
                break;
            case RQStartResult::Open:
                view->OnOpenReport();
                break;
            case RQStartResult::OpenRecent:
                if (!view->OpenReportFile(start.ChosenFile()))
                    frame->SetCommandState(false, false, false, false);
                break;
            case RQStartResult::CreateNext:
                view->OnCreateNextReport();
                break;
            case RQStartResult::ReportsFolder:
                frame->ShowReportsFolder();
                break;
            case RQStartResult::CreateCorrection:
                view->Correction().OnCreateCorrection();
                break;
            default:
                return false;
        }
    }
    frame->Refresh();
    return true;
}

int CTarvikApp::WriteProtocolPdf(const wxString& report, const wxString& pdf) {
    int code = 0;
    std::string reason, detail;
    // A folder, a device or a pipe is never written: refused before the
    // report is even read.
    if (auto target = tarvik::file::CheckRegularTarget(pdf.utf8_str()); target.code != 0) {
        std::fprintf(stderr, "tarvik: Не удалось записать файл «%s»: %s.\n", pdf.utf8_str().data(),
                     target.reason.c_str());
        return 3;
    }
    const std::string html = tarvik::protocol::ProtocolHtmlOfFile(report.utf8_string(), &code);
    if (html.empty()) {
        reason =
            "Не удалось прочитать отчет «" + report.utf8_string() + "»: " + TarvikStatusText(code);
    } else {
        RQReportPrinter printer(nullptr);
        if (printer.SavePageAsPdf(html, pdf.utf8_string(), &reason)) return 0;
        detail = printer.LastErrorDetail();
    }
    std::fprintf(stderr, "tarvik: %s%s%s\n", reason.c_str(), detail.empty() ? "" : " ",
                 detail.c_str());
    return 3;
}

int CTarvikApp::OnExit() {
    // The windows still waiting to be deleted use the settings.
    int code = wxApp::OnExit();
    settings_.reset();
    return code;
}

bool CTarvikApp::OnExceptionInMainLoop() {
    wxString what = U8("Неизвестная ошибка.");
    try {
        throw;
    } catch (const std::exception& error) {
        what = wxString::FromUTF8(error.what());
    } catch (...) {
    }
    RQMessage::Show(frame_, U8("Во время работы программы произошла ошибка."), RQCaption::Program,
                    wxOK | wxICON_ERROR, what);
    return true;
}
