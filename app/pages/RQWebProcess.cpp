#include "RQWebProcess.h"

#include <webkit2/webkit2.h>

namespace {

// The view every other view of the program is related to. It is never
// shown; it keeps the shared web process and, after that process ended,
// starts the next one.
WebKitWebView* gRoot = nullptr;

void StartRootProcess() {
    webkit_web_view_load_html(gRoot, "", "about:blank");
}

// A new view with settings of its own, related to related when given. The
// pages are still forms: they are drawn without the GPU's compositing,
// which under software rendering takes more than half of the web process's
// memory and gains them nothing.
GtkWidget* NewView(WebKitWebView* related) {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget* view =
        related ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings,
                                          "related-view", related, nullptr))
                : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
    g_object_unref(settings);
    return view;
}

WebKitWebView* Root() {
    if (!gRoot) {
        // One document at a time, nothing fetched from the network: no page
        // cache and the smallest memory caches.
        webkit_web_context_set_cache_model(webkit_web_context_get_default(),
                                           WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        gRoot = WEBKIT_WEB_VIEW(NewView(nullptr));
        g_object_ref_sink(gRoot);
        // A view related to one without a running process would start a
        // process of its own: the root's is started again at once.
        g_signal_connect(gRoot, "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason,
                                        gpointer) { StartRootProcess(); }),
                         nullptr);
        StartRootProcess();
    }
    return gRoot;
}

}  // namespace

namespace tarvik {

void StartWebProcess() {
    Root();
}

}  // namespace tarvik

// wxWebView makes its WebKit view with webkit_web_view_new() and offers no
// way to make it related to another; this definition takes the place of
// WebKit's for the whole program (the program's own symbols come first), so
// the pages, the document windows and the print jobs all share the root's
// web process. Each view keeps its own settings and user content (the
// pages' scripts and message handlers are per view).
extern "C" GtkWidget* webkit_web_view_new() {
    return NewView(Root());
}
