// RQForm4Title: the page view of the title page ("Титульный лист"). Shows
// page 0 of the page library filled from the title block of the report,
// reads the user's entries back into the document, checks the cells and
// paints the cells of the title page's findings.
//
// Besides the one-to-one cells it splits the activity code over three
// cells and joins it again, pads the taxpayer number to twelve characters,
// composes the one-line address CADDR from its parts and lets the page
// count be calculated or entered by hand (double-click on it).
#pragma once

#include <wx/timer.h>

#include <array>
#include <memory>
#include <string>

#include "RQCellDescription.h"
#include "RQPageView.h"

class RQForm4Title : public RQPageView {
public:
    // The cells checked by their format, in order (table 1, row and column
    // 0).
    static const std::array<CellDescription, 37> TitleCells;
    // The cells that the page may present as calculated; checked only when
    // the user fills them in.
    static const std::array<CellDescription, 11> TitleRequisiteCells;

    // How long the view waits after the page has loaded before it fills it.
    static constexpr int FillDelayMs = 100;

    explicit RQForm4Title(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~RQForm4Title() override;

    bool LoadPage() override;
    bool LoadFromDocument(const RQTarvikDocument& document, bool defer) override;
    // What the report read holds that its fields cannot: a КПП the file's
    // number cannot be, whole numbers with a fraction; empty otherwise.
    std::string OpeningNotice() const override { return openingNotice_; }
    bool FillPage() override;
    bool ValidateCells(RQTarvikDocument& document) override;
    bool SaveToDocument(RQTarvikDocument& document) override;
    void MarkFindings(const RQTarvikDocument& document) override;
    // The calculated page count (the cell read-only) anew from the report,
    // into the report and onto the page: the pages of its print form.
    void ShowPageCount(RQTarvikDocument& document);

    // The copy of the report's title block that the page shows; null until
    // the first LoadFromDocument.
    const RQForm4TitleList* WorkingCopy() const { return workingCopy_.get(); }

    // The activity code as the three cells show it, and joined back.
    static std::array<std::string, 3> SplitOkved(const std::string& okved);
    static std::string JoinOkved(const std::string& a, const std::string& b, const std::string& c);
    // The taxpayer number as the report keeps it: an organisation's 10
    // characters after two zeros (the twelve places of the file), any other
    // text as typed.
    static std::string PadInn(std::string inn);
    // The taxpayer number as the page shows it: an organisation's kept
    // "00" and 10 digits as its 10 digits, any other text as it is.
    static std::string ShownInn(const std::string& inn);
    // The one-line address from its nine parts; nullopt when all are empty.
    static std::optional<std::string> ComposeAddress(const RQForm4TitleList& title);

protected:
    void OnNavigateComplete2(const std::string& url) override;
    // The page is read into the working copy, so that a reload keeps it.
    void OnCellLeft(const std::string& id) override;
    void OnCellDoubleClick(const std::string& id, bool isInput) override;

private:
    void OnFillTimer(wxTimerEvent& event);

    std::unique_ptr<RQForm4TitleList> workingCopy_;
    std::string openingNotice_;
    wxTimer fillTimer_;
};
