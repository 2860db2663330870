// RQHtmlView: the common base of the page views. A panel holding a web view
// (WebKit) that shows one form page, with
//  - the binding operations that read and write the page's cells by id
//    (each a single script call; RunBatch sends many of them as one),
//  - the input handling of a form: the page script injected into every page
//    filters the keys by the cell's cppType attribute, keeps text selection,
//    the context menu and F5 out of the form and reports back here, where a
//    refused key beeps, a double-click on a "SUM..." total cell switches it
//    between calculated and entered by hand, and the page view hears of the
//    cell the user left,
//  - the menu of a cell (RQCellMenu), in place of the web view's own.
//
// Page views derive from it and override the hooks. Hooks run from the
// event loop, never inside a binding operation, one at a time.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "RQCellBatch.h"
#include "RQCellMenu.h"
#include "RQCellText.h"
#include "TarvikDocument.h"

class wxWebView;
class wxWebViewEvent;

// Sent (up the parent chain) once the view has handled a cell the user
// left: the page's hook has read the cell.
wxDECLARE_EVENT(RQEVT_CELL_LEFT, wxCommandEvent);

class RQHtmlView : public wxPanel {
public:
    static constexpr int ExchangeFromPage = RQCellBatch::ExchangeFromPage;
    // How long a page may take to load, and a script to answer.
    static constexpr int PageLoadTimeoutMs = 15000;
    static constexpr int ScriptTimeoutMs = 10000;

    RQHtmlView(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~RQHtmlView() override;

    RQHtmlView(const RQHtmlView&) = delete;
    RQHtmlView& operator=(const RQHtmlView&) = delete;

    // --- Loading a page

    // Starts loading the address; OnNavigateComplete2 follows when it has
    // loaded, OnPageLoadFailed when it fails or takes longer than
    // PageLoadTimeoutMs. False when the address is empty.
    bool Navigate(const std::string& url);
    // True once a page has loaded or been written into the view.
    bool HasPageDocument() const { return hasDocument_; }
    // Empties the page and opens it for writing (loads an empty page first
    // when the view has none). True when the page was opened.
    bool ResetDocument();
    // Writes HTML text into the page opened by ResetDocument and waits,
    // longer for a larger text, until the page has been laid out and
    // drawn; the page stays open for further writes.
    bool WriteHtml(const std::string& text);
    // Runs a script in the page's window (its declarations stay as globals
    // of the page); 0 on success, otherwise a non-zero status (no script, a
    // language other than JavaScript, no page, a script error or no answer).
    int ExecScript(const std::string& script, const std::string& language);

    // --- Reading the page (false / 0 when there is no such element)

    bool GetValue(const std::string& id, std::string& text);
    bool GetInt(const std::string& id, int& value);
    bool GetFloat(const std::string& id, double& value);
    bool GetChecked(const std::string& id, int& value);
    bool IsCellEmpty(const std::string& id);
    bool IsCellReadOnly(const std::string& id);
    bool GetDate(const std::string& prefix, time_t& time, int row = 0);
    bool GetCaretPosition(int& position);
    bool GetCellColor(const std::string& id, std::string& colour);

    // --- Writing the page

    bool SetText(const std::string& id, const std::string& text);
    bool SetChecked(const std::string& id, int flag);
    bool SetCellColor(const std::string& id, const std::string& colour);
    bool SetDate(const std::string& prefix, time_t time, int row = 0);
    int ExchangeInt(const std::string& id, int& value, bool showZero, bool fromPage);
    int ExchangeFloat(const std::string& id, double& value, bool showZero, bool fromPage);
    bool SetCellCalculated(const std::string& id, bool calculated);
    // Gives the keyboard focus to the page and to the element.
    void FocusCell(const std::string& id);

    // --- Checks and findings

    bool CheckCellFormat(const std::string& id, int kind);
    bool CheckDate(const std::string& dayId, const std::string& monthId, const std::string& yearId);
    bool IsPayOrderEmpty(const std::string& sumId, int n);
    void HighlightErrorCells(const RQTarvikDocument& document,
                             RQErrorCellDescription::FORM4_TABLE_ID table);
    static bool IsIntegerText(std::string_view text) { return RQCellText::IsIntegerText(text); }
    static bool IsDecimalText(std::string_view text) { return RQCellText::IsDecimalText(text); }
    static bool IsControlKey(int virtualKey) { return RQCellText::IsControlKey(virtualKey); }

    // Runs every operation of the batch in one script call. False when the
    // page did not answer (then every operation failed, and the view counts
    // the batch in UnansweredBatches). While a KeptReading lives, a batch of
    // reads of cells read before is answered without the page.
    bool RunBatch(RQCellBatch& batch);
    // How many batches went to the page since the view was made, and how
    // many of them read cells.
    unsigned BatchesSent() const { return batchesSent_; }
    unsigned ReadsSent() const { return readsSent_; }

    // While it lives, each cell of the page is read once: the first read of
    // a cell takes all of it (value, colour, read-only, checked), and later
    // reads of it are answered from that, until a batch writes the cell or
    // the page may have changed otherwise (a script of its own, a page
    // loaded, the web process ended, a batch unanswered). A page-wide pass
    // that reads the page twice (the check of the cells, then their values
    // into the report) so reads it once. Nested ones keep the outer's.
    class KeptReading {
    public:
        explicit KeptReading(RQHtmlView& view);
        ~KeptReading();
        KeptReading(const KeptReading&) = delete;
        KeptReading& operator=(const KeptReading&) = delete;

    private:
        RQHtmlView& view_;
        std::shared_ptr<bool> alive_;
        bool outermost_;
    };

    // Hears, between the batches of a page-wide pass made of several
    // (a large table), how many of its cells are done of how many; false
    // stops the pass there (it then fails as a page that did not answer
    // would, but the page is not counted as silent). None: the pass runs
    // to its end.
    using ChunkListener = std::function<bool(std::size_t done, std::size_t total)>;
    void SetChunkListener(ChunkListener listener) { chunkListener_ = std::move(listener); }
    // Called by the pass after each of its batches; true: go on.
    bool ChunkDone(std::size_t done, std::size_t total) {
        return !chunkListener_ || chunkListener_(done, total);
    }

    // Why the page last failed to answer a batch.
    enum class PageFault { None, ScriptFailed, TimedOut, ProcessGone };
    PageFault LastFault() const { return lastFault_; }
    // How many batches went unanswered since the view was made: a reader
    // of the page compares the count before and after.
    unsigned UnansweredBatches() const { return unanswered_; }
    // True from the end of the page's web process (a crash, a kill, the
    // memory limit, or a hung page ended) until a page is loaded again:
    // meanwhile every script fails at once.
    bool IsProcessGone() const { return processGone_; }

    // Runs a script in the page and waits for its value (as text; objects
    // as JSON), at most timeoutMs. False on a script error, no answer or
    // text that is not UTF-8; never shows a dialog. A script that gets no
    // answer in time ends the page's web process (it may hang): the view
    // then hears of it as of any end of the process.
    bool RunScript(const std::string& script, std::string* output, int timeoutMs = ScriptTimeoutMs);

    wxWebView* GetWebView() const { return webView_; }

    // --- The menu of a cell: the editing items in Russian, then the
    // commands the hook gives for the cell (RQCellMenu).
    void SetCellMenuHook(RQCellMenu::Hook hook);
    // The menu, to see what it showed; null without a web view.
    const RQCellMenu* CellMenu() const { return cellMenu_.get(); }

    // True while a binding operation waits for the page or a notice of the
    // page waits to be handled: the event loop runs meanwhile, and a command
    // that reads or writes the pages must not start then.
    bool IsBusy() const { return scriptDepth_ > 0 || delivering_ || !notices_.empty(); }
    // How many notices of each kind the view has handled (its hook has
    // returned); a driver of the page, such as a test, waits on them.
    struct NoticeCounts {
        unsigned loads = 0;  // pages loaded and fragment links followed
        unsigned cellsLeft = 0;
        unsigned doubleClicks = 0;
        unsigned keysRejected = 0;
        unsigned blocksPasted = 0;
        std::string lastCellLeft;  // id of the cell of the last cell-left
    };
    const NoticeCounts& NoticesHandled() const { return noticesHandled_; }

protected:
    // A page has loaded (address) or a link to a fragment of the page was
    // followed (the full address with the fragment).
    virtual void OnNavigateComplete2(const std::string& url) { (void)url; }
    // The page did not load; the base logs the error.
    virtual void OnPageLoadFailed(const std::string& url, const std::string& reason);
    // The input cell with this id lost the focus.
    virtual void OnCellLeft(const std::string& id) { (void)id; }
    // Whether the focused cell of the page has been typed into since it
    // took the focus, as far as the page has told (it tells at the first
    // key); the page view asks it for the typing only then.
    bool TypingInCell() const { return typingInCell_; }
    void TypingTaken() { typingInCell_ = false; }
    // After OnCellLeft: the cell left had been typed into, its text went
    // from before (when it took the focus) to after. The base does nothing.
    virtual void OnCellTyped(const std::string& id, const std::string& before,
                             const std::string& after) {
        (void)id;
        (void)before;
        (void)after;
    }
    // A double-click in the page; id of the focused element, whether it is
    // an input. A "SUM..." total cell has already been switched.
    virtual void OnCellDoubleClick(const std::string& id, bool isInput) {
        (void)id;
        (void)isInput;
    }
    // A key that the cell's type refuses; the base beeps.
    virtual void OnKeyRejected(const std::string& id);
    // A block of cells (text with tabs or line breaks) pasted into the
    // input cell with this id; nothing went into the cell. cells: the page's
    // input cells from this one on, in page order, that can be typed into,
    // as JSON [{id, type, max, name}]. The base does nothing.
    virtual void OnBlockPasted(const std::string& id, const std::string& text,
                               const std::string& cells) {
        (void)id;
        (void)text;
        (void)cells;
    }
    // The page's web process has ended, or was ended because a script of
    // the page did not answer in time: the view has no page any more. The
    // base does nothing.
    virtual void OnWebProcessGone() {}

private:
    struct Notice {
        enum Kind {
            Loaded,
            Fragment,
            LoadFailed,
            Left,
            DoubleClick,
            Rejected,
            Pasted,
            ProcessGone
        };
        Notice(Kind k, std::string t = {}, std::string r = {}, bool input = false,
               std::string d = {})
            : kind(k),
              text(std::move(t)),
              reason(std::move(r)),
              isInput(input),
              detail(std::move(d)) {}
        Kind kind;
        std::string text;    // address, cell id
        std::string reason;  // why a load failed; the text pasted
        bool isInput;
        std::string detail;  // the cells a block may fill (JSON)
        // A cell left: whether the page told its texts at focus and now.
        bool typed = false;
        std::string before;
        std::string after;
    };
    struct PendingScript {
        bool done = false;
        bool ok = false;
        std::string output;
    };

    void Post(Notice notice);
    void QueueDelivery();
    void DeliverNotices();
    void Deliver(const Notice& notice);
    void Count(const Notice& notice);
    void SwitchTotalCell(const std::string& id);

    // RunScript without forgetting the reading kept.
    bool Evaluate(const std::string& script, std::string* output, int timeoutMs);
    void ForgetReading();

    void OnLoaded(wxWebViewEvent& event);
    void OnError(wxWebViewEvent& event);
    void OnScriptMessage(wxWebViewEvent& event);
    // A script's answer from WebKit.
    static void OnScriptEvaluated(struct _GObject* source, struct _GAsyncResult* result,
                                  void* data);
    void OnLoadTimeout(wxTimerEvent& event);
    // From WebKit's "web-process-terminated" signal.
    static void OnProcessTerminated(void* webView, int reason, void* self);
    void ProcessTerminated();
    // Ends a web process that did not answer a script in time, so that the
    // page can be loaded again in a new one.
    void EndHungProcess();

    wxWebView* webView_ = nullptr;
    std::unique_ptr<RQCellMenu> cellMenu_;
    wxTimer loadTimer_;
    std::string loadingUrl_;
    bool hasDocument_ = false;
    bool typingInCell_ = false;
    bool processGone_ = false;
    bool endingHungProcess_ = false;
    bool lastScriptTimedOut_ = false;
    unsigned blankLoads_ = 0;  // empty pages loaded
    PageFault lastFault_ = PageFault::None;
    unsigned unanswered_ = 0;
    unsigned batchesSent_ = 0;
    unsigned readsSent_ = 0;
    std::unique_ptr<RQPageReading> reading_;

    // False once the view is destroyed: a wait that runs the event loop may
    // outlive the view.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uintptr_t nextScript_ = 0;
    std::map<std::uintptr_t, std::shared_ptr<PendingScript>> scripts_;
    int scriptDepth_ = 0;

    std::deque<Notice> notices_;
    bool delivering_ = false;
    bool deliveryQueued_ = false;
    NoticeCounts noticesHandled_;
    ChunkListener chunkListener_;
};
