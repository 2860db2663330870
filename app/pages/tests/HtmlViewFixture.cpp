/*
 * Runs every page test against one shared TestView in one frame, created by the first SetUp and
 * kept across tests until CloseWindow. Each SetUp reloads the test page, so every test starts from
 * the same page. The TestView hooks append each notification to its public vectors, and
 * ClearRecords empties them so a test sees only its own notifications. The simulated user helpers
 * all go through User(), which points the one RQSimulatedUser at the current view.
 */
#include "HtmlViewFixture.h"

#include "RQGuiHarness.h"

using RQGuiHarness::PumpUntil;

// Static and shared by all tests, so the window is created only once.
TestView* HtmlViewTest::view = nullptr;
wxFrame* HtmlViewTest::frame = nullptr;

void TestView::ClearRecords() {
    navigations.clear();
    left.clear();
    doubleClicks.clear();
    rejected.clear();
    failures.clear();
}

void TestView::OnNavigateComplete2(const std::string& url) {
    navigations.push_back(url);
}

void TestView::OnPageLoadFailed(const std::string& url, const std::string& reason) {
    failures.push_back(url + " " + reason);
}

// The value is read inside the hook, while the page still holds it.
void TestView::OnCellLeft(const std::string& id) {
    std::string value;
    GetValue(id, value);
    left.push_back({id, value});
}

void TestView::OnCellDoubleClick(const std::string& id, bool) {
    doubleClicks.push_back(id);
}

void TestView::OnKeyRejected(const std::string& id) {
    rejected.push_back(id);
    // The base handler still runs after the rejection is recorded.
    RQHtmlView::OnKeyRejected(id);
}

void HtmlViewTest::CloseWindow() {
    // Destroying the frame also destroys the view inside it. Both pointers are reset so the next
    // SetUp builds new ones.
    if (frame) frame->Destroy();
    frame = nullptr;
    view = nullptr;
}

void HtmlViewTest::SetUp() {
    if (!frame) {
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Тарвик"), wxPoint(0, 0),
                            wxSize(1000, 760));
        view = new TestView(frame);
        frame->Show();
        frame->Raise();
    }
    ASSERT_TRUE(LoadPage(TestPageUrl()));
}

std::string HtmlViewTest::TestPageUrl() {
    return RQGuiHarness::FileUrl(TARVIK_PAGES_TEST_DATA "/testpage.html");
}

bool HtmlViewTest::LoadPage(const std::string& url) {
    // The records are cleared before navigating so an old notification cannot end the wait. They
    // are cleared again afterwards so the load's own notification does not appear in the test. The
    // result is false on timeout or on a reported failure.
    view->ClearRecords();
    if (!view->Navigate(url)) return false;
    bool loaded = PumpUntil([] { return !view->navigations.empty() || !view->failures.empty(); },
                            RQHtmlView::PageLoadTimeoutMs + 1000);
    bool ok = loaded && view->failures.empty();
    view->ClearRecords();
    return ok;
}

bool HtmlViewTest::ClickAt(const wxPoint& point, int clicks) {
    return User().ClickAt(point, clicks);
}

bool HtmlViewTest::Click(const std::string& id) {
    return User().Click(id);
}

bool HtmlViewTest::DoubleClick(const std::string& id) {
    return User().DoubleClick(id);
}

void HtmlViewTest::Type(const std::string& ascii) {
    User().Type(ascii);
}

void HtmlViewTest::Key(int keyCode, int modifiers) {
    User().Key(keyCode, modifiers);
}

bool HtmlViewTest::LeaveWithTab(const std::string& id) {
    // Only notifications that arrive after this Tab and name this cell count as leaving it.
    size_t before = view->left.size();
    if (!User().LeaveWithTab(id)) return false;
    for (size_t i = before; i < view->left.size(); ++i)
        if (view->left[i].id == id) return true;
    return false;
}

bool HtmlViewTest::WaitForValue(const std::string& id, const std::string& value) {
    return User().WaitForValue(id, value);
}

std::string HtmlViewTest::Value(const std::string& id) {
    return User().Value(id);
}

std::string HtmlViewTest::ActiveId() {
    return User().ActiveId();
}

void HtmlViewTest::Screenshot(const std::string& name) {
    if (!RQSimulatedUser::Screenshot(name, view)) ADD_FAILURE() << "screenshot failed: " << name;
}

RQSimulatedUser& HtmlViewTest::User() {
    // The view is set on each call because it is static and may have been rebuilt since the last
    // one.
    user_.SetView(view);
    return user_;
}
