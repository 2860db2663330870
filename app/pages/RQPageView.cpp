/*
 * Base of the page views, holding the work every page shares. It tracks whether the page is ready
 * and, when the page stops answering, starts a restore and times it, then posts an event once the
 * page is filled again. It turns cell typing, pasted blocks and values put in by code into edits
 * for the edit hook. It keeps RestoreEdit's own writes out of that hook. Block pastes go through a
 * plan from PlanBlock to the block hook, which applies them with ApplyBlock and PutBlock. Derived
 * views supply loading, filling, reading and the row snapshots of long tables.
 */
#include "RQPageView.h"

#include <wx/log.h>

#include <new>
#include <nlohmann/json.hpp>
#include <vector>

// Defines the event type declared in the header; the restore path posts it.
wxDEFINE_EVENT(RQEVT_PAGE_RESTORED, wxCommandEvent);

// The page views' common vtable lives here, once.
RQPageView::~RQPageView() = default;

// Setting ready while not restoring only records the flag. Only the first ready after StartRestore
// ends the restore, reports its time and posts the event.
void RQPageView::SetPageReady(bool ready) {
    pageReady_ = ready;
    if (!ready || !restoring_) return;
    restoring_ = false;
    // The time runs from StartRestore to this call. For example, a start at 1000 ms and a ready at
    // 1350 ms give 350 ms.
    lastRestoreTime_ = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - restoreStart_);
    wxLogDebug("Page restored in %d ms", int(lastRestoreTime_.count()));
    wxCommandEvent restored(RQEVT_PAGE_RESTORED, GetId());
    restored.SetEventObject(this);
    // After the hook that filled the page has returned.
    wxPostEvent(this, restored);
}

void RQPageView::StartRestore() {
    // A second fault during a restore neither reloads again nor resets the start time.
    if (restoring_) return;
    restoring_ = true;
    restoreStart_ = std::chrono::steady_clock::now();
    // Cleared before RestorePage so that CanReadPage is false until the reloaded page calls
    // SetPageReady(true).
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
    // A fault shows up as a rise in the count of unanswered batches. For example, 2 before and 3
    // after means the operation lost a batch.
    const unsigned before = UnansweredBatches();
    operation();
    if (UnansweredBatches() == before) return true;
    // A page that did not answer is loaded again: a new web process when
    // the old one ended or hung, a fresh page when its scripts fail. The
    // end of a process restores the page by itself.
    if (LastFault() == PageFault::ScriptFailed) StartRestore();
    return false;
}

RQPageView::CheckOutcome RQPageView::CheckAndSave(RQTarvikDocument& checked,
                                                  RQTarvikDocument* read) {
    KeptReading once(*this);
    // Validation comes first. Nothing is saved when a cell fails, and a null read means check
    // only.
    if (!ValidateCells(checked)) return CheckOutcome::CellErrors;
    if (read && !SaveToDocument(*read)) return CheckOutcome::NotRead;
    return CheckOutcome::Passed;
}

bool RQPageView::EnterCellText(const std::string& id, const std::string& text) {
    if (!CanReadPage()) return false;
    // Typing still pending in the focused cell becomes its own edit before this one.
    TakeFocusedEdit();
    RQCellEdit edit{id, {}, {}};
    // The old value is read first, so a cell that cannot be read is never changed.
    if (!GetValue(id, edit.before) || !SetText(id, text)) return false;
    OnCellLeft(id);
    // If the value after cannot be read, the text stays entered but no edit is recorded.
    if (GetValue(id, edit.after)) NoteEdit(RQPageEdit::OfCell(std::move(edit)));
    return true;
}

void RQPageView::NoteEdit(RQPageEdit edit) {
    // Writes made by RestoreEdit (undo or redo) are not recorded again as new edits.
    if (editHook_ && !puttingBack_) editHook_(*this, std::move(edit));
}

void RQPageView::OnCellTyped(const std::string& id, const std::string& before,
                             const std::string& after) {
    NoteEdit(RQPageEdit::OfCell({id, before, after}));
}

bool RQPageView::TakeFocusedEdit() {
    // Nothing is asked of the page unless it reports typing in a cell.
    if (!CanReadPage() || !TypingInCell()) return false;
    TypingTaken();
    std::string answer;
    if (!RunScript("(function () { var s = window.__tarvikPageScript;"
                   " return s && s.takeEdit ? s.takeEdit() : null; })()",
                   &answer))
        return false;
    // Parsing does not throw. A malformed answer becomes a discarded value and fails the object
    // test below.
    const auto taken = nlohmann::json::parse(answer, nullptr, false);
    if (!taken.is_object()) return false;
    RQCellEdit edit{taken.value("id", ""), taken.value("before", ""), taken.value("after", "")};
    // A null or id-less answer from the script is treated as no pending edit.
    if (edit.id.empty()) return false;
    const std::string id = edit.id;
    OnCellLeft(id);
    NoteEdit(RQPageEdit::OfCell(std::move(edit)));
    NoteCellsChanged(id);
    return true;
}

bool RQPageView::RestoreEdit(const RQPageEdit& edit, RQEditSide side) {
    if (!CanReadPage()) return false;
    const bool before = side == RQEditSide::Before;
    // The flag stays set across the whole put-back, so each OnCellLeft and NoteEdit reached from
    // it is kept from the hook.
    puttingBack_ = true;
    bool put = false;
    if (edit.HasRows()) {
        // An edit that kept rows is restored as a whole snapshot of the table, not cell by cell.
        put = PutRows(before ? *edit.rowsBefore : *edit.rowsAfter);
    } else {
        RQBlockPlan cells;
        for (const RQCellEdit& cell : edit.cells)
            cells.values.push_back({cell.id, 0, {}, before ? cell.before : cell.after});
        // Cell by cell as typed, on the long tables too.
        put = RQPageView::PutBlock(cells);
    }
    puttingBack_ = false;
    return put;
}

void RQPageView::OnBlockPasted(const std::string& id, const std::string& text,
                               const std::string& cells) {
    // Without a hook, or while the page cannot be read, a paste is dropped.
    if (!blockHook_ || !CanReadPage()) return;
    const RQBlockRows block = BlockRows(text);
    if (block.empty()) return;
    blockHook_(*this, PlanBlock(id, block, ReadPasteCells(cells)));
}

RQBlockPlan RQPageView::PlanBlock(const std::string& id, const RQBlockRows& block,
                                  const std::vector<RQPasteCell>& cells) {
    (void)id;
    // The id is not used: the base fills the offered cells in page order.
    return PlanInPageOrder(block, cells, "таблицу");
}

bool RQPageView::ApplyBlock(const RQBlockPlan& plan) {
    if (!CanReadPage() || plan.values.empty()) return false;
    TakeFocusedEdit();
    // What the block replaces: the rows of a long table, the cells
    // elsewhere.
    RQPageEdit edit;
    // A non-null snapshot marks a long table, where the edit is kept as rows before and after.
    // Otherwise each planned cell's value is read beforehand in one batch.
    edit.rowsBefore = KeepRows();
    if (!edit.rowsBefore) {
        for (const RQBlockValue& value : plan.values) edit.cells.push_back({value.id, {}, {}});
        RQCellBatch reads;
        for (RQCellEdit& cell : edit.cells) reads.GetValue(cell.id, cell.before);
        // If the old values cannot be read, nothing is written.
        if (!RunBatch(reads)) return false;
    }
    if (!PutBlock(plan)) return false;
    if (edit.rowsBefore) {
        edit.rowsAfter = KeepRows();
    } else {
        RQCellBatch reads;
        for (RQCellEdit& cell : edit.cells) reads.GetValue(cell.id, cell.after);
        if (!RunBatch(reads)) return true;  // applied, but not to be taken back
    }
    NoteEdit(std::move(edit));
    return true;
}

bool RQPageView::PutBlock(const RQBlockPlan& plan) {
    if (!CanReadPage() || plan.values.empty()) return false;
    RQCellBatch batch;
    // All values go to the page in one batch; if it fails, no OnCellLeft runs.
    for (const RQBlockValue& value : plan.values) batch.SetText(value.id, value.shown);
    if (!RunBatch(batch)) return false;
    // Each cell as one the user left: the totals that depend on it follow.
    for (const RQBlockValue& value : plan.values) OnCellLeft(value.id);
    // The check on empty values above makes back() valid here.
    NoteCellsChanged(plan.values.back().id);
    return true;
}

void RQPageView::NoteCellsChanged(const std::string& lastId) {
    wxCommandEvent left(RQEVT_CELL_LEFT, GetId());
    left.SetEventObject(this);
    // The id of the last cell changed goes with the event as UTF-8 text.
    left.SetString(wxString::FromUTF8(lastId));
    wxPostEvent(this, left);
}

bool RQPageView::KeepPageInput(RQForm4TitleList* title, RQForm4Chapter2* block) {
    if (!CanReadPage()) return false;
    // The copies pass through a scratch document, so a failed read leaves them as they were.
    try {
        RQTarvikDocument scratch;
        RQForm4& form = *scratch.GetForm4Struct();
        if (title) form.TitleList = *title;
        // The block is moved in and always moved back below. On a failed read the scratch still
        // holds what was moved in.
        if (block) form.Chapter2 = std::move(*block);
        const bool read = SaveToDocument(scratch);
        // The title is overwritten only when the page answered.
        if (title && read) *title = std::move(form.TitleList);
        if (block) *block = std::move(form.Chapter2);
        return read;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RQPageView::NavigateToLibraryPage(HTML_DOC page) {
    // Marked not ready first, so that no command reads the old page while the new one loads.
    SetPageReady(false);
    // The buffer is zero-filled, so the address ends at the first NUL within its 260 bytes.
    std::vector<char> address(260, '\0');
    char* buffer = address.data();
    // A zero result means the library gave no address.
    if (GetLocalURL(page, buffer, static_cast<std::uint32_t>(address.size())) == 0) return false;
    return Navigate(std::string(address.data()));
}

std::unique_ptr<RQForm4Chapter2> RQPageView::CopyChapter2(const RQTarvikDocument& document) {
    // No throw on a failed allocation: null goes back to the caller instead.
    std::unique_ptr<RQForm4Chapter2> copy(new (std::nothrow) RQForm4Chapter2);
    if (copy) copy->SetChapter(&document.GetForm4Struct()->Chapter2);
    return copy;
}
