// The page of the tab "Таб. 5": printed table 5, six whole numbers of the
// special assessment of working conditions and the medical examinations.
// No totals on this page.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "RQCellDescription.h"
#include "RQPageView.h"

class RQForm4Table10View : public RQPageView {
public:
    static const std::array<CellDescription, 6> Table10Cells;

    using RQPageView::RQPageView;
    ~RQForm4Table10View() override;

    bool LoadPage() override;
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;

    const RQForm4Chapter2* WorkingCopy() const { return workingCopy_.get(); }

protected:
    void OnNavigateComplete2(const std::string& url) override;
    void OnCellLeft(const std::string& id) override;

private:
    std::unique_ptr<RQForm4Chapter2> workingCopy_;
};
