// CTarvikView: the client area of the main window. It owns the report
// document (one for the life of the window, reused for every report), shows
// the pages of the form as tabs above the findings list (a sash between
// them), collects the pages back into the document, runs the check, and
// carries out the report commands: open, create, change requisites, check,
// print, save. The pages, the findings, the changed state and the recovery
// copy are in CTarvikView.cpp; the commands in CTarvikViewCommands.cpp.
//
// The commands never run while a page operation waits for the web view or
// another command runs (IsBusy); the frame refuses them then.
//
// The view never calls up into the window it lives in: it is given the
// settings, the printer, a hook that hears whether a report is shown (the
// frame switches the report commands by it) and one that hears that the
// report's file or changed state did change (the frame's title follows)
// when it is made; the status line is its top-level frame's.
//
// The view knows whether the report shown differs from the one last opened,
// created or saved: the pages are collected into a copy of the document and
// its exchange text compared with the text remembered then. While it
// differs, a timer keeps a recovery copy of it. The report's file, its
// lock and stamp, the unchanged text and the recovery copy are the
// report file's (RQReportFile), which the view asks; its questions and
// messages are the view's.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "RQChangeListPage.h"
#include "RQDocumentWindow.h"
#include "RQFileChooser.h"
#include "RQPageFactory.h"
#include "RQRecoveryPass.h"
#include "RQReportFile.h"
#include "TarvikDocument.h"

class RQCorrection;
class RQEditHistory;
class RQFindingsPane;
class RQListCtrl;
class RQReportPrinter;
class RQSettings;
class RQPageView;
class RQPagesProgress;
class wxDataViewEvent;
class wxInfoBarGeneric;
class wxNotebook;
class wxSplitterWindow;

class CTarvikView : public wxPanel {
public:
    // How long a command waits for the pages to load and fill.
    static constexpr int PageWaitMs = 20000;

    // Hears that a report is now shown (true: created, opened, restored)
    // or that none is (false: a cancelled create or open left no pages).
    using ReportShownHook = std::function<void(bool shown)>;
    // Hears that FilePath or ShownModified changed.
    using ReportStateHook = std::function<void()>;

    // settings and printer must outlive the view.
    CTarvikView(wxWindow* parent, RQSettings& settings, RQReportPrinter& printer,
                ReportShownHook reportShown, ReportStateHook reportState = {});
    ~CTarvikView() override;

    RQTarvikDocument& Document() { return document_; }
    wxNotebook* Notebook() const { return notebook_; }
    RQListCtrl* FindingsList() const { return findings_; }
    RQFindingsPane* FindingsPane() const { return findingsPane_; }
    // The notebook under the pages: the findings, the changes.
    wxNotebook* Lists() const { return lists_; }
    // The comparison with the filed report or another (RQCorrection).
    RQCorrection& Correction() const { return *correction_; }
    wxSplitterWindow* Splitter() const { return splitter_; }
    RQPageView* Page(RQPageSlot slot) const { return slot < SlotCount ? pages_[slot] : nullptr; }

    // --- Pages

    // Creates the pages of the five fixed tabs ahead of the first report
    // and starts loading them, one from each turn of the event loop, so
    // that the first report is shown at once (making and loading the web
    // views takes most of a second); they join the notebook as tabs on the
    // first ShowPages.
    void PreloadPages();
    // Creates or refreshes the page tabs from the document.
    void ShowPages(RQTarvikDocument& document, bool isNew);
    // Writes every page into the document; without an SKE tab the document
    // keeps no SKE rows. False, with the document's record as it was, when
    // a page could not be read (SilentPage names it).
    bool SaveAllPages(RQTarvikDocument& document);
    // Checks the cells of every page into checked's findings and, when
    // they all passed and a document is given, writes every page into it
    // as SaveAllPages does: each page is read once for both. True when the
    // first five pages exist and passed, the SKE page, if any, passed, and
    // the pages were written; false also when a page did not answer
    // (SilentPage names it; the document's record is then as it was).
    bool CheckAllPages(RQTarvikDocument& checked, RQTarvikDocument* document);
    // The page that did not answer in the last SaveAllPages or
    // CheckAllPages, or null.
    RQPageView* SilentPage() const { return silentPage_; }
    // Shows the document's totals on the pages with totals.
    void RecalculatePages(RQTarvikDocument& document);
    // Fills the findings list from the document.
    void ShowFindings(RQTarvikDocument& document);
    // Collects and checks the report; the result is RQCheckResult. Unless
    // quiet, a message box gives the counts.
    int RunCheck(bool quiet);
    // The tab of the slot's page, or -1.
    int FindTab(RQPageSlot slot) const;
    // Removes the slot's tab (index tab), activating another one first
    // when it is the active tab.
    void RemoveTab(RQPageSlot slot, int tab);
    // Takes the user to the finding in the row of the findings list: its
    // page's tab and, when it names a cell, that cell.
    void FollowFinding(int row);
    // "Подставить расчетное значение" on the finding in the row: its
    // expected value goes into its cell as if the user had typed it there
    // (the page's totals follow), then the report is checked again without
    // a message. False when the finding has no value to put in or its page
    // could not take it.
    bool ApplyExpected(int row);
    // The row of the finding whose expected value can be put into the cell
    // of the slot's page, or -1.
    int FixableFindingOfCell(RQPageSlot slot, const std::string& cell) const;
    // Runs the event loop until every page that exists is loaded and
    // filled, at most timeoutMs. True when they are.
    bool WaitForPages(int timeoutMs = PageWaitMs);
    bool PagesReady() const;

    // --- Commands

    void OnOpenReport();
    // Opens the report file (the open command after its file dialog, the
    // recent files, the command line). True when it was opened.
    bool OpenReportFile(const wxString& path);
    void OnCreateReport();
    // The next period's report from the previous one: the open report
    // (when the user takes it) or a report file chosen, then "Содержание
    // формы" for the new period; a notice above the pages tells what was
    // carried over from where. From the file given, when one is, without
    // asking which.
    void OnCreateNextReport(const wxString& fromFile = wxString());
    // The notice above the pages (null until the first one); it does not
    // block, the user closes it or the next report replaces it.
    wxInfoBarGeneric* Notice() const { return notice_; }
    void OnEditRequisites();
    void OnCheckReport();
    void OnPrintReport();
    void OnSavePdf();
    // Shows the print form in the preview window, after the pages were
    // collected as for "Печать".
    void OnPreviewReport();
    // The preview window (hidden once closed), or null before the first
    // preview.
    RQDocumentWindow* Preview() const { return preview_; }
    // "Сохранить": a report with a file of its own is written to that
    // file, after the checks and questions; a new one asks for a name.
    // True when the report was written to a file.
    bool OnSaveReport();
    // "Сохранить как…": asks for the name, proposing one.
    bool OnSaveReportAs();
    // Checks the report and shows the check protocol in the protocol
    // window, which prints it and saves it as a PDF file. One window, made
    // on first use and only hidden when closed, as the preview's.
    void OnShowProtocol();
    // "Импорт из CSV…": the rows of a CSV file added to table 1.1 or the
    // SKE table (the one on screen first), after a preview.
    void OnImportCsv();
    // The protocol window, or null before the first protocol.
    RQDocumentWindow* Protocol() const { return protocol_; }
    // "Отменить" and "Повторить" over the pages; a report shown anew
    // starts without steps.
    RQEditHistory& History() { return *history_; }
    const RQEditHistory& History() const { return *history_; }

    // True while a page operation or a command is under way.
    bool IsBusy() const;
    // The background pass that keeps the recovery copy reads the pages and
    // so runs the event loop: a user's action that arrives meanwhile is not
    // refused but stops the pass and runs right after it. True when the
    // action was put off so (the view is busy with the pass); false
    // otherwise.
    bool DeferredByPass(std::function<void()> action) { return pass_.Defer(std::move(action)); }
    // True once a report was created or opened.
    bool HasReport() const { return FindTab(SlotTitle) >= 0; }
    // True when the report differs from the one last opened, created or
    // saved.
    bool IsModified();
    // Whether the report was changed when the view last looked (a
    // collection of the pages: the recovery pass, IsModified, a save);
    // what the title shows, without reading the pages.
    bool ShownModified() const { return file_.ShownModified(); }
    // Before the report is closed or replaced: asks whether to save a
    // changed report. False when the user cancelled (or the save failed).
    bool QuerySaveChanges();
    // Why the save refuses a report whose required fields did not pass:
    // that they are empty, or, for fields filled but wrong, what is wrong.
    static wxString RequiredFieldsText(const RQForm4ErrorCells& findings);
    // The file the report was last opened from or saved to (empty: none).
    wxString FilePath() const { return wxString::FromUTF8(file_.Path()); }

    // --- Recovery copy

    // How often the pages are collected for the recovery copy; a slow
    // collection (a very large report) waits RecoverySlowdown times its
    // own duration instead, so that it never takes the program over.
    static constexpr int RecoveryPeriodMs = 2000;
    static constexpr int RecoverySlowdown = 4;
    // How soon after a cell was left the pages are collected.
    static constexpr int RecoveryAfterCellMs = 150;

    RQRecoveryKeeper& Recovery() { return file_.Recovery(); }
    // Collects the pages and keeps the report as the recovery copy while it
    // differs from the one last opened, created or saved (and removes the
    // copy when it does not). Nothing while the view is busy, its pages are
    // loading or a dialog is open; a pass that the user's action stops on
    // its way writes nothing. The timer calls it, and soon after a cell was
    // left; so does a close that cannot ask. True when the pass ran to its
    // end.
    bool KeepRecoveryCopy();
    // When passes may run and the user's actions during one.
    const RQRecoveryPass& Pass() const { return pass_; }
    // How long the last KeepRecoveryCopy took, in milliseconds.
    double LastRecoveryMs() const { return lastRecoveryMs_; }
    // Shows the report of a recovery copy claimed at start, as changed:
    // "Сохранить" proposes its own file again (unless another program has
    // that file open now). The copy goes on as this program's. False (and
    // the user told) when it does not load.
    bool RestoreReport(RQRecoveryCopy copy);

private:
    // Its commands show the correction and keep it from the filed file.
    friend class RQCorrection;

    // Marks the view busy for the life of a command.
    class BusyScope {
    public:
        explicit BusyScope(CTarvikView& view) : view_(view) { ++view_.busy_; }
        ~BusyScope() { --view_.busy_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CTarvikView& view_;
    };

    // Adds the slot's page as a tab after the tabs of the slots before it,
    // the preloaded one when there is one (then *preloaded is set); null
    // when the program has no view for the slot.
    RQPageView* AddPage(RQPageSlot slot, bool* preloaded = nullptr);
    void OnFindingActivated(wxDataViewEvent& event);
    // ApplyExpected as the user asks for it (the findings list, a cell's
    // menu): after a recovery pass under way, refused while busy.
    void RequestApplyExpected(int row);
    // Makes the loaded report the one shown: its totals, the pages, the
    // commands, no findings.
    void ShowLoadedReport(const RQTarvikDocument& loaded);
    // Remembers the report as the pages show it as the unchanged state.
    void MarkUnchanged();
    // The state hook hears of a change of the report shown, its file or
    // its changed state.
    void NoteState();
    // The save of both commands; askName: the file dialog in any case.
    bool SaveReport(bool askName);
    // The asking of QuerySaveChanges without its acting: wxID_YES (save),
    // wxID_NO (do not), wxID_CANCEL; wxID_NO at once for an unchanged
    // report.
    int AskSaveChanges();
    // The answer of AskSaveChanges carried out; false when the report
    // stays (cancelled, or the save failed).
    bool ActOnSaveAnswer(int answer);
    // The names the requisites dialog took in, kept for the organisation.
    void KeepNames(const RQTarvikDocument& document);
    // The exchange text of the report that the pages show; nothing when a
    // page could not be read.
    std::optional<std::string> CollectReportText();
    // Runs the operation on the page under the page-reading contract; false
    // (and the page remembered as SilentPage) when it did not answer.
    bool RunOnPage(RQPageView* page, const std::function<void()>& operation);
    // The pages read into read become the document's record.
    void TakePagesRead(RQTarvikDocument& document, RQTarvikDocument& read) const;
    // Checks and collects the pages for the print form as "Печать" does
    // (the question about wrong cells included) and recalculates the
    // report. False when a page did not answer or the user declined.
    bool CollectForPrint();
    // The file dialog for the PDF copy of the document's print form (the
    // name proposed after the report), then the file written.
    // changes: the page of changes the user may add after the form's pages.
    void SavePdfFile(const RQTarvikDocument& document, wxWindow* parent,
                     const std::optional<RQChangeListPage>& changes);
    // The folder of the report's file; empty without one.
    wxString ReportFolder() const;
    // The file dialog for the PDF copy of the protocol shown, then the file
    // written.
    void SaveProtocolPdf(wxWindow* parent);
    // The action of a document window's button, refused with a beep while
    // the view is busy and run with the view busy.
    RQDocumentWindow::Action WhenIdle(RQDocumentWindow::Action action);
    // Tells the user that SilentPage could not be read and the command
    // stops.
    void TellPageNotAnswering(RQCaption caption);
    // A page that had stopped answering is back: the status line says so.
    void OnPageRestored(wxCommandEvent& event);
    // The slot of the page, or SlotCount.
    RQPageSlot SlotOf(const RQPageView* page) const;
    // Cancelled create or open: without pages the switchable commands go
    // off.
    void AfterCancelledDialog();
    void ReportShown(bool shown);
    void SetStatus(const wxString& text);
    // Shows the text in the notice above the pages; empty: hides it.
    void ShowNotice(const wxString& text);
    // The previous report for OnCreateNextReport, calculated: the open one
    // or a file; false when the user cancelled or it could not be had
    // (the user was told). source gets the file's name, empty for the open
    // report. given: the file, not asked for.
    bool ChoosePreviousReport(RQTarvikDocument& previous, wxString& source, const wxString& given);
    void ClearFindings();
    // The file dialogs of the view, and their request for a report file:
    // the reports' folder remembered, the report's own folder first.
    RQFileChooser Chooser();
    RQFileRequest ReportFileRequest(const wxString& title, const wxString& filter) const;

    void OnRecoveryTimer(wxTimerEvent& event);
    // A cell was left: the recovery copy follows soon, not only at the
    // next turn of the timer.
    void OnCellLeft(wxCommandEvent& event);
    // Whether the save may write the file at path. Its own file: yes
    // unless another program has changed it since (then the user decides);
    // a file another running program has open: no, choose another; any
    // other existing file: when the user agrees (the chooser asks).
    RQFileChooser::Verdict ConfirmSaveTarget(const wxString& path);

    RQSettings& settings_;
    RQReportPrinter& printer_;
    ReportShownHook reportShown_;
    ReportStateHook reportState_;
    // What the state hook last heard.
    std::string notedFile_;
    bool notedModified_ = false;
    bool notedReport_ = false;
    RQTarvikDocument document_;
    wxSplitterWindow* splitter_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    wxNotebook* lists_ = nullptr;
    RQFindingsPane* findingsPane_ = nullptr;
    RQListCtrl* findings_ = nullptr;
    std::unique_ptr<RQCorrection> correction_;
    std::array<RQPageView*, SlotCount> pages_{};
    // Pages made ahead, not yet tabs (hidden children of the notebook).
    std::array<RQPageView*, SlotCount> preloaded_{};
    int busy_ = 0;
    RQPageView* silentPage_ = nullptr;
    // The pages restored lately, named together in the status line.
    std::array<bool, SlotCount> restoredSlots_{};
    std::chrono::steady_clock::time_point lastRestored_;
    wxString restoredNotice_;
    RQReportFile file_{[this] { NoteState(); }};
    std::unique_ptr<RQEditHistory> history_;
    wxTimer recoveryTimer_;
    // The busy cursor and status line while the pages are being made.
    std::unique_ptr<RQPagesProgress> pagesProgress_;
    double lastRecoveryMs_ = 0;
    // When the last pass ended; the next one waits RecoverySlowdown times
    // its duration after it.
    std::chrono::steady_clock::time_point lastPassEnd_;
    RQRecoveryPass pass_{*this};
    // The reason the last recovery copy could not be written (0: written).
    int recoveryError_ = 0;
    // Whether the user was told in a box that the copy cannot be written.
    bool recoveryErrorTold_ = false;
    wxInfoBarGeneric* notice_ = nullptr;
    wxWeakRef<RQDocumentWindow> preview_;
    // The report the preview shows.
    std::shared_ptr<RQTarvikDocument> previewed_;
    std::optional<RQChangeListPage> previewedChanges_;
    wxWeakRef<RQDocumentWindow> protocol_;
    // The protocol the window shows, and the report it is of.
    std::string protocolHtml_;
    RQForm4TitleList protocolTitle_;
};
