/*
 * Keeps one frame and one page view shared by every test of the program: the frame is made on
 * first use, and each new view takes the place of the previous one inside it. The helpers drive
 * the simulated user on the current view, then pump the event loop until the view's counters of
 * handled notices move and it is no longer busy. A view must be placed through NewView before User
 * or any helper touching view_ is called, and CloseWindow ends the run.
 */
#include "PageViewFixture.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

using RQGuiHarness::PumpUntil;

// Static, so the frame and its current view outlive each test; view_ is owned here and deleted
// when replaced.
wxFrame* PageViewTest::frame_ = nullptr;
RQPageView* PageViewTest::view_ = nullptr;

// Only the frame is destroyed; the view is its child and goes with it, so view_ is just cleared.
void PageViewTest::CloseWindow() {
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    view_ = nullptr;
}

wxFrame* PageViewTest::Frame() {
    if (!frame_) {
        // The frame opens at the origin with a fixed size, so page layout and click positions are
        // the same on every run.
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Тарвик"), wxPoint(0, 0),
                             wxSize(1200, 980));
        // The only item of the vertical sizer is the current view, added with proportion 1 and
        // wxEXPAND so it fills the frame.
        frame_->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame_->Show();
        frame_->Raise();
    }
    return frame_;
}

// Needs Frame() to have run; NewView ensures that by passing Frame() as the parent. Detaching
// before delete keeps the sizer from holding a destroyed window.
void PageViewTest::Place(RQPageView* view) {
    if (view_) {
        frame_->GetSizer()->Detach(view_);
        delete view_;
    }
    view_ = view;
    frame_->GetSizer()->Add(view, 1, wxEXPAND);
    // Lays out now so the view has its size before any click aims at its cells.
    frame_->Layout();
    // Alone on the screen, where the simulated user clicks and types.
    for (wxWindow* window : wxTopLevelWindows)
        if (window != frame_) window->Hide();
    frame_->Raise();
}

void PageViewTest::TearDown() {
    // The next test starts on a page of its own; a view left busy would
    // hold its notices.
    if (view_) WaitIdle(view_);
}

bool PageViewTest::LoadFresh(RQPageView* view, const RQTarvikDocument& document) {
    // The true argument asks for the deferred copy of the document; LoadPage is not tried when
    // that load fails.
    if (!view->LoadFromDocument(document, true) || !view->LoadPage()) return false;
    return WaitReady(view);
}

bool PageViewTest::WaitReady(RQPageView* view) {
    // The wait lasts one second longer than the page's own load timeout.
    return PumpUntil([view] { return view->IsPageReady() && !view->IsBusy(); },
                     RQHtmlView::PageLoadTimeoutMs + 1000);
}

bool PageViewTest::WaitIdle(RQPageView* view) {
    // Uses PumpUntil's default timeout.
    return PumpUntil([view] { return !view->IsBusy(); });
}

RQSimulatedUser& PageViewTest::User() {
    // Rebound on every call, because view_ changes with each NewView while user_ belongs to one
    // test.
    user_.SetView(view_);
    return user_;
}

void PageViewTest::Retype(const std::string& id, const std::string& text) {
    ASSERT_TRUE(User().Click(id)) << id;
    User().Key('A', wxMOD_CONTROL);
    User().Key(WXK_BACK);
    // Waiting for the cell to be empty keeps the new text from mixing with what it held;
    // ASSERT_TRUE returns only from Retype.
    ASSERT_TRUE(User().WaitForValue(id, "")) << id;
    User().Type(text);
}

bool PageViewTest::TypeInto(const std::string& id, const std::string& text) {
    if (!User().Click(id)) {
        ADD_FAILURE() << "the click did not put the focus into " << id << " (it is in '"
                      << User().ActiveId() << "')";
        return false;
    }
    // Select what the cell holds, so that typing replaces it.
    view_->RunScript("document.activeElement.select(); 1", nullptr);
    User().Type(text);
    if (!User().LeaveWithTab(id)) {
        ADD_FAILURE() << "Tab out of " << id << " was not reported (last cell left: '"
                      << view_->NoticesHandled().lastCellLeft << "', focus in '"
                      << User().ActiveId() << "')";
        return false;
    }
    return true;
}

bool PageViewTest::DoubleClick(const std::string& id) {
    auto centre = RQGuiHarness::ElementCentre(*view_, id);
    if (!centre) return false;
    RQPageView* view = view_;
    // Counted before the click, so an earlier double click cannot satisfy the wait.
    const unsigned before = view->NoticesHandled().doubleClicks;
    return User().ClickAt(*centre + wxPoint(8, 0), 2) && PumpUntil([view, before] {
               return view->NoticesHandled().doubleClicks > before && !view->IsBusy();
           });
}

// The fragment goes into the selector as it is: "#add_row" looks for a[href="#add_row"]. The id is
// first taken off the link marked by an earlier call, so getElementById and ElementCentre find
// only the new one.
bool PageViewTest::ClickLink(const std::string& fragment) {
    // The links carry no id: give the one wanted an id to aim at.
    std::string done;
    view_->RunScript(
        "(function () { var old = document.getElementById('test-link');"
        " if (old) old.removeAttribute('id');"
        " var a = document.querySelector('a[href=\"" +
            fragment + "\"]'); if (!a) return 'none'; a.id = 'test-link'; return 'ok'; })()",
        &done);
    // done stays empty if the script fails to run, which also gives false.
    if (done != "ok") return false;
    // Counted before the click, so only a load caused by this click ends the wait.
    const unsigned before = view_->NoticesHandled().loads;
    auto centre = RQGuiHarness::ElementCentre(*view_, "test-link");
    return centre && User().ClickAt(*centre) &&
           PumpUntil([&] { return view_->NoticesHandled().loads > before && !view_->IsBusy(); });
}

std::string PageViewTest::Colour(const std::string& id) {
    std::string colour;
    // The result of GetCellColor is ignored; the string comes back empty if it writes nothing.
    view_->GetCellColor(id, colour);
    return colour;
}

bool PageViewTest::HasCell(const std::string& id) {
    std::string value;
    // The value is thrown away; the cell counts as present when GetValue succeeds.
    return view_->GetValue(id, value);
}

// One line per finding, for example TableId 6, RecordType 1, Row 2, Column 3, cell "C1_2" and
// message "x" give "6/1 r2 c3 C1_2: x\n"; no findings give "".
std::string PageViewTest::Describe(const RQTarvikDocument& document) {
    std::string text;
    const RQForm4ErrorCells& findings = *document.GetErrorCells();
    for (int i = 0; i < findings.Size(); ++i) {
        const RQErrorCellDescription* f = findings.Get(i);
        text += std::to_string(f->TableId) + "/" + std::to_string(f->RecordType) + " r" +
                std::to_string(f->Row) + " c" + std::to_string(f->Column) + " " + f->CellId + ": " +
                f->Message + "\n";
    }
    return text;
}

void PageViewTest::Screenshot(const std::string& name) {
    // A failed screenshot records a nonfatal failure and the test goes on.
    if (!RQSimulatedUser::Screenshot(name, view_)) ADD_FAILURE() << "screenshot failed: " << name;
}
