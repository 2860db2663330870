/*
 * Runs a polling timer that shows the busy cursor and a pushed status line from Begin until
 * ready() is true or the time limit runs out. End restores both, and the destructor gives back
 * only the cursor.
 */
#include "RQPagesProgress.h"

#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <utility>

namespace {

// With the default limit of 20000 ms this means at most 400 ticks.
constexpr int kCheckMs = 50;

wxStatusBar* StatusBarOf(wxWindow* window) {
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(window));
    return frame ? frame->GetStatusBar() : nullptr;
}

}  // namespace

RQPagesProgress::RQPagesProgress(wxWindow* window, std::function<bool()> ready)
    : window_(window), ready_(std::move(ready)) {}

RQPagesProgress::~RQPagesProgress() {
    // The window is going: only the cursor is given back.
    if (showing_) wxEndBusyCursor();
}

wxString RQPagesProgress::Line() {
    return wxString::FromUTF8("Страницы формы готовятся…");
}

void RQPagesProgress::Begin(int limitMs) {
    // A Begin call while the progress is already showing only resets the remaining time; it adds
    // no second cursor and no second line.
    leftMs_ = limitMs;
    if (showing_) return;
    showing_ = true;
    wxBeginBusyCursor();
    if (wxStatusBar* bar = StatusBarOf(window_)) bar->PushStatusText(Line());
    Start(kCheckMs);
}

void RQPagesProgress::Notify() {
    // For example, a limit of 120 ms leaves 70, then 20, then −30, so End runs on the third tick
    // even if the pages are not ready.
    leftMs_ -= kCheckMs;
    if (ready_() || leftMs_ <= 0) End();
}

void RQPagesProgress::End() {
    if (!showing_) return;
    showing_ = false;
    Stop();
    wxEndBusyCursor();
    // What another part of the window said meanwhile stays on the bar.
    if (wxStatusBar* bar = StatusBarOf(window_)) {
        // The text is read before the pop; if it is no longer Line(), it is set again after the
        // pop.
        const wxString now = bar->GetStatusText();
        bar->PopStatusText();
        if (now != Line()) bar->SetStatusText(now);
    }
}
