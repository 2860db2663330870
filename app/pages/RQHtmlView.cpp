#include "RQHtmlView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "RQEventLoop.h"
#include "RQPageResources.h"
#include "RQWebProcess.h"

namespace {

constexpr const char* kMessageHandler = "tarvik";

std::string ToUtf8(const wxString& text) {
    wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

void ReplaceOnce(std::string& text, std::string_view marker, const std::string& value) {
    auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
}

// The text as a JavaScript string literal; bytes that are not UTF-8 become
// U+FFFD.
std::string ScriptLiteral(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page script with the key tables of the filter and the colours of the
// cell states filled in, after the amount rule and the window onto long
// tables it uses.
std::string PageScript() {
    std::string script(EmbeddedText(tarvik_pages_pagescript, tarvik_pages_pagescript_size));
    nlohmann::json keys = nlohmann::json::array();
    for (int key = 0; key < 256; ++key)
        if (RQCellText::IsControlKey(key)) keys.push_back(key);
    ReplaceOnce(script, "/*CONTROL_KEYS*/[]", keys.dump());
    ReplaceOnce(script, "/*STRONG_FORBIDDEN*/''",
                nlohmann::json(RQCellText::StrongStringForbidden).dump());
    ReplaceOnce(script, "/*HANDLER*/'tarvik'", nlohmann::json(kMessageHandler).dump());
    ReplaceOnce(script, "/*CELL_COLOURS*/{}", RQCellBatch::StateColoursScript());
    std::string amounts(EmbeddedText(tarvik_pages_amounts, tarvik_pages_amounts_size));
    std::string range(EmbeddedText(tarvik_pages_rowrange, tarvik_pages_rowrange_size));
    std::string rows(EmbeddedText(tarvik_pages_rowwindow, tarvik_pages_rowwindow_size));
    return amounts + "\n" + range + "\n" + rows + "\n" + script;
}

// A script's value as text: a string as it is, an object or array as JSON,
// anything else as JavaScript writes it ("undefined", "1", "true").
std::string ValueText(JSCValue* value) {
    char* text = nullptr;
    if (jsc_value_is_object(value) && !jsc_value_is_function(value))
        text = jsc_value_to_json(value, 0);
    if (!text) text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

bool IsJavaScript(std::string language) {
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language == "javascript" || language == "jscript" || language == "ecmascript";
}

}  // namespace

using tarvik::RunLoopUntil;

wxDEFINE_EVENT(RQEVT_CELL_LEFT, wxCommandEvent);

RQHtmlView::RQHtmlView(wxWindow* parent, wxWindowID id) : wxPanel(parent, id), loadTimer_(this) {
    // The view wxWebView makes shares the program's one web process.
    tarvik::StartWebProcess();
    webView_ = wxWebView::New(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(webView_, 1, wxEXPAND);
    SetSizer(sizer);

    webView_->AddScriptMessageHandler(kMessageHandler);
    webView_->AddUserScript(wxString::FromUTF8(PageScript()), wxWEBVIEW_INJECT_AT_DOCUMENT_START);

    webView_->Bind(wxEVT_WEBVIEW_LOADED, &RQHtmlView::OnLoaded, this);
    webView_->Bind(wxEVT_WEBVIEW_ERROR, &RQHtmlView::OnError, this);
    webView_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &RQHtmlView::OnScriptMessage, this);
    Bind(wxEVT_TIMER, &RQHtmlView::OnLoadTimeout, this, loadTimer_.GetId());
    if (auto* native = static_cast<GObject*>(webView_->GetNativeBackend())) {
        g_signal_connect(native, "web-process-terminated",
                         G_CALLBACK(&RQHtmlView::OnProcessTerminated), this);
        cellMenu_ = std::make_unique<RQCellMenu>(WEBKIT_WEB_VIEW(native), this);
    }
}

RQHtmlView::~RQHtmlView() {
    *alive_ = false;
    loadTimer_.Stop();
    // The web view delivers a script's answer through itself, so it must not
    // go away while a script is running: a window closed while one of its
    // views waited for the page ends up here with the script pending.
    auto pending = [this] {
        for (const auto& [token, script] : scripts_)
            if (!script->done) return true;
        return false;
    };
    RunLoopUntil([&] { return !pending(); }, ScriptTimeoutMs);
    cellMenu_.reset();
    if (!webView_) return;
    if (auto* native = static_cast<GObject*>(webView_->GetNativeBackend()))
        g_signal_handlers_disconnect_by_data(native, this);
    webView_->RemoveScriptMessageHandler(kMessageHandler);
}

// --- Loading

bool RQHtmlView::Navigate(const std::string& url) {
    if (url.empty()) return false;
    ForgetReading();
    // Loading starts a new web process when the last one has ended.
    processGone_ = false;
    loadingUrl_ = url;
    loadTimer_.StartOnce(PageLoadTimeoutMs);
    webView_->LoadURL(wxString::FromUTF8(url));
    return true;
}

bool RQHtmlView::ResetDocument() {
    if (!loadingUrl_.empty()) {
        loadTimer_.Stop();
        loadingUrl_.clear();
        webView_->Stop();
    }
    if (processGone_) {
        // Nothing runs without a web process: an empty page starts one.
        processGone_ = false;
        hasDocument_ = false;
        const unsigned loads = blankLoads_;
        webView_->LoadURL("about:blank");
        std::shared_ptr<bool> alive = alive_;
        RunLoopUntil([&] { return !*alive || processGone_ || blankLoads_ != loads; },
                     PageLoadTimeoutMs);
        if (!*alive || processGone_ || blankLoads_ == loads) return false;
    }
    // Opening the document drops its listeners: the page script goes in
    // again.
    std::string output;
    if (!RunScript("document.open('text/html'); " + PageScript() + "; 'opened'", &output) ||
        output != "opened")
        return false;
    hasDocument_ = true;
    return true;
}

bool RQHtmlView::WriteHtml(const std::string& text) {
    if (!hasDocument_) return false;
    std::string output;
    // A large page takes long to parse, lay out and draw the first time;
    // the write waits for all of it, with time in proportion to its size,
    // so that the scripts after it get their usual time.
    const int timeoutMs = ScriptTimeoutMs + int(std::min<std::size_t>(text.size() / 500, 3600000));
    if (!RunScript("document.write(" + ScriptLiteral(text) +
                       "); void document.documentElement.offsetHeight; 'written'",
                   &output, timeoutMs) ||
        output != "written")
        return false;
    // The page answers again once it has been drawn.
    return RunScript("'drawn'", &output, timeoutMs) && output == "drawn";
}

int RQHtmlView::ExecScript(const std::string& script, const std::string& language) {
    if (script.empty() || !IsJavaScript(language) || !hasDocument_) return 1;
    // Run by the window itself (an indirect eval): its declarations become
    // globals of the page, as in a script element, and the value of its last
    // statement, which nobody reads, cannot fail the call.
    std::string output;
    const bool ran = RunScript("(0, eval)(" + ScriptLiteral(script) + "); 'done'", &output);
    return ran && output == "done" ? 0 : 1;
}

// --- Binding operations: each is a batch of one.

#define RQ_SINGLE(call)       \
    RQCellBatch batch;        \
    auto handle = batch.call; \
    RunBatch(batch);

bool RQHtmlView::GetValue(const std::string& id, std::string& text) {
    RQ_SINGLE(GetValue(id, text));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetInt(const std::string& id, int& value) {
    RQ_SINGLE(GetInt(id, value));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetFloat(const std::string& id, double& value) {
    RQ_SINGLE(GetFloat(id, value));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetChecked(const std::string& id, int& value) {
    RQ_SINGLE(GetChecked(id, value));
    return batch.Succeeded(handle);
}

bool RQHtmlView::IsCellEmpty(const std::string& id) {
    RQ_SINGLE(IsCellEmpty(id));
    return batch.Succeeded(handle);
}

bool RQHtmlView::IsCellReadOnly(const std::string& id) {
    RQ_SINGLE(IsCellReadOnly(id));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetDate(const std::string& prefix, time_t& time, int row) {
    RQ_SINGLE(GetDate(prefix, time, row));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetCaretPosition(int& position) {
    RQ_SINGLE(GetCaretPosition(position));
    return batch.Succeeded(handle);
}

bool RQHtmlView::GetCellColor(const std::string& id, std::string& colour) {
    RQ_SINGLE(GetCellColor(id, colour));
    return batch.Succeeded(handle);
}

bool RQHtmlView::SetText(const std::string& id, const std::string& text) {
    RQ_SINGLE(SetText(id, text));
    return batch.Succeeded(handle);
}

bool RQHtmlView::SetChecked(const std::string& id, int flag) {
    RQ_SINGLE(SetChecked(id, flag));
    return batch.Succeeded(handle);
}

bool RQHtmlView::SetCellColor(const std::string& id, const std::string& colour) {
    RQ_SINGLE(SetCellColor(id, colour));
    return batch.Succeeded(handle);
}

bool RQHtmlView::SetDate(const std::string& prefix, time_t time, int row) {
    RQ_SINGLE(SetDate(prefix, time, row));
    return batch.Succeeded(handle);
}

int RQHtmlView::ExchangeInt(const std::string& id, int& value, bool showZero, bool fromPage) {
    RQ_SINGLE(ExchangeInt(id, value, showZero, fromPage));
    return batch.Status(handle);
}

int RQHtmlView::ExchangeFloat(const std::string& id, double& value, bool showZero, bool fromPage) {
    RQ_SINGLE(ExchangeFloat(id, value, showZero, fromPage));
    return batch.Status(handle);
}

bool RQHtmlView::SetCellCalculated(const std::string& id, bool calculated) {
    RQ_SINGLE(SetCellCalculated(id, calculated));
    return batch.Succeeded(handle);
}

void RQHtmlView::FocusCell(const std::string& id) {
    // The page only takes keyboard focus through its native widget.
    if (auto* widget = static_cast<GtkWidget*>(webView_->GetNativeBackend()))
        gtk_widget_grab_focus(widget);
    RQ_SINGLE(FocusElement(id));
    (void)handle;
}

bool RQHtmlView::CheckCellFormat(const std::string& id, int kind) {
    RQ_SINGLE(CheckCellFormat(id, kind));
    return batch.Succeeded(handle);
}

bool RQHtmlView::CheckDate(const std::string& dayId, const std::string& monthId,
                           const std::string& yearId) {
    RQ_SINGLE(CheckDate(dayId, monthId, yearId));
    return batch.Succeeded(handle);
}

bool RQHtmlView::IsPayOrderEmpty(const std::string& sumId, int n) {
    RQ_SINGLE(IsPayOrderEmpty(sumId, n));
    return batch.Succeeded(handle);
}

#undef RQ_SINGLE

void RQHtmlView::HighlightErrorCells(const RQTarvikDocument& document,
                                     RQErrorCellDescription::FORM4_TABLE_ID table) {
    RQCellBatch batch;
    batch.HighlightErrorCells(*document.GetErrorCells(), table);
    if (!batch.Empty()) RunBatch(batch);
}

bool RQHtmlView::RunBatch(RQCellBatch& batch) {
    if (reading_ && batch.AnswerFrom(*reading_)) return true;
    std::string answer;
    const bool gone = processGone_;
    std::shared_ptr<bool> alive = alive_;
    ++batchesSent_;
    if (batch.ReadsCells()) ++readsSent_;
    bool ok = Evaluate(batch.Script(reading_.get()), &answer, ScriptTimeoutMs);
    if (!*alive) return batch.Apply(false, answer);  // the view went away meanwhile
    if (batch.Apply(ok, answer, reading_.get())) return true;
    ++unanswered_;
    if (gone || processGone_)
        lastFault_ = PageFault::ProcessGone;
    else if (lastScriptTimedOut_)
        lastFault_ = PageFault::TimedOut;
    else
        lastFault_ = PageFault::ScriptFailed;
    return false;
}

// --- Scripts

// Runs the script and waits for its answer, at most ScriptTimeoutMs. The
// wait runs the main loop; notices that arrive meanwhile are kept until the
// outermost script has finished, so no hook runs inside an operation.
bool RQHtmlView::RunScript(const std::string& script, std::string* output, int timeoutMs) {
    // A script of its own may change any cell.
    ForgetReading();
    return Evaluate(script, output, timeoutMs);
}

bool RQHtmlView::Evaluate(const std::string& script, std::string* output, int timeoutMs) {
    lastScriptTimedOut_ = false;
    if (!webView_ || processGone_ ||
        !g_utf8_validate(script.data(), gssize(script.size()), nullptr))
        return false;

    std::uintptr_t token = ++nextScript_;
    auto pending = std::make_shared<PendingScript>();
    scripts_[token] = pending;
    ++scriptDepth_;
    // Straight to WebKit: the script goes as it is, where wxWebView would
    // quote it into a string for eval, which costs a large batch twice.
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(webView_->GetNativeBackend()),
                                        script.data(), gssize(script.size()), nullptr, nullptr,
                                        nullptr, &RQHtmlView::OnScriptEvaluated,
                                        new std::weak_ptr<PendingScript>(pending));

    std::shared_ptr<bool> alive = alive_;
    RunLoopUntil([&] { return !*alive || pending->done; }, timeoutMs);
    if (!*alive) return false;  // the view went away meanwhile

    scripts_.erase(token);
    if (--scriptDepth_ == 0 && !notices_.empty()) QueueDelivery();

    if (!pending->done) {
        wxLogDebug("Page script timed out");
        lastScriptTimedOut_ = true;
        EndHungProcess();
    }
    if (output) *output = std::move(pending->output);
    return pending->done && pending->ok;
}

// A page that keeps its web process busy past a script's timeout cannot be
// used or loaded again in that process; ending the process brings the
// termination notice, and the page view loads its page in a new one.
void RQHtmlView::EndHungProcess() {
    if (processGone_ || endingHungProcess_) return;
    auto* native = WEBKIT_WEB_VIEW(webView_->GetNativeBackend());
    if (!native) return;
    endingHungProcess_ = true;
    webkit_web_view_terminate_web_process(native);
}

void RQHtmlView::OnProcessTerminated(void*, int reason, void* self) {
    wxLogDebug("Page web process ended (%d)", reason);
    static_cast<RQHtmlView*>(self)->ProcessTerminated();
}

void RQHtmlView::ForgetReading() {
    if (reading_) reading_->Clear();
}

RQHtmlView::KeptReading::KeptReading(RQHtmlView& view)
    : view_(view), alive_(view.alive_), outermost_(!view.reading_) {
    if (outermost_) view_.reading_ = std::make_unique<RQPageReading>();
}

RQHtmlView::KeptReading::~KeptReading() {
    if (outermost_ && *alive_) view_.reading_.reset();
}

void RQHtmlView::ProcessTerminated() {
    ForgetReading();
    endingHungProcess_ = false;
    processGone_ = true;
    hasDocument_ = false;
    loadTimer_.Stop();
    loadingUrl_.clear();
    // Scripts that were waiting get no answer any more.
    for (auto& [token, script] : scripts_) script->done = true;
    Post({Notice::ProcessGone});
}

void RQHtmlView::OnScriptEvaluated(GObject* source, GAsyncResult* result, void* data) {
    std::unique_ptr<std::weak_ptr<PendingScript>> call(
        static_cast<std::weak_ptr<PendingScript>*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::shared_ptr<PendingScript> pending = call->lock();
    if (pending && !pending->done) {  // else answered after its wait gave up
        pending->done = true;
        pending->ok = value != nullptr;
        pending->output = value ? ValueText(value) : error ? error->message : "";
    }
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
}

// --- Notices from the page

void RQHtmlView::OnLoaded(wxWebViewEvent& event) {
    std::string url = ToUtf8(event.GetURL());
    // The empty page the web view starts with is not a page of the form.
    if (loadingUrl_.empty() && (url.empty() || url == "about:blank")) {
        ++blankLoads_;
        return;
    }
    loadTimer_.Stop();
    loadingUrl_.clear();
    ForgetReading();
    Post({Notice::Loaded, url});
}

void RQHtmlView::OnError(wxWebViewEvent& event) {
    if (loadingUrl_.empty() || event.GetInt() == wxWEBVIEW_NAV_ERR_USER_CANCELLED) return;
    loadTimer_.Stop();
    std::string url = loadingUrl_;
    loadingUrl_.clear();
    Post({Notice::LoadFailed, url, ToUtf8(event.GetString())});
}

void RQHtmlView::OnLoadTimeout(wxTimerEvent&) {
    if (loadingUrl_.empty()) return;
    std::string url = loadingUrl_;
    loadingUrl_.clear();
    webView_->Stop();
    Post({Notice::LoadFailed, url, "timeout"});
}

void RQHtmlView::OnScriptMessage(wxWebViewEvent& event) {
    auto message = nlohmann::json::parse(ToUtf8(event.GetString()), nullptr, false);
    if (!message.is_object()) return;
    auto field = [&message](const char* key) {
        auto it = message.find(key);
        return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string kind = field("event");
    std::string id = field("id");
    auto input = message.find("input");
    bool isInput = input != message.end() && input->is_boolean() && input->get<bool>();
    if (kind == "reject")
        Post({Notice::Rejected, id});
    else if (kind == "typing")
        typingInCell_ = true;
    else if (kind == "left") {
        typingInCell_ = false;
        Notice left(Notice::Left, id);
        auto before = message.find("before");
        auto after = message.find("after");
        if (before != message.end() && before->is_string() && after != message.end() &&
            after->is_string()) {
            left.typed = true;
            left.before = before->get<std::string>();
            left.after = after->get<std::string>();
        }
        Post(std::move(left));
    } else if (kind == "dblclick")
        Post({Notice::DoubleClick, id, {}, isInput});
    else if (kind == "fragment")
        Post({Notice::Fragment, field("url")});
    else if (kind == "paste") {
        auto cells = message.find("cells");
        Post({Notice::Pasted, id, field("text"), false,
              cells != message.end() && cells->is_array() ? cells->dump() : "[]"});
    } else if (kind == "menu" && cellMenu_) {
        // At once: the menu is asked for right after this message.
        auto flag = [&message](const char* key) {
            auto it = message.find(key);
            return it != message.end() && it->is_boolean() && it->get<bool>();
        };
        cellMenu_->NoteCell({id, flag("readOnly"), flag("selected"), flag("empty")});
    }
}

void RQHtmlView::SetCellMenuHook(RQCellMenu::Hook hook) {
    if (cellMenu_) cellMenu_->SetHook(std::move(hook));
}

void RQHtmlView::Post(Notice notice) {
    if (!*alive_) return;
    notices_.push_back(std::move(notice));
    QueueDelivery();
}

// Has the event loop deliver the queued notices.
void RQHtmlView::QueueDelivery() {
    if (!deliveryQueued_) {
        deliveryQueued_ = true;
        CallAfter(&RQHtmlView::DeliverNotices);
    }
}

void RQHtmlView::DeliverNotices() {
    deliveryQueued_ = false;
    if (!*alive_ || delivering_ || scriptDepth_ > 0) return;  // delivered later
    delivering_ = true;
    std::shared_ptr<bool> alive = alive_;
    while (!notices_.empty()) {
        Notice notice = std::move(notices_.front());
        notices_.pop_front();
        Deliver(notice);
        if (!*alive) return;  // a hook closed the window
        Count(notice);
        if (notice.kind == Notice::Left) {
            wxCommandEvent left(RQEVT_CELL_LEFT, GetId());
            left.SetEventObject(this);
            left.SetString(wxString::FromUTF8(notice.text));
            wxPostEvent(this, left);
        }
    }
    delivering_ = false;
}

void RQHtmlView::Deliver(const Notice& notice) {
    switch (notice.kind) {
        case Notice::Loaded:
            hasDocument_ = true;
            OnNavigateComplete2(notice.text);
            break;
        case Notice::Fragment:
            OnNavigateComplete2(notice.text);
            break;
        case Notice::LoadFailed:
            OnPageLoadFailed(notice.text, notice.reason);
            break;
        case Notice::Left: {
            std::shared_ptr<bool> alive = alive_;
            OnCellLeft(notice.text);
            if (*alive && notice.typed && notice.before != notice.after)
                OnCellTyped(notice.text, notice.before, notice.after);
            break;
        }
        case Notice::DoubleClick:
            if (notice.isInput && notice.text.compare(0, 3, "SUM") == 0) {
                std::shared_ptr<bool> alive = alive_;
                SwitchTotalCell(notice.text);
                if (!*alive) return;
            }
            OnCellDoubleClick(notice.text, notice.isInput);
            break;
        case Notice::Rejected:
            OnKeyRejected(notice.text);
            break;
        case Notice::Pasted:
            OnBlockPasted(notice.text, notice.reason, notice.detail);
            break;
        case Notice::ProcessGone:
            OnWebProcessGone();
            break;
    }
}

void RQHtmlView::Count(const Notice& notice) {
    switch (notice.kind) {
        case Notice::Loaded:
        case Notice::Fragment:
            ++noticesHandled_.loads;
            break;
        case Notice::LoadFailed:
        case Notice::ProcessGone:
            break;
        case Notice::Left:
            ++noticesHandled_.cellsLeft;
            noticesHandled_.lastCellLeft = notice.text;
            break;
        case Notice::DoubleClick:
            ++noticesHandled_.doubleClicks;
            break;
        case Notice::Rejected:
            ++noticesHandled_.keysRejected;
            break;
        case Notice::Pasted:
            ++noticesHandled_.blocksPasted;
            break;
    }
}

void RQHtmlView::SwitchTotalCell(const std::string& id) {
    RQCellBatch batch;
    auto readOnly = batch.IsCellReadOnly(id);
    std::shared_ptr<bool> alive = alive_;
    RunBatch(batch);
    if (*alive) SetCellCalculated(id, !batch.Succeeded(readOnly));
}

void RQHtmlView::OnPageLoadFailed(const std::string& url, const std::string& reason) {
    wxLogError("%s",
               wxString::FromUTF8("Страница формы не загружена: " + url + " (" + reason + ")"));
}

void RQHtmlView::OnKeyRejected(const std::string&) {
    wxBell();
}
