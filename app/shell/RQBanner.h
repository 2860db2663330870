// RQBanner: the band across the top of the start dialog and the About box,
// the program's name and what it is for on the colour of the main window's
// findings area.
#pragma once

#include <wx/panel.h>

class RQBanner : public wxPanel {
public:
    explicit RQBanner(wxWindow* parent);
};
