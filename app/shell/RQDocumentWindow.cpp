/*
 * Shows an HTML document in a resizable dialog that has a button bar above a web view. The bar
 * offers zoom in fixed steps, turning from sheet to sheet, and buttons the caller adds.
 * ShowPrintable keeps one window per weak slot: it builds the window with print and PDF buttons on
 * first use and only reloads it afterwards. With hide-on-close set, closing only hides the window.
 * RunScript makes an asynchronous script look synchronous: it tags the call with a token and pumps
 * the event loop until OnScriptResult reports back or the timeout passes. The destructor waits the
 * same way.
 */
#include "RQDocumentWindow.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "RQEventLoop.h"
#include "RQShellText.h"

using RQText::U8;

namespace {

constexpr int kZoomStepCount = static_cast<int>(std::size(RQDocumentWindow::kZoomSteps));
// RunScript passes this value as client data. OnScriptResult ignores results carrying anything
// else, such as the untagged page-turn scripts.
constexpr int kScriptToken = 1;
// The address the document is shown under: nothing is loaded from it, it
// tells the document's load from that of the empty page the view starts
// with.
const char* const kDocumentUrl = "file:///tarvik/document.html";
// Where a sheet's top stands after a turn, from the top of the view.
constexpr int kSheetTop = 8;

// Scrolls to the sheet step away from the one at the top of the view (the
// last one whose top is at or above it); without sheets by a screen.
std::string TurnPageScript(int step) {
    // The current sheet is the last one whose top is within 2 pixels below the target offset. The
    // next sheet is clamped to the first and last, then scrolled so its top sits kSheetTop pixels
    // from the view's top. Example: tops at -500, 8 and 900 make sheet 1 current, and step +1
    // brings sheet 2 to 8 px. Without sheets, each step scrolls by 90% of the view's height.
    return "(function (step, top) {"
           "  var sheets = document.querySelectorAll('.rq-sheet');"
           "  if (!sheets.length) { window.scrollBy(0, step * window.innerHeight * 0.9); return; }"
           "  var current = 0;"
           "  for (var i = 0; i < sheets.length; ++i)"
           "    if (sheets[i].getBoundingClientRect().top <= top + 2) current = i;"
           "  var next = Math.max(0, Math.min(sheets.length - 1, current + step));"
           "  window.scrollTo(0, sheets[next].getBoundingClientRect().top + window.scrollY - top);"
           "})(" +
           std::to_string(step) + ", " + std::to_string(kSheetTop) + ")";
}

}  // namespace

using tarvik::RunLoopUntil;

RQDocumentWindow::RQDocumentWindow(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 800),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX) {
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    actions_ = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(actions_, 0, wxALIGN_CENTER_VERTICAL);
    // Binds a member action to a new bar button. gap is its left margin, and the button is
    // returned so a name can be set.
    auto button = [this, bar](const char* label, const char* tip,
                              void (RQDocumentWindow::*action)(), int gap = 4, long style = 0) {
        auto* b = new wxButton(this, wxID_ANY, U8(label), wxDefaultPosition, wxDefaultSize, style);
        b->SetToolTip(U8(tip));
        b->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { (this->*action)(); });
        bar->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
        return b;
    };
    firstTool_ =
        button(" − ", "Уменьшить (Ctrl+минус)", &RQDocumentWindow::ZoomOut, 16, wxBU_EXACTFIT);
    firstTool_->SetName(U8("Уменьшить"));
    zoomText_ = new wxStaticText(this, wxID_ANY, "100 %", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // The fixed minimum fits the widest label "300 %", so the label keeps its width as the zoom
    // changes.
    zoomText_->SetMinSize(wxSize(zoomText_->GetTextExtent("300 %").x + 12, -1));
    zoomText_->SetName(U8("Масштаб"));
    bar->Add(zoomText_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    button(" + ", "Увеличить (Ctrl+плюс)", &RQDocumentWindow::ZoomIn, 4, wxBU_EXACTFIT)
        ->SetName(U8("Увеличить"));
    button("Масштаб 100 %", "Обычный масштаб (Ctrl+0)", &RQDocumentWindow::ResetZoom)
        ->SetName(U8("Обычный масштаб"));
    button("Предыдущая страница", "К предыдущей странице (Page Up)",
           &RQDocumentWindow::PreviousPage, 16);
    button("Следующая страница", "К следующей странице (Page Down)", &RQDocumentWindow::NextPage);
    bar->AddStretchSpacer();
    auto* close = new wxButton(this, wxID_CLOSE, U8("Закрыть"));
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    bar->Add(close, 0, wxALIGN_CENTER_VERTICAL);
    // Escape acts as the close button.
    SetEscapeId(wxID_CLOSE);

    // After the bar, so that the keyboard reaches the bar's buttons first.
    webView_ = wxWebView::New(this, wxID_ANY);
    webView_->SetName(title);
    webView_->EnableContextMenu(false);
    // OnLoaded tells the document's own load apart from others by its address.
    webView_->Bind(wxEVT_WEBVIEW_LOADED, &RQDocumentWindow::OnLoaded, this);
    webView_->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, &RQDocumentWindow::OnScriptResult, this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND | wxALL, 6);
    sizer->Add(webView_, 1, wxEXPAND);
    SetSizer(sizer);
    // FitToBar measures the sizer's minimum, so it must run after SetSizer.
    FitToBar();

    // The char hook sees keys before the focused child, including the web view, so the shortcuts
    // work wherever the focus is.
    Bind(wxEVT_CHAR_HOOK, &RQDocumentWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &RQDocumentWindow::OnClose, this);
}

RQDocumentWindow::~RQDocumentWindow() {
    // The web view answers a script through itself: let a pending one end.
    RunLoopUntil([this] { return scriptToken_ == 0 || scriptDone_; }, 2000);
}

RQDocumentWindow* RQDocumentWindow::ShowPrintable(wxWeakRef<RQDocumentWindow>& slot,
                                                  wxWindow* parent, const wxString& title,
                                                  const std::string& html, Action print,
                                                  Action savePdf) {
    // The slot empties only when the window is destroyed. Since the window hides on close, later
    // calls reuse it and replace only its title and HTML. The print and savePdf actions of later
    // calls are not used.
    if (!slot) {
        auto* window = new RQDocumentWindow(parent, title);
        window->SetHideOnClose(true);
        window->AddButton(U8("Печать…"), [window, print = std::move(print)] { print(*window); });
        window->AddButton(U8("Сохранить в PDF…"),
                          [window, savePdf = std::move(savePdf)] { savePdf(*window); });
        slot = window;
    }
    slot->SetTitle(title);
    slot->ShowHtml(html);
    slot->Show();
    slot->Raise();
    return slot;
}

wxButton* RQDocumentWindow::AddButton(const wxString& label, std::function<void()> action) {
    auto* b = new wxButton(this, wxID_ANY, label);
    b->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
    actions_->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    FitToBar();
    // The caller's buttons come first in the keyboard order too.
    if (actions_->GetItemCount() == 1) {
        b->MoveBeforeInTabOrder(firstTool_);
    } else {
        wxWindow* before = actions_->GetItem(actions_->GetItemCount() - 2)->GetWindow();
        b->MoveAfterInTabOrder(before);
    }
    return b;
}

// Sizes the window to its parent, or to 1100×800 without one, but never below the bar's minimum
// width and 400 px of height. Example: a 900×600 parent and a bar needing 1050 px give 1050×600.
// Each call restores this size.
void RQDocumentWindow::FitToBar() {
    // As large as the window above it, never narrower than the button bar.
    wxSize size = GetParent() ? GetParent()->GetSize() : wxSize(1100, 800);
    const wxSize least(GetSizer()->CalcMin().x, 400);
    SetMinSize(least);
    size.IncTo(least);
    SetSize(size);
    Layout();
    if (GetParent()) CentreOnParent();
}

void RQDocumentWindow::ShowHtml(const std::string& html) {
    // loaded_ is reset first, so it becomes true only when this page reports loaded under
    // kDocumentUrl.
    loaded_ = false;
    webView_->SetPage(wxString::FromUTF8(html.data(), html.size()), kDocumentUrl);
}

void RQDocumentWindow::ZoomIn() {
    SetZoomStep(zoomStep_ + 1);
}

void RQDocumentWindow::ZoomOut() {
    SetZoomStep(zoomStep_ - 1);
}

void RQDocumentWindow::ResetZoom() {
    SetZoomStep(kNormalZoomStep);
}

void RQDocumentWindow::SetZoomStep(int step) {
    // The step is clamped to the table, so zooming out at the smallest step stays there. The
    // factor is the step's percentage divided by 100.
    zoomStep_ = std::clamp(step, 0, kZoomStepCount - 1);
    webView_->SetZoomFactor(kZoomSteps[zoomStep_] / 100.0f);
    zoomText_->SetLabel(wxString::Format("%d %%", kZoomSteps[zoomStep_]));
}

void RQDocumentWindow::TurnPage(int step) {
    // Runs without a token and with no wait; its result is ignored.
    webView_->RunScriptAsync(wxString::FromUTF8(TurnPageScript(step)));
}

bool RQDocumentWindow::RunScript(const std::string& script, std::string* result, int timeoutMs) {
    // The call is refused while an earlier tagged script is pending. After a timeout, the token
    // stays set and done stays false, so new calls wait until that late result arrives.
    if (scriptToken_ != 0 && !scriptDone_) return false;  // one at a time
    scriptToken_ = kScriptToken;
    scriptDone_ = false;
    scriptOk_ = false;
    scriptResult_.clear();
    webView_->RunScriptAsync(wxString::FromUTF8(script),
                             reinterpret_cast<void*>(std::intptr_t{kScriptToken}));
    RunLoopUntil([this] { return scriptDone_; }, timeoutMs);
    if (!scriptDone_) return false;
    scriptToken_ = 0;
    if (result) *result = scriptResult_;
    return scriptOk_;
}

void RQDocumentWindow::OnScriptResult(wxWebViewEvent& event) {
    // A script error still counts as done; it only makes the result not OK.
    if (reinterpret_cast<std::intptr_t>(event.GetClientData()) != kScriptToken) return;
    scriptDone_ = true;
    scriptOk_ = !event.IsError();
    scriptResult_ = event.GetString().utf8_string();
}

void RQDocumentWindow::OnLoaded(wxWebViewEvent& event) {
    if (event.GetURL() == kDocumentUrl) loaded_ = true;
}

void RQDocumentWindow::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Ctrl+Shift is accepted too, because '+' is a shifted key on many layouts. '=' is accepted
    // for the same key pressed unshifted.
    const bool ctrl = event.GetModifiers() == wxMOD_CONTROL ||
                      event.GetModifiers() == (wxMOD_CONTROL | wxMOD_SHIFT);
    if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        Close();
    } else if (ctrl && (key == '+' || key == '=' || key == WXK_NUMPAD_ADD)) {
        ZoomIn();
    } else if (ctrl && (key == '-' || key == WXK_NUMPAD_SUBTRACT)) {
        ZoomOut();
    } else if (ctrl && (key == '0' || key == WXK_NUMPAD0)) {
        ResetZoom();
    } else if (event.GetModifiers() == wxMOD_NONE && (key == WXK_PAGEUP || key == WXK_PAGEDOWN)) {
        TurnPage(key == WXK_PAGEUP ? -1 : 1);
    } else {
        // Every other key goes on to the focused control.
        event.Skip();
    }
}

void RQDocumentWindow::OnClose(wxCloseEvent& event) {
    // A vetoable close only hides the window when hide-on-close is set. A close that cannot be
    // vetoed always destroys it.
    if (hideOnClose_ && event.CanVeto()) {
        Hide();
        return;
    }
    Destroy();
}
