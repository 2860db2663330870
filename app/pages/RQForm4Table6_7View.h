// RQForm4Table6_7View: the page view of printed tables 1 and 2 ("Таб. 1,2")
// with the nine lines of payment orders of the quarter (page 10 of the page
// library).
//
// Besides filling and reading back its cells it recalculates the totals of
// both tables each time the user leaves a cell (the library's
// CalculateTable6/CalculateTable7 on the view's working copy), lets the user
// take a total over by hand (double-click) and back, spreads the payment
// orders over the three months of the quarter and warns when a payment
// order sits in the block of another month. It computes nothing itself.
//
// A month block has three lines. An order that finds no line in its block
// is not shown but stays in the report: reading the page back puts such
// orders, unchanged, after the orders of the lines, so that they count in
// the month totals, the checks, the saved file and the print.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "RQCellDescription.h"
#include "RQPageView.h"

class RQForm4Table6_7View : public RQPageView {
public:
    // The input cells in the page's tab order (tables 2 and 3: printed
    // tables 1 and 2).
    static const std::array<CellDescription, 90> Table6_7Cells;
    // The total cells that the user may take over; checked when entered by
    // hand.
    static const std::array<CellDescription, 17> Table6_7SumCells;

    explicit RQForm4Table6_7View(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~RQForm4Table6_7View() override;

    bool LoadPage() override;
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;

    // A block pasted into a month of table 1 fills the months across and
    // the columns down; into a payment order, the orders a line a row;
    // elsewhere the cells in page order.
    RQBlockPlan PlanBlock(const std::string& id, const RQBlockRows& block,
                          const std::vector<RQPasteCell>& cells) override;

    bool HasTotals() const override { return true; }
    void ResetPage() override;
    bool RefreshTotals(RQTarvikDocument* document) override;

    // Replaces the block's payment orders by the filled lines of the page,
    // followed by the orders that the page could not show. False without a
    // page or when the orders could not be allocated (the block then has
    // none).
    bool ReadPayOrders(RQForm4Chapter2& block);

    // The orders of the working copy that the last FillPage found no line
    // for, in report order (not on the page: Line 0, no sum cell).
    const std::vector<RQForm4PayOrder>& HiddenPayOrders() const { return hiddenPayOrders_; }
    // What to tell the user about the hidden orders once the report is
    // open (UTF-8, one or two sentences); empty when every order is shown.
    std::string OpeningNotice() const override;

    // The tables block that the page shows and the live totals work on;
    // null until the first LoadFromDocument or cell left.
    const RQForm4Chapter2* WorkingCopy() const { return workingCopy_.get(); }

protected:
    void OnNavigateComplete2(const std::string& url) override;
    // The live recalculation: the rules by table, row and column of the
    // cell that the user left.
    void OnCellLeft(const std::string& id) override;
    void OnCellDoubleClick(const std::string& id, bool isInput) override;

private:
    struct PayOrderLines;
    struct TotalsState;

    static void AddPayOrderReads(RQCellBatch& batch, PayOrderLines& lines);
    // The block's orders become the filled lines, then the hidden orders.
    bool ApplyPayOrders(const RQCellBatch& batch, const PayOrderLines& lines,
                        RQForm4Chapter2& block) const;
    static void AddTotalsReads(RQCellBatch& batch, TotalsState& state);
    // Exchanges the totals with the block as read by AddTotalsReads and
    // records the writes of the calculated cells.
    static void ApplyTotals(const RQCellBatch& reads, const TotalsState& state,
                            RQForm4Chapter2& block, RQCellBatch& writes);
    bool EnsureWorkingCopy();

    std::unique_ptr<RQForm4Chapter2> workingCopy_;
    std::vector<RQForm4PayOrder> hiddenPayOrders_;
    // The orders (not empty) of each month block of the quarter at the
    // last FillPage, shown or not.
    std::array<int, 3> blockOrders_{};
};
