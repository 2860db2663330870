#include "RQGuiHarness.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "RQHtmlView.h"

namespace RQGuiHarness {

namespace {

class HarnessApp : public wxApp {
public:
    explicit HarnessApp(std::function<int()> body) : body_(std::move(body)) {}

    bool OnInit() override {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // The body runs from a timer rather than from idle processing, so
        // that its waits can run idle processing themselves.
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            result_ = body_();
            ExitMainLoop();
        });
        timer_.StartOnce(1);
        return true;
    }

    int OnRun() override {
        wxApp::OnRun();
        return result_;
    }

private:
    std::function<int()> body_;
    wxTimer timer_;
    int result_ = 1;
};

}  // namespace

int RunInEventLoop(int argc, char** argv, std::function<int()> body) {
    // wx sees the program name only: the other arguments belong to the
    // caller.
    (void)argc;
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new HarnessApp(std::move(body)));
    return wxEntry(wxArgc, wxArgv);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A ticking source bounds each blocking iteration.
    guint tick = g_timeout_add(
        5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        held = done();
    }
    g_source_remove(tick);
    return held;
}

namespace {

// Where the element's centre is in the page's view, scrolled to the middle
// first when asked.
std::optional<wxPoint> CentreInView(RQHtmlView& view, const std::string& id, bool scroll) {
    // A row of a long table out of the page is scrolled to, as a user
    // would; it comes into the page a frame later.
    std::string script = "(function () { var id = " + nlohmann::json(id).dump() +
                         "; var e = document.getElementById(id); if (!e) {"
                         " var w = window.tarvikRowWindow, c = w && w.cell(id);"
                         " if (c) window.scrollTo(window.scrollX, w.before.getBoundingClientRect()"
                         ".top + window.scrollY + (c.r - 2) * w.rowHeight);"
                         " return c ? 'scrolled' : ''; }" +
                         (scroll ? " e.scrollIntoView({block: 'center'});" : "") +
                         " var r = e.getBoundingClientRect();"
                         " return JSON.stringify([Math.round(r.left + r.width / 2),"
                         " Math.round(r.top + r.height / 2)]); })()";
    std::string output;
    if (!view.RunScript(script, &output)) return std::nullopt;
    if (output == "scrolled") {
        const bool arrived = PumpUntil([&] {
            std::string present;
            view.RunScript(
                "document.getElementById(" + nlohmann::json(id).dump() + ") ? 'yes' : 'no'",
                &present);
            return present == "yes";
        });
        return arrived ? CentreInView(view, id, scroll) : std::nullopt;
    }
    auto xy = nlohmann::json::parse(output, nullptr, false);
    if (!xy.is_array() || xy.size() != 2) return std::nullopt;
    return wxPoint(xy[0].get<int>(), xy[1].get<int>());
}

// Lets the page draw two frames.
void WaitTwoFrames(RQHtmlView& view) {
    view.RunScript(
        "window.harnessFrames = 0; requestAnimationFrame(function () {"
        " requestAnimationFrame(function () { window.harnessFrames = 2; }); }); 1",
        nullptr);
    PumpUntil([&] {
        std::string frames;
        view.RunScript("String(window.harnessFrames)", &frames);
        return frames == "2";
    });
}

}  // namespace

std::optional<wxPoint> ElementCentre(RQHtmlView& view, const std::string& id) {
    // A scroll the page still owes (the focus moved by Tab reveals its cell
    // a little later) would move the element from under the pointer: aim
    // only once the element stays where it is.
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto aimed = CentreInView(view, id, true);
        if (!aimed) return std::nullopt;
        WaitTwoFrames(view);
        if (CentreInView(view, id, false) == aimed)
            return view.GetWebView()->ClientToScreen(*aimed);
    }
    return std::nullopt;
}

std::string FileUrl(const std::string& path) {
    return "file://" + path;
}

std::vector<MenuItem> ShownMenu() {
    std::vector<MenuItem> items;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* menu = GTK_IS_BIN(w->data) ? gtk_bin_get_child(GTK_BIN(w->data)) : nullptr;
        if (!menu || !GTK_IS_MENU(menu) || !gtk_widget_get_mapped(menu)) continue;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* c = children; c; c = c->next) {
            GtkWidget* item = GTK_WIDGET(c->data);
            if (!GTK_IS_MENU_ITEM(item) || GTK_IS_SEPARATOR_MENU_ITEM(item) ||
                !gtk_widget_get_visible(item))
                continue;
            const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
            GtkAllocation box;
            gtk_widget_get_allocation(item, &box);
            int x = 0, y = 0;
            if (GdkWindow* window = gtk_widget_get_window(item))
                gdk_window_get_origin(window, &x, &y);
            items.push_back({label ? label : "", gtk_widget_is_sensitive(item) != FALSE,
                             wxPoint(x + box.x + box.width / 2, y + box.y + box.height / 2)});
        }
        g_list_free(children);
    }
    g_list_free(windows);
    return items;
}

}  // namespace RQGuiHarness
