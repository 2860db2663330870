#include "RQRecoveryPass.h"

#include <gtk/gtk.h>

#include <utility>

#include "RQHtmlView.h"

bool RQRecoveryPass::DialogOpen() {
    bool open = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !open; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        open = gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window));
    }
    g_list_free(windows);
    return open;
}

RQRecoveryPass::Scope::Scope(RQRecoveryPass& pass, std::vector<RQHtmlView*> pages)
    : pass_(pass), pages_(std::move(pages)) {
    pass_.running_ = true;
    pass_.stop_ = false;
    for (RQHtmlView* page : pages_)
        if (page)
            page->SetChunkListener(
                [&pass = pass_](std::size_t, std::size_t) { return !pass.stop_ && !DialogOpen(); });
}

RQRecoveryPass::Scope::~Scope() {
    for (RQHtmlView* page : pages_)
        if (page) page->SetChunkListener({});
    if (pass_.stop_) ++pass_.stopped_;
    pass_.running_ = false;
    pass_.stop_ = false;
    // From the main loop, once the pass has returned there.
    if (!pass_.queued_.empty()) pass_.owner_.CallAfter([&pass = pass_] { pass.RunQueued(); });
}

bool RQRecoveryPass::Defer(std::function<void()> action) {
    if (!running_) return false;
    queued_.push_back(std::move(action));
    stop_ = true;
    return true;
}

void RQRecoveryPass::RunQueued() {
    // A queued action may start a pass of its own (a save removes the
    // copy) or queue again: what it queues runs after that pass.
    std::vector<std::function<void()>> actions = std::exchange(queued_, {});
    for (std::function<void()>& action : actions) action();
}
