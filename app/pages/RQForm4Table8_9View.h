// The page of the tab "Таб. 3,4": printed table 3 (expenses) and printed
// table 4 (victims), each with one total that follows the page as the user
// leaves a cell, or that the user takes over by hand with a double-click.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "RQCellDescription.h"
#include "RQPageView.h"

class RQForm4Table8_9View : public RQPageView {
public:
    // The input cells of both tables, in the page's order.
    static const std::array<CellDescription, 22> Table8_9Cells;
    // The two totals, which the user may take over by hand.
    static const std::array<CellDescription, 2> Table8_9SumCells;

    using RQPageView::RQPageView;
    ~RQForm4Table8_9View() override;

    bool LoadPage() override;
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;

    bool HasTotals() const override { return true; }
    void ResetPage() override;
    bool RefreshTotals(RQTarvikDocument* document) override;

    const RQForm4Chapter2* WorkingCopy() const { return workingCopy_.get(); }

protected:
    void OnNavigateComplete2(const std::string& url) override;
    void OnCellLeft(const std::string& id) override;
    void OnCellDoubleClick(const std::string& id, bool isInput) override;

private:
    bool RefreshTotals(RQForm4Chapter2& target);

    std::unique_ptr<RQForm4Chapter2> workingCopy_;
};
