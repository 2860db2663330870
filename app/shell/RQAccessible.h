// What a screen reader needs of the native controls that GTK cannot find
// by itself.
#pragma once

class wxStaticText;
class wxWindow;

// Tells GTK, and through it the accessibility bus, which control a label
// names: a screen reader reads the label with the control.
void RQLinkLabel(wxStaticText* label, wxWindow* control);
