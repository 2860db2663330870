/*
 * Lays out HTML in an off-screen WebKit view and prints it, turning WebKit's signals into
 * synchronous calls. The constructor connects load signals that only set loaded_ and loadFailed_;
 * Load resets them, starts the load and runs the event loop until one is set. Print and
 * PrintWithDialog each make a fresh print operation and pass RunOperation a callback that starts
 * it. RunOperation connects finished and failed to a PrintState, waits, then disconnects. A page
 * must be loaded before either print call.
 */
#include "RQWebPrintJob.h"

#include <webkit2/webkit2.h>

#include <functional>

#include "RQEventLoop.h"

namespace {

// Lives on RunOperation's stack. Its handlers are disconnected before it goes out of scope.
struct PrintState {
    bool finished = false;
    bool failed = false;
    std::string reason;
};

}  // namespace

RQWebPrintJob::RQWebPrintJob() {
    // The off-screen window realizes the view so it is laid out without being shown.
    window_ = gtk_offscreen_window_new();
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    // The form needs no scripts.
    webkit_settings_set_enable_javascript(webkit_web_view_get_settings(view_), FALSE);
    // The size request fixes the width the page is laid out at.
    gtk_widget_set_size_request(GTK_WIDGET(view_), 1100, 800);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         // Only the finished stage matters; the earlier load stages are ignored.
                         if (event == WEBKIT_LOAD_FINISHED)
                             static_cast<RQWebPrintJob*>(self)->loaded_ = true;
                     }),
                     this);
    g_signal_connect(view_, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*,
                                    gpointer self) -> gboolean {
                         static_cast<RQWebPrintJob*>(self)->loadFailed_ = true;
                         return FALSE;
                     }),
                     this);
    gtk_widget_show_all(window_);
}

RQWebPrintJob::~RQWebPrintJob() {
    // Handlers are disconnected first, so no signal reaches this object while it is being
    // destroyed.
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(window_);
}

bool RQWebPrintJob::Load(const std::string& html, int timeoutMs) {
    // Both flags are reset, so a second Load does not see the previous page's outcome.
    loaded_ = false;
    loadFailed_ = false;
    webkit_web_view_load_html(view_, html.c_str(), "about:blank");
    // True only when the wait ends within timeoutMs and no failure was reported.
    return tarvik::RunLoopUntil([this] { return loaded_ || loadFailed_; }, timeoutMs) &&
           !loadFailed_;
}

RQWebPrintJob::Outcome RQWebPrintJob::RunOperation(WebKitPrintOperation* operation,
                                                   const std::function<bool()>& start,
                                                   int timeoutMs, std::string* error) {
    // The signals are connected before the print starts: a short job may
    // finish at once.
    PrintState state;
    const gulong finished = g_signal_connect(operation, "finished",
                                             G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                                                 static_cast<PrintState*>(data)->finished = true;
                                             }),
                                             &state);
    const gulong failed = g_signal_connect(
        operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* gerror, gpointer data) {
            auto* s = static_cast<PrintState*>(data);
            s->failed = true;
            if (gerror && gerror->message) s->reason = gerror->message;
        }),
        &state);
    Outcome outcome = Outcome::NotStarted;
    if (start()) {
        // The wait looks at finished only. A failure is still reported, because state.failed is
        // checked next.
        const bool ended = tarvik::RunLoopUntil([&state] { return state.finished; }, timeoutMs);
        // Ended without failing gives Finished. Failed, or timed out, gives Failed: the reason is
        // WebKit's message, or the timeout text when nothing failed.
        outcome = ended && !state.failed ? Outcome::Finished : Outcome::Failed;
        if (outcome == Outcome::Failed && error)
            *error = state.failed ? state.reason : "время ожидания истекло";
    }
    // Disconnecting here keeps the handlers from writing to state after it leaves scope.
    g_signal_handler_disconnect(operation, finished);
    g_signal_handler_disconnect(operation, failed);
    return outcome;
}

bool RQWebPrintJob::Print(GtkPrintSettings* settings, GtkPageSetup* setup, int timeoutMs,
                          std::string* error) {
    WebKitPrintOperation* operation = webkit_print_operation_new(view_);
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, setup);
    const Outcome outcome = RunOperation(
        operation,
        [operation] {
            webkit_print_operation_print(operation);
            // Printing without a dialog always counts as started.
            return true;
        },
        timeoutMs, error);
    // Released only after RunOperation has finished waiting.
    g_object_unref(operation);
    return outcome == Outcome::Finished;
}

RQWebPrintJob::Result RQWebPrintJob::PrintWithDialog(GtkWindow* parent, GtkPrintSettings* settings,
                                                     GtkPageSetup* setup, int timeoutMs,
                                                     GtkPrintSettings** chosen,
                                                     std::string* error) {
    WebKitPrintOperation* operation = webkit_print_operation_new(view_);
    // With null settings the dialog starts from its defaults.
    if (settings) webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, setup);
    const Outcome outcome = RunOperation(
        operation,
        [operation, parent] {
            // A dialog that is cancelled returns false, so RunOperation does not wait and the
            // result is NotStarted, then Cancelled.
            return webkit_print_operation_run_dialog(operation, parent) ==
                   WEBKIT_PRINT_OPERATION_RESPONSE_PRINT;
        },
        timeoutMs, error);
    // Also for a failed print: its settings tell what the user chose.
    if (outcome != Outcome::NotStarted && chosen) {
        *chosen = webkit_print_operation_get_print_settings(operation);
        // The extra reference belongs to the caller. The operation is unrefed just below.
        if (*chosen) g_object_ref(*chosen);
    }
    g_object_unref(operation);
    switch (outcome) {
        case Outcome::Finished:
            return Result::Printed;
        case Outcome::NotStarted:
            return Result::Cancelled;
        case Outcome::Failed:
            break;
    }
    // Reached only for Outcome::Failed.
    return Result::Failed;
}
