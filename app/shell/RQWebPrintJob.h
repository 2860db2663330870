// One part of the print form (the portrait pages or the landscape pages) in
// a web view of its own, printed with WebKit's print operation. WebKit takes
// its page size and orientation from the operation's page setup only, one
// per operation, so each orientation is a job of its own.
//
// The view lives in an off-screen window: it is laid out and printed, never
// shown. Every wait runs the event loop and is bounded.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

class RQWebPrintJob {
public:
    RQWebPrintJob();
    RQWebPrintJob(const RQWebPrintJob&) = delete;
    RQWebPrintJob& operator=(const RQWebPrintJob&) = delete;
    ~RQWebPrintJob();

    // Loads the HTML text (UTF-8); true once the page has loaded, false when
    // it failed or did not load within timeoutMs.
    bool Load(const std::string& html, int timeoutMs);

    // Prints the loaded page with the settings and the page setup, no
    // dialog; true when the operation finished within timeoutMs. A failure
    // leaves its reason in error (when given).
    bool Print(GtkPrintSettings* settings, GtkPageSetup* setup, int timeoutMs, std::string* error);

    enum class Result { Printed, Cancelled, Failed };
    // Shows the GTK print dialog over parent, starting from settings (may be
    // null) and setup, and prints when the user confirms. On Printed and
    // on Failed, *chosen (when given) receives a new reference to the
    // settings the user chose; the caller unrefs it.
    Result PrintWithDialog(GtkWindow* parent, GtkPrintSettings* settings, GtkPageSetup* setup,
                           int timeoutMs, GtkPrintSettings** chosen, std::string* error);

private:
    // Runs start (which starts the operation and says whether it did) and
    // waits until the operation has finished printing.
    enum class Outcome { Finished, NotStarted, Failed };
    Outcome RunOperation(WebKitPrintOperation* operation, const std::function<bool()>& start,
                         int timeoutMs, std::string* error);

    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool loaded_ = false;
    bool loadFailed_ = false;
};
