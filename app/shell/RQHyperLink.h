// RQHyperLink: the link label of the start dialog. A native link button
// (so the keyboard reaches it and a screen reader reads it as a link) whose
// colours, font and underline the program sets. A click, Enter or Space on
// it sends the label's id to its dialog as a button command; no address is
// opened.
//
// Hover: the first pointer movement over the label sets the hover flag
// (and, in the underline-on-hover mode, underlines it) and starts a 100 ms
// timer; a tick that finds the pointer outside the label clears the flag.
#pragma once

#include <wx/hyperlink.h>
#include <wx/timer.h>

struct _GtkCssProvider;

class RQHyperLink : public wxHyperlinkCtrl {
public:
    enum Underline { UnderlineNever = 0, UnderlineAlways = 1, UnderlineHover = -1 };
    static constexpr int HoverTimerId = 100;
    static constexpr int HoverIntervalMs = 100;

    RQHyperLink(wxWindow* parent, wxWindowID id, const wxString& label);
    ~RQHyperLink() override;

    // The link colour and the one shown while the pointer is over the
    // label; an invalid hover colour means the system's highlight colour.
    void SetColours(const wxColour& link, const wxColour& hover);
    // One of Underline.
    void SetUnderline(int mode);
    int GetUnderline() const { return underline_; }
    bool IsHovering() const { return hovering_; }
    // The colour the label shows now.
    wxColour CurrentColour() const;
    // The tooltip text (empty: none).
    void SetTipText(const wxString& text);

private:
    void OnMotion(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnLink(wxHyperlinkEvent& event);
    // Applies colour, font and underline to the native label.
    void ApplyStyle();
    bool Underlined() const;

    wxColour link_;
    wxColour hover_;
    int underline_ = UnderlineAlways;
    bool hovering_ = false;
    wxTimer timer_;
    _GtkCssProvider* css_ = nullptr;
};
