/*
 * Hosts each test's page view in one frame that stays open across tests. Frame builds the frame
 * lazily with a vertical sizer, Place puts the new view in it and deletes the old one, and
 * CloseWindow destroys the frame and forgets both pointers. The wait helpers pump events until the
 * current view is ready or not busy, and the user helpers aim the simulated user at the view
 * placed last.
 */
#include "TablePageFixture.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

using RQGuiHarness::PumpUntil;

// Static, so the frame and its view outlive a single test; only Place and CloseWindow replace
// them.
wxFrame* TablePageTest::frame_ = nullptr;
RQPageView* TablePageTest::view_ = nullptr;

void TablePageTest::CloseWindow() {
    // The view was built with the frame as parent, so it goes with the frame and view_ is only
    // forgotten.
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    view_ = nullptr;
}

wxFrame* TablePageTest::Frame() {
    if (!frame_) {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Тарвик"), wxPoint(0, 0),
                             wxSize(1200, 900));
        frame_->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame_->Show();
        frame_->Raise();
    }
    return frame_;
}

void TablePageTest::Place(RQPageView* view) {
    if (view_) {
        // Detached before deletion, so the sizer keeps no pointer to the deleted view.
        frame_->GetSizer()->Detach(view_);
        delete view_;
    }
    view_ = view;
    frame_->GetSizer()->Add(view, 1, wxEXPAND);
    frame_->Layout();
    // Alone on the screen, where the simulated user clicks and types.
    for (wxWindow* window : wxTopLevelWindows)
        if (window != frame_) window->Hide();
    frame_->Raise();
}

void TablePageTest::TearDown() {
    // The next test starts on a page of its own; a view left busy would
    // hold its notices.
    if (view_) WaitIdle(view_);
}

bool TablePageTest::WaitReady(RQPageView* view) {
    // Allows one second beyond the view's own page-load timeout.
    return PumpUntil([view] { return view->IsPageReady() && !view->IsBusy(); },
                     RQHtmlView::PageLoadTimeoutMs + 1000);
}

bool TablePageTest::WaitIdle(RQPageView* view) {
    return PumpUntil([view] { return !view->IsBusy(); });
}

RQSimulatedUser& TablePageTest::User() {
    // Set on every call, since Place may have swapped the view since the last one.
    user_.SetView(view_);
    return user_;
}

void TablePageTest::Retype(const std::string& id, const std::string& text) {
    ASSERT_TRUE(User().Click(id)) << id;
    User().Key('A', wxMOD_CONTROL);
    User().Key(WXK_BACK);
    // Waiting for the emptied cell keeps the typed text from landing among the old text.
    ASSERT_TRUE(User().WaitForValue(id, "")) << id;
    User().Type(text);
}

bool TablePageTest::ClickLink(const std::string& fragment) {
    // The links carry no id: give the one wanted an id to aim at.
    std::string done;
    view_->RunScript(
        "(function () { var old = document.getElementById('test-link');"
        " if (old) old.removeAttribute('id');"
        " var a = document.querySelector('a[href=\"" +
            fragment + "\"]'); if (!a) return 'none'; a.id = 'test-link'; return 'ok'; })()",
        &done);
    if (done != "ok") return false;
    // The wait below ends only once the loads count passes this, so the click's notice must have
    // been handled.
    const unsigned before = view_->NoticesHandled().loads;
    auto centre = RQGuiHarness::ElementCentre(*view_, "test-link");
    return centre && User().ClickAt(*centre) &&
           PumpUntil([&] { return view_->NoticesHandled().loads > before && !view_->IsBusy(); });
}

std::string TablePageTest::Colour(const std::string& id) {
    std::string colour;
    // The result is ignored: a cell with no colour reads as an empty string.
    view_->GetCellColor(id, colour);
    return colour;
}

bool TablePageTest::HasCell(const std::string& id) {
    std::string value;
    return view_->GetValue(id, value);
}

void TablePageTest::Screenshot(const std::string& name) {
    if (!RQSimulatedUser::Screenshot(name, view_)) ADD_FAILURE() << "screenshot failed: " << name;
}
