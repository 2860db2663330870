// A page view of the form in a real frame, driven by the simulated user.
// Every test gets a view of its own on a fresh page.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"

class TablePageTest : public ::testing::Test {
public:
    static void CloseWindow();

protected:
    void TearDown() override;

    // A new view of the kind in the frame, in place of the previous one.
    template <class View>
    View* NewView() {
        auto* view = new View(Frame());
        Place(view);
        return view;
    }
    // Waits until the view's page has been loaded and filled and every
    // notice of the page has been handled.
    static bool WaitReady(RQPageView* view);
    // Waits until the view has handled every notice of its page.
    static bool WaitIdle(RQPageView* view);

    // The simulated user on the current view.
    RQSimulatedUser& User();
    // Clears the focused cell (select all, delete) and types the text.
    void Retype(const std::string& id, const std::string& text);
    // Clicks the page's link to the fragment ("#add_row") and waits until
    // the view has handled it.
    bool ClickLink(const std::string& fragment);
    // The cell's background colour, six hexadecimal digits.
    std::string Colour(const std::string& id);
    bool HasCell(const std::string& id);
    // Screenshot into the folder TARVIK_SCREENSHOTS names.
    void Screenshot(const std::string& name);

private:
    static wxFrame* Frame();
    static void Place(RQPageView* view);

    static wxFrame* frame_;
    static RQPageView* view_;
    RQSimulatedUser user_;
};
