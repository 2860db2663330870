// The page of the tab "Таб. 1.1": printed table 1.1, one row per receiving
// organisation. The user adds and removes rows with the page's two links;
// the view keeps count of the rows. The page's own markup has the first
// row; the others are made by the add-row script's text and shown through a
// window onto the table, which holds the rows in view and keeps the texts of
// the others (resources/rowwindow.js). Its only totals are each row's
// running totals "всего с начала расчетного периода" (see
// RefreshRunningTotals).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "RQCellDescription.h"
#include "RQPageView.h"
#include "RQScriptBuilders.h"

class RQForm4Table6_1View : public RQPageView {
public:
    // The cells of a row: id prefix, column of the findings, kind of check.
    static const std::array<CellDescription, 14> Table6_1Cells;
    // The input elements of a row added by script. The activity code and
    // the rate filter their keys as in the page's first row ("string",
    // "float"): the types their kinds give would refuse the digits of an
    // activity code and the separator of a rate.
    static const std::array<RQNewCellDescription, 14> Table6_1NewRowCells;

    using RQPageView::RQPageView;
    ~RQForm4Table6_1View() override;

    bool LoadPage() override;
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;
    // A block fills rows from the cell pasted into on, rows added as
    // needed; the running totals are calculated, not pasted into.
    RQBlockPlan PlanBlock(const std::string& id, const RQBlockRows& block,
                          const std::vector<RQPasteCell>& cells) override;
    int TableRowCount() const override { return rowCount_; }
    int FirstFreeRow() const override;

    // The script that appends row r (cells 1 to 15, the row number in the
    // first) to the table "table61".
    static std::string BuildAddRowScript(int r);
    // The script that removes the table's last row.
    static std::string BuildDeleteRowScript();

    // The number of rows the page shows.
    int RowCount() const { return rowCount_; }
    const RQForm4Chapter2* WorkingCopy() const { return workingCopy_.get(); }

protected:
    bool PutBlock(const RQBlockPlan& plan) override;
    // The rows of the working copy (their carried parts too); put back,
    // the page shows them anew.
    std::shared_ptr<const RQPageRows> KeepRows() const override;
    bool PutRows(const RQPageRows& rows) override;
    // A row added or removed with the page's links is an edit of the rows.
    void OnNavigateComplete2(const std::string& url) override;
    // The page is read into the working copy, so that a reload keeps it;
    // the row's running totals follow its months.
    void OnCellLeft(const std::string& id) override;
    // A running total taken over by hand, or calculated again.
    void OnCellDoubleClick(const std::string& id, bool isInput) override;

private:
    // The script that appends the row numbered with the text given.
    static std::string AddRowScript(const std::string& number);
    // Shows the rows after the first through a window onto the table.
    bool OpenRowWindow();
    // Adds or removes one row at the end of the table.
    void AddRow();
    void DeleteRow();
    // Adds or removes rows at the end until the page shows this many.
    void ResizeTable(int rows);
    // Shows the calculated running totals of the row (1-based) of the
    // working copy; those taken over by hand stay.
    void RefreshRunningTotals(int row);

    std::unique_ptr<RQForm4Chapter2> workingCopy_;
    int rowCount_ = 1;
};
