/*
 * Plays a user at the page view. Each action goes through sim_ as mouse or key events, then pumps
 * the event loop until the page or view shows it arrived: a mouseup count, the focus, a new menu
 * or the view's notice counts. A true result therefore means the action was handled, not only
 * sent.
 */
#include "RQSimulatedUser.h"

#include <cstdlib>

#include "RQGuiHarness.h"
#include "RQHtmlView.h"

using RQGuiHarness::PumpUntil;

// The first call adds a capture-phase mouseup listener that counts on the document's root element,
// so the count starts at 0 and later calls read it; -1 means the script gave no text.
int RQSimulatedUser::MouseUps() {
    std::string count;
    view_->RunScript(
        "(function () { var root = document.documentElement;"
        " if (!root.mouseUps) { root.mouseUps = {n: 0};"
        "  document.addEventListener('mouseup', function () { root.mouseUps.n++; }, true); }"
        " return String(root.mouseUps.n); })()",
        &count);
    return count.empty() ? -1 : std::stoi(count);
}

bool RQSimulatedUser::ClickAt(const wxPoint& point, int clicks) {
    int before = MouseUps();
    sim_.MouseMove(point);
    if (clicks == 2)
        sim_.MouseDblClick();
    else
        sim_.MouseClick();
    // A double click gives two mouseups: with before at 3 and clicks at 2, this waits for 5, up to
    // PumpUntil's 5 s default.
    return PumpUntil([&] { return MouseUps() >= before + clicks; });
}

bool RQSimulatedUser::Click(const std::string& id) {
    auto centre = RQGuiHarness::ElementCentre(*view_, id);
    // Succeeds only when the element could be aimed at, the click arrived and the focus moved to
    // id.
    return centre && ClickAt(*centre, 1) && PumpUntil([&] { return ActiveId() == id; });
}

bool RQSimulatedUser::RightClick(const std::string& id) {
    auto centre = RQGuiHarness::ElementCentre(*view_, id);
    const RQCellMenu* menu = view_->CellMenu();
    if (!centre || !menu) return false;
    // The right click counts as handled once the cell menu's MenusMade count rises past this
    // value.
    const unsigned before = menu->MenusMade();
    sim_.MouseMove(*centre);
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    return PumpUntil([&] { return menu->MenusMade() > before; });
}

bool RQSimulatedUser::DoubleClick(const std::string& id) {
    auto centre = RQGuiHarness::ElementCentre(*view_, id);
    if (!centre) return false;
    unsigned before = view_->NoticesHandled().doubleClicks;
    // Away from where Click aims, so that the two clicks are not taken
    // together with an earlier one.
    return ClickAt(*centre - wxPoint(20, 0), 2) && PumpUntil([&] {
               return view_->NoticesHandled().doubleClicks > before && !view_->IsBusy();
           });
}

void RQSimulatedUser::Type(const std::string& ascii) {
    sim_.Text(ascii.c_str());
}

void RQSimulatedUser::Key(int keyCode, int modifiers) {
    sim_.Char(keyCode, modifiers);
}

bool RQSimulatedUser::LeaveWithTab(const std::string& id) {
    unsigned before = view_->NoticesHandled().cellsLeft;
    Key(WXK_TAB);
    // A cell left earlier may still be reported first: wait for this one.
    return PumpUntil([&] {
        const RQHtmlView::NoticeCounts& handled = view_->NoticesHandled();
        return handled.cellsLeft > before && handled.lastCellLeft == id && !view_->IsBusy();
    });
}

bool RQSimulatedUser::WaitForValue(const std::string& id, const std::string& value) {
    return PumpUntil([&] { return Value(id) == value; });
}

std::string RQSimulatedUser::Value(const std::string& id) {
    std::string value;
    view_->GetValue(id, value);
    return value;
}

std::string RQSimulatedUser::ActiveId() {
    std::string id;
    view_->RunScript("document.activeElement ? document.activeElement.id : ''", &id);
    return id;
}

bool RQSimulatedUser::Screenshot(const std::string& name, RQHtmlView* view) {
    const char* folder = std::getenv("TARVIK_SCREENSHOTS");
    // Without TARVIK_SCREENSHOTS set to a folder, nothing is captured and true is returned, so
    // runs without it never fail here.
    if (!folder || !*folder) return true;
    if (view) {
        // The screen shows the page some frames after the page drew them:
        // let it draw ten.
        view->RunScript(
            "window.framesDrawn = 0; (function next() { if (++window.framesDrawn < 10)"
            " requestAnimationFrame(next); })(); 1",
            nullptr);
        PumpUntil([view] {
            std::string drawn;
            view->RunScript("String(window.framesDrawn)", &drawn);
            return drawn == "10";
        });
    } else {
        // done never holds, so this always waits the full 300 ms.
        PumpUntil([] { return false; }, 300);  // let native windows draw
    }
    // ImageMagick's import captures the whole screen into folder/name.png; the result is true only
    // when the command exits with 0.
    std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    return std::system(command.c_str()) == 0;
}
