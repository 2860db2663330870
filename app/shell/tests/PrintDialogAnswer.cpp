/*
 * Answers GTK's Unix print dialog from a 50 ms GLib timeout that starts in the constructor and
 * runs in the dialog's own loop. Poll waits for a visible dialog. To cancel, it responds at once.
 * To confirm, one tick hands over settings with the file printer, PDF output, the file URI and any
 * page ranges, and later ticks wait for a virtual printer to be selected before responding OK.
 * Done marks the answer and ends the source, which the destructor otherwise removes.
 */
#include "PrintDialogAnswer.h"

#include <gtk/gtkunixprint.h>

#include "RQFilePrinter.h"

PrintDialogAnswer::PrintDialogAnswer(std::string path, bool confirm,
                                     std::vector<GtkPageRange> ranges)
    : path_(std::move(path)), confirm_(confirm), ranges_(std::move(ranges)) {
    source_ = g_timeout_add(50, &PrintDialogAnswer::Poll, this);
}

PrintDialogAnswer::~PrintDialogAnswer() {
    if (source_) g_source_remove(source_);
}

gboolean PrintDialogAnswer::Poll(gpointer data) {
    auto* self = static_cast<PrintDialogAnswer*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkPrintUnixDialog* dialog = nullptr;
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            dialog = GTK_PRINT_UNIX_DIALOG(w->data);
    }
    g_list_free(windows);
    if (!dialog) return G_SOURCE_CONTINUE;
    if (!self->confirm_) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return self->Done();
    }
    if (!self->settingsGiven_) {
        // The printer's name as GTK gives it in the program's language.
        const std::string printer = tarvik::print::FilePrinterName(10000, nullptr);
        GtkPrintSettings* settings = gtk_print_settings_new();
        gtk_print_settings_set_printer(settings, printer.c_str());
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        gchar* uri = g_filename_to_uri(self->path_.c_str(), nullptr, nullptr);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        g_free(uri);
        // Page ranges are set only when some were given.
        if (!self->ranges_.empty()) {
            gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
            gtk_print_settings_set_page_ranges(settings, self->ranges_.data(),
                                               static_cast<gint>(self->ranges_.size()));
        }
        gtk_print_unix_dialog_set_settings(dialog, settings);
        g_object_unref(settings);
        self->settingsGiven_ = true;
        return G_SOURCE_CONTINUE;
    }
    // The printer list loads in the background; answer once the file
    // printer is the one selected.
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    // Only the selected printer's being virtual is checked, not its name.
    if (!printer || !gtk_printer_is_virtual(printer)) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return self->Done();
}

gboolean PrintDialogAnswer::Done() {
    answered_ = true;
    // Zeroing source_ stops the destructor from removing the source that G_SOURCE_REMOVE already
    // ends.
    source_ = 0;
    return G_SOURCE_REMOVE;
}
