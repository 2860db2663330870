// RQPageView: what the tab view of the main window asks of every page of
// the form. Each page view derives from it and shows one page of the page
// library; the tab view holds the six of them as this one kind of thing.
//
// The report lives in the report document; a page keeps a working copy of
// its block for display (and, on the pages with totals, for the live
// recalculation) and writes the page into the document only when asked.
// Every page-wide pass goes to the page as one batch, not a script call a
// cell.
//
// Reading a page follows one contract: a view reads its page into a
// scratch copy and changes the document (or its working copy) only when the
// page answered. A page that does not answer (no page, a script error, a
// script that ran past its time, a web process that ended) fails the read:
// SaveToDocument returns false and leaves the document as it was,
// ValidateCells returns false, and RunOnPage tells the caller. Such a page
// is then loaded again and filled from the working copy, which holds every
// cell the user has left, so at most the cell being edited is lost.
#pragma once

#include <wx/event.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "RQBlockPaste.h"
#include "RQHtmlView.h"
#include "RQPageEdit.h"
#include "TarvikPages.h"

// Sent (up the parent chain) when a page that had stopped answering has
// been loaded again and filled from its working copy.
wxDECLARE_EVENT(RQEVT_PAGE_RESTORED, wxCommandEvent);

class RQPageView : public RQHtmlView {
public:
    using RQHtmlView::RQHtmlView;
    ~RQPageView() override;

    // Starts loading the view's page from the page library; the page is
    // filled from the working copy once it has loaded. False when the
    // library gives no address. The SKE page is generated instead (its
    // own BuildSKEPage) and loads nothing here.
    virtual bool LoadPage() = 0;
    // Replaces the working copy by a copy of the document's block; unless
    // deferred, fills the page from it. False when the copy failed.
    virtual bool LoadFromDocument(const RQTarvikDocument& document, bool defer) = 0;
    // Writes the working copy into the page. False without a page or copy.
    virtual bool FillPage() = 0;
    // Checks the format of the page's cells, appends a finding for each
    // malformed one to the document and colours the cells. True when the
    // page holds no error.
    virtual bool ValidateCells(RQTarvikDocument& document) = 0;
    // Reads the page into the document's block. False without a page.
    virtual bool SaveToDocument(RQTarvikDocument& document) = 0;
    // Resets the cell colours and paints the cells of the document's
    // findings on this page.
    virtual void MarkFindings(const RQTarvikDocument& document) = 0;

    // ValidateCells (findings into checked) and, when the cells passed and
    // read is given, SaveToDocument into read, from one read of the page:
    // the values checked are the values saved.
    enum class CheckOutcome {
        CellErrors,  // a cell failed, or the page did not answer the check
        Passed,      // every cell passed, and the page went into read if given
        NotRead      // every cell passed, but the page could not be saved
    };
    CheckOutcome CheckAndSave(RQTarvikDocument& checked, RQTarvikDocument* read);

    // The pages with totals (tables 1 and 2, tables 3 and 4).
    virtual bool HasTotals() const { return false; }
    // Makes every total cell calculated again and puts the focus into the
    // page's first cell.
    virtual void ResetPage() {}
    // Exchanges the total cells with the document's block, or with the
    // working copy when no document is given: a total the user entered by
    // hand is read into the block (and what depends on it recalculated),
    // a calculated one shows the block's value. False without a page (or
    // copy).
    virtual bool RefreshTotals(RQTarvikDocument* document) {
        (void)document;
        return false;
    }

    // What the user should hear of once a report is open and its page
    // filled: something of the report the page cannot show (UTF-8); empty
    // when there is nothing to say.
    virtual std::string OpeningNotice() const { return {}; }

    // True once the page has loaded and been filled from the working copy
    // since the last LoadPage (the SKE page: once it was built). Commands
    // that read the pages wait for it.
    bool IsPageReady() const { return pageReady_; }

    // Puts the text into the input cell as if the user had typed it there:
    // the cell's value is set and the view handles the cell as one the user
    // left (totals shown follow); the edit hook hears of it. False when the
    // page cannot be read or has no such cell.
    bool EnterCellText(const std::string& id, const std::string& text);

    // --- What the user changes, for undo and redo

    // Hears of each change of the page's cells, with what was there
    // before: a cell typed into and left, a block or an import
    // (ApplyBlock), a value put in (EnterCellText), rows added or removed.
    // What RestoreEdit puts back is not heard of.
    using EditHook = std::function<void(RQPageView& page, RQPageEdit edit)>;
    void SetEditHook(EditHook hook) { editHook_ = std::move(hook); }
    // Puts one side of an edit of this page back as if the user had typed
    // it: the totals and the working copy follow, and the view hears of the
    // cells as of cells left. False when the page could not take it.
    bool RestoreEdit(const RQPageEdit& edit, RQEditSide side);
    // The typing in the page's focused cell that has not been left yet is
    // handled as if the cell were left now, and the edit hook hears of it.
    // False when there was none or the page did not answer.
    bool TakeFocusedEdit();

    // --- Blocks pasted from a spreadsheet

    // Hears of a block pasted into the page, with the plan of where its
    // values go; it asks the user or tells what was refused, and applies
    // the plan with ApplyBlock. Without a hook a block is not taken.
    using BlockHook = std::function<void(RQPageView& page, const RQBlockPlan& plan)>;
    void SetBlockHook(BlockHook hook) { blockHook_ = std::move(hook); }
    // Where the block pasted into the cell goes; the base fills the cells
    // in page order (cells: those the page offered, from the cell on).
    virtual RQBlockPlan PlanBlock(const std::string& id, const RQBlockRows& block,
                                  const std::vector<RQPasteCell>& cells);
    // Puts the plan's values into their cells (adding the rows it needs) as
    // if the user had typed them: the totals and the working copy follow,
    // and the view hears of the cells as of cells left; the edit hook hears
    // of the block as one edit (typing not yet left in the focused cell
    // before it, as an edit of its own). False when the page could not
    // take them.
    bool ApplyBlock(const RQBlockPlan& plan);
    // A page of a long table (1.1, SKE): its rows now, and the first of the
    // empty rows at its end, where an import starts. 0 on other pages.
    virtual int TableRowCount() const { return 0; }
    virtual int FirstFreeRow() const { return 0; }

    // True when the page can be read now: loaded and filled, its web
    // process running.
    bool CanReadPage() const { return IsPageReady() && HasPageDocument() && !IsProcessGone(); }
    // Runs a page-wide operation (SaveToDocument, ValidateCells,
    // CheckAndSave, MarkFindings) under the reading contract. False when the page could
    // not be read or left a batch of the operation unanswered; the page is
    // then loaded again unless it is loading already.
    bool RunOnPage(const std::function<void()>& operation);
    // True while the page is loaded again after it stopped answering.
    bool IsRestoring() const { return restoring_; }
    // From the end of the web process (or the failed read) to the page
    // filled again, for the last restore.
    std::chrono::milliseconds LastRestoreTime() const { return lastRestoreTime_; }

protected:
    // ApplyBlock's work on the page; the base fills the cells as typed.
    virtual bool PutBlock(const RQBlockPlan& plan);
    // A long table's rows as they stand, for an edit that adds or removes
    // rows (blocks on such a page are kept so); null on the other pages.
    virtual std::shared_ptr<const RQPageRows> KeepRows() const { return nullptr; }
    // Shows the rows kept by KeepRows of this page (the working copy
    // follows). False when the page could not take them.
    virtual bool PutRows(const RQPageRows& rows) {
        (void)rows;
        return false;
    }
    // The edit hook hears of the edit, unless it is one being put back.
    void NoteEdit(RQPageEdit edit);
    void OnCellTyped(const std::string& id, const std::string& before,
                     const std::string& after) override;

    // Page views call this when the page has been filled after a load.
    void SetPageReady(bool ready);
    // Loads the page again and fills it from the working copy; the base
    // loads the library page (LoadPage).
    virtual void RestorePage() { LoadPage(); }
    // Reads the whole page, as a save does, into the working copies given
    // (title block and/or tables block): what the user has typed into the
    // cells left survives a reload. False when the page did not answer
    // (the copies stay as they were).
    bool KeepPageInput(RQForm4TitleList* title, RQForm4Chapter2* block);
    void OnWebProcessGone() override;
    void OnBlockPasted(const std::string& id, const std::string& text,
                       const std::string& cells) override;
    // Tells the parent chain of the cells the block changed, as of cells
    // the user left (the changed state and the recovery copy follow).
    void NoteCellsChanged(const std::string& lastId);
    // Starts loading the page of the page library; the page is not ready
    // until it has been filled. False when the library gives no address.
    bool NavigateToLibraryPage(HTML_DOC page);
    // A deep copy of the document's tables block for a working copy; null
    // when there is no memory for it.
    static std::unique_ptr<RQForm4Chapter2> CopyChapter2(const RQTarvikDocument& document);

private:
    void StartRestore();

    BlockHook blockHook_;
    EditHook editHook_;
    // True while RestoreEdit puts an edit back.
    bool puttingBack_ = false;
    bool pageReady_ = false;
    bool restoring_ = false;
    std::chrono::steady_clock::time_point restoreStart_;
    std::chrono::milliseconds lastRestoreTime_{0};
};
