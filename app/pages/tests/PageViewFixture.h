// Page views of the form in a real frame, each with the real page of the
// page library, and the simulated user that drives them. One view of each
// kind is created on first use and kept; the frame shows one at a time.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>
#include <string>

#include "RQPageView.h"
#include "RQSimulatedUser.h"

class PageViewTest : public ::testing::Test {
public:
    // Closes the frame with every view (the test program's main calls it).
    static void CloseWindow();

protected:
    // The view of the kind, shown in the frame, created on first use.
    template <class View>
    static View* Show() {
        return static_cast<View*>(
            ShowView(typeid(View).name(), [](wxWindow* parent) { return new View(parent); }));
    }

    // Loads the view's page afresh, as the tab view does when it creates
    // the tab (copy of the document deferred, then the page), and waits
    // until the page has been filled.
    static bool LoadFresh(RQPageView* view, const RQTarvikDocument& document);
    // Waits until the view's page has loaded and been filled.
    static bool WaitReady(RQPageView* view);
    // Waits until the view has nothing pending.
    static bool WaitIdle(RQPageView* view);
    // The colour the cell shows, six hexadecimal digits.
    static std::string Colour(RQPageView* view, const std::string& id);
    // Text of every finding, for failure messages.
    static std::string Describe(const RQTarvikDocument& document);

    // The simulated user on the view last shown.
    RQSimulatedUser& User();
    // Double-clicks the cell a little right of its centre (so that it
    // works on cells narrower than the simulated user's aim, and is not
    // taken together with an earlier click at the centre) and waits until
    // the view has handled it.
    bool DoubleClick(const std::string& id);
    // Clicks into the cell, types the text and leaves it with Tab; true
    // when the view has handled the cell being left.
    bool TypeInto(const std::string& id, const std::string& text);

    static void Screenshot(const std::string& name);

private:
    static RQPageView* ShowView(const std::string& kind,
                                const std::function<RQPageView*(wxWindow*)>& make);
    RQSimulatedUser user_;
};
