#include "RQFilePrinter.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include "RQEventLoop.h"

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
    tarvik::RunLoopUntil([&] { return !enumeration.name.empty() || enumeration.done; }, timeoutMs);
    if (enumeration.name.empty() && error)
        *error = enumeration.done ? "GTK offers no printer of the file backend"
                                  : "the printers were not listed in time";
    return enumeration.name;
}

}  // namespace tarvik::print
