// Answers GTK's print dialog when it appears: with the file printer (found
// by its backend, as the program finds it) writing a PDF at path, the page
// ranges given (none: all pages), and OK; or with Cancel. Polls from the
// event loop the dialog runs.
#pragma once

#include <glib.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

class PrintDialogAnswer {
public:
    PrintDialogAnswer(std::string path, bool confirm, std::vector<GtkPageRange> ranges = {});
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;
    ~PrintDialogAnswer();
    bool Answered() const { return answered_; }

private:
    static gboolean Poll(gpointer data);
    gboolean Done();

    std::string path_;
    bool confirm_;
    std::vector<GtkPageRange> ranges_;
    bool settingsGiven_ = false;
    bool answered_ = false;
    guint source_ = 0;
};
