// A page view of the form in a real frame, with the real page of the page
// library, driven by the simulated user. Every test gets a view of its own
// on a fresh page; the frame shows one view at a time.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"

class PageViewTest : public ::testing::Test {
public:
    // Closes the frame with its view (the test program's main calls it).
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
    // Loads the view's page afresh, as the tab view does when it creates
    // the tab (copy of the document deferred, then the page), and waits
    // until the page has been filled.
    static bool LoadFresh(RQPageView* view, const RQTarvikDocument& document);
    // Waits until the view's page has been loaded and filled and every
    // notice of the page has been handled.
    static bool WaitReady(RQPageView* view);
    // Waits until the view has handled every notice of its page.
    static bool WaitIdle(RQPageView* view);

    // The simulated user on the current view.
    RQSimulatedUser& User();
    // Clears the focused cell (select all, delete) and types the text.
    void Retype(const std::string& id, const std::string& text);
    // Clicks into the cell, types the text and leaves it with Tab; true
    // when the view has handled the cell being left.
    bool TypeInto(const std::string& id, const std::string& text);
    // Double-clicks the cell a little right of its centre (so that it
    // works on cells narrower than the simulated user's aim, and is not
    // taken together with an earlier click at the centre) and waits until
    // the view has handled it.
    bool DoubleClick(const std::string& id);
    // Clicks the page's link to the fragment ("#add_row") and waits until
    // the view has handled it.
    bool ClickLink(const std::string& fragment);

    // The cell's background colour, six hexadecimal digits.
    std::string Colour(const std::string& id);
    bool HasCell(const std::string& id);
    // Text of every finding, for failure messages.
    static std::string Describe(const RQTarvikDocument& document);
    // Screenshot into the folder TARVIK_SCREENSHOTS names.
    void Screenshot(const std::string& name);

private:
    static wxFrame* Frame();
    static void Place(RQPageView* view);

    static wxFrame* frame_;
    static RQPageView* view_;
    RQSimulatedUser user_;
};
