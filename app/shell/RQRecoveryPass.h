// RQRecoveryPass: when the background pass that keeps the recovery copy may
// run, and what becomes of the user's actions that arrive while it runs.
//
// The pass reads the pages, and a page answers through the event loop: the
// pass waits for each answer in a nested loop, where the user's clicks and
// keys are handled too. So:
//  - a pass starts only when no dialog is open (a dialog's own loop would
//    hold the pass under it, and the pass the dialog: the window would wait
//    for both); with one open, the pass skips its turn;
//  - an action of the user that arrives during a pass (a command, a
//    finding followed) is queued and asks the pass to stop at the end of
//    the part it reads; the queued actions run, in order, once the pass has
//    returned to the main loop. They are never posted back into the pass's
//    own wait: a wait that is handed an action that puts itself off again
//    would hand it back at once, forever, and the window would not answer
//    again.
//
// A pass reads a large table in parts (the pages' chunk listener): between
// two parts it stops when asked to, or when a dialog has been opened.
#pragma once

#include <wx/event.h>

#include <functional>
#include <vector>

class RQHtmlView;

class RQRecoveryPass {
public:
    // owner: the handler through which the queued actions run after a
    // pass; it must outlive this object.
    explicit RQRecoveryPass(wxEvtHandler& owner) : owner_(owner) {}
    RQRecoveryPass(const RQRecoveryPass&) = delete;
    RQRecoveryPass& operator=(const RQRecoveryPass&) = delete;

    // True while a window of the program (or of the toolkit: a file or a
    // print dialog) is shown as a modal dialog.
    static bool DialogOpen();

    // The span of a pass: the pages listed stop between their parts when
    // the pass is asked to; at its end the actions queued meanwhile are
    // posted to run from the main loop.
    class Scope {
    public:
        Scope(RQRecoveryPass& pass, std::vector<RQHtmlView*> pages);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RQRecoveryPass& pass_;
        std::vector<RQHtmlView*> pages_;
    };

    bool Running() const { return running_; }
    // Whether the running pass was asked to stop (an action waits for it).
    bool StopRequested() const { return stop_; }
    // While a pass runs: queues the action to run after it and asks the
    // pass to stop; true. Otherwise false, and the caller acts at once.
    bool Defer(std::function<void()> action);
    // How many passes were stopped early, and how many turns were skipped
    // because a dialog was open.
    unsigned Stopped() const { return stopped_; }
    unsigned Skipped() const { return skipped_; }
    void NoteSkipped() { ++skipped_; }

private:
    void RunQueued();

    wxEvtHandler& owner_;
    bool running_ = false;
    bool stop_ = false;
    unsigned stopped_ = 0;
    unsigned skipped_ = 0;
    std::vector<std::function<void()>> queued_;
};
