// RQDocumentWindow: a window of the program that shows one HTML document
// (the print preview, a protocol, a help text) in a web view below a bar of
// native buttons: the caller's own buttons first, then zoom ("−", the zoom
// shown, "+", "Масштаб 100 %") and sheets ("Предыдущая страница", "Следующая страница"), then
// "Закрыть". Every button has its label, so keyboard and screen reader reach
// each of them; the keys work wherever the focus is:
//
//   Ctrl+plus, Ctrl+minus, Ctrl+0   zoom in, out, back to 100 %
//   Page Up, Page Down              the previous, the next sheet
//   Escape                          closes the window
//
// A sheet is an element of class "rq-sheet" in the document; a document
// without sheets scrolls by a screen instead. The window is modeless and
// destroys itself when closed (or hides, SetHideOnClose); the document is
// the caller's text, shown as it is (nothing is loaded from elsewhere).
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <functional>
#include <string>

class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxWebView;
class wxWebViewEvent;

class RQDocumentWindow : public wxDialog {
public:
    // The zoom steps, in percent.
    static constexpr int kZoomSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    static constexpr int kNormalZoomStep = 4;
    static_assert(kZoomSteps[kNormalZoomStep] == 100);

    RQDocumentWindow(wxWindow* parent, const wxString& title);
    ~RQDocumentWindow() override;

    // What the buttons "Печать…" and "Сохранить в PDF…" of a printable
    // document do; each is given the window (the parent of its dialogs).
    using Action = std::function<void(wxWindow& window)>;

    // Shows a printable document (a print form, a protocol) in the window
    // of the slot and brings it to the front. One window a slot, made on
    // first use with the two buttons; closed, it only hides, and the next
    // call shows the document in it anew, its web view already running.
    static RQDocumentWindow* ShowPrintable(wxWeakRef<RQDocumentWindow>& slot, wxWindow* parent,
                                           const wxString& title, const std::string& html,
                                           Action print, Action savePdf);

    // Adds a button before the zoom buttons; the action runs when it is
    // pressed.
    wxButton* AddButton(const wxString& label, std::function<void()> action);

    // Whether closing the window only hides it, to be shown again (by
    // default closing destroys it).
    void SetHideOnClose(bool hide) { hideOnClose_ = hide; }

    // Shows the HTML text (UTF-8) in place of the document shown.
    void ShowHtml(const std::string& html);
    // Whether the document given last has finished loading.
    bool IsLoaded() const { return loaded_; }
    wxWebView* WebView() const { return webView_; }

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    int ZoomPercent() const { return kZoomSteps[zoomStep_]; }

    // Scrolls to the start of the next (step 1) or the previous (step -1)
    // sheet.
    void TurnPage(int step);
    void NextPage() { TurnPage(1); }
    void PreviousPage() { TurnPage(-1); }

    // Runs the script in the document and waits for its result (as text),
    // at most timeoutMs. False when it failed or did not answer in time.
    bool RunScript(const std::string& script, std::string* result, int timeoutMs = 5000);

private:
    void SetZoomStep(int step);
    void FitToBar();
    void OnCharHook(wxKeyEvent& event);
    void OnLoaded(wxWebViewEvent& event);
    void OnScriptResult(wxWebViewEvent& event);
    void OnClose(wxCloseEvent& event);

    wxWebView* webView_ = nullptr;
    wxBoxSizer* actions_ = nullptr;
    // The first of the window's own buttons; the caller's come before it.
    wxButton* firstTool_ = nullptr;
    wxStaticText* zoomText_ = nullptr;
    int zoomStep_ = kNormalZoomStep;
    bool loaded_ = false;
    bool hideOnClose_ = false;
    // The script RunScript waits for, and its answer.
    int scriptToken_ = 0;
    bool scriptDone_ = false;
    bool scriptOk_ = false;
    std::string scriptResult_;
};
