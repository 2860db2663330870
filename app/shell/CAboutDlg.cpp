/*
 * Shows the About dialog for Tarvik. Static helpers each build one text line: the program version
 * from four numbers the build supplies, the page library's version, the form edition and the
 * exchange format version. The constructor lays these lines out below a banner, adds a description
 * and legal notice, and ends with one Close button that answers both Enter and Escape.
 */
#include "CAboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <cstdio>

#include "RQBanner.h"
#include "RQHelpGuide.h"
#include "RQShellText.h"
#include "TarvikPages.h"
#include "TarvikReference.h"

using RQText::U8;

#ifndef TARVIK_PROGRAM_VERSION_PARTS
#error "TARVIK_PROGRAM_VERSION_PARTS is set by the build"
#endif

std::string CAboutDlg::VersionText(unsigned major, unsigned minor, unsigned build,
                                   unsigned revision) {
    char text[96];
    // Four unsigned numbers of at most ten digits each, plus the literal text in UTF-8, fit in 96
    // bytes. For example 1, 2, 3, 4 gives "1.2.3 (сборка 4)".
    std::snprintf(text, sizeof text, "%u.%u.%u (сборка %u)", major, minor, build, revision);
    return text;
}

wxString CAboutDlg::ProgramLine() {
    // The build sets the macro to four comma-separated numbers; the #error above stops any build
    // that does not define it.
    const unsigned parts[4] = {TARVIK_PROGRAM_VERSION_PARTS};
    return U8("Tarvik. Версия: " + VersionText(parts[0], parts[1], parts[2], parts[3]));
}

wxString CAboutDlg::PagesLine() {
    TarvikPagesVersion v = GetPagesVersion();
    // All four parts at zero means the library reports no version.
    if (v.Major == 0 && v.Minor == 0 && v.Build == 0 && v.Revision == 0)
        return U8("Версия ресурсов: Нет данных");
    return U8("Версия ресурсов: " + VersionText(v.Major, v.Minor, v.Build, v.Revision));
}

wxString CAboutDlg::EditionLine() {
    const std::string edition = RQHelpGuide::FormEdition();
    return U8("Форма: " + (edition.empty() ? std::string("Нет данных") : edition));
}

wxString CAboutDlg::FormatLine() {
    return U8(std::string("Формат файла обмена: версия ") + ExchangeFormatVersion());
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U8("О программе Tarvik")) {
    SetBackgroundColour(*wxWHITE);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new RQBanner(this), 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);

    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* program = new wxStaticText(this, IdProgramLine, ProgramLine());
    wxFont font(wxFontInfo(wxSize(0, 17)).FaceName("Verdana"));
    // Weight 500 at 17 px sets the program line apart from the plain lines beneath it.
    font.SetNumericWeight(500);
    program->SetFont(font);
    body->Add(program, 0, wxBOTTOM, 6);
    body->Add(new wxStaticText(this, IdPagesLine, PagesLine()), 0, wxBOTTOM, 12);
    auto* edition = new wxStaticText(this, IdEditionLine, EditionLine());
    // The approval line can be long, so it wraps at 460 DIP.
    edition->Wrap(FromDIP(460));
    body->Add(edition, 0, wxBOTTOM, 6);
    body->Add(new wxStaticText(this, IdFormatLine, FormatLine()), 0, wxBOTTOM, 12);
    body->Add(new wxStaticText(this, wxID_ANY,
                               U8("Программа для заполнения, проверки, печати и сохранения\n"
                                  "расчета по форме 4 Фонда социального страхования\n"
                                  "Российской Федерации (Форма-4 ФСС).")),
              0, wxBOTTOM, 12);
    body->Add(
        new wxStaticText(this, wxID_ANY,
                         U8("© Разработчики Tarvik. Распространяется по лицензии MIT.\n"
                            "Программа предоставляется «как есть», без каких-либо гарантий.")));
    top->Add(body, 1, wxEXPAND | wxALL, 16);

    auto* close = new wxButton(this, IdClose, U8("Закрыть"));
    close->SetDefault();
    close->SetFocus();
    top->Add(close, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 12);
    // Escape, Enter and the button all go through IdClose, and the handler always ends the modal
    // loop with wxID_OK.
    SetEscapeId(IdClose);
    SetAffirmativeId(IdClose);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, IdClose);

    // The dialog is sized to its content before it is centred, so centring uses the final size.
    SetSizerAndFit(top);
    CentreOnParent();
}
