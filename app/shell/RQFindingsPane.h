// RQFindingsPane: the area under the page tabs. The findings list
// (RQListCtrl) and under it the detail line: the whole text of the selected
// finding, where it is on the form and what can be done with it, in a
// read-only text that wraps (a screen reader finds it by its name "Текст
// замечания"). A row's whole text is also its tooltip.
//
// A finding whose rule computes the right value of its one cell (Fixable,
// with Expected) offers "Подставить расчетное значение" in the list's
// context menu and on Ctrl+Enter in the list; the pane only hears the user,
// the hook given does the work. Enter and a double-click on a row still
// send wxEVT_DATAVIEW_ITEM_ACTIVATED from the list.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>

class RQListCtrl;
class RQForm4ErrorCells;
struct RQErrorCellDescription;
class wxDataViewEvent;
class wxMenu;
class wxTextCtrl;

class RQFindingsPane : public wxPanel {
public:
    // The menu ids of the context menu.
    enum { ID_FOLLOW = wxID_HIGHEST + 210, ID_APPLY_EXPECTED };
    // Hears "Подставить расчетное значение" on the row of a fixable finding.
    using ApplyHook = std::function<void(int row)>;

    RQFindingsPane(wxWindow* parent, wxWindowID listId, ApplyHook apply);

    RQListCtrl* List() const { return list_; }
    wxTextCtrl* Detail() const { return detail_; }

    // Shows the findings (null: none) and the detail of the selected one.
    void ShowFindings(const RQForm4ErrorCells* findings);
    // Shows the detail of the row selected (empty without one).
    void ShowSelectedDetail();

    // Whether the finding's expected value can be put into its cell.
    static bool CanApplyExpected(const RQErrorCellDescription* finding);
    // The detail line of a finding: where it is, its kind and whole text,
    // and for a fixable one the value to put in and how.
    static wxString DetailText(const RQErrorCellDescription& finding);
    // The context menu of a row's finding (null: no row): follow the
    // finding, put the expected value in (enabled only when possible).
    static std::unique_ptr<wxMenu> ContextMenu(const RQErrorCellDescription* finding);

private:
    const RQErrorCellDescription* SelectedFinding() const;
    void ApplyExpected(int row);
    void OnContextMenu(wxDataViewEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMotion(wxMouseEvent& event);

    RQListCtrl* list_ = nullptr;
    wxTextCtrl* detail_ = nullptr;
    ApplyHook apply_;
    // The row whose text the tooltip shows (-1: none).
    int tipRow_ = -1;
};
