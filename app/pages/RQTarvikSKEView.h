// The page of the tab "Таблица СКЕ": the report broken down by independent
// classification units. The page is not loaded from an address: the view
// writes the leading part of the page from the page library into an empty
// page, and the table's rows come through a window onto the table: the
// page holds the rows in view, each with the markup of BuildSKERowHtml, and
// keeps the texts of the others (resources/rowwindow.js); a cell out of the
// page answers the cell operations as one in it. A new table on a page that
// shows one takes only its rows. The rows are fixed by the report; nothing
// is recalculated on this page.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "RQCellDescription.h"
#include "RQPageView.h"

class RQTarvikSKEView : public RQPageView {
public:
    static const std::array<CellDescription, 15> SKECells;
    // The most rows the page shows as cells. A larger table would take
    // minutes and gigabytes of the web view (15 input cells a row): its
    // page says so instead, and its rows stay in the report as they are.
    static constexpr int MaxShownRows = 10000;

    using RQPageView::RQPageView;
    ~RQTarvikSKEView() override;

    // Generates the page with count rows, filled from the document's SKE
    // rows where it has them (empty rows beyond), and shows it; the rows
    // become the view's working copy. Returns 1
    // when the page was built; the page library's result when it could
    // not give the leading part; 0 when the page could not be written.
    int BuildSKEPage(int count, const RQTarvikDocument& document);
    // The markup of row r: with the row's values, or empty cells without a
    // row. Texts are escaped for the attribute they go into.
    static std::string BuildSKERowHtml(int r, const RQForm4TableSKE* row);

    // The page is generated, not loaded: false, nothing happens.
    bool LoadPage() override;
    // Unless deferred, builds the page from the document's SKE rows
    // (BuildSKEPage); false when it could not be built.
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    // The page holds its values from the moment it is built: true once it
    // is built.
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    // Replaces the document's SKE rows by the page's rows, read a part at
    // a time; false, with the document as it was, without a page, when a
    // cell is missing or when the page did not answer a part.
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;
    // A block fills rows from the cell pasted into on, rows added as
    // needed (up to MaxShownRows).
    RQBlockPlan PlanBlock(const std::string& id, const RQBlockRows& block,
                          const std::vector<RQPasteCell>& cells) override;
    int TableRowCount() const override { return rowCount_; }
    int FirstFreeRow() const override;

    int RowCount() const { return rowCount_; }
    // True when the table has more rows than the page shows.
    bool IsTooLarge() const { return rows_.size() > std::size_t(MaxShownRows); }
    // What the user hears of a table too large to show.
    std::string OpeningNotice() const override;
    // The rows the page shows as the view knows them: those of the report,
    // with every cell the user has left read back.
    const std::vector<RQForm4TableSKE>& WorkingRows() const { return rows_; }

protected:
    bool PutBlock(const RQBlockPlan& plan) override;
    // The working rows; put back, the page shows them anew.
    std::shared_ptr<const RQPageRows> KeepRows() const override;
    bool PutRows(const RQPageRows& rows) override;
    // A cell the user left is read into the working rows.
    void OnCellLeft(const std::string& id) override;
    // Builds the page again from the working rows.
    void RestorePage() override;

private:
    // Generates and writes the page from the working rows.
    int BuildPage();
    // The markup of a row, numbered with the text given.
    static std::string RowHtml(const std::string& number, const RQForm4TableSKE* row);
    // Hands every row's texts to the page, which shows the rows in view
    // and keeps the others; the rows of a table shown before go.
    bool OpenRowWindow(const nlohmann::json& texts);

    int rowCount_ = 0;
    // The page shows a table through the window: a new table needs only
    // its rows, not a new page.
    bool windowOpen_ = false;
    std::vector<RQForm4TableSKE> rows_;
    // Per row: whether the page shows its values (rows beyond the report's
    // show empty cells until the user fills one).
    std::vector<char> shown_;
};
