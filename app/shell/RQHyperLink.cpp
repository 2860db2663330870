/*
 * Makes a GTK link button look like a label the program styles, and makes it act as a plain
 * button. The constructor sets the font, binds the pointer, timer and link events, and attaches a
 * private CSS provider to the widget. Every change of colours, underline mode or hover flag goes
 * through ApplyStyle. ApplyStyle rebuilds the CSS text from CurrentColour and Underlined and
 * reloads it into that one provider. OnMotion sets the hover flag and OnTimer clears it, and
 * OnLink turns the link event into a button command.
 */
#include "RQHyperLink.h"

#include <gtk/gtk.h>
#include <wx/settings.h>

// link_ and hover_ start equal and the underline starts as UnderlineAlways, so until SetColours or
// SetUnderline is called, hovering changes nothing that can be seen.
RQHyperLink::RQHyperLink(wxWindow* parent, wxWindowID id, const wxString& label)
    : wxHyperlinkCtrl(parent, id, label, wxString(), wxDefaultPosition, wxDefaultSize,
                      wxNO_BORDER | wxHL_ALIGN_LEFT),
      link_(0, 61, 214),
      hover_(0, 61, 214),
      timer_(this, HoverTimerId) {
    // "Verdana", 17 pixels, weight 500; the desktop substitutes a face of
    // the same metrics where Verdana is not installed.
    wxFont font(wxFontInfo(wxSize(0, 17)).FaceName("Verdana"));
    font.SetNumericWeight(500);
    SetFont(font);
    Bind(wxEVT_MOTION, &RQHyperLink::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &RQHyperLink::OnMotion, this);
    // The handler is bound to HoverTimerId, the same id timer_ was built with, so only this
    // timer's ticks reach OnTimer.
    Bind(wxEVT_TIMER, &RQHyperLink::OnTimer, this, HoverTimerId);
    Bind(wxEVT_HYPERLINK, &RQHyperLink::OnLink, this);
    // The provider is created once here and released in the destructor; its priority, one above
    // the application level, lets its rules win over providers added at that level.
    css_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(GetHandle())),
                                   GTK_STYLE_PROVIDER(css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    ApplyStyle();
}

RQHyperLink::~RQHyperLink() {
    // Stopped first so that no tick reaches OnTimer while the control is being torn down.
    timer_.Stop();
    if (css_) g_object_unref(css_);
}

void RQHyperLink::SetColours(const wxColour& link, const wxColour& hover) {
    link_ = link;
    hover_ = hover;
    ApplyStyle();
}

void RQHyperLink::SetUnderline(int mode) {
    underline_ = mode;
    ApplyStyle();
}

void RQHyperLink::SetTipText(const wxString& text) {
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(text);
}

wxColour RQHyperLink::CurrentColour() const {
    if (!hovering_) return link_;
    return hover_.IsOk() ? hover_ : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
}

bool RQHyperLink::Underlined() const {
    // For example, UnderlineHover (-1) underlines only while hovering_ is true; UnderlineNever (0)
    // never underlines.
    return underline_ == UnderlineAlways || (underline_ == UnderlineHover && hovering_);
}

void RQHyperLink::ApplyStyle() {
    wxString colour = CurrentColour().GetAsString(wxC2S_HTML_SYNTAX);
    wxString decoration = Underlined() ? "underline" : "none";
    wxString css = wxString::Format(
        "button, button:link, button:visited, button:hover, label, label:link, label:visited"
        " { color: %s; text-decoration-line: %s; background-image: none; }",
        colour, decoration);
    // A length of -1 reads the string up to its terminating NUL; the null error argument discards
    // any parse error.
    gtk_css_provider_load_from_data(css_, css.utf8_str(), -1, nullptr);
    // The label inside the button carries the link colour in GTK's themes.
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(GetHandle()));
    if (child) {
        GtkStyleContext* context = gtk_widget_get_style_context(child);
        // Removed before it is added so that repeated ApplyStyle calls do not attach the provider
        // to the label more than once.
        gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(css_));
        gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(css_),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    Refresh();
}

void RQHyperLink::OnMotion(wxMouseEvent& event) {
    event.Skip();
    // Only the first movement acts; later movements while hovering return here, so the timer is
    // not restarted on every move.
    if (hovering_) return;
    hovering_ = true;
    ApplyStyle();
    timer_.Start(HoverIntervalMs);
}

void RQHyperLink::OnTimer(wxTimerEvent&) {
    wxPoint pointer = ScreenToClient(wxGetMousePosition());
    // While the pointer stays inside, the flag stays set and the timer keeps ticking every
    // HoverIntervalMs.
    if (GetClientRect().Contains(pointer)) return;
    hovering_ = false;
    timer_.Stop();
    ApplyStyle();
}

void RQHyperLink::OnLink(wxHyperlinkEvent&) {
    // Not skipped: the control would otherwise open its (empty) address.
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}
