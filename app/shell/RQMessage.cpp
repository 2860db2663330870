/*
 * Collects a message box's text, caption, style and the optional detail and button labels. Show
 * then builds and runs a wxMessageDialog from them. The setters return the object, so calls can be
 * chained.
 */
#include "RQMessage.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

using RQText::U8;

RQMessage::RQMessage(wxWindow* window, const wxString& text, RQCaption caption, long style)
    : window_(window), text_(text), caption_(caption), style_(style) {}

RQMessage& RQMessage::Detail(const wxString& detail) {
    detail_ = detail;
    return *this;
}

RQMessage& RQMessage::Labels(const wxString& yes, const wxString& no, const wxString& cancel) {
    yes_ = yes;
    no_ = no;
    cancel_ = cancel;
    return *this;
}

RQMessage& RQMessage::Labels(const wxString& ok, const wxString& cancel) {
    ok_ = ok;
    cancel_ = cancel;
    return *this;
}

int RQMessage::Show() {
    // A null window gives a box with no parent.
    wxWindow* parent = window_ ? wxGetTopLevelParent(window_) : nullptr;
    // Kept above every window, as near as GTK comes to a system-modal box.
    wxMessageDialog box(parent, text_, U8(RQText::CaptionText(caption_)), style_ | wxSTAY_ON_TOP);
    if (!yes_.empty()) box.SetYesNoCancelLabels(yes_, no_, cancel_);
    // cancel_ is shared by both Labels overloads, so the last call decides the cancel label; each
    // label set is applied only when its first label is non-empty.
    if (!ok_.empty()) box.SetOKCancelLabels(ok_, cancel_);
    if (!detail_.empty()) box.SetExtendedMessage(detail_);
    return box.ShowModal();
}

int RQMessage::Show(wxWindow* window, const wxString& text, RQCaption caption, long style,
                    const wxString& detail) {
    // An empty detail leaves the box without extended text, because Show skips an empty detail_.
    return RQMessage(window, text, caption, style).Detail(detail).Show();
}
