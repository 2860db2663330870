// Accessible names of the toolbar's buttons: a screen reader says the
// command's caption, as it shows under the button.
#pragma once

class wxToolBar;

// Gives every button of the realized toolbar its label as its accessible
// name. Returns the number of buttons named.
int NameToolbarButtons(wxToolBar* bar);
