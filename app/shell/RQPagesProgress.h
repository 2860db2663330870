// The busy cursor and the status line "Страницы формы готовятся…" while the
// pages of the report shown are still being made or loaded: the window
// answers meanwhile (the pages load in the main loop), and the user sees
// why the tabs are not filled yet.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

class wxWindow;

class RQPagesProgress : public wxTimer {
public:
    // window: the view whose top-level frame's status bar shows the line;
    // ready: whether the pages are made and filled.
    RQPagesProgress(wxWindow* window, std::function<bool()> ready);
    ~RQPagesProgress() override;
    RQPagesProgress(const RQPagesProgress&) = delete;
    RQPagesProgress& operator=(const RQPagesProgress&) = delete;

    // Shows the cursor and the line until the pages are ready (at most
    // limitMs: a page that never loads is told of by the commands).
    void Begin(int limitMs = 20000);
    bool Showing() const { return showing_; }

    static wxString Line();

private:
    void Notify() override;
    void End();

    wxWindow* window_;
    std::function<bool()> ready_;
    bool showing_ = false;
    int leftMs_ = 0;
};
