// The simulated user of the GUI tests and benchmarks: clicks, double-clicks
// and typing through the X server (XTest) into the page of a view, each
// action waiting, bounded, for its effect.
#pragma once

#include <wx/gdicmn.h>
#include <wx/uiaction.h>

#include <string>

class RQHtmlView;

class RQSimulatedUser {
public:
    explicit RQSimulatedUser(RQHtmlView* view = nullptr) : view_(view) {}
    // The view whose page the following actions aim at.
    void SetView(RQHtmlView* view) { view_ = view; }
    RQHtmlView* View() const { return view_; }

    // Clicks (twice: double-click) at a screen point and waits until the
    // page has seen every button release.
    bool ClickAt(const wxPoint& point, int clicks = 1);
    // Clicks the element and waits until it has the focus.
    bool Click(const std::string& id);
    // Clicks the element with the right button (the mouse then rests
    // there) and waits until the view has made its cell menu.
    bool RightClick(const std::string& id);
    // Double-clicks the element and waits until the view has handled the
    // double-click.
    bool DoubleClick(const std::string& id);
    void Type(const std::string& ascii);
    void Key(int keyCode, int modifiers = 0);
    // Presses Tab in the focused cell and waits until the view has handled
    // that cell being left: every key before it has then been handled too.
    bool LeaveWithTab(const std::string& id);
    // Waits until the cell shows the value.
    bool WaitForValue(const std::string& id, const std::string& value);
    std::string Value(const std::string& id);
    std::string ActiveId();

    // A screenshot of the screen as <name>.png in the folder that
    // TARVIK_SCREENSHOTS names, once the view has drawn; nothing when the
    // variable names no folder. False when the screenshot failed.
    static bool Screenshot(const std::string& name, RQHtmlView* view = nullptr);

private:
    // The number of mouse button releases the page has seen; counting
    // starts with the first call on a page.
    int MouseUps();

    RQHtmlView* view_;
    wxUIActionSimulator sim_;
};
