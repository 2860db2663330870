#include "RQPageView.h"

#include <wx/log.h>

#include <new>
#include <vector>

wxDEFINE_EVENT(RQEVT_PAGE_RESTORED, wxCommandEvent);

// The page views' common vtable lives here, once.
RQPageView::~RQPageView() = default;

void RQPageView::SetPageReady(bool ready) {
    pageReady_ = ready;
    if (!ready || !restoring_) return;
    restoring_ = false;
    lastRestoreTime_ = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - restoreStart_);
    wxLogDebug("Page restored in %d ms", int(lastRestoreTime_.count()));
    wxCommandEvent restored(RQEVT_PAGE_RESTORED, GetId());
    restored.SetEventObject(this);
    // After the hook that filled the page has returned.
    wxPostEvent(this, restored);
}

void RQPageView::StartRestore() {
    if (restoring_) return;
    restoring_ = true;
    restoreStart_ = std::chrono::steady_clock::now();
    pageReady_ = false;
    RestorePage();
}

void RQPageView::OnWebProcessGone() {
    StartRestore();
}

bool RQPageView::RunOnPage(const std::function<void()>& operation) {
    if (!CanReadPage()) {
        if (IsProcessGone()) StartRestore();
        return false;
    }
    const unsigned before = UnansweredBatches();
    operation();
    if (UnansweredBatches() == before) return true;
    // A page that did not answer is loaded again: a new web process when
    // the old one ended or hung, a fresh page when its scripts fail. The
    // end of a process restores the page by itself.
    if (LastFault() == PageFault::ScriptFailed) StartRestore();
    return false;
}

bool RQPageView::EnterCellText(const std::string& id, const std::string& text) {
    if (!CanReadPage() || !SetText(id, text)) return false;
    OnCellLeft(id);
    return true;
}

void RQPageView::OnBlockPasted(const std::string& id, const std::string& text,
                               const std::string& cells) {
    if (!blockHook_ || !CanReadPage()) return;
    const RQBlockRows block = BlockRows(text);
    if (block.empty()) return;
    blockHook_(*this, PlanBlock(id, block, ReadPasteCells(cells)));
}

RQBlockPlan RQPageView::PlanBlock(const std::string& id, const RQBlockRows& block,
                                  const std::vector<RQPasteCell>& cells) {
    (void)id;
    return PlanInPageOrder(block, cells, "таблицу");
}

bool RQPageView::ApplyBlock(const RQBlockPlan& plan) {
    if (!CanReadPage() || plan.values.empty()) return false;
    RQCellBatch batch;
    for (const RQBlockValue& value : plan.values) batch.SetText(value.id, value.shown);
    if (!RunBatch(batch)) return false;
    // Each cell as one the user left: the totals that depend on it follow.
    for (const RQBlockValue& value : plan.values) OnCellLeft(value.id);
    NoteCellsChanged(plan.values.back().id);
    return true;
}

void RQPageView::NoteCellsChanged(const std::string& lastId) {
    wxCommandEvent left(RQEVT_CELL_LEFT, GetId());
    left.SetEventObject(this);
    left.SetString(wxString::FromUTF8(lastId));
    wxPostEvent(this, left);
}

bool RQPageView::KeepPageInput(RQForm4TitleList* title, RQForm4Chapter2* block) {
    if (!CanReadPage()) return false;
    try {
        RQTarvikDocument scratch;
        RQForm4& form = *scratch.GetForm4Struct();
        if (title) form.TitleList = *title;
        if (block) form.Chapter2 = std::move(*block);
        const bool read = SaveToDocument(scratch);
        if (title && read) *title = std::move(form.TitleList);
        if (block) *block = std::move(form.Chapter2);
        return read;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RQPageView::NavigateToLibraryPage(HTML_DOC page) {
    SetPageReady(false);
    std::vector<char> address(260, '\0');
    char* buffer = address.data();
    if (GetLocalURL(page, buffer, static_cast<std::uint32_t>(address.size())) == 0) return false;
    return Navigate(std::string(address.data()));
}

std::unique_ptr<RQForm4Chapter2> RQPageView::CopyChapter2(const RQTarvikDocument& document) {
    std::unique_ptr<RQForm4Chapter2> copy(new (std::nothrow) RQForm4Chapter2);
    if (copy) copy->SetChapter(&document.GetForm4Struct()->Chapter2);
    return copy;
}
