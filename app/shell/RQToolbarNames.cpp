#include "RQToolbarNames.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>

namespace {

// The GtkToolbar of the wx toolbar, which may sit in a box of its own.
GtkToolbar* FindToolbar(GtkWidget* widget) {
    while (widget) {
        if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
        if (!GTK_IS_BIN(widget)) return nullptr;
        widget = gtk_bin_get_child(GTK_BIN(widget));
    }
    return nullptr;
}

void SetName(GtkWidget* widget, const char* name) {
    if (AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr)
        atk_object_set_name(accessible, name);
}

}  // namespace

int NameToolbarButtons(wxToolBar* bar) {
    GtkToolbar* toolbar = bar ? FindToolbar(static_cast<GtkWidget*>(bar->GetHandle())) : nullptr;
    if (!toolbar) return 0;
    // The toolbar holds its tools, separators included, in the order of
    // the wx tools.
    const int count = gtk_toolbar_get_n_items(toolbar);
    int named = 0;
    for (int i = 0; i < count && i < static_cast<int>(bar->GetToolsCount()); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(i);
        GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
        if (!tool || !item || !tool->IsButton() || tool->GetLabel().empty()) continue;
        const wxScopedCharBuffer name = tool->GetLabel().utf8_str();
        SetName(GTK_WIDGET(item), name.data());
        SetName(gtk_bin_get_child(GTK_BIN(item)), name.data());
        ++named;
    }
    return named;
}
