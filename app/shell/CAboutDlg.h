// CAboutDlg: "О программе Tarvik", the program's version and that of the
// form pages it shows, the edition of the form and the version of the
// exchange format it fills, with a short description and the legal notice.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxStaticText;

class CAboutDlg : public wxDialog {
public:
    static constexpr int IdProgramLine = 1049;
    static constexpr int IdPagesLine = 1051;
    static constexpr int IdClose = 1017;
    static constexpr int IdEditionLine = 1052;
    static constexpr int IdFormatLine = 1053;

    explicit CAboutDlg(wxWindow* parent);

    // "Tarvik." and " Версия: %d.%d.%d (сборка %d)" of the program.
    static wxString ProgramLine();
    // "Версия ресурсов:" and the page library's version, or " Нет данных"
    // when it reports none.
    static wxString PagesLine();
    // "Форма: " and the approval line of the title page the program shows.
    static wxString EditionLine();
    // "Формат файла обмена: версия " and the version the library writes.
    static wxString FormatLine();
    // "%d.%d.%d (сборка %d)" of four version numbers.
    static std::string VersionText(unsigned major, unsigned minor, unsigned build,
                                   unsigned revision);
};
