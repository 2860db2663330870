/*
 * Builds the banner panel: a 48-pixel report icon on the left, then the program name, enlarged and
 * bold, above a one-line description of the form, all on a fixed light blue background.
 */
#include "RQBanner.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "RQShellText.h"

using RQText::U8;

RQBanner::RQBanner(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    SetBackgroundColour(wxColour(213, 229, 255));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* icon = new wxStaticBitmap(
        this, wxID_ANY, wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_OTHER, wxSize(48, 48)));
    row->Add(icon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, wxID_ANY, U8(RQText::ProgramName));
    // 1.8 times the default font size, in bold; the description below keeps the default font.
    name->SetFont(name->GetFont().Scaled(1.8f).Bold());
    name->SetForegroundColour(wxColour(0, 10, 131));
    auto* what = new wxStaticText(
        this, wxID_ANY, U8("Расчет по начисленным и уплаченным страховым взносам (Форма-4 ФСС)"));
    what->SetForegroundColour(*wxBLACK);
    texts->Add(name);
    texts->Add(what, 0, wxTOP, 4);
    row->Add(texts, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 10);
    SetSizer(row);
}
