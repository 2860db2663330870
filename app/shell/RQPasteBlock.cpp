/*
 * Decides whether a planned block is pasted, showing a warning for refused values, a confirmation
 * for blocks of several rows, and an error when the page fails.
 */
#include "RQPasteBlock.h"

#include <wx/utils.h>

#include "RQMessage.h"
#include "RQPageView.h"

bool RQPasteBlock(wxWindow* parent, RQPageView& page, const RQBlockPlan& plan) {
    // Refused values are checked before emptiness, so any refusal always produces the warning.
    if (!plan.refused.empty()) {
        RQMessage::Show(parent, wxString::FromUTF8(RefusedBlockText(plan)), RQCaption::Program,
                        wxOK | wxICON_WARNING);
        return false;
    }
    // An empty plan returns false without any message.
    if (plan.values.empty()) return false;
    // A single-row block is pasted without asking.
    if (plan.blockRows > 1) {
        RQMessage box(parent, wxString::FromUTF8(PasteQuestion(plan)), RQCaption::Program,
                      wxOK | wxCANCEL | wxICON_QUESTION);
        box.Labels(wxString::FromUTF8("Вставить"), wxString::FromUTF8("Отмена"));
        if (box.Show() != wxID_OK) return false;
    }
    // The busy cursor stays until the function returns, covering ApplyBlock.
    wxBusyCursor busy;
    if (page.ApplyBlock(plan)) return true;
    RQMessage::Show(parent, wxString::FromUTF8("Не удалось вставить блок: страница не ответила."),
                    RQCaption::Program, wxOK | wxICON_ERROR);
    return false;
}
