/*
 * Builds the findings panel: the list above, a read-only text below it with the selected finding
 * in full. A change of selection refills the text. "Перейти к ячейке" does not follow the cell
 * itself: it sends the list an item-activated event, so the list's own activation handler does the
 * work. "Подставить расчетное значение" (menu or Ctrl+Enter) calls the apply hook with the row,
 * only for a fixable finding that has a finite expected value and a cell id. Mouse motion shows
 * the message of the row under the pointer as a tooltip; tipRow_ keeps the row the tip belongs to.
 */
#include "RQFindingsPane.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cmath>

#include "NumberText.h"
#include "RQFindingsModel.h"
#include "RQListCtrl.h"
#include "RQShellText.h"
#include "TarvikDocument.h"

using RQText::U8;

namespace {

// The name a screen reader gives the widget (and its inner text view).
void SetAccessibleName(wxWindow* window, const wxString& name) {
    // The name is set on the wx window and on the ATK objects of both the GTK handle and the
    // connect widget; a multiline text may use different widgets for these, and a null one is
    // skipped.
    window->SetName(name);
    for (GtkWidget* widget : {window->GetHandle(), window->GetConnectWidget()}) {
        if (!widget) continue;
        if (AtkObject* object = gtk_widget_get_accessible(widget))
            atk_object_set_name(object, name.utf8_str());
    }
}

}  // namespace

RQFindingsPane::RQFindingsPane(wxWindow* parent, wxWindowID listId, ApplyHook apply)
    : wxPanel(parent, wxID_ANY), apply_(std::move(apply)) {
    list_ = new RQListCtrl(this, listId);
    detail_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxTE_NO_VSCROLL);
    SetAccessibleName(detail_, U8("Текст замечания"));
    // Three lines of text: the longest findings fit.
    detail_->SetMinSize(wxSize(-1, detail_->GetCharHeight() * 3 + 12));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    sizer->Add(detail_, 0, wxEXPAND | wxTOP, 2);
    SetSizer(sizer);

    list_->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& event) {
        // Skip lets other handlers of the selection change run too.
        event.Skip();
        ShowSelectedDetail();
    });
    list_->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &RQFindingsPane::OnContextMenu, this);
    list_->Bind(wxEVT_KEY_DOWN, &RQFindingsPane::OnKeyDown, this);
    list_->Bind(wxEVT_MOTION, &RQFindingsPane::OnMotion, this);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            const int row = list_->SelectedRow();
            if (row < 0) return;
            // Sends the event the list sends for an activated row, so the menu item follows the
            // cell exactly as activating the row does; with nothing selected it does nothing.
            wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list_,
                                      list_->Model().GetItem(unsigned(row)));
            list_->ProcessWindowEvent(activated);
        },
        ID_FOLLOW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ApplyExpected(list_->SelectedRow()); },
        ID_APPLY_EXPECTED);
}

void RQFindingsPane::ShowFindings(const RQForm4ErrorCells* findings) {
    list_->ShowFindings(findings);
    // Resetting tipRow_ makes the next mouse move set a tip from the new findings, even over the
    // same row index.
    tipRow_ = -1;
    list_->UnsetToolTip();
    ShowSelectedDetail();
}

const RQErrorCellDescription* RQFindingsPane::SelectedFinding() const {
    const int row = list_->SelectedRow();
    return row < 0 ? nullptr : list_->Model().Finding(unsigned(row));
}

void RQFindingsPane::ShowSelectedDetail() {
    const RQErrorCellDescription* finding = SelectedFinding();
    // ChangeValue, unlike SetValue, sends no text-change event.
    detail_->ChangeValue(finding ? DetailText(*finding) : wxString());
}

bool RQFindingsPane::CanApplyExpected(const RQErrorCellDescription* finding) {
    // Expected is dereferenced as an optional number; a NaN or infinite value cannot be applied.
    return finding && finding->Fixable && finding->Expected && std::isfinite(*finding->Expected) &&
           !finding->CellId.empty();
}

wxString RQFindingsPane::DetailText(const RQErrorCellDescription& finding) {
    wxString place = U8(finding.TableName);
    // Row and column are named only when positive; for example "Таблица 2, строка 3, графа 4.
    // Ошибка: …".
    if (finding.Row > 0) place += U8(", строка ") + U8(finding.GetStrRow());
    if (finding.Column > 0) place += U8(", графа ") + U8(finding.GetStrColumn());
    wxString text;
    if (!place.empty()) text = place + U8(". ");
    text += finding.RecordType == RQErrorCellDescription::RECORD_ERROR ? U8("Ошибка: ")
                                                                       : U8("Предупреждение: ");
    text += U8(finding.Message);
    if (CanApplyExpected(&finding))
        text += U8("\nРасчетное значение ") +
                U8(tarvik::numbers::RussianAmountText(*finding.Expected, 2)) +
                U8(" можно подставить в ячейку: Ctrl+Enter или «Подставить расчетное значение» в "
                   "контекстном меню.");
    return text;
}

std::unique_ptr<wxMenu> RQFindingsPane::ContextMenu(const RQErrorCellDescription* finding) {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_FOLLOW, U8("Перейти к ячейке\tEnter"));
    menu->Append(ID_APPLY_EXPECTED, U8("Подставить расчетное значение\tCtrl+Enter"));
    // Both items always stay in the menu and are disabled when they cannot act.
    menu->Enable(ID_FOLLOW, finding != nullptr);
    menu->Enable(ID_APPLY_EXPECTED, CanApplyExpected(finding));
    return menu;
}

void RQFindingsPane::ApplyExpected(int row) {
    // The finding is checked again, because the keys and the menu reach here for any selected row;
    // the hook is given the row, not the finding.
    if (row < 0 || !CanApplyExpected(list_->Model().Finding(unsigned(row))) || !apply_) return;
    apply_(row);
}

void RQFindingsPane::OnContextMenu(wxDataViewEvent& event) {
    // The row under the mouse becomes the selected one, as in a file list.
    if (event.GetItem().IsOk()) {
        // A right click on a row selects it first, so the menu acts on the row clicked; a click on
        // empty space keeps the selection.
        list_->SelectRow(int(list_->Model().GetRow(event.GetItem())));
        ShowSelectedDetail();
    }
    std::unique_ptr<wxMenu> menu = ContextMenu(SelectedFinding());
    list_->PopupMenu(menu.get());
}

void RQFindingsPane::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Ctrl must be the only modifier, with either Enter key; Ctrl+Shift+Enter goes on to the list.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_CONTROL) {
        ApplyExpected(list_->SelectedRow());
        return;
    }
    // The Menu key and Shift+F10 open the same menu from the keyboard, for the selected row.
    if (key == WXK_MENU || (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT)) {
        std::unique_ptr<wxMenu> menu = ContextMenu(SelectedFinding());
        list_->PopupMenu(menu.get());
        return;
    }
    // Any other key goes on to the list, for its own navigation.
    event.Skip();
}

void RQFindingsPane::OnMotion(wxMouseEvent& event) {
    event.Skip();
    wxDataViewItem item;
    wxDataViewColumn* column = nullptr;
    // A point over no row gives -1, which removes the tip.
    list_->HitTest(event.GetPosition(), item, column);
    const int row = item.IsOk() ? int(list_->Model().GetRow(item)) : -1;
    // The tip is set only when the pointer enters another row, not on every move within one.
    if (row == tipRow_) return;
    tipRow_ = row;
    const RQErrorCellDescription* finding =
        row < 0 ? nullptr : list_->Model().Finding(unsigned(row));
    if (finding)
        list_->SetToolTip(U8(finding->Message));
    else
        list_->UnsetToolTip();
}
