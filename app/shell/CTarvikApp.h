// CTarvikApp: the program. OnInit sets up the settings, shows the main
// window with the tab view and then either opens the report file named on
// the command line or shows the start dialog and carries out its choice.
// Given --protocol-pdf=FILE with a report file, it writes the check
// protocol of that report into the PDF file and ends, showing no window
// (the protocol is laid out by the web view, so a display is needed).
// An exception that escapes a command becomes a message, not a silent
// death.
#pragma once

#include <wx/app.h>

#include <memory>

class CMainFrame;
class RQSettings;

class CTarvikApp : public wxApp {
public:
    CTarvikApp();
    ~CTarvikApp() override;

    bool OnInit() override;
    // The main loop, unless the user left from the start dialog: then the
    // program ends at once with status 0.
    int OnRun() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CMainFrame* MainFrame() const { return frame_; }

    // What the program sets up before anything else, in OnInit, once the
    // toolkit runs: its names (which also name its settings file) and its
    // language, Russian for the toolkit's own words too. The tests that run
    // the program as the user starts it set up their application with it.
    static void SetUpProgram(wxApp& app);

    // Shows the main window, offers the reports that programs no longer
    // running left unsaved, and unless one was restored either opens the
    // file (not empty) or runs the start dialog and its choice. False when
    // the program is to end (the start dialog's "Выход").
    static bool StartUp(CMainFrame* frame, const wxString& file);

    // Writes the check protocol of the report file into the PDF file: 0,
    // or 3 with the reason on the standard error stream when the report
    // cannot be read or the file not written.
    static int WriteProtocolPdf(const wxString& report, const wxString& pdf);

private:
    std::unique_ptr<RQSettings> settings_;
    CMainFrame* frame_ = nullptr;
    wxString file_;
    wxString protocolPdf_;
    bool leaving_ = false;
    int exitCode_ = 0;
};

wxDECLARE_APP(CTarvikApp);
