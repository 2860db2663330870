/*
 * Ties a label to its control in GTK, as mnemonic target and as accessible name.
 */
#include "RQAccessible.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

void RQLinkLabel(wxStaticText* label, wxWindow* control) {
    GtkWidget* labelWidget = label->GetHandle();
    GtkWidget* controlWidget = control->GetHandle();
    // Only a native GtkLabel takes a mnemonic widget; the accessible name is set whenever the
    // control has a widget.
    if (labelWidget && controlWidget && GTK_IS_LABEL(labelWidget))
        gtk_label_set_mnemonic_widget(GTK_LABEL(labelWidget), controlWidget);
    if (controlWidget) {
        if (AtkObject* accessible = gtk_widget_get_accessible(controlWidget))
            atk_object_set_name(accessible, label->GetLabel().utf8_str());
    }
}
