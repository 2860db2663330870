#include "RQFilePrinter.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <chrono>

namespace tarvik::print {

namespace {

// The one enumeration of the printers: GTK calls back until it has seen
// every backend's printers, also after a wait for it timed out, so its
// state lives as long as the program.
struct Enumeration {
    std::string name;
    bool running = false;
    bool done = false;
};

Enumeration& TheEnumeration() {
    static Enumeration enumeration;
    return enumeration;
}

bool IsFilePrinter(GtkPrinter* printer) {
    if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer)) return false;
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    return backend && g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
}

gboolean OnPrinter(GtkPrinter* printer, gpointer data) {
    auto* enumeration = static_cast<Enumeration*>(data);
    if (!IsFilePrinter(printer)) return FALSE;
    enumeration->name = gtk_printer_get_name(printer);
    return TRUE;
}

void OnEnd(gpointer data) {
    auto* enumeration = static_cast<Enumeration*>(data);
    enumeration->running = false;
    enumeration->done = true;
}

}  // namespace

std::string FilePrinterName(int timeoutMs, std::string* error) {
    Enumeration& enumeration = TheEnumeration();
    if (!enumeration.name.empty()) return enumeration.name;
    if (!enumeration.running) {
        enumeration.running = true;
        enumeration.done = false;
        gtk_enumerate_printers(&OnPrinter, &enumeration, &OnEnd, FALSE);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A ticking source bounds each blocking iteration.
    const guint tick = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (enumeration.name.empty() && !enumeration.done &&
           std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    if (enumeration.name.empty() && error)
        *error = enumeration.done ? "GTK offers no printer of the file backend"
                                  : "the printers were not listed in time";
    return enumeration.name;
}

}  // namespace tarvik::print
