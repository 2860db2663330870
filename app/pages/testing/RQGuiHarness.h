// Helpers for programs that drive the page view under a real event loop:
// the GUI tests and the GUI benchmarks.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RQHtmlView;

namespace RQGuiHarness {

// Starts a wx application whose main loop runs body once and then ends;
// returns body's result. Logging goes to stderr, never to a dialog.
int RunInEventLoop(int argc, char** argv, std::function<int()> body);

// Runs the event loop until done() holds or timeoutMs has passed; true when
// done() held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The screen position of the centre of the element (scrolled into view).
std::optional<wxPoint> ElementCentre(RQHtmlView& view, const std::string& id);

// An item of the pop-up menu on the screen: its label, whether it can be
// chosen, and its centre on the screen.
struct MenuItem {
    std::string label;
    bool enabled = false;
    wxPoint centre;
};
// The items of the pop-up menu shown now, separators left out (empty:
// none is shown).
std::vector<MenuItem> ShownMenu();

// file:// address of a local file.
std::string FileUrl(const std::string& path);

}  // namespace RQGuiHarness
