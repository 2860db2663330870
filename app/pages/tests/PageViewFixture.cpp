#include "PageViewFixture.h"

#include <wx/sizer.h>

#include <map>

#include "RQGuiHarness.h"

using RQGuiHarness::PumpUntil;

namespace {

wxFrame* frame = nullptr;
std::map<std::string, RQPageView*> views;
RQPageView* shown = nullptr;

}  // namespace

void PageViewTest::CloseWindow() {
    if (frame) frame->Destroy();
    frame = nullptr;
    views.clear();
    shown = nullptr;
}

RQPageView* PageViewTest::ShowView(const std::string& kind,
                                   const std::function<RQPageView*(wxWindow*)>& make) {
    if (!frame) {
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Тарвик"), wxPoint(0, 0),
                            wxSize(1180, 980));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
    }
    RQPageView*& view = views[kind];
    if (!view) {
        view = make(frame);
        frame->GetSizer()->Add(view, 1, wxEXPAND);
    }
    for (auto& [name, other] : views) other->Show(other == view);
    frame->Layout();
    frame->Raise();
    shown = view;
    return view;
}

bool PageViewTest::LoadFresh(RQPageView* view, const RQTarvikDocument& document) {
    if (!view->LoadFromDocument(document, true) || !view->LoadPage()) return false;
    return WaitReady(view);
}

bool PageViewTest::WaitReady(RQPageView* view) {
    return PumpUntil([view] { return view->IsPageReady() && !view->IsBusy(); },
                     RQHtmlView::PageLoadTimeoutMs + 1000);
}

bool PageViewTest::WaitIdle(RQPageView* view) {
    return PumpUntil([view] { return !view->IsBusy(); });
}

std::string PageViewTest::Colour(RQPageView* view, const std::string& id) {
    std::string colour;
    view->GetCellColor(id, colour);
    return colour;
}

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

RQSimulatedUser& PageViewTest::User() {
    user_.SetView(shown);
    return user_;
}

bool PageViewTest::DoubleClick(const std::string& id) {
    auto centre = RQGuiHarness::ElementCentre(*shown, id);
    if (!centre) return false;
    unsigned before = shown->NoticesHandled().doubleClicks;
    return User().ClickAt(*centre + wxPoint(8, 0), 2) && PumpUntil([before] {
               return shown->NoticesHandled().doubleClicks > before && !shown->IsBusy();
           });
}

bool PageViewTest::TypeInto(const std::string& id, const std::string& text) {
    if (!User().Click(id)) return false;
    // Select what the cell holds, so that typing replaces it.
    shown->RunScript("document.activeElement.select(); 1", nullptr);
    User().Type(text);
    return User().LeaveWithTab(id);
}

void PageViewTest::Screenshot(const std::string& name) {
    if (!RQSimulatedUser::Screenshot(name, shown)) ADD_FAILURE() << "screenshot failed: " << name;
}
